/*
 * Reads and writes whole files of lines in code page 936. ReadFileBytes loads a regular file, and
 * SplitTextLines cuts it at CR, LF or CR LF and decodes each line. TextLinesFileBytes and
 * WriteTextLinesFile go the other way, dropping empty lines. Writing goes through QSaveFile, so
 * the file on disk changes only when the commit succeeds.
 */
#include "common/textfile.h"
#include "common/codepage.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace koriva {

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

QStringList SplitTextLines(const QByteArray& bytes)
{
    const char* const data = bytes.constData();
    const qsizetype n = bytes.size();
    // ASCII is the same in code page 936: a file of ASCII only (an image, a
    // download list) is read without the code page's table.
    bool ascii = true;
    // ends counts the line ends the second loop will meet; it serves only to reserve the list,
    // with one more for a last line without an end.
    qsizetype ends = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = uchar(data[i]);
        ascii = ascii && c < 0x80;
        // Each LF ends a line, and each CR not followed by LF.
        ends += (c == '\n' || (c == '\r' && (i + 1 == n || data[i + 1] != '\n'))) ? 1 : 0;
    }
    // A single byte of 80 hex or above sends every line through FromCodePage936; otherwise Latin-1
    // decoding gives the same text as ASCII.
    auto line = [&](qsizetype from, qsizetype length) {
        return ascii ? QString::fromLatin1(data + from, length) : FromCodePage936(bytes.mid(from, length));
    };
    QStringList out;
    out.reserve(ends + 1);
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        out << line(start, i - start);
        // CR LF is one line end. Skipping the LF keeps it from ending an empty line: "a\r\nb"
        // gives "a", "b", not "a", "", "b".
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A file that ends with a line end gets no empty last line: "a\n" gives one line.
    if (start < n)
        out << line(start, n - start);
    return out;
}

QByteArray TextLinesFileBytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        // Empty lines are dropped, so a list written and read back loses them.
        if (line.isEmpty())
            continue;
        out += ToCodePage936(line);
        out += "\r\n";
    }
    return out;
}

std::optional<QByteArray> ReadFileBytes(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    // A folder or a missing path is refused before any open is tried.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<QStringList> ReadTextLinesFile(const QString& path)
{
    const std::optional<QByteArray> bytes = ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return SplitTextLines(*bytes);
}

bool WriteTextLinesFile(const QString& path, const QStringList& lines)
{
    if (path.isEmpty())
        return false;
    const QByteArray bytes = TextLinesFileBytes(lines);
    if (bytes.isEmpty()) {
        // Nothing to write: the old file goes, no new one is made.
        if (!QFileInfo::exists(path))
            return true;
        // Only a regular file is removed; a folder at the path gives false.
        return QFileInfo(path).isFile() && QFile::remove(path);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels, leaving the old file untouched. The commit below is what replaces the
    // file, and it can still fail.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace koriva
