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
    QStringList out;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        out << FromCodePage936(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        out << FromCodePage936(bytes.mid(start));
    return out;
}

QByteArray TextLinesFileBytes(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        out += ToCodePage936(line);
        out += "\r\n";
    }
    return out;
}

std::optional<QStringList> ReadTextLinesFile(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return SplitTextLines(bytes);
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
        return QFileInfo(path).isFile() && QFile::remove(path);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace koriva
