// The download's bookkeeping: one reply per send, the repeat limit, and
// success only at the end of an unbroken run.
#include "protocol/bootloader/updatesequence.h"
#include <gtest/gtest.h>

using namespace koriva::boot;
using Step = UpdateSequence::Step;

namespace {

QStringList Lines(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral("line%1").arg(i);
    return l;
}

} // namespace

TEST(UpdateSequence, ThreeLinesThenSuccess)
{
    UpdateSequence s;
    s.announce(Lines(3));
    EXPECT_TRUE(s.awaitingAnnouncement());
    ASSERT_TRUE(s.announcementAccepted());
    Step st = s.blockSender();
    EXPECT_EQ(st.kind, Step::Send);
    EXPECT_EQ(st.line, QStringLiteral("line0"));
    EXPECT_EQ(st.maximum, 3);
    EXPECT_EQ(st.value, 0);
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(s.blockAnswered(1));
        st = s.blockSender();
        EXPECT_EQ(st.kind, Step::Send);
        EXPECT_EQ(st.line, QStringLiteral("line%1").arg(i));
    }
    ASSERT_TRUE(s.blockAnswered(1));
    st = s.blockSender();
    EXPECT_EQ(st.kind, Step::Success);
    EXPECT_EQ(st.value, 3);
    EXPECT_EQ(st.maximum, 3);
    // Nothing more is awaited: a late acceptance changes nothing.
    EXPECT_FALSE(s.blockAnswered(1));
    EXPECT_FALSE(s.announcementAccepted());
}

TEST(UpdateSequence, ElevenSendsOfOneLineThenFailure)
{
    UpdateSequence s;
    s.announce(Lines(2));
    ASSERT_TRUE(s.announcementAccepted());
    int sends = 0;
    Step st = s.blockSender();
    while (st.kind == Step::Send) {
        ++sends;
        ASSERT_TRUE(s.blockAnswered(0));
        st = s.blockSender();
    }
    EXPECT_EQ(sends, 11);
    EXPECT_EQ(st.kind, Step::Failure);
    EXPECT_FALSE(s.awaitingLine());

    // The next download gives line 0 its full eleven sends again.
    s.announce(Lines(2));
    ASSERT_TRUE(s.announcementAccepted());
    sends = 0;
    st = s.blockSender();
    while (st.kind == Step::Send) {
        ++sends;
        ASSERT_TRUE(s.blockAnswered(0));
        st = s.blockSender();
    }
    EXPECT_EQ(sends, 11);

    // Ten rejections recover.
    s.announce(Lines(1));
    ASSERT_TRUE(s.announcementAccepted());
    st = s.blockSender();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(s.blockAnswered(0));
        st = s.blockSender();
        ASSERT_EQ(st.kind, Step::Send);
    }
    ASSERT_TRUE(s.blockAnswered(1));
    EXPECT_EQ(s.blockSender().kind, Step::Success);
}

TEST(UpdateSequence, OneReplyPerSend)
{
    UpdateSequence s;
    // Unsolicited: nothing announced, nothing sent.
    EXPECT_FALSE(s.announcementAccepted());
    EXPECT_FALSE(s.blockAnswered(1));

    s.announce(Lines(2));
    EXPECT_FALSE(s.blockAnswered(1));   // a block answer while the announcement is awaited
    ASSERT_TRUE(s.announcementAccepted());
    EXPECT_FALSE(s.announcementAccepted());   // the duplicate
    EXPECT_EQ(s.blockSender().kind, Step::Send);
    EXPECT_FALSE(s.announcementAccepted());   // late duplicate while line 0 is out
    EXPECT_EQ(s.LineIdx, 0);

    // Another status stalls: nothing more is awaited.
    EXPECT_FALSE(s.blockAnswered(2));
    EXPECT_FALSE(s.blockAnswered(1));
    EXPECT_EQ(s.LineIdx, 0);

    // An announcement answered otherwise starts nothing.
    s.announce(Lines(2));
    s.announcementRefused();
    EXPECT_FALSE(s.announcementAccepted());
}

namespace {

// Accepts every line sent until the block sender sends nothing more; the
// last step.
Step AcceptAll(UpdateSequence& s, Step st)
{
    while (st.kind == Step::Send) {
        EXPECT_TRUE(s.blockAnswered(1));
        st = s.blockSender();
    }
    return st;
}

} // namespace

TEST(UpdateSequence, OnlyAnUnbrokenRunSucceeds)
{
    // Another request ends the run wherever it comes: before the
    // announcement's answer, after line k was sent, before the last line's
    // answer. The lines still go out, but the end is no success.
    for (int at : {-1, 0, 2, 4}) {
        SCOPED_TRACE(at);
        UpdateSequence s;
        s.announce(Lines(5));
        if (at < 0)
            s.endRun();
        ASSERT_TRUE(s.announcementAccepted());
        Step st = s.blockSender();
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(st.kind, Step::Send);
            if (i == at)
                s.endRun();
            ASSERT_TRUE(s.blockAnswered(1));
            st = s.blockSender();
        }
        EXPECT_EQ(st.kind, Step::Nothing);
        EXPECT_EQ(s.LineIdx, 5);
        // The next announcement starts a run of its own.
        s.announce(Lines(5));
        ASSERT_TRUE(s.announcementAccepted());
        EXPECT_EQ(AcceptAll(s, s.blockSender()).kind, Step::Success);
    }
    // An announcement answered otherwise starts no run, even when an
    // acceptance follows it.
    UpdateSequence s;
    s.announce(Lines(1));
    s.announcementRefused();
    EXPECT_FALSE(s.announcementAccepted());
}

TEST(UpdateSequence, StartingAtLine29)
{
    // With exactly 29 lines nothing is sent and no success is claimed; a
    // step that does nothing moves no progress bar.
    UpdateSequence s;
    s.startAt(29, Lines(29));
    Step st = s.blockSender();
    EXPECT_EQ(st.kind, Step::Nothing);
    EXPECT_FALSE(st.progress);
    // With 40 lines line 29 goes out, and its reply moves on as any.
    s.startAt(29, Lines(40));
    st = s.blockSender();
    EXPECT_EQ(st.kind, Step::Send);
    EXPECT_EQ(st.line, QStringLiteral("line29"));
    ASSERT_TRUE(s.blockAnswered(1));
    st = s.blockSender();
    EXPECT_EQ(st.line, QStringLiteral("line30"));
    // On to the last line, and then no success: this is no run.
    st = AcceptAll(s, st);
    EXPECT_EQ(st.kind, Step::Nothing);
    EXPECT_FALSE(st.progress);
    EXPECT_EQ(s.LineIdx, 40);
    // Started inside a run, it ends that run.
    s.announce(Lines(40));
    ASSERT_TRUE(s.announcementAccepted());
    st = s.blockSender();
    s.startAt(29, Lines(40));
    EXPECT_EQ(AcceptAll(s, s.blockSender()).kind, Step::Nothing);
    // Shorter lists: nothing at all.
    s.startAt(29, Lines(3));
    st = s.blockSender();
    EXPECT_EQ(st.kind, Step::Nothing);
    EXPECT_FALSE(st.progress);
}

TEST(UpdateSequence, TheListIsTheOneAnnounced)
{
    QStringList list = Lines(2);
    UpdateSequence s;
    s.announce(list);
    list.clear();   // the window's list changes; the copy does not
    ASSERT_TRUE(s.announcementAccepted());
    EXPECT_EQ(s.blockSender().line, QStringLiteral("line0"));
    ASSERT_TRUE(s.blockAnswered(1));
    EXPECT_EQ(s.blockSender().line, QStringLiteral("line1"));
    ASSERT_TRUE(s.blockAnswered(1));
    EXPECT_EQ(s.blockSender().kind, Step::Success);
}
