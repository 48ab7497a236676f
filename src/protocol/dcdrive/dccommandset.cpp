/*
 * Holds the DC drive's command rows in one constant table and turns list-box texts into request
 * bytes. FindDcCommand scans that table by code, and DcRequestDescription uses it on a frame's
 * byte 1 to fetch the send-log text. Each list of items is a function-local static built on its
 * first call. Each code function matches its text exactly against one of those lists through
 * ItemCode and adds the item's position to a starting code, so the list order fixes the bytes
 * sent.
 */
#include "protocol/dcdrive/dccommandset.h"

namespace koriva::dcdrive {

namespace {

using R = DcReply;

// Codes are unique and run in ascending order. A row with a null sendText puts nothing in the send
// log. A row with a null replyText, or DcReply::None, adds no receive-log line.
constexpr DcCommandInfo kCommands[] = {
    {0x20, "CmdHandshake", "Command12", Opt::Read, 0, "none",
     "请求握手命令:", "请求握手命令:", R::Text},
    {0x21, "CmdQueryAddress", "Command13", Opt::Read, 0, "none; address byte always 00",
     "查询设备地址:", "查询设备地址:当前地址为", R::Address},
    {0x22, "CmdSetAddress", "Command14", Opt::Write, 1, "new address from Text7",
     "更改设备地址:", "更改设备地址:", R::Text},
    {0x23, "CmdQueryBaudRate", "Command15", Opt::Read, 0, "none",
     "查询当前波特率:", "查询当前波特率:当前波特率设置为", R::BaudRateHex},
    {0x24, "CmdSetBaudRate", "Command16", Opt::Write, 1, "BaudRateCode of Combo6",
     "改变当前波特率:", "改变当前波特率:", R::Text},
    {0x25, "CmdDcSetDefaultSpeeds", "Command25", Opt::Write, 5,
     "default start soft speed, stop soft speed, positive run speed, negative run speed, "
     "speed when enable turns into speed change (Text12..Text16)",
     nullptr, nullptr, R::None},
    {0x27, "CmdDcSetPsStartSpeeds", "Command9", Opt::Write, 5,
     "start speed at PS1..PS5 (Text26, Text27, Text28, Text35, Text36)", nullptr, nullptr, R::None},
    {0x29, "CmdDcSetPsPositiveStop", "Command35", Opt::Write, 5,
     "stop at PS1..PS5 valid in positive motion (Check3..Check7)", nullptr, nullptr, R::None},
    {0x2B, "CmdDcSetPsNegativeStop", "Command43", Opt::Write, 5,
     "stop at PS1..PS5 valid in negative motion (Check8..Check12)", nullptr, nullptr, R::None},
    {0x2D, "CmdDcSetLimitInputs", "Command46", Opt::Write, 2,
     "PS1 as left limit (Check13), PS5 as right limit (Check14)", nullptr, nullptr, R::None},
    {0x2F, "CmdDcSetSpeedLimits", "Command47", Opt::Write, 2,
     "positive and negative speed limit (Text4, Text6)", nullptr, nullptr, R::None},
    {0x31, "CmdDcSetStartStepPercent", "Command24", Opt::Write, 2,
     "speed increase per positive and per negative start, percent (Text17, Text18)", nullptr, nullptr, R::None},
    {0x33, "CmdDcSetInputModes", "Command4", Opt::Write, 4,
     "mode of LSTAR (Combo11), of RSTAR (Combo12), of EN (Combo13), soft start (Combo14)", nullptr, nullptr, R::None},
    {0x37, "CmdDcMotionMode1", "Command17", Opt::Write, 3,
     "direction (Combo1), soft-start speed (Text8), maximum speed (Text11)", nullptr, nullptr, R::None},
    {0x38, "CmdDcMotionMode2", "Command7", Opt::Write, 3,
     "direction (Combo3), soft-start speed (Text9), maximum speed (Text19)", nullptr, nullptr, R::None},
    {0x39, "CmdDcMotionMode3", "Command18", Opt::Write, 4,
     "direction (Combo4), soft-start speed (Text10), maximum speed (Text20), stop input (Combo5)",
     nullptr, nullptr, R::None},
    {0x3A, "CmdDcChangeSpeed", "Command19", Opt::Write, 1, "new speed (Text22)", nullptr, nullptr, R::None},
    {0x3B, "CmdDcStop", "Command20", Opt::Write, 1, "stop type (Combo8)", nullptr, nullptr, R::None},
    {0x3F, "CmdSetRegisterMapBase", "Command3", Opt::PlcOff, 4,
     "register base (Text34), 32-bit, most significant byte first", nullptr, nullptr, R::None},
    {0x40, "CmdDcClearAlarm", "Command21", Opt::Write, 0, "none", nullptr, nullptr, R::None},
    {0x41, "CmdDcQueryAlarmAndMotion", "Command29", Opt::Read, 0, "none; address byte always 00",
     nullptr, "查询报警及运动状态:", R::AlarmMotion},
    {0x42, "CmdDcQueryPsInputs", "Command94", Opt::Read, 0, "none; address byte always 00",
     nullptr, "查询 PS1-5 状态:", R::PsInputs},
    {0x47, "CmdSaveOrRestoreParameters", "Command96", Opt::Read, 0, "none: restore the factory settings",
     "出厂设置命令:", "出厂设置命令:", R::Text},
    {0x48, "CmdSetFrameCheck", "Command102 Command103", Opt::Read, 1, "01 no frame check, 00 frame check",
     nullptr, nullptr, R::None},
    {0x49, "CmdSetReplyLength", "Command104 Command105", Opt::Read, 1,
     "01 replies of 8 bytes, 00 replies of protocol length", nullptr, nullptr, R::None},
    {0x4A, "CmdSetCanFrameFormat", "Command100 Command101", Opt::Read, 1, "00 standard, 01 extended frames",
     nullptr, nullptr, R::None},
    {0x4B, "CmdSetCanBaudRate", "Command95", Opt::Write, 1, "CanBaudRateCode of Combo9", nullptr, nullptr, R::None},
    {0x4C, "CmdCanSend", "Command106", Opt::Write, -1, "0 to 5 bytes of the hex text of Text33, always RTU",
     nullptr, nullptr, R::None},
    {0x51, "CmdSetLinkMode", "Command111 Command78", Opt::Read, 2,
     "LinkModeByte (80 or 00 from Command111, 01 or 00 from Command78), LinkParameter (Text40)",
     nullptr, nullptr, R::None},
};

// Turns an exact, case-sensitive whole-text match into first plus the item's index, and gives
// nullopt when nothing matches. Example: "负方向" is index 1 of the direction list, and with first 1
// it gives 02. "PS3" is index 2, which gives 03.
std::optional<uint8_t> ItemCode(const QStringList& items, const QString& text, int first)
{
    // indexOf returns the first matching position; none of the lists here repeat an item, so each
    // text has one code.
    const qsizetype i = items.indexOf(text);
    if (i < 0)
        return std::nullopt;
    return uint8_t(first + i);
}

} // namespace

std::span<const DcCommandInfo> DcCommandTable()
{
    // The span views the static array itself, so it stays valid for the whole run of the program.
    return kCommands;
}

const DcCommandInfo* FindDcCommand(uint8_t code)
{
    // A linear scan over the table's 29 rows; the first row with the code wins.
    for (const DcCommandInfo& c : kCommands)
        if (c.code == code)
            return &c;
    return nullptr;
}

QString DcRequestDescription(ByteView frame)
{
    // The code sits at byte 1, after the address, so a frame without it has no description.
    if (frame.size() < 2)
        return QString();
    const DcCommandInfo* c = FindDcCommand(frame[1]);
    // Rows without a send text, such as 41 and 42 hex, give an empty string rather than a null
    // one.
    return c && c->sendText ? QString::fromUtf8(c->sendText) : QString();
}

const QStringList& DcDirectionTexts()
{
    // Item order is code order: ItemCode adds the index, so swapping items changes the byte sent
    // for each text.
    static const QStringList t = {QStringLiteral("正方向"), QStringLiteral("负方向")};
    return t;
}

const QStringList& DcPsStopTexts()
{
    static const QStringList t = {QStringLiteral("PS1"), QStringLiteral("PS2"), QStringLiteral("PS3"),
                                  QStringLiteral("PS4"), QStringLiteral("PS5")};
    return t;
}

const QStringList& DcStopTypeTexts()
{
    static const QStringList t = {QStringLiteral("普通停止"), QStringLiteral("减速停止")};
    return t;
}

const QStringList& DcLstarModeTexts()
{
    // Each item must equal the combo text character for character, including the full-width comma,
    // or DcLstarMode returns nullopt.
    static const QStringList t = {
        QStringLiteral("默认启动正速度，PS1-5停止有效"), QStringLiteral("按PS1-5启动正速度，PS1-5停止有效"),
        QStringLiteral("PS1-5作为正速度调速，停止无效"), QStringLiteral("启动作为正加速，PS1-5停止有效")};
    return t;
}

const QStringList& DcRstarModeTexts()
{
    static const QStringList t = {
        QStringLiteral("默认启动负速度，PS1-5停止有效"), QStringLiteral("按PS1-5启动负速度，PS1-5停止有效"),
        QStringLiteral("PS1-5作为负速度调速，停止无效"), QStringLiteral("启动作为负加速，PS1-5停止有效")};
    return t;
}

const QStringList& DcEnableModeTexts()
{
    static const QStringList t = {QStringLiteral("使能信号作为使能和停止"), QStringLiteral("使能信号作为调节速度")};
    return t;
}

const QStringList& DcSoftStartTexts()
{
    static const QStringList t = {QStringLiteral("不使用软启动模式"), QStringLiteral("使用软启动模式，让启动更平顺")};
    return t;
}

std::optional<uint8_t> DcDirectionCode(const QString& text)
{
    // Starts at 1: "正方向" gives 01, "负方向" 02, any other text nullopt, which refuses the request.
    return ItemCode(DcDirectionTexts(), text, 1);
}

std::optional<uint8_t> DcPsStopInput(const QString& text)
{
    // "PS1".."PS5" give 01..05; any other text gives nullopt.
    return ItemCode(DcPsStopTexts(), text, 1);
}

std::optional<uint8_t> DcLstarMode(const QString& text)
{
    return ItemCode(DcLstarModeTexts(), text, 1);
}

std::optional<uint8_t> DcRstarMode(const QString& text)
{
    return ItemCode(DcRstarModeTexts(), text, 1);
}

std::optional<uint8_t> DcStopType(const QString& text)
{
    // Starts at 0, and value_or(0) turns a miss into 00. The result therefore always holds a
    // value: "减速停止" gives 01, and both "普通停止" and an unmatched text give 00.
    return ItemCode(DcStopTypeTexts(), text, 0).value_or(0);
}

std::optional<uint8_t> DcEnableInputMode(const QString& text)
{
    // Same scheme: the second enable mode gives 01, while the first mode or any other text gives
    // 00.
    return ItemCode(DcEnableModeTexts(), text, 0).value_or(0);
}

std::optional<uint8_t> DcSoftStartMode(const QString& text)
{
    // Same scheme: the soft-start item gives 01, while "不使用软启动模式" or any unmatched text gives 00.
    return ItemCode(DcSoftStartTexts(), text, 0).value_or(0);
}

} // namespace koriva::dcdrive
