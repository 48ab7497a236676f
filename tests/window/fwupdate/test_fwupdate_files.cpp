// The image and download lists of the firmware update window: opening,
// saving, emptying, and the converters between them.
#include "common/textfile.h"
#include "protocol/bootloader/bootframe.h"
#include "support/fwupdate_fixture.h"
#include "support/imagetext.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "support/filebytes.h"

using namespace koriva;
using namespace koriva::test;

namespace {

// Exercises the firmware update window's file buttons and its image-to-download-list converters
// through FwUpdateFixture. Each test fills List1 (the image) and List2 (the download list) with
// setList1/setList2, queues file names and message-box answers on the fixture's dialogs, clicks a
// button by object name, then checks both lists, the messages shown and the bytes on disk. Each
// queued name answers one file dialog, so a click with none queued is the cancelled case. Image
// builds a hex image of the given number of data records closed by an end-of-file line, and
// GoodList builds valid ":W" download lines.
QStringList Image(int records = 20)
{
    QStringList l = DataRecords(records, 16, 0x0100);
    l << EofLine();
    return l;
}

// Block numbers start at 1 and rise by one per line, and each line's bytes are filled with its own
// number; the open-list check refuses a line whose block number is not the next one.
QStringList GoodList(int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << boot::BlockLine('W', i, Bytes(16, uint8_t(i)));
    return l;
}

// The open-list dialog's filter as name|pattern pairs ending in "||"; the open-image dialog shows
// only its last three pairs.
const char* const kListFilter =
    "QFU file(*.QFU)|*.QFU|QPU file(*.QPU)|*.QPU|HEX file(*.HEX)|*.HEX|txt file(*.txt)|*.txt|all file(*.*)|*.*||";

} // namespace

TEST(FwUpdateFiles, OpenImageShowsEveryLine)
{
    // QTemporaryDir removes the folder and all files in it when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("image.hex"));
    const QStringList image = Image(3);
    // Every line, the last included, ends in CRLF, so the read gives exactly the image lines; an
    // extra blank line at the end would add one empty item, as the byte-order mark case further
    // down shows.
    ASSERT_TRUE(WriteAll(path, (image.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1()));
    FwUpdateFixture c;
    // A download list set beforehand shows that opening an image leaves List2 as it was.
    c.setList2(GoodList(2));

    c.dialogs->fileNames << path;
    c.click(QStringLiteral("Command54"));
    EXPECT_EQ(c.list1(), image);   // the end-of-file record included
    EXPECT_EQ(c.dialogs->fileTitles.last(), QStringLiteral("Open file..."));
    EXPECT_EQ(c.dialogs->fileFilters.last(), QStringLiteral("HEX file(*.HEX)|*.HEX|txt file(*.txt)|*.txt|all file(*.*)|*.*||"));
    EXPECT_EQ(c.list2().size(), 2);   // the download list stays

    // Cancelled: nothing. A name that does not exist: the message, lists kept.
    c.click(QStringLiteral("Command54"));
    EXPECT_EQ(c.list1(), image);
    // The name lies inside the temporary folder, but no file is ever written under it.
    c.dialogs->fileNames << dir.filePath(QStringLiteral("missing.hex"));
    c.click(QStringLiteral("Command54"));
    EXPECT_EQ(c.lastMessage(), QStringLiteral("Invalid file name,please re open the file!"));
    EXPECT_EQ(c.list1(), image);
}

TEST(FwUpdateFiles, OpenListReplacesTheDownloadList)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.QFU"));
    ASSERT_TRUE(WriteTextLinesFile(a, GoodList(3)));
    FwUpdateFixture c;
    // List1 is filled so the test can see that a successful list open empties it.
    c.setList1(Image(2));
    c.setList2(GoodList(5));

    c.dialogs->fileNames << a;
    c.click(QStringLiteral("Command10"));
    EXPECT_EQ(c.dialogs->fileFilters.last(), QString::fromLatin1(kListFilter));
    EXPECT_EQ(c.list2(), GoodList(3));
    EXPECT_TRUE(c.list1().isEmpty());
    // The label shows "File:" followed directly by the absolute path, with no space between.
    EXPECT_EQ(c.f->Label3->text(), QStringLiteral("File:") + QFileInfo(a).absoluteFilePath());

    // Opening the same list again does not double it.
    c.dialogs->fileNames << a;
    // A second open of the same file replaces List2 instead of appending, so it still holds three
    // lines.
    c.click(QStringLiteral("Command10"));
    EXPECT_EQ(c.list2(), GoodList(3));
    EXPECT_TRUE(c.messages().isEmpty());

    // A file without lines is no list: the one shown before goes, and the
    // file is not named as the list.
    const QString empty = dir.filePath(QStringLiteral("empty.QFU"));
    ASSERT_TRUE(WriteAll(empty, QByteArray()));
    // List1 is filled again because the successful open above emptied it; a refused open must
    // leave it as it is.
    c.setList1(Image(2));
    c.dialogs->fileNames << empty;
    c.click(QStringLiteral("Command10"));
    EXPECT_EQ(c.lastMessage(), QStringLiteral("The download list was not opened.\nThe file holds no download line."));
    EXPECT_EQ(c.list1(), Image(2));
    EXPECT_TRUE(c.list2().isEmpty());
    // A refused open resets the label to the bare "File:", so the last good file is no longer
    // named.
    EXPECT_EQ(c.f->Label3->text(), QStringLiteral("File:"));
}

TEST(FwUpdateFiles, OpenListRefusesWhatIsNoDownloadList)
{
    QTemporaryDir dir;
    // An image offered through the *.HEX filter, and a list with one bad CRC.
    const QString image = dir.filePath(QStringLiteral("image.HEX"));
    ASSERT_TRUE(WriteTextLinesFile(image, Image(3)));
    QStringList damaged = GoodList(4);
    damaged[2].replace(damaged[2].size() - 5, 4, QStringLiteral("0000"));
    const QString bad = dir.filePath(QStringLiteral("bad.QFU"));
    ASSERT_TRUE(WriteTextLinesFile(bad, damaged));
    // No download line at all: nothing, or blank lines only.
    const QString empty = dir.filePath(QStringLiteral("empty.QFU"));
    ASSERT_TRUE(WriteAll(empty, QByteArray()));
    const QString blank = dir.filePath(QStringLiteral("blank.QFU"));
    // Only CRLF, a space and a tab, a bare LF and CRLF: every line is blank.
    ASSERT_TRUE(WriteAll(blank, "\r\n \t\r\n\n\r\n"));

    struct Case {
        QString path;
        const char* error;
    };
    const Case cases[] = {
        {image, "Line 1 of the download list does not begin with \":W\" or \":O\"."},
        {bad, "Line 3 of the download list has a wrong CRC."},
        {empty, "The file holds no download line."},
        {blank, "The file holds no download line."},
    };
    // A fresh fixture per case keeps one refusal from touching the state the next case starts
    // from.
    for (const Case& tc : cases) {
        FwUpdateFixture c;
        c.setList1(Image(2));
        c.setList2(GoodList(2));
        c.dialogs->fileNames << tc.path;
        c.click(QStringLiteral("Command10"));
        EXPECT_EQ(c.lastMessage(), QStringLiteral("The download list was not opened.\n") + QString::fromLatin1(tc.error));
        // Nothing of the file is taken, and the list of before is not left
        // ready to be sent in its place.
        EXPECT_TRUE(c.list2().isEmpty());
        EXPECT_EQ(c.list1(), Image(2));
        EXPECT_EQ(c.f->Label3->text(), QStringLiteral("File:"));
    }
}

TEST(FwUpdateFiles, ListFilesAreReadLikeImageFiles)
{
    // Blank lines and a byte-order mark at the start are passed over; every
    // other line is taken whole as it stands, or the file is refused.
    const QStringList good = GoodList(3);
    // Raw Latin-1 bytes of the three lines, so each case can join them with its own line ends.
    const QByteArray l1 = good[0].toLatin1(), l2 = good[1].toLatin1(), l3 = good[2].toLatin1();
    // The UTF-8 byte-order mark; it is passed over only at the very start of a file.
    const QByteArray bom("\xEF\xBB\xBF");
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* error;   // nullptr: loads as the three lines
    };
    const Case cases[] = {
        {"trailing blank line", l1 + "\r\n" + l2 + "\r\n" + l3 + "\r\n\r\n", nullptr},
        {"blank lines between", l1 + "\r\n\r\n \t\r\n" + l2 + "\r\n" + l3 + "\r\n", nullptr},
        {"CR CR LF", l1 + "\r\r\n" + l2 + "\r\r\n" + l3 + "\r\r\n", nullptr},
        {"byte-order mark", bom + l1 + "\r\n" + l2 + "\r\n" + l3 + "\r\n", nullptr},
        {"LF only, no end", l1 + "\n" + l2 + "\n" + l3, nullptr},
        {"CR only", l1 + "\r" + l2 + "\r" + l3 + "\r", nullptr},
        {"lower case", l1 + "\r\n" + l2.toLower().replace(":w", ":W") + "\r\n" + l3 + "\r\n",
         "Line 2 of the download list holds a character that is not an upper-case hex digit."},
        {"trailing blank", l1 + "\r\n" + l2 + " \r\n" + l3 + "\r\n", "Line 2 of the download list has characters after its closing \";\"."},
        {"line named as in the file", l1 + "\r\n\r\n" + l3 + "\r\n",
         "Line 3 of the download list carries block number 3 where block 2 belongs."},
        {"Ctrl-Z at the end", l1 + "\r\n" + l2 + "\r\n" + l3 + "\r\n\x1A",
         "Line 4 of the download list does not begin with \":W\" or \":O\"."},
        {"mark inside", l1 + "\r\n" + bom + l2 + "\r\n" + l3 + "\r\n",
         "Line 2 of the download list does not begin with \":W\" or \":O\"."},
    };
    QTemporaryDir dir;
    for (const Case& tc : cases) {
        // SCOPED_TRACE tags every failure inside this loop pass with the case name.
        SCOPED_TRACE(tc.name);
        const QString path = dir.filePath(QStringLiteral("list.QFU"));
        ASSERT_TRUE(WriteAll(path, tc.bytes));
        FwUpdateFixture c;
        c.dialogs->fileNames << path;
        c.click(QStringLiteral("Command10"));
        if (tc.error) {
            EXPECT_EQ(c.lastMessage(), QStringLiteral("The download list was not opened.\n") + QString::fromLatin1(tc.error));
            EXPECT_TRUE(c.list2().isEmpty());
        } else {
            // On failure the message that was shown is streamed into the test output.
            EXPECT_TRUE(c.messages().isEmpty()) << c.lastMessage().toStdString();
            EXPECT_EQ(c.list2(), good);
        }
    }

    // A file that is not text, with more lines than a list may have: its
    // first line is named as no download line, as the image reader names it.
    QByteArray noise;
    // A fixed seed with a linear congruential step makes the noise the same on every run.
    uint32_t seed = 1;
    // Generates kMaxBlocks + 100 lines, more than a list may hold; the expected message shows the
    // first-line check is reported, not the length.
    for (int line = 0; line < boot::kMaxBlocks + 100; ++line) {
        for (int i = 0; i < 20; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The top byte of the 32-bit state is taken as the next character.
            const char b = char(seed >> 24);
            // CR and LF bytes become NUL, so each 20-byte run stays one line, closed only by the
            // appended '\n'.
            noise.append(b == '\r' || b == '\n' ? '\0' : b);
        }
        noise.append('\n');
    }
    noise[0] = '\0';
    {
        const QString path = dir.filePath(QStringLiteral("noise.QFU"));
        ASSERT_TRUE(WriteAll(path, noise));
        FwUpdateFixture c;
        // A list set beforehand shows that the refusal also empties List2.
        c.setList2(GoodList(2));
        c.dialogs->fileNames << path;
        c.click(QStringLiteral("Command10"));
        EXPECT_EQ(c.lastMessage().toStdString(),
            "The download list was not opened.\nLine 1 of the download list does not begin with \":W\" or \":O\".");
        EXPECT_TRUE(c.list2().isEmpty());
    }

    // An image with a byte-order mark: its first record is shown and
    // converted as any other.
    const QString image = dir.filePath(QStringLiteral("image.hex"));
    // The mark, three records, the end-of-file line, then a final CRLF and one blank line.
    ASSERT_TRUE(WriteAll(image, bom + (Image(3).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n")).toLatin1()));
    FwUpdateFixture c;
    c.dialogs->fileNames << image;
    c.click(QStringLiteral("Command54"));
    // The blank line stays in List1 as an empty item, and the mark does not show in the first
    // record.
    EXPECT_EQ(c.list1(), QStringList(Image(3)) << QString());
    c.click(QStringLiteral("Command14"));
    // Neither the mark nor the trailing empty item stops the conversion, which gives a single
    // download line.
    EXPECT_EQ(c.list2().size(), 1);
    EXPECT_TRUE(c.messages().isEmpty()) << c.lastMessage().toStdString();
}

TEST(FwUpdateFiles, SaveAsksBeforeReplacingAndWritesWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.QFU"));
    FwUpdateFixture c;
    QStringList withEmpty = GoodList(3);
    // An empty item between the first and second line, to show that saving skips it.
    withEmpty.insert(1, QString());
    c.setList2(withEmpty);

    c.dialogs->fileNames << path;
    c.click(QStringLiteral("Command3"));
    EXPECT_EQ(c.dialogs->fileTitles.last(), QStringLiteral("Save file..."));
    EXPECT_EQ(c.dialogs->fileFilters.last(), QStringLiteral("file(*.HEX)|*.HEX|TXT file(*.TXT)|*.TXT|all file(*.*)|*.*||"));
    // The file does not exist yet, so no overwrite question is asked.
    EXPECT_TRUE(c.messages().isEmpty());   // a new file: no question
    const QByteArray written = ReadAll(path);
    // Three lines, each ending in CRLF; the empty item is not written.
    EXPECT_EQ(written, (GoodList(3).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());

    // Read back into an empty list: the same items, the empty one left out.
    c.setList2({});
    c.dialogs->fileNames << path;
    c.click(QStringLiteral("Command10"));
    EXPECT_EQ(c.list2(), GoodList(3));

    // An existing file: "No" leaves it untouched.
    c.setList2(GoodList(1));
    c.dialogs->fileNames << path;
    // The queued answer replies to the overwrite question asked because the file now exists.
    c.dialogs->answers << MsgResult::No;
    c.click(QStringLiteral("Command3"));
    EXPECT_EQ(c.dialogs->shown.last().text, QStringLiteral("Do you want to overwrite the file?"));
    EXPECT_EQ(c.dialogs->shown.last().title, QStringLiteral("Save file"));
    EXPECT_EQ(c.dialogs->shown.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(ReadAll(path), written);
    // "Yes" replaces it.
    c.dialogs->fileNames << path;
    c.dialogs->answers << MsgResult::Yes;
    c.click(QStringLiteral("Command3"));
    // The whole file is replaced: only the one new line and its CRLF remain, and nothing of the
    // old three.
    EXPECT_EQ(ReadAll(path), (GoodList(1).first() + QStringLiteral("\r\n")).toLatin1());

    // The image list through "1Save as", with its own filter.
    const QString imagePath = dir.filePath(QStringLiteral("image.hex"));
    c.setList1(Image(2));
    c.dialogs->fileNames << imagePath;
    // Command55 saves List1, the image, where Command3 saves List2.
    c.click(QStringLiteral("Command55"));
    EXPECT_EQ(c.dialogs->fileFilters.last(), QStringLiteral("HEX file(*.HEX)|*.HEX|TXT file(*.TXT)|*.TXT|all file(*.*)|*.*||"));
    // Reading the saved image back gives the same lines, so nothing was added or dropped.
    EXPECT_EQ(ReadTextLinesFile(imagePath), std::optional<QStringList>(Image(2)));
}

TEST(FwUpdateFiles, SaveFailureKeepsTheOldFile)
{
    QTemporaryDir dir;
    // The name is taken by a folder: the new file cannot replace it.
    const QString path = dir.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    // A folder holds the chosen name, with a file inside whose content must survive.
    ASSERT_TRUE(WriteAll(path + QStringLiteral("/inside.txt"), "old"));
    FwUpdateFixture c;
    c.setList2(GoodList(2));
    c.dialogs->fileNames << path;
    // The name exists, so the overwrite question comes first; with no answer queued the save still
    // goes on to the write, whose failure is the second message.
    c.click(QStringLiteral("Command3"));
    ASSERT_EQ(c.messages().size(), 2);   // the overwrite question, then the failure
    EXPECT_TRUE(c.lastMessage().startsWith(QStringLiteral("Save file failure! The file was not changed:"))) << c.lastMessage().toStdString();
    EXPECT_EQ(ReadAll(path + QStringLiteral("/inside.txt")), QByteArray("old"));

    // A folder that does not exist.
    c.dialogs->fileNames << dir.filePath(QStringLiteral("no/such/folder/list.QFU"));
    c.click(QStringLiteral("Command3"));
    // Only the prefix is checked, since the reason after it comes from the system.
    EXPECT_TRUE(c.lastMessage().startsWith(QStringLiteral("Save file failure!")));
}

TEST(FwUpdateFiles, ClearButtons)
{
    FwUpdateFixture c;
    c.setList1(Image(2));
    c.setList2(GoodList(2));
    // Command7 empties only List1, and Command6 afterwards only List2.
    c.click(QStringLiteral("Command7"));
    EXPECT_TRUE(c.list1().isEmpty());
    EXPECT_EQ(c.list2().size(), 2);
    c.click(QStringLiteral("Command6"));
    EXPECT_TRUE(c.list2().isEmpty());
    EXPECT_TRUE(c.messages().isEmpty());
}

TEST(FwUpdateConversion, ButtonsFillTheDownloadList)
{
    FwUpdateFixture c;
    c.setList1(Image(20));
    c.setList2(GoodList(7));
    // Twenty records become three ":W" lines, and the seven lines set before are gone.
    c.click(QStringLiteral("Command14"));
    const QStringList w = c.list2();
    ASSERT_EQ(w.size(), 3);
    EXPECT_TRUE(w[0].startsWith(QStringLiteral(":W000180")));
    EXPECT_TRUE(w[2].startsWith(QStringLiteral(":W000340")));
    EXPECT_EQ(c.list1(), Image(20));   // the image stays
    c.click(QStringLiteral("Command2"));
    const QStringList o = c.list2();
    ASSERT_EQ(o.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(o[i], QStringLiteral(":O") + w[i].mid(2));
    EXPECT_TRUE(c.messages().isEmpty());
}

TEST(FwUpdateConversion, RefusedImagesLeaveNoList)
{
    FwUpdateFixture c;
    QStringList image = Image(20);
    // Dropping the last line removes the end-of-file record.
    image.removeLast();   // cut before its end
    c.setList1(image);
    c.setList2(GoodList(3));
    c.click(QStringLiteral("Command14"));
    EXPECT_EQ(c.lastMessage(), QStringLiteral("The image was not converted.\nThe image has no end-of-file record: the file may be cut short."));
    EXPECT_TRUE(c.list2().isEmpty());

    // No image at all.
    c.setList1({});
    c.setList2(GoodList(3));
    // Scrambler settings are set so Command16 reaches the empty-image check rather than stopping
    // at its missing settings.
    c.f->setScramblerSettings(boot::ScramblerSettings{8, 0x12, 0x10, 0x20});
    for (const char* button : {"Command14", "Command2", "Command16"}) {
        c.click(QString::fromLatin1(button));
        EXPECT_EQ(c.lastMessage(), QStringLiteral("The image was not converted.\nThere is no image to convert: open an image file first."));
        EXPECT_TRUE(c.list2().isEmpty());
    }
    // Clearing the settings again does not matter for Command2, which does not use them.
    c.f->setScramblerSettings(std::nullopt);

    image = Image(20);
    image[4].replace(9, 2, QStringLiteral("ZZ"));
    c.setList1(image);
    c.click(QStringLiteral("Command2"));
    EXPECT_EQ(c.lastMessage(), QStringLiteral("The image was not converted.\nLine 5 holds a character that is not a hex digit."));
    EXPECT_TRUE(c.list2().isEmpty());
}

TEST(FwUpdateConversion, ScrambledFormatWaitsForItsSettings)
{
    FwUpdateFixture c;
    c.setList1(Image(20));
    c.setList2(GoodList(3));
    // Without scrambler settings Command16 refuses, empties List2 and names the environment
    // variable to set.
    c.click(QStringLiteral("Command16"));
    EXPECT_TRUE(c.lastMessage().startsWith(QStringLiteral("Fmt_PW_data needs the scrambler settings of the boot loader.\n"
                                                          "Set the environment variable KORIVA_FW_SCRAMBLER")))
        << c.lastMessage().toStdString();
    EXPECT_TRUE(c.list2().isEmpty());

    c.f->setScramblerSettings(boot::ScramblerSettings{8, 0x12, 0x10, 0x20});
    c.click(QStringLiteral("Command16"));
    const QStringList pw = c.list2();
    // With settings the same image gives three lines, starting like the ones Command14 gives.
    ASSERT_EQ(pw.size(), 3);
    EXPECT_TRUE(pw[0].startsWith(QStringLiteral(":W000180")));
    c.click(QStringLiteral("Command14"));
    EXPECT_NE(pw, c.list2());   // scrambled data differ from the plain ones
    // The only message is the earlier refusal; both conversions ran silently.
    EXPECT_EQ(c.messages().size(), 1);
}
