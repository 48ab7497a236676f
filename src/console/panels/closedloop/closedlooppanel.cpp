#include "console/panels/closedloop/closedlooppanel.h"
#include "console/host/panelhost.h"
#include "platform/controls.h"
#include "platform/panelwidgets.h"
#include <QGridLayout>
#include <QHBoxLayout>

namespace koriva {

namespace {

constexpr int kMoveChars = 5;      // the move values
constexpr int kValueChars = 6;     // gear values and positions

} // namespace

const std::vector<RequestRow>& ClosedLoopPanel::Rows()
{
    constexpr unsigned kBoth = ListTail | CaptureTail;
    static const std::vector<RequestRow> rows = {
        // Accumulated error: without, with.
        {"Command108", Opt::Write, 0x5E, AddrFrom::Text23, {Const(0)}, kBoth},
        {"Command56", Opt::Write, 0x5E, AddrFrom::Text23, {Const(1)}, kBoth},
        // Gear ratio, set and read back; the replies land in the same boxes.
        {"Command63", Opt::Write, 0x5F, AddrFrom::Text23, {I32("Text4")}, ListTail},
        {"Command9", Opt::Read, 0x60, AddrFrom::Text23, {}, ListTail},
        {"Command71", Opt::Write, 0x61, AddrFrom::Text23, {I32("Text39")}, ListTail},
        {"Command72", Opt::Read, 0x62, AddrFrom::Text23, {}, ListTail},
        // Control and encoder direction, read as hexadecimal.
        {"Command73", Opt::Write, 0x5D, AddrFrom::Text23, {U8Hex("Combo11")}, kBoth},
        {"Command50", Opt::Write, 0x5C, AddrFrom::Text23, {U8Hex("Combo12")}, kBoth},
        // Closed-loop positions: query, clear.
        {"Command46", Opt::Read, 0x58, AddrFrom::Text23, {}, ListTail},
        {"Command48", Opt::Read, 0x59, AddrFrom::Text23, {}, ListTail},
        {"Command47", Opt::Read, 0x5A, AddrFrom::Text23, {}, ListTail},
        {"Command49", Opt::Read, 0x5B, AddrFrom::Text23, {}, ListTail},
        // Closed-loop moves.
        {"Command4", Opt::Write, 0x55, AddrFrom::Text23, {I32("Text35")}, kBoth},    // 4 x feedback pulses
        {"Command107", Opt::Write, 0x56, AddrFrom::Text23, {I32("Text36")}, kBoth},  // by the gear ratio
        {"Command35", Opt::Write, 0x57, AddrFrom::Text23, {I32("Text21")}, kBoth},   // to a closed-loop position
    };
    return rows;
}

ClosedLoopPanel::ClosedLoopPanel(PanelHost& f, QWidget* frame) : QObject(frame), f_(f)
{
    buildLayout(frame);
    f_.RegisterRows(Rows());
}

void ClosedLoopPanel::buildLayout(QWidget* frame)
{
    auto* g = new QGridLayout(frame);
    g->setContentsMargins(4, 2, 4, 4);
    g->setHorizontalSpacing(2);
    g->setVerticalSpacing(3);

    auto button = [frame](const char* name, const char* caption) {
        return MakeFitButton(frame, name, QString::fromUtf8(caption));
    };

    // Column groups, left to right: feedback moves, gear ratio and
    // directions, closed-loop positions, accumulated error.
    enum { kMoveCaption, kMoveValue, kMoveButton, kGap1, kGearButton, kGearValue, kGearQuery, kGap2,
           kPosButton, kPosValue, kPosClear, kGap3, kErrorMode };
    for (int gap : {kGap1, kGap2, kGap3})
        g->setColumnMinimumWidth(gap, 4);

    // Moves: caption, value, the move button.
    struct MoveRow {
        const char* label;
        const char* caption;
        const char* box;
        const char* initial;
        const char* button;
        const char* buttonCaption;
    };
    static const MoveRow moves[] = {
        {"Label5", "反馈脉冲", "Text35", "4096", "Command4", "4倍频运动"},
        {"Label6", "反馈脉冲", "Text36", "2048", "Command107", "齿轮比运动"},
        {"Label29", "反馈位置", "Text21", "1000", "Command35", "到闭环位置"},
    };
    std::vector<QWidget*> moveButtons;
    for (int r = 0; r < 3; ++r) {
        const MoveRow& m = moves[r];
        g->addWidget(MakeLabel(frame, m.label, QString::fromUtf8(m.caption)), r, kMoveCaption);
        g->addWidget(MakeFixedText(frame, m.box, QString::fromUtf8(m.initial), kMoveChars), r, kMoveValue);
        moveButtons.push_back(button(m.button, m.buttonCaption));
        g->addWidget(moveButtons.back(), r, kMoveButton);
    }
    MatchWidths(moveButtons);

    // Gear ratio and positions: request button, the box a reply fills, and
    // the read-back or clear button beside it.
    struct ValueRow {
        const char* button;
        const char* caption;
        const char* box;
        const char* initial;
        const char* side;
        const char* sideCaption;
    };
    auto valueColumn = [&](int column, const ValueRow (&rows)[2]) {
        std::vector<QWidget*> buttons;
        for (int r = 0; r < 2; ++r) {
            buttons.push_back(button(rows[r].button, rows[r].caption));
            g->addWidget(buttons.back(), r, column);
            g->addWidget(MakeFixedText(frame, rows[r].box, QString::fromUtf8(rows[r].initial), kValueChars), r, column + 1);
            g->addWidget(MakeSmallButton(frame, rows[r].side, QString::fromUtf8(rows[r].sideCaption)), r, column + 2);
        }
        MatchWidths(buttons);
    };
    valueColumn(kGearButton, {{"Command63", "齿轮分子", "Text4", "1", "Command9", "?"},
                              {"Command71", "齿轮分母", "Text39", "1", "Command72", "?"}});
    valueColumn(kPosButton, {{"Command46", "绝对位置", "Text37", "0", "Command48", "0"},
                             {"Command47", "相对位置", "Text38", "0", "Command49", "0"}});

    // Directions share the third row under the gear ratio and the positions.
    auto* dirs = new QHBoxLayout;
    dirs->setContentsMargins(0, 0, 0, 0);
    dirs->setSpacing(2);
    dirs->addWidget(button("Command73", "控制方向"));
    dirs->addWidget(MakeDirectionCombo(frame, "Combo11"));
    dirs->addSpacing(6);
    dirs->addWidget(button("Command50", "编码方向"));
    dirs->addWidget(MakeDirectionCombo(frame, "Combo12"));
    dirs->addStretch(1);
    g->addLayout(dirs, 2, kGearButton, 1, kErrorMode - kGearButton + 1);

    // Accumulated error: without, with.
    auto* without = button("Command108", "无积累误差");
    auto* with = button("Command56", "有积累误差");
    MatchWidths({without, with});
    g->addWidget(without, 0, kErrorMode);
    g->addWidget(with, 1, kErrorMode);

    g->setColumnStretch(kErrorMode + 1, 1);
    g->setRowStretch(3, 1);
}

} // namespace koriva
