#include "platform/oldtimer.h"

namespace koriva {

OldTimer::OldTimer(int intervalMs, QObject* parent)
    : QObject(parent), interval_(intervalMs > 0 ? intervalMs : 0)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, [this] { fire(); });
}

void OldTimer::setInterval(int ms)
{
    if (ms < 0)
        return;
    interval_ = ms;
    // A new interval starts a fresh count, also when set from inside a tick.
    if (enabled_)
        rearm();
}

void OldTimer::setEnabled(bool on)
{
    // Switching on a timer that is already on keeps its running count.
    if (on == enabled_)
        return;
    enabled_ = on;
    rearm();
}

void OldTimer::fire()
{
    // A copy, so that a handler may replace onTimer while it runs.
    const std::function<void()> handler = onTimer;
    if (handler)
        handler();
}

void OldTimer::rearm()
{
    timer_.stop();
    // Interval 0 parks the timer: it stays enabled but never fires.
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
}

} // namespace koriva
