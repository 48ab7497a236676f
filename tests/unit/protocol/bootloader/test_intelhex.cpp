// The conversion of Intel-HEX images into download lists: block layout,
// the formats, and the images it refuses.
#include "support/imagetext.h"
#include "protocol/bootloader/bootframe.h"
#include "protocol/bootloader/downloadlist.h"
#include "protocol/bootloader/intelhex.h"
#include <gtest/gtest.h>

using namespace koriva;
using namespace koriva::boot;
using namespace koriva::test;

namespace {

// The data of a converted list, and each line's data length.
struct Unpacked {
    Bytes data;
    std::vector<int> lengths;
};

Unpacked Unpack(const QStringList& lines)
{
    Unpacked u;
    for (const QString& line : lines) {
        const auto parts = ParseBlockLine(line);
        EXPECT_TRUE(parts) << line.toStdString();
        if (!parts)
            continue;
        u.data.insert(u.data.end(), parts->data.begin(), parts->data.end());
        u.lengths.push_back(int(parts->data.size()));
    }
    return u;
}

QStringList WithEof(QStringList lines)
{
    lines << EofLine();
    return lines;
}

} // namespace

TEST(IntelHexConversion, TwentyRecordsMakeThreeBlocks)
{
    const QStringList image = WithEof(DataRecords(20, 16));
    const ListConversion c = ConvertImage(image, ListFormat::W);
    ASSERT_TRUE(c.ok()) << c.error.toStdString();
    ASSERT_EQ(c.lines.size(), 3);
    EXPECT_TRUE(c.lines[0].startsWith(QStringLiteral(":W000180")));
    EXPECT_TRUE(c.lines[1].startsWith(QStringLiteral(":W000280")));
    EXPECT_TRUE(c.lines[2].startsWith(QStringLiteral(":W000340")));
    EXPECT_EQ(c.lines[0].size(), 269);
    // The first line is the frame of the first 128 bytes, block 1.
    const Bytes data = DataOf(20, 16);
    EXPECT_EQ(c.lines[0], BlockLine('W', 1, ByteView(data.data(), 128)));
    EXPECT_EQ(Unpack(c.lines).data, data);
    EXPECT_TRUE(CheckDownloadList(c.lines).isEmpty());

    // The O format differs only in the letter; a second run gives the same lines.
    const ListConversion o = ConvertImage(image, ListFormat::O);
    ASSERT_EQ(o.lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(o.lines[i].left(2), QStringLiteral(":O"));
        EXPECT_EQ(o.lines[i].mid(2), c.lines[i].mid(2));
    }
    EXPECT_EQ(ConvertImage(image, ListFormat::W).lines, c.lines);
}

TEST(IntelHexConversion, AnAddressRecordEndsTheBlock)
{
    // Twelve records at the top of a 64 KiB segment, the linear address
    // record, then eight more: block 2 ends after four records.
    QStringList image = DataRecords(12, 16, 0xFF40);
    image << LinearBaseLine(0x0001);
    image << DataRecords(8, 16, 0x0000, 12 * 16);
    const ListConversion c = ConvertImage(WithEof(image), ListFormat::W);
    ASSERT_TRUE(c.ok()) << c.error.toStdString();
    ASSERT_EQ(c.lines.size(), 3);
    EXPECT_TRUE(c.lines[1].startsWith(QStringLiteral(":W000240")));
    EXPECT_TRUE(c.lines[2].startsWith(QStringLiteral(":W000380")));
    EXPECT_EQ(Unpack(c.lines).data, DataOf(20, 16));
}

TEST(IntelHexConversion, RecordsOfAnyLengthFillBlocksOf128Bytes)
{
    struct Case {
        int records, size;
        std::vector<int> lengths;
    };
    const Case cases[] = {
        {16, 8, {128}},
        {5, 32, {128, 32}},
        {6, 24, {128, 16}},          // the sixth record is split across two lines
        {3, 255, {128, 128, 128, 128, 128, 125}},
        {1, 1, {1}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.records << " x " << tc.size);
        const ListConversion c = ConvertImage(WithEof(DataRecords(tc.records, tc.size)), ListFormat::W);
        ASSERT_TRUE(c.ok()) << c.error.toStdString();
        const Unpacked u = Unpack(c.lines);
        EXPECT_EQ(u.lengths, tc.lengths);
        EXPECT_EQ(u.data, DataOf(tc.records, tc.size));
        EXPECT_TRUE(CheckDownloadList(c.lines).isEmpty());
    }
}

TEST(IntelHexConversion, BlankLinesAndRecordsWithoutDataAreSkipped)
{
    QStringList image = DataRecords(3, 16);
    image.insert(1, QString());
    image.insert(2, QStringLiteral("   "));
    image.insert(3, HexRecordLine(kData, 0x0010, {}));
    image << HexRecordLine(kStartLinearAddress, 0, {0x08, 0x00, 0x01, 0x00}) << EofLine() << QString();
    const ListConversion c = ConvertImage(image, ListFormat::W);
    ASSERT_TRUE(c.ok()) << c.error.toStdString();
    EXPECT_EQ(Unpack(c.lines).data, DataOf(3, 16));
    // Lower-case digits are digits in an image.
    QStringList lower = WithEof(DataRecords(2, 16));
    lower[0] = lower[0].toLower();
    EXPECT_TRUE(ConvertImage(lower, ListFormat::W).ok());
}

TEST(IntelHexConversion, RefusesWhatWouldChangeTheData)
{
    const QStringList good = WithEof(DataRecords(10, 16, 0x1000));
    auto with = [&](int line, const QString& text) {
        QStringList l = good;
        l[line] = text;
        return l;
    };
    QString badChecksum = good[3];
    badChecksum.replace(badChecksum.size() - 2, 2, QStringLiteral("00"));
    QString cut = good[4];
    cut.chop(6);
    struct Case {
        const char* name;
        QStringList image;
        const char* error;   // the start of the message
    };
    const Case cases[] = {
        {"checksum", with(3, badChecksum), "Line 4 has a wrong record checksum"},
        {"no colon", with(2, good[2].mid(1)), "Line 3 does not begin with \":\""},
        {"not hex", with(1, QString(good[1]).replace(12, 1, QLatin1Char('G'))), "Line 2 holds a character that is not a hex digit"},
        {"cut line", with(4, cut), "Line 5 has 13 data bytes where its byte count says 16"},
        {"gap", with(5, HexRecordLine(kData, 0x1060, RecordData(5, 16))), "Line 6 leaves a gap"},
        {"overlap", with(5, HexRecordLine(kData, 0x1048, RecordData(5, 16))), "Line 6 goes back"},
        {"descending", with(5, HexRecordLine(kData, 0x0000, RecordData(5, 16))), "Line 6 goes back"},
        {"unknown type", with(5, HexRecordLine(0x06, 0, {})), "Line 6 has the unknown record type 06"},
        {"address record size", with(5, HexRecordLine(kExtendedLinearAddress, 0, {1})), "Line 6 is a record of type 04 with 1"},
        {"no end of file", good.mid(0, 10), "The image has no end-of-file record"},
        {"data after end", QStringList(good) << good[0], "Line 12 follows the end-of-file record of line 11"},
        {"only end of file", {EofLine()}, "The image holds no data"},
        {"empty", {}, "There is no image to convert"},
        {"only blank lines", {QString(), QStringLiteral("  ")}, "There is no image to convert"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        for (ListFormat f : {ListFormat::W, ListFormat::O}) {
            const ListConversion c = ConvertImage(tc.image, f);
            EXPECT_TRUE(c.lines.isEmpty());
            EXPECT_TRUE(c.error.startsWith(QString::fromUtf8(tc.error))) << c.error.toStdString();
        }
    }
}

TEST(IntelHexConversion, EachRefusalSaysWhatIsWrong)
{
    // One record line, refused as objcopy and srec_cat refuse it; the
    // message must name what is really wrong with it.
    const QString data = HexRecordLine(kData, 0, RecordData(0, 16));
    const struct {
        QString line;
        const char* error;
    } cases[] = {
        {EofLine() + QStringLiteral("  "), "Line 1 has characters after the record's checksum."},
        {data + QStringLiteral(" "), "Line 1 has characters after the record's checksum."},
        {EofLine() + QStringLiteral("\tX"), "Line 1 has characters after the record's checksum."},
        {EofLine() + QStringLiteral("0"), "Line 1 has 11 hex digits where its byte count asks for 10."},
        {EofLine() + QStringLiteral("00"), "Line 1 has 1 data bytes where its byte count says 0."},
        {data.left(data.size() - 6), "Line 1 has 13 data bytes where its byte count says 16."},
        {QStringLiteral(":000000"), "Line 1 has 6 hex digits where its byte count asks for 10."},
        {QStringLiteral(":10000000"), "Line 1 has 8 hex digits where its byte count asks for 42."},
        {QStringLiteral(":"), "Line 1 is too short for a record."},
        {QStringLiteral(":0"), "Line 1 is too short for a record."},
        {QStringLiteral(":G0000001FF"), "Line 1 holds a character that is not a hex digit."},
        {QStringLiteral(":0000 0001FF"), "Line 1 holds a character that is not a hex digit."},
        {QStringLiteral(" :00000001FF"), "Line 1 does not begin with \":\"."},
        {QStringLiteral(":00000001FE"), "Line 1 has a wrong record checksum."},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.line.toStdString());
        EXPECT_EQ(ConvertImage({tc.line, EofLine()}, ListFormat::W).error.toStdString(), tc.error);
    }
}

TEST(IntelHexConversion, SegmentAddressesAreTracked)
{
    // Segment 1000 hex starts at 10000 hex: data at 0FFF0 + 16 continue there.
    QStringList image = DataRecords(1, 16, 0xFFF0);
    image << HexRecordLine(kExtendedSegmentAddress, 0, {0x10, 0x00}) << DataRecords(1, 16, 0x0000, 16);
    EXPECT_TRUE(ConvertImage(WithEof(image), ListFormat::W).ok());
    // Segment 0FFF starts at 0FFF0: the same data again overlap.
    QStringList back = DataRecords(1, 16, 0xFFF0);
    back << HexRecordLine(kExtendedSegmentAddress, 0, {0x0F, 0xFF}) << DataRecords(1, 16, 0x0000, 16);
    EXPECT_TRUE(ConvertImage(WithEof(back), ListFormat::W).error.startsWith(QStringLiteral("Line 3 goes back")));
    // A record running past the end of its segment goes on at the next
    // address: the data after the new base follow on from it.
    QStringList across = DataRecords(1, 32, 0xFFF0);
    across << LinearBaseLine(0x0001) << DataRecords(1, 16, 0x0010, 32);
    const ListConversion c = ConvertImage(WithEof(across), ListFormat::W);
    ASSERT_TRUE(c.ok()) << c.error.toStdString();
    across[2] = HexRecordLine(kData, 0x0000, RecordData(0, 16, 32));
    EXPECT_TRUE(ConvertImage(WithEof(across), ListFormat::W).error.startsWith(QStringLiteral("Line 3 goes back")));
}

TEST(IntelHexConversion, AtMost32767Lines)
{
    // Records of 128 bytes: one line each. The image one line too long is
    // the longest one with its last record taken off.
    QStringList over;
    for (int k = 0; k < 32768; ++k) {
        if (k % 512 == 0)
            over << LinearBaseLine(uint16_t(k / 512));
        over << HexRecordLine(kData, uint16_t((k % 512) * 128), RecordData(k, 128));
    }
    QStringList most = over;
    most.removeLast();
    const ListConversion longest = ConvertImage(WithEof(most), ListFormat::W);
    ASSERT_TRUE(longest.ok()) << longest.error.toStdString();
    EXPECT_EQ(longest.lines.size(), 32767);
    EXPECT_TRUE(longest.lines.last().startsWith(QStringLiteral(":W7FFF80")));
    const ListConversion tooLong = ConvertImage(WithEof(over), ListFormat::W);
    EXPECT_TRUE(tooLong.lines.isEmpty());
    EXPECT_EQ(tooLong.error, QStringLiteral("The image needs more than 32767 download lines."));
}

// ---------------------------------------------------------------- scrambled

namespace {
// In range [0x20, 0x30): high nibble 2, low nibble 5 for the reset value.
const ScramblerSettings kSettings{4, 0x25, 0x20, 0x30};
} // namespace

TEST(IntelHexConversion, ScrambledFormatNeedsItsSettings)
{
    const ListConversion c = ConvertImage(WithEof(DataRecords(2, 16)), ListFormat::ScrambledW, nullptr);
    EXPECT_TRUE(c.lines.isEmpty());
    EXPECT_FALSE(c.ok());
}

TEST(IntelHexConversion, ScrambledLinesCarryScrambledData)
{
    // Record 0 under the reset value 25 hex: its second byte 3C becomes C3,
    // its fifth A1 becomes 1A. Its sum before the change governs record 1.
    Bytes r0(16, 0);
    r0[1] = 0x3C;
    r0[4] = 0xA1;
    r0[15] = uint8_t(0x2B - 0x3C - 0xA1 + 0x200);   // sum 2B hex: high nibble 2, low nibble B
    Bytes r1(16);
    for (int i = 0; i < 16; ++i)
        r1[size_t(i)] = uint8_t(0x10 + i);
    QStringList image{HexRecordLine(kData, 0, r0), HexRecordLine(kData, 16, r1), EofLine()};
    const ListConversion c = ConvertImage(image, ListFormat::ScrambledW, &kSettings);
    ASSERT_TRUE(c.ok()) << c.error.toStdString();
    ASSERT_EQ(c.lines.size(), 1);
    EXPECT_TRUE(c.lines[0].startsWith(QStringLiteral(":W000120")));
    Bytes want0 = r0;
    want0[1] = 0xC3;
    want0[4] = 0x1A;
    Bytes want1 = r1;
    want1[1] = uint8_t(255 - 0x11);
    want1[10] = 0xA1;   // 1A with its nibbles exchanged
    Bytes want = want0;
    want.insert(want.end(), want1.begin(), want1.end());
    EXPECT_EQ(Unpack(c.lines).data, want);
}

TEST(IntelHexConversion, ScrambledFormatTakesSixteenByteRecords)
{
    // A short record right before a record of another type is taken.
    QStringList shortLast = DataRecords(3, 16);
    shortLast << HexRecordLine(kData, 48, RecordData(3, 5));
    EXPECT_TRUE(ConvertImage(WithEof(shortLast), ListFormat::ScrambledW, &kSettings).ok());

    QStringList shortInside = DataRecords(1, 16);
    shortInside << HexRecordLine(kData, 16, RecordData(1, 8)) << HexRecordLine(kData, 24, RecordData(2, 16));
    EXPECT_TRUE(ConvertImage(WithEof(shortInside), ListFormat::ScrambledW, &kSettings).error.startsWith(QStringLiteral("Line 2 has fewer than 16")));
    // The plain formats take it.
    EXPECT_TRUE(ConvertImage(WithEof(shortInside), ListFormat::W).ok());

    EXPECT_TRUE(ConvertImage(WithEof(DataRecords(2, 32)), ListFormat::ScrambledW, &kSettings).error.startsWith(QStringLiteral("Line 1 has 32 data bytes")));

    // The scrambler counts at most 32767 data records.
    auto image = [](int records) {
        QStringList l;
        for (int k = 0; k < records; ++k) {
            if (k % 4096 == 0)
                l << LinearBaseLine(uint16_t(k / 4096));
            l << HexRecordLine(kData, uint16_t((k % 4096) * 16), RecordData(k, 16));
        }
        return WithEof(l);
    };
    EXPECT_TRUE(ConvertImage(image(32767), ListFormat::ScrambledW, &kSettings).ok());
    EXPECT_FALSE(ConvertImage(image(32768), ListFormat::ScrambledW, &kSettings).ok());
    EXPECT_TRUE(ConvertImage(image(32768), ListFormat::W).ok());
}

TEST(IntelHexRecord, ParsesOneRecord)
{
    const auto r = ParseHexRecord(QStringLiteral(":0400100001020304E2"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->type, kData);
    EXPECT_EQ(r->offset, 0x0010);
    EXPECT_EQ(r->data, (Bytes{1, 2, 3, 4}));
    QString why;
    EXPECT_FALSE(ParseHexRecord(QStringLiteral(":0400100001020304E3"), &why));
    EXPECT_EQ(why, QStringLiteral("has a wrong record checksum"));
    EXPECT_FALSE(ParseHexRecord(QString(), &why));
}
