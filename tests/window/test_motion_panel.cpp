// Frame3: moves, stops, homing, speed-change factor and IO substitution,
// driven through the window as a user would.
#include "common/hextext.h"
#include "console/window/frmmain.h"
#include "console/panels/motion/motionpanel.h"
#include "support/console_fixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace koriva {
namespace {

using test::ConsoleFixture;

using test::Ascii;

// One click scenario: texts typed into named boxes, the button clicked by object name, and the
// frame expected on the wire. An empty sent means the click must be refused.
struct Case {
    const char* button;
    // Pairs of box object name and typed text, applied in order before the click.
    std::vector<std::pair<const char*, const char*>> typed;
    QString sent;   // HexLine of the whole frame, or of its leading bytes when `prefixOnly`; "" = nothing sent
    // When set, only the leading bytes are compared and the frame must be exactly two bytes
    // longer. Each byte renders as two hex digits and a space, so the CRC adds six characters.
    bool prefixOnly = false;
};

// Each case gets a fresh ConsoleFixture, so no flag, box text, option or counter carries from one
// case to the next.
void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        ConsoleFixture fx;
        for (const auto& [box, text] : c.typed)
            fx.type(QString::fromUtf8(box), QString::fromUtf8(text));
        fx.click(QString::fromLatin1(c.button));
        // Builds a label such as "Command18 Text8=-1" so a failing case names its button and
        // inputs.
        std::string where = c.button;
        for (const auto& [box, text] : c.typed)
            where += std::string(" ") + box + "=" + text;
        // A refusal must send nothing and show exactly one dialog. A silent refusal fails, and so
        // does a second dialog.
        if (c.sent.isEmpty()) {
            EXPECT_TRUE(fx.sentHexLines().isEmpty()) << where;
            EXPECT_EQ(fx.dialogs->shown.size(), 1) << where << ": the user is told the value does not fit";
        } else if (c.prefixOnly) {
            EXPECT_TRUE(fx.lastSentHex().startsWith(c.sent)) << where << " sent " << fx.lastSentHex().toStdString();
            // For example, the prefix "01 31 04 FF FF FF FF " is 21 characters, so the whole frame
            // must be 27.
            EXPECT_EQ(fx.lastSentHex().size(), c.sent.size() + 6) << where << ": two CRC bytes follow";
        } else {
            EXPECT_EQ(fx.lastSentHex(), c.sent) << where;
            EXPECT_EQ(fx.sentHexLines().size(), 1) << where;
        }
    }
}

QString H(const char* s)
{
    return QString::fromLatin1(s);
}

// With every box at its initial text, the value bytes read back those texts. 27 10 is 10000 from
// Text8 and 03 E8 is 1000 from Text9. C3 50 is 50000, Text41's 500 r/min in hundredths, and 01 F4
// is Text32's 500. Typing "0" in Text23 turns the leading address byte into 00, which changes the
// CRC as well. Text32 "-1" becomes FF FF FF FF and Combo8 "11111" becomes 1F.
TEST(MotionPanel, EveryButtonSendsItsRtuFrame)
{
    RunCases({
        {"Command18", {}, H("01 31 04 00 00 27 10 E4 1D ")},
        {"Command74", {}, H("01 50 04 00 00 27 10 EC 6C ")},
        {"Command19", {}, H("01 32 04 00 00 03 E8 FE AC ")},
        {"Command20", {}, H("01 33 04 00 00 27 10 E5 FF ")},
        {"Command21", {}, H("01 34 04 00 00 27 10 E4 48 ")},
        {"Command34", {}, H("01 68 04 00 00 C3 50 A2 24 ")},
        {"Command65", {}, H("01 35 04 00 00 27 10 E5 99 ")},
        {"Command22", {}, H("01 3D 00 30 90 ")},
        {"Command23", {}, H("01 3C 00 31 00 ")},
        {"Command22", {{"Text23", "0"}}, H("00 3D 00 61 50 ")},
        {"Command76", {{"Combo5", "1"}}, H("01 3E 01 01 A0 44 ")},
        {"Command7", {}, H("01 4E 01 00 60 5F ")},
        {"Command75", {}, H("01 4F 01 00 "), true},
        {"Command91", {}, H("01 44 04 00 00 01 F4 F5 53 ")},
        {"Command91", {{"Text32", "-1"}}, H("01 44 04 FF FF FF FF F4 D0 ")},
        {"Command92", {}, H("01 45 00 12 90 ")},
        {"Command93", {}, H("01 46 00 12 60 ")},
        {"Command88", {{"Combo8", "11111"}}, H("01 41 01 1F 11 94 ")},
        {"Command120", {}, H("01 70 05 01 00 00 27 10 D7 A9 ")},
    });
}

// Any framing text other than the RTU one, even "x", gives the ASCII form: a colon, the bytes as
// hex digits, an LRC, then CR LF. Worked example: 01+31+04+00+00+27+10 is 6D hex, and its two's
// complement 93 closes the first frame.
TEST(MotionPanel, AsciiFraming)
{
    RunCases({
        {"Command18", {{"Combo7", "Modbus ASC"}}, Ascii(":0131040000271093\r\n")},
        {"Command22", {{"Combo7", "x"}}, Ascii(":013D00C2\r\n")},
        {"Command76", {{"Combo7", "Modbus ASC"}, {"Combo5", "1"}}, Ascii(":013E0101BF\r\n")},
        {"Command92", {{"Combo7", "Modbus ASC"}}, Ascii(":014500BA\r\n")},
        {"Command120", {{"Combo7", "Modbus ASC"}}, Ascii(":017005010000271052\r\n")},
    });
}

// Signed 32-bit values go out in two's complement, so -10000 is FF FF D8 F0, and 2147483648 is
// refused. Fractions round half to even: 1.5 and 2.5 both give 2, and 3.5 gives 4. Text41 is
// rounded to a whole r/min before being scaled by 100, so 12.5 gives 1200 (04 B0) and 13.5 gives
// 1400 (05 78). 3000 is capped to 2000 (03 0D 40, that is 200000). -0.5 rounds to 0 and is sent,
// while -1 is refused.
TEST(MotionPanel, TypedValuesAndTheBytesSent)
{
    // Command19 sends Combo3 as a decimal byte ("10" gives 0A, "abc" gives 00, 256 is refused),
    // then Text9 in three bytes, so 16777215 (FF FF FF) fits and 16777216 does not. Combo5 is read
    // as hex up to its first non-hex character: "1x" gives 01, "x" or empty gives 00, and "100" is
    // refused. Combo8's first five characters map to IN5..IN1, high bit first, so "1x1" gives
    // 10+04 = 14 and "0000011" gives 00. Text23 and Text32 accept "&H" hex.
    RunCases({
        {"Command18", {{"Text8", "-1"}}, H("01 31 04 FF FF FF FF "), true},
        {"Command74", {{"Text8", "-10000"}}, H("01 50 04 FF FF D8 F0 "), true},
        {"Command18", {{"Text8", "2147483647"}}, H("01 31 04 7F FF FF FF "), true},
        {"Command18", {{"Text8", "2147483648"}}, QString()},
        {"Command20", {{"Text10", "1.5"}}, H("01 33 04 00 00 00 02 "), true},
        {"Command20", {{"Text10", "2.5"}}, H("01 33 04 00 00 00 02 "), true},
        // Three bytes carry the count: what they cannot carry is refused.
        {"Command19", {{"Combo3", "1"}, {"Text9", "-1000"}}, H("")},
        {"Command19", {{"Combo3", "1"}, {"Text9", "16777221"}}, H("")},
        {"Command19", {{"Combo3", "0"}, {"Text9", "16777216"}}, H("")},
        {"Command19", {{"Combo3", "0"}, {"Text9", "16777215"}}, H("01 32 04 00 FF FF FF "), true},
        {"Command19", {{"Combo3", "2"}}, H("01 32 04 02 00 03 E8 "), true},
        {"Command19", {{"Combo3", "abc"}}, H("01 32 04 00 00 03 E8 "), true},
        {"Command19", {{"Combo3", "10"}}, H("01 32 04 0A 00 03 E8 "), true},
        {"Command19", {{"Combo3", "256"}}, QString()},
        {"Command21", {{"Combo4", "0.5"}}, H("01 34 04 00 00 27 10 "), true},
        // r/min: hundredths, limited to 2000, 24-bit form; no negative speed
        // (its three bytes would read as a huge one).
        {"Command34", {{"Text41", "2000"}}, H("01 68 04 00 03 0D 40 "), true},
        {"Command34", {{"Text41", "3000"}}, H("01 68 04 00 03 0D 40 "), true},
        {"Command34", {{"Text41", "12.5"}}, H("01 68 04 00 00 04 B0 "), true},
        {"Command34", {{"Text41", "13.5"}}, H("01 68 04 00 00 05 78 "), true},
        {"Command34", {{"Text41", "0"}}, H("01 68 04 00 00 00 00 "), true},
        {"Command34", {{"Text41", "-0.5"}}, H("01 68 04 00 00 00 00 "), true},
        {"Command34", {{"Combo4", "1"}, {"Text41", "-5"}}, QString()},
        {"Command34", {{"Text41", "-1"}}, QString()},
        {"Command34", {{"Text41", "-21474837"}}, QString()},
        // Homing direction is hexadecimal.
        {"Command7", {{"Combo5", "a"}}, H("01 4E 01 0A "), true},
        {"Command7", {{"Combo5", "A"}}, H("01 4E 01 0A "), true},
        {"Command7", {{"Combo5", "10"}}, H("01 4E 01 10 "), true},
        {"Command7", {{"Combo5", "FF"}}, H("01 4E 01 FF "), true},
        {"Command7", {{"Combo5", "1x"}}, H("01 4E 01 01 "), true},
        {"Command7", {{"Combo5", "x"}}, H("01 4E 01 00 "), true},
        {"Command7", {{"Combo5", ""}}, H("01 4E 01 00 "), true},
        {"Command7", {{"Combo5", "100"}}, QString()},
        // Factor.
        {"Command91", {{"Text32", "2.5"}}, H("01 44 04 00 00 00 02 "), true},
        {"Command91", {{"Text32", "3.5"}}, H("01 44 04 00 00 00 04 "), true},
        {"Command91", {{"Text32", "abc"}}, H("01 44 04 00 00 00 00 "), true},
        {"Command91", {{"Text32", "&H10"}}, H("01 44 04 00 00 00 10 "), true},
        {"Command91", {{"Text32", "2147483648"}}, QString()},
        // Input pattern of Combo8: IN5..IN1, only "1" counts.
        {"Command88", {{"Combo8", "00001"}}, H("01 41 01 01 "), true},
        {"Command88", {{"Combo8", "10000"}}, H("01 41 01 10 "), true},
        {"Command88", {{"Combo8", "10100"}}, H("01 41 01 14 "), true},
        {"Command88", {{"Combo8", "1x1"}}, H("01 41 01 14 "), true},
        {"Command88", {{"Combo8", "1"}}, H("01 41 01 10 "), true},
        {"Command88", {{"Combo8", "0000011"}}, H("01 41 01 00 "), true},
        {"Command88", {{"Combo8", "abcde"}}, H("01 41 01 00 "), true},
        {"Command88", {{"Combo8", ""}}, H("01 41 01 00 "), true},
        {"Command120", {{"Text43", "2147483648"}}, QString()},
        {"Command120", {{"Text23", "256"}}, QString()},
        {"Command88", {{"Text23", "256"}}, QString()},
        {"Command88", {{"Text23", "-1"}}, QString()},
        {"Command88", {{"Text23", "&H10"}}, H("10 41 01 01 "), true},
    });
}

// Command88 clears Check2 before it reads Text23, so a refused address still leaves PLC mode. The
// dialog quotes the refused 256. Once the address is 1, the same click sends pattern 01 from
// Combo8's initial "00001".
TEST(MotionPanel, ReadBackWithAnAddressThatDoesNotFitStillLeavesThePlcMode)
{
    ConsoleFixture fx;
    fx.f->Check2->setChecked(true);
    fx.type("Text23", "256");
    fx.click("Command88");
    EXPECT_FALSE(fx.f->Check2->isChecked()) << "the PLC mode is left before any box is read";
    EXPECT_TRUE(fx.sentHexLines().isEmpty());
    ASSERT_EQ(fx.dialogs->shown.size(), 1);
    EXPECT_TRUE(fx.dialogs->shown[0].text.contains(QStringLiteral("256")));
    fx.type("Text23", "1");
    fx.click("Command88");
    EXPECT_EQ(fx.lastSentHex(), QStringLiteral("01 41 01 01 91 9C "));
}

// Command34 caps Text41 and writes "2000" back into the box before it reads Combo4. So when
// Combo4's "300" is then refused, the box already shows 2000, Option4 is already checked, and
// nothing is sent.
TEST(MotionPanel, RpmLimitIsWrittenBackBeforeTheDirectionIsRead)
{
    ConsoleFixture fx;
    fx.type("Text41", "2500");
    fx.click("Command34");
    EXPECT_EQ(fx.lastSentHex().left(3 * 7), QStringLiteral("01 68 04 00 03 0D 40 "));
    EXPECT_EQ(fx.text("Text41"), QStringLiteral("2000"));

    ConsoleFixture refused;
    refused.type("Text41", "2500");
    refused.type("Combo4", "300");
    refused.click("Command34");
    EXPECT_TRUE(refused.sentHexLines().isEmpty());
    EXPECT_EQ(refused.text("Text41"), QStringLiteral("2000"));
    EXPECT_TRUE(refused.f->Option4->isChecked());
}

// One fixture runs all these clicks, so each check sees the option left by the click before.
// Command18, Command7 and Command120 check Option4, and Command92 checks Option3. Command22,
// Command23 and Command91 keep whatever is checked.
TEST(MotionPanel, OptionSelectionPerButton)
{
    ConsoleFixture fx;
    fx.f->Option3->setChecked(true);
    fx.click("Command18");
    EXPECT_TRUE(fx.f->Option4->isChecked());
    fx.click("Command22");   // stops select nothing
    EXPECT_TRUE(fx.f->Option4->isChecked());
    fx.click("Command92");
    EXPECT_TRUE(fx.f->Option3->isChecked());
    fx.click("Command23");
    fx.click("Command91");   // nor does the factor
    EXPECT_TRUE(fx.f->Option3->isChecked());
    fx.click("Command7");
    EXPECT_TRUE(fx.f->Option4->isChecked());

    // The IO-substitution requests switch the PLC mapping off first.
    for (const char* b : {"Command88", "Command81"}) {
        // Check2 is set again on each round because each of these clicks clears it. With it left
        // on, a request would go out as a register read starting 01 03.
        fx.f->Check2->setChecked(true);
        fx.type("Text31", "3C 00");
        fx.click(QString::fromLatin1(b));
        EXPECT_FALSE(fx.f->Check2->isChecked()) << b;
        EXPECT_FALSE(fx.lastSentHex().startsWith(QStringLiteral("01 03"))) << b << ": not a register rendering";
    }
    fx.f->Check2->setChecked(true);
    // Command120 leaves Check2 as it finds it.
    fx.click("Command120");
    EXPECT_TRUE(fx.f->Check2->isChecked());
    EXPECT_TRUE(fx.f->Option4->isChecked());
}

// AddToListFlag -1 arms the list tail. A click with that tail appends its whole frame, still sends
// it, and resets the flag to 0. Command92 and Command88 neither append nor reset, so the flag
// waits for Command120.
TEST(MotionPanel, TailsPerButton)
{
    ConsoleFixture fx;
    fx.f->AddToListFlag = -1;
    fx.click("Command18");
    EXPECT_EQ(fx.listLines(), QStringList{QStringLiteral("01 31 04 00 00 27 10 E4 1D ")});
    EXPECT_EQ(fx.lastSentHex(), QStringLiteral("01 31 04 00 00 27 10 E4 1D "));

    // The factor steps have no list tail: the flag stays for the next one.
    fx.f->AddToListFlag = -1;
    fx.click("Command92");
    EXPECT_EQ(fx.lastSentHex(), QStringLiteral("01 45 00 12 90 "));
    EXPECT_EQ(fx.listLines().size(), 1);
    EXPECT_EQ(fx.f->AddToListFlag, -1);
    fx.click("Command88");   // nor does the read-back of the stored command
    EXPECT_EQ(fx.f->AddToListFlag, -1);
    fx.click("Command120");
    EXPECT_EQ(fx.listLines().size(), 2);
    EXPECT_EQ(fx.listLines().at(1), QStringLiteral("01 70 05 01 00 00 27 10 D7 A9 "));
    EXPECT_EQ(fx.f->AddToListFlag, 0);

    // A capture armed by hand is taken by the next member with a capture tail,
    // and the list flag waits.
    fx.f->IoReplaceFlag = -1;
    fx.f->AddToListFlag = -1;
    const int sent = int(fx.sentHexLines().size());
    fx.click("Command34");
    EXPECT_EQ(fx.text("Text31"), QStringLiteral("68 04 00 00 C3 50 "));
    EXPECT_EQ(fx.f->IoReplaceFlag, 0);
    EXPECT_EQ(fx.f->AddToListFlag, -1);
    EXPECT_EQ(int(fx.sentHexLines().size()), sent);
}

// Ten capture buttons, each paired with the code and data it writes into Text31. The address typed
// in Text23 never appears in them.
TEST(MotionPanel, CaptureButtonsWriteCodeToLastDataByteInEitherFraming)
{
    const std::pair<const char*, const char*> expected[] = {
        {"Command82", "31 04 00 00 27 10 "}, {"Command83", "32 04 00 00 03 E8 "}, {"Command84", "33 04 00 00 27 10 "},
        {"Command85", "34 04 00 00 27 10 "}, {"Command86", "4E 01 00 "},          {"Command87", "35 04 00 00 27 10 "},
        {"Command89", "3D 00 "},             {"Command90", "3C 00 "},             {"Command97", "45 00 "},
        {"Command98", "46 00 "},
    };
    ASSERT_EQ(MotionPanel::CaptureButtons().size(), std::size(expected));
    // Both framings must yield the same text, because the capture holds bare bytes rather than the
    // ASCII rendering.
    for (const char* framing : {"Modbus RTU", "Modbus ASC"}) {
        for (const auto& [button, text] : expected) {
            ConsoleFixture fx;
            fx.type("Combo7", QString::fromLatin1(framing));
            fx.type("Text23", "7");
            // Arming the list flag shows that a capture leaves it untouched.
            fx.f->AddToListFlag = -1;
            auto* b = fx.f->control<QPushButton>(QString::fromLatin1(button));
            ASSERT_NE(b, nullptr) << button;
            EXPECT_EQ(b->text(), QStringLiteral("↓"));
            EXPECT_EQ(b->toolTip(), QStringLiteral("添加IO取代命令"));
            fx.click(QString::fromLatin1(button));
            EXPECT_EQ(fx.text("Text31"), QString::fromLatin1(text)) << button << " " << framing;
            EXPECT_TRUE(fx.sentHexLines().isEmpty()) << button;
            EXPECT_TRUE(fx.listLines().isEmpty()) << button;
            EXPECT_EQ(fx.f->IoReplaceFlag, 0) << button;
            EXPECT_EQ(fx.f->AddToListFlag, -1) << button << ": the list flag stays";
        }
    }
}

// Command81 sends code 40 with length 4: the pattern byte 01 from Combo8's initial "00001",
// followed by the three captured bytes.
TEST(MotionPanel, CaptureThenDownloadStoresExactlyTheCapturedRequest)
{
    ConsoleFixture fx;
    fx.click("Command86");
    EXPECT_EQ(fx.text("Text31"), QStringLiteral("4E 01 00 "));
    fx.click("Command81");
    EXPECT_EQ(fx.lastSentHex(), QStringLiteral("01 40 04 01 4E 01 00 94 BB "));
    EXPECT_EQ(fx.sentHexLines().size(), 1);
}

// Command81 drops the spaces in Text31 and reads the rest in pairs of hex digits. Each pair is
// read up to its first non-hex character, and a lone last digit becomes its own byte. So "4E 1 00"
// gives 4E 10 00, "ABC" gives AB 0C, and "4G G4 -1" gives 04 00 00. The length counts the pattern
// byte plus these, so a blank box sends length 1.
TEST(MotionPanel, DownloadParsesTheCommandText)
{
    RunCases({
        {"Command81", {{"Text31", " "}}, H("01 40 01 01 C0 5C ")},
        {"Command81", {{"Text31", "4E 1 00"}}, H("01 40 04 01 4E 10 00 "), true},
        {"Command81", {{"Text31", "ABC"}}, H("01 40 03 01 AB 0C "), true},
        {"Command81", {{"Text31", "4G G4 -1"}}, H("01 40 04 01 04 00 00 "), true},
        {"Command81", {{"Text31", "3c00"}, {"Combo8", "11111"}}, H("01 40 03 1F 3C 00 "), true},
    });

    // Always RTU, whatever the framing text says.
    ConsoleFixture fx;
    fx.type("Text31", "4E 01 00");
    // Combo7 asks for ASCII, yet the stored request still goes out as an RTU frame with its CRC.
    fx.type("Combo7", "Modbus ASC");
    EXPECT_TRUE(fx.f->RunButton(QStringLiteral("Command81")));
    EXPECT_EQ(fx.lastSentHex(), QStringLiteral("01 40 04 01 4E 01 00 94 BB "));

    // An empty box sends nothing, but the PLC mapping is off all the same.
    ConsoleFixture empty;
    // An empty box sends nothing and shows no dialog, yet Check2 is still cleared, since that
    // happens before the box is read.
    empty.f->Check2->setChecked(true);
    empty.click("Command81");
    EXPECT_TRUE(empty.sentHexLines().isEmpty());
    EXPECT_FALSE(empty.f->Check2->isChecked());
    EXPECT_TRUE(empty.dialogs->shown.isEmpty());

    // The list tail.
    ConsoleFixture listed;
    listed.type("Text31", "4E 01 00");
    listed.f->AddToListFlag = -1;
    listed.click("Command81");
    EXPECT_EQ(listed.listLines(), QStringList{QStringLiteral("01 40 04 01 4E 01 00 94 BB ")});
}

// A download whose address or count does not fit one byte is refused with the
// usual notice instead of sending a wrong frame.
TEST(MotionPanel, DownloadRefusesWhatDoesNotFitAByte)
{
    // 254 byte pairs plus the pattern byte make a length of 255, the most one byte holds. The
    // frame is address, code, length, pattern, 254 bytes and the CRC: 260 bytes at three
    // characters each.
    const QString longest = QStringLiteral("AB").repeated(254);   // 1 + 254 = 255: fits
    ConsoleFixture fits;
    fits.type("Text31", longest);
    fits.click("Command81");
    ASSERT_EQ(fits.sentHexLines().size(), 1);
    EXPECT_TRUE(fits.lastSentHex().startsWith(QStringLiteral("01 40 FF 01 AB AB ")));
    EXPECT_EQ(fits.lastSentHex().size(), (4 + 254 + 2) * 3);

    // Each case breaks one byte: 255 command bytes (a length of 256), address 256, or address -1.
    // The refusal sends nothing, leaves the list and its armed flag alone, and shows one dialog.
    for (const auto& [box, text] : {std::pair{"Text31", longest + QStringLiteral("CD")}, std::pair{"Text23", QStringLiteral("256")},
                                    std::pair{"Text23", QStringLiteral("-1")}}) {
        ConsoleFixture fx;
        fx.type("Text31", QStringLiteral("4E 01 00"));
        fx.type(QString::fromLatin1(box), text);
        fx.f->AddToListFlag = -1;
        fx.click("Command81");
        EXPECT_TRUE(fx.sentHexLines().isEmpty()) << box;
        EXPECT_TRUE(fx.listLines().isEmpty()) << box;
        EXPECT_EQ(fx.f->AddToListFlag, -1) << box;
        EXPECT_EQ(fx.dialogs->shown.size(), 1) << box;
    }
}

// A capture whose target refuses its value must not stay armed: it would
// swallow the next request, an emergency stop say, instead of sending it.
TEST(MotionPanel, RefusedCaptureDisarmsTheFlag)
{
    // Command82 captures the Command18 request, but Text8's 2147483648 does not fit. Text31 keeps
    // its old text, IoReplaceFlag returns to 0, and one dialog shows.
    ConsoleFixture fx;
    fx.type("Text31", "45 00 ");
    fx.type("Text8", "2147483648");
    fx.click("Command82");
    EXPECT_EQ(fx.text("Text31"), QStringLiteral("45 00 "));
    EXPECT_EQ(fx.f->IoReplaceFlag, 0);
    EXPECT_TRUE(fx.sentHexLines().isEmpty());
    EXPECT_EQ(fx.dialogs->shown.size(), 1);

    // With the capture disarmed, the stop goes onto the wire and Text31 is left alone.
    fx.click("Command23");
    EXPECT_EQ(fx.lastSentHex(), QStringLiteral("01 3C 00 31 00 "));
    EXPECT_EQ(fx.text("Text31"), QStringLiteral("45 00 "));
}

// A 41 reply puts the bytes after its pattern byte into Text31, so 01 4E 01 00 shows as "4E 01 00
// ". The 70 reply's four bytes after its 01, 00 00 4E 20, read as 20000, written with a leading
// space.
TEST(MotionPanel, RepliesWriteTheSubstitutionBoxes)
{
    ConsoleFixture fx;
    const Bytes stored = ParseHexText(QStringLiteral("01 41 04 01 4E 01 00 12 34"));
    fx.f->CommRec(stored, int(stored.size()));
    EXPECT_EQ(fx.text("Text31"), QStringLiteral("4E 01 00 "));
    const Bytes speed = ParseHexText(QStringLiteral("01 70 05 01 00 00 4E 20 12 34"));
    fx.f->CommRec(speed, int(speed.size()));
    EXPECT_EQ(fx.text("Text43"), QStringLiteral(" 20000"));
}

// Combo8 holds the 31 non-zero five-bit patterns, from "00001" at index 0 to "11111" at index 30.
TEST(MotionPanel, CaptionsTooltipsAndInitialTexts)
{
    ConsoleFixture fx;
    const std::pair<const char*, const char*> texts[] = {
        {"Label20", "位置运动: 正/负方向脉冲数:"}, {"Label21", "方向:          脉冲数:"},
        {"Label24", "恒速运动: 正/负方向脉冲速度:"}, {"Label25", "方向+                 或脉冲:"},
        {"Label27", "运动中改变速度:  新速度            PLUS/S"},
        {"Text8", "10000"}, {"Text9", "1000"}, {"Text10", "10000"}, {"Text11", "10000"}, {"Text41", "500"},
        {"Text30", "10000"}, {"Text32", "500"}, {"Text31", ""}, {"Text43", "10000"},
        {"Combo3", "0"}, {"Combo4", "0"}, {"Combo5", "0"}, {"Combo8", "00001"},
        {"Command74", "绝对位置"}, {"Command18", "运动"}, {"Command19", "运动"}, {"Command20", "运动"},
        {"Command21", "运动"}, {"Command34", "转/分"}, {"Command65", "执行"}, {"Command22", "减速停止"},
        {"Command23", "立即停止"}, {"Command76", "归零1"}, {"Command7", "归零2"}, {"Command75", "归零3"},
        {"Command91", "固定加减速因子设定"}, {"Command92", "按因子加速1次"}, {"Command93", "按因子减速1次"},
        {"Command88", "?"}, {"Command81", "下载"}, {"Command120", "设定"},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(fx.text(QString::fromLatin1(name)), QString::fromUtf8(text)) << name;
    for (const char* a : {"Command38", "Command39", "Command40", "Command41", "Command68", "Command44", "Command45", "Command42"}) {
        auto* b = fx.f->control<QPushButton>(QString::fromLatin1(a));
        ASSERT_NE(b, nullptr) << a;
        EXPECT_EQ(b->text(), QStringLiteral(">"));
        EXPECT_EQ(b->toolTip(), QStringLiteral("加入高级命令"));
    }
    auto* combo8 = fx.f->control<QComboBox>(QStringLiteral("Combo8"));
    ASSERT_EQ(combo8->count(), 31);
    EXPECT_EQ(combo8->itemText(0), QStringLiteral("00001"));
    EXPECT_EQ(combo8->itemText(30), QStringLiteral("11111"));
}

} // namespace
} // namespace koriva
