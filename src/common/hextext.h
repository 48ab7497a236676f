#pragma once
// Hex text as the console writes and reads it.
#include "common/bytes.h"
#include <QString>
#include <array>
#include <cstdint>

namespace koriva {

namespace detail {
// The value of each ASCII character as a hex digit, -1 for none.
inline constexpr auto kHexDigitValues = [] {
    std::array<int8_t, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[size_t(c)] = int8_t(c >= '0' && c <= '9' ? c - '0'
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                     : -1);
    return t;
}();
} // namespace detail

// 0..15 for a hex digit of either case, -1 for any other character.
inline int HexDigitValue(char16_t u)
{
    return u < 128 ? detail::kHexDigitValues[u] : -1;
}

// Two upper-case hex digits and one blank per byte, trailing blank kept:
// 01 2A FF -> "01 2A FF ".
QString FormatHexLine(ByteView bytes);

// Typed hex text to bytes: blanks (20 hex only) removed wherever they stand;
// an odd count gets "0" inserted before the last character; pairs from the
// left become bytes. Within a pair a tab or LF is skipped, reading stops at
// the first other non-hex character ("1G" -> 01, "G1" -> 00). Never fails.
Bytes ParseHexText(const QString& text);

// For each character its code in code page 936, upper-case hex without
// leading zeros, and one blank: "AB" -> "41 42 ", tab -> "9 ", 中 -> "D6D0 ".
// A character that code page 936 cannot represent gives "3F" (the "?" that
// the code page substitutes).
QString StrToHexText(const QString& text);

} // namespace koriva
