// What the English editions do differently from the Chinese ones, in the
// window: the send path (no description lines, the register rendering under
// "Standard MODBUS:"), the decoded replies of the network edition, the raw
// replies of the serial edition, and the English notices, titles and
// dialog texts, the checksum tool included.
#include "common/checksum.h"
#include "common/codepage.h"
#include "common/colours.h"
#include "common/hextext.h"
#include "protocol/request.h"
#include "console_fixture.h"
#include "platform/lamp.h"
#include "platform/oldtimer.h"
#include "platform/richlog.h"
#include "platform/serialcontrol.h"
#include "ptypair.h"
#include "simdrive.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

using koriva::test::ConsoleFixture;
using namespace koriva;

namespace {

// Tests the English editions of the console window by driving the form through ConsoleFixture:
// clicks, typed text, and direct calls to SendComm and CommRec. Each test then checks the send log
// RichTextBox2, the receive log RichTextBox1, the byte counters Label44 and Label45, the dialogs
// the stub recorded, and, for the serial edition, what reached a pseudo-terminal. Serial tests
// make a PtyPair, point port numbers at its slave path with PortNumbersTo while that object lives,
// click Command32 to open the port and Command33 at the end. File names and answers are queued on
// the dialog stub before the click that uses them.
const QString kSystemPrompts = QStringLiteral("The system prompts");

// Builds the two lines the window writes for one sent frame: the bytes as ANSI characters after
// "SndAsc:", then FormatHexLine after "SndHex:", each ended by a line feed.
QString SendEntry(const Bytes& frame)
{
    return QStringLiteral("SndAsc:") + BytesAsAnsiChars(frame) + QStringLiteral("\n") + QStringLiteral("SndHex:")
        + FormatHexLine(frame) + QStringLiteral("\n");
}

// Receive counterpart of SendEntry; for the single byte 0A it gives "RecAsc:\n\nRecHex:0A \n",
// since FormatHexLine leaves a blank after each byte.
QString ReceiveEntry(const Bytes& batch)
{
    return QStringLiteral("RecAsc:") + BytesAsAnsiChars(batch) + QStringLiteral("\n") + QStringLiteral("RecHex:")
        + FormatHexLine(batch) + QStringLiteral("\n");
}

// Every port number names one device while the object lives.

} // namespace

// ---------------------------------------------------------------- send path

TEST(EnglishSendPath, LogHoldsOnlyTheTwoDumpLines)
{
    // Both network editions must behave the same; each gets a fresh fixture, so the log and
    // counter start empty.
    for (Edition (*make)() : {SocketEnEdition, SocketEn635Edition}) {
        ConsoleFixture t(make());
        t.click(QStringLiteral("Command12"));   // handshake, not connected: logged and counted all the same
        // The handshake frame is five bytes, so the send counter reads 5.
        EXPECT_EQ(t.f->RichTextBox2->text(), SendEntry({0x01, 0x20, 0x00, 0x39, 0xC0}));
        EXPECT_EQ(t.text(QStringLiteral("Label44")), QStringLiteral("5"));
        // The 20 ms timer is armed by the send even though no connection exists.
        EXPECT_EQ(t.f->Timer1->interval(), 20);
        EXPECT_TRUE(t.f->Timer1->enabled());
        // No code has a description, 41 hex and an ASCII frame included.
        t.f->SendComm(RtuFrame(Bytes{0x01, 0x41, 0x01, 0x01}));
        t.type(QStringLiteral("Combo7"), QStringLiteral("Modbus ASC"));
        t.click(QStringLiteral("Command13"));
        // The ASCII frame is 11 bytes: colon, eight characters, CR and LF.
        const Bytes ascii{':', '0', '0', '2', '1', '0', '0', 'D', 'F', '\r', '\n'};
        // Newer entries stand above older ones, so the last frame sent (ASCII) comes first and the
        // handshake last.
        EXPECT_EQ(t.f->RichTextBox2->text(), SendEntry(ascii) + SendEntry(RtuFrame(Bytes{0x01, 0x41, 0x01, 0x01}))
                                                 + SendEntry({0x01, 0x20, 0x00, 0x39, 0xC0}));
        // 5 for the handshake, 6 for 01 41 01 01 plus its two CRC bytes, and 11 for the ASCII
        // frame.
        EXPECT_EQ(t.text(QStringLiteral("Label44")), QString::number(5 + 6 + 11));
    }
}

TEST(EnglishSendPath, RegisterRenderingUnderItsEnglishHeading)
{
    ConsoleFixture t(SocketEnEdition());
    // Check2 with Option3 makes SendComm rewrite the drive frame as a standard Modbus read before
    // sending.
    t.f->Check2->setChecked(true);
    t.f->Option3->setChecked(true);
    const Bytes query = RtuFrame(Bytes{0x01, 0x23, 0x00});   // baud-rate query: two registers
    t.f->SendComm(query);
    // Code 23 hex becomes register 0023 with a count of two registers under function 03.
    Bytes read{0x01, 0x03, 0x00, 0x23, 0x00, 0x02};
    read = RtuFrame(read);
    // The English heading follows the dump with nothing after it; the 8 counted bytes are those of
    // the rewritten read, not the query.
    EXPECT_EQ(t.f->RichTextBox2->text(), SendEntry(read) + QStringLiteral("Standard MODBUS:\n\r"));
    EXPECT_EQ(t.text(QStringLiteral("Label44")), QStringLiteral("8"));

    // A code outside the two-register list asks for none; a write carries
    // the data in whole groups of four bytes.
    t.f->RichTextBox2->clear();
    t.f->SendComm(RtuFrame(Bytes{0x01, 0x20, 0x00}));
    // Code 20 hex is not on the two-register list, so the register count is zero.
    EXPECT_EQ(t.lastSentHex(), FormatHexLine(RtuFrame(Bytes{0x01, 0x03, 0x00, 0x20, 0x00, 0x00})));
    // Option4 turns the rewrite into function 10 hex, a write.
    t.f->Option4->setChecked(true);
    t.f->SendComm(RtuFrame(Bytes{0x01, 0x20, 0x00}));
    // No data bytes: register count 0000 and byte count 00.
    EXPECT_EQ(t.lastSentHex(), FormatHexLine(RtuFrame(Bytes{0x01, 0x10, 0x00, 0x20, 0x00, 0x00, 0x00})));
    // Five data bytes are padded with zeros to eight, two groups of four, giving a register count
    // of 4 and a byte count of 8.
    t.f->SendComm(RtuFrame(Bytes{0x01, 0x4C, 0x05, 1, 2, 3, 4, 5}));
    EXPECT_EQ(t.lastSentHex(),
        FormatHexLine(RtuFrame(Bytes{0x01, 0x10, 0x00, 0x4C, 0x00, 0x04, 0x08, 1, 2, 3, 4, 5, 0, 0, 0})));
}

TEST(EnglishSendPath, RegisterNumbersAreUnsignedUpTo65535)
{
    // The base plus the code must stand in two bytes as it is: 32767 + 23 hex
    // is register 8022 hex, not 0.
    const struct {
        const char* base;
        uint8_t code;
        // An empty value means the base plus the code leaves 0 to 65535 and the send is refused.
        std::optional<uint16_t> reg;
    } cases[] = {
        {"0", 0x23, 0x0023},
        {"32767", 0x23, 0x8022},
        {"65500", 0x23, 0xFFFF},
        {"65501", 0x23, std::nullopt},
        {"-36", 0x23, std::nullopt},
        {"-35", 0x23, 0x0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        // Fresh fixture and pty per case, so the dialog list, logs and counter start empty.
        ConsoleFixture t(ModbusEnEdition());
        PtyPair pty;
        test::PortNumbersTo map(pty.slavePath());
        t.click(QStringLiteral("Command32"));
        ASSERT_TRUE(t.f->MSComm1->portOpen());
        t.f->Check2->setChecked(true);
        t.f->Option3->setChecked(true);
        // Text34 holds the register base; worked edges: 65500 + 35 = 65535 is accepted, 65501 + 35
        // = 65536 refused, -35 + 35 = 0 accepted, -36 + 35 = -1 refused.
        t.type(QStringLiteral("Text34"), QLatin1String(c.base));
        t.f->SendComm(RtuFrame(Bytes{0x01, c.code, 0x00}));
        if (c.reg) {
            // The register goes out high byte first, followed by a count of two.
            const Bytes expected = RtuFrame(Bytes{0x01, 0x03, uint8_t(*c.reg >> 8), uint8_t(*c.reg), 0x00, 0x02});
            EXPECT_EQ(pty.readMaster(1000), ToQByteArray(expected));
            EXPECT_TRUE(t.dialogs->shown.isEmpty());
        } else {
            // Refused with the English notice; nothing logged, counted or sent.
            ASSERT_EQ(t.dialogs->shown.size(), 1);
            EXPECT_EQ(t.dialogs->shown[0].text,
                QStringLiteral("The command can not be sent as standard MODBUS (register address out of 0 to 65535), "
                               "the command is not sent!"));
            EXPECT_EQ(t.dialogs->shown[0].title, kSystemPrompts);
            EXPECT_TRUE(t.f->RichTextBox2->text().isEmpty());
            EXPECT_EQ(t.text(QStringLiteral("Label44")), QStringLiteral("0"));
            // A short read confirms nothing reached the line for a refused case.
            EXPECT_TRUE(pty.readMaster(100).isEmpty());
        }
        // Closing the port before the fixture and pty go away.
        t.click(QStringLiteral("Command33"));
    }
}

TEST(EnglishSendPath, SerialEditionSendsNothingWhileThePortIsClosed)
{
    ConsoleFixture t(ModbusEnEdition());
    // With the port closed the serial edition neither logs nor counts, but the timer is still
    // armed at 20 ms.
    t.click(QStringLiteral("Command12"));
    EXPECT_TRUE(t.f->RichTextBox2->text().isEmpty());
    EXPECT_EQ(t.text(QStringLiteral("Label44")), QStringLiteral("0"));
    EXPECT_TRUE(t.f->Timer1->enabled());
    EXPECT_EQ(t.f->Timer1->interval(), 20);

    PtyPair pty;
    test::PortNumbersTo map(pty.slavePath());
    t.click(QStringLiteral("Command32"));
    t.click(QStringLiteral("Command12"));
    // Once Command32 has opened the port, the same click puts the five handshake bytes on the line
    // and in the log.
    EXPECT_EQ(pty.readMaster(1000), QByteArray::fromHex("01200039C0"));
    EXPECT_EQ(t.f->RichTextBox2->text(), SendEntry({0x01, 0x20, 0x00, 0x39, 0xC0}));
    t.click(QStringLiteral("Command33"));
}

// ---------------------------------------------------------------- replies

TEST(EnglishReplyPath, NetworkEditionDecodesWithEnglishTextsAndLegend)
{
    ConsoleFixture t(SocketEnEdition());
    const QString run = QStringLiteral("Run  LL  RL Zero");
    // The status line starts in its running form.
    EXPECT_EQ(t.text(QStringLiteral("Label41")), run);
    // Too short for the legend: the line only.
    t.f->CommRec(Bytes{0x01, 0x3B, 0x04, 0x00, 0x01, 0x01, 0x01}, 7);
    EXPECT_EQ(t.text(QStringLiteral("Label41")), run);
    // Nine bytes are long enough for the legend; the byte after the length, 00 here, turns Run
    // into Stop.
    const Bytes stands{0x01, 0x3B, 0x04, 0x00, 0x01, 0x01, 0x01, 0xAA, 0xBB};
    t.f->RichTextBox1->clear();
    t.f->CommRec(stands, 9);
    // "Stop" has four letters and "Run" is padded with a blank, so the rest of the line keeps its
    // place.
    EXPECT_EQ(t.text(QStringLiteral("Label41")), QStringLiteral("Stop LL  RL Zero"));
    EXPECT_EQ(t.f->control<Lamp>(QStringLiteral("Shape1"))->colour(), kWindowTextColour);
    // In the network edition the decoded description follows the dump and ends in "\n\r".
    EXPECT_EQ(t.f->RichTextBox1->text(), ReceiveEntry(stands) + QStringLiteral("Query moving state and IO state\n\r"));

    // A 21 hex reply carries the address in its first byte; Text7 shows it with a leading blank.
    t.f->CommRec(Bytes{0x05, 0x21, 0x00, 0x11, 0x22}, 5);
    EXPECT_EQ(t.text(QStringLiteral("Text7")), QStringLiteral(" 5"));
    EXPECT_TRUE(t.f->RichTextBox1->text().contains(QStringLiteral("The current address is: 5\n\r")));
    // Value 08 in a 23 hex reply selects 19200 in Combo6, and the log line gives both the rate and
    // the raw value.
    t.f->CommRec(Bytes{0x01, 0x23, 0x01, 0x08, 0x11, 0x22}, 6);
    EXPECT_EQ(t.text(QStringLiteral("Combo6")), QStringLiteral("19200"));
    EXPECT_TRUE(t.f->RichTextBox1->text().contains(QStringLiteral("The baud rate setting = 19200 8\n\r")));
}

TEST(EnglishReplyPath, SerialEditionShowsEveryReplyRawOnly)
{
    ConsoleFixture t(ModbusEnEdition());
    const Bytes hand{0x01, 0x20, 0x00, 0x39, 0xC0};
    t.f->CommRec(hand, 5);
    // The serial edition writes only the two dump lines for any reply.
    EXPECT_EQ(t.f->RichTextBox1->text(), ReceiveEntry(hand));
    EXPECT_EQ(t.text(QStringLiteral("Label45")), QStringLiteral("5"));

    // Replies that the network edition decodes change no control here.
    t.f->CommRec(Bytes{0x05, 0x21, 0x00, 0x11, 0x22}, 5);
    t.f->CommRec(Bytes{0x01, 0x3B, 0x04, 0x01, 0x00, 0x00, 0x00, 0xAA, 0xBB}, 9);
    t.f->CommRec(Bytes{0x01, 0x26, 0x04, 0x00, 0x00, 0x27, 0x10, 0xAA, 0xBB}, 9);
    EXPECT_EQ(t.text(QStringLiteral("Text7")), QString());
    EXPECT_EQ(t.text(QStringLiteral("Text27")), QStringLiteral("0"));
    EXPECT_EQ(t.text(QStringLiteral("Label41")), QStringLiteral("Run  LL  RL Zero"));
    EXPECT_EQ(t.f->control<Lamp>(QStringLiteral("Shape1"))->colour(), kWindowTextColour);
    // Every batch is counted: 5 + 5 + 9 + 9 = 28.
    EXPECT_EQ(t.text(QStringLiteral("Label45")), QString::number(5 + 5 + 9 + 9));
    // No description was written, so no "\r" appears anywhere in the log.
    EXPECT_FALSE(t.f->RichTextBox1->text().contains(QLatin1Char('\r')));

    // Nothing handed over: two empty lines, the counter as it was.
    t.f->RichTextBox1->clear();
    // An empty batch still writes both headers with nothing after them.
    t.f->CommRec(Bytes{}, 0);
    EXPECT_EQ(t.f->RichTextBox1->text(), QStringLiteral("RecAsc:\nRecHex:\n"));
    // An empty batch adds nothing, so the counter stays at 28.
    EXPECT_EQ(t.text(QStringLiteral("Label45")), QString::number(28));
    // A line feed stands in the text line as it is.
    t.f->RichTextBox1->clear();
    // The ASCII line writes byte 0A as it is, so an extra line break appears between the headers.
    t.f->CommRec(Bytes{0x0A}, 1);
    EXPECT_EQ(t.f->RichTextBox1->text(), QStringLiteral("RecAsc:\n\nRecHex:0A \n"));
}

TEST(EnglishReplyPath, RawLogIsEmptiedAbove3000Characters)
{
    ConsoleFixture t(ModbusEnEdition());
    // 3001 characters puts the log above its limit before the next reply arrives.
    t.f->RichTextBox1->setText(QString(3001, QLatin1Char('#')));
    t.f->Label45->setText(QStringLiteral("40"));
    const Bytes nine{0x01, 0x26, 0x04, 0x00, 0x00, 0x27, 0x10, 0xAA, 0xBB};
    t.f->CommRec(nine, 9);
    EXPECT_EQ(t.f->RichTextBox1->text(), ReceiveEntry(nine));
    // With the log emptied the counter restarts at this batch's 9 bytes instead of adding to 40.
    EXPECT_EQ(t.text(QStringLiteral("Label45")), QStringLiteral("9"));
}

// ---------------------------------------------------------------- notices and tools

TEST(EnglishNotices, OurOwnWordingHasABlankAfterEachComma)
{
    // The texts the drive's manuals give word for word stay as they are.
    const std::set<Msg> givenWordForWord{Msg::RegisterBaseOutOfRange, Msg::InvalidFileName};
    // Matches a comma followed by anything but a blank; a comma at the very end of a text does not
    // match.
    const QRegularExpression commaWithoutBlank(QStringLiteral(",[^ ]"));
    for (const MsgTextRow& row : EnglishTextTable().messages) {
        if (givenWordForWord.count(row.id))
            continue;
        EXPECT_FALSE(QString::fromUtf8(row.text).contains(commaWithoutBlank)) << row.text;
    }
    const WindowTexts& en = TextsFor(Language::English, LinkKind::Serial);
    EXPECT_EQ(en.message(Msg::RegisterBaseOutOfRange), QStringLiteral("Offset address out of range,please set in 0 to 65500"));
    EXPECT_EQ(en.message(Msg::InvalidFileName), QStringLiteral("Invalid file name,please re open the file!"));
    // The notice carries a %1 slot, here filled with the number of waiting bytes.
    EXPECT_EQ(en.message(Msg::SerialOutputFull).arg(4088),
        QStringLiteral("Serial port output buffer is full (4088 bytes wait for the line: the far end is not reading or the line is too slow), the command is not sent!"));
}

TEST(EnglishNotices, ValueThatDoesNotFitAndRegisterBase)
{
    ConsoleFixture t(SocketEnEdition());
    // Eleven digits cannot be held by the value Command17 sends, so the send is refused with the
    // quoted input in the notice.
    t.type(QStringLiteral("Text12"), QStringLiteral("99999999999"));
    t.click(QStringLiteral("Command17"));
    ASSERT_EQ(t.dialogs->shown.size(), 1);
    EXPECT_EQ(t.dialogs->shown[0].text, QStringLiteral("Input value \"99999999999\" out of range, the command is not sent!"));
    EXPECT_EQ(t.dialogs->shown[0].title, kSystemPrompts);
    EXPECT_TRUE(t.f->RichTextBox2->text().isEmpty());

    // Register base: 65503 is sent, 65504 refused, -1 sent as FFFFFFFF.
    t.dialogs->shown.clear();
    t.f->Check2->setChecked(true);
    t.type(QStringLiteral("Text34"), QStringLiteral("65504"));
    // With Check2 set, Command3 checks the register base before sending.
    t.click(QStringLiteral("Command3"));
    ASSERT_EQ(t.dialogs->shown.size(), 1);
    EXPECT_EQ(t.dialogs->shown[0].text, QStringLiteral("Offset address out of range,please set in 0 to 65500"));
    EXPECT_EQ(t.dialogs->shown[0].title, kSystemPrompts);
    EXPECT_EQ(t.dialogs->shown[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(t.text(QStringLiteral("Label44")), QStringLiteral("0"));
    // A refused base also clears Check2, so the next send goes without it until it is set again.
    EXPECT_FALSE(t.f->Check2->isChecked());
    // The base goes out as four bytes after 3F 04: 65503 as 00 00 FF DF, and -1 as FF FF FF FF.
    for (const auto& [base, data] : {std::pair{"65503", Bytes{0x00, 0x00, 0xFF, 0xDF}}, std::pair{"-1", Bytes{0xFF, 0xFF, 0xFF, 0xFF}}}) {
        t.f->Check2->setChecked(true);
        t.type(QStringLiteral("Text34"), QLatin1String(base));
        t.click(QStringLiteral("Command3"));
        Bytes req{0x01, 0x3F, 0x04};
        req.insert(req.end(), data.begin(), data.end());
        EXPECT_EQ(t.lastSentHex(), FormatHexLine(RtuFrame(req))) << base;
        EXPECT_TRUE(t.f->Check2->isChecked());
    }
}

TEST(EnglishTools, ChecksumOfBlanksEmptiesBothBoxesWithoutANotice)
{
    ConsoleFixture t(ModbusEnEdition());
    // Both checksum buttons, each fed an empty and an all-blank input, must empty both result
    // boxes silently.
    for (const char* button : {"Command8", "Command2"}) {
        for (const char* typed : {"", "   "}) {
            t.type(QStringLiteral("Text2"), QStringLiteral("AA"));
            t.type(QStringLiteral("Text3"), QStringLiteral("BB"));
            t.type(QStringLiteral("Text1"), QLatin1String(typed));
            t.click(QLatin1String(button));
            EXPECT_EQ(t.text(QStringLiteral("Text2")), QString()) << button;
            EXPECT_EQ(t.text(QStringLiteral("Text3")), QString()) << button;
        }
    }
    EXPECT_TRUE(t.dialogs->shown.isEmpty());

    // "1 2 3" is read as 12 03.
    const QString crc = CalcCrc16(Bytes{0x12, 0x03}).text();
    t.type(QStringLiteral("Text1"), QStringLiteral("1 2 3"));
    t.click(QStringLiteral("Command8"));
    // Command8 fills Text2 then Text3 in the order of the CRC text; Command2 puts the same halves
    // the other way round.
    EXPECT_EQ(t.text(QStringLiteral("Text2")) + t.text(QStringLiteral("Text3")), crc);
    t.click(QStringLiteral("Command2"));
    EXPECT_EQ(t.text(QStringLiteral("Text3")) + t.text(QStringLiteral("Text2")), crc);

    // The Chinese editions keep their notice and their boxes.
    ConsoleFixture zh(NetCnEdition());
    zh.type(QStringLiteral("Text2"), QStringLiteral("AA"));
    zh.type(QStringLiteral("Text1"), QStringLiteral("  "));
    zh.click(QStringLiteral("Command8"));
    EXPECT_EQ(zh.text(QStringLiteral("Text2")), QStringLiteral("AA"));
    EXPECT_EQ(zh.dialogs->shown.size(), 1);
}

TEST(EnglishTools, HexAndStringSendersSpeakEnglish)
{
    ConsoleFixture t(SocketEnEdition());
    t.type(QStringLiteral("Text1"), QStringLiteral("   "));
    // All blanks in the hex box is an empty command and gives the first notice.
    t.click(QStringLiteral("Command11"));
    t.type(QStringLiteral("Text5"), QStringLiteral("A中"));
    // The string sender refuses a character that takes two bytes in code page 936 and names those
    // bytes in the notice.
    t.click(QStringLiteral("Command37"));
    // Two refusals give exactly two notices, in click order, and nothing in the send log.
    ASSERT_EQ(t.dialogs->shown.size(), 2);
    EXPECT_EQ(t.dialogs->shown[0].text, QStringLiteral("HEX is empty, the command is not sent!"));
    EXPECT_EQ(t.dialogs->shown[1].text, QStringLiteral("The character \"中\" of the string is a double byte character in code page 936 (D6 D0), the command is not sent!"));
    for (const auto& box : t.dialogs->shown)
        EXPECT_EQ(box.title, kSystemPrompts);
    EXPECT_TRUE(t.f->RichTextBox2->text().isEmpty());
}

TEST(EnglishTools, CommandListFilesInEnglish)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    ConsoleFixture t(ModbusEn633Edition());
    auto* list = t.f->findChild<QListWidget*>(QStringLiteral("List1"));
    // The empty middle item tests that blank list lines are dropped when saving.
    list->addItems({QStringLiteral("01 20 00 39 C0 "), QString(), QStringLiteral("Delay 100")});

    // The file dialog stub returns queued names in order, one per dialog.
    t.dialogs->fileNames << path;
    t.click(QStringLiteral("Command55"));
    EXPECT_EQ(t.dialogs->fileTitles.last(), QStringLiteral("Save file..."));
    EXPECT_EQ(t.dialogs->fileFilters.last(), QStringLiteral("TXT file(*.TXT)|*.TXT|all file(*.*)|*.*||"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Lines are written with CRLF, and the empty item leaves no line behind.
    EXPECT_EQ(file.readAll(), QByteArray("01 20 00 39 C0 \r\nDelay 100\r\n"));
    file.close();

    // Over an existing file: the English question; No leaves the file as it is.
    list->clear();
    t.dialogs->fileNames << path;
    t.dialogs->answers << MsgResult::No;
    t.click(QStringLiteral("Command55"));
    ASSERT_EQ(t.dialogs->shown.size(), 1);
    EXPECT_EQ(t.dialogs->shown[0].text, QStringLiteral("Do you want to overwrite the file?"));
    EXPECT_EQ(t.dialogs->shown[0].title, QStringLiteral("Save file"));
    EXPECT_EQ(t.dialogs->shown[0].buttons, MsgButtons::YesNo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("01 20 00 39 C0 \r\nDelay 100\r\n"));
    file.close();

    t.dialogs->fileNames << path;
    // Opening replaces the list with the two saved lines.
    t.click(QStringLiteral("Command54"));
    EXPECT_EQ(t.dialogs->fileTitles.last(), QStringLiteral("Open file..."));
    EXPECT_EQ(t.dialogs->fileFilters.last(), QStringLiteral("txt file(*.txt)|*.txt|all file(*.*)|*.*||"));
    EXPECT_EQ(t.listLines(), (QStringList{QStringLiteral("01 20 00 39 C0 "), QStringLiteral("Delay 100")}));

    // A name that does not exist: the English notice with the program's title.
    t.dialogs->shown.clear();
    // A missing file leaves the list as loaded and shows the notice under the program title.
    t.dialogs->fileNames << dir.filePath(QStringLiteral("missing.txt"));
    t.click(QStringLiteral("Command54"));
    ASSERT_EQ(t.dialogs->shown.size(), 1);
    EXPECT_EQ(t.dialogs->shown[0].text, QStringLiteral("Invalid file name,please re open the file!"));
    EXPECT_EQ(t.dialogs->shown[0].title, QStringLiteral("KORIVA MODBUS TOOL V6.3"));
    EXPECT_EQ(t.listLines().size(), 2);
}

TEST(EnglishNotices, SerialPortThatDoesNotOpen)
{
    ConsoleFixture t(ModbusEnEdition());
    // A path that cannot exist makes the open fail.
    test::PortNumbersTo map(QStringLiteral("/nonexistent/koriva-tty"));
    t.click(QStringLiteral("Command32"));
    ASSERT_EQ(t.dialogs->shown.size(), 1);
    // Only the start is fixed; the rest of the text comes from the system's error for the path.
    EXPECT_TRUE(t.dialogs->shown[0].text.startsWith(
        QStringLiteral("Open serial port failed!\nSerial port COM1 (/nonexistent/koriva-tty): ")))
        << t.dialogs->shown[0].text.toStdString();
    EXPECT_EQ(t.dialogs->shown[0].title, QStringLiteral("KORIVA MODBUS TOOL V6.3"));
    // The open button stays enabled, so the user can try again.
    EXPECT_TRUE(t.f->control(QStringLiteral("Command32"))->isEnabled());
}

// ---------------------------------------------------------------- settings frame

TEST(EnglishSettings, RelayCaptionsNameTheStateReached)
{
    ConsoleFixture t(SocketEnEdition());
    SimDrive drive;
    // A simulated drive gives the network edition a live connection for the relay commands.
    ASSERT_TRUE(t.connectTo(drive));
    // Joins both captions with "|" so each step checks them together.
    auto captions = [&] { return t.text(QStringLiteral("Command109")) + QLatin1Char('|') + t.text(QStringLiteral("Command110")); };
    EXPECT_EQ(captions(), QStringLiteral("(Brake)K1|K2"));
    t.click(QStringLiteral("Command109"));   // K1 on: the caption stays
    // Function 52 hex carries K1 then K2 as 00 or 01.
    EXPECT_EQ(t.lastSentHex(), FormatHexLine(RtuFrame(Bytes{0x01, 0x52, 0x02, 0x01, 0x00})));
    // The traced steps show "OPEN" on the relay that is off while the other is on, and on neither
    // when both share a state.
    EXPECT_EQ(captions(), QStringLiteral("(Brake)K1|K2 OPEN"));
    t.click(QStringLiteral("Command110"));   // K2 on, K1 still on
    EXPECT_EQ(t.lastSentHex(), FormatHexLine(RtuFrame(Bytes{0x01, 0x52, 0x02, 0x01, 0x01})));
    EXPECT_EQ(captions(), QStringLiteral("(Brake)K1|K2"));
    t.click(QStringLiteral("Command109"));   // K1 off
    EXPECT_EQ(t.lastSentHex(), FormatHexLine(RtuFrame(Bytes{0x01, 0x52, 0x02, 0x00, 0x01})));
    EXPECT_EQ(captions(), QStringLiteral("(Brake)K1 OPEN|K2"));
}

TEST(EnglishSettings, ReplyModeTogglesOnItsEnglishCaption)
{
    ConsoleFixture t(ModbusEnEdition());
    PtyPair pty;
    test::PortNumbersTo map(pty.slavePath());
    t.click(QStringLiteral("Command32"));
    // Function 51 hex sends 80 80, then 00 80 on the next click; each click flips the caption.
    t.click(QStringLiteral("Command111"));
    EXPECT_EQ(t.lastSentHex(), FormatHexLine(RtuFrame(Bytes{0x01, 0x51, 0x02, 0x80, 0x80})));
    EXPECT_EQ(t.text(QStringLiteral("Command111")), QStringLiteral("Have back"));
    t.click(QStringLiteral("Command111"));
    EXPECT_EQ(t.lastSentHex(), FormatHexLine(RtuFrame(Bytes{0x01, 0x51, 0x02, 0x00, 0x80})));
    EXPECT_EQ(t.text(QStringLiteral("Command111")), QStringLiteral("No back"));
    t.click(QStringLiteral("Command33"));
}

TEST(EnglishSettings, PowerLossModesComparedWithTheEnglishItems)
{
    ConsoleFixture t(SocketEnEdition());
    const struct {
        const char* mode;
        // An empty string marks a mode that must be refused with no frame sent.
        const char* sent;   // "" when refused
    } cases[] = {
        {"Power off not saved", "01 53 02 00 00 A9 44 "},
        {"Power off saved,power on no run", "01 53 02 01 00 A8 D4 "},
        {"Power off saved,power on run", "01 53 02 01 01 69 14 "},
        // A text that is none of the English modes names no mode: refused,
        // as in the Chinese editions.
        {"Power off not saved,power on no run", ""},
        {"掉电保存上电不运行", ""},
        {"power off not saved", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        t.dialogs->shown.clear();
        // Counts sent lines first, so a refusal can be seen as no new line.
        const int before = int(t.sentHexLines().size());
        t.type(QStringLiteral("Combo1"), QString::fromUtf8(c.mode));
        t.click(QStringLiteral("Command112"));
        // A non-empty expected frame means the mode text matched one English item exactly.
        if (*c.sent) {
            EXPECT_EQ(t.lastSentHex(), QLatin1String(c.sent));
            EXPECT_TRUE(t.dialogs->shown.isEmpty());
        } else {
            // The other texts, including lowercase, Chinese and empty, are refused with the input
            // quoted.
            EXPECT_EQ(int(t.sentHexLines().size()), before);
            ASSERT_EQ(t.dialogs->shown.size(), 1);
            EXPECT_EQ(t.dialogs->shown[0].text,
                QStringLiteral("Input value \"%1\" out of range, the command is not sent!").arg(QString::fromUtf8(c.mode)));
        }
    }
}

TEST(EnglishSettings, Build633HasNoSaveButton)
{
    ConsoleFixture t(ModbusEn633Edition());
    // The 6.3 build has no Command121 widget, and running it by name reports false.
    EXPECT_EQ(t.f->findChild<QWidget*>(QStringLiteral("Command121")), nullptr);
    EXPECT_FALSE(t.f->RunButton(QStringLiteral("Command121")));
    // Restoring the factory settings is still there.
    ConsoleFixture full(ModbusEnEdition());
    EXPECT_NE(full.f->findChild<QWidget*>(QStringLiteral("Command121")), nullptr);
    // The full edition keeps the restore button with its English tooltip.
    EXPECT_EQ(full.f->control(QStringLiteral("Command96"))->toolTip(), QStringLiteral("Restore default settings"));
}

TEST(EnglishNotices, PortGoneSaveFailuresAndTooLongAList)
{
    // The serial port goes away: one English message, the panel closed.
    {
        ConsoleFixture t(ModbusEnEdition());
        PtyPair pty;
        test::PortNumbersTo map(pty.slavePath());
        t.click(QStringLiteral("Command32"));
        ASSERT_TRUE(t.f->MSComm1->portOpen());
        // Closing the master side makes the port vanish; WaitUntil polls until the notice is
        // shown.
        pty.closeMaster();
        ASSERT_TRUE(WaitUntil([&] { return !t.dialogs->shown.isEmpty(); }));
        EXPECT_EQ(t.dialogs->shown[0].text, QStringLiteral("Serial port lost!\nCOM1 (%1): the device is gone")
                                                .arg(pty.slavePath()));
        EXPECT_EQ(t.dialogs->shown[0].title, QStringLiteral("KORIVA MODBUS TOOL V6.3"));
        // After the loss the open button is enabled again.
        EXPECT_TRUE(t.f->control(QStringLiteral("Command32"))->isEnabled());
    }

    QTemporaryDir dir;
    ConsoleFixture t(SocketEnEdition());
    auto* list = t.f->findChild<QListWidget*>(QStringLiteral("List1"));
    list->addItem(QStringLiteral("01 20 00 39 C0 "));
    // Saving where no file can be made, and over something that cannot be replaced.
    t.dialogs->fileNames << dir.filePath(QStringLiteral("missing/list.txt"));
    t.click(QStringLiteral("Command55"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // A directory by that name exists, so the overwrite question comes first, then the second
    // failure.
    t.dialogs->fileNames << dir.filePath(QStringLiteral("sub"));
    t.click(QStringLiteral("Command55"));
    ASSERT_EQ(t.dialogs->shown.size(), 3);   // failure, question, failure
    EXPECT_EQ(t.dialogs->shown[0].text, QStringLiteral("Save file failed, no file is made!"));
    EXPECT_EQ(t.dialogs->shown[0].title, QStringLiteral("Save file"));
    EXPECT_EQ(t.dialogs->shown[2].text, QStringLiteral("Save file failed, the old file is not changed!"));

    // A list longer than the sequencer can step through is refused whole.
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 32768 lines, one above what the list accepts.
        file.write(QByteArray("Delay 1\r\n").repeated(32768));
    }
    t.dialogs->shown.clear();
    t.dialogs->fileNames << path;
    t.click(QStringLiteral("Command54"));
    ASSERT_EQ(t.dialogs->shown.size(), 1);
    EXPECT_EQ(t.dialogs->shown[0].text, QStringLiteral("The file has more than 32767 lines, can not load it!"));
    // Notices in the network edition carry its own program title.
    EXPECT_EQ(t.dialogs->shown[0].title, QStringLiteral("KORIVA SOCKET TOOL V6.6"));
    // The refused file leaves the earlier list as it was.
    EXPECT_EQ(t.listLines(), QStringList{QStringLiteral("01 20 00 39 C0 ")});
}
