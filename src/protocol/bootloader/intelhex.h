#pragma once
// Intel-HEX firmware images and their conversion into download lists.
//
// The image is checked whole before anything is converted: every non-empty
// line must be a well-formed record (":", hex digits, its length matching
// its byte count, its checksum right), the data must follow on from one
// another without gap, overlap or step back (extended segment and linear
// address records move the base), and the end-of-file record must close
// it. The data are then cut into blocks of up to 128 bytes in order; a
// record of any other type ends the block being filled. With records of
// 16 bytes a full block is the data of eight records, as the boot loader
// has always received them.
#include "common/bytes.h"
#include "protocol/bootloader/scrambler.h"
#include <QString>
#include <QStringList>

namespace koriva::boot {

// The three converters: lines ":W...", lines ":O...", or ":W..." lines of
// scrambled data.
enum class ListFormat { W, O, ScrambledW };

// Record types the images use.
enum RecordType : uint8_t {
    kData = 0x00,
    kEndOfFile = 0x01,
    kExtendedSegmentAddress = 0x02,
    kStartSegmentAddress = 0x03,
    kExtendedLinearAddress = 0x04,
    kStartLinearAddress = 0x05,
};

// The record checksum: the two's complement of the low byte of the sum of
// count, address, type and data bytes.
uint8_t IntelHexChecksum(ByteView bytes);

// One record line decoded: count, address, type, data, checksum all in
// order. nullopt with the reason when the line is no well-formed record.
struct HexRecord {
    uint8_t type = 0;
    uint16_t offset = 0;
    Bytes data;
};
std::optional<HexRecord> ParseHexRecord(const QString& line, QString* reason = nullptr);

struct ListConversion {
    QStringList lines;   // the download list; empty when refused
    QString error;       // why the image was refused (names the line); empty on success
    bool ok() const { return error.isEmpty(); }
};

// Converts the lines of an image (refused when there are none but blank
// ones: no image to convert). The scrambled format needs the scrambler
// settings (`scrambler` not null) and takes only records of 16 data bytes,
// a shorter one only right before a record of another type, and at most
// 32767 data records.
ListConversion ConvertImage(const QStringList& imageLines, ListFormat format, const ScramblerSettings* scrambler = nullptr);

} // namespace koriva::boot
