// Reply decoding on arbitrary batches: both languages, both display variants and the ASCII
// frame reader must take any bytes without crashing.
#include "protocol/replydecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const koriva::ByteView batch(data, size);
    for (koriva::Language language : {koriva::Language::Chinese, koriva::Language::English}) {
        for (bool legend : {false, true}) {
            koriva::DecoderOptions options;
            options.motionLegend = legend;
            options.language = language;
            const koriva::ReplyView view = koriva::DecodeReply(batch, options);
            if (!view.hexLine.startsWith(QLatin1String("RecHex:")) || !view.ascLine.startsWith(QLatin1String("RecAsc:")))
                std::abort();
        }
    }
    const koriva::Bytes frame = koriva::DecodeAsciiFrame(batch);
    if (!frame.empty() && (frame.size() < 4 || 2 * frame.size() + 3 != size))
        std::abort();
    return 0;
}
