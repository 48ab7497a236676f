// The DC drive's reply decoder on arbitrary batches: any bytes without
// crashing, lamps only of the two status replies, and every byte in the dump
// lines.
#include "protocol/dcdrive/dcreplydecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const koriva::ByteView batch(data, size);
    const koriva::ReplyView view = koriva::dcdrive::DecodeDcReply(batch);
    if (!view.hexLine.startsWith(QLatin1String("RecHex:")) || size_t(view.hexLine.size()) != 8 + 3 * size)
        std::abort();
    if (!view.ascLine.startsWith(QLatin1String("RecAsc:")) || !view.writes.empty())
        std::abort();
    for (const koriva::LampWrite& l : view.lamps) {
        const int n = l.lamp.mid(5).toInt();
        if (!l.lamp.startsWith(QLatin1String("Shape")) || !(n == 1 || n == 2 || (n >= 5 && n <= 9)))
            std::abort();
    }
    return 0;
}
