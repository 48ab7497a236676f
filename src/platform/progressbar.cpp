#include "platform/progressbar.h"

namespace koriva {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    redraw();
}

void ProgressBar::setMin(int v)
{
    min_ = v;
    redraw();
}

void ProgressBar::setMax(int v)
{
    max_ = v;
    redraw();
}

void ProgressBar::setLevel(int v)
{
    level_ = v;
    redraw();
}

void ProgressBar::redraw()
{
    if (max_ <= min_) {
        setRange(0, 1);
        setValue(0);
        return;
    }
    setRange(min_, max_);
    setValue(qBound(min_, level_, max_));
}

} // namespace koriva
