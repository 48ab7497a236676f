/*
 * Reads the boot loader's replies and turns them into actions and messages. ParseBootReply decodes
 * a received batch into a BootReply, and ActionOf maps that to a ReplyAction by its letter,
 * address and status. ReplyMessage then gives the box text for the actions that have one. The
 * number of pairs is worked out from the batch length alone, not from the framing characters or
 * the length byte.
 */
#include "protocol/bootloader/bootreply.h"

#include <array>

namespace koriva::boot {

int ReplyDigitValue(uint8_t c)
{
    // For example, 'F' (46 hex) gives 70 - 55 = 15, and '7' (37 hex) gives 55 - 48 = 7.
    if (c > 0x40)
        return int(c) - 55;
    if (c >= 0x30)
        return int(c) - 48;
    return int(c);
}

std::optional<BootReply> ParseBootReply(ByteView received)
{
    const int l = int(qMin<size_t>(received.size(), 32767));
    if (l < 3)
        return std::nullopt;
    BootReply r;
    r.letter = received[1];
    // (L - 3) / 2 to the nearest whole number, a half to the even neighbour.
    const int twice = l - 3;
    int n = twice / 2;
    if (twice % 2 != 0 && n % 2 != 0)
        ++n;
    r.pairs = qMin(n, 128);

    std::array<uint8_t, 4> head{};   // only the first four pairs are read
    for (int i = 0; i < r.pairs && i < int(head.size()); ++i) {
        const size_t hi = size_t(2 * i + 2);
        const size_t lo = hi + 1;
        // A batch that ends in the middle of a pair stops the loop, and the pairs it did not reach
        // stay 0 in head.
        if (lo >= received.size())
            break;
        const int value = ReplyDigitValue(received[hi]) * 16 + ReplyDigitValue(received[lo]);
        // For example, "GG" gives 16 * 16 + 16 = 272, which is above 255, so the pair reads as 0.
        head[size_t(i)] = value > 255 ? 0 : uint8_t(value);
    }
    // With fewer than three pairs, hasHeader stays false and address, length and status keep their
    // zero defaults.
    if (r.pairs < 3)
        return r;
    r.hasHeader = true;
    r.address = uint16_t(head[0] << 8 | head[1]);
    r.length = head[2];
    r.status = head[3];
    return r;
}

ReplyAction ActionOf(const BootReply& reply)
{
    if (!reply.hasHeader)
        return ReplyAction::None;
    switch (reply.letter) {
    case 'S':
        return ReplyAction::RunUserProgram;
    case 'U':
        return ReplyAction::EnteredUpdateMode;
    case 'K':
        // A 'K' reply with a nonzero address asks for nothing, whatever its status.
        if (reply.address != 0)
            return ReplyAction::None;
        if (reply.status == 0)
            return ReplyAction::EraseFailure;
        if (reply.status == 3)
            return ReplyAction::EraseSuccess;
        return ReplyAction::EraseCheckEmptyError;
    case 'W':
    case 'O':
        if (reply.address == 0)
            return reply.status == 1 ? ReplyAction::AnnouncementAccepted : ReplyAction::AnnouncementOther;
        if (reply.status == 1)
            return ReplyAction::BlockAccepted;
        if (reply.status == 0)
            return ReplyAction::BlockRepeat;
        return ReplyAction::BlockOtherStatus;
    default:
        return ReplyAction::None;
    }
}

QString ReplyMessage(ReplyAction action)
{
    switch (action) {
    case ReplyAction::RunUserProgram:
        return QString::fromLatin1(text::kRunUserProgram);
    case ReplyAction::EnteredUpdateMode:
        return QString::fromLatin1(text::kEnterUpdateMode);
    case ReplyAction::EraseFailure:
        return QString::fromLatin1(text::kEraseFailure);
    case ReplyAction::EraseSuccess:
        return QString::fromLatin1(text::kEraseSuccess);
    case ReplyAction::EraseCheckEmptyError:
        return QString::fromLatin1(text::kEraseCheckEmpty);
    default:
        return QString();
    }
}

} // namespace koriva::boot
