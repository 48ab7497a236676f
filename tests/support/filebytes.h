#pragma once
// Whole files as bytes, for tests that write inputs and read outputs.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace koriva::test {

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace koriva::test
