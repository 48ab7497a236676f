// The reply decoder with the English texts: every description line the
// English network edition writes, the rate lines, the answering address and
// the motion-state legend. The texts are the drive's English documentation's.
#include "protocol/commandset.h"
#include "protocol/replydecoder.h"

#include <gtest/gtest.h>

#include <optional>

namespace koriva {
namespace {

// Options for the English edition. The motion legend stays on unless a test passes false;
// EveryCodeWritesItsEnglishLine passes false because the legend is the one write whose text
// depends on the language, and its writes are compared with the default decode.
DecoderOptions English(bool legend = true)
{
    DecoderOptions o;
    o.language = Language::English;
    o.motionLegend = legend;
    return o;
}

// Wraps the whole batch as a ByteView, so each test can pass a braced byte list. The options
// default to English with the legend on.
ReplyView Decode(const Bytes& batch, const DecoderOptions& o = English())
{
    return DecodeReply(ByteView(batch.data(), batch.size()), o);
}

// Returns the text of the first write to the named control, or nullopt when no write targets it.
// This lets a test tell an empty text from no write at all.
std::optional<QString> WriteTo(const ReplyView& v, const char* control)
{
    for (const ControlWrite& w : v.writes)
        if (w.control == QLatin1String(control))
            return w.text;
    return std::nullopt;
}

// One table row: the reply code in byte 1 and the English line the decoder must give it, without
// its line end.
struct LineCase {
    uint8_t code;
    const char* text;
};

// The line of each code whose line carries no value, as the English edition
// writes it (nine bytes: address, code, length, four data bytes, two CRC bytes).
const LineCase kLines[] = {
    {0x20, "Hand command:"},
    {0x22, "Change address"},
    {0x24, "Change baud rate setting"},
    {0x25, "Set star speed"},
    {0x26, "Query star speed"},
    {0x27, "Set max speed"},
    {0x28, "Query max speed"},
    {0x29, "Set end speed"},
    {0x2A, "Query end speed"},
    {0x2B, "Set add speed"},
    {0x2C, "Query add speed"},
    {0x2D, "Set dec speed"},
    {0x2E, "Query dec speed"},
    {0x2F, "Set find zero speed"},
    {0x30, "Query find zero speed"},
    {0x31, "Set 32bit motion pulses and start moving:"},
    {0x32, "Set 24bit motion pulses and start moving:"},
    {0x33, "Set 32bit motion speed and star constant moving"},
    {0x34, "Set 24bit motion speed and star constant moving"},
    {0x35, "Changing speed during moving"},
    {0x67, "Query DIV setting"},
    {0x68, "Set the speed per minute, and star moving"},
    {0x69, "Query the speed per minute"},
    {0x36, "Query the motion speed pulses "},
    {0x37, "Query opened-loop absolute position"},
    {0x58, "Query closed-loop absolute position"},
    {0x5A, "Query opened-loop last move position"},
    {0x60, "Query the closed-loop electronic gear"},
    {0x62, "Query the closed-loop electronic gear"},
    {0x64, "Query the closed-loop ERR NO"},
    {0x38, "Set the opened-loop absolute position = 0"},
    {0x39, "Query the opened-loop last move position"},
    {0x3A, "Set the opened-loop last move position = 0"},
    {0x3B, "Query moving state and IO state"},
    {0x42, "Query IN1-5 state"},
    {0x3C, "Emergency stop command"},
    {0x3D, "Deceleration stop command"},
    {0x3E, "Find zero command"},
    {0x44, "Set variable factor command"},
    {0x45, "Quantitative acceleration command"},
    {0x46, "Quantitative reduction command"},
    {0x47, "Save current setting or return factory setting command:"},
    {0x40, "Set IO to replace command"},
    {0x70, "Set or read the IO instead of the command"},
    {0x41, "read the IO instead of the command"},
};

TEST(EnglishReplies, EveryCodeWritesItsEnglishLine)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.code);
        // Address 1, length 4 and data 00 00 00 07, followed by two unchecked trailing bytes, make
        // a nine-byte batch. That is long enough for each value query to write its value as well
        // as its line.
        const ReplyView v = Decode({0x01, c.code, 0x04, 0x00, 0x00, 0x00, 0x07, 0xA5, 0x5A}, English(false));
        // Each line ends in LF then CR, in that order. The texts are compared character for
        // character, including the blank at the end of the 0x36 line.
        EXPECT_EQ(v.descriptionLine, QString::fromLatin1(c.text) + QStringLiteral("\n\r"));
        // Values are written as in the Chinese editions.
        const ReplyView zh = DecodeReply(Bytes{0x01, c.code, 0x04, 0x00, 0x00, 0x00, 0x07, 0xA5, 0x5A});
        // The same batch is decoded again with default options. The writes, in order, and both
        // dumps must match, so the language changes only the description line.
        EXPECT_EQ(v.writes.size(), zh.writes.size());
        for (size_t i = 0; i < v.writes.size() && i < zh.writes.size(); ++i) {
            EXPECT_EQ(v.writes[i].control, zh.writes[i].control);
            EXPECT_EQ(v.writes[i].text, zh.writes[i].text);
        }
        EXPECT_EQ(v.hexLine, zh.hexLine);
        EXPECT_EQ(v.ascLine, zh.ascLine);
    }
}

TEST(EnglishReplies, AnsweringAddressFollowsItsLine)
{
    // Three bytes (address, code 0x21 and length) are the shortest batch that is dispatched. The
    // address 5 becomes both the number in the line and the Text7 text, where a leading blank
    // stands in the sign position.
    const ReplyView v = Decode({0x05, 0x21, 0x00});
    EXPECT_EQ(v.descriptionLine, QStringLiteral("The current address is: 5\n\r"));
    EXPECT_EQ(WriteTo(v, "Text7"), QStringLiteral(" 5"));
}

TEST(EnglishReplies, RateLinesCarryTheCodeFrom19200Up)
{
    const char* rates[] = {"300", "600", "1200", "2400", "4800", "9600", "14400",
                           "19200", "38400", "56000", "57600", "115200", "128000"};
    // Codes 1 to 13 index the rate list. Code 12, for example, gives the line "The baud rate
    // setting = 115200 12", while Combo6 gets "115200" alone.
    for (int code = 1; code <= 13; ++code) {
        SCOPED_TRACE(code);
        const ReplyView v = Decode({0x01, 0x23, 0x01, uint8_t(code), 0xA5, 0x5A});
        QString line = QStringLiteral("The baud rate setting = ") + QLatin1String(rates[code - 1]);
        // Only from code 8, 19200, onward does the line also carry the code after a blank.
        if (code >= 8)
            line += QLatin1Char(' ') + QString::number(code);
        EXPECT_EQ(v.descriptionLine, line + QStringLiteral("\n\r"));
        EXPECT_EQ(WriteTo(v, "Combo6"), QLatin1String(rates[code - 1]));
    }
    // Codes 0 and 14 lie just outside the table, so neither a line nor a Combo6 write appears.
    for (uint8_t none : {0, 14}) {
        const ReplyView v = Decode({0x01, 0x23, 0x01, none, 0xA5, 0x5A});
        EXPECT_TRUE(v.descriptionLine.isEmpty()) << int(none);
        EXPECT_FALSE(WriteTo(v, "Combo6").has_value());
    }
}

TEST(EnglishReplies, LegendFollowsTheMotorFromEightBytesOn)
{
    // The legends put two blanks between LL and RL. Run is followed by two blanks where Stop has
    // one.
    const QString stop = QStringLiteral("Stop LL") + QString(2, QLatin1Char(' ')) + QStringLiteral("RL Zero");
    const QString run = QStringLiteral("Run") + QString(2, QLatin1Char(' ')) + QStringLiteral("LL")
        + QString(2, QLatin1Char(' ')) + QStringLiteral("RL Zero");
    // Eight bytes (address, code, length, four data bytes and one more) are enough for the legend.
    // A first data byte of 0 gives Stop, and 1 or 2 give Run.
    EXPECT_EQ(WriteTo(Decode({0x01, 0x3B, 0x04, 0x00, 0x01, 0x01, 0x01, 0xA5}), "Label41"), stop);
    EXPECT_EQ(WriteTo(Decode({0x01, 0x3B, 0x04, 0x01, 0x00, 0x01, 0x00, 0xA5}), "Label41"), run);
    EXPECT_EQ(WriteTo(Decode({0x01, 0x3B, 0x04, 0x02, 0x00, 0x01, 0x00, 0xA5}), "Label41"), run);
    // Fewer than eight bytes: the line only.
    const ReplyView shortReply = Decode({0x01, 0x3B, 0x04, 0x00, 0x01, 0x01, 0x01});
    EXPECT_EQ(shortReply.descriptionLine, QStringLiteral("Query moving state and IO state\n\r"));
    EXPECT_FALSE(WriteTo(shortReply, "Label41").has_value());
    EXPECT_TRUE(shortReply.lamps.empty());
    // MotionLegend gives the same texts directly: true for stopped, false for running.
    EXPECT_EQ(MotionLegend(true, Language::English), stop);
    EXPECT_EQ(MotionLegend(false, Language::English), run);
}

TEST(EnglishReplies, GearQueriesShareTheirLineAndKeepTheirBoxes)
{
    // 0x60 and 0x62 share one English line but write different controls. The denominator's FF FF
    // FF FF is read signed and gives -1.
    const ReplyView num = Decode({0x01, 0x60, 0x04, 0x00, 0x00, 0x00, 0x03, 0xA5, 0x5A});
    const ReplyView den = Decode({0x01, 0x62, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0xA5, 0x5A});
    EXPECT_EQ(num.descriptionLine, den.descriptionLine);
    EXPECT_EQ(WriteTo(num, "Text4"), QStringLiteral(" 3"));
    EXPECT_EQ(WriteTo(den, "Text39"), QStringLiteral("-1"));
}

TEST(EnglishReplies, ShortBatchesAndUnknownCodesGetTheDumpsOnly)
{
    // None of these is dispatched. Each has fewer than three bytes, or a byte 1 of 0x03, 0x10 or
    // 0x3F, which the decoder gives no line, yet the dumps are still made.
    for (const Bytes& b : {Bytes{}, Bytes{0x01}, Bytes{0x01, 0x20}, Bytes{0x01, 0x03, 0x04, 0, 0, 0, 0, 1, 2},
             Bytes{0x01, 0x10, 0x00, 0x3F, 0x00, 0x02, 1, 2}, Bytes{0x01, 0x3F, 0x04, 0, 0, 0, 0, 1, 2}}) {
        const ReplyView v = Decode(b);
        EXPECT_TRUE(v.descriptionLine.isEmpty());
        EXPECT_TRUE(v.writes.empty());
        EXPECT_TRUE(v.hexLine.startsWith(QStringLiteral("RecHex:")));
        EXPECT_TRUE(v.ascLine.startsWith(QStringLiteral("RecAsc:")));
    }
    // Three bytes are dispatched.
    EXPECT_EQ(Decode({0x01, 0x20, 0x00}).descriptionLine, QStringLiteral("Hand command:\n\r"));
}

TEST(EnglishReplies, TextFramesAreDescribedInEnglishToo)
{
    const DecoderOptions o = English();
    // Two whole text frames arrive in one batch. Each is decoded, and the later frame's line is
    // put first, so the baud line precedes the address line.
    const QByteArray text(":012100DE\r\n:0123010CCF\r\n");
    const ReplyView v = DecodeReply(ByteView(reinterpret_cast<const uint8_t*>(text.constData()), size_t(text.size())), o);
    EXPECT_EQ(v.descriptionLine, QStringLiteral("The baud rate setting = 115200 12\n\rThe current address is: 1\n\r"));
}

TEST(EnglishReplies, EveryCodeWithAChineseReplyLineHasAnEnglishOne)
{
    // Walks the whole command table, so a code given a reply line in one language cannot lack one
    // in the other.
    for (const CommandInfo& c : CommandTable()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplyDescription(c, Language::Chinese).isEmpty(), ReplyDescription(c, Language::English).isEmpty());
    }
}

} // namespace
} // namespace koriva
