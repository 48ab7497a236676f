/*
 * Checks how DecodeReply turns one received batch into a ReplyView: a description line, text
 * writes to named controls, lamp colours, and the RecHex and RecAsc dumps that every batch gets.
 * Batches are built either as RTU bytes, with Rtu appending two bytes that are never checked, or
 * as colon-framed text through test::AsciiFrameBytes and Chars. The cases pin down the shortest
 * batch each code needs before it writes a value, which values are read signed, and how text
 * frames are found, split and decoded. They also check that a batch which is not all whole frames
 * is read by its byte 1, and test DecodeAsciiFrame and ReadTextFrames on their own.
 */
#include "protocol/replydecoder.h"

#include "common/colours.h"
#include "support/asciiframe.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace koriva {
namespace {

// Short names for the two lamp colours the decoder writes, so the expected maps stay readable.
constexpr uint32_t W = kWindowTextColour;
constexpr uint32_t R = kRedColour;

// Two arbitrary trailing bytes where an RTU reply carries its CRC: the
// decoder checks no CRC.
Bytes Rtu(Bytes body)
{
    body.push_back(0xA5);
    body.push_back(0x5A);
    return body;
}

// Builds the text form of body through the shared test helper. lowerCase picks lower-case hex
// digits, and lrcError is handed on unchanged.
Bytes Ascii(const Bytes& body, bool lowerCase = false, int lrcError = 0)
{
    return test::AsciiFrameBytes(body, lowerCase, lrcError);
}

// Writes each byte as two upper-case hex digits and a blank, e.g. {0x01, 0x21} gives "01 21 ".
// This is the form the RecHex dump uses, so expected dumps and failure messages can be built from
// a batch.
QString FormatHexLineForTest(const Bytes& bytes)
{
    QString s;
    for (uint8_t b : bytes)
        s += QString::asprintf("%02X ", b);
    return s;
}

// Takes the characters of a C string up to, but not including, its terminator, so text frames
// reach the decoder as raw bytes.
Bytes Chars(const char* text)
{
    Bytes out;
    for (const char* p = text; *p != 0; ++p)
        out.push_back(uint8_t(*p));
    return out;
}

// Keeps the last write to the named control, so if one batch writes a control twice the later text
// is the one checked. nullopt means there was no write at all.
std::optional<QString> WriteTo(const ReplyView& v, const char* control)
{
    std::optional<QString> found;
    for (const ControlWrite& w : v.writes)
        if (w.control == QLatin1String(control))
            found = w.text;
    return found;
}

// Collapses the lamp writes into a map keyed by lamp name. A repeated lamp keeps only its last
// colour, which is why tests also compare lamps.size().
std::map<QString, uint32_t> Lamps(const ReplyView& v)
{
    std::map<QString, uint32_t> m;
    for (const LampWrite& l : v.lamps)
        m[l.lamp] = l.colour;
    return m;
}

// Description lines end in LF then CR, in that order.
QString Line(const char* text)
{
    return QString::fromUtf8(text) + QStringLiteral("\n\r");
}

TEST(ReplyDecoder, AddressReplyGivesExactLogLines)
{
    const Bytes batch{0x01, 0x21, 0x00};
    // Three bytes carry no data and no CRC, yet the reply is decoded in full.
    const ReplyView v = DecodeReply(batch);
    EXPECT_EQ(v.descriptionLine, QString::fromUtf8("查询设备地址:当前地址为 1\n\r"));
    // The hex dump follows each byte with a blank, so a blank stands before the final newline.
    EXPECT_EQ(v.hexLine, QStringLiteral("RecHex:01 21 00 \n"));
    // The ASCII dump holds each byte as the character with that code, the 0 byte included, and
    // then a newline.
    QString asc = QStringLiteral("RecAsc:");
    asc += QChar(1);
    asc += QChar('!');
    asc += QChar(0);
    asc += QChar('\n');
    EXPECT_EQ(v.ascLine, asc);
    ASSERT_EQ(v.writes.size(), 1u);
    EXPECT_EQ(v.writes[0].control, "Text7");
    // Non-negative numbers get a leading blank where a minus sign would go.
    EXPECT_EQ(v.writes[0].text, " 1");
    EXPECT_TRUE(v.lamps.empty());

    // Byte 0 is read unsigned, so 0xFF gives 255.
    const ReplyView high = DecodeReply(Rtu({0xFF, 0x21, 0x00}));
    EXPECT_EQ(high.descriptionLine, Line("查询设备地址:当前地址为 255"));
    EXPECT_EQ(WriteTo(high, "Text7"), " 255");
}

// One value query: the batch, its expected line, the control it should write and the expected
// text, or nullopt when the batch is too short for the value.
struct ValueCase {
    Bytes batch;
    const char* description;     // description line without LF CR
    const char* control;
    std::optional<QString> text; // nullopt: the control is not written
};

TEST(ReplyDecoder, ValueCases)
{
    // Four data bytes are read big-endian, so 00 00 27 10 is 0x2710, 10000. Speed queries read
    // them unsigned, so FF FF FF FF gives 4294967295. Position and gear queries read them signed,
    // so the same bytes give -1 and 80 00 00 00 gives -2147483648.
    const ValueCase cases[] = {
        {Rtu({0x01, 0x26, 0x04, 0x00, 0x00, 0x27, 0x10}), "查询运动初速度:", "Text27", " 10000"},
        {Rtu({0x01, 0x26, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}), "查询运动初速度:", "Text27", " 4294967295"},
        {Rtu({0x01, 0x26, 0x04, 0x80, 0x00, 0x00, 0x01}), "查询运动初速度:", "Text27", " 2147483649"},
        // 7 bytes: all data but no CRC; the value needs 8.
        {{0x01, 0x26, 0x04, 0x00, 0x00, 0x27, 0x10}, "查询运动初速度:", "Text27", std::nullopt},
        {{0x01, 0x26, 0x04}, "查询运动初速度:", "Text27", std::nullopt},
        {Rtu({0x01, 0x28, 0x04, 0x00, 0x00, 0x00, 0x01}), "查询运动最大速度:", "Text26", " 1"},
        {Rtu({0x01, 0x2A, 0x04, 0x00, 0x00, 0x00, 0x02}), "查询运动末速度:", "Text25", " 2"},
        {Rtu({0x01, 0x2C, 0x04, 0x00, 0x00, 0x00, 0x03}), "查询运动加速度:", "Text24", " 3"},
        {Rtu({0x01, 0x2E, 0x04, 0x00, 0x00, 0x00, 0x04}), "查询运动减速度:", "Text6", " 4"},
        {Rtu({0x01, 0x30, 0x04, 0x00, 0x00, 0x00, 0x00}), "查询归零运动速度:", "Text28", " 0"},
        {Rtu({0x01, 0x36, 0x04, 0x00, 0x01, 0x00, 0x00}), "查询运动速度:", "Text17", " 65536"},
        {Rtu({0x01, 0x37, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}), "查询运动绝对位置:", "Text18", "-1"},
        {Rtu({0x01, 0x37, 0x04, 0x80, 0x00, 0x00, 0x00}), "查询运动绝对位置:", "Text18", "-2147483648"},
        {Rtu({0x01, 0x37, 0x04, 0x7F, 0xFF, 0xFF, 0xFF}), "查询运动绝对位置:", "Text18", " 2147483647"},
        {Rtu({0x01, 0x39, 0x04, 0xFF, 0xFF, 0xFF, 0xFB}), "查询运动相对位置:", "Text19", "-5"},
        {Rtu({0x01, 0x58, 0x04, 0xFF, 0xFF, 0xFF, 0xFE}), "查询闭环绝对位置:", "Text37", "-2"},
        {Rtu({0x01, 0x5A, 0x04, 0x00, 0x00, 0x03, 0xE8}), "查询闭环相对位置:", "Text38", " 1000"},
        {Rtu({0x01, 0x60, 0x04, 0x80, 0x00, 0x00, 0x01}), "查询闭环齿轮分子:", "Text4", "-2147483647"},
        {Rtu({0x01, 0x62, 0x04, 0x00, 0x00, 0x00, 0x07}), "查询闭环齿轮分母:", "Text39", " 7"},
        {{0x01, 0x62, 0x04, 0x00, 0x00, 0x00, 0x07}, "查询闭环齿轮分母:", "Text39", std::nullopt},
        {Rtu({0x01, 0x64, 0x04, 0xC8, 0x00, 0x00, 0x00}), "查询闭环错误代码:", "Text40", " 200"},
        {{0x01, 0x64, 0x04, 0xC8, 0x00, 0x00, 0x00}, "查询闭环错误代码:", "Text40", std::nullopt},
        {{0x01, 0x67, 0x01, 0x10, 0x00}, "查询细分设定参数:", "Text42", " 16"},
        {{0x01, 0x67, 0x01, 0x10}, "查询细分设定参数:", "Text42", std::nullopt},
        {Rtu({0x01, 0x69, 0x04, 0x00, 0x00, 0x00, 0x96}), "查询每分钟转速:", "Text20", " 2"},    // 150
        {Rtu({0x01, 0x69, 0x04, 0x00, 0x00, 0x00, 0xFA}), "查询每分钟转速:", "Text20", " 2"},    // 250
        {Rtu({0x01, 0x69, 0x04, 0x00, 0x00, 0x01, 0x5E}), "查询每分钟转速:", "Text20", " 4"},    // 350
        {Rtu({0x01, 0x69, 0x04, 0x00, 0x00, 0x00, 0x95}), "查询每分钟转速:", "Text20", " 1"},    // 149
        {Rtu({0x01, 0x69, 0x04, 0x00, 0x00, 0x00, 0x97}), "查询每分钟转速:", "Text20", " 2"},    // 151
        {Rtu({0x01, 0x69, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}), "查询每分钟转速:", "Text20", " 42949673"},
        {Rtu({0x01, 0x70, 0x05, 0x03, 0x00, 0x00, 0x27, 0x10}), "设置或读取IO取代命令最大速度:", "Text43", " 10000"},
        {{0x01, 0x70, 0x05, 0x03, 0x00, 0x00, 0x27, 0x10}, "设置或读取IO取代命令最大速度:", "Text43", std::nullopt},
    };
    // The shorter batches show each code's minimum. 0x26 needs eight bytes, though seven hold all
    // its data. 0x67 needs five, 0x62 and 0x64 need more than seven, and 0x70 needs more than
    // eight. Below that, only the line is written.
    for (const ValueCase& c : cases) {
        const ReplyView v = DecodeReply(c.batch);
        const QString where = FormatHexLineForTest(c.batch);
        EXPECT_EQ(v.descriptionLine, Line(c.description)) << where.toStdString();
        // For 0x69 the expected text is the value divided by 100, rounded to nearest with halves
        // going to even: 150 gives 2, 250 gives 2, 350 gives 4 and 149 gives 1. For 0x64 only the
        // first data byte counts (C8 gives 200). For 0x70 the data byte before the last four is
        // skipped.
        EXPECT_EQ(WriteTo(v, c.control), c.text) << where.toStdString();
        // Exactly one write or none, so a stray write to another control also fails the case.
        EXPECT_EQ(v.writes.size(), c.text ? 1u : 0u) << where.toStdString();
        EXPECT_TRUE(v.lamps.empty());
    }
}

TEST(ReplyDecoder, LogOnlyAndUndecodedCodes)
{
    const struct {
        Bytes batch;
        const char* description; // nullptr: dumps only
    } cases[] = {
        {Rtu({0x01, 0x20, 0x00}), "请求握手命令:"},
        {Rtu({0x01, 0x33, 0x04, 0, 0, 0, 1}), "设置32位运动脉冲速度，并恒速运动:"},
        {Rtu({0x01, 0x40, 0x00}), "设置IO取代命令:"},
        {Rtu({0x01, 0x44, 0x00}), "设置变速因子命令:"},
        {Rtu({0x01, 0x47, 0x00}), "出厂设置命令:"},
        {Rtu({0x01, 0x68, 0x00}), "设置每分钟转速，并恒速运动:"},
        {{0x01, 0x22, 0x01}, "更改设备地址:"},
        {Rtu({0x01, 0x50, 0x04, 0, 0, 0x27, 0x10}), nullptr},
        {Rtu({0x01, 0x3F, 0x00}), nullptr},
        {Rtu({0x01, 0x43, 0x00}), nullptr},
        {Rtu({0x01, 0x4B, 0x00}), nullptr},
        {Rtu({0x01, 0x61, 0x04, 0, 0, 0, 1}), nullptr},
        {Rtu({0x01, 0x4D, 0x00}), nullptr},
        {Rtu({0x01, 0x03, 0x02, 0x00, 0x01}), nullptr},
        {Rtu({0x01, 0x71, 0x00}), nullptr},
        {{0x01, 0x21}, nullptr},
        {{0x01}, nullptr},
    };
    // Log-only codes keep their line even at three bytes, as 0x22 shows without any trailing
    // bytes. Codes the decoder does not handle, and batches under three bytes such as 01 21, give
    // an empty line.
    for (const auto& c : cases) {
        const ReplyView v = DecodeReply(c.batch);
        const std::string where = FormatHexLineForTest(c.batch).toStdString();
        EXPECT_EQ(v.descriptionLine, c.description ? Line(c.description) : QString()) << where;
        EXPECT_TRUE(v.writes.empty()) << where;
        EXPECT_TRUE(v.lamps.empty()) << where;
        // Dumps are made for every batch, whatever its code.
        EXPECT_EQ(v.hexLine, "RecHex:" + FormatHexLineForTest(c.batch) + "\n") << where;
        // The ASCII dump is the seven characters of RecAsc:, one character per byte and a newline,
        // so its length is the batch size plus 8.
        EXPECT_EQ(v.ascLine.size(), qsizetype(c.batch.size()) + 8) << where;
    }

    // An empty batch still gets both dump prefixes, each followed only by the newline.
    const ReplyView empty = DecodeReply({});
    EXPECT_EQ(empty.hexLine, "RecHex:\n");
    EXPECT_EQ(empty.ascLine, "RecAsc:\n");
    EXPECT_TRUE(empty.descriptionLine.isEmpty());
}

TEST(ReplyDecoder, BaudRateCase)
{
    const struct {
        Bytes batch;
        const char* description; // nullptr: no description line and no write
        const char* combo6;
    } cases[] = {
        {Rtu({0x01, 0x23, 0x01, 0x06}), "查询当前波特率:当前波特率设置为:9600", "9600"},
        {Rtu({0x01, 0x23, 0x01, 0x01}), "查询当前波特率:当前波特率设置为:300", "300"},
        {Rtu({0x01, 0x23, 0x01, 0x07}), "查询当前波特率:当前波特率设置为:14400", "14400"},
        {Rtu({0x01, 0x23, 0x01, 0x08}), "查询当前波特率:当前波特率设置为:19200 8", "19200"},
        {Rtu({0x01, 0x23, 0x01, 0x0C}), "查询当前波特率:当前波特率设置为:115200 12", "115200"},
        {Rtu({0x01, 0x23, 0x01, 0x0D}), "查询当前波特率:当前波特率设置为:128000 13", "128000"},
        {{0x01, 0x23, 0x01, 0x06}, "查询当前波特率:当前波特率设置为:9600", "9600"},
        {Rtu({0x01, 0x23, 0x01, 0x00}), nullptr, nullptr},
        {Rtu({0x01, 0x23, 0x01, 0x0E}), nullptr, nullptr},
        {Rtu({0x01, 0x23, 0x01, 0xFF}), nullptr, nullptr},
        {{0x01, 0x23, 0x01}, nullptr, nullptr},
    };
    // Byte 3 holds the rate code. The trailing RTU bytes are not needed, so four bytes decode
    // while three give nothing.
    for (const auto& c : cases) {
        const ReplyView v = DecodeReply(c.batch);
        const std::string where = FormatHexLineForTest(c.batch).toStdString();
        // An out-of-range code (0, 14 or 255) is handled like a too-short batch: no line and no
        // write.
        if (c.description == nullptr) {
            EXPECT_TRUE(v.descriptionLine.isEmpty()) << where;
            EXPECT_TRUE(v.writes.empty()) << where;
        } else {
            EXPECT_EQ(v.descriptionLine, Line(c.description)) << where;
            EXPECT_EQ(WriteTo(v, "Combo6"), QString::fromUtf8(c.combo6)) << where;
            EXPECT_EQ(v.writes.size(), 1u) << where;
        }
        // The hex dump is made even when nothing is decoded.
        EXPECT_FALSE(v.hexLine.isEmpty());
    }
}

TEST(ReplyDecoder, MotionStateLampsAndLegend)
{
    const struct {
        Bytes batch;
        std::map<QString, uint32_t> lamps; // empty: no lamp written
        const char* legend;                // with the legend option; nullptr: not written
    } cases[] = {
        {Rtu({0x01, 0x3B, 0x04, 0x00, 0x01, 0x01, 0x01}),
         {{"Shape1", W}, {"Shape2", W}, {"Shape3", W}, {"Shape4", W}}, "停止左限右限零点"},
        {Rtu({0x01, 0x3B, 0x04, 0x01, 0x00, 0x01, 0x00}),
         {{"Shape1", R}, {"Shape2", R}, {"Shape3", W}, {"Shape4", R}}, "运动左限右限零点"},
        {Rtu({0x01, 0x3B, 0x04, 0x02, 0x02, 0xFF, 0x01}),
         {{"Shape1", R}, {"Shape2", R}, {"Shape3", R}, {"Shape4", W}}, "运动左限右限零点"},
        {{0x01, 0x3B, 0x04, 0x00, 0x01, 0x01, 0x01, 0x00},
         {{"Shape1", W}, {"Shape2", W}, {"Shape3", W}, {"Shape4", W}}, "停止左限右限零点"},
        {{0x01, 0x3B, 0x04, 0x00, 0x01, 0x01, 0x01}, {}, nullptr},
        {{0x01, 0x3B, 0x04, 0x00}, {}, nullptr},
    };
    // Eight bytes are enough for the lamps and the legend; seven or fewer give only the line.
    // Shape1 is W only when data byte 0 is 0. Shape2 to Shape4 are W only for a data byte of 1, so
    // 00, 02 and FF all give R.
    for (const auto& c : cases) {
        const std::string where = FormatHexLineForTest(c.batch).toStdString();
        // Each batch is decoded with and without the legend option, and the line and lamps must
        // not depend on it.
        for (bool legend : {false, true}) {
            DecoderOptions options;
            options.motionLegend = legend;
            const ReplyView v = DecodeReply(c.batch, options);
            EXPECT_EQ(v.descriptionLine, Line("查询运动状态:")) << where;
            EXPECT_EQ(Lamps(v), c.lamps) << where;
            EXPECT_EQ(v.lamps.size(), c.lamps.size()) << where;
            // The legend is a single write to Label41. It is made only when the option is on and
            // the batch is long enough for lamps. Its text follows data byte 0, so 01 and 02 give
            // the same legend.
            if (legend && c.legend != nullptr) {
                ASSERT_EQ(v.writes.size(), 1u) << where;
                EXPECT_EQ(v.writes[0].control, "Label41");
                EXPECT_EQ(v.writes[0].text, QString::fromUtf8(c.legend)) << where;
            } else {
                EXPECT_TRUE(v.writes.empty()) << where;
            }
        }
    }
}

TEST(ReplyDecoder, InputLamps)
{
    // Code 0x42 carries five input bytes, one for each lamp from Shape5 to Shape9. A byte of 1
    // gives W, and any other value (0, 2 or FF) gives R.
    const ReplyView v = DecodeReply(Rtu({0x01, 0x42, 0x05, 0x01, 0x00, 0x01, 0x00, 0x01}));
    EXPECT_EQ(v.descriptionLine, Line("查询 IN 1-5 状态:"));
    const std::map<QString, uint32_t> expected{
        {"Shape5", W}, {"Shape6", R}, {"Shape7", W}, {"Shape8", R}, {"Shape9", W}};
    EXPECT_EQ(Lamps(v), expected);
    EXPECT_EQ(v.lamps.size(), 5u);
    EXPECT_TRUE(v.writes.empty());

    // Eight bytes without trailing CRC bytes still light all five lamps.
    const ReplyView other = DecodeReply(Bytes{0x01, 0x42, 0x05, 0x02, 0xFF, 0x01, 0x01, 0x00});
    const std::map<QString, uint32_t> expectedOther{
        {"Shape5", R}, {"Shape6", R}, {"Shape7", W}, {"Shape8", W}, {"Shape9", R}};
    EXPECT_EQ(Lamps(other), expectedOther);

    // Seven bytes leave the fifth input byte missing, so only the line is written.
    const ReplyView shortReply = DecodeReply(Bytes{0x01, 0x42, 0x05, 0x01, 0x01, 0x01, 0x01});
    EXPECT_EQ(shortReply.descriptionLine, Line("查询 IN 1-5 状态:"));
    EXPECT_TRUE(shortReply.lamps.empty());
}

TEST(ReplyDecoder, StoredIoReplaceCommand)
{
    const struct {
        Bytes batch;
        const char* text31;
    } cases[] = {
        {Rtu({0x01, 0x41, 0x07, 0x03, 0x31, 0x04, 0x00, 0x00, 0x27, 0x10}), "31 04 00 00 27 10 "},
        {{0x01, 0x41, 0x03}, ""},
        {{0x01, 0x41, 0x03, 0x01}, ""},
        {{0x01, 0x41, 0x03, 0x01, 0xAA, 0xBB}, ""},
        {{0x01, 0x41, 0x03, 0x01, 0x3C, 0xAA, 0xBB}, "3C "},
    };
    // Text31 gets the bytes from index 4 up to, but not including, the last two, each as hex
    // followed by a blank; the length byte is not consulted. So 01 41 03 01 3C AA BB gives "3C ",
    // and 01 41 03 01 AA BB gives an empty text that is still written.
    for (const auto& c : cases) {
        const ReplyView v = DecodeReply(c.batch);
        const std::string where = FormatHexLineForTest(c.batch).toStdString();
        EXPECT_EQ(v.descriptionLine, Line("读取IO取代命令:")) << where;
        EXPECT_EQ(WriteTo(v, "Text31"), QString::fromUtf8(c.text31)) << where;
        EXPECT_EQ(v.writes.size(), 1u) << where;
    }
}

TEST(ReplyDecoderAsciiFrame, DecodesOnlyOneWellFormedFrame)
{
    // The returned bytes include the LRC as the last one; the CR LF does not come back.
    EXPECT_EQ(DecodeAsciiFrame(Chars(":012604000027109E\r\n")),
              (Bytes{0x01, 0x26, 0x04, 0x00, 0x00, 0x27, 0x10, 0x9E}));
    EXPECT_EQ(DecodeAsciiFrame(Chars(":012100DE\r\n")), (Bytes{0x01, 0x21, 0x00, 0xDE}));
    // Lower-case hex digits are accepted.
    EXPECT_EQ(DecodeAsciiFrame(Chars(":0a2100d5\r\n")), (Bytes{0x0A, 0x21, 0x00, 0xD5}));
    EXPECT_EQ(DecodeAsciiFrame(Ascii({0x01, 0x37, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}, true)),
              (Bytes{0x01, 0x37, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0xC8}));

    // Anything other than one colon, an even run of hex digits with a matching LRC, and one CR LF
    // yields an empty result. Four carried bytes are the fewest accepted.
    const char* bad[] = {
        ":012100DF\r\n",         // wrong LRC
        "012100DE\r\n",          // no colon
        ":012100DE\n",           // no CR
        ":012100DE\r",           // no LF
        ":012100DE\r\n\r\n",     // more than one frame end
        ":012100D\r\n",          // odd digit count
        ":0121G0DE\r\n",         // not a hex digit
        ":01 2100DE\r\n",        // blank
        ":00FF01\r\n",           // three bytes: no room for address, code, length and LRC
        ":\r\n",
        "",
        ":012100DE\r\n:012100DE\r\n",
    };
    for (const char* text : bad)
        EXPECT_TRUE(DecodeAsciiFrame(Chars(text)).empty()) << text;
}

TEST(ReplyDecoder, AsciiReplyIsReadFromTheBytesItCarries)
{
    // Start speed 10000 from drive 1, upper and lower case digits.
    for (bool lower : {false, true}) {
        // The dumps show the raw characters of the frame, while values come from the bytes it
        // carries.
        const Bytes frame = Ascii({0x01, 0x26, 0x04, 0x00, 0x00, 0x27, 0x10}, lower);
        const ReplyView v = DecodeReply(frame);
        EXPECT_EQ(v.descriptionLine, Line("查询运动初速度:"));
        EXPECT_EQ(WriteTo(v, "Text27"), " 10000");
        EXPECT_TRUE(v.hexLine.startsWith("RecHex:3A 30 31 32 36 "));
        // The length is the seven characters of RecHex:, three per raw character, and the newline.
        EXPECT_EQ(v.hexLine.size(), qsizetype(7 + 3 * frame.size() + 1));
        EXPECT_TRUE(v.ascLine.startsWith(lower ? "RecAsc::012604000027109e\r\n"
                                               : "RecAsc::012604000027109E\r\n"));
    }
    EXPECT_EQ(WriteTo(DecodeReply(Chars(":012604000027109E\r\n")), "Text27"), " 10000");

    // The address reply, whose raw byte 1 is "0" (30 hex, the homing-speed query).
    const ReplyView addr = DecodeReply(Chars(":012100DE\r\n"));
    EXPECT_EQ(addr.descriptionLine, Line("查询设备地址:当前地址为 1"));
    EXPECT_EQ(WriteTo(addr, "Text7"), " 1");
    EXPECT_EQ(addr.writes.size(), 1u);

    // Minimum lengths count the carried bytes: 3 data bytes + LRC is too short.
    const ReplyView shortStart = DecodeReply(Ascii({0x01, 0x26, 0x03, 0x00, 0x27, 0x10}));
    EXPECT_EQ(shortStart.descriptionLine, Line("查询运动初速度:"));
    EXPECT_TRUE(shortStart.writes.empty());

    const ReplyView pos = DecodeReply(Ascii({0x01, 0x37, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(WriteTo(pos, "Text18"), "-1");

    const ReplyView max = DecodeReply(Ascii({0x01, 0x70, 0x05, 0x03, 0x00, 0x00, 0x27, 0x10}));
    EXPECT_EQ(WriteTo(max, "Text43"), " 10000");

    const ReplyView baud = DecodeReply(Ascii({0x01, 0x23, 0x01, 0x0C}));
    EXPECT_EQ(baud.descriptionLine, Line("查询当前波特率:当前波特率设置为:115200 12"));
    EXPECT_EQ(WriteTo(baud, "Combo6"), "115200");

    DecoderOptions legend;
    legend.motionLegend = true;
    // Lamps and legend read the carried bytes the same way as RTU data: 01 00 01 00 gives R, R, W,
    // R for Shape1 to Shape4.
    const ReplyView motion = DecodeReply(Ascii({0x01, 0x3B, 0x04, 0x01, 0x00, 0x01, 0x00}), legend);
    const std::map<QString, uint32_t> motionLamps{{"Shape1", R}, {"Shape2", R}, {"Shape3", W}, {"Shape4", R}};
    EXPECT_EQ(Lamps(motion), motionLamps);
    EXPECT_EQ(WriteTo(motion, "Label41"), QString::fromUtf8("运动左限右限零点"));

    // Undecoded code inside an ASCII frame: dumps only.
    EXPECT_TRUE(DecodeReply(Ascii({0x01, 0x50, 0x00})).descriptionLine.isEmpty());
}

TEST(ReplyDecoder, AsciiStoredCommandLeavesOutTheOneLrcByte)
{
    const struct {
        Bytes body;
        const char* text31;
    } cases[] = {
        {{0x01, 0x41, 0x07, 0x03, 0x31, 0x04, 0x00, 0x00, 0x27, 0x10}, "31 04 00 00 27 10 "},
        {{0x01, 0x41, 0x02, 0x03, 0x3C}, "3C "},
        {{0x01, 0x41, 0x01, 0x03}, ""},
        {{0x01, 0x41, 0x00}, ""},
    };
    // In a text frame only the single LRC byte is left off, not two. {01 41 02 03 3C} plus its LRC
    // gives "3C ". With {01 41 01 03}, index 4 is the LRC itself, so the text is empty.
    for (const auto& c : cases) {
        const ReplyView v = DecodeReply(Ascii(c.body));
        EXPECT_EQ(v.descriptionLine, Line("读取IO取代命令:"));
        EXPECT_EQ(WriteTo(v, "Text31"), QString::fromUtf8(c.text31));
    }
}

TEST(ReplyDecoder, TextFrameIsReadByItsRealCodeWhateverItsLrc)
{
    // A wrong LRC is not checked, as the CRC of an RTU reply is not.
    const ReplyView v = DecodeReply(Chars(":0126040000271094\r\n"));
    EXPECT_EQ(v.descriptionLine, Line("查询运动初速度:"));
    EXPECT_EQ(WriteTo(v, "Text27"), " 10000");
    EXPECT_EQ(v.writes.size(), 1u);
    // The hex dump covers every raw character, the colon and CR LF included.
    EXPECT_EQ(v.hexLine, QStringLiteral("RecHex:3A 30 31 32 36 30 34 30 30 30 30 32 37 31 30 39 34 0D 0A \n"));

    const ReplyView addr = DecodeReply(Chars(":012100DF\r\n"));
    EXPECT_EQ(addr.descriptionLine, Line("查询设备地址:当前地址为 1"));
    EXPECT_EQ(WriteTo(addr, "Text7"), " 1");

    // No LRC at all: address, code and length are enough, as three RTU bytes are.
    EXPECT_EQ(WriteTo(DecodeReply(Chars(":102100\r\n")), "Text7"), " 16");
}

TEST(ReplyDecoder, TextThatIsNoWholeFramesGetsTheDumpsOnly)
{
    // Only characters a text frame holds, yet no complete frames.
    const char* pieces[] = {
        ":0126040000271093",         // cut before CR LF
        ":0126040000271093\r",       // cut between CR and LF
        ":01260400002710",           // the first half of a split reply
        ":012604000027109\r\n",      // odd number of digits
        ":0126040000271093\n",       // no CR
        ":",
        "0000271093\r\n",            // the second half of a split reply
        "2604000027\r\n",
        "3\r\n",
        "\r\n",
        "0121",
        ":012100DE\r\n:0137040000",   // a whole frame and the first half of the next
        ":012\r\n:012100DE\r\n",      // a broken frame before a whole one
    };
    // Even the last two pieces, which each hold a whole frame, give nothing. Unless the batch is
    // made only of whole frames, none of it is decoded, and because it holds only frame characters
    // it is not read as binary either.
    for (const char* text : pieces) {
        const ReplyView v = DecodeReply(Chars(text));
        EXPECT_TRUE(v.descriptionLine.isEmpty()) << text;
        EXPECT_TRUE(v.writes.empty()) << text;
        EXPECT_TRUE(v.lamps.empty()) << text;
        // The dump is of the raw text as received.
        EXPECT_EQ(v.hexLine, QStringLiteral("RecHex:") + FormatHexLineForTest(Chars(text)) + QStringLiteral("\n")) << text;
        EXPECT_TRUE(v.ascLine.startsWith(QStringLiteral("RecAsc:"))) << text;
    }
    // Complete frames that carry too few bytes for a code: nothing to dispatch on.
    for (const char* text : {":\r\n", ":0126\r\n"})
        EXPECT_TRUE(DecodeReply(Chars(text)).descriptionLine.isEmpty()) << text;
}

TEST(ReplyDecoder, AnyOtherBatchIsReadByItsByte1)
{
    // A drive at address 58 (3A hex, ":") answering in RTU.
    const ReplyView drive58 = DecodeReply(Rtu({0x3A, 0x58, 0x04, 0x00, 0x00, 0x00, 0x2A}));
    EXPECT_EQ(drive58.descriptionLine, Line("查询闭环绝对位置:"));
    EXPECT_EQ(WriteTo(drive58, "Text37"), " 42");
    EXPECT_EQ(WriteTo(DecodeReply(Bytes{0x3A, 0x21, 0x00}), "Text7"), " 58");
    // A character no text frame holds (a "G", a blank) makes the batch binary:
    // byte 1 is the "0" of the address, 30 hex, the homing-speed query.
    for (const char* text : {":01260400G027109E\r\n", ":0126 040000271093\r\n"}) {
        const ReplyView v = DecodeReply(Chars(text));
        EXPECT_EQ(v.descriptionLine, Line("查询归零运动速度:")) << text;
        ASSERT_TRUE(WriteTo(v, "Text28").has_value()) << text;
    }
}

TEST(ReplyDecoder, EveryWholeTextFrameOfABatchIsDecoded)
{
    // Two frames in one arrival: both lines, the later one on top, its value last.
    const ReplyView two = DecodeReply(Chars(":012604000027109E\r\n:0137040000000AB8\r\n"));
    EXPECT_EQ(two.descriptionLine, Line("查询运动绝对位置:") + Line("查询运动初速度:"));
    EXPECT_EQ(WriteTo(two, "Text27"), " 10000");
    EXPECT_EQ(WriteTo(two, "Text18"), " 10");
    // A text frame from drive 58 is no different.
    EXPECT_EQ(WriteTo(DecodeReply(Ascii({0x3A, 0x58, 0x04, 0x00, 0x00, 0x00, 0x2A})), "Text37"), " 42");
}

TEST(ReplyDecoder, ReadTextFrames)
{
    // Each frame runs from a colon to CR LF and comes back as its carried bytes, LRC included. No
    // length is required here: ":00" gives one byte, and a bare colon followed by CR LF gives an
    // empty frame.
    EXPECT_EQ(ReadTextFrames(Chars(":012100DE\r\n")), (std::vector<Bytes>{{0x01, 0x21, 0x00, 0xDE}}));
    // Characters between one frame end and the next colon are skipped.
    EXPECT_EQ(ReadTextFrames(Chars(":0a2100d5\r\nxx:00\r\n")), (std::vector<Bytes>{{0x0A, 0x21, 0x00, 0xD5}, {0x00}}));
    EXPECT_EQ(ReadTextFrames(Chars(":\r\n")), (std::vector<Bytes>{{}}));
    // A batch with a malformed piece (here a colon before any CR LF, and a lone CR) gives no
    // frames at all.
    EXPECT_TRUE(ReadTextFrames(Chars(":01:\r:0\r\n")).empty());
    EXPECT_TRUE(ReadTextFrames(Chars("")).empty());
}

} // namespace
} // namespace koriva
