#pragma once
// Byte arrays as the drive protocol sees them: unsigned, indexed from 0.
#include <QByteArray>
#include <cstdint>
#include <span>
#include <vector>

namespace koriva {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline Bytes ToBytes(const QByteArray& a)
{
    return Bytes(reinterpret_cast<const uint8_t*>(a.constData()),
                 reinterpret_cast<const uint8_t*>(a.constData()) + a.size());
}

inline QByteArray ToQByteArray(ByteView b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

} // namespace koriva
