/*
 * Checks block lines and whole download lists before anything is sent. ParseBlockLine takes one
 * line apart and checks its form, length and CRC. CheckLines runs ParseBlockLine over a list and
 * requires the block numbers to run 1, 2, 3 in order. CheckDownloadList checks a list exactly as
 * it stands. DownloadListFromFile checks a file's lines with blank ones passed over, and it keeps
 * the lines it accepts. FirmwareFileLines turns the file's bytes into those lines.
 */
#include "protocol/bootloader/downloadlist.h"
#include "common/checksum.h"
#include "common/textfile.h"
#include "protocol/bootloader/bootframe.h"

namespace koriva::boot {

namespace {

// "0".."9" and "A".."F" only: the digits the boot loader reads.
int UpperHexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

void SetReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

} // namespace

std::optional<BlockLineParts> ParseBlockLine(const QString& line, QString* reason)
{
    const qsizetype n = line.size();
    // The checks run in a fixed order, and the first one that fails supplies the reason, so a line
    // with several faults reports only the earliest.
    if (n < 2 || line.at(0) != QLatin1Char(':') || (line.at(1) != QLatin1Char('W') && line.at(1) != QLatin1Char('O'))) {
        SetReason(reason, QStringLiteral("does not begin with \":W\" or \":O\""));
        return std::nullopt;
    }
    if (!line.endsWith(QLatin1Char(';'))) {
        // A ';' that is present but not last means text follows it, and the reason says so.
        SetReason(reason, line.contains(QLatin1Char(';')) ? QStringLiteral("has characters after its closing \";\"")
                                                          : QStringLiteral("does not end with \";\""));
        return std::nullopt;
    }
    for (qsizetype i = 2; i < n - 1; ++i) {
        if (UpperHexValue(line.at(i)) < 0) {
            SetReason(reason, QStringLiteral("holds a character that is not an upper-case hex digit"));
            return std::nullopt;
        }
    }
    // The count leaves out the colon, the letter and the closing ';'. The 10 digits are the
    // smallest body: two bytes of block number, one of N and two of CRC.
    const qsizetype digits = n - 3;
    if (digits < 10) {
        SetReason(reason, QStringLiteral("is too short for a block line"));
        return std::nullopt;
    }
    if (digits % 2 != 0) {
        SetReason(reason, QStringLiteral("has an odd number of hex digits"));
        return std::nullopt;
    }
    Bytes body;
    body.reserve(size_t(digits / 2));
    for (qsizetype i = 2; i + 1 < n - 1; i += 2)
        body.push_back(uint8_t(UpperHexValue(line.at(i)) << 4 | UpperHexValue(line.at(i + 1))));
    // body[2] exists here, because at least 10 digits gave at least 5 bytes.
    const int dataLength = body[2];
    if (dataLength > kMaxBlockData) {
        SetReason(reason, QStringLiteral("carries %1 data bytes, more than %2").arg(dataLength).arg(kMaxBlockData));
        return std::nullopt;
    }
    // For example, N = 2 needs 7 body bytes: 2 for the block number, 1 for N, 2 of data and 2 of
    // CRC.
    if (body.size() != size_t(dataLength) + 5) {
        SetReason(reason, QStringLiteral("does not have the length its data length %1 asks for").arg(dataLength));
        return std::nullopt;
    }
    // The CRC covers every body byte before the last two, just as BootFrame computes it.
    const Crc16 crc = CalcCrc16(ByteView(body.data(), body.size() - 2));
    if (crc.CrcLo != body[body.size() - 2] || crc.CrcHi != body[body.size() - 1]) {
        SetReason(reason, QStringLiteral("has a wrong CRC"));
        return std::nullopt;
    }
    // The reason is cleared on success, so a caller's text from an earlier line does not remain.
    SetReason(reason, QString());
    BlockLineParts parts;
    parts.letter = char(line.at(1).unicode());
    parts.blockNumber = body[0] << 8 | body[1];
    parts.data.assign(body.begin() + 3, body.end() - 2);
    return parts;
}

namespace {

// Checks the lines, blank ones passed over when `passOverBlank`; the lines
// taken go to `taken` when it is given (the whole list only when the result
// is empty: no problem).
QString CheckLines(const QStringList& lines, bool passOverBlank, QStringList* taken)
{
    // Keeping indices rather than lines lets each reason name the line of the file while block
    // numbers count only the kept lines.
    QList<qsizetype> kept;   // the indices of the lines that make the list
    kept.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!passOverBlank || !IsBlankLine(lines.at(i)))
            kept << i;
    // The lines a list may hold are looked at first: a file that is no list
    // at all (not even text) is refused by its first line, not by its length.
    QString reason;
    // At most kMaxBlocks lines are parsed before the count is checked, so an overlong file that is
    // not text fails on its first bad line.
    for (qsizetype k = 0; k < qMin<qsizetype>(kept.size(), kMaxBlocks); ++k) {
        const QString& line = lines.at(kept.at(k));
        const int lineNumber = int(kept.at(k) + 1);
        const int block = int(k + 1);
        const std::optional<BlockLineParts> parts = ParseBlockLine(line, &reason);
        if (!parts)
            return QStringLiteral("Line %1 of the download list %2.").arg(lineNumber).arg(reason);
        if (parts->blockNumber != block)
            return QStringLiteral("Line %1 of the download list carries block number %2 where block %3 belongs.")
                .arg(lineNumber)
                .arg(parts->blockNumber)
                .arg(block);
        if (taken)
            *taken << line;
    }
    // This is reached only when every parsed line was good, so a list that is too long is refused
    // for its length.
    if (kept.size() > kMaxBlocks)
        return QStringLiteral("The download list has %1 lines, more than %2.").arg(kept.size()).arg(kMaxBlocks);
    return QString();
}

} // namespace

QString CheckDownloadList(const QStringList& lines)
{
    return CheckLines(lines, false, nullptr);
}

bool IsBlankLine(const QString& line)
{
    for (const QChar c : line)
        if (!c.isSpace())
            return false;
    return true;
}

QStringList FirmwareFileLines(const QByteArray& bytes)
{
    static const QByteArray kByteOrderMark("\xEF\xBB\xBF");
    // Only a UTF-8 byte-order mark at the very start is dropped before the bytes are split into
    // lines.
    return SplitTextLines(bytes.startsWith(kByteOrderMark) ? bytes.mid(kByteOrderMark.size()) : bytes);
}

std::optional<QStringList> DownloadListFromFile(const QStringList& fileLines, QString* reason)
{
    QStringList taken;
    QString problem = CheckLines(fileLines, true, &taken);
    // A file that checks out but is all blank still yields no list, and the reason says so.
    if (problem.isEmpty() && taken.isEmpty())
        problem = QStringLiteral("The file holds no download line.");
    if (reason)
        *reason = problem;
    if (!problem.isEmpty())
        return std::nullopt;
    return taken;
}

} // namespace koriva::boot
