// The update sequence: link test, update-mode poll, erase, the download
// announcement and the block sender, and the reply parser that drives them.
#include "fwupdate/frmmain.h"
#include "platform/dialogs.h"
#include "platform/oldtimer.h"
#include "platform/progressbar.h"
#include "platform/tcplink.h"
#include "protocol/bootloader/bootframe.h"
#include "protocol/bootloader/bootreply.h"
#include "protocol/bootloader/downloadlist.h"

#include <QListWidget>
#include <QPointer>
#include <QRadioButton>

namespace koriva::fwupdate {

using namespace koriva::boot;

namespace {
constexpr int kVerifyLine = 29;   // "Verify crc" sends the thirtieth line
constexpr int kReconnectWaitMs = 100;
} // namespace

// Every request other than a run's own announcement and lines ends the run
// under way: no success can follow for it.

void FrmMain::Command13_Click()
{
    sequence.endRun();
    SendComm(QByteArray(kLinkTestFrame));
}

void FrmMain::Command5_Click()
{
    // The poll's link tests go to the loader from now on.
    sequence.endRun();
    Command33_Click();
    message(QString::fromLatin1(text::kPowerUp));
    Timer4->setEnabled(true);
}

void FrmMain::Timer4_Timer()
{
    // The reconnect wait below handles events; a tick must not run inside it.
    if (polling_)
        return;
    polling_ = true;
    const QPointer<FrmMain> self(this);
    if (Option1->isChecked()) {
        if (!Winsock1->isConnected()) {
            Command33_Click();
            pause(kReconnectWaitMs);
            if (!self)
                return;
            connectLink(true);
        } else {
            Command13_Click();
        }
    } else {
        Command13_Click();
    }
    polling_ = false;
}

void FrmMain::Command15_Click()
{
    Timer4->setEnabled(false);
    sequence.endRun();
    SendComm(EraseFlashFrame());
}

void FrmMain::Command8_Click()
{
    sequence.endRun();
    SendComm(EraseDataFrame());
}

void FrmMain::Command4_Click()
{
    announce(kLetterW);
}

void FrmMain::Command1_Click()
{
    announce(kLetterO);
}

void FrmMain::announce(char letter)
{
    Timer4->setEnabled(false);
    if (List2->count() == 0) {
        message(QString::fromLatin1(text::kOpenFileToDownload));
        Command10_Click();
        if (List2->count() == 0)
            return;
    }
    // The download works on this copy: what happens to List2 meanwhile
    // changes nothing of what is sent.
    const QStringList lines = ListLines(List2);
    const QString problem = CheckDownloadList(lines);
    if (!problem.isEmpty()) {
        message(QStringLiteral("The download list cannot be sent.\n") + problem);
        return;
    }
    sequence.announce(lines);
    SendComm(AnnounceFrame(letter, int(lines.size())));
}

void FrmMain::Command9_Click()
{
    const QStringList lines = ListLines(List2);
    const QString problem = CheckDownloadList(lines);
    if (!problem.isEmpty()) {
        message(QStringLiteral("The download list cannot be sent.\n") + problem);
        return;
    }
    sequence.startAt(kVerifyLine, lines);
    Timer2->setEnabled(true);
}

// A block sender run by its timer ("Verify crc") and not by a reply sends
// outside any run.
void FrmMain::Timer2_Timer()
{
    sequence.endRun();
    blockSender(Timer2);
}

void FrmMain::Timer3_Timer()
{
    sequence.endRun();
    blockSender(Timer3);
}

void FrmMain::blockSender(OldTimer* own)
{
    own->setEnabled(false);
    const UpdateSequence::Step step = sequence.blockSender();
    if (step.kind == UpdateSequence::Step::Failure) {
        message(QString::fromLatin1(text::kUpdateFailure));
        return;
    }
    if (step.progress) {
        ProgressBar1->setMax(step.maximum);
        ProgressBar1->setMin(0);
        ProgressBar1->setLevel(step.value);
    }
    if (step.kind == UpdateSequence::Step::Send)
        SendSTRComm(step.line);
    else if (step.kind == UpdateSequence::Step::Success)
        message(QString::fromLatin1(text::kUpdateSuccess));
}

void FrmMain::CommRec(const Bytes& recData, int L)
{
    const size_t count = size_t(qBound(0, L, int(qMin<size_t>(recData.size(), 32767))));
    const std::optional<BootReply> reply = ParseBootReply(ByteView(recData.data(), count));
    if (!reply)
        return;
    RxCmd = reply->letter;
    if (!reply->hasHeader)
        return;
    RxAddr = reply->address;
    RxLen = reply->length;

    // The reply's bookkeeping is done before any box opens: the box's event
    // loop may bring the next reply.
    OldTimer* path = reply->letter == kLetterO ? Timer2 : Timer3;
    const ReplyAction action = ActionOf(*reply);
    switch (action) {
    case ReplyAction::RunUserProgram:
    case ReplyAction::EnteredUpdateMode:
        Timer4->setEnabled(false);
        message(ReplyMessage(action));
        break;
    case ReplyAction::EraseFailure:
    case ReplyAction::EraseSuccess:
    case ReplyAction::EraseCheckEmptyError:
        message(ReplyMessage(action));
        break;
    default:
        // The download's replies: the next line, the same line again, or nothing.
        if (sequence.reply(action, reply->status))
            blockSender(path);
        break;
    }
}

} // namespace koriva::fwupdate
