#include "platform/oldtimer.h"
#include "support/simdrive.h"

#include <QThread>
#include <gtest/gtest.h>

#include <chrono>

using namespace koriva;

TEST(OldTimer, IntervalZeroNeverFiresButStaysEnabled)
{
    OldTimer t(0);
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    t.setEnabled(true);
    EXPECT_TRUE(t.enabled());
    EXPECT_FALSE(t.isTicking());
    Spin(30);
    EXPECT_EQ(ticks, 0);

    // A positive interval later makes the parked timer tick.
    t.setInterval(5);
    EXPECT_TRUE(WaitUntil([&] { return ticks > 0; }));
    // And 0 parks it again.
    t.setInterval(0);
    const int seen = ticks;
    Spin(30);
    EXPECT_EQ(ticks, seen);
    EXPECT_TRUE(t.enabled());
}

TEST(OldTimer, EnablingARunningTimerKeepsItsCount)
{
    OldTimer t(1000);
    t.setEnabled(true);
    QThread::msleep(60);
    t.setEnabled(true);
    // A restart would put the next tick a full interval away again.
    EXPECT_LE(t.remainingTime(), 945);

    // Off and on again does restart it.
    t.setEnabled(false);
    EXPECT_FALSE(t.isTicking());
    t.setEnabled(true);
    EXPECT_GT(t.remainingTime(), 945);
}

TEST(OldTimer, IntervalSetInsideItsTickStartsAFreshCount)
{
    // The receive-poll pattern: the tick stops the timer, sets 100 ms and starts it.
    OldTimer t(5);
    int ticks = 0;
    t.onTimer = [&] {
        ++ticks;
        t.setEnabled(false);
        t.setInterval(1000);
        t.setEnabled(true);
    };
    t.setEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return ticks == 1; }));
    EXPECT_TRUE(t.isTicking());
    EXPECT_EQ(t.interval(), 1000);
    EXPECT_GT(t.remainingTime(), 900);
    Spin(30);
    EXPECT_EQ(ticks, 1);

    // A plain setInterval inside the tick restarts the count as well.
    OldTimer u(1000);
    u.onTimer = [&] { u.setInterval(1000); };
    u.setEnabled(true);
    QThread::msleep(60);
    u.fire();
    EXPECT_GT(u.remainingTime(), 945);
}

TEST(OldTimer, AnExpiryOvertakenByARestartBringsNoTick)
{
    // The timer runs out while the loop is busy; before the loop sees it, the
    // handler of something else stops it, or restarts it with a long count.
    // Neither may bring the tick that was due before.
    OldTimer t(5);
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    t.setEnabled(true);
    QThread::msleep(30);
    t.setEnabled(false);
    Spin(30);
    EXPECT_EQ(ticks, 0);

    t.setEnabled(true);
    QThread::msleep(30);
    t.setInterval(1000);
    Spin(30);
    EXPECT_EQ(ticks, 0);
    EXPECT_GT(t.remainingTime(), 900);
}

TEST(OldTimer, DisabledTimerAndFire)
{
    OldTimer t(5);
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    t.setInterval(5);   // setting the interval does not switch it on
    EXPECT_FALSE(t.isTicking());
    t.setInterval(-3);  // ignored
    EXPECT_EQ(t.interval(), 5);
    Spin(20);
    EXPECT_EQ(ticks, 0);
    t.fire();           // runs the handler now, enabled or not
    EXPECT_EQ(ticks, 1);
    OldTimer noHandler(5);
    noHandler.fire();   // no handler: nothing happens
}

TEST(OldTimer, KeptScheduleCountsFromTheTicksDeadline)
{
    // The sequencer's pattern: the tick takes its time and sets the interval
    // (twice); the next tick still comes one interval after this one was due.
    OldTimer t(200);
    t.setKeepSchedule(true);
    int ticks = 0;
    t.onTimer = [&] {
        ++ticks;
        QThread::msleep(60);
        t.setInterval(1000);
        t.setInterval(200);
    };
    t.setEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return ticks == 1; }, 2000));
    EXPECT_TRUE(t.isTicking());
    EXPECT_LE(t.remainingTime(), 150) << "counted from when the tick ran";
    EXPECT_GE(t.remainingTime(), 60);

    // Switched off inside its tick, it stays off; interval 0 parks it.
    t.onTimer = [&] {
        ++ticks;
        t.setEnabled(false);
    };
    ASSERT_TRUE(WaitUntil([&] { return ticks == 2; }, 2000));
    EXPECT_FALSE(t.isTicking());
    t.onTimer = [&] {
        ++ticks;
        t.setInterval(0);
    };
    t.setInterval(5);
    t.setEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return ticks == 3; }, 2000));
    Spin(30);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(t.enabled());
}

TEST(OldTimer, KeptScheduleMakesNoBurstAfterAStall)
{
    // A tick held up far beyond its interval (a modal box): the schedule
    // starts afresh, the lost ticks are not made up for. One late tick may
    // follow at once; the one after it keeps a whole interval from the end
    // of the stall, however late the loop itself runs.
    using Clock = std::chrono::steady_clock;
    OldTimer t(20);
    t.setKeepSchedule(true);
    int ticks = 0;
    Clock::time_point stallEnd, third;
    t.onTimer = [&] {
        ++ticks;
        if (ticks == 1) {
            QThread::msleep(OldTimer::kMaxCatchUpMs + 150);
            stallEnd = Clock::now();
        } else if (ticks == 3) {
            third = Clock::now();
        }
    };
    t.setEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 3; }, 5000));
    t.setEnabled(false);
    EXPECT_GE(third - stallEnd, std::chrono::milliseconds(20)) << "the lost ticks came as a burst";
}
