#include "platform/richlog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace koriva {

namespace {

// What the view shows for the model text: LF breaks the line; a CR (alone, or
// the CR of the log's LF CR line ends) shows nothing; other control characters
// show as a middle dot so that received bytes stay visible.
QString ViewText(const QString& model)
{
    QString out;
    out.reserve(model.size());
    for (const QChar c : model) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            out += QLatin1Char('\n');
        else if (u == u'\r')
            continue;
        else if (u < 0x20 || u == 0x7F)
            out += QChar(0x00B7);
        else
            out += c;
    }
    return out;
}

} // namespace

RichLog::RichLog(QWidget* parent) : QWidget(parent), view_(new QPlainTextEdit(this))
{
    view_->setReadOnly(true);
    view_->setUndoRedoEnabled(false);
    view_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    refresh_.setSingleShot(true);
    connect(&refresh_, &QTimer::timeout, this, [this] { refreshView(); });
}

QString RichLog::viewText() const
{
    return view_->toPlainText();
}

void RichLog::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (dirty_)
        refreshView();
}

void RichLog::scheduleRefresh()
{
    // A burst of entries (a request's three lines, a stream of replies) costs
    // one layout of the view, not one per line, and the counter's new number
    // waits for the same repaint instead of one of its own per entry.
    dirty_ = true;
    if (!isVisible())
        return;
    if (counter_)
        counter_->setUpdatesEnabled(false);
    if (!refresh_.isActive())
        refresh_.start(kRefreshMs);
}

void RichLog::setText(const QString& t)
{
    if (t == text_ && !t.isEmpty())
        return;
    text_ = t;
    scheduleRefresh();
}

void RichLog::prepend(const QString& entry)
{
    if (entry.isEmpty())
        return;
    text_.prepend(entry);
    scheduleRefresh();
}

void RichLog::refreshView()
{
    refresh_.stop();
    dirty_ = false;
    // The logs are kept short by their owners, so a full refresh stays cheap;
    // the newest entry is on top, where a fresh text leaves the view.
    view_->setPlainText(ViewText(text_));
    if (counter_)
        counter_->setUpdatesEnabled(true);   // repaints it with the number it holds now
}

} // namespace koriva
