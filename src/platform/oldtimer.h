#pragma once
// A timer with the semantics the console's handlers were written for:
// interval 0 never fires (the timer stays "enabled" but parked); enabling a
// running timer does not restart its count; setting the interval restarts the
// count, also from inside its own tick.
//
// A timer that keeps its schedule (setKeepSchedule) counts each next tick
// from the deadline of the tick before, not from the moment that tick ran or
// set its interval: ticks that come late do not push the later ones back.
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace koriva {

class OldTimer : public QObject {
    Q_OBJECT
public:
    explicit OldTimer(int intervalMs = 0, QObject* parent = nullptr);

    void setInterval(int ms);   // negative values are ignored
    int interval() const { return interval_; }
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    // True while a tick is really scheduled (enabled and interval > 0).
    bool isTicking() const { return timer_.isActive() || inTick_; }
    // Milliseconds to the next tick; -1 when no tick is scheduled.
    int remainingTime() const { return timer_.remainingTime(); }

    // Inside a tick, the interval set (or the timer switched off and on)
    // counts from that tick's deadline; outside a tick a change starts a
    // fresh count, as always. A timer held up for longer than kMaxCatchUpMs
    // (a modal box, say) starts its schedule afresh instead of making up for
    // the lost ticks in a burst.
    void setKeepSchedule(bool on);
    static constexpr int kMaxCatchUpMs = 100;

    std::function<void()> onTimer;
    // Runs one tick now, as if the timer had fired (for handlers and tests).
    void fire();

private:
    using Clock = std::chrono::steady_clock;
    void rearm();
    void timeout();
    void armAt(Clock::time_point deadline);
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
    bool keepSchedule_ = false;
    bool inTick_ = false;          // a scheduled tick of a keep-schedule timer is running
    Clock::time_point deadline_{};  // keep-schedule: when the next tick is due
};

} // namespace koriva
