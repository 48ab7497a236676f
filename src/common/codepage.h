#pragma once
// Code page 936 (GBK), the ANSI code page of the Chinese editions.
#include "common/bytes.h"
#include <QString>
#include <optional>
#include <vector>

namespace koriva {

// Text to code page 936 bytes; a character the code page lacks becomes "?"
// (an unpaired surrogate too).
QByteArray ToCodePage936(const QString& text);

// Code page 936 bytes to text. A byte that is no character there, such as a
// lead byte at the very end, becomes U+FFFD.
QString FromCodePage936(const QByteArray& bytes);

// The code page 936 bytes of each character of the text, one entry per
// character (a surrogate pair is one character): one byte for a single-byte
// character, lead and trail byte for a double-byte one, "?" for a character
// the code page lacks.
std::vector<QByteArray> CodePage936Chars(const QString& text);

// Each byte as one character, as the "SndAsc:"/"RecAsc:" log lines show it:
// bytes below 80 hex are the ASCII character itself (control characters
// included, a 00 byte too); bytes from 80 hex up, which are only halves of a
// code page 936 character, are shown as the Latin-1 character of that code so
// that the line keeps one character per byte.
QString BytesAsAnsiChars(ByteView bytes);

// The bytes of a text whose every character is a single-byte character of
// the code page (code 0 to 255 there); nullopt at the first character that
// is not (any Chinese character). A character the code page lacks counts as
// its substitute "?" (3F hex), as in ToCodePage936.
std::optional<Bytes> SingleByteChars(const QString& text);

// The first character of the text that is no single-byte character of the
// code page (a Chinese character, or "é", which is A8 A6 there), with its
// bytes; nullopt when SingleByteChars takes the whole text.
struct CodePageChar {
    QString character;
    QByteArray code;
};
std::optional<CodePageChar> FirstDoubleByteChar(const QString& text);

} // namespace koriva
