// The DC drive setup tool's request rows against its window's initial
// contents and the typed values that matter: the frames each button sends,
// the values that stop a request, the list texts that have no code, and the
// speed clamp.
#include "common/hextext.h"
#include "protocol/dcdrive/dccommandset.h"
#include "protocol/dcdrive/dcrequests.h"
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

namespace koriva::dcdrive {
namespace {

// Every box and list of the window as it opens.
QMap<QString, QString> InitialTexts()
{
    return {
        {"Text23", "1"}, {"Combo7", "Modbus RTU"}, {"Text7", ""}, {"Combo6", "9600"},
        {"Combo1", "正方向"}, {"Combo3", "正方向"}, {"Combo4", "正方向"}, {"Combo5", "PS1"}, {"Combo8", "普通停止"},
        {"Text8", "40"}, {"Text9", "40"}, {"Text10", "40"}, {"Text11", "80"}, {"Text19", "80"}, {"Text20", "80"},
        {"Text22", "40"},
        {"Combo11", ""}, {"Combo12", ""}, {"Combo13", ""}, {"Combo14", ""}, {"Text4", "90"}, {"Text6", "90"},
        {"Text26", "80"}, {"Text27", "80"}, {"Text28", "80"}, {"Text35", "80"}, {"Text36", "80"},
        {"Text12", "40"}, {"Text13", "40"}, {"Text14", "80"}, {"Text15", "80"}, {"Text16", "60"},
        {"Text17", "10"}, {"Text18", "10"},
    };
}

const RequestRow* Row(const char* button)
{
    for (const auto* rows : {&BasicRows(), &MotionRows(), &ParameterRows()})
        for (const RequestRow& r : *rows)
            if (qstrcmp(r.button, button) == 0)
                return &r;
    return nullptr;
}

struct Window {
    QMap<QString, QString> texts = InitialTexts();
    QSet<QString> ticked;

    // The frame the button hands to the send path; "" when it stops.
    QString send(const char* button) const
    {
        const RequestRow* row = Row(button);
        if (!row)
            return QStringLiteral("no row");
        const BuiltRequest r = BuildRequest(
            *row, [this](const char* n) { return texts.value(QLatin1String(n)); },
            [this](const char* n) { return ticked.contains(QLatin1String(n)); });
        if (!r.ok())
            return QString();
        return FormatHexLine(FrameRequest(r.request, texts.value(QStringLiteral("Combo7")))).trimmed();
    }
};

struct Case {
    const char* button;
    QMap<QString, QString> typed;   // over the initial contents
    const char* sent;               // RTU frame, or the ASCII frame's characters; "" = stopped
};

void Check(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        Window w;
        for (auto it = c.typed.begin(); it != c.typed.end(); ++it)
            w.texts[it.key()] = it.value();
        QString want = QString::fromUtf8(c.sent);
        if (want.startsWith(QLatin1Char(':'))) {
            // An ASCII frame written as its characters.
            const QByteArray chars = want.toLatin1() + "\r\n";
            want = FormatHexLine(ByteView(reinterpret_cast<const uint8_t*>(chars.constData()), size_t(chars.size()))).trimmed();
        }
        QStringList typed;
        for (auto it = c.typed.begin(); it != c.typed.end(); ++it)
            typed << it.key() + "=" + it.value();
        EXPECT_EQ(w.send(c.button), want) << c.button << " " << typed.join(' ').toStdString();
    }
}

TEST(DcRequests, BasicCommands)
{
    Check({
        {"Command12", {}, "01 20 00 39 C0"},
        {"Command15", {}, "01 23 00 39 30"},
        // The three queries go to every drive, whatever the operating address.
        {"Command13", {{"Text23", "5"}}, "00 21 00 69 90"},
        {"Command29", {{"Text23", "5"}}, "00 41 00 41 90"},
        {"Command94", {{"Text23", "5"}}, "00 42 00 41 60"},
        {"Command13", {{"Text23", "300"}}, "00 21 00 69 90"},
        {"Command16", {}, "01 24 01 06 C0 41"},
        {"Command16", {{"Combo6", "57600"}}, "01 24 01 0B 01 84"},
        {"Command14", {}, "01 22 01 00 A0 42"},   // an empty new address reads 0
        {"Command12", {{"Text23", "&H1F"}}, "1F 20 00 59 C6"},
        {"Command12", {{"Text23", "1F"}}, "01 20 00 39 C0"},
        {"Command13", {{"Combo7", "Modbus ASC"}}, ":002100DF"},
        // A rate the list does not offer is refused, not sent as code 00.
        {"Command16", {{"Combo6", "115200"}}, ""},
        {"Command16", {{"Combo6", "1200"}}, ""},
        {"Command16", {{"Combo6", ""}}, ""},
        // An operating address that does not fit stops every button that reads it.
        {"Command12", {{"Text23", "300"}}, ""},
        {"Command14", {{"Text23", "300"}}, ""},
        {"Command15", {{"Text23", "300"}}, ""},
        {"Command16", {{"Text23", "300"}}, ""},
        {"Command14", {{"Text7", "256"}}, ""},
    });
}

TEST(DcRequests, MotionCommands)
{
    Check({
        {"Command17", {}, "01 37 03 01 28 50 BB B6"},
        {"Command7", {}, "01 38 03 01 28 50 EF B7"},
        {"Command18", {}, "01 39 04 01 28 50 01 83 5D"},
        {"Command19", {}, "01 3A 01 28 20 5B"},
        {"Command20", {}, "01 3B 01 00 71 85"},
        {"Command21", {}, "01 40 00 11 C0"},
        {"Command20", {{"Combo8", "减速停止"}}, "01 3B 01 01 B0 45"},
        {"Command17", {{"Combo1", "负方向"}}, "01 37 03 02 28 50 4B B6"},
        {"Command18", {{"Combo5", "PS5"}}, "01 39 04 01 28 50 05 82 9E"},
        {"Command21", {{"Combo7", "Modbus ASC"}}, ":014000BF"},
        {"Command19", {{"Text22", "40.5"}}, "01 3A 01 28 20 5B"},
        {"Command19", {{"Text22", "41.5"}}, "01 3A 01 2A A1 9A"},
        {"Command19", {{"Text22", "&H20"}}, "01 3A 01 20 21 9D"},
        {"Command17", {{"Text8", "-1"}}, ""},
        {"Command7", {{"Text8", "-1"}}, "01 38 03 01 28 50 EF B7"},
        {"Command21", {{"Text23", "300"}}, ""},
        // A direction or stop input that names no item of its list is refused:
        // it would run the motor in direction 00, or without a stop input.
        {"Command17", {{"Combo1", ""}}, ""},
        {"Command7", {{"Combo3", "正方向 "}}, ""},
        {"Command18", {{"Combo5", "ps1"}}, ""},
        {"Command18", {{"Combo5", "PS1 "}}, ""},
        {"Command18", {{"Combo4", "forward"}}, ""},
        // A stop is never refused: an unknown stop type is the normal stop.
        {"Command20", {{"Combo8", ""}}, "01 3B 01 00 71 85"},
        {"Command20", {{"Combo8", "stop"}}, "01 3B 01 00 71 85"},
    });
}

TEST(DcRequests, ParameterPages)
{
    Check({
        {"Command47", {}, "01 2F 02 5A 5A 0A 4F"},
        {"Command9", {}, "01 27 05 50 50 50 50 50 3B B1"},
        {"Command35", {}, "01 29 05 00 00 00 00 00 39 50"},
        {"Command43", {}, "01 2B 05 00 00 00 00 00 1A 90"},
        {"Command46", {}, "01 2D 02 00 00 B1 6C"},
        {"Command25", {}, "01 25 05 28 28 50 50 3C A0 F6"},
        {"Command24", {}, "01 31 02 0A 0A 30 5B"},
        {"Command24", {{"Combo7", "Modbus ASC"}}, ":0131020A0AB8"},
        {"Command9", {{"Text26", "100"}}, "01 27 05 64 50 50 50 50 8A 75"},
        {"Command24", {{"Text17", "-5"}}, ""},
        {"Command25", {{"Text17", "-5"}}, "01 25 05 28 28 50 50 3C A0 F6"},
        {"Command4", {{"Combo11", "默认启动正速度，PS1-5停止有效"}, {"Combo12", "默认启动负速度，PS1-5停止有效"}},
         "01 33 04 01 01 00 00 AF FF"},
        {"Command4",
         {{"Combo11", "按PS1-5启动正速度，PS1-5停止有效"}, {"Combo12", "PS1-5作为负速度调速，停止无效"},
          {"Combo13", "使能信号作为调节速度"}, {"Combo14", "使用软启动模式，让启动更平顺"}},
         "01 33 04 02 03 01 01 CE 2B"},
        // LSTAR and RSTAR without a mode of their lists are refused (00 is
        // none); the enable and soft-start lists' 00 is their first item.
        {"Command4", {}, ""},
        {"Command4", {{"Combo11", "默认启动正速度，PS1-5停止有效"}}, ""},
        {"Command4", {{"Combo12", "默认启动负速度，PS1-5停止有效"}}, ""},
        {"Command4", {{"Combo11", "默认启动负速度，PS1-5停止有效"}, {"Combo12", "默认启动负速度，PS1-5停止有效"}}, ""},
    });
}

TEST(DcRequests, CheckBoxColumns)
{
    Window w;
    w.ticked = {"Check3", "Check4", "Check5", "Check6", "Check7"};
    EXPECT_EQ(w.send("Command35"), QStringLiteral("01 29 05 01 01 01 01 01 94 FC"));
    EXPECT_EQ(w.send("Command43"), QStringLiteral("01 2B 05 00 00 00 00 00 1A 90"));
    w.ticked = {"Check13", "Check14"};
    EXPECT_EQ(w.send("Command46"), QStringLiteral("01 2D 02 01 01 71 3C"));
    // Each box its own byte, in the order PS1..PS5.
    w.ticked = {"Check9"};
    EXPECT_EQ(w.send("Command43").left(23), QStringLiteral("01 2B 05 00 01 00 00 00"));
}

TEST(DcRequests, SpeedClamp)
{
    struct ClampCase {
        const char* typed;
        const char* shown;   // "" = left as typed
    };
    const ClampCase cases[] = {
        {"1", ""}, {"15", ""}, {"150", "100"}, {"100", ""}, {"99.5", ""}, {"100.5", "100"},
        {"&H65", "100"}, {"&H64", ""}, {"200A", "100"}, {"-5", ""}, {"-500", ""}, {"", ""}, {"abc", ""},
        {"1E400", "100"}, {"-1E400", "100"}, {"1E2", ""}, {"1E3", "100"},
    };
    for (const ClampCase& c : cases)
        EXPECT_EQ(ClampedText(QString::fromUtf8(c.typed)).value_or(QString()), QLatin1String(c.shown)) << c.typed;
}

TEST(DcRequests, ExactlyTheSpeedAndPercentBoxesAreClamped)
{
    QStringList boxes;
    for (const char* b : ClampedBoxes())
        boxes << QLatin1String(b);
    boxes.sort();
    QStringList want = {"Text8", "Text9", "Text10", "Text11", "Text19", "Text20", "Text22", "Text4", "Text6",
                        "Text26", "Text27", "Text28", "Text35", "Text36", "Text12", "Text13", "Text14", "Text15",
                        "Text16", "Text17", "Text18"};
    want.sort();
    EXPECT_EQ(boxes, want);
}

// Every row sends a code of the command set, with the direction option the
// set names for it, from a button the set names as its sender.
TEST(DcRequests, RowsAgreeWithTheCommandSet)
{
    for (const auto* rows : {&BasicRows(), &MotionRows(), &ParameterRows()}) {
        for (const RequestRow& r : *rows) {
            const DcCommandInfo* c = FindDcCommand(r.code);
            ASSERT_NE(c, nullptr) << r.button;
            EXPECT_EQ(r.option, c->option) << r.button;
            EXPECT_TRUE(QString::fromLatin1(c->sentBy).split(' ').contains(QLatin1String(r.button))) << r.button;
            int n = 0;
            for (const Field& f : r.fields)
                n += f.kind == FieldKind::I32 ? 4 : 1;
            if (c->dataLength >= 0) {
                EXPECT_EQ(n, c->dataLength) << r.button;
            }
            EXPECT_EQ(r.addr == AddrFrom::Zero, r.code == 0x21 || r.code == 0x41 || r.code == 0x42) << r.button;
        }
    }
}

TEST(DcRequests, SendLogDescriptions)
{
    struct DescCase {
        Bytes frame;
        const char* text;
    };
    const DescCase cases[] = {
        {{0x01, 0x20, 0x00, 0x39, 0xC0}, "请求握手命令:"},
        {{0x00, 0x21, 0x00}, "查询设备地址:"},
        {{0x01, 0x22, 0x01, 0x05}, "更改设备地址:"},
        {{0x01, 0x23}, "查询当前波特率:"},
        {{0x01, 0x24, 0x01, 0x06}, "改变当前波特率:"},
        {{0x01, 0x47, 0x00}, "出厂设置命令:"},
        {{0x00, 0x41, 0x00}, ""},   // the status queries have none
        {{0x01, 0x37, 0x03}, ""},
        {{0x01}, ""},
        {{}, ""},
        {{':', '0', '1', '2', '0', '0', '0', 'D', 'F', '\r', '\n'}, ""},   // an ASCII frame never has one
    };
    for (const DescCase& c : cases)
        EXPECT_EQ(DcRequestDescription(c.frame), QString::fromUtf8(c.text)) << FormatHexLine(c.frame).toStdString();
}

} // namespace
} // namespace koriva::dcdrive
