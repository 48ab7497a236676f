#pragma once
// Plain text files of lines in code page 936: command lists, firmware
// download lists. Read whole, written whole and replaced at once.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace koriva {

// True when the path names something that exists (a file or a folder).
bool FileExists(const QString& path);

// The lines of a file's bytes: CR LF, CR alone or LF alone ends a line, the
// last line needs no line end; each line is code page 936 text taken as it is
// (not trimmed). An empty file has no lines.
QStringList SplitTextLines(const QByteArray& bytes);

// The file's bytes for a list of lines: each non-empty line in code page 936
// followed by CR LF; empty lines are left out.
QByteArray TextLinesFileBytes(const QStringList& lines);

// The whole file's bytes; nullopt when it cannot be opened or read.
std::optional<QByteArray> ReadFileBytes(const QString& path);

// Reads the whole file; nullopt when it cannot be opened or read.
std::optional<QStringList> ReadTextLinesFile(const QString& path);

// Writes the lines as one new file that replaces the old one at once (the old
// file stays as it was on any failure). Lines without a non-empty one make no
// file: an existing file at the path is removed. False on any failure.
bool WriteTextLinesFile(const QString& path, const QStringList& lines);

} // namespace koriva
