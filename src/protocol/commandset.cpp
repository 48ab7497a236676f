/*
 * Holds the protocol's command table, plus the lookups and converters that turn the console's
 * control texts into request bytes. kCommands is a constexpr array with one row per command code.
 * CommandTable exposes it whole, and FindCommand searches it by code. RequestDescription and
 * ReplyDescription read its send-log and reply-log text columns, with the reply column chosen by
 * language. The baud-rate, CAN-rate, power-loss and input-pattern functions map a control's text
 * to the bytes a request carries; for text they do not know they return 0 or nullopt. Their lists
 * are built once, on first use, and live for the program's lifetime, so the references they return
 * stay valid.
 */
#include "protocol/commandset.h"
#include "common/hextext.h"

#include <algorithm>
#include <array>

namespace koriva {

namespace {

using K = ReplyKind;

// Send-log and receive-log texts differ for several codes (42, 44, 68 hex,
// and 41 hex has only a receive text); each column holds the texts exactly as
// the console writes them into its log. The English receive-log texts are a
// column of their own; the English editions describe no request in the send log.
constexpr CommandInfo kCommands[] = {
    {0x20, "CmdHandshake", 0, "none", "Command12",
     "请求握手命令:", "请求握手命令:", "Hand command:", K::LogOnly, 0, nullptr},
    {0x21, "CmdQueryAddress", 0, "none; request byte 0 is always 0", "Command13 Timer3",
     "查询设备地址:", "查询设备地址:当前地址为", "The current address is:", K::Address, 0, "Text7"},
    {0x22, "CmdSetAddress", 1, "u8 new address from Text7", "Command14",
     "更改设备地址:", "更改设备地址:", "Change address", K::LogOnly, 0, nullptr},
    {0x23, "CmdQueryBaudRate", 0, "none", "Command15",
     "查询当前波特率:", "查询当前波特率:当前波特率设置为:", "The baud rate setting = ", K::BaudRate, 4, "Combo6"},
    {0x24, "CmdSetBaudRate", 1, "u8 BaudRateCode of the Combo6 text (4..11; any other text is refused)", "Command16",
     "改变当前波特率:", "改变当前波特率:", "Change baud rate setting", K::LogOnly, 0, nullptr},
    {0x25, "CmdSetStartSpeed", 4, "i32 start speed from Text12", "Command17",
     "设置运动初速度:", "设置运动初速度:", "Set star speed", K::LogOnly, 0, nullptr},
    {0x26, "CmdQueryStartSpeed", 0, "none", "Command57",
     "查询运动初速度:", "查询运动初速度:", "Query star speed", K::U32At3, 8, "Text27"},
    {0x27, "CmdSetMaxSpeed", 4, "i32 maximum speed from Text13", "Command24",
     "设置运动最大速度:", "设置运动最大速度:", "Set max speed", K::LogOnly, 0, nullptr},
    {0x28, "CmdQueryMaxSpeed", 0, "none", "Command58",
     "查询运动最大速度:", "查询运动最大速度:", "Query max speed", K::U32At3, 8, "Text26"},
    {0x29, "CmdSetEndSpeed", 4, "i32 end speed from Text14", "Command25",
     "设置运动末速度:", "设置运动末速度:", "Set end speed", K::LogOnly, 0, nullptr},
    {0x2A, "CmdQueryEndSpeed", 0, "none", "Command59",
     "查询运动末速度:", "查询运动末速度:", "Query end speed", K::U32At3, 8, "Text25"},
    {0x2B, "CmdSetAcceleration", 4, "i32 acceleration from Text15", "Command26",
     "设置运动加速度:", "设置运动加速度:", "Set add speed", K::LogOnly, 0, nullptr},
    {0x2C, "CmdQueryAcceleration", 0, "none", "Command60",
     "查询运动加速度:", "查询运动加速度:", "Query add speed", K::U32At3, 8, "Text24"},
    {0x2D, "CmdSetDeceleration", 4, "i32 deceleration from Text16", "Command27",
     "设置运动减速度:", "设置运动减速度:", "Set dec speed", K::LogOnly, 0, nullptr},
    {0x2E, "CmdQueryDeceleration", 0, "none", "Command61",
     "查询运动减速度:", "查询运动减速度:", "Query dec speed", K::U32At3, 8, "Text6"},
    {0x2F, "CmdSetHomingSpeed", 4, "i32 homing speed from Text29", "Command64",
     "设置归零运动速度:", "设置归零运动速度:", "Set find zero speed", K::LogOnly, 0, nullptr},
    {0x30, "CmdQueryHomingSpeed", 0, "none", "Command62",
     "查询归零运动速度:", "查询归零运动速度:", "Query find zero speed", K::U32At3, 8, "Text28"},
    {0x31, "CmdMovePulses32", 4, "i32 pulse count from Text8", "Command18",
     "设置32位运动脉冲数并开始运动:", "设置32位运动脉冲数并开始运动:", "Set 32bit motion pulses and start moving:", K::LogOnly, 0, nullptr},
    {0x32, "CmdMovePulses24", 4, "dir+u24: direction from Combo3, pulse count from Text9", "Command19",
     "设置24位运动脉冲数并开始运动:", "设置24位运动脉冲数并开始运动:", "Set 24bit motion pulses and start moving:", K::LogOnly, 0, nullptr},
    {0x33, "CmdRunSpeed32", 4, "i32 speed in pulses per second from Text10", "Command20",
     "设置32位运动脉冲速度，并恒速运动:", "设置32位运动脉冲速度，并恒速运动:", "Set 32bit motion speed and star constant moving", K::LogOnly, 0, nullptr},
    {0x34, "CmdRunSpeed24", 4, "dir+u24: direction from Combo4, speed from Text11", "Command21",
     "设置24位运动脉冲速度，并恒速运动:", "设置24位运动脉冲速度，并恒速运动:", "Set 24bit motion speed and star constant moving", K::LogOnly, 0, nullptr},
    {0x35, "CmdChangeRunSpeed", 4, "i32 new speed from Text30", "Command65",
     "恒速运动过程中改变速度:", "恒速运动过程中改变速度:", "Changing speed during moving", K::LogOnly, 0, nullptr},
    {0x36, "CmdQueryPulseSpeed", 0, "none", "Command28",
     "查询运动速度:", "查询运动速度:", "Query the motion speed pulses ", K::U32At3, 8, "Text17"},
    {0x37, "CmdQueryAbsolutePosition", 0, "none", "Command30",
     "查询运动绝对位置:", "查询运动绝对位置:", "Query opened-loop absolute position", K::S32At3, 8, "Text18"},
    {0x38, "CmdClearAbsolutePosition", 0, "none", "Command66",
     "绝对位置清零:", "绝对位置清零:", "Set the opened-loop absolute position = 0", K::LogOnly, 0, nullptr},
    {0x39, "CmdQueryRelativePosition", 0, "none", "Command31",
     "查询运动相对位置:", "查询运动相对位置:", "Query the opened-loop last move position", K::S32At3, 8, "Text19"},
    {0x3A, "CmdClearRelativePosition", 0, "none", "Command67",
     "相对位置清零:", "相对位置清零:", "Set the opened-loop last move position = 0", K::LogOnly, 0, nullptr},
    {0x3B, "CmdQueryMotionState", 0, "none", "Command29",
     "查询运动状态:", "查询运动状态:", "Query moving state and IO state", K::MotionState, 8, nullptr},
    {0x3C, "CmdEmergencyStop", 0, "none", "Command23",
     "急停命令:", "急停命令:", "Emergency stop command", K::LogOnly, 0, nullptr},
    {0x3D, "CmdDecelStop", 0, "none", "Command22",
     "减速停止命令:", "减速停止命令:", "Deceleration stop command", K::LogOnly, 0, nullptr},
    {0x3E, "CmdHomeMode1", 1, "u8 direction from Combo5, hex", "Command76",
     "查找原点命令:", "查找原点命令:", "Find zero command", K::LogOnly, 0, nullptr},
    {0x3F, "CmdSetRegisterMapBase", 4, "i32 RegisterMapBase from Text34", "Command3",
     "设置存储器偏移地址:", nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x40, "CmdSetIoReplaceCommand", -1, "u8 InputPattern from Combo8, then the stored command from Text31", "Command81",
     "设置IO取代命令:", "设置IO取代命令:", "Set IO to replace command", K::LogOnly, 0, nullptr},
    {0x41, "CmdQueryIoReplaceCommand", 1, "u8 InputPattern from Combo8", "Command88",
     nullptr, "读取IO取代命令:", "read the IO instead of the command", K::IoReplaceRead, 0, "Text31"},
    {0x42, "CmdQueryInputs", 0, "none", "Command94",
     "查询IN状态命令:", "查询 IN 1-5 状态:", "Query IN1-5 state", K::Inputs, 8, nullptr},
    {0x43, "CmdSetInputPolarity", 9, "nine bytes, all 01 (normally open) or all 00 (normally closed)", "Command113 Command114",
     "查询输入状态:", nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x44, "CmdSetSpeedFactor", 4, "i32 speed-change factor from Text32", "Command91",
     "设置运动变速因子:", "设置变速因子命令:", "Set variable factor command", K::LogOnly, 0, nullptr},
    {0x45, "CmdFactorAccelerate", 0, "none", "Command92",
     "定量加速命令:", "定量加速命令:", "Quantitative acceleration command", K::LogOnly, 0, nullptr},
    {0x46, "CmdFactorDecelerate", 0, "none", "Command93",
     "定量减速命令:", "定量减速命令:", "Quantitative reduction command", K::LogOnly, 0, nullptr},
    {0x47, "CmdSaveOrRestoreParameters", -1, "01 01 = save the settings; no data = restore the factory settings", "Command121 Command96",
     "出厂设置命令:", "出厂设置命令:", "Save current setting or return factory setting command:", K::LogOnly, 0, nullptr},
    {0x48, "CmdSetFrameCheck", 1, "01 = no frame check, 00 = frames checked", "Command102 Command103",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x49, "CmdSetReplyLength", 1, "01 = 8-byte replies, 00 = replies of protocol length", "Command104 Command105",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x4A, "CmdSetCanFrameFormat", 1, "00 = standard CAN frames, 01 = extended frames", "Command100 Command101",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x4B, "CmdSetCanBaudRate", 1, "u8 CanBaudRateCode of the Combo9 text (else 0)", "Command95",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x4C, "CmdCanSend", -1, "0 to 5 bytes from the hex text of Text33", "Command106",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x4E, "CmdHomeMode2", 1, "u8 direction from Combo5, hex", "Command7",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x4F, "CmdHomeMode3", 1, "u8 direction from Combo5, hex", "Command75",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x50, "CmdMoveAbsolute", 4, "i32 target position from Text8", "Command74",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x51, "CmdSetLinkMode", 2, "u8 LinkModeByte (80, 01 or 00), then u8 LinkParameter from Text40", "Command111 Command78",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x52, "CmdSetRelayOutputs", 2, "u8 relay K1 state, u8 relay K2 state", "Command109 Command110",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x53, "CmdSetPowerLossMode", 2, "u8 save on power loss, u8 run on power-up, from Combo1", "Command112",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x55, "CmdMoveFeedbackX4", 4, "i32 from Text35", "Command4",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x56, "CmdMoveGearRatio", 4, "i32 from Text36", "Command107",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x57, "CmdMoveToClosedLoopPosition", 4, "i32 from Text21", "Command35",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x58, "CmdQueryClosedLoopAbsolutePosition", 0, "none", "Command46",
     nullptr, "查询闭环绝对位置:", "Query closed-loop absolute position", K::S32At3, 8, "Text37"},
    {0x59, "CmdClearClosedLoopAbsolutePosition", 0, "none", "Command48",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x5A, "CmdQueryClosedLoopRelativePosition", 0, "none", "Command47",
     nullptr, "查询闭环相对位置:", "Query opened-loop last move position", K::S32At3, 8, "Text38"},
    {0x5B, "CmdClearClosedLoopRelativePosition", 0, "none", "Command49",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x5C, "CmdSetEncoderDirection", 1, "u8 direction from Combo12, hex", "Command50",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x5D, "CmdSetControlDirection", 1, "u8 direction from Combo11, hex", "Command73",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x5E, "CmdSetErrorAccumulation", 1, "01 = with accumulated error, 00 = without", "Command56 Command108",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x5F, "CmdSetGearNumerator", 4, "i32 from Text4", "Command63",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x60, "CmdQueryGearNumerator", 0, "none", "Command9",
     nullptr, "查询闭环齿轮分子:", "Query the closed-loop electronic gear", K::S32At3, 8, "Text4"},
    {0x61, "CmdSetGearDenominator", 4, "i32 from Text39", "Command71",
     nullptr, nullptr, nullptr, K::NotDecoded, 0, nullptr},
    {0x62, "CmdQueryGearDenominator", 0, "none", "Command72",
     nullptr, "查询闭环齿轮分母:", "Query the closed-loop electronic gear", K::S32At3, 8, "Text39"},
    {0x64, "CmdQueryClosedLoopErrorCode", -1, "no control sends it", "",
     nullptr, "查询闭环错误代码:", "Query the closed-loop ERR NO", K::U8At3, 8, "Text40"},
    {0x67, "CmdQueryMicrostep", 0, "none", "Command117",
     "查询细分设定参数:", "查询细分设定参数:", "Query DIV setting", K::U8At3, 5, "Text42"},
    {0x68, "CmdRunSpeedRpm", 4, "dir+u24: direction from Combo4, r/min from Text41 times 100 (at most 2000 r/min)", "Command34",
     "设定每分钟转速,并恒速运动:", "设置每分钟转速，并恒速运动:", "Set the speed per minute, and star moving", K::LogOnly, 0, nullptr},
    {0x69, "CmdQuerySpeedRpm", 0, "none", "Command116",
     "查询每分钟转速:", "查询每分钟转速:", "Query the speed per minute", K::RpmAt3, 8, "Text20"},
    {0x70, "CmdIoReplaceMaxSpeed", 5, "u8 InputPattern from Combo8, then i32 maximum speed from Text43", "Command120",
     "设置或读取IO取代命令最大速度:", "设置或读取IO取代命令最大速度:", "Set or read the IO instead of the command", K::U32At4, 9, "Text43"},
};

// Indexed by baud-rate code minus one: code 1 is 300, code 6 is 9600, code 13 is 128000.
// BaudRateOfCode, BaudRateTexts and SetBaudRateCode all depend on this order.
constexpr std::array<int, 13> kBaudRates = {300,   600,   1200,  2400,  4800,   9600,  14400,
                                            19200, 38400, 56000, 57600, 115200, 128000};

} // namespace

std::span<const CommandInfo> CommandTable()
{
    // The span views the static array itself, so it stays valid for the program's lifetime. It
    // lists the rows in table order: codes rising, with gaps.
    return kCommands;
}

const CommandInfo* FindCommand(uint8_t code)
{
    // A linear search in table order that returns the first row with a matching code. A code with
    // no row, such as 0x4D or 0x54, gives nullptr.
    for (const CommandInfo& c : kCommands) {
        if (c.code == code)
            return &c;
    }
    return nullptr;
}

QString RequestDescription(uint8_t code)
{
    const CommandInfo* c = FindCommand(code);
    // Both a code with no row and a row with no send text (0x41 or 0x48, for instance) give an
    // empty string, so the result alone cannot tell these two cases apart.
    if (c == nullptr || c->sendText == nullptr)
        return QString();
    // The texts are read as UTF-8, which the Chinese log texts need.
    return QString::fromUtf8(c->sendText);
}

QString ReplyDescription(const CommandInfo& command, Language language)
{
    // Any language other than English takes the Chinese reply column. A row with no text in the
    // chosen column, such as 0x3F in either language, gives an empty string.
    const char* text = language == Language::English ? command.replyTextEn : command.replyText;
    return text ? QString::fromUtf8(text) : QString();
}

int BaudRateOfCode(int code)
{
    // Valid codes run 1..13 because kBaudRates is indexed from one. A code of 0, a negative code
    // or 14 gives 0 instead of reading outside the array.
    if (code < 1 || code > int(kBaudRates.size()))
        return 0;
    return kBaudRates[size_t(code - 1)];
}

const QStringList& BaudRateTexts()
{
    // Built once, on the first call, from kBaudRates in order, so index i holds the text of code
    // i+1. Because it is static, the returned reference stays valid.
    static const QStringList texts = [] {
        QStringList l;
        for (int rate : kBaudRates)
            l << QString::number(rate);
        return l;
    }();
    return texts;
}

const QStringList& SetBaudRateTexts()
{
    // Indices 3..10 of the full list: the texts of codes 4 to 11, "2400" to "57600". These are the
    // same rates SetBaudRateCode accepts.
    static const QStringList texts = BaudRateTexts().mid(3, 8);
    return texts;
}

uint8_t SetBaudRateCode(const QString& combo6Text)
{
    // Only the rates of the Combo6 list (codes 4 "2400" .. 11 "57600") can be set.
    for (int code = 4; code <= 11; ++code) {
        // The text must match exactly. "9600" matches index 5 and gives code 6. "115200" is code
        // 12, outside the loop, so like any unlisted or differently written text it gives 0.
        if (combo6Text == BaudRateTexts().at(code - 1))
            return uint8_t(code);
    }
    return 0;
}

const QStringList& CanBaudRateTexts()
{
    // A text's position plus one is the code CanBaudRateCode returns, so this order fixes the
    // codes: "1M" is 1 and "5K" is 18.
    static const QStringList texts = {"1M",   "900K", "800K", "750K", "600K", "500K",
                                      "400K", "250K", "200K", "150K", "125K", "100K",
                                      "80K",  "50K",  "25K",  "20K",  "10K",  "5K"};
    return texts;
}

uint8_t CanBaudRateCode(const QString& text)
{
    const qsizetype i = CanBaudRateTexts().indexOf(text);
    // indexOf needs the exact, case-sensitive text. "1m" or an empty text is not found and gives
    // 0, which no listed rate can give.
    return i < 0 ? 0 : uint8_t(i + 1);
}

const std::vector<RequestRow>& DeviceIdentityRows()
{
    // Five request rows for the identity controls, built once. Only Command13 takes
    // AddrFrom::Zero, which matches the table's note that request byte 0 of the address query is
    // always 0; the other rows take Text23.
    static const std::vector<RequestRow> rows = {
        {"Command12", Opt::Read, 0x20, AddrFrom::Text23, {}, SendOnly},                       // handshake
        {"Command13", Opt::Read, 0x21, AddrFrom::Zero, {}, SendOnly},                         // query address
        {"Command14", Opt::Write, 0x22, AddrFrom::Text23, {U8("Text7")}, SendOnly},           // set address
        {"Command15", Opt::Read, 0x23, AddrFrom::Text23, {}, SendOnly},                       // query baud rate
        {"Command16", Opt::Write, 0x24, AddrFrom::Text23, {SetBaudRate("Combo6")}, SendOnly}, // set baud rate
    };
    return rows;
}

const QStringList& PowerLossModeTexts(Language language)
{
    // The order of each list matches kBytes in PowerLossModeBytes, so the same position must mean
    // the same mode in both languages.
    static const QStringList chinese = {QStringLiteral("掉电不保存"), QStringLiteral("掉电保存上电不运行"),
                                        QStringLiteral("掉电保存,上电运行")};
    // The second mode saves (01): its text says so.
    static const QStringList english = {QStringLiteral("Power off not saved"),
                                        QStringLiteral("Power off saved,power on no run"),
                                        QStringLiteral("Power off saved,power on run")};
    // Any language other than English gets the Chinese list, as ReplyDescription does.
    return language == Language::English ? english : chinese;
}

std::optional<std::pair<uint8_t, uint8_t>> PowerLossModeBytes(const QString& text, Language language)
{
    // save at power loss, run at power-up
    static constexpr std::pair<uint8_t, uint8_t> kBytes[] = {{0, 0}, {1, 0}, {1, 1}};
    // The text is looked up only in the list of the given language. The English "Power off
    // saved,power on run" is at position 2 and gives {1, 1}, but the same text with the Chinese
    // language is not found and gives nullopt.
    const qsizetype i = PowerLossModeTexts(language).indexOf(text);
    if (i < 0)
        return std::nullopt;
    // i is 0..2 here because each list has three entries, so kBytes is never read outside its
    // bounds.
    return kBytes[i];
}

Bytes CanSendData(const QString& hexText)
{
    // The text is parsed as hex first. Bytes past kCanSendMaxBytes are dropped from the end, so
    // the leading bytes are kept, and a shorter result is returned unchanged.
    Bytes data = ParseHexText(hexText);
    if (data.size() > kCanSendMaxBytes)
        data.resize(kCanSendMaxBytes);
    return data;
}

uint8_t InputPattern(const QString& text)
{
    uint8_t pattern = 0;
    // Reads at most five characters: the first stands for bit 4 and the fifth for bit 0. Only '1'
    // sets a bit; any other character leaves it clear, as does a character missing from a shorter
    // text. Example: "10001" gives 0x10 | 0x01 = 0x11, "01" gives 0x08, and characters after the
    // fifth are ignored.
    for (int i = 0; i < 5; ++i) {
        if (i < text.size() && text.at(i) == QLatin1Char('1'))
            pattern |= uint8_t(1u << (4 - i));
    }
    return pattern;
}

} // namespace koriva
