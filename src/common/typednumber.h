#pragma once
// The one rule by which every number typed into the console is read.
#include "common/bytes.h"
#include <QString>
#include <optional>

namespace koriva {

// Blanks, tabs and line feeds are ignored wherever they stand. Decimal with
// optional sign, fraction and exponent (E or e), unless the text starts with
// "&H"/"&h" (hexadecimal) or "&O"/"&o" (octal). The number of digits decides,
// leading zeros counted: up to four hex digits are a signed 16-bit value
// ("&HFFFF" = -1), five or more a signed 32-bit value ("&H0FFFF" = 65535);
// up to six octal digits whose value fits 16 bits are a signed 16-bit value
// ("&O177777" = -1), more digits or a larger value a signed 32-bit value.
// Reading stops at the first character that cannot continue the
// number; no digits give 0. A number too large to be read at all (more than
// 32 bits of hex/octal, a decimal beyond the double range) gives infinity,
// which every conversion below refuses.
double ReadTypedNumber(const QString& text);

// Nearest whole number, a half to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// Rounded, then range-checked; nullopt is the overflow that abandons a request.
std::optional<uint8_t> ToByte(double value);            // 0 .. 255
std::optional<int16_t> ToInt16(double value);           // -32768 .. 32767
std::optional<int32_t> ToInt32(double value);           // -2147483648 .. 2147483647
// A count that three bytes carry whole: 0 .. 16777215.
std::optional<int32_t> ToCount24(double value);

// Four bytes at `at`, most significant first, two's complement. Nothing is
// written when the array does not hold all four bytes.
void PutInt32BE(Bytes& bytes, size_t at, int32_t value);
// The low three bytes of the 32-bit two's complement at `at`; the top byte
// is dropped without a check (16777216 -> 00 00 00, -1 -> FF FF FF). Nothing
// is written when the array does not hold all three bytes.
void PutInt24BE(Bytes& bytes, size_t at, int32_t value);

// Four bytes at k, most significant first; nullopt when the bytes are not there.
std::optional<uint32_t> GetUInt32BE(ByteView bytes, size_t k);
std::optional<int32_t> GetInt32BE(ByteView bytes, size_t k);

// Number text as the console writes it into boxes and log lines: a leading
// blank when not negative (" 1000"), a minus sign when negative ("-5").
QString NumberText(long long value);

} // namespace koriva
