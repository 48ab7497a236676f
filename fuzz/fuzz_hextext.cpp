// Hex text of the console: any typed text parses to bytes without failing,
// the hex line of any bytes reads back as the same bytes, and any text,
// however encoded, gives its code page 936 hex view.
#include "common/codepage.h"
#include "common/hextext.h"
#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const koriva::ByteView input(data, size);
    const QByteArray raw(reinterpret_cast<const char*>(data), qsizetype(size));

    // Bytes -> hex line -> bytes.
    const QString line = koriva::FormatHexLine(input);
    if (line.size() != qsizetype(size * 3))
        std::abort();
    const koriva::Bytes back = koriva::ParseHexText(line);
    if (koriva::FormatHexLine(back) != line)
        std::abort();

    // The input as typed text, read both ways.
    const QString typedUtf8 = QString::fromUtf8(raw);
    const QString typedAnsi = koriva::FromCodePage936(raw);
    for (const QString& typed : {typedUtf8, typedAnsi}) {
        const koriva::Bytes parsed = koriva::ParseHexText(typed);
        // At most one byte per two characters that are left after the blanks go.
        if (parsed.size() > size_t(typed.size() / 2 + 1))
            std::abort();
        const QString hex = koriva::StrToHexText(typed);
        if (!typed.isEmpty() && (hex.isEmpty() || !hex.endsWith(QLatin1Char(' '))))
            std::abort();
        // The hex view holds one blank per character and nothing but hex digits.
        for (QChar c : hex) {
            if (!(c == u' ' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
                std::abort();
        }
    }
    return 0;
}
