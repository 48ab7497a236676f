#include "platform/oldtimer.h"

#include <algorithm>

namespace koriva {

OldTimer::OldTimer(int intervalMs, QObject* parent)
    : QObject(parent), interval_(intervalMs > 0 ? intervalMs : 0)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, [this] { timeout(); });
}

void OldTimer::setKeepSchedule(bool on)
{
    keepSchedule_ = on;
    timer_.setSingleShot(on);
    rearm();
}

void OldTimer::setInterval(int ms)
{
    if (ms < 0)
        return;
    interval_ = ms;
    // A new interval starts a fresh count, also when set from inside a tick
    // (a keep-schedule timer counts from the tick's deadline once it ends).
    if (enabled_ && !inTick_)
        rearm();
}

void OldTimer::setEnabled(bool on)
{
    // Switching on a timer that is already on keeps its running count.
    if (on == enabled_)
        return;
    enabled_ = on;
    if (!inTick_)
        rearm();
}

void OldTimer::fire()
{
    // A copy, so that a handler may replace onTimer while it runs.
    const std::function<void()> handler = onTimer;
    if (handler)
        handler();
}

void OldTimer::timeout()
{
    if (!keepSchedule_) {
        fire();
        return;
    }
    // The single shot is armed in whole milliseconds: one that comes early
    // waits for the rest.
    const Clock::time_point due = deadline_;
    if (Clock::now() < due) {
        armAt(due);
        return;
    }
    inTick_ = true;
    fire();
    inTick_ = false;
    timer_.stop();
    if (!enabled_ || interval_ <= 0)
        return;
    Clock::time_point next = due + std::chrono::milliseconds(interval_);
    const Clock::time_point now = Clock::now();
    if (next < now - std::chrono::milliseconds(kMaxCatchUpMs))
        next = now;
    armAt(next);
}

void OldTimer::armAt(Clock::time_point deadline)
{
    deadline_ = deadline;
    const auto left = deadline - Clock::now();
    // Rounded up: the tick never comes before its deadline.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(left, Clock::duration::zero()));
    timer_.start(int(ms.count()));
}

void OldTimer::rearm()
{
    timer_.stop();
    // Interval 0 parks the timer: it stays enabled but never fires.
    if (!enabled_ || interval_ <= 0)
        return;
    if (keepSchedule_)
        armAt(Clock::now() + std::chrono::milliseconds(interval_));
    else
        timer_.start(interval_);
}

} // namespace koriva
