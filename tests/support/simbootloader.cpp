/*
 * Simulates a boot loader's request side. feed gathers bytes, cuts out each ":" ... ";" frame and
 * passes it to answer. answer handles the link test, erase requests and block writes according to
 * the configured behaviour. Replies go through reply, which may delay them before calling the
 * subclass's transmit. An announcement at address 0 resets held_ and expected_, and later blocks
 * are taken into held_ by number. SimBootLoader is fed from a loopback server and resets its
 * parser for each new client; SimSerialBootLoader is fed from a pseudo-terminal and, when
 * unpowered, only records the bytes.
 */
#include "support/simbootloader.h"

#include "common/checksum.h"
#include "common/hextext.h"
#include "protocol/bootloader/bootframe.h"

#include <QPointer>
#include <QTimer>

namespace koriva {

namespace {

// The most bytes kept after a frame start with no ";" yet; beyond that the partial frame is thrown
// away.
constexpr qsizetype kMaxPending = 4096;

// The body bytes of a frame's hex text, with the CRC checked; empty when the
// text is no well-formed body.
bool DecodeBody(const QByteArray& hex, Bytes* body)
{
    // Four digits is the minimum: two bytes for the CRC over an empty body, low byte first.
    if (hex.size() < 4 || hex.size() % 2 != 0)
        return false;
    Bytes all;
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigitValue(char16_t(uchar(hex[i])));
        const int lo = HexDigitValue(char16_t(uchar(hex[i + 1])));
        if (hi < 0 || lo < 0)
            return false;
        all.push_back(uint8_t(hi << 4 | lo));
    }
    const Crc16 crc = CalcCrc16(ByteView(all.data(), all.size() - 2));
    if (crc.CrcLo != all[all.size() - 2] || crc.CrcHi != all[all.size() - 1])
        return false;
    all.resize(all.size() - 2);
    *body = all;
    return true;
}

} // namespace

BootLoaderResponder::BootLoaderResponder(QObject* parent) : QObject(parent) {}

QByteArray BootLoaderResponder::Reply(char letter, uint16_t address, uint8_t status)
{
    // For example, Reply('W', 258, 1) carries the body bytes 01 02 01 01.
    const uint8_t body[] = {uint8_t(address >> 8), uint8_t(address & 0xFF), 0x01, status};
    return boot::BootFrame(letter, body);
}

int BootLoaderResponder::framesLike(const QByteArray& prefix) const
{
    int n = 0;
    for (const QByteArray& f : frames_)
        n += f.startsWith(prefix) ? 1 : 0;
    return n;
}

int BootLoaderResponder::blockSends(int block) const
{
    const auto it = sends_.find(block);
    return it == sends_.end() ? 0 : it->second;
}

Bytes BootLoaderResponder::acceptedData() const
{
    Bytes out;
    // held_ is an ordered map, so the data come out by ascending block number whatever order the
    // blocks arrived in.
    for (const auto& [block, data] : held_)
        out.insert(out.end(), data.begin(), data.end());
    return out;
}

void BootLoaderResponder::clearRecords()
{
    // Only the records are cleared; pending_, held_, expected_ and the announced count stay, so a
    // transfer in progress goes on.
    received_.clear();
    frames_.clear();
    sends_.clear();
}

void BootLoaderResponder::feed(const QByteArray& bytes)
{
    received_.append(bytes);
    pending_.append(bytes);
    for (;;) {
        const qsizetype start = pending_.indexOf(':');
        // With no ":" nothing can start a frame, so all pending bytes are dropped.
        if (start < 0) {
            pending_.clear();
            return;
        }
        const qsizetype end = pending_.indexOf(';', start);
        if (end < 0) {
            // Bytes before the frame start are dropped while the frame waits for its ";".
            pending_.remove(0, start);
            if (pending_.size() > kMaxPending)
                pending_.clear();
            return;
        }
        const QByteArray frame = pending_.mid(start, end - start + 1);
        pending_.remove(0, end + 1);
        frames_.append(frame);
        answer(frame);
    }
}

void BootLoaderResponder::answer(const QByteArray& frame)
{
    if (silent_ || frame.size() < 3)
        return;
    const char letter = frame[1];
    // The link test must match the whole frame, and it is answered in either mode; every other
    // request is ignored in user-program mode.
    if (frame == QByteArray(boot::kLinkTestFrame)) {
        reply(Reply(mode_ == Mode::Loader ? 'U' : 'S', 0, 0));
        return;
    }
    if (mode_ != Mode::Loader)
        return;
    Bytes body;
    // Only the text between the letter and the ";" is decoded; a body also needs at least address
    // and length bytes to count as well formed.
    const bool wellFormed = DecodeBody(frame.mid(2, frame.size() - 3), &body) && body.size() >= 3;
    if (letter == 'K') {
        if (wellFormed)
            reply(Reply('K', 0, eraseStatus_));
        return;
    }
    if (letter != 'W' && letter != 'O')
        return;
    // A malformed frame gets address -1. It is then never the announcement, never counted in
    // sends_, and is refused with address 1 through qMax.
    const int address = wellFormed ? body[0] << 8 | body[1] : -1;
    // An announcement has address 0 and length 2, and its two data bytes give the count, high byte
    // first: a body of 00 00 02 01 2C announces 300.
    if (address == 0 && body.size() == 5 && body[2] == 2) {
        announced_ = body[3] << 8 | body[4];
        expected_ = 1;
        held_.clear();
        const QByteArray yes = Reply(letter, 0, 1);
        reply(yes);
        if (duplicatePauseMs_ > 0) {
            QPointer<BootLoaderResponder> self(this);
            // The repeat is timed from the reply delay plus the extra pause, so it still follows
            // the first acceptance when replies are delayed.
            QTimer::singleShot(delayMs_ + duplicatePauseMs_, this, [self, yes] {
                if (self)
                    self->transmit(yes);
            });
        }
        return;
    }
    if (address > 0)
        ++sends_[address];
    // Blocks above the limit get no reply, though their send has already been counted.
    if (lastAnswered_ > 0 && address > lastAnswered_)
        return;
    // A block is taken when it is whole, in its place, and not to be refused.
    bool take = wellFormed && address > 0 && (anywhere_ || address == expected_) && body.size() == size_t(body[2]) + 3;
    // A block whose length byte is 4 needs exactly 7 body bytes. A pending rejection then turns
    // one acceptable send into a refusal and uses up one count.
    if (take) {
        auto it = rejections_.find(address);
        if (it != rejections_.end() && it->second > 0) {
            --it->second;
            take = false;
        }
    }
    if (!take) {
        // A refusal carries status 0 and leaves expected_ as it was, so the same block is wanted
        // again.
        reply(Reply(letter, uint16_t(qMax(address, 1)), 0));
        return;
    }
    held_[address] = Bytes(body.begin() + 3, body.end());
    // When blocks are taken anywhere, an out-of-order block still moves expected_ to the number
    // after it.
    expected_ = address + 1;
    const QByteArray yes = Reply(letter, uint16_t(address), 1);
    reply(doubleBlocks_ ? yes + yes : yes);
}

void BootLoaderResponder::reply(const QByteArray& bytes)
{
    if (delayMs_ <= 0) {
        transmit(bytes);
        return;
    }
    QPointer<BootLoaderResponder> self(this);
    // The QPointer check skips the send if the responder is gone by the time the timer fires.
    QTimer::singleShot(delayMs_, Qt::PreciseTimer, this, [self, bytes] {
        if (self)
            self->transmit(bytes);
    });
}

SimBootLoader::SimBootLoader(QObject* parent) : BootLoaderResponder(parent)
{
    // Each new TCP client starts with an empty parse buffer, so half a frame from an earlier
    // client cannot join the new client's bytes.
    server_.onClient = [this] { resetParser(); };
    server_.onData = [this](const QByteArray& bytes) { feed(bytes); };
}

SimSerialBootLoader::SimSerialBootLoader(QObject* parent) : BootLoaderResponder(parent)
{
    peer_.onData = [this](const QByteArray& bytes) {
        // When unpowered, bytes still go into received() but are neither parsed nor answered.
        if (powered_)
            feed(bytes);
        else
            noteNoise(bytes);
    };
}

} // namespace koriva
