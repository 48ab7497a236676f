/*
 * Handles drive requests for both the TCP and serial simulators. feed appends bytes to pending_,
 * and parse cuts them into RTU or ASCII frames. answer builds each reply from, in order: queued
 * raw replies, configured answers, stored settings, the standard register codes, or the subclass's
 * answerData. send may double a reply or split it in two. drain writes the chunks through transmit
 * and waits on pauseTimer_ before a split's second part. A stale timer clears a half frame that
 * gets no new bytes. WaitUntil and Spin run the Qt event loop so tests can wait for timers and
 * sockets.
 */
#include "support/simdrive.h"

#include "common/checksum.h"
#include "protocol/replydecoder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>

namespace koriva {

namespace {

constexpr int kStaleMs = 500;         // a half frame older than this is dropped
constexpr int kSplitPauseMs = 200;    // pause between the two parts of a split reply (wide: a
                                      // loaded machine must still read the parts apart)
constexpr qsizetype kMaxAsciiFrame = 1024;

bool CrcMatches(const QByteArray& buf, qsizetype offset, qsizetype length)
{
    // Fewer than 3 bytes cannot hold a two-byte CRC plus anything; a length that runs past the
    // buffer is refused before any byte is read.
    if (length < 3 || offset + length > buf.size())
        return false;
    const auto* p = reinterpret_cast<const uint8_t*>(buf.constData()) + offset;
    const Crc16 crc = CalcCrc16(ByteView(p, size_t(length - 2)));
    // The CRC is stored low byte first.
    return p[length - 2] == crc.CrcLo && p[length - 1] == crc.CrcHi;
}

QByteArray HexDigits(ByteView bytes)
{
    // Each byte becomes two uppercase digits: 0x3A gives "3A".
    static const char kDigits[] = "0123456789ABCDEF";
    QByteArray out;
    for (uint8_t b : bytes) {
        out.append(kDigits[b >> 4]);
        out.append(kDigits[b & 0x0F]);
    }
    return out;
}

} // namespace

bool WaitUntil(const std::function<bool()>& pred, int ms)
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (pred())
            return true;
        // The predicate is checked once more at expiry, so a condition that came true during the
        // last sleep still counts.
        if (deadline.hasExpired())
            return pred();
        QThread::msleep(1);
    }
}

void Spin(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
}

DriveResponder::DriveResponder(QObject* parent) : QObject(parent)
{
    staleTimer_.setSingleShot(true);
    // feed restarts this timer whenever a half frame is left, so pending_ is cleared only after
    // kStaleMs with no new bytes.
    connect(&staleTimer_, &QTimer::timeout, this, [this] { pending_.clear(); });
    pauseTimer_.setSingleShot(true);
    connect(&pauseTimer_, &QTimer::timeout, this, [this] {
        // When the pause ends, draining resumes with the second part, whose pause is already zero.
        pausing_ = false;
        drain();
    });
}

void DriveResponder::setAsciiFraming(bool on)
{
    ascii_ = on;
    // Bytes still pending under the old framing are dropped rather than parsed by the new rules.
    pending_.clear();
}

void DriveResponder::clearReceived()
{
    received_.clear();
    // Only the records go; the parser state and the configured answers stay.
    requests_.clear();
}

void DriveResponder::resetParser()
{
    pending_.clear();
    staleTimer_.stop();
}

// Some codes get fixed-length zero data, some a fixed value, and all others an echo of the request
// data.
Bytes DriveResponder::DefaultAnswer(uint8_t code, ByteView requestData)
{
    switch (code) {
    case 0x21:
        return {};
    case 0x23:
        return {6};
    case 0x26: case 0x28: case 0x2A: case 0x2C: case 0x2E: case 0x30:
    case 0x36: case 0x37: case 0x39: case 0x3B:
    case 0x58: case 0x5A: case 0x60: case 0x62: case 0x64: case 0x69:
        return Bytes(4, 0);
    case 0x42:
        return Bytes(5, 0);
    case 0x67:
        return {16};
    default:
        return Bytes(requestData.begin(), requestData.end());
    }
}

// When a set request for one of these codes carries four data bytes, answer stores them under the
// paired query code. For example, setting 0x5F to 00 00 00 03 makes a later 0x60 query answer 00
// 00 00 03.
std::optional<uint8_t> DriveResponder::QueryOfStoredSetting(uint8_t setCode)
{
    switch (setCode) {
    case 0x5F:   // gear numerator
        return 0x60;
    case 0x61:   // gear denominator
        return 0x62;
    default:
        return std::nullopt;
    }
}

QByteArray DriveResponder::RtuReply(uint8_t address, uint8_t code, ByteView data)
{
    // Address, code and data length, then the data and the CRC, low byte first; one data byte
    // makes a 6-byte reply.
    Bytes frame{address, code, uint8_t(data.size())};
    frame.insert(frame.end(), data.begin(), data.end());
    const Crc16 crc = CalcCrc16(frame);
    frame.push_back(crc.CrcLo);
    frame.push_back(crc.CrcHi);
    return ToQByteArray(frame);
}

QByteArray DriveResponder::AsciiReply(uint8_t address, uint8_t code, ByteView data)
{
    // The LRC covers address, code, length and data, and everything goes out as hex between ":"
    // and CR LF; two data bytes give 12 digits, 15 characters in all.
    Bytes body{address, code, uint8_t(data.size())};
    body.insert(body.end(), data.begin(), data.end());
    const uint8_t lrc = CalcLrc(body);
    body.push_back(lrc);
    return QByteArray(":") + HexDigits(body) + QByteArray("\r\n");
}

void DriveResponder::feed(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    received_.append(bytes);
    pending_.append(bytes);
    parse();
    if (pending_.isEmpty())
        staleTimer_.stop();
    else
        staleTimer_.start(kStaleMs);
}

void DriveResponder::parse()
{
    // Each pass either takes a frame, drops garbage, or waits for more bytes.
    while (!pending_.isEmpty()) {
        // The framing is chosen again on each pass from ascii_.
        const bool progressed = ascii_ ? parseAscii() : parseRtu();
        if (!progressed)
            break;
    }
}

// Whether a request frame starts at `offset`: the drive's own frames
// (address, code, length N, N data bytes, CRC), and the standard register
// read (03, 8 bytes) and write (10 hex, 9 bytes plus its byte count).
DriveResponder::Candidate DriveResponder::rtuAt(qsizetype offset, qsizetype* length) const
{
    // Candidate lengths are tried in order. Code 0x03 tries 8 and then 5 plus the length byte;
    // 0x10 tries 9 plus byte 6 and then the same. The result is Incomplete if a candidate still
    // needs bytes and none matched, and Invalid if every candidate fit and failed its CRC.
    const qsizetype avail = pending_.size() - offset;
    if (avail < 3)
        return Candidate::Incomplete;
    const auto* p = reinterpret_cast<const uint8_t*>(pending_.constData()) + offset;
    bool waiting = false;
    std::vector<qsizetype> lengths;
    if (p[1] == 0x03)
        lengths.push_back(8);
    if (p[1] == 0x10) {
        // For 0x10 the byte count is at index 6, so until 7 bytes are there the start stays
        // Incomplete.
        if (avail >= 7)
            lengths.push_back(9 + p[6]);
        else
            waiting = true;
    }
    lengths.push_back(5 + p[2]);
    for (qsizetype len : lengths) {
        if (avail < len) {
            waiting = true;
            continue;
        }
        if (CrcMatches(pending_, offset, len)) {
            *length = len;
            return Candidate::Complete;
        }
    }
    return waiting ? Candidate::Incomplete : Candidate::Invalid;
}

bool DriveResponder::parseRtu()
{
    qsizetype len = 0;
    switch (rtuAt(0, &len)) {
    case Candidate::Complete: {
        const Bytes frame = ToBytes(pending_.left(len));
        pending_.remove(0, len);
        requests_.push_back(frame);
        answer(frame, false);
        return true;
    }
    case Candidate::Invalid:
        // An invalid start loses one byte and parsing tries again at the next one.
        pending_.remove(0, 1);
        return true;
    case Candidate::Incomplete:
        // A whole frame further on means the bytes before it are garbage.
        for (qsizetype k = 1; k + 5 <= pending_.size(); ++k) {
            qsizetype l = 0;
            if (rtuAt(k, &l) == Candidate::Complete) {
                pending_.remove(0, k);
                return true;
            }
        }
        // Nothing complete further on: wait for more bytes, with the stale timer as the limit.
        return false;
    }
    return false;
}

bool DriveResponder::parseAscii()
{
    const qsizetype start = pending_.indexOf(':');
    if (start < 0) {
        pending_.clear();
        return false;
    }
    if (start > 0)
        pending_.remove(0, start);
    const qsizetype end = pending_.indexOf("\r\n");
    if (end < 0) {
        // With no CR LF, a buffer over kMaxAsciiFrame loses its first byte, so the next ":" can
        // become the start.
        if (pending_.size() > kMaxAsciiFrame) {
            pending_.remove(0, 1);
            return true;
        }
        return false;
    }
    // A later ":" before the end starts the frame anew.
    const qsizetype lastStart = pending_.lastIndexOf(':', end);
    // With ":AB:0103...\r\n", only the digits after the second ":" are decoded; the whole text up
    // to CR LF is consumed.
    const QByteArray digits = pending_.mid(lastStart + 1, end - lastStart - 1);
    pending_.remove(0, end + 2);

    // An empty decode still consumes the frame, but nothing is recorded or answered.
    const Bytes decoded = DecodeAsciiFrame(ToBytes(QByteArray(":") + digits + QByteArray("\r\n")));
    if (decoded.empty())
        return true;
    requests_.push_back(decoded);
    answer(decoded, true);
    return true;
}

void DriveResponder::answer(const Bytes& request, bool ascii)
{
    // Requests are already recorded before this point, so a silent drive still hears them.
    if (silent_ || request.size() < 3)
        return;
    // Queued raw replies come first, one per request in queue order, whatever was asked.
    if (!raw_.empty()) {
        const QByteArray raw = raw_.front();
        raw_.pop_front();
        send(raw);
        return;
    }
    const uint8_t code = request[1];
    // Data lie between the length byte and the checksum (CRC: 2 bytes, LRC: 1).
    const size_t checkBytes = ascii ? 1 : 2;
    // For the 7-byte RTU request 01 25 02 AA BB plus CRC, dataEnd is 5 and the data are AA BB. A
    // length byte larger than the frame is clipped to what lies before the checksum.
    const size_t dataEnd = request.size() >= 3 + checkBytes ? request.size() - checkBytes : 3;
    const ByteView requestData(request.data() + 3, std::min<size_t>(request[2], dataEnd - 3));
    // The setting is stored before the reply is chosen, so it is kept even when answers_ overrides
    // this code's own reply.
    if (const auto query = QueryOfStoredSetting(code); query && requestData.size() == 4)
        stored_[*query] = Bytes(requestData.begin(), requestData.end());

    Bytes data;
    if (auto it = answers_.find(code); it != answers_.end()) {
        data = it->second;
    } else if (auto kept = stored_.find(code); kept != stored_.end()) {
        data = kept->second;
    } else if (!ascii && code == 0x03 && request.size() == 8) {
        // Standard register read: two bytes per register.
        data.assign(size_t(request[5]) * 2, 0);
    } else if (!ascii && code == 0x10 && request.size() >= 9) {
        // Standard register write: the reply repeats register and count.
        Bytes reply{address_, 0x10, request[2], request[3], request[4], request[5]};
        const Crc16 crc = CalcCrc16(reply);
        reply.push_back(crc.CrcLo);
        reply.push_back(crc.CrcHi);
        // This reply has no length byte, so it is built and sent here instead of through RtuReply.
        send(ToQByteArray(reply));
        return;
    } else {
        data = answerData(code, requestData);
    }
    // The data length has to fit the single length byte.
    if (data.size() > 255)
        data.resize(255);
    send(ascii ? AsciiReply(address_, code, data) : RtuReply(address_, code, data));
}

void DriveResponder::send(const QByteArray& reply)
{
    const QByteArray whole = double_ ? reply + reply : reply;
    // With splitFirst_ 3 and a 7-byte reply, 3 bytes go at once and 4 after the pause. With
    // doubling on, the split applies to the doubled 14 bytes. A split of 0, or one not below the
    // size, sends the reply whole.
    if (splitFirst_ > 0 && splitFirst_ < whole.size()) {
        out_.push_back({whole.left(splitFirst_), 0});
        out_.push_back({whole.mid(splitFirst_), kSplitPauseMs});
    } else {
        out_.push_back({whole, 0});
    }
    drain();
}

void DriveResponder::drain()
{
    // While pausing_ is set, new replies only queue behind, so they keep their order across a
    // split pause.
    while (!out_.empty() && !pausing_) {
        Chunk& next = out_.front();
        if (next.pauseBeforeMs > 0) {
            // The pause is cleared first, so the chunk is sent when drain runs again after the
            // timer.
            next.pauseBeforeMs = 0;
            pausing_ = true;
            pauseTimer_.start(kSplitPauseMs);
            return;
        }
        // The bytes are copied before pop_front, because next refers into the deque.
        const QByteArray bytes = next.bytes;
        out_.pop_front();
        transmit(bytes);
    }
}

SimDrive::SimDrive(QObject* parent) : DriveResponder(parent)
{
    // Each new client starts with an empty parse buffer, without a half frame left by the client
    // before.
    server_.onClient = [this] { resetParser(); };
    server_.onData = [this](const QByteArray& bytes) { feed(bytes); };
}

SimDriveClient::SimDriveClient(QObject* parent) : DriveResponder(parent), socket_(new QTcpSocket(this))
{
    connect(socket_, &QTcpSocket::connected, this, [this] {
        everConnected_ = true;
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    });
    connect(socket_, &QTcpSocket::readyRead, this, [this] { feed(socket_->readAll()); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { closedByPeer_ = true; });
}

SimDriveClient::~SimDriveClient()
{
    // The signals are cut first, so abort cannot reach this object's handlers during destruction.
    socket_->disconnect(this);
    socket_->abort();
}

bool SimDriveClient::connectFrom(const QString& fromAddress, quint16 port)
{
    const QHostAddress from(fromAddress);
    bool isV4 = false;
    const quint32 v4 = from.toIPv4Address(&isV4);
    if (!isV4 || (v4 >> 24) != 127)
        return false;   // loopback only
    if (!socket_->bind(from, 0))
        return false;
    // Connecting runs in the background: true only means the attempt began, and isConnected tells
    // the outcome.
    socket_->connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    return true;
}

bool SimDriveClient::isConnected() const
{
    return socket_->state() == QAbstractSocket::ConnectedState;
}

quint16 SimDriveClient::localPort() const
{
    return socket_->localPort();
}

void SimDriveClient::transmit(const QByteArray& bytes)
{
    // Bytes sent while not connected are dropped.
    if (!isConnected())
        return;
    socket_->write(bytes);
    socket_->flush();
}

} // namespace koriva
