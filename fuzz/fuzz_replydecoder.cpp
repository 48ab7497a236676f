// Reply decoding on arbitrary batches: both languages, both display
// variants and the text-frame reader must take any bytes without crashing;
// a batch is told whole text frames, text pieces or binary as a rule written
// out apart says, a text frame's bytes come only from its hex digits, and
// text that is not complete frames writes nothing but the dumps.
#include "protocol/replydecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool IsHexDigit(uint8_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The batch rule written out apart from the decoder: text characters only,
// and complete frames when the whole batch is (":" (hex hex)* CR LF)+.
koriva::BatchForm ExpectedForm(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (data[i] != ':' && data[i] != '\r' && data[i] != '\n' && !IsHexDigit(data[i]))
            return koriva::BatchForm::Binary;
    if (size == 0)
        return koriva::BatchForm::TextPieces;
    for (size_t p = 0; p < size;) {
        if (data[p] != ':')
            return koriva::BatchForm::TextPieces;
        size_t q = p + 1;
        while (q < size && IsHexDigit(data[q]))
            ++q;
        if ((q - p - 1) % 2 != 0 || q + 1 >= size || data[q] != '\r' || data[q + 1] != '\n')
            return koriva::BatchForm::TextPieces;
        p = q + 2;
    }
    return koriva::BatchForm::TextFrames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const koriva::ByteView batch(data, size);
    // Whole frames give one reply per ":", a binary batch itself, text pieces none.
    size_t replies = 0;
    const koriva::BatchForm form = koriva::ForEachReply(batch, [&](koriva::ByteView reply, bool textFrame) {
        ++replies;
        if (!textFrame && (reply.data() != data || reply.size() != size))
            std::abort();
    });
    if (form != ExpectedForm(data, size))
        std::abort();
    size_t colons = 0;
    for (size_t i = 0; i < size; ++i)
        colons += data[i] == ':';
    if (replies != (form == koriva::BatchForm::TextFrames ? colons : form == koriva::BatchForm::Binary ? 1u : 0u))
        std::abort();
    const bool pieces = form == koriva::BatchForm::TextPieces;
    for (koriva::Language language : {koriva::Language::Chinese, koriva::Language::English}) {
        for (bool legend : {false, true}) {
            koriva::DecoderOptions options;
            options.motionLegend = legend;
            options.language = language;
            const koriva::ReplyView view = koriva::DecodeReply(batch, options);
            if (!view.hexLine.startsWith(QLatin1String("RecHex:")) || !view.ascLine.startsWith(QLatin1String("RecAsc:")))
                std::abort();
            if (pieces && (!view.descriptionLine.isEmpty() || !view.writes.empty() || !view.lamps.empty()))
                std::abort();
        }
    }
    // Each frame of a text batch takes two digits per byte between ":" and CR LF.
    size_t digits = 0;
    for (const koriva::Bytes& frame : koriva::ReadTextFrames(batch))
        digits += 2 * frame.size() + 3;
    if (digits > size)
        std::abort();
    const koriva::Bytes frame = koriva::DecodeAsciiFrame(batch);
    if (!frame.empty() && (frame.size() < 4 || 2 * frame.size() + 3 != size))
        std::abort();
    return 0;
}
