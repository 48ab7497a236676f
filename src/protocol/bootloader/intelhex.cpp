#include "protocol/bootloader/intelhex.h"
#include "common/hextext.h"
#include "protocol/bootloader/bootframe.h"
#include "protocol/bootloader/downloadlist.h"

#include <algorithm>
#include <array>
#include <optional>

namespace koriva::boot {

namespace {

constexpr int kScrambleSlot = 16;          // the scrambler works on records of this size
constexpr int kMaxScrambledRecords = 32767; // its record count is a positive 16-bit value

// A record decoded in place: count, address high, address low, type,
// data, checksum (at most 260 bytes).
struct RawRecord {
    std::array<uint8_t, 260> bytes{};
    int size = 0;
    uint8_t count() const { return bytes[0]; }
    uint16_t offset() const { return uint16_t(bytes[1] << 8 | bytes[2]); }
    uint8_t type() const { return bytes[3]; }
    const uint8_t* data() const { return bytes.data() + 4; }
    uint8_t* data() { return bytes.data() + 4; }
};

QString TypeText(uint8_t type)
{
    return QStringLiteral("%1").arg(int(type), 2, 16, QLatin1Char('0')).toUpper();
}

// Why a line that does not decode as a record's digits is none: works out
// the exact reason, for refused lines only.
QString RecordTextProblem(const QString& line)
{
    if (line.at(0) != QLatin1Char(':'))
        return QStringLiteral("does not begin with \":\"");
    // The digits after ":", up to the first character that is none.
    const QChar* p = line.constData() + 1;
    const qsizetype n = line.size() - 1;
    qsizetype digits = 0;
    while (digits < n && HexDigitValue(p[digits].unicode()) >= 0)
        ++digits;
    if (n < 2)
        return QStringLiteral("is too short for a record");
    if (digits < 2)
        return QStringLiteral("holds a character that is not a hex digit");
    // The byte count tells how long the record is: count, address, type,
    // data and checksum, two digits a byte.
    const int count = HexDigitValue(p[0].unicode()) << 4 | HexDigitValue(p[1].unicode());
    const qsizetype recordDigits = 2 * (qsizetype(count) + 5);
    if (digits < n)
        return digits >= recordDigits ? QStringLiteral("has characters after the record's checksum")
                                      : QStringLiteral("holds a character that is not a hex digit");
    if (n % 2 == 0 && n >= 10)
        return QStringLiteral("has %1 data bytes where its byte count says %2").arg(n / 2 - 5).arg(count);
    return QStringLiteral("has %1 hex digits where its byte count asks for %2").arg(n).arg(recordDigits);
}

// Reads the digits of a record line into `rec`, each digit once: ":", the
// byte count, and exactly the digits it asks for. False when the line is not
// that.
bool DecodeDigits(const QString& line, RawRecord& rec)
{
    const QChar* p = line.constData() + 1;
    const qsizetype n = line.size() - 1;
    if (line.at(0) != QLatin1Char(':') || n < 2)
        return false;
    const int hi = HexDigitValue(p[0].unicode());
    const int lo = HexDigitValue(p[1].unicode());
    if ((hi | lo) < 0 || n != 2 * (qsizetype(hi << 4 | lo) + 5))
        return false;
    rec.size = int(n / 2);
    int bad = 0;   // negative once any character is no digit
    for (int i = 0; i < rec.size; ++i) {
        const int h = HexDigitValue(p[2 * i].unicode());
        const int l = HexDigitValue(p[2 * i + 1].unicode());
        bad |= h | l;
        rec.bytes[size_t(i)] = uint8_t(unsigned(h) << 4 | unsigned(l));
    }
    return bad >= 0;
}

// Decodes one record line; the reason when it is none.
bool DecodeRecord(const QString& line, RawRecord& rec, QString& reason)
{
    if (!DecodeDigits(line, rec)) {
        reason = RecordTextProblem(line);
        return false;
    }
    if (IntelHexChecksum(ByteView(rec.bytes.data(), size_t(rec.size - 1))) != rec.bytes[size_t(rec.size - 1)]) {
        reason = QStringLiteral("has a wrong record checksum");
        return false;
    }
    // Each record type has its fixed size, data records excepted.
    static constexpr int kSizeOfType[] = {-1, 0, 2, 4, 2, 4};
    if (rec.type() > kStartLinearAddress) {
        reason = QStringLiteral("has the unknown record type %1").arg(TypeText(rec.type()));
        return false;
    }
    const int want = kSizeOfType[rec.type()];
    if (want >= 0 && rec.count() != want) {
        reason = QStringLiteral("is a record of type %1 with %2 data bytes instead of %3")
                     .arg(TypeText(rec.type()))
                     .arg(rec.count())
                     .arg(want);
        return false;
    }
    return true;
}

QString AddressText(uint64_t a)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(qulonglong(a), 8, 16, QLatin1Char('0')).toUpper();
}

QString LineError(int lineNumber, const QString& what)
{
    return QStringLiteral("Line %1 %2.").arg(lineNumber).arg(what);
}

// Cuts the data into download lines.
class Blocks {
public:
    explicit Blocks(char letter) : letter_(letter) {}
    void add(const uint8_t* data, int n)
    {
        while (n > 0) {
            const int take = qMin(n, kMaxBlockData - fill_);
            std::copy(data, data + take, buffer_.begin() + fill_);
            fill_ += take;
            data += take;
            n -= take;
            if (fill_ == kMaxBlockData)
                end();
        }
    }
    // Writes the block being filled, if it holds any data.
    void end()
    {
        if (fill_ == 0)
            return;
        ++count_;
        if (count_ <= kMaxBlocks)
            lines_ << BlockLine(letter_, count_, ByteView(buffer_.data(), size_t(fill_)));
        fill_ = 0;
    }
    int count() const { return count_; }
    QStringList take() { return std::move(lines_); }

private:
    char letter_;
    std::array<uint8_t, kMaxBlockData> buffer_{};
    int fill_ = 0;
    int count_ = 0;
    QStringList lines_;
};

} // namespace

uint8_t IntelHexChecksum(ByteView bytes)
{
    uint8_t sum = 0;
    for (uint8_t b : bytes)
        sum = uint8_t(sum + b);
    return uint8_t(0x100 - sum);
}

std::optional<HexRecord> ParseHexRecord(const QString& line, QString* reason)
{
    RawRecord rec;
    QString why;
    if (line.isEmpty()) {
        why = QStringLiteral("is empty");
    } else if (DecodeRecord(line, rec, why)) {
        if (reason)
            reason->clear();
        return HexRecord{rec.type(), rec.offset(), Bytes(rec.data(), rec.data() + rec.count())};
    }
    if (reason)
        *reason = why;
    return std::nullopt;
}

ListConversion ConvertImage(const QStringList& imageLines, ListFormat format, const ScramblerSettings* scrambler)
{
    auto refuse = [](const QString& error) { return ListConversion{QStringList(), error}; };
    const bool scrambled = format == ListFormat::ScrambledW;
    if (scrambled && !scrambler)
        return refuse(QStringLiteral("The scrambled format needs the scrambler settings."));
    if (std::all_of(imageLines.begin(), imageLines.end(), IsBlankLine))
        return refuse(QStringLiteral("There is no image to convert: open an image file first."));
    std::optional<PayloadScrambler> scramble;
    if (scrambled)
        scramble.emplace(*scrambler);

    Blocks blocks(format == ListFormat::O ? kLetterO : kLetterW);
    RawRecord rec;
    QString reason;
    uint64_t base = 0;                 // from the extended address records
    std::optional<uint64_t> next;      // where the next data must start
    int endOfFileLine = 0;
    int shortRecordLine = 0;           // scrambled: a short record that must end its run
    int dataRecords = 0;

    for (qsizetype i = 0; i < imageLines.size(); ++i) {
        const QString& line = imageLines.at(i);
        const int lineNumber = int(i + 1);
        if (IsBlankLine(line))
            continue;
        if (endOfFileLine)
            return refuse(LineError(lineNumber, QStringLiteral("follows the end-of-file record of line %1").arg(endOfFileLine)));
        if (!DecodeRecord(line, rec, reason))
            return refuse(LineError(lineNumber, reason));

        if (rec.type() != kData) {
            blocks.end();
            shortRecordLine = 0;
            const uint64_t value = uint64_t(rec.data()[0] << 8 | rec.data()[1]);
            if (rec.type() == kEndOfFile)
                endOfFileLine = lineNumber;
            else if (rec.type() == kExtendedSegmentAddress)
                base = value << 4;
            else if (rec.type() == kExtendedLinearAddress)
                base = value << 16;
            continue;
        }

        const int count = rec.count();
        if (count > 0) {
            // A record that runs past the end of its 64 KiB segment goes on
            // at the next address, as objcopy and srec_cat read and write it.
            const uint64_t at = base + rec.offset();
            if (next && at > *next)
                return refuse(LineError(lineNumber, QStringLiteral("leaves a gap: its data start at %1, the data before end at %2")
                                                        .arg(AddressText(at), AddressText(*next))));
            if (next && at < *next)
                return refuse(LineError(lineNumber, QStringLiteral("goes back: its data start at %1, the data before end at %2")
                                                        .arg(AddressText(at), AddressText(*next))));
            next = at + uint64_t(count);
        }
        if (scrambled) {
            if (shortRecordLine)
                return refuse(LineError(shortRecordLine, QStringLiteral("has fewer than %1 data bytes and is followed by further data; "
                                                                        "the scrambled format takes such a record only right before a "
                                                                        "record of another type").arg(kScrambleSlot)));
            if (count > kScrambleSlot)
                return refuse(LineError(lineNumber, QStringLiteral("has %1 data bytes; the scrambled format takes records of %2")
                                                        .arg(count).arg(kScrambleSlot)));
            if (count < kScrambleSlot)
                shortRecordLine = lineNumber;
            if (++dataRecords > kMaxScrambledRecords)
                return refuse(QStringLiteral("The image has more than %1 data records, more than the scrambled format can count.")
                                  .arg(kMaxScrambledRecords));
            scramble->apply(std::span<uint8_t>(rec.data(), size_t(count)));
        }
        blocks.add(rec.data(), count);
        if (blocks.count() > kMaxBlocks)
            return refuse(QStringLiteral("The image needs more than %1 download lines.").arg(kMaxBlocks));
    }
    if (!endOfFileLine)
        return refuse(QStringLiteral("The image has no end-of-file record: the file may be cut short."));
    if (blocks.count() > kMaxBlocks)
        return refuse(QStringLiteral("The image needs more than %1 download lines.").arg(kMaxBlocks));
    if (blocks.count() == 0)
        return refuse(QStringLiteral("The image holds no data."));
    return ListConversion{blocks.take(), QString()};
}

} // namespace koriva::boot
