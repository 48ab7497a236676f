// Cross-check of the conversion against two independent Intel-HEX tools:
// random images written by objcopy and by srec_cat convert to download lists
// whose data, taken in order, are objcopy's binary of the same file; the
// same files corrupted, cut or with a gap are refused.
#include "common/textfile.h"
#include "protocol/bootloader/downloadlist.h"
#include "protocol/bootloader/intelhex.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "support/filebytes.h"

#include <random>

using namespace koriva;
using namespace koriva::boot;
using koriva::test::ReadAll;
using koriva::test::WriteAll;

namespace {

// QStandardPaths::findExecutable returns an empty string when the program is not on PATH, and
// callers treat that empty result as a missing tool.
QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Standard error is merged into standard output so a failing tool's messages reach the test
// output. A run that passes 30 seconds, crashes, or exits non-zero counts as failure. On a timeout
// `output` is left untouched.
bool RunTool(const QString& program, const QStringList& args, QString* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return false;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Joins the data of every block line, in order, into one byte string. If any line fails
// ParseBlockLine, the result is empty, so it cannot equal the non-empty reference image.
Bytes ListData(const QStringList& lines)
{
    Bytes out;
    for (const QString& line : lines) {
        const auto parts = ParseBlockLine(line);
        if (!parts)
            return {};
        out.insert(out.end(), parts->data.begin(), parts->data.end());
    }
    return out;
}

enum class Writer { Objcopy, SrecCat };
// AsWritten keeps the tool's own line endings; LfOnly and CrOnly rewrite every line end as a
// single LF or a single CR.
enum class Ends { AsWritten, LfOnly, CrOnly };

struct ImageCase {
    const char* name;
    Writer writer;
    int recordSize;      // srec_cat only; objcopy writes 16
    uint32_t base;
    // Inclusive bounds, in bytes, for the random image size drawn in writeImage.
    int minSize, maxSize;
    Ends ends;
};

// Lets gtest print a parameter by its case name instead of its raw bytes.
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class IntelHexPeers : public ::testing::TestWithParam<ImageCase> {
protected:
    void SetUp() override
    {
        objcopy_ = Tool("objcopy");
        srecCat_ = Tool("srec_cat");
        // The test command installs both (binutils, srecord).
        ASSERT_FALSE(objcopy_.isEmpty()) << "objcopy is not on PATH";
        ASSERT_FALSE(srecCat_.isEmpty()) << "srec_cat is not on PATH (Debian package srecord)";
        // Each test gets a fresh fixture, so image.bin, image.hex and ref.bin live in a directory
        // of their own.
        ASSERT_TRUE(dir_.isValid());
    }

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // Writes a random image with the case's writer; its text in `hex`.
    bool writeImage(const ImageCase& c, std::mt19937& rng, QByteArray* binary, QByteArray* hex)
    {
        std::uniform_int_distribution<int> size(c.minSize, c.maxSize);
        std::uniform_int_distribution<int> byte(0, 255);
        binary->resize(size(rng));
        for (char& b : *binary)
            b = char(byte(rng));
        if (!WriteAll(path("image.bin"), *binary))
            return false;
        // Written in hex without padding: 0x08000000 becomes "0x8000000", which both tools accept
        // as an address.
        const QString base = QStringLiteral("0x%1").arg(c.base, 0, 16);
        QString out;
        // objcopy moves the load address with --change-addresses and always writes 16-byte
        // records. srec_cat moves it with -offset and sets the bytes per record with -obs.
        const bool ok = c.writer == Writer::Objcopy
            ? RunTool(objcopy_, {QStringLiteral("-I"), QStringLiteral("binary"), QStringLiteral("-O"), QStringLiteral("ihex"),
                             QStringLiteral("--change-addresses=") + base, path("image.bin"), path("image.hex")}, &out)
            : RunTool(srecCat_, {path("image.bin"), QStringLiteral("-binary"), QStringLiteral("-offset"), base, QStringLiteral("-o"),
                             path("image.hex"), QStringLiteral("-intel"), QStringLiteral("-obs=%1").arg(c.recordSize)}, &out);
        EXPECT_TRUE(ok) << out.toStdString();
        if (!ok)
            return false;
        *hex = ReadAll(path("image.hex"));
        // Line ends are first reduced to LF so that LfOnly and CrOnly both start from the same
        // text. AsWritten then rereads the file and drops this change.
        hex->replace("\r\n", "\n");
        if (c.ends == Ends::AsWritten)
            *hex = ReadAll(path("image.hex"));
        else if (c.ends == Ends::CrOnly)
            hex->replace('\n', '\r');
        // The file is rewritten so objcopyBinary reads exactly the bytes the converter is given.
        return WriteAll(path("image.hex"), *hex);
    }

    // objcopy's binary of the hex file as it now stands.
    QByteArray objcopyBinary()
    {
        // Removing ref.bin first means a failed objcopy run cannot leave the previous round's
        // binary behind to be compared.
        QFile::remove(path("ref.bin"));
        QString out;
        EXPECT_TRUE(RunTool(objcopy_, {QStringLiteral("-I"), QStringLiteral("ihex"), QStringLiteral("-O"), QStringLiteral("binary"),
                                   path("image.hex"), path("ref.bin")}, &out))
            << out.toStdString();
        return ReadAll(path("ref.bin"));
    }

    // The tool's conversion of a hex file, read as the window reads it.
    ListConversion convert(const QByteArray& hex, ListFormat format = ListFormat::W)
    {
        return ConvertImage(SplitTextLines(hex), format);
    }

    QString objcopy_, srecCat_;
    QTemporaryDir dir_;
};

TEST_P(IntelHexPeers, ConvertsToObjcopysBinary)
{
    const ImageCase& c = GetParam();
    // Mixes base, record size and line-ending kind so each case gets its own repeatable sequence.
    // For srec_cat_8_bytes the record term is 8 × 7919 = 63352.
    std::mt19937 rng(uint32_t(c.base) ^ uint32_t(c.recordSize * 7919) ^ uint32_t(c.ends) * 104729u);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        QByteArray binary, hex;
        ASSERT_TRUE(writeImage(c, rng, &binary, &hex));
        const QByteArray reference = objcopyBinary();
        // The tools must first round-trip the random bytes, so that any later mismatch points at
        // the conversion.
        ASSERT_EQ(reference, binary);

        const ListConversion w = convert(hex);
        ASSERT_TRUE(w.ok()) << w.error.toStdString();
        EXPECT_TRUE(CheckDownloadList(w.lines).isEmpty());
        EXPECT_EQ(ListData(w.lines), ToBytes(reference));
        const ListConversion o = convert(hex, ListFormat::O);
        // The O format must split the image into as many lines as W and carry the same data.
        ASSERT_EQ(o.lines.size(), w.lines.size());
        EXPECT_EQ(ListData(o.lines), ToBytes(reference));
    }
}

TEST_P(IntelHexPeers, RefusesDamagedFiles)
{
    const ImageCase& c = GetParam();
    // A different seed from the conversion test, so the damaged files use other images.
    std::mt19937 rng(uint32_t(c.base) + 17);
    QByteArray binary, hex;
    ASSERT_TRUE(writeImage(c, rng, &binary, &hex));
    const QStringList lines = SplitTextLines(hex);
    const char end = c.ends == Ends::CrOnly ? '\r' : '\n';
    // The rejoined files use the same line ending as the written one, so they differ from it only
    // by the damage applied. CRLF is used only when the tool actually wrote it.
    const QByteArray eol = c.ends == Ends::AsWritten && hex.contains("\r\n") ? QByteArray("\r\n") : QByteArray(1, end);
    auto join = [&](const QStringList& l) {
        QByteArray out;
        for (const QString& s : l)
            out += s.toLatin1() + eol;
        return out;
    };
    // A data line somewhere in the middle.
    qsizetype mid = lines.size() / 2;
    while (mid < lines.size() && !lines[mid].startsWith(QStringLiteral(":")) ) ++mid;
    // Characters 7–8 of a record are its type field; "00" marks a data record.
    while (mid < lines.size() && lines[mid].mid(7, 2) != QStringLiteral("00"))
        ++mid;
    ASSERT_LT(mid, lines.size());
    // Error messages name the damaged line counting from 1, followed by a space.
    const QString lineName = QStringLiteral("Line %1 ").arg(mid + 1);

    QStringList badSum = lines;
    QString& victim = badSum[mid];
    // The last two characters are the checksum byte. Replacing them with 00, or with 01 when they
    // already are 00, always changes it.
    victim.replace(victim.size() - 2, 2, victim.right(2) == QStringLiteral("00") ? QStringLiteral("01") : QStringLiteral("00"));
    const ListConversion sum = convert(join(badSum));
    EXPECT_TRUE(sum.error.startsWith(lineName + QStringLiteral("has a wrong record checksum"))) << sum.error.toStdString();

    QStringList gap = lines;
    // Dropping a data record leaves a hole in the addresses. The conversion must refuse the file
    // as a whole, yielding no partial lines.
    gap.removeAt(mid);
    const ListConversion g = convert(join(gap));
    EXPECT_FALSE(g.ok());
    EXPECT_TRUE(g.lines.isEmpty());

    // Without the end-of-file record, and cut after a whole line or inside one.
    QStringList noEof = lines;
    // The tools write the end-of-file record last, so dropping the final line removes it.
    noEof.removeLast();
    EXPECT_TRUE(convert(join(noEof)).error.startsWith(QStringLiteral("The image has no end-of-file record")));
    const QByteArray whole = join(lines);
    // The last cut, three bytes before the end, always falls inside the end-of-file record,
    // whichever single or double line ending is used.
    for (qsizetype cut : {whole.size() / 3, whole.size() / 2 + 5, whole.size() - 3}) {
        SCOPED_TRACE(cut);
        const ListConversion t = convert(whole.left(cut));
        EXPECT_FALSE(t.ok());
        EXPECT_TRUE(t.lines.isEmpty());
    }
}

// Several bases lie just below a 64 KiB boundary so the image crosses it. For example, 0x0800F800
// leaves 0x800 = 2048 bytes before 0x08010000, and the minimum size of 2100 passes it.
const ImageCase kCases[] = {
    {"objcopy_crlf_08000000", Writer::Objcopy, 16, 0x08000000u, 1, 6000, Ends::AsWritten},
    {"objcopy_crossing_64k", Writer::Objcopy, 16, 0x0800F800u, 2100, 9000, Ends::AsWritten},
    {"objcopy_lf_only", Writer::Objcopy, 16, 0x08000000u, 500, 4000, Ends::LfOnly},
    {"objcopy_cr_only", Writer::Objcopy, 16, 0x0800FF00u, 300, 4000, Ends::CrOnly},
    {"srec_cat_8_bytes", Writer::SrecCat, 8, 0x08000000u, 1, 5000, Ends::AsWritten},
    {"srec_cat_16_bytes_crossing", Writer::SrecCat, 16, 0x0801FC00u, 1100, 6000, Ends::AsWritten},
    {"srec_cat_32_bytes_crossing", Writer::SrecCat, 32, 0x0800FFE8u, 100, 7000, Ends::AsWritten},
    {"srec_cat_32_bytes_cr_only", Writer::SrecCat, 32, 0x08000000u, 100, 3000, Ends::CrOnly},
    {"srec_cat_24_bytes_crlf", Writer::SrecCat, 24, 0x00000000u, 100, 3000, Ends::AsWritten},
};

// Names each instantiated test after its case, for example
// Writers/IntelHexPeers.ConvertsToObjcopysBinary/objcopy_lf_only.
INSTANTIATE_TEST_SUITE_P(Writers, IntelHexPeers, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With records of 16 bytes (what objcopy writes) the lines are those of the
// old eight-records-per-block layout: each full line carries eight records.
TEST(IntelHexPeersLayout, ObjcopyImagesKeepEightRecordsPerLine)
{
    const QString objcopy = Tool("objcopy");
    ASSERT_FALSE(objcopy.isEmpty()) << "objcopy is not on PATH";
    QTemporaryDir dir;
    // 20 × 16 + 5 = 325 bytes, which objcopy writes as 20 full records and one of 5 bytes.
    QByteArray binary(20 * 16 + 5, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 7);
    ASSERT_TRUE(WriteAll(dir.filePath(QStringLiteral("b.bin")), binary));
    ASSERT_TRUE(RunTool(objcopy, {QStringLiteral("-I"), QStringLiteral("binary"), QStringLiteral("-O"), QStringLiteral("ihex"),
                              dir.filePath(QStringLiteral("b.bin")), dir.filePath(QStringLiteral("b.hex"))}));
    const ListConversion c = ConvertImage(SplitTextLines(ReadAll(dir.filePath(QStringLiteral("b.hex")))), ListFormat::W);
    ASSERT_TRUE(c.ok()) << c.error.toStdString();
    ASSERT_EQ(c.lines.size(), 3);
    // The last two prefix digits give the line's data length: 0x80 = 128 bytes, eight records of
    // 16. The final line has 0x45 = 69 = 4 × 16 + 5.
    EXPECT_TRUE(c.lines[0].startsWith(QStringLiteral(":W000180")));
    EXPECT_TRUE(c.lines[1].startsWith(QStringLiteral(":W000280")));
    EXPECT_TRUE(c.lines[2].startsWith(QStringLiteral(":W000345")));   // four records and the short fifth
}

} // namespace
