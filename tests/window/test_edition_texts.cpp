// Each edition's window against the texts the drive's documentation gives
// for it, control by control: captions, tooltips, initial texts and list
// items of the English and the Chinese window, with their exact runs of
// blanks. The expected texts are written here, not read from the tables the
// window is built from.
#include "console_fixture.h"
#include "platform/aboutpage.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <optional>

using koriva::test::ConsoleFixture;
using namespace koriva;

namespace {

// B builds a run of blanks so that the expected captions state their exact spacing. For example,
// B(22) is 22 spaces.
QString B(int blanks) { return QString(blanks, QLatin1Char(' ')); }
// S reads UTF-8 source literals, which are needed for the Chinese texts and for full-width signs
// such as "：" and "＝".
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A control's caption, whatever its kind: a frame's title, a button's,
// label's or box's text.
QString CaptionOf(const FrmMain& f, const QString& name)
{
    // A group box is tried first so that frames compare by their title. Every other control goes
    // through the window's textOf.
    if (auto* g = f.findChild<QGroupBox*>(name))
        return g->title();
    return f.textOf(name);
}

// One control of the documentation's table. `zh` is the Chinese window's
// text; a tooltip of std::nullopt is not looked at.
struct Row {
    const char* control;
    QString en;
    // enTip and zhTip are optionals: an empty optional skips the tooltip, while an engaged one
    // must match exactly.
    std::optional<QString> enTip;
    QString zh;
    std::optional<QString> zhTip;
};
// kNoTip is an engaged optional holding an empty string. Rows using it therefore require the
// control to have no tooltip at all, unlike {} which skips the tooltip check.
const std::optional<QString> kNoTip = QString();

// Controls of the console tab and of Frame1, Frame2, Frame3 and Frame6.
std::vector<Row> SharedRows()
{
    // Frame rows use {} for their tooltips, so only their titles are compared. Note that some
    // English tooltips end in a blank, such as Command16's, and that Command66 and Command67 carry
    // a tooltip in both languages.
    return {
        // Placed directly on the console tab.
        {"Option4", S("write"), kNoTip, S("写"), kNoTip},
        {"Option3", S("read"), kNoTip, S("读"), kNoTip},
        {"Command3", S("Address mapping set"), kNoTip, S("设寄存器映射地址"), kNoTip},
        {"Check2", S("MODBUS(03/10)"), kNoTip, S("PLC标准(03/10)"), kNoTip},
        {"Command37", S("Send str"), kNoTip, S("发字符串"), kNoTip},
        {"Command36", S("Clear rec buffer"), kNoTip, S("清空接收内容"), kNoTip},
        {"Command6", S("Clear send buffer"), kNoTip, S("清空发送内容"), kNoTip},
        {"Command11", S("Send RTU"), kNoTip, S("发送RTU"), kNoTip},
        {"Command10", S("Send ASC"), kNoTip, S("发送ASC"), kNoTip},
        {"Command1", S("Send HEX"), kNoTip, S("发16进制"), kNoTip},
        {"Command5", S("to HEX"), kNoTip, S("转16进制"), kNoTip},
        {"Label18", S("MODBUS Mode:"), kNoTip, S("选择通讯模式:"), kNoTip},
        {"Label40", S("Station No(Hex):"), kNoTip, S("设备操作地址(Hex)："), kNoTip},
        {"Label4", S("string：") + B(22) + S("HEX："), kNoTip, S("字符串：") + B(15) + S("16进制："), kNoTip},
        // Frame6.
        {"Frame6", S("Automatic cycle to send(for HEX)"), {}, S("高级自动控制功能(HEX格式)"), {}},
        {"Command55", S("Save as"), kNoTip, S("命令另存为"), kNoTip},
        {"Command54", S("Open file"), kNoTip, S("打开文件"), kNoTip},
        {"Check1", S("Auto send CMD"), kNoTip, S("按行循环执行命令"), kNoTip},
        {"Label59", S("Delay") + B(8) + S("MS"), kNoTip, S("隔") + B(10) + S("MS"), kNoTip},
        // Frame1.
        {"Frame1", S("Basic commands"), {}, S("基本命令"), {}},
        {"Command16", S("Serial change"), S("Set new serial speed "), S("改波特率"), kNoTip},
        {"Command15", S("Serial speed"), S("Read serial speed "), S("查波特率"), kNoTip},
        {"Command117", S("Check div"), kNoTip, S("查细分"), kNoTip},
        {"Command12", S("test cmd"), S("Serial handshaking command"), S("握手"), kNoTip},
        {"Command14", S("change addr"), kNoTip, S("改地址"), kNoTip},
        {"Command13", S("find addr"), kNoTip, S("查地址"), kNoTip},
        // Frame2.
        {"Frame2", S("Set and query parameters"), {}, S("参数设置与查询"), {}},
        {"Command17", S("star speed"), kNoTip, S("初速度"), kNoTip},
        {"Command24", S("max speed"), kNoTip, S("最大速度"), kNoTip},
        {"Command25", S("stop speed"), kNoTip, S("末速度"), kNoTip},
        {"Command26", S("add speed"), kNoTip, S("加速度"), kNoTip},
        {"Command27", S("dec speed"), kNoTip, S("减速度"), kNoTip},
        {"Command64", S("find zero speed"), kNoTip, S("归零速度"), kNoTip},
        {"Command28", S("Pulse/sec"), kNoTip, S("脉冲速度"), kNoTip},
        {"Command29", S("Run state"), kNoTip, S("运动状态"), kNoTip},
        {"Command30", S("Abs pos"), kNoTip, S("绝对位置"), kNoTip},
        {"Command31", S("Rela pos"), S("The relative position"), S("相对位置"), kNoTip},
        {"Command66", S("0"), S("set zero"), S("0"), S("清零")},
        {"Command67", S("0"), S("set zero"), S("0"), S("清零")},
        {"Command94", S("Find IN"), S("Find IN1-5 state"), S("查询IN"), kNoTip},
        {"Command116", S("Round/min"), kNoTip, S("转速查询"), kNoTip},
        {"Label41", S("Run") + B(2) + S("LL") + B(2) + S("RL Zero"), kNoTip, S("停止左限右限零点"), kNoTip},
        {"Label7", S("set value") + B(4) + S("query value") + B(13) + S("query value"), kNoTip,
         S("新设值") + B(6) + S("查询值") + B(13) + S("运动相关查询"), kNoTip},
        // Frame3.
        {"Frame3", S("Motion control"), {}, S("运动控制"), {}},
        {"Command18", S("move"), S("The relative motion"), S("运动"), kNoTip},
        {"Command19", S("move"), S("The relative motion"), S("运动"), kNoTip},
        {"Command20", S("move"), S("constant speed motion"), S("运动"), kNoTip},
        {"Command21", S("move"), S("constant speed motion"), S("运动"), kNoTip},
        {"Command22", S("Dec") + B(3) + S("stop"), S("Deceleration stop"), S("减速停止"), kNoTip},
        {"Command23", S("Emer") + B(4) + S("stop"), S("Emergency stop"), S("立即停止"), kNoTip},
        {"Command65", S("speed"), kNoTip, S("执行"), kNoTip},
        {"Command74", S("Move to abs pos"), S("To the absolute position"), S("绝对位置"), kNoTip},
        {"Command76", S("zero 1"), S("Find zero mode 1"), S("归零1"), kNoTip},
        {"Command7", S("zero 2"), S("Find zero mode 2"), S("归零2"), kNoTip},
        {"Command75", S("zero 3"), S("Find zero mode 3"), S("归零3"), kNoTip},
        {"Command34", S("round/min"), kNoTip, S("转/分"), kNoTip},
        {"Command91", S("IO Change speed factor set"), kNoTip, S("固定加减速因子设定"), kNoTip},
        {"Command92", S("add factor"), kNoTip, S("按因子加速1次"), kNoTip},
        {"Command93", S("Dec factor"), kNoTip, S("按因子减速1次"), kNoTip},
        {"Command81", S("set"), S("Download IO CMD setting"), S("下载"), kNoTip},
        {"Command120", S("set"), kNoTip, S("设定"), kNoTip},
        {"Label20", S("Position control:+/-Pluses"), kNoTip, S("位置运动: 正/负方向脉冲数:"), kNoTip},
        {"Label21", S("Dir") + B(10) + S("Pluses"), kNoTip, S("方向:") + B(10) + S("脉冲数:"), kNoTip},
        {"Label24", S("Constant speed:") + B(4) + S("+/-pluses") + B(2), kNoTip, S("恒速运动: 正/负方向脉冲速度:"), kNoTip},
        {"Label25", S("Dir") + B(6) + S("+") + B(18) + S("or pluses "), kNoTip, S("方向+") + B(17) + S("或脉冲:"), kNoTip},
        {"Label27", S("change speed of moving") + B(14) + S("PLUS/S"), kNoTip,
         S("运动中改变速度:") + B(2) + S("新速度") + B(12) + S("PLUS/S"), kNoTip},
        {"Label37", S("Find zero:") + B(3) + S("dir"), kNoTip, S("查找零点: 方向:"), kNoTip},
        {"Label61", S("IO ctrl:"), kNoTip, S("IO控制:"), kNoTip},
        {"Label64", S("IN NO") + B(3) + S("54321"), kNoTip, S("IN序号") + B(2) + S("54321"), kNoTip},
        {"Label2", S("Set IO max speed"), kNoTip, S("设定该IO最大速度"), kNoTip},
        {"Label3", S("＝CMD"), kNoTip, S("＝命令"), kNoTip},
        // Frame7.
        {"Frame7", S("Closed control"), {}, S("闭环控制"), {}},
        {"Command73", S("Move dir set"), kNoTip, S("控制方向"), kNoTip},
        {"Command71", S("Gear denominator"), kNoTip, S("齿轮分母"), kNoTip},
        {"Command56", S("Have accumulated error set"), kNoTip, S("有积累误差"), kNoTip},
        {"Command63", S("Gear molecules"), kNoTip, S("齿轮分子"), kNoTip},
        {"Command108", S("No accumulation error set"), kNoTip, S("无积累误差"), kNoTip},
        {"Command50", S("Encode dir set"), kNoTip, S("编码方向"), kNoTip},
        {"Command47", S("Rel pos"), S("The encode relative position"), S("相对位置"), kNoTip},
        {"Command46", S("Abs pos"), S("The encode abs position"), S("绝对位置"), kNoTip},
        {"Command35", S("Close pos mov"), kNoTip, S("到闭环位置"), kNoTip},
        {"Command107", S("Gear ratio mov"), kNoTip, S("齿轮比运动"), kNoTip},
        {"Command4", S("X4 close mov"), kNoTip, S("4倍频运动"), kNoTip},
        {"Text35", S("4000"), kNoTip, S("4096"), kNoTip},
        {"Label29", S("position"), kNoTip, S("反馈位置"), kNoTip},
        {"Label6", S("position"), kNoTip, S("反馈脉冲"), kNoTip},
        {"Label5", S("position"), kNoTip, S("反馈脉冲"), kNoTip},
        // Frame5.
        {"Frame5", S("Other"), {}, S("其他"), {}},
        {"Command114", S("normal closed"), kNoTip, S("输入常闭"), kNoTip},
        {"Command113", S("normal open"), kNoTip, S("输入常开"), kNoTip},
        {"Combo1", S("Power off not saved"), kNoTip, S("掉电不保存"), kNoTip},
        {"Command112", S("power set"), kNoTip, S("掉电设置"), kNoTip},
        {"Command111", S("No back"), kNoTip, S("通讯不返回"), kNoTip},
        {"Command96", S("Restore default"), S("Restore default settings"), S("出厂设置"), kNoTip},
        {"Command110", S("K2"), kNoTip, S("K2开"), kNoTip},
        {"Command109", S("(Brake)K1"), kNoTip, S("(刹车)K1开"), kNoTip},
        {"Command106", S("HEX to CAN send out"), kNoTip, S("HEX到CAN发送"), kNoTip},
        {"Command105", S("Default len"), kNoTip, S("回协议长"), kNoTip},
        {"Command104", S("Rec 8byte"), kNoTip, S("回8byte长"), kNoTip},
        {"Command103", S("Have CRC"), kNoTip, S("有校验检查"), kNoTip},
        {"Command102", S("No CRC"), kNoTip, S("无校验检查"), kNoTip},
        {"Command101", S("Extended"), kNoTip, S("扩展帧"), kNoTip},
        {"Command100", S("Standard"), kNoTip, S("标准帧"), kNoTip},
        {"Command95", S("CAN speed"), kNoTip, S("CAN波特率"), kNoTip},
        {"Label16", S("Input normal open/closed") + B(93) + S("RS232/485 MODBUS setting:"), kNoTip,
         S("输入信号常开常闭设置：") + B(94) + S("RS232/485 MODBUS通讯相关设置："), kNoTip},
    };
}

std::vector<Row> TcpRows()
{
    // These rows are used only for TCP editions. COM_PORT, Text44 and Combo2 hold the link's
    // initial values here, and the COM_PORT and Text44 defaults differ between the English and the
    // Chinese window.
    return {
        {"Frame4", S("Socket configuration"), {}, S("网络设置"), {}},
        {"Command32", S("connect"), kNoTip, S("连接"), kNoTip},
        {"Command33", S("close"), kNoTip, S("关闭"), kNoTip},
        {"Label8", S("Socket type:"), kNoTip, S("本地SOCKET类型"), kNoTip},
        {"Label9", S("IP address:"), kNoTip, S("目标IP地址"), kNoTip},
        {"Label10", S("Port:"), kNoTip, S("端口"), kNoTip},
        {"COM_PORT", S("192.168.0.50"), kNoTip, S("192.168.0.10"), kNoTip},
        {"Text44", S("7776"), kNoTip, S("5000"), kNoTip},
        {"Combo2", S("TCP CLIENT"), kNoTip, S("TCP CLIENT"), kNoTip},
    };
}

std::vector<Row> SerialRows()
{
    // These rows are used only for serial editions, where Combo2 shows a baud rate. COM_PORT's
    // tooltip is left unchecked ({}), unlike the TCP rows' kNoTip.
    return {
        {"Frame4", S("Serial port configuration"), {}, S("串口设置"), {}},
        {"Command32", S("Open"), kNoTip, S("打开"), kNoTip},
        {"Command33", S("Close"), kNoTip, S("关闭"), kNoTip},
        {"Command119", S("Find driver on line"), kNoTip, S("用不同波特率查询设备"), kNoTip},
        {"Label8", S("Serial NO:COM") + B(13) + S("Baud rate:"), kNoTip,
         S("串口号：") + B(2) + S("COM") + B(13) + S("波特率："), kNoTip},
        {"Label10", S("DataBits=8,Star/stop=1,no Parity"), kNoTip, S("起始/终止位为1,无硬件奇偶校验"), kNoTip},
        {"COM_PORT", S("1"), {}, S("1"), {}},
        {"Combo2", S("9600"), kNoTip, S("9600"), kNoTip},
    };
}

// What every edition shows the same: the ">", "?" and capture buttons with
// their Chinese tooltips, and the texts no language changes.
void ExpectTheSameInEveryEdition(const FrmMain& f)
{
    // These four groups of buttons share a caption and a Chinese tooltip, and the tooltip stays
    // Chinese in the English windows too. The groups hold 16 ">" buttons saying "加入高级命令", 3 ">"
    // buttons saying "添加高级命令", 6 "?" buttons and 10 "↓" buttons.
    const QString panelAdd = S("加入高级命令");
    for (const char* name : {"Command43", "Command51", "Command52", "Command53", "Command69", "Command70", "Command99",
             "Command115", "Command38", "Command39", "Command40", "Command41", "Command42", "Command44", "Command45",
             "Command68"}) {
        EXPECT_EQ(CaptionOf(f, QLatin1String(name)), S(">")) << name;
        EXPECT_EQ(f.control(QLatin1String(name))->toolTip(), panelAdd) << name;
    }
    for (const char* name : {"Command77", "Command79", "Command80"}) {
        EXPECT_EQ(CaptionOf(f, QLatin1String(name)), S(">")) << name;
        EXPECT_EQ(f.control(QLatin1String(name))->toolTip(), S("添加高级命令")) << name;
    }
    for (const char* name : {"Command57", "Command58", "Command59", "Command60", "Command61", "Command62"}) {
        EXPECT_EQ(CaptionOf(f, QLatin1String(name)), S("?")) << name;
        EXPECT_EQ(f.control(QLatin1String(name))->toolTip(), S("查询设定值")) << name;
    }
    for (const char* name : {"Command82", "Command83", "Command84", "Command85", "Command86", "Command87", "Command89",
             "Command90", "Command97", "Command98"}) {
        EXPECT_EQ(CaptionOf(f, QLatin1String(name)), S("↓")) << name;
        EXPECT_EQ(f.control(QLatin1String(name))->toolTip(), S("添加IO取代命令")) << name;
    }
    // These initial texts are identical in every language. An empty string, as for Text7, Text42
    // and Text31, means the box must start empty.
    const std::vector<std::pair<const char*, const char*>> same = {
        {"Command8", "CRC-L/H"}, {"Command2", "CRC-H/L"}, {"Text34", "0"}, {"Text23", "1"}, {"Label44", "0"},
        {"Label45", "0"}, {"Combo7", "Modbus RTU"}, {"Label63", "IN1 IN2 IN3 IN4 IN5"}, {"Command118", "↑"},
        {"Combo6", "9600"}, {"Text7", ""}, {"Text42", ""}, {"Text12", "100"}, {"Text13", "10000"}, {"Text14", "1000"},
        {"Text15", "10000"}, {"Text16", "10000"}, {"Text29", "10000"}, {"Text6", "0"}, {"Text17", "0"},
        {"Text18", "0"}, {"Text19", "0"}, {"Text20", "0"}, {"Text24", "0"}, {"Text25", "0"}, {"Text26", "0"},
        {"Text27", "0"}, {"Text28", "0"}, {"Command88", "?"}, {"Combo3", "0"}, {"Combo4", "0"}, {"Combo5", "0"},
        {"Combo8", "00001"}, {"Text8", "10000"}, {"Text10", "10000"}, {"Text11", "10000"}, {"Text30", "10000"},
        {"Text43", "10000"}, {"Text9", "1000"}, {"Text32", "500"}, {"Text41", "500"}, {"Text31", ""},
        {"Text22", "1000"}, {"Text40", "128"}, {"Text4", "1"}, {"Text39", "1"}, {"Text37", "0"}, {"Text38", "0"},
        {"Text21", "1000"}, {"Text36", "2048"}, {"Combo11", "0"}, {"Combo12", "0"}, {"Command9", "?"},
        {"Command72", "?"}, {"Command48", "0"}, {"Command49", "0"}, {"Text33", "01 02 03 04 05"},
        {"Command78", "LastChr"}, {"Combo9", "100K"}};
    for (auto [name, text] : same)
        EXPECT_EQ(CaptionOf(f, QLatin1String(name)), S(text)) << name;
    // Combo6 holds eight items, as many as the settable rates in the device panel test. Only the
    // counts of Combo8 and Combo9 are checked, not their items.
    EXPECT_EQ(f.control<QComboBox>(QStringLiteral("Combo6"))->count(), 8);
    EXPECT_EQ(f.control<QComboBox>(QStringLiteral("Combo8"))->count(), 31);
    EXPECT_EQ(f.control<QComboBox>(QStringLiteral("Combo9"))->count(), 18);
    // These four buttons share their captions with the groups above but must carry no tooltip.
    for (const char* name : {"Command9", "Command72", "Command48", "Command49"})
        EXPECT_TRUE(f.control(QLatin1String(name))->toolTip().isEmpty()) << name;

    // MenuCMD keeps its Chinese title in every edition and has exactly two actions, in this order.
    auto* menu = f.findChild<QMenu*>(QStringLiteral("MenuCMD"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), S("命令操作"));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), S("删除"));
    EXPECT_EQ(menu->actions().at(1)->text(), S("清空"));
}

void ExpectRows(const FrmMain& f, const std::vector<Row>& rows, Language language)
{
    // ASSERT_NE here returns only from ExpectRows, so a missing control stops the remaining rows
    // while the calling test goes on with its later checks.
    for (const Row& r : rows) {
        const QString name = QLatin1String(r.control);
        QWidget* w = f.control(name);
        ASSERT_NE(w, nullptr) << r.control;
        const bool english = language == Language::English;
        EXPECT_EQ(CaptionOf(f, name), english ? r.en : r.zh) << r.control;
        // The tooltip is taken from the same language column as the caption, and it is compared
        // only when that optional is engaged.
        const std::optional<QString>& tip = english ? r.enTip : r.zhTip;
        if (tip) {
            EXPECT_EQ(w->toolTip(), *tip) << r.control;
        }
    }
}

// name serves both as the gtest parameter name and as the switch for build-specific checks
// ("modbus_en_633"). edition is a function pointer, so each test builds its Edition afresh.
// version is Label31's whole expected text, trailing blanks included.
struct WindowCase {
    const char* name;
    Edition (*edition)();
    const char* caption;
    QString version;
};

// gtest finds PrintTo by argument-dependent lookup and uses it to print a failing case by its name
// instead of its raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

// The fixture class holds no state; each TEST_P builds its own ConsoleFixture from the parameter.
class EditionWindow : public ::testing::TestWithParam<WindowCase> {};

} // namespace

TEST_P(EditionWindow, ShowsItsTextsControlByControl)
{
    const WindowCase& c = GetParam();
    const Edition e = c.edition();
    ConsoleFixture t(e);
    FrmMain& f = *t.f;
    // english decides which column of every row is checked, and which of each pair of lists below
    // is expected.
    const bool english = e.language == Language::English;

    EXPECT_EQ(f.windowTitle(), S(c.caption));
    EXPECT_EQ(t.text(QStringLiteral("Label31")), c.version);
    ASSERT_EQ(f.SSTab1->count(), 3);
    // The tab texts depend only on the language, not on the link kind or the build.
    const QStringList tabs = english
        ? QStringList{S("KORIVA-TECH DEPARTMENT"), S("KORIVA-VISION DEPARTMENT"), S("KORIVA MODBUS TOOL")}
        : QStringList{S("KORIVA数控事业部"), S("KORIVA机器视觉事业部"), S("KORIVAMODBUS调试工具")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.SSTab1->tabText(i), tabs.at(i)) << i;

    // The language box: "English" over its one item "中文" in the English window.
    EXPECT_EQ(t.text(QStringLiteral("Combo10")), english ? S("English") : S("中文"));
    // There is one item, "中文", in both languages, so the English window's shown text "English" is
    // not one of its items.
    ASSERT_EQ(f.Combo10->count(), 1);
    EXPECT_EQ(f.Combo10->itemText(0), S("中文"));

    ExpectRows(f, SharedRows(), e.language);
    // The link kind picks the second table. Controls named in both tables, such as Frame4,
    // Command32, Label8 and COM_PORT, thus take link-specific texts.
    ExpectRows(f, e.link == LinkKind::Tcp ? TcpRows() : SerialRows(), e.language);
    auto* combo2 = f.control<QComboBox>(QStringLiteral("Combo2"));
    ASSERT_NE(combo2, nullptr);
    if (e.link == LinkKind::Tcp) {
        // A TCP window lists two socket types with server first, while the row check above
        // requires "TCP CLIENT" to be the shown text.
        ASSERT_EQ(combo2->count(), 2);
        EXPECT_EQ(combo2->itemText(0), S("TCP SERVER"));
        EXPECT_EQ(combo2->itemText(1), S("TCP CLIENT"));
    } else {
        // A serial window lists 13 rates; only the first and the last item are compared.
        ASSERT_EQ(combo2->count(), 13);
        EXPECT_EQ(combo2->itemText(0), S("300"));
        EXPECT_EQ(combo2->itemText(12), S("128000"));
    }
    ExpectTheSameInEveryEdition(f);

    // The power-loss modes, in list order; the English second mode says what
    // it sends (save, no run).
    auto* combo1 = f.control<QComboBox>(QStringLiteral("Combo1"));
    ASSERT_NE(combo1, nullptr);
    const QStringList modes = english
        ? QStringList{S("Power off not saved"), S("Power off saved,power on no run"), S("Power off saved,power on run")}
        : QStringList{S("掉电不保存"), S("掉电保存上电不运行"), S("掉电保存,上电运行")};
    ASSERT_EQ(combo1->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(combo1->itemText(i), modes.at(i)) << i;

    // The save button, where the build has it.
    const bool save = QLatin1String(c.name) != QLatin1String("modbus_en_633");
    ASSERT_EQ(f.findChild<QWidget*>(QStringLiteral("Command121")) != nullptr, save);
    if (save) {
        EXPECT_EQ(t.text(QStringLiteral("Command121")), english ? S("Save all parameter") : S("保存当前所有设置参数"));
        EXPECT_EQ(f.control(QStringLiteral("Command121"))->toolTip(),
            english ? S("Beginning in October 15, 2014, all parameters are stored must click the button")
                    : S("2014年10月15日以后的版本必需点击该按钮才能保存参数"));
    }

    // Frame5's headings: every English window and the Chinese serial ones.
    const bool headings = english || e.link == LinkKind::Serial;
    ASSERT_EQ(f.findChild<QLabel*>(QStringLiteral("Label15")) != nullptr, headings);
    if (headings) {
        EXPECT_EQ(t.text(QStringLiteral("Label15")), english ? S("Brake and relay control: ") : S("带刹车控制和继电器输出的相关设置："));
        EXPECT_EQ(t.text(QStringLiteral("Label14")), english ? S("For power off protection setting:") : S("带掉电保护型号的相关设置："));
        EXPECT_EQ(t.text(QStringLiteral("Label65")), english ? S("CAN communication settings:") : S("带CAN通讯的相关设置："));
    }
}

TEST_P(EditionWindow, DiffersBeyondTextOnlyWhereTheEditionSays)
{
    const WindowCase& c = GetParam();
    const Edition e = c.edition();
    ConsoleFixture t(e);
    FrmMain& f = *t.f;
    const bool english = e.language == Language::English;
    // The 633 build is recognised by its case name, since the Edition fields used here do not tell
    // it apart from modbus_en.
    const bool is633 = QLatin1String(c.name) == QLatin1String("modbus_en_633");

    // The English network window starts with "close" usable; every other not.
    EXPECT_EQ(f.control(QStringLiteral("Command33"))->isEnabled(), english && e.link == LinkKind::Tcp);
    // The unit label beside the speed boxes is the Chinese window's only.
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("Label1")) != nullptr, !english);
    if (!english) {
        EXPECT_EQ(t.text(QStringLiteral("Label1")), S("转/分") + B(9) + S("脉冲/秒"));
    }
    // The frame shape and line of Frame5: English windows, but not build 633.
    EXPECT_EQ(f.findChild<QWidget*>(QStringLiteral("Shape10")) != nullptr, english && !is633);
    EXPECT_EQ(f.findChild<QWidget*>(QStringLiteral("Line2")) != nullptr, english && !is633);
    // The link type can be changed only where the console can listen.
    if (e.link == LinkKind::Tcp) {
        EXPECT_EQ(f.control(QStringLiteral("Combo2"))->isEnabled(), english);
    }
    // The English about pages hold only the maker's page.
    EXPECT_EQ(f.WebBrowser1->findChildren<QLabel*>().size(), english ? 2 : 6);
}

// These are seven editions. The final lambda names each instance after WindowCase::name, which
// uses only letters, digits and underscores as gtest requires. The English version captions use
// B(28) plus two trailing blanks, and the Chinese ones B(21) and none.
INSTANTIATE_TEST_SUITE_P(Editions, EditionWindow,
    ::testing::Values(
        WindowCase{"socket_en", SocketEnEdition, "KORIVA SOCKET TOOL V6.6", S("Language:") + B(28) + S("Version 6.6") + B(2)},
        WindowCase{"socket_en_635", SocketEn635Edition, "KORIVA SOCKET TOOL V6.3",
                   S("Language:") + B(28) + S("Version 6.33") + B(2)},
        WindowCase{"modbus_en", ModbusEnEdition, "KORIVA MODBUS TOOL V6.3", S("Language:") + B(28) + S("Version 6.33") + B(2)},
        WindowCase{"modbus_en_633", ModbusEn633Edition, "KORIVA MODBUS TOOL V6.3",
                   S("Language:") + B(28) + S("Version 6.33") + B(2)},
        WindowCase{"net_cn", NetCnEdition, "KORIVA数控网络调试工具v6.3", S("语言(Language):") + B(21) + S("Version 6.33")},
        WindowCase{"serial_cn", SerialCnEdition, "KORIVA数控MODBUS调试工具v6.3", S("语言(Language):") + B(21) + S("Version 6.33")},
        WindowCase{"serial_cn_636", SerialCn636Edition, "KORIVA数控MODBUS调试工具v6.36",
                   S("语言(Language):") + B(21) + S("Version 6.36")}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

TEST(EditionWindow, LanguageBoxHasNoHandler)
{
    ConsoleFixture t(SocketEnEdition());
    const QString before = t.text(QStringLiteral("Command13"));
    // setCurrentIndex does not emit activated, since Qt emits that signal only for user choices.
    // So the test emits it directly, then checks that a caption and the window title stay
    // unchanged.
    t.f->Combo10->setCurrentIndex(0);   // picking "中文"
    t.f->Combo10->activated(0);
    EXPECT_EQ(t.text(QStringLiteral("Command13")), before);
    EXPECT_EQ(t.f->windowTitle(), S("KORIVA SOCKET TOOL V6.6"));
}
