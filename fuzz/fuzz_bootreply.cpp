// Boot-loader replies: any bytes parse without fault, and a download driven
// by any run of replies never claims success before its last line went out
// and was accepted, and never sends a line outside its list.
#include "protocol/bootloader/bootreply.h"
#include "protocol/bootloader/updatesequence.h"
#include <QStringList>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace koriva;
    using namespace koriva::boot;

    const ByteView all(data, size);
    if (const auto whole = ParseBootReply(all)) {
        if (size < 3 || whole->pairs > 128 || whole->hasHeader != (whole->pairs >= 3))
            std::abort();
        (void)ReplyMessage(ActionOf(*whole));
    } else if (size >= 3) {
        std::abort();
    }

    // The bytes as a run of replies, each ended by ";", against a download
    // of four lines, the first byte choosing when it is announced.
    UpdateSequence s;
    const QStringList lines{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    const int announceAfter = size > 0 ? data[0] % 4 : 0;
    int lastSent = -1;
    int replies = 0;
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != ';')
            continue;
        if (replies++ == announceAfter)
            s.announce(lines);
        const auto r = ParseBootReply(ByteView(data + start, i - start));
        start = i + 1;
        if (!r)
            continue;
        const bool run = s.reply(ActionOf(*r), r->status);
        if (!run)
            continue;
        const UpdateSequence::Step step = s.blockSender();
        if (step.kind == UpdateSequence::Step::Send) {
            const int index = int(lines.indexOf(step.line));
            if (index < 0 || index > lastSent + 1)
                std::abort();   // a line skipped
            lastSent = index;
        }
        if (step.kind == UpdateSequence::Step::Success && (lastSent != 3 || r->status != 1))
            std::abort();
        if (s.LineIdx < 0 || s.LineIdx > 4)
            std::abort();
    }
    return 0;
}
