// The send path (SendComm and its log) and the reply path (CommRec) as the
// window applies them.
#include "common/checksum.h"
#include "common/codepage.h"
#include "common/hextext.h"
#include "protocol/request.h"
#include "console_fixture.h"
#include "platform/oldtimer.h"
#include "platform/richlog.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

using koriva::test::ConsoleFixture;
using namespace koriva;

namespace {
Bytes Rtu(Bytes req) { return RtuFrame(req); }
}

TEST(SendPath, HandshakeLogReadsDescriptionHexAndCharacterLines)
{
    ConsoleFixture t;
    t.click(QStringLiteral("Command12"));
    const Bytes frame{0x01, 0x20, 0x00, 0x39, 0xC0};
    const QString expected = QStringLiteral("SndAsc:") + BytesAsAnsiChars(frame) + QStringLiteral("\n")
        + QStringLiteral("SndHex:01 20 00 39 C0 \n") + QStringLiteral("请求握手命令:\n\r");
    EXPECT_EQ(t.f->RichTextBox2->text(), expected);
    EXPECT_EQ(t.text(QStringLiteral("Label44")), QStringLiteral("5"));
    // Sent while not connected: logged and counted all the same; the poll is armed.
    EXPECT_TRUE(t.f->Timer1->enabled());
    EXPECT_EQ(t.f->Timer1->interval(), 20);
    t.f->Timer1->fire();
    EXPECT_EQ(t.f->Timer1->interval(), 100);
}

TEST(SendPath, DescriptionsByFunctionCodeAlsoForAsciiFrames)
{
    ConsoleFixture t;
    t.f->SendComm(Rtu({0x01, 0x41, 0x01, 0x01}));          // no description for 41 hex
    EXPECT_FALSE(t.f->RichTextBox2->text().contains(QLatin1String(":\n\r")));
    EXPECT_TRUE(t.f->RichTextBox2->text().startsWith(QLatin1String("SndAsc:")));

    t.f->RichTextBox2->clear();
    t.type(QStringLiteral("Combo7"), QStringLiteral("Modbus ASC"));
    t.click(QStringLiteral("Command12"));
    EXPECT_EQ(t.lastSentHex(), QStringLiteral("3A 30 31 32 30 30 30 44 46 0D 0A "));
    EXPECT_TRUE(t.f->RichTextBox2->text().endsWith(QStringLiteral("请求握手命令:\n\r")));
    EXPECT_EQ(t.text(QStringLiteral("Label44")), QStringLiteral("17"));   // 6 + 11: the counter was not reset

    // Typed by hand with a wrong LRC, it is still described by its own code,
    // never by the character "0" (30 hex, the homing-speed query).
    t.f->RichTextBox2->clear();
    const QByteArray typed(":012100DF\r\n");
    t.f->SendComm(Bytes(typed.begin(), typed.end()));
    EXPECT_TRUE(t.f->RichTextBox2->text().endsWith(QStringLiteral("查询设备地址:\n\r")));

    // A frame of fewer than two bytes has no code: no description line.
    t.f->RichTextBox2->clear();
    t.f->SendComm(Bytes{0x20});
    EXPECT_EQ(t.f->RichTextBox2->text().count(QLatin1Char('\r')), 0);
}

TEST(SendPath, LogIsEmptiedOnlyWhenItHoldsMoreThan3000Characters)
{
    for (const Edition& e : {NetCnEdition(), SocketEnEdition()})
    for (int before : {3000, 3001}) {
        ConsoleFixture t(e);
        t.f->RichTextBox2->setText(QString(before, QLatin1Char('#')));
        t.f->Label44->setText(QStringLiteral("77"));
        t.click(QStringLiteral("Command12"));
        const bool emptied = before > 3000;
        EXPECT_EQ(t.f->RichTextBox2->text().contains(QLatin1Char('#')), !emptied) << before;
        EXPECT_EQ(t.text(QStringLiteral("Label44")), emptied ? QStringLiteral("5") : QStringLiteral("82")) << before;
    }
}

TEST(SendPath, PlcModeSendsCountsAndLogsTheRegisterRead)
{
    ConsoleFixture t;
    t.f->Check2->setChecked(true);
    EXPECT_TRUE(t.f->Option3->isEnabled());
    t.f->Option3->setChecked(true);
    t.f->SendComm(Rtu({0x01, 0x36, 0x00}));
    EXPECT_EQ(t.lastSentHex(), QStringLiteral("01 03 00 36 00 02 24 05 "));
    EXPECT_EQ(t.text(QStringLiteral("Label44")), QStringLiteral("8"));
    EXPECT_TRUE(t.f->RichTextBox2->text().endsWith(QStringLiteral("西门子标准格式:\n\r查询运动速度:\n\r")));
}

TEST(SendPath, ValueThatDoesNotFitAbandonsBeforeAnythingIsLogged)
{
    ConsoleFixture t;
    t.f->Option4->setChecked(true);
    t.type(QStringLiteral("Text23"), QStringLiteral("256"));
    t.click(QStringLiteral("Command12"));
    EXPECT_TRUE(t.f->RichTextBox2->text().isEmpty());
    EXPECT_EQ(t.text(QStringLiteral("Label44")), QStringLiteral("0"));
    EXPECT_TRUE(t.f->Option3->isChecked());   // the option was selected first
    ASSERT_EQ(t.dialogs->shown.size(), 1);
    EXPECT_TRUE(t.dialogs->shown[0].text.contains(QLatin1String("256")));
}

TEST(ReplyPath, AddressReplyWritesBoxLogAndCounter)
{
    ConsoleFixture t;
    t.f->CommRec(Bytes{0x01, 0x21, 0x00}, 3);
    EXPECT_EQ(t.text(QStringLiteral("Text7")), QStringLiteral(" 1"));
    const QString expected = QStringLiteral("RecAsc:") + BytesAsAnsiChars(Bytes{0x01, 0x21, 0x00}) + QStringLiteral("\n")
        + QStringLiteral("RecHex:01 21 00 \n") + QStringLiteral("查询设备地址:当前地址为 1\n\r");
    EXPECT_EQ(t.f->RichTextBox1->text(), expected);
    EXPECT_EQ(t.text(QStringLiteral("Label45")), QStringLiteral("3"));
}

TEST(ReplyPath, NeverReadsBeyondTheBytesHandedOver)
{
    ConsoleFixture t;
    // A count larger than the batch, and a negative one.
    t.f->CommRec(Bytes{0x01, 0x26, 0x04, 0x00}, 9);
    EXPECT_EQ(t.text(QStringLiteral("Label45")), QStringLiteral("4"));
    EXPECT_EQ(t.text(QStringLiteral("Text27")), QStringLiteral("0"));
    t.f->CommRec(Bytes{0x01, 0x21, 0x00}, -5);
    EXPECT_EQ(t.text(QStringLiteral("Label45")), QStringLiteral("4"));
    EXPECT_TRUE(t.f->RichTextBox1->text().startsWith(QStringLiteral("RecAsc:\nRecHex:\n")));
}

TEST(ReplyPath, ReceiveLogLimitAndHugeArrivalsInPieces)
{
    ConsoleFixture t;
    t.f->RichTextBox1->setText(QString(3001, QLatin1Char('#')));
    t.f->CommRec(Bytes{0x01, 0x26, 0x04, 0x00, 0x00, 0x27, 0x10, 0xAA, 0xBB}, 9);
    EXPECT_FALSE(t.f->RichTextBox1->text().contains(QLatin1Char('#')));
    EXPECT_EQ(t.text(QStringLiteral("Label45")), QStringLiteral("9"));
    EXPECT_EQ(t.text(QStringLiteral("Text27")), QStringLiteral(" 10000"));

    // More than a 16-bit count: handed on in two pieces of 32767 and 7233
    // bytes. The first piece's dump overflows the log, so the second call
    // empties it first and the counter then holds the second piece only.
    t.f->Winsock1_DataArrival(QByteArray(40000, '\x01'));
    EXPECT_EQ(t.text(QStringLiteral("Label45")), QStringLiteral("7233"));
    EXPECT_EQ(t.f->RichTextBox1->text().count(QLatin1String("RecHex:")), 1);
    EXPECT_EQ(t.f->RichTextBox1->text().count(QLatin1String("01 ")), 7233);
}

TEST(ReplyPath, NetworkEditionPollFindsNothing)
{
    ConsoleFixture t;
    t.f->Timer1_Timer();
    EXPECT_EQ(t.f->ReplySeen, 0);
    EXPECT_TRUE(t.f->RichTextBox1->text().isEmpty());
    EXPECT_EQ(t.f->Timer1->interval(), 100);
}
