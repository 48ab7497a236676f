#include "console/panels/tools/sequencerpanel.h"
#include "protocol/commandlist.h"
#include "common/textfile.h"
#include "platform/controls.h"
#include "console/host/panelhost.h"
#include "platform/dialogs.h"
#include "platform/oldtimer.h"
#include <QAction>
#include <algorithm>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace koriva {

SequencerPanel::SequencerPanel(PanelHost& f, QWidget* area) : QObject(area), f_(f)
{
    auto* v = new QVBoxLayout(area);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);

    List1 = new QListWidget(area);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setMinimumHeight(List1->fontMetrics().height() * 4);

    Check1 = MakeCheck(area, "Check1", f_.caption("Check1"));

    // The interval box sits in the gap of its label: "隔 [1000] MS". The
    // label keeps its whole text; the two words are shown around the box.
    Label59 = MakeLabel(area, "Label59", f_.caption("Label59"));
    Text22 = MakeText(Label59, "Text22", QStringLiteral("1000"), 0);
    {
        QPalette hidden = Label59->palette();
        hidden.setColor(QPalette::WindowText, Qt::transparent);
        Label59->setPalette(hidden);
        const auto [beforeText, afterText] = SplitAtWidestGap(Label59->text());
        auto* before = new QLabel(beforeText, Label59);
        auto* after = new QLabel(afterText, Label59);
        for (QLabel* word : {before, after}) {
            QPalette shown = word->palette();
            shown.setColor(QPalette::WindowText, area->palette().color(QPalette::WindowText));
            word->setPalette(shown);
        }
        Text22->setAlignment(Qt::AlignRight);
        Text22->setFixedWidth(Text22->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 14);
        auto* inLabel = new QHBoxLayout(Label59);
        inLabel->setContentsMargins(0, 0, 0, 0);
        inLabel->setSpacing(4);
        inLabel->addWidget(before);
        inLabel->addWidget(Text22);
        inLabel->addWidget(after);
        Label59->setMinimumSize(inLabel->sizeHint());
    }

    Command54 = MakeButton(area, "Command54", f_.caption("Command54"));
    Command55 = MakeButton(area, "Command55", f_.caption("Command55"));

    auto* run = new QHBoxLayout;
    run->setSpacing(4);
    run->addWidget(Check1);
    run->addStretch(1);
    run->addWidget(Label59);
    auto* files = new QHBoxLayout;
    files->setSpacing(4);
    files->addWidget(Command54);
    files->addWidget(Command55);
    v->addWidget(List1, 1);
    v->addLayout(run);
    v->addLayout(files);

    // The popup menu is the same in every edition.
    MenuCMD = new QMenu(QStringLiteral("命令操作"), area);
    MenuCMD->setObjectName(QStringLiteral("MenuCMD"));
    DelectList = MenuCMD->addAction(QStringLiteral("删除"));
    DelectList->setObjectName(QStringLiteral("DelectList"));
    DelectAll = MenuCMD->addAction(QStringLiteral("清空"));
    DelectAll->setObjectName(QStringLiteral("DelectAll"));

    connect(DelectList, &QAction::triggered, this, [this] { DelectList_Click(); });
    connect(DelectAll, &QAction::triggered, this, [this] { DelectAll_Click(); });
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(Command54, &QPushButton::clicked, this, [this] { Command54_Click(); });
    connect(Command55, &QPushButton::clicked, this, [this] { Command55_Click(); });
    List1->viewport()->installEventFilter(this);

    // The ticks keep their schedule: a tick that runs late (a reply being
    // decoded, the logs being repainted) does not delay the lines after it.
    f_.Timer2->setKeepSchedule(true);
    f_.Timer2->onTimer = [this] { Timer2_Timer(); };
}

bool SequencerPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List1->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            const QPoint p = List1->viewport()->mapTo(List1, me->position().toPoint());
            List1_MouseDown(2, 0, p.x(), p.y());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- start, stop, tick

void SequencerPanel::Check1_Click()
{
    if (Check1->isChecked()) {
        f_.SeqIndex = 0;
        Text22->setEnabled(false);
        const std::optional<int> interval = SequencerInterval(Text22->text());
        if (!interval) {
            f_.dialogs().message(f_.message(Msg::IntervalOutOfRange), f_.systemTitle(), MsgButtons::Ok);
            return;
        }
        f_.Timer2->setInterval(*interval);
        f_.Timer2->setEnabled(true);
    } else {
        f_.Timer2->setEnabled(false);
        Text22->setEnabled(true);
    }
}

void SequencerPanel::Timer2_Timer()
{
    // A modal box raised by the send path must not let the next tick in.
    if (inTick_)
        return;
    inTick_ = true;
    const ListLines lines{List1->count(), [this](int i) { return List1->item(i)->text(); }};
    const TickOutcome t = SequencerTick(f_.SeqIndex, lines, Text22->text());
    f_.SeqIndex = int16_t(t.seqIndex);
    f_.Timer2->setInterval(t.interval);
    // A line the send path refuses (no PLC rendering, no room on the serial
    // line) is passed over like any failing step: the sequencer says nothing.
    if (!t.send.empty())
        f_.SendComm(t.send, Refusal::Silent);
    inTick_ = false;
}

// ---------------------------------------------------------------- list menu

void SequencerPanel::List1_MouseDown(int button, int /*shift*/, int x, int y)
{
    if (button != 2)
        return;
    MenuCMD->popup(List1->mapToGlobal(QPoint(x, y)));
}

void SequencerPanel::DelectList_Click()
{
    for (int i = 0; i < List1->count(); ++i) {
        if (List1->item(i)->isSelected()) {
            delete List1->takeItem(i);
            return;
        }
    }
}

void SequencerPanel::DelectAll_Click()
{
    List1->clear();
}

// ---------------------------------------------------------------- files

void SequencerPanel::Command54_Click()
{
    const QString name = f_.dialogs().openFileName(f_.message(Msg::OpenTitle), f_.message(Msg::OpenFilter));
    if (name.isEmpty())
        return;
    std::optional<QStringList> lines;
    if (FileExists(name))
        lines = ReadTextLinesFile(name);
    if (!lines) {
        f_.dialogs().message(f_.message(Msg::InvalidFileName), f_.edition().caption, MsgButtons::Ok);
        return;
    }
    // The sequencer could never reach the lines past its 16-bit index: the
    // file is refused whole and the list stays as it was.
    if (lines->size() > kMaxListLines) {
        f_.dialogs().message(f_.message(Msg::ListTooLong).arg(kMaxListLines), f_.edition().caption, MsgButtons::Ok);
        return;
    }
    List1->clear();
    List1->addItems(*lines);
}

void SequencerPanel::Command55_Click()
{
    const QString name = f_.dialogs().saveFileName(f_.message(Msg::SaveTitle), f_.message(Msg::SaveFilter));
    if (name.isEmpty())
        return;
    const bool existed = FileExists(name);
    if (existed
        && f_.dialogs().message(f_.message(Msg::OverwriteQuestion), f_.message(Msg::OverwriteTitle), MsgButtons::YesNo)
               != MsgResult::Yes)
        return;
    QStringList lines;
    lines.reserve(List1->count());
    for (int i = 0; i < List1->count(); ++i)
        lines << List1->item(i)->text();
    // The file is replaced at once or not at all: an old one stays as it was,
    // and where there was none, none is left behind.
    if (!WriteTextLinesFile(name, lines))
        f_.dialogs().message(f_.message(existed ? Msg::SaveFailed : Msg::SaveFailedNoFile), f_.message(Msg::OverwriteTitle),
            MsgButtons::Ok);
}

} // namespace koriva
