#pragma once
// A timer with the semantics the console's handlers were written for:
// interval 0 never fires (the timer stays "enabled" but parked); enabling a
// running timer does not restart its count; setting the interval restarts the
// count, also from inside its own tick.
//
// A timer that keeps its schedule (setKeepSchedule) counts each next tick
// from the deadline of the tick before, not from the moment that tick ran or
// set its interval: ticks that come late do not push the later ones back.
//
// The clock is the kernel's own (a timerfd on the monotonic clock): a tick
// comes within microseconds of its deadline, where the event loop's own
// timers wait in whole milliseconds and so come up to one late. The firmware
// update reads every reply 50 ms after its first byte; that millisecond is
// two per cent of each line. Handlers switch their timers off and on several
// times in one go (the receive poll around every send): the kernel timer is
// set once, from the event loop, to where the timer stands by then.
#include <QObject>
#include <chrono>
#include <functional>

class QSocketNotifier;

namespace koriva {

class OldTimer : public QObject {
    Q_OBJECT
public:
    explicit OldTimer(int intervalMs = 0, QObject* parent = nullptr);
    ~OldTimer() override;

    void setInterval(int ms);   // negative values are ignored
    int interval() const { return interval_; }
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    // True while a tick is really scheduled (enabled and interval > 0).
    bool isTicking() const { return armed_ || inTick_; }
    // Milliseconds to the next tick (rounded up); -1 when no tick is scheduled.
    int remainingTime() const;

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
    void expired();
    void armAt(Clock::time_point deadline, std::chrono::nanoseconds period = {});
    void disarm();
    void program();
    void setKernelTimer(Clock::time_point deadline, std::chrono::nanoseconds period);
    int fd_ = -1;                    // the kernel timer
    QSocketNotifier* notifier_ = nullptr;
    bool armed_ = false;             // a tick is due at deadline_
    std::chrono::nanoseconds period_{};  // and every period_ after it (0: that tick only)
    bool programPending_ = false;    // the kernel timer is yet to be set to deadline_
    bool kernelArmed_ = false;       // the kernel timer may still run out
    bool kernelRepeats_ = false;
    int interval_ = 0;
    bool enabled_ = false;
    bool keepSchedule_ = false;
    bool inTick_ = false;          // a scheduled tick of a keep-schedule timer is running
    bool firing_ = false;          // a scheduled tick of the other kind is running
    Clock::time_point deadline_{};  // when the next tick is due
};

} // namespace koriva
