/*
 * Tracks the state of a download. announce or startAt loads the lines, replies pass through reply
 * or its three handlers, and blockSender decides each step. Each handler acts only on the reply it
 * awaits and returns whether blockSender runs next. blockSender sends the line at LineIdx, counts
 * resends of the same index, and reports success or failure. run_ records whether success can
 * still be shown; endRun, startAt, a refused announcement and a failure all clear it.
 */
#include "protocol/bootloader/updatesequence.h"

namespace koriva::boot {

void UpdateSequence::announce(const QStringList& lines)
{
    lines_ = lines;
    // -1 differs from every index, so the first blockSender call counts as a new line and restarts
    // RepeatCnt.
    LastIdx = -1;
    RepeatCnt = 0;
    awaiting_ = Awaiting::Announcement;
    run_ = Run::Announced;
}

void UpdateSequence::startAt(int first, const QStringList& lines)
{
    lines_ = lines;
    LineIdx = first;
    LastIdx = -1;
    RepeatCnt = 0;
    awaiting_ = Awaiting::Nothing;
    run_ = Run::None;
}

void UpdateSequence::endRun()
{
    run_ = Run::None;
}

bool UpdateSequence::reply(ReplyAction action, int status)
{
    switch (action) {
    case ReplyAction::AnnouncementAccepted:
        return announcementAccepted();
    case ReplyAction::AnnouncementOther:
        announcementRefused();
        return false;
    case ReplyAction::BlockAccepted:
    case ReplyAction::BlockRepeat:
    case ReplyAction::BlockOtherStatus:
        return blockAnswered(status);
    default:
        return false;
    }
}

bool UpdateSequence::announcementAccepted()
{
    if (awaiting_ != Awaiting::Announcement)
        return false;
    awaiting_ = Awaiting::Nothing;
    // Only a run still Announced becomes Unbroken. An endRun between the announcement and its
    // acceptance leaves the run None, so the lines still go out but success is never shown.
    if (run_ == Run::Announced)
        run_ = Run::Unbroken;
    LineIdx = 0;
    return true;
}

void UpdateSequence::announcementRefused()
{
    if (awaiting_ != Awaiting::Announcement)
        return;
    awaiting_ = Awaiting::Nothing;
    run_ = Run::None;
}

bool UpdateSequence::blockAnswered(int status)
{
    if (awaiting_ != Awaiting::Line)
        return false;
    awaiting_ = Awaiting::Nothing;
    if (status == 1) {
        ++LineIdx;
        return true;
    }
    // Status 0 returns true without moving LineIdx, so blockSender resends the same line and
    // counts a repeat. Any other status returns false and nothing goes out.
    return status == 0;
}

UpdateSequence::Step UpdateSequence::blockSender()
{
    Step step;
    if (LineIdx != LastIdx) {
        LastIdx = LineIdx;
        RepeatCnt = 0;
    } else if (++RepeatCnt > kMaxRepeats) {
        awaiting_ = Awaiting::Nothing;
        run_ = Run::None;
        step.kind = Step::Failure;
        return step;
    }
    const int count = int(lines_.size());
    step.maximum = count;
    step.value = LineIdx;
    // Only a line sent or the success moves the progress bar: a step that
    // does neither leaves it as it was.
    if (LineIdx >= 0 && LineIdx < count) {
        step.progress = true;
        step.kind = Step::Send;
        step.line = lines_.at(LineIdx);
        awaiting_ = Awaiting::Line;
    } else if (LineIdx == count && count > 0 && run_ == Run::Unbroken) {
        // In an unbroken run the index reaches the end only by the
        // acceptance of the last line.
        step.progress = true;
        step.kind = Step::Success;
        awaiting_ = Awaiting::Nothing;
        run_ = Run::None;
    }
    // An index past the end in a broken run, or a negative index, gives Nothing: no send and no
    // progress.
    return step;
}

} // namespace koriva::boot
