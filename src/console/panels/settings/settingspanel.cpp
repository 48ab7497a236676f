/*
 * Lays out the settings frame in two columns. The left column holds the input-polarity buttons and
 * the link-option rows under the two headings of Label16. The right column holds the CAN bridge,
 * power-loss, relay and stored-settings rows. Every control is made by name through
 * SettingsRequests::MakeControl, and widths are matched afterwards by finding the controls again
 * among the frame's children. The constructor lays the frame out first, so these controls already
 * exist when it creates the SettingsRequests, whose constructor registers their rows and handlers
 * with the host.
 */
#include "console/panels/settings/settingspanel.h"
#include "console/host/panelhost.h"
#include "console/panels/settings/settingsrequests.h"
#include "platform/controls.h"
#include "platform/panelwidgets.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace koriva {

namespace {

constexpr int kParameterChars = 4;   // Text40
constexpr int kCanDataChars = 14;    // Text33, five bytes as hex pairs
constexpr int kCanRateChars = 5;     // Combo9
constexpr int kPowerLossChars = 15;  // Combo1

// Rows are packed tightly, with no margins and two pixels between controls.
QHBoxLayout* Row()
{
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    return h;
}

} // namespace

SettingsPanel::SettingsPanel(PanelHost& f, QWidget* frame) : QObject(frame), f_(f)
{
    buildLayout(frame);
    SettingsParts parts;
    // The same edition flag decides in buildLayout whether Command121 is laid out, so the layout
    // and the registered rows agree on that button.
    parts.saveParameters = f_.edition().saveParametersButton;
    new SettingsRequests(f_, parts, this);   // owned by the panel
}

void SettingsPanel::buildLayout(QWidget* frame)
{
    const Edition& edition = f_.edition();
    auto make = [frame](const char* name) { return SettingsRequests::MakeControl(frame, name); };
    // Finds a control again by object name for width matching; Qt's findChild yields nullptr for a
    // name that was never made.
    auto w = [frame](const char* name) { return frame->findChild<QWidget*>(QLatin1String(name)); };
    auto row = [&](std::initializer_list<const char*> names) {
        QHBoxLayout* h = Row();
        for (const char* n : names)
            h->addWidget(make(n));
        h->addStretch(1);
        return h;
    };

    auto* outer = new QHBoxLayout(frame);
    outer->setContentsMargins(4, 2, 4, 4);
    outer->setSpacing(10);

    // Left: input polarity and the serial link options under the two
    // headings of Label16, which stand in rows of their own.
    auto* left = new QGridLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setVerticalSpacing(3);
    // Label16 spans grid rows 0 to 2, which includes the row-1 buttons, so it lets mouse events
    // pass through instead of taking their clicks.
    auto* headings = static_cast<GapLabel*>(make("Label16"));
    headings->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto headingRow = [frame, headings] {
        // Each anchor is an empty widget one text line high; it holds a grid row open for one of
        // Label16's two headings.
        auto* anchor = new QWidget(frame);
        anchor->setFixedHeight(headings->fontMetrics().height());
        return anchor;
    };
    QWidget* heading1 = headingRow();
    QWidget* heading2 = headingRow();
    headings->anchorRows({heading1, heading2});
    left->addWidget(headings, 0, 0, 3, 1);
    left->addWidget(heading1, 0, 0);
    left->addLayout(row({"Command113", "Command114"}), 1, 0);
    left->addWidget(heading2, 2, 0);
    left->addLayout(row({"Command102", "Command103", "Text40", "Command78"}), 3, 0);
    left->addLayout(row({"Command104", "Command105", "Command111"}), 4, 0);
    left->setRowStretch(5, 1);
    // Matching the first and then the second buttons of the three left rows makes them line up as
    // columns.
    MatchWidths({w("Command113"), w("Command102"), w("Command104")});
    MatchWidths({w("Command114"), w("Command103"), w("Command105")});
    FixWidthChars(w("Text40"), kParameterChars);
    outer->addLayout(left);

    // Right: the CAN bridge, the power-loss mode, the relays, the stored
    // settings; the serial editions put a heading over each of the first three.
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(3);
    if (edition.settingsHeadings)
        right->addWidget(make("Label65"));
    right->addLayout(row({"Command100", "Command95", "Combo9"}));
    right->addLayout(row({"Command101", "Command106", "Text33"}));
    if (edition.settingsHeadings)
        right->addWidget(make("Label14"));
    right->addLayout(row({"Command112", "Combo1"}));
    if (edition.settingsHeadings)
        right->addWidget(make("Label15"));
    right->addLayout(row({"Command109", "Command110"}));
    // Command121 is laid out only where the edition has it; Command96 is always laid out.
    right->addLayout(edition.saveParametersButton ? row({"Command121", "Command96"}) : row({"Command96"}));
    right->addStretch(1);
    MatchWidths({w("Command100"), w("Command101")});
    MatchWidths({w("Command95"), w("Command106")});
    MatchWidths({w("Command109"), w("Command110")});
    FixWidthChars(w("Combo9"), kCanRateChars);
    FixWidthChars(w("Text33"), kCanDataChars);
    FixWidthChars(w("Combo1"), kPowerLossChars);
    outer->addLayout(right);
    outer->addStretch(1);
}

} // namespace koriva
