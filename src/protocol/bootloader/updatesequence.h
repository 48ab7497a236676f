#pragma once
// The download's bookkeeping, without widgets: which line goes out next,
// how often the same line went out in a row, which request a reply may
// answer, and when the download has really ended.
//
// A download works on a copy of the list taken when it is announced, so a
// list changed meanwhile changes nothing of what is sent or judged. A reply
// moves it on only while it is awaited: the address-0 answer while the
// announcement is outstanding, a block answer while a line is (one reply per
// send). Success is shown only at the end of an unbroken run: announced, the
// announcement accepted, then every line from the first to the last accepted
// in order, with no other request sent to the loader in between.
#include "protocol/bootloader/bootreply.h"
#include <QString>
#include <QStringList>

namespace koriva::boot {

class UpdateSequence {
public:
    // Each line is sent at most this often in a row (the first send and ten
    // repeats).
    static constexpr int kMaxRepeats = 10;

    // The index of the line the block sender sends, the index it sent last,
    // and how often in a row it ran on the same index.
    int LineIdx = 0;
    int LastIdx = 0;
    int RepeatCnt = 0;

    // A download announced with these lines: they become the lines sent, the
    // repeat count starts afresh ("no line" sent yet), the announcement's
    // answer is awaited.
    void announce(const QStringList& lines);
    // Sending that starts at line `first` of these lines without an
    // announcement (the block sender runs next). It ends the run under way
    // and is no run of its own: it never ends in success.
    void startAt(int first, const QStringList& lines);
    // Another request went to the loader (an erase, a link test, update
    // mode, a line sent by a timer rather than a reply): the run under way,
    // if any, can no longer end in success. Its lines still go out as the
    // replies ask; the next announcement starts a new run.
    void endRun();

    // A reply's action on the download (the actions of the announcement and
    // of the lines; others change nothing). True when the block sender is to
    // run now.
    bool reply(ReplyAction action, int status);

    // The same, one kind of reply each. Each returns true when the block
    // sender is to run now.
    // The boot loader accepted the announcement: the first line goes out.
    bool announcementAccepted();
    // The loader answered the announcement otherwise: nothing goes out.
    void announcementRefused();
    // A block answer: status 1 accepts the line (the next one follows),
    // status 0 asks for it again, any other status stalls the download.
    bool blockAnswered(int status);

    // What one run of the block sender does.
    struct Step {
        enum Kind { Nothing, Send, Success, Failure } kind = Nothing;
        QString line;          // Send: the line to send
        bool progress = false; // Send, Success: the progress bar shows value of maximum
        int maximum = 0;
        int value = 0;
    };
    Step blockSender();

    const QStringList& lines() const { return lines_; }
    bool awaitingAnnouncement() const { return awaiting_ == Awaiting::Announcement; }
    bool awaitingLine() const { return awaiting_ == Awaiting::Line; }

private:
    enum class Awaiting { Nothing, Announcement, Line };
    // No run; announced, its acceptance awaited; accepted, and nothing but
    // its own lines and their acceptances since.
    enum class Run { None, Announced, Unbroken };
    QStringList lines_;
    Awaiting awaiting_ = Awaiting::Nothing;
    Run run_ = Run::None;
};

} // namespace koriva::boot
