#include "platform/progressbar.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>

namespace koriva {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    paint_.setSingleShot(true);
    connect(&paint_, &QTimer::timeout, this, [this] { update(); });
    redraw();
}

void ProgressBar::setMin(int v)
{
    if (v == min_)
        return;
    min_ = v;
    redraw();
}

void ProgressBar::setMax(int v)
{
    if (v == max_)
        return;
    max_ = v;
    redraw();
}

void ProgressBar::setLevel(int v)
{
    if (v == level_)
        return;
    level_ = v;
    redraw();
}

void ProgressBar::redraw()
{
    // The shown range and value change at once; their paint waits.
    const bool disabled = testAttribute(Qt::WA_UpdatesDisabled);
    setAttribute(Qt::WA_UpdatesDisabled, true);
    if (max_ <= min_) {
        setRange(0, 1);
        setValue(0);
    } else {
        setRange(min_, max_);
        setValue(qBound(min_, level_, max_));
    }
    setAttribute(Qt::WA_UpdatesDisabled, disabled);
    if (!paint_.isActive())
        paint_.start(kPaintDelayMs);
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    // Without its object the style draws the bar as it stands and starts no
    // animation of its own.
    option.styleObject = nullptr;
    painter.drawControl(QStyle::CE_ProgressBar, option);
}

} // namespace koriva
