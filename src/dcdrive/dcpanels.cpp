/*
 * Builds the controls and grid layouts that fill the DC drive tool's frames and the three pages of
 * its parameter tab. Every control that requests or the window work with gets an object name, and
 * that name is how it is found again later, so renaming a control here cuts it off from whatever
 * looks it up. Only BuildOptionsFrame also registers requests, through SettingsRequests. The other
 * builders only create and place widgets, and the window registers its request rows after all of
 * them have run. The local helpers give captions, speed boxes and lists a shared shape.
 */
#include "dcdrive/dcpanels.h"
#include "common/colours.h"
#include "console/panels/settings/settingsrequests.h"
#include "platform/controls.h"
#include "platform/panelwidgets.h"
#include "protocol/commandset.h"
#include "protocol/dcdrive/dccommandset.h"
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace koriva::dcdrive {

namespace {

// Captions get no object name, so nothing can look them up. The text goes through fromUtf8 because
// most captions are Chinese literals.
QLabel* Caption(QWidget* parent, const char* text)
{
    return new QLabel(QString::fromUtf8(text), parent);
}

// A text box four characters wide, holding its initial text. Every speed, percentage and speed
// limit box in these frames is made through this helper.
QLineEdit* SpeedBox(QWidget* parent, const char* name, const char* initial)
{
    auto* t = MakeText(parent, name, QString::fromUtf8(initial));
    FixWidthChars(t, 4);
    return t;
}

QComboBox* ListBox(QWidget* parent, const char* name, const QStringList& items, int widthChars)
{
    // A drop-down list with nothing chosen until the user picks an item.
    auto* c = MakeCombo(parent, name, items, QString(), false, widthChars);
    // An index of -1 leaves the combo with no current item, whatever MakeCombo picked when it was
    // built.
    c->setCurrentIndex(-1);
    return c;
}

// `items` must hold at least one entry, because its first item becomes the starting text. The
// width is passed as 0 and fixed afterwards in characters.
QComboBox* TypedList(QWidget* parent, const char* name, const QStringList& items, int widthChars)
{
    auto* c = MakeCombo(parent, name, items, items.first(), true, 0);
    FixWidthChars(c, widthChars);
    return c;
}

} // namespace

// Lays out a three-by-three grid. Row 0 holds the three query buttons. Row 1 holds the new-address
// box and its change button. Row 2 holds the bit-rate list, starting at 9600, and its change
// button.
void BuildBasicFrame(QGroupBox* frame)
{
    auto* g = new QGridLayout(frame);
    g->setContentsMargins(6, 4, 6, 6);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(3);
    auto* text7 = MakeText(frame, "Text7", QString(), 0);
    FixWidthChars(text7, 4);
    auto* combo6 = MakeCombo(frame, "Combo6", SetBaudRateTexts(), QStringLiteral("9600"), true, 0);
    FixWidthChars(combo6, 6);

    g->addWidget(MakeButton(frame, "Command12", QStringLiteral("握手")), 0, 0);
    g->addWidget(MakeButton(frame, "Command13", QStringLiteral("查地址")), 0, 1);
    g->addWidget(MakeButton(frame, "Command15", QStringLiteral("查波特率")), 0, 2);
    g->addWidget(Caption(frame, "New Addr:"), 1, 0);
    g->addWidget(text7, 1, 1);
    g->addWidget(MakeButton(frame, "Command14", QStringLiteral("改地址")), 1, 2);
    g->addWidget(Caption(frame, "Bitrate:"), 2, 0);
    g->addWidget(combo6, 2, 1);
    g->addWidget(MakeButton(frame, "Command16", QStringLiteral("改波特率")), 2, 2);
}

// Column 0 carries the row captions, columns 1–3 the direction list and two speed boxes, column 4
// the stop-input setting and column 5 the action button. Rows 1–3 are the motion modes, row 4 the
// speed change and stop, and row 5 the status line.
void BuildMotionFrame(QGroupBox* frame)
{
    auto* g = new QGridLayout(frame);
    g->setContentsMargins(6, 4, 6, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);

    // Column headings over the direction, speed and stop-input columns.
    const char* headings[] = {"方向", "软启动速度", "最大速度", "PS1-5停止"};
    // Headings go in at c + 1, so they sit over columns 1–4 and leave the caption column without a
    // heading.
    for (int c = 0; c < 4; ++c)
        g->addWidget(Caption(frame, headings[c]), 0, c + 1);

    struct ModeRow {
        const char* caption;
        const char* direction;
        const char* softStart;
        const char* maximum;
        const char* button;
    };
    // Each mode row names its own direction list, speed boxes and button. Mode one, for example,
    // gets Combo1, Text8 (40), Text11 (80) and Command17.
    const ModeRow modes[] = {
        {"运动模式一", "Combo1", "Text8", "Text11", "Command17"},
        {"运动模式二", "Combo3", "Text9", "Text19", "Command7"},
        {"运动模式三", "Combo4", "Text10", "Text20", "Command18"},
    };
    for (int r = 0; r < 3; ++r) {
        const ModeRow& m = modes[r];
        g->addWidget(Caption(frame, m.caption), r + 1, 0);
        g->addWidget(TypedList(frame, m.direction, DcDirectionTexts(), 6), r + 1, 1);
        g->addWidget(SpeedBox(frame, m.softStart, "40"), r + 1, 2);
        g->addWidget(SpeedBox(frame, m.maximum, "80"), r + 1, 3);
        g->addWidget(MakeButton(frame, m.button, QStringLiteral("运动")), r + 1, 5);
    }
    // What each mode does with the stop inputs.
    g->addWidget(MakeLabel(frame, "Label59", QStringLiteral("无效")), 1, 4);
    // Modes one and two show a fixed label in the stop column. Only mode three gets a selectable
    // list, Combo5.
    g->addWidget(MakeLabel(frame, "Label61", QStringLiteral("有效")), 2, 4);
    g->addWidget(TypedList(frame, "Combo5", DcPsStopTexts(), 4), 3, 4);

    // Speed change, and the stop with its type.
    g->addWidget(Caption(frame, "改变速度"), 4, 0);
    // The new speed box shares column 2 with the soft-start boxes above it. Its button, the stop
    // type and the stop button follow in columns 3–5.
    g->addWidget(SpeedBox(frame, "Text22", "40"), 4, 2);
    g->addWidget(MakeButton(frame, "Command19", QStringLiteral("变速")), 4, 3);
    g->addWidget(TypedList(frame, "Combo8", DcStopTypeTexts(), 7), 4, 4);
    g->addWidget(MakeButton(frame, "Command20", QStringLiteral("停止")), 4, 5);

    // Status queries with their lamps, and the alarm reset at the end.
    auto* status = new QHBoxLayout;
    status->setSpacing(6);
    status->addWidget(MakeButton(frame, "Command29", QStringLiteral("查状态")));
    // Shape1 and Shape2 start in the window text colour. The five stop-input lamps, Shape5 to
    // Shape9, start black.
    status->addWidget(MakeLampLegend(frame, "Label41", QStringLiteral("报警"), {{"Shape1", kWindowTextColour}}, 0));
    status->addWidget(MakeLampLegend(frame, "Label64", QStringLiteral("运动"), {{"Shape2", kWindowTextColour}}, 0));
    status->addSpacing(8);
    status->addWidget(MakeButton(frame, "Command94", QStringLiteral("查询PS1-5")));
    status->addWidget(MakeLampLegend(frame, "Label63", QStringLiteral("PS1 PS2 PS3 PS4 PS5"),
                                     {{"Shape5", kBlackColour}, {"Shape6", kBlackColour}, {"Shape7", kBlackColour},
                                      {"Shape8", kBlackColour}, {"Shape9", kBlackColour}},
                                     0));
    status->addStretch(1);
    // The status line spans columns 0–4, so the alarm reset button lines up with the other action
    // buttons in column 5.
    g->addLayout(status, 5, 0, 1, 5);
    g->addWidget(MakeButton(frame, "Command21", QStringLiteral("清报警")), 5, 5);
    // Column 6 holds nothing and takes all extra width, which keeps the grid packed to the left.
    g->setColumnStretch(6, 1);
}

void BuildOptionsFrame(QGroupBox* frame, PanelHost& host, QObject* owner)
{
    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(6, 4, 6, 6);
    v->setSpacing(3);
    // SettingsRequests creates each control by its name. This function only arranges the controls
    // into rows, and `w` finds them again by object name once they exist.
    auto make = [frame](const char* name) { return SettingsRequests::MakeControl(frame, name); };
    auto w = [frame](const char* name) { return frame->findChild<QWidget*>(QLatin1String(name)); };
    // Each row adds its controls in order and ends with a stretch, so the row stays packed to the
    // left.
    auto row = [&](std::initializer_list<const char*> names) {
        auto* h = new QHBoxLayout;
        h->setSpacing(3);
        for (const char* n : names)
            h->addWidget(make(n));
        h->addStretch(1);
        v->addLayout(h);
    };
    v->addWidget(MakeLabel(frame, "Label11", QStringLiteral("RS232/485 MODBUS通讯相关设置：")));
    row({"Command102", "Command103", "Text40", "Command78"});
    row({"Command104", "Command105", "Command111"});
    v->addWidget(make("Label65"));
    row({"Command100", "Command95", "Combo9"});
    row({"Command101", "Command106", "Text33"});
    row({"Command96"});
    // Matching widths across rows lines up the first column of buttons. The next call does the
    // same for the second column.
    MatchWidths({w("Command102"), w("Command104"), w("Command100"), w("Command101"), w("Command96")});
    MatchWidths({w("Command103"), w("Command105"), w("Command95"), w("Command106")});
    FixWidthChars(w("Text40"), 4);
    FixWidthChars(w("Combo9"), 5);
    FixWidthChars(w("Text33"), 14);

    SettingsParts parts;
    parts.inputPolarity = false;
    parts.powerLoss = false;
    parts.relays = false;
    parts.saveParameters = false;
    // The four parts switched off above leave their controls and requests out of this tool.
    parts.canSendTails = SendOnly;   // the tool has no command list
    // The object is not kept here. `owner` is handed over so that its lifetime is tied to that
    // object and not to this function.
    new SettingsRequests(host, parts, owner);
}

namespace {

QWidget* ModesPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* g = new QGridLayout(page);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    // Captions and lists pair up by index, so caption r sits beside list r in row r.
    const char* captions[] = {"LSTAR信号运动模式：", "RSTAR信号运动模式：", "EN信号运动模式：", "是否使用软启动模式："};
    QComboBox* lists[] = {
        ListBox(page, "Combo11", DcLstarModeTexts(), 24),
        ListBox(page, "Combo12", DcRstarModeTexts(), 24),
        ListBox(page, "Combo13", DcEnableModeTexts(), 24),
        ListBox(page, "Combo14", DcSoftStartTexts(), 24),
    };
    for (int r = 0; r < 4; ++r) {
        g->addWidget(Caption(page, captions[r]), r, 0);
        g->addWidget(lists[r], r, 1);
    }
    // One set button spans rows 0–3, beside all four mode lists.
    g->addWidget(MakeButton(page, "Command4", QStringLiteral("设置")), 0, 2, 4, 1);

    g->addWidget(Caption(page, "正速度最大极限："), 4, 0);
    g->addWidget(SpeedBox(page, "Text4", "90"), 4, 1, Qt::AlignLeft);
    g->addWidget(Caption(page, "负速度最大极限："), 5, 0);
    g->addWidget(SpeedBox(page, "Text6", "90"), 5, 1, Qt::AlignLeft);
    // The second set button spans rows 4–5 and covers both speed limits, which start at 90.
    g->addWidget(MakeButton(page, "Command47", QStringLiteral("设置")), 4, 2, 2, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(6, 1);
    return page;
}

QWidget* PsPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* g = new QGridLayout(page);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(2);
    const char* headings[] = {"输入信号位置", "该位置启动速度", "正运动停止是否有效", "负运动停止是否有效", "做为左右限位功能"};
    for (int c = 0; c < 5; ++c)
        g->addWidget(Caption(page, headings[c]), 0, c);

    const char* speeds[] = {"Text26", "Text27", "Text28", "Text35", "Text36"};
    for (int r = 0; r < 5; ++r) {
        const int row = r + 1;
        // Row labels run PS1 to PS5, one grid row below each heading.
        g->addWidget(new QLabel(QStringLiteral("PS%1").arg(r + 1), page), row, 0);
        g->addWidget(SpeedBox(page, speeds[r], "80"), row, 1);
        // Check names come from the row index. Positive stops use 3 + r and negative stops use 8 +
        // r, so r = 0 gives Check3 and Check8, and r = 4 gives Check7 and Check12. Both byte
        // arrays live until the end of the pass, which keeps the constData pointers valid while
        // MakeCheck runs.
        const QByteArray positive = QStringLiteral("Check%1").arg(3 + r).toLatin1();
        const QByteArray negative = QStringLiteral("Check%1").arg(8 + r).toLatin1();
        g->addWidget(MakeCheck(page, positive.constData(), QStringLiteral("有效")), row, 2);
        g->addWidget(MakeCheck(page, negative.constData(), QStringLiteral("有效")), row, 3);
    }
    // Only the PS1 row gets a left-limit box and only the PS5 row a right-limit box. Rows 2–4
    // leave column 4 empty.
    g->addWidget(MakeCheck(page, "Check13", QStringLiteral("为左限位")), 1, 4);
    g->addWidget(MakeCheck(page, "Check14", QStringLiteral("为右限位")), 5, 4);

    const char* buttons[] = {"Command9", "Command35", "Command43", "Command46"};
    // Row 6 holds one set button under each of columns 1–4.
    for (int c = 0; c < 4; ++c)
        g->addWidget(MakeButton(page, buttons[c], QStringLiteral("设置")), 6, c + 1, Qt::AlignLeft);
    g->setColumnStretch(5, 1);
    g->setRowStretch(7, 1);
    return page;
}

QWidget* StartPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* h = new QHBoxLayout(page);
    h->setSpacing(10);

    struct Box {
        const char* caption;
        const char* name;
        const char* initial;
    };
    // Builds one column group. The heading spans both columns, each box takes the next row, and
    // the button goes under the boxes in column 1. A stretch row follows the button. With the
    // first group's five boxes, for example, the boxes take rows 1–5, the button row 6 and the
    // stretch row 7.
    auto group = [page](const char* heading, std::initializer_list<Box> boxes, const char* button) {
        auto* v = new QGridLayout;
        v->setHorizontalSpacing(6);
        v->setVerticalSpacing(3);
        v->addWidget(Caption(page, heading), 0, 0, 1, 2);
        int row = 1;
        for (const Box& b : boxes) {
            v->addWidget(Caption(page, b.caption), row, 0);
            v->addWidget(SpeedBox(page, b.name, b.initial), row, 1);
            ++row;
        }
        v->addWidget(MakeButton(page, button, QStringLiteral("设置")), row, 1);
        v->setRowStretch(row + 1, 1);
        return v;
    };
    h->addLayout(group("LSTAR,RSTAR作为启动功能",
                       {{"默认启动软速度", "Text12", "40"},
                        {"默认停止软速度", "Text13", "40"},
                        {"默认运行正速度", "Text14", "80"},
                        {"默认运行负速度", "Text15", "80"},
                        {"使能转为改变速度", "Text16", "60"}},
                       "Command25"));
    // A sunken vertical line separates the group for the start function from the group for speed
    // adjustment.
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    h->addWidget(line);
    h->addLayout(group("LSTAR,RSTAR作为加减速调节功能",
                       {{"正启动每次增加速度的百分比", "Text17", "10"}, {"负启动每次增加速度的百分比", "Text18", "10"}},
                       "Command24"));
    h->addStretch(1);
    return page;
}

} // namespace

// Adds the pages in the order modes, PS positions, then start and enable, and shows the modes page
// first.
void BuildParameterPages(QTabWidget* pages)
{
    pages->addTab(ModesPage(pages), QStringLiteral("模式相关参数设置"));
    pages->addTab(PsPage(pages), QStringLiteral("PS1-5位置参数设置"));
    pages->addTab(StartPage(pages), QStringLiteral("启动及使能参数设置"));
    pages->setCurrentIndex(0);
}

} // namespace koriva::dcdrive
