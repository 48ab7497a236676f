#pragma once
// A timer with the semantics the console's handlers were written for:
// interval 0 never fires (the timer stays "enabled" but parked); enabling a
// running timer does not restart its count; setting the interval restarts the
// count, also from inside its own tick.
#include <QObject>
#include <QTimer>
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
    bool isTicking() const { return timer_.isActive(); }
    // Milliseconds to the next tick; -1 when no tick is scheduled.
    int remainingTime() const { return timer_.remainingTime(); }

    std::function<void()> onTimer;
    // Runs one tick now, as if the timer had fired (for handlers and tests).
    void fire();

private:
    void rearm();
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
};

} // namespace koriva
