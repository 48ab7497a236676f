// Frame1: handshake, address query and change, baud-rate query and change,
// microstep query and "↑", driven through the window as a user would.
#include "console/window/frmmain.h"
#include "support/buttoncases.h"
#include "support/console_fixture.h"
#include <QRadioButton>
#include <gtest/gtest.h>

namespace koriva {
namespace {

using test::Ascii;
using test::ConsoleFixture;
using test::RunButtonCases;

// Expected RTU frames are written as upper-case hex byte pairs, each followed by one blank, which
// is the form the fixture's sent-hex lines use.
QString H(const char* s)
{
    return QString::fromLatin1(s);
}

// Each case names a button, the controls to type into first, and the frame that one click must
// send. The "Modbus rtu" case shows that anything other than the exact RTU text is sent in the
// ASCII framing.
TEST(DevicePanel, EveryButtonSendsItsFrame)
{
    RunButtonCases({
        {"Command12", {}, H("01 20 00 39 C0 ")},
        {"Command13", {{"Text23", "7"}}, H("00 21 00 69 90 ")},   // always address 0
        {"Command13", {{"Text23", "256"}}, H("00 21 00 69 90 ")}, // Text23 is not read
        {"Command14", {{"Text7", "5"}}, H("01 22 01 05 60 41 ")},
        {"Command15", {}, H("01 23 00 39 30 ")},
        {"Command16", {}, H("01 24 01 06 C0 41 ")},
        {"Command117", {}, H("01 67 00 0A 30 ")},
        {"Command12", {{"Combo7", "Modbus ASC"}}, Ascii(":012000DF\r\n")},
        {"Command13", {{"Combo7", "Modbus ASC"}}, Ascii(":002100DF\r\n")},
        {"Command117", {{"Combo7", "Modbus rtu"}}, Ascii(":01670098\r\n")},
    });
}

TEST(DevicePanel, NewAddressIsAByte)
{
    // The inputs "2.5" sends 02 while "255.5" is refused; both results fit halves being rounded to
    // the even neighbour before the 0..255 range check. "&H10" is read as hex 10, and a leading
    // blank is accepted. Out-of-range, negative and overflowing text expect QString() in place of
    // a frame.
    RunButtonCases({
        {"Command14", {{"Text7", "255"}}, H("01 22 01 FF E0 02 ")},
        {"Command14", {{"Text7", "2.5"}}, H("01 22 01 02 21 83 ")},
        {"Command14", {{"Text7", "&H10"}}, H("01 22 01 10 A1 8E ")},
        {"Command14", {{"Text7", " 0"}}, H("01 22 01 00 A0 42 ")},
        {"Command14", {{"Text7", ""}}, H("01 22 01 00 A0 42 ")},   // no number reads as 0
        {"Command14", {{"Text7", "256"}}, QString()},
        {"Command14", {{"Text7", "255.5"}}, QString()},
        {"Command14", {{"Text7", "-1"}}, QString()},
        {"Command14", {{"Text7", "1e400"}}, QString()},
    });

    // The operating address is read first: its value is the one named.
    ConsoleFixture fx;
    // Both boxes are out of range, yet exactly one dialog appears and it names 300. So Text23 is
    // checked before Text7, and the checks stop at the first refusal.
    fx.type(QStringLiteral("Text23"), QStringLiteral("300"));
    fx.type(QStringLiteral("Text7"), QStringLiteral("400"));
    fx.click(QStringLiteral("Command14"));
    ASSERT_EQ(fx.dialogs->shown.size(), 1);
    EXPECT_TRUE(fx.dialogs->shown[0].text.contains(QStringLiteral("300")));
    EXPECT_TRUE(fx.f->Option4->isChecked()) << "the option is chosen before anything is read";
}

TEST(DevicePanel, BaudRateChangeSendsOnlyARateItCanSet)
{
    const char* rates[] = {"2400", "4800", "9600", "14400", "19200", "38400", "56000", "57600"};
    // The eight rates map to codes 04 through 0B in list order. For example, i = 2 is "9600",
    // which gives 4 + 2 = 06, matching the "01 24 01 06" frame checked below.
    for (int i = 0; i < 8; ++i) {
        ConsoleFixture fx;
        fx.type(QStringLiteral("Combo6"), QLatin1String(rates[i]));
        fx.click(QStringLiteral("Command16"));
        EXPECT_TRUE(fx.lastSentHex().startsWith(QStringLiteral("01 24 01 %1 ").arg(4 + i, 2, 16, QLatin1Char('0')).toUpper()))
            << rates[i] << " sent " << fx.lastSentHex().toStdString();
    }
    // Any other text would tell the drive code 00: refused with the notice.
    for (const char* text : {"115200", "300", "128000", " 9600", "9600.0", "", "fast"}) {
        ConsoleFixture fx;
        // Option3 is checked first, so that finding Option4 checked afterwards shows the refused
        // click switched the option.
        fx.f->Option3->setChecked(true);
        fx.type(QStringLiteral("Combo6"), QLatin1String(text));
        fx.click(QStringLiteral("Command16"));
        EXPECT_TRUE(fx.sentHexLines().isEmpty()) << text;
        ASSERT_EQ(fx.dialogs->shown.size(), 1) << text;
        // The notice quotes the refused text, whatever it is, the empty string included.
        EXPECT_TRUE(fx.dialogs->shown[0].text.contains(QLatin1String(text))) << text;
        EXPECT_TRUE(fx.f->Option4->isChecked()) << text;
    }
    // The rate a baud-rate query writes into Combo6 is no exception.
    ConsoleFixture fx;
    // A reply from drive 01 with function 23 makes the window show "115200" in Combo6. Since that
    // is not one of the eight settable rates, Command16 must refuse it just like typed text.
    const Bytes reply{0x01, 0x23, 0x01, 0x0C, 0x00, 0x00};
    fx.f->CommRec(reply, int(reply.size()));
    ASSERT_EQ(fx.text(QStringLiteral("Combo6")), QStringLiteral("115200"));
    fx.click(QStringLiteral("Command16"));
    EXPECT_TRUE(fx.sentHexLines().isEmpty());
    EXPECT_EQ(fx.dialogs->shown.size(), 1);
    fx.type(QStringLiteral("Combo6"), QStringLiteral("9600"));
    fx.click(QStringLiteral("Command16"));
    EXPECT_EQ(fx.sentHexLines(), QStringList{H("01 24 01 06 C0 41 ")});
}

TEST(DevicePanel, OnlyTheMicrostepQueryHasAListStep)
{
    ConsoleFixture fx;
    fx.f->AddToListFlag = -1;   // as left by a ">" button
    fx.type(QStringLiteral("Text7"), QStringLiteral("5"));
    // Command118 only copies an address and sends nothing, so these six clicks give five frames.
    for (const char* button : {"Command12", "Command13", "Command14", "Command15", "Command16", "Command118"}) {
        fx.click(QLatin1String(button));
        EXPECT_EQ(fx.f->AddToListFlag, -1) << button;
    }
    EXPECT_TRUE(fx.listLines().isEmpty());
    EXPECT_EQ(fx.sentHexLines().size(), 5);

    // Command118 copied Text7's "5" into Text23 above. Resetting it to 1 makes Command117's frame
    // go to drive 01.
    fx.type(QStringLiteral("Text23"), QStringLiteral("1"));
    fx.click(QStringLiteral("Command117"));
    EXPECT_EQ(fx.f->AddToListFlag, 0);
    EXPECT_EQ(fx.listLines(), QStringList{H("01 67 00 0A 30 ")});
    EXPECT_EQ(fx.lastSentHex(), H("01 67 00 0A 30 ")) << "listed and still sent";

    // Without the flag it only sends.
    fx.click(QStringLiteral("Command117"));
    // The flag was cleared by the first Command117, so the second click adds a seventh sent frame
    // but no list line.
    EXPECT_EQ(fx.listLines().size(), 1);
    EXPECT_EQ(fx.sentHexLines().size(), 7);
}

TEST(DevicePanel, UpArrowCopiesTheFoundAddressAsItStands)
{
    ConsoleFixture fx;
    // An address-query reply from drive 05 writes " 5", with its leading blank, into Text7.
    const Bytes reply{0x05, 0x21, 0x00, 0x00, 0x00};
    fx.f->CommRec(reply, int(reply.size()));
    ASSERT_EQ(fx.text(QStringLiteral("Text7")), QStringLiteral(" 5"));
    // Option3 is checked first to show that Command118, unlike Command14, leaves the read/write
    // option alone.
    fx.f->Option3->setChecked(true);
    fx.click(QStringLiteral("Command118"));
    EXPECT_EQ(fx.text(QStringLiteral("Text23")), QStringLiteral(" 5"));
    EXPECT_TRUE(fx.sentHexLines().isEmpty());
    EXPECT_TRUE(fx.f->Option3->isChecked());
    fx.click(QStringLiteral("Command12"));
    // The copied " 5" is read as address 5 despite the blank, giving a handshake frame to drive
    // 05.
    EXPECT_EQ(fx.lastSentHex(), H("05 20 00 78 01 "));

    // An empty box empties the operating address: the next request goes to drive 0.
    fx.type(QStringLiteral("Text7"), QString());
    fx.click(QStringLiteral("Command118"));
    EXPECT_EQ(fx.text(QStringLiteral("Text23")), QString());
    fx.click(QStringLiteral("Command12"));
    // The empty operating address causes no notice; the handshake simply goes to drive 00.
    EXPECT_EQ(fx.lastSentHex(), H("00 20 00 68 00 "));
    EXPECT_TRUE(fx.dialogs->shown.isEmpty());
}

} // namespace
} // namespace koriva
