// Reply decoding on arbitrary batches: both languages, both display
// variants, both framing choices and the text-frame reader must take any
// bytes without crashing; a text frame's bytes come only from its hex digits,
// and a batch that is no text while ASCII framing is chosen writes nothing
// but the dumps.
#include "protocol/replydecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const koriva::ByteView batch(data, size);
    const bool text = size > 0 && data[0] == ':';
    for (koriva::Language language : {koriva::Language::Chinese, koriva::Language::English}) {
        for (bool legend : {false, true}) {
            for (bool ascii : {false, true}) {
                koriva::DecoderOptions options;
                options.motionLegend = legend;
                options.asciiFraming = ascii;
                options.language = language;
                const koriva::ReplyView view = koriva::DecodeReply(batch, options);
                if (!view.hexLine.startsWith(QLatin1String("RecHex:")) || !view.ascLine.startsWith(QLatin1String("RecAsc:")))
                    std::abort();
                if (ascii && !text && (!view.descriptionLine.isEmpty() || !view.writes.empty() || !view.lamps.empty()))
                    std::abort();
            }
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
