/*
 * Builds the parameter and status frame on one grid and registers its request rows with the host.
 * Rows() holds a write row for each typed parameter, which sends the input box named in it, and
 * read rows for the read-back, status and position queries. The constructor creates widgets whose
 * object names match those rows' buttons and boxes. The left block comes from the params table and
 * the right block from the queries table plus fixed cells. The heading is placed last because it
 * anchors to widgets made in both loops.
 */
#include "console/panels/device/paramspanel.h"
#include "platform/controls.h"
#include "console/host/panelhost.h"
#include "platform/panelwidgets.h"
#include "platform/lamp.h"
#include <QGridLayout>

namespace koriva {

namespace {

// The same in every edition.
const QString kAddToList = QStringLiteral("加入高级命令");
// This text is passed with each "?" button, as kAddToList is passed with each ">" button.
const QString kQuerySetting = QStringLiteral("查询设定值");

// These are widths in characters for FixWidthChars; the read-back and query boxes are one
// character wider than the input boxes.
constexpr int kInputChars = 5;     // the typed parameter boxes
constexpr int kValueChars = 6;     // the read-back and query boxes

} // namespace

const std::vector<RequestRow>& ParamsPanel::Rows()
{
    // The table is built once, on the first call, and every call returns the same vector.
    static const std::vector<RequestRow> rows = {
        // Motion parameters: set (write) and read back (read).
        {"Command17", Opt::Write, 0x25, AddrFrom::Text23, {I32("Text12")}, ListTail},   // start speed
        {"Command24", Opt::Write, 0x27, AddrFrom::Text23, {I32("Text13")}, ListTail},   // maximum speed
        {"Command25", Opt::Write, 0x29, AddrFrom::Text23, {I32("Text14")}, ListTail},   // end speed
        {"Command26", Opt::Write, 0x2B, AddrFrom::Text23, {I32("Text15")}, ListTail},   // acceleration
        {"Command27", Opt::Write, 0x2D, AddrFrom::Text23, {I32("Text16")}, ListTail},   // deceleration
        {"Command64", Opt::Write, 0x2F, AddrFrom::Text23, {I32("Text29")}, ListTail},   // homing speed
        {"Command57", Opt::Read, 0x26, AddrFrom::Text23, {}, ListTail},
        {"Command58", Opt::Read, 0x28, AddrFrom::Text23, {}, ListTail},
        {"Command59", Opt::Read, 0x2A, AddrFrom::Text23, {}, ListTail},
        {"Command60", Opt::Read, 0x2C, AddrFrom::Text23, {}, ListTail},
        {"Command61", Opt::Read, 0x2E, AddrFrom::Text23, {}, ListTail},
        {"Command62", Opt::Read, 0x30, AddrFrom::Text23, {}, ListTail},
        // Status and position queries.
        {"Command116", Opt::Read, 0x69, AddrFrom::Text23, {}, ListTail},  // speed, r/min
        {"Command28", Opt::Read, 0x36, AddrFrom::Text23, {}, ListTail},   // speed, pulses/s
        {"Command30", Opt::Read, 0x37, AddrFrom::Text23, {}, ListTail},   // absolute position
        {"Command66", Opt::Read, 0x38, AddrFrom::Text23, {}, ListTail},   // clear absolute position
        {"Command31", Opt::Read, 0x39, AddrFrom::Text23, {}, ListTail},   // relative position
        {"Command67", Opt::Read, 0x3A, AddrFrom::Text23, {}, ListTail},   // clear relative position
        {"Command29", Opt::Read, 0x3B, AddrFrom::Text23, {}, ListTail},   // motion state
        {"Command94", Opt::Read, 0x42, AddrFrom::Text23, {}, ListTail},   // inputs
    };
    return rows;
}

ParamsPanel::ParamsPanel(PanelHost& f, QWidget* area) : QObject(area), f_(f)
{
    auto* g = new QGridLayout(area);
    g->setContentsMargins(4, 2, 4, 4);
    g->setHorizontalSpacing(2);
    g->setVerticalSpacing(3);

    // Left: one row per parameter: set button, input box, "?", read-back box.
    struct ParamRow {
        const char* set;
        const char* input;
        const char* initial;
        const char* query;
        const char* readBack;
    };
    // Each entry pairs a Write row of Rows() with its Read row. The first entry, for example, puts
    // Command17 and Text12 (starting at "100"), then the "?" button Command57 and Text27, on grid
    // row 1.
    static const ParamRow params[] = {
        {"Command17", "Text12", "100", "Command57", "Text27"},
        {"Command24", "Text13", "10000", "Command58", "Text26"},
        {"Command25", "Text14", "1000", "Command59", "Text25"},
        {"Command26", "Text15", "10000", "Command60", "Text24"},
        {"Command27", "Text16", "10000", "Command61", "Text6"},
        {"Command64", "Text29", "10000", "Command62", "Text28"},
    };
    std::vector<QWidget*> setButtons;
    QWidget* firstInput = nullptr;
    QWidget* firstReadBack = nullptr;
    // Row 0 is kept for the heading added at the end, so the parameter rows start at row 1.
    int r = 1;
    for (const ParamRow& p : params) {
        auto* set = MakeFitButton(area, p.set, f_.caption(p.set));
        auto* input = MakeText(area, p.input, QString::fromUtf8(p.initial));
        FixWidthChars(input, kInputChars);
        auto* query = MakeSmallButton(area, p.query, QStringLiteral("?"), kQuerySetting);
        MakeLightGreen(query);
        auto* readBack = MakeText(area, p.readBack, QStringLiteral("0"));
        FixWidthChars(readBack, kValueChars);
        MakeLightGreen(readBack);
        setButtons.push_back(set);
        g->addWidget(set, r, 0);
        g->addWidget(input, r, 1);
        g->addWidget(query, r, 2);
        g->addWidget(readBack, r, 3);
        // Only the first row's input and read-back boxes are kept; they serve as column anchors
        // for the heading.
        if (!firstInput) {
            firstInput = input;
            firstReadBack = readBack;
        }
        ++r;
    }
    // Column 4 holds no widget; its 2-pixel minimum is the gap between the left block and the
    // status block.
    g->setColumnMinimumWidth(4, 2);

    // Right: the status block, request button and its ">" first.
    struct QueryRow {
        const char* button;
        const char* add;
    };
    static const QueryRow queries[] = {
        {"Command116", "Command115"}, {"Command28", "Command51"}, {"Command30", "Command52"},
        {"Command31", "Command53"},   {"Command29", "Command43"}, {"Command94", "Command99"},
    };
    // This is called once all six set buttons exist, so the whole column is matched together.
    MatchWidths(setButtons);
    std::vector<QWidget*> queryButtons;
    QWidget* firstStatus = nullptr;
    // The status block restarts at row 1 and shares its grid rows with the parameter rows.
    r = 1;
    for (const QueryRow& q : queries) {
        auto* b = MakeFitButton(area, q.button, f_.caption(q.button));
        queryButtons.push_back(b);
        g->addWidget(b, r, 5);
        g->addWidget(MakeSmallButton(area, q.add, QStringLiteral(">"), kAddToList), r, 6);
        if (!firstStatus)
            firstStatus = b;
        ++r;
    }
    MatchWidths(queryButtons);
    // The four value boxes fill rows 1 to 4 of column 7, level with Command116, Command28,
    // Command30 and Command31. Rows 5 and 6 of that column hold the lamp legends, level with
    // Command29 and Command94.
    QWidget* valueBoxes[4] = {};
    const char* valueNames[4] = {"Text20", "Text17", "Text18", "Text19"};
    for (int i = 0; i < 4; ++i) {
        valueBoxes[i] = MakeText(area, valueNames[i], QStringLiteral("0"));
        FixWidthChars(valueBoxes[i], kValueChars);
        g->addWidget(valueBoxes[i], 1 + i, 7);
    }
    // Only editions with speedUnitsLabel get this label. It spans rows 1 to 2 of columns 8 to 9,
    // beside the two speed boxes it is anchored to; otherwise those cells stay empty.
    if (f_.edition().speedUnitsLabel) {
        auto* units = new GapLabel(area, "Label1", f_.caption("Label1"));
        units->anchorRows({valueBoxes[0], valueBoxes[1]});
        g->addWidget(units, 1, 8, 2, 2);
    }
    // The two clear buttons sit in rows 3 and 4, beside the absolute and relative position boxes
    // (Text18, Text19), and each is followed by its own ">" button.
    g->addWidget(MakeSmallButton(area, "Command66", f_.caption("Command66")), 3, 8);
    g->addWidget(MakeSmallButton(area, "Command69", QStringLiteral(">"), kAddToList), 3, 9);
    g->addWidget(MakeSmallButton(area, "Command67", f_.caption("Command67")), 4, 8);
    g->addWidget(MakeSmallButton(area, "Command70", QStringLiteral(">"), kAddToList), 4, 9);

    g->addWidget(MakeLampLegend(area, "Label41", f_.caption("Label41"),
                     {{"Shape1", kWindowTextColour}, {"Shape2", kBlackColour}, {"Shape4", kBlackColour},
                      {"Shape3", kBlackColour}}),
        5, 7, 1, 3);
    // There are five lamps, one for each of IN1 to IN5, and all start black. In the legend above,
    // only Shape1 starts in the window-text colour.
    g->addWidget(MakeLampLegend(area, "Label63", QStringLiteral("IN1 IN2 IN3 IN4 IN5"),
                     {{"Shape5", kBlackColour}, {"Shape6", kBlackColour}, {"Shape7", kBlackColour},
                      {"Shape8", kBlackColour}, {"Shape9", kBlackColour}}),
        6, 7, 1, 3);

    // The heading over the columns: new value, read-back value, status block.
    auto* heading = new GapLabel(area, "Label7", f_.caption("Label7"));
    // The anchors come from both loops, so the heading can only be made after them; it spans
    // columns 1 to 9 of row 0.
    heading->anchorColumns({firstInput, firstReadBack, firstStatus});
    g->addWidget(heading, 0, 1, 1, 9);
    // The stretch goes to row 7 and column 10, both past the last used cell, which keeps the
    // widgets packed at the top left when the frame grows.
    g->setRowStretch(7, 1);
    g->setColumnStretch(10, 1);

    f_.RegisterRows(Rows());
}

} // namespace koriva
