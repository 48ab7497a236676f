#pragma once
// Intel-HEX text written by hand for the tests: one record per call, and
// whole images of equal records.
#include "common/bytes.h"
#include "protocol/bootloader/intelhex.h"
#include <QString>
#include <QStringList>

namespace koriva::test {

inline QString HexRecordLine(uint8_t type, uint16_t offset, const Bytes& data)
{
    Bytes rec{uint8_t(data.size()), uint8_t(offset >> 8), uint8_t(offset & 0xFF), type};
    rec.insert(rec.end(), data.begin(), data.end());
    rec.push_back(boot::IntelHexChecksum(rec));
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(qsizetype(1 + 2 * rec.size()));
    out += QLatin1Char(':');
    for (uint8_t b : rec) {
        out += QLatin1Char(kDigits[b >> 4]);
        out += QLatin1Char(kDigits[b & 0x0F]);
    }
    return out;
}

inline QString EofLine() { return QStringLiteral(":00000001FF"); }

inline QString LinearBaseLine(uint16_t upper)
{
    return HexRecordLine(boot::kExtendedLinearAddress, 0, {uint8_t(upper >> 8), uint8_t(upper & 0xFF)});
}

// Record k holds the bytes seed+k*size .. (mod 256), so every byte tells
// where it came from.
inline Bytes RecordData(int k, int size, int seed = 0)
{
    Bytes d(size_t(size), 0);
    for (int i = 0; i < size; ++i)
        d[size_t(i)] = uint8_t(seed + k * size + i);
    return d;
}

// `records` data records of `size` bytes from offset `start` upwards within
// one segment, without the end-of-file record.
inline QStringList DataRecords(int records, int size, uint16_t start = 0, int seed = 0)
{
    QStringList out;
    for (int k = 0; k < records; ++k)
        out << HexRecordLine(boot::kData, uint16_t(start + k * size), RecordData(k, size, seed));
    return out;
}

// The data of those records, in order.
inline Bytes DataOf(int records, int size, int seed = 0)
{
    Bytes out;
    for (int k = 0; k < records; ++k) {
        const Bytes d = RecordData(k, size, seed);
        out.insert(out.end(), d.begin(), d.end());
    }
    return out;
}

} // namespace koriva::test
