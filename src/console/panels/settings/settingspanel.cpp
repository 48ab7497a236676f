#include "console/panels/settings/settingspanel.h"
#include "console/host/panelhost.h"
#include "console/panels/settings/settingsrequests.h"
#include "platform/controls.h"
#include "platform/panelwidgets.h"
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace koriva {

namespace {

constexpr int kParameterChars = 4;   // Text40
constexpr int kCanDataChars = 14;    // Text33, five bytes as hex pairs
constexpr int kCanRateChars = 5;     // Combo9
constexpr int kPowerLossExtra = 36;  // Combo1: room for the arrow beside its longest mode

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
    parts.saveParameters = f_.edition().saveParametersButton;
    new SettingsRequests(f_, parts, this);   // owned by the panel
}

void SettingsPanel::buildLayout(QWidget* frame)
{
    const Edition& edition = f_.edition();
    auto make = [this, frame](const char* name) { return SettingsRequests::MakeControl(frame, name, f_); };
    auto w = [frame](const char* name) { return frame->findChild<QWidget*>(QLatin1String(name)); };
    auto row = [&](std::initializer_list<const char*> names) {
        QHBoxLayout* h = Row();
        for (const char* n : names)
            h->addWidget(make(n));
        h->addStretch(1);
        return h;
    };

    // Left and right side by side, the power-loss mode under both.
    enum { kLeft, kLine, kRight, kColumns };
    auto* outer = new QGridLayout(frame);
    outer->setContentsMargins(4, 2, 4, 4);
    outer->setHorizontalSpacing(6);
    outer->setVerticalSpacing(3);

    // Left: input polarity and the serial link options under the two
    // headings of Label16, which stand in rows of their own.
    auto* left = new QGridLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setVerticalSpacing(3);
    auto* headings = static_cast<GapLabel*>(make("Label16"));
    headings->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto headingRow = [frame, headings] {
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
    MatchWidths({w("Command113"), w("Command102"), w("Command104")});
    MatchWidths({w("Command114"), w("Command103"), w("Command105")});
    FixWidthChars(w("Text40"), kParameterChars);
    outer->addLayout(left, 0, kLeft);

    // Right: the relays and the stored settings, under a heading in the
    // serial editions. Where the edition draws them, a line parts the two
    // sides and a frame shape surrounds the right one.
    QVBoxLayout* right = nullptr;
    if (edition.settingsShape) {
        auto* line2 = new QFrame(frame);
        line2->setObjectName(QStringLiteral("Line2"));
        line2->setFrameShape(QFrame::VLine);
        line2->setFrameShadow(QFrame::Sunken);
        outer->addWidget(line2, 0, kLine);
        auto* shape10 = new QFrame(frame);
        shape10->setObjectName(QStringLiteral("Shape10"));
        shape10->setFrameShape(QFrame::Box);
        right = new QVBoxLayout(shape10);
        right->setContentsMargins(3, 2, 3, 2);
        outer->addWidget(shape10, 0, kRight, Qt::AlignTop);
    } else {
        right = new QVBoxLayout;
        right->setContentsMargins(0, 0, 0, 0);
        outer->addLayout(right, 0, kRight, Qt::AlignTop);
    }
    right->setSpacing(3);
    if (edition.settingsHeadings)
        right->addWidget(make("Label15"));
    right->addLayout(row({"Command109", "Command110"}));
    right->addLayout(edition.saveParametersButton ? row({"Command121", "Command96"}) : row({"Command96"}));

    // Under both sides: the CAN bridge and the power-loss mode, each under a
    // heading in the serial editions.
    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(3);
    if (edition.settingsHeadings)
        bottom->addWidget(make("Label65"));
    bottom->addLayout(row({"Command100", "Command95", "Combo9"}));
    bottom->addLayout(row({"Command101", "Command106", "Text33"}));
    if (edition.settingsHeadings)
        bottom->addWidget(make("Label14"));
    bottom->addLayout(row({"Command112", "Combo1"}));
    outer->addLayout(bottom, 1, kLeft, 1, kColumns);
    MatchWidths({w("Command100"), w("Command101")});
    MatchWidths({w("Command95"), w("Command106")});
    MatchWidths({w("Command109"), w("Command110")});
    FixWidthChars(w("Combo9"), kCanRateChars);
    FixWidthChars(w("Text33"), kCanDataChars);
    // The power-loss box as wide as its longest mode.
    if (auto* combo1 = qobject_cast<QComboBox*>(w("Combo1"))) {
        int widest = 0;
        for (int i = 0; i < combo1->count(); ++i)
            widest = std::max(widest, combo1->fontMetrics().horizontalAdvance(combo1->itemText(i)));
        combo1->setFixedWidth(widest + kPowerLossExtra);
    }
    outer->setColumnStretch(kColumns, 1);
    outer->setRowStretch(2, 1);
}

} // namespace koriva
