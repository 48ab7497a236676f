#pragma once
// Download lists: one boot-loader block line per entry, as the converters
// write them and the update sequence sends them unchanged. A list is checked
// when it is loaded and again before a download is announced, so that
// nothing but well-formed, numbered lines ever reaches the boot loader.
#include "common/bytes.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace koriva::boot {

// A block line taken apart.
struct BlockLineParts {
    char letter = 0;       // 'W' or 'O'
    int blockNumber = 0;   // 0..65535 as written
    Bytes data;            // N bytes, N at most 128
};

// Reads one line: ":W" or ":O", upper-case hex digits only, the body
// (block number, N, N data bytes) with its length matching N, N at most 128,
// the CRC of the body right, ";" at the end. nullopt with the reason
// otherwise.
std::optional<BlockLineParts> ParseBlockLine(const QString& line, QString* reason = nullptr);

// Checks a whole list: every line as ParseBlockLine wants it, block numbers
// 1..n in order, at most 32767 lines. Empty when it may be sent; otherwise
// why not, naming the line (counted from 1).
QString CheckDownloadList(const QStringList& lines);

// Firmware files, images and download lists alike, are text lines: a UTF-8
// byte-order mark at the start of the file is passed over, and so are blank
// lines (nothing, or nothing but white space). Every other line is taken as
// it stands.
QStringList FirmwareFileLines(const QByteArray& bytes);
bool IsBlankLine(const QString& line);

// The download list in a file's lines: the lines that are not blank, checked
// as CheckDownloadList checks them, the reason naming the line of the file.
// nullopt, with the reason, when the file is no download list, and when it
// holds no line that is not blank.
std::optional<QStringList> DownloadListFromFile(const QStringList& fileLines, QString* reason);

} // namespace koriva::boot
