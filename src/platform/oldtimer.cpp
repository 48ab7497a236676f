#include "platform/oldtimer.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/timerfd.h>
#include <unistd.h>

namespace koriva {

namespace {

timespec ToTimespec(std::chrono::nanoseconds ns)
{
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(ns);
    return timespec{time_t(s.count()), long((ns - s).count())};
}

} // namespace

OldTimer::OldTimer(int intervalMs, QObject* parent)
    : QObject(parent), interval_(intervalMs > 0 ? intervalMs : 0)
{
    // steady_clock is CLOCK_MONOTONIC: deadlines taken from it are the
    // kernel timer's own.
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) {
        std::fprintf(stderr, "timerfd_create: %s\n", std::strerror(errno));
        std::abort();
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { expired(); });
}

OldTimer::~OldTimer()
{
    delete notifier_;
    ::close(fd_);
}

void OldTimer::expired()
{
    // A readiness seen before the kernel timer was set anew reads nothing:
    // setting a timerfd clears its count of expirations.
    uint64_t count = 0;
    if (::read(fd_, &count, sizeof count) != ssize_t(sizeof count) || count == 0)
        return;
    if (!kernelRepeats_)
        kernelArmed_ = false;
    if (!armed_) {
        // Switched off since: the kernel timer is stopped only now.
        if (kernelArmed_)
            setKernelTimer({}, {});
        return;
    }
    const Clock::time_point now = Clock::now();
    if (now < deadline_) {
        // It ran out for an earlier setting; the current one is set (or is
        // about to be).
        if (!programPending_ && !kernelArmed_)
            program();
        return;
    }
    if (period_.count() > 0) {
        // The next deadline of a timer that runs on, ticks missed skipped.
        const auto behind = now - deadline_;
        deadline_ += period_ * (behind / period_ + 1);
    } else {
        armed_ = false;
    }
    timeout();
}

void OldTimer::armAt(Clock::time_point deadline, std::chrono::nanoseconds period)
{
    deadline_ = deadline;
    period_ = period;
    armed_ = true;
    if (programPending_)
        return;
    programPending_ = true;
    QMetaObject::invokeMethod(this, [this] { program(); }, Qt::QueuedConnection);
}

void OldTimer::disarm()
{
    // The kernel timer is left to run out: expired() ignores it then.
    armed_ = false;
}

void OldTimer::program()
{
    programPending_ = false;
    if (armed_)
        setKernelTimer(deadline_, period_);
}

void OldTimer::setKernelTimer(Clock::time_point deadline, std::chrono::nanoseconds period)
{
    itimerspec when{};
    if (deadline != Clock::time_point{}) {
        // A deadline already past still fires (a zero it_value would stop it).
        when.it_value = ToTimespec(std::max(deadline.time_since_epoch(), std::chrono::nanoseconds(1)));
        when.it_interval = ToTimespec(period);
    }
    timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr);
    kernelArmed_ = deadline != Clock::time_point{};
    kernelRepeats_ = kernelArmed_ && period.count() > 0;
}

int OldTimer::remainingTime() const
{
    if (!armed_)
        return -1;
    const auto left = std::max(deadline_ - Clock::now(), Clock::duration::zero());
    return int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

void OldTimer::setKeepSchedule(bool on)
{
    keepSchedule_ = on;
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
        // A tick that comes while the last one still runs (its handler has a
        // box open) is dropped, as the event loop's own timers do.
        if (firing_)
            return;
        firing_ = true;
        fire();
        firing_ = false;
        return;
    }
    // A keep-schedule timer is armed for one tick at a time.
    const Clock::time_point due = deadline_;
    inTick_ = true;
    fire();
    inTick_ = false;
    disarm();
    if (!enabled_ || interval_ <= 0)
        return;
    Clock::time_point next = due + std::chrono::milliseconds(interval_);
    const Clock::time_point now = Clock::now();
    if (next < now - std::chrono::milliseconds(kMaxCatchUpMs))
        next = now;
    armAt(next);
}

void OldTimer::rearm()
{
    disarm();
    // Interval 0 parks the timer: it stays enabled but never fires.
    if (!enabled_ || interval_ <= 0)
        return;
    const std::chrono::milliseconds interval(interval_);
    // A keep-schedule timer is armed tick by tick; the others run on: a
    // tick that comes late (a box open) brings one call, not one per
    // interval missed.
    armAt(Clock::now() + interval, keepSchedule_ ? std::chrono::nanoseconds{} : std::chrono::nanoseconds(interval));
}

} // namespace koriva
