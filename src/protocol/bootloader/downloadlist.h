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

} // namespace koriva::boot
