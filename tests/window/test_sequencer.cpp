// The command sequencer of Frame6 and its list files, on the network
// edition's window; ticks are run by hand with Timer2->fire().
#include "console_fixture.h"

#include "console/panels/tools/sequencerpanel.h"
#include "platform/oldtimer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace koriva::test {
namespace {

// Three fixed hex lines used as list entries; each keeps the trailing space so that the line
// tick() returns from sentHexLines() compares equal to it.
const QString A = QStringLiteral("01 20 00 39 C0 ");
const QString B = QStringLiteral("01 21 00 38 50 ");
const QString C = QStringLiteral("01 36 00 37 A0 ");

// Adds sequencer helpers to ConsoleFixture; f is the window under test, and the sequencer's
// controls live on f->sequencer.
struct Seq : ConsoleFixture {
    QListWidget* list() const { return f->sequencer->List1; }
    // Replaces the whole list but leaves SeqIndex alone, so a test can set lines under a running
    // index.
    void setLines(const QStringList& lines)
    {
        list()->clear();
        list()->addItems(lines);
    }
    // The interval is typed into Text22 before Check1 is checked, because checking the box is what
    // reads Text22 and starts Timer2; the other order would start with the old interval.
    void start(const QString& interval = QStringLiteral("1000"))
    {
        type(QStringLiteral("Text22"), interval);
        f->sequencer->Check1->setChecked(true);
    }
    // Runs one tick; returns the hex line it sent, "" for none.
    QString tick()
    {
        // sentHexLines() only grows, so a tick that sends nothing leaves the count as it was and
        // yields the empty string; if a tick sent more than one line, only the last would be
        // returned.
        const qsizetype before = sentHexLines().size();
        f->Timer2->fire();
        const QStringList sent = sentHexLines();
        return sent.size() > before ? sent.last() : QString();
    }
    QByteArray fileBytes(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
};

// Checks the initial state: the list sits inside Frame6, the captions and the 1000 ms default are
// in place, and nothing runs until Check1 is checked.
TEST(Sequencer, Controls)
{
    Seq s;
    SequencerPanel* p = s.f->sequencer;
    EXPECT_TRUE(s.f->Frame6->isAncestorOf(p->List1));
    EXPECT_EQ(p->List1->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(p->Check1->text(), QStringLiteral("按行循环执行命令"));
    EXPECT_FALSE(p->Check1->isChecked());
    EXPECT_EQ(s.text(QStringLiteral("Text22")), QStringLiteral("1000"));
    EXPECT_TRUE(p->Text22->isEnabled());
    EXPECT_EQ(s.text(QStringLiteral("Label59")), QStringLiteral("隔          MS"));
    EXPECT_EQ(s.text(QStringLiteral("Command54")), QStringLiteral("打开文件"));
    EXPECT_EQ(s.text(QStringLiteral("Command55")), QStringLiteral("命令另存为"));
    EXPECT_EQ(p->MenuCMD->title(), QStringLiteral("命令操作"));
    EXPECT_EQ(p->DelectList->text(), QStringLiteral("删除"));
    EXPECT_EQ(p->DelectAll->text(), QStringLiteral("清空"));
    EXPECT_FALSE(s.f->Timer2->enabled());
}

TEST(Sequencer, StartAndStop)
{
    Seq s;
    // A stale index of 3 shows that starting resets it to 0.
    s.f->SeqIndex = 3;
    s.start(QStringLiteral("250"));
    EXPECT_EQ(s.f->SeqIndex, 0);
    EXPECT_FALSE(s.f->sequencer->Text22->isEnabled());
    EXPECT_TRUE(s.f->Timer2->enabled());
    // The interval is taken from Text22, so "250" gives 250 ms.
    EXPECT_EQ(s.f->Timer2->interval(), 250);
    EXPECT_TRUE(s.f->Timer2->isTicking());

    s.setLines({A, B});
    // One tick moves the index from 0 to 1; unchecking then stops Timer2 and frees Text22 but
    // keeps that 1.
    s.tick();
    s.f->sequencer->Check1->setChecked(false);
    EXPECT_FALSE(s.f->Timer2->enabled());
    EXPECT_TRUE(s.f->sequencer->Text22->isEnabled());
    EXPECT_EQ(s.f->SeqIndex, 1);   // kept until the next start

    // No number: running, but parked from the start.
    s.start(QString());
    // An empty Text22 still enables Timer2 but it never ticks, and, unlike the out-of-range values
    // in the next test, no notice is shown.
    EXPECT_TRUE(s.f->Timer2->enabled());
    EXPECT_FALSE(s.f->Timer2->isTicking());
    EXPECT_TRUE(s.dialogs->shown.isEmpty());
}

// Each value is refused at start: Timer2 stays off and exactly one 系统提示 notice is shown.
TEST(Sequencer, StartWithIntervalOutOfRange)
{
    for (const char* interval : {"65536", "-1", "1e9"}) {
        // A fresh window for each value, so the notice count starts from zero.
        Seq s;
        s.start(QLatin1String(interval));
        EXPECT_FALSE(s.f->Timer2->enabled()) << interval;
        ASSERT_EQ(s.dialogs->shown.size(), 1) << interval;
        EXPECT_EQ(s.dialogs->shown[0].title, QStringLiteral("系统提示"));
        // Text22 stays disabled while Check1 is still checked, even though the start was refused;
        // only unchecking enables it again.
        EXPECT_FALSE(s.f->sequencer->Text22->isEnabled());
        s.f->sequencer->Check1->setChecked(false);
        EXPECT_TRUE(s.f->sequencer->Text22->isEnabled());
    }
}

TEST(Sequencer, TicksFollowTheList)
{
    Seq s;
    // The control lines are never sent: each tick still sends one hex line. The Delay line after A
    // makes the wait before B 500 ms, the interval goes back to Text22's 1000 after B, and GoIdx 0
    // sends the run back to A.
    s.setLines({A, QStringLiteral("Delay 500"), B, QStringLiteral("GoIdx 0")});
    s.start();
    const struct {
        QString sent;
        int interval;
    } steps[] = {{A, 500}, {B, 1000}, {A, 500}, {B, 1000}};
    for (const auto& step : steps) {
        EXPECT_EQ(s.tick(), step.sent);
        EXPECT_EQ(s.f->Timer2->interval(), step.interval);
    }
    // Only the four hex sends went out; neither control line appears in the sent log.
    EXPECT_EQ(s.sentHexLines(), (QStringList{A, B, A, B}));
}

TEST(Sequencer, EditingWhileRunning)
{
    Seq s;
    // Seven lines, so that index 5 is valid before the list is cleared.
    s.setLines({A, B, C, A, B, C, A});
    s.start();
    for (int i = 0; i < 5; ++i)
        s.tick();
    // Five ticks move the index from 0 to 5.
    ASSERT_EQ(s.f->SeqIndex, 5);

    // "清空" at line 5: nothing is sent until line 5 exists again.
    s.f->sequencer->DelectAll->trigger();
    EXPECT_EQ(s.list()->count(), 0);
    // Clearing the list does not stop the timer.
    EXPECT_TRUE(s.f->Timer2->enabled());
    // Each round ticks while index 5 lies past the end: nothing is sent, the interval stays 1000
    // and the index neither moves nor wraps. Then a line is added, so after the sixth round (n =
    // 5) index 5 holds C.
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(s.tick(), QString()) << n;
        EXPECT_EQ(s.f->Timer2->interval(), 1000);
        s.list()->addItem(n == 5 ? C : A);
    }
    EXPECT_EQ(s.f->SeqIndex, 5);
    // The seventh tick finds C at index 5 and sends it.
    EXPECT_EQ(s.tick(), C);

    // Loading a file while running: the next tick takes the new line at the index.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("l.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two CRLF lines, A then C.
    file.write("01 20 00 39 C0 \r\n01 36 00 37 A0 \r\n");
    file.close();
    // Set to 1, so the next tick reads the file's second line, C.
    s.f->SeqIndex = 1;
    s.dialogs->fileNames << path;
    s.click(QStringLiteral("Command54"));
    // Loading a file does not reset the index.
    EXPECT_EQ(s.f->SeqIndex, 1);
    EXPECT_EQ(s.tick(), C);
}

TEST(Sequencer, LineWithoutPlcRenderingIsPassedOverInSilence)
{
    // In PLC mode a line with no register rendering ("01 02" is too short;
    // motion state 3B hex lies beyond register 65535 at the base 65500) is
    // refused by the send path. The sequencer passes over it without a word
    // and runs on: nothing logged or counted, the index moves on.
    Seq s;
    const QString M = QStringLiteral("01 3B 00 33 30 ");
    // Check2 turns PLC mode on, in which lines are rendered as register requests.
    s.f->Check2->setChecked(true);
    s.setLines({QStringLiteral("01 02"), A, M});
    // A 10 ms interval, which the refused lines must leave unchanged.
    s.start(QStringLiteral("10"));
    const struct {
        const char* base;
        bool sendsM;
    } rounds[] = {{"0", true}, {"65500", false}, {"0", true}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.base);
        s.type(QStringLiteral("Text34"), QLatin1String(round.base));
        for (int line = 0; line < 3; ++line) {
            SCOPED_TRACE(line);
            // The counter and sent log are taken before each tick, so a refused line can be shown
            // to change neither.
            const QString counter = s.text(QStringLiteral("Label44"));
            const QStringList sent = s.sentHexLines();
            const QString got = s.tick();
            // "01 02" is refused in every round; M only while the base is 65500.
            const bool refused = line == 0 || (line == 2 && !round.sendsM);
            if (refused) {
                EXPECT_EQ(got, QString());
                EXPECT_EQ(s.sentHexLines(), sent);
                EXPECT_EQ(s.text(QStringLiteral("Label44")), counter);
            } else {
                EXPECT_TRUE(got.startsWith(QStringLiteral("01 03 "))) << got.toStdString();   // a register read
            }
            // The index advances, and wraps from 2 to 0, whether the line was sent or refused.
            EXPECT_EQ(s.f->SeqIndex, (line + 1) % 3);
            EXPECT_EQ(s.f->Timer2->interval(), 10);
        }
    }
    // The streamed text is evaluated only when the check fails, which is when shown is non-empty,
    // so front() is safe to call there.
    EXPECT_TRUE(s.dialogs->shown.isEmpty()) << s.dialogs->shown.front().text.toStdString();
    EXPECT_TRUE(s.f->Timer2->enabled());

    // The same refusal on a button the user pressed keeps its notice.
    s.type(QStringLiteral("Text34"), QStringLiteral("65500"));
    const QStringList sent = s.sentHexLines();
    // The same base with a hand-pressed button gives exactly one notice and nothing sent.
    s.click(QStringLiteral("Command29"));   // motion state
    ASSERT_EQ(s.dialogs->shown.size(), 1);
    EXPECT_EQ(s.dialogs->shown[0].text, QStringLiteral("该命令无法转换为PLC标准格式(寄存器地址超出0-65535)，命令未发送。"));
    EXPECT_EQ(s.sentHexLines(), sent);
}

TEST(Sequencer, RecordedAsciiReplaysAsAscii)
{
    Seq s;
    // In Modbus ASC mode, pressing Command43 records the frame as sent into the list.
    s.type(QStringLiteral("Combo7"), QStringLiteral("Modbus ASC"));
    s.click(QStringLiteral("Command43"));   // motion state, recorded as ASCII
    ASSERT_EQ(s.list()->count(), 1);
    const QString recorded = s.list()->item(0)->text();
    s.type(QStringLiteral("Combo7"), QStringLiteral("Modbus RTU"));
    s.start();
    // The replay sends the recorded text as it stands, not re-rendered for the Modbus RTU mode now
    // chosen.
    EXPECT_EQ(s.tick(), recorded);
    EXPECT_TRUE(recorded.startsWith(QStringLiteral("3A ")));
}

TEST(Sequencer, ListMenu)
{
    Seq s;
    s.setLines({A, B, C});
    SequencerPanel* p = s.f->sequencer;

    // Only the right button opens the menu.
    p->List1_MouseDown(1, 0, 5, 5);
    EXPECT_FALSE(p->MenuCMD->isVisible());
    const QPoint at(10, 10);
    // The press goes to the viewport, which is the widget that receives the list's mouse presses,
    // with its global position mapped from the same point.
    QMouseEvent right(QEvent::MouseButtonPress, at, p->List1->viewport()->mapToGlobal(at), Qt::RightButton,
        Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(p->List1->viewport(), &right);
    EXPECT_TRUE(p->MenuCMD->isVisible());
    // Hidden again, so the actions below are triggered with no menu open.
    p->MenuCMD->hide();

    // "删除" with nothing selected removes nothing, then the selected line.
    p->DelectList->trigger();
    EXPECT_EQ(s.listLines(), (QStringList{A, B, C}));
    p->List1->item(1)->setSelected(true);
    // Index 2 now points past the two lines that will remain after the delete.
    s.f->SeqIndex = 2;
    p->DelectList->trigger();
    EXPECT_EQ(s.listLines(), (QStringList{A, C}));
    EXPECT_EQ(s.f->SeqIndex, 2);   // not adjusted

    p->DelectAll->trigger();
    EXPECT_TRUE(s.listLines().isEmpty());
}

// ---------------------------------------------------------------- files

TEST(SequencerFiles, SaveAndLoad)
{
    // Each test uses its own temporary directory, so files never collide.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("commands"));   // used without an extension

    Seq s;
    // The empty line shows that saving drops empty lines.
    s.setLines({A, QString(), B, QStringLiteral("Delay 500")});
    s.dialogs->fileNames << path;
    // Command55 saves; the queued name answers the save dialog, whose title and filter are
    // recorded.
    s.click(QStringLiteral("Command55"));
    EXPECT_EQ(s.dialogs->fileTitles, QStringList{QStringLiteral("保存文件")});
    EXPECT_EQ(s.dialogs->fileFilters, QStringList{QStringLiteral("TXT文件(*.TXT)|*.TXT|所有文件(*.*)|*.*||")});
    EXPECT_TRUE(s.dialogs->shown.isEmpty());   // a new name: no question
    // Each kept line is written with CRLF, the last one included, and the empty line is left out.
    EXPECT_EQ(s.fileBytes(path), QByteArray("01 20 00 39 C0 \r\n01 21 00 38 50 \r\nDelay 500\r\n"));
    // No extension is added to the chosen name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("commands")});

    // Cleared, so the loaded lines come from the file alone.
    s.list()->clear();
    s.dialogs->fileNames << path;
    s.click(QStringLiteral("Command54"));
    EXPECT_EQ(s.dialogs->fileTitles.last(), QStringLiteral("打开文件"));
    EXPECT_EQ(s.dialogs->fileFilters.last(), QStringLiteral("txt文件(*.txt)|*.txt|所有文件(*.*)|*.*||"));
    // The empty line does not come back, since it was never written.
    EXPECT_EQ(s.listLines(), (QStringList{A, B, QStringLiteral("Delay 500")}));

    // Cancelling either dialog does nothing.
    s.click(QStringLiteral("Command54"));
    s.click(QStringLiteral("Command55"));
    EXPECT_EQ(s.listLines().size(), 3);
    EXPECT_TRUE(s.dialogs->shown.isEmpty());
}

TEST(SequencerFiles, Overwrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.txt"));
    // The existing file's content, which a No answer must keep.
    const QByteArray old("01 36 00 37 A0 \r\n");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    Seq s;
    s.setLines({A});

    // No: the old file stays.
    s.dialogs->fileNames << path;
    // The queued answer replies to the overwrite question.
    s.dialogs->answers << MsgResult::No;
    s.click(QStringLiteral("Command55"));
    ASSERT_EQ(s.dialogs->shown.size(), 1);
    EXPECT_EQ(s.dialogs->shown[0].text, QStringLiteral("是否覆盖文件？"));
    EXPECT_EQ(s.dialogs->shown[0].title, QStringLiteral("文件保存"));
    EXPECT_EQ(s.dialogs->shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(s.fileBytes(path), old);

    // Yes: replaced.
    s.dialogs->fileNames << path;
    s.dialogs->answers << MsgResult::Yes;
    s.click(QStringLiteral("Command55"));
    // Yes replaces the whole old content with the one list line.
    EXPECT_EQ(s.fileBytes(path), QByteArray("01 20 00 39 C0 \r\n"));

    // An empty list, Yes: the file is deleted and no new one is made.
    s.list()->clear();
    s.dialogs->fileNames << path;
    s.dialogs->answers << MsgResult::Yes;
    s.click(QStringLiteral("Command55"));
    EXPECT_FALSE(QFile::exists(path));
    // One question per save; deleting the file brings no further notice.
    EXPECT_EQ(s.dialogs->shown.size(), 3);
}

TEST(SequencerFiles, SaveFailureIsReported)
{
    QTemporaryDir dir;
    Seq s;
    s.setLines({A});
    // No file there before: the message claims no original.
    s.dialogs->fileNames << dir.filePath(QStringLiteral("missing/list.txt"));
    s.click(QStringLiteral("Command55"));
    ASSERT_EQ(s.dialogs->shown.size(), 1);
    EXPECT_EQ(s.dialogs->shown[0].text, QStringLiteral("文件保存失败,未生成文件!"));
    EXPECT_EQ(s.dialogs->shown[0].title, QStringLiteral("文件保存"));
    // The failed save leaves nothing behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/list.txt"))));

    // Something of that name, answered Yes: it stays as it was, and says so.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    s.dialogs->shown.clear();
    // A directory at the chosen path counts as an existing file, so the overwrite question is
    // asked first.
    s.dialogs->fileNames << dir.filePath(QStringLiteral("sub"));
    s.click(QStringLiteral("Command55"));
    ASSERT_EQ(s.dialogs->shown.size(), 2);   // the question, then the failure
    EXPECT_EQ(s.dialogs->shown[1].text, QStringLiteral("文件保存失败,原文件未改动!"));
    // The directory is left as it was.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("sub"))).isDir());
}

TEST(SequencerFiles, LoadLineEnds)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    // CRLF, LF and CR each end a line; an empty line is kept when loading, unlike when saving, and
    // an empty file yields an empty list.
    const Case cases[] = {
        {"01 20 00\r\n\r\n01 21 00\r\n", {"01 20 00", "", "01 21 00"}},   // an empty line stays
        {"01 20 00\n01 21 00\n", {"01 20 00", "01 21 00"}},
        {"01 20 00\r01 21 00", {"01 20 00", "01 21 00"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("l.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        Seq s;
        // The list starts with C, so every case shows that loading replaces the list rather than
        // appending to it.
        s.setLines({C});
        s.dialogs->fileNames << path;
        s.click(QStringLiteral("Command54"));
        EXPECT_EQ(s.listLines(), c.lines) << c.bytes.toStdString();
        EXPECT_TRUE(s.dialogs->shown.isEmpty());
    }
}

TEST(SequencerFiles, ListLongerThanTheSequencerReachesIsRefusedWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    // Rewrites the file with the given number of copies of one CRLF line; a failing ASSERT here
    // leaves only the lambda, not the test.
    auto write = [&](int lines) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("01 20 00 39 C0 \r\n").repeated(lines));
    };

    Seq s;
    s.setLines({A, B});
    // 32768 is one line more than the 32767 that are taken.
    write(32768);
    s.dialogs->fileNames << path;
    s.click(QStringLiteral("Command54"));
    EXPECT_EQ(s.listLines(), (QStringList{A, B})) << "nothing of the file is taken";
    ASSERT_EQ(s.dialogs->shown.size(), 1);
    // The notice names the 32767 limit and carries the edition's caption as its title.
    EXPECT_TRUE(s.dialogs->shown[0].text.contains(QStringLiteral("32767"))) << s.dialogs->shown[0].text.toStdString();
    EXPECT_EQ(s.dialogs->shown[0].title, s.f->edition().caption);

    // 32767 lines load, and the sequencer reaches the last of them.
    write(32767);
    s.dialogs->fileNames << path;
    s.click(QStringLiteral("Command54"));
    EXPECT_EQ(s.list()->count(), 32767);
    // No new notice for a list within the limit.
    EXPECT_EQ(s.dialogs->shown.size(), 1);
    // The last line becomes C, so the tick at that index can be told apart from the A lines.
    s.f->sequencer->List1->item(32766)->setText(C);
    s.start();
    // Set after start, because start resets the index to 0.
    s.f->SeqIndex = 32766;
    EXPECT_EQ(s.tick(), C);
    // After the last line, the index wraps to 0.
    EXPECT_EQ(s.f->SeqIndex, 0);
    // Unchecked, so Timer2 stops before the fixture goes away.
    s.f->sequencer->Check1->setChecked(false);
}

TEST(SequencerFiles, LoadFailureKeepsTheList)
{
    QTemporaryDir dir;
    // Both a path that does not exist and a directory fail to load.
    for (const QString& path : {dir.filePath(QStringLiteral("missing.txt")), dir.path()}) {
        Seq s;
        s.setLines({A, B});
        // The window title is changed, so the test shows that the notice's title comes from the
        // edition's caption, not from the current window title.
        s.f->setWindowTitle(QStringLiteral("连接关闭"));   // as after a link event
        s.dialogs->fileNames << path;
        s.click(QStringLiteral("Command54"));
        EXPECT_EQ(s.listLines(), (QStringList{A, B})) << path.toStdString();
        ASSERT_EQ(s.dialogs->shown.size(), 1);
        EXPECT_EQ(s.dialogs->shown[0].text, QStringLiteral("文件名无效,请重新打开!"));
        EXPECT_EQ(s.dialogs->shown[0].title, s.f->edition().caption);
        EXPECT_EQ(s.dialogs->shown[0].buttons, MsgButtons::Ok);
    }
}

} // namespace
} // namespace koriva::test
