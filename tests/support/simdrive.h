#pragma once
// A simulated drive for tests. DriveResponder holds what every simulated
// drive shares: it takes the bytes a console sends, finds the request frames
// in them and answers with the drive's command set. SimDrive serves it on a
// TCP port of 127.0.0.1; SimSerialDrive (ptypair.h) behind a pseudo-terminal.
#include "common/bytes.h"
#include "support/loopbackserver.h"

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QTcpSocket;

namespace koriva {

// Runs the event loop until pred() holds or `ms` pass; returns pred().
bool WaitUntil(const std::function<bool()>& pred, int ms = 5000);
// Runs the event loop for `ms`.
void Spin(int ms);

class DriveResponder : public QObject {
public:
    explicit DriveResponder(QObject* parent = nullptr);

    // The drive's own bus address (default 1): byte 0 of every reply. The drive
    // answers requests to any address, broadcast 0 included.
    void setAddress(uint8_t address) { address_ = address; }
    uint8_t address() const { return address_; }
    // Data bytes of the reply to `code` (what follows the length byte), in place
    // of the default ones; clearAnswer() returns to the default.
    void setAnswer(uint8_t code, Bytes dataBytes) { answers_[code] = std::move(dataBytes); }
    void clearAnswer(uint8_t code) { answers_.erase(code); }
    // Requests are still recorded and counted, but nothing is answered.
    void setSilent(bool on) { silent_ = on; }
    // Every reply from now on goes out in two writes, the first `firstPartBytes`
    // long, the rest after a short pause, so that they arrive as two arrivals.
    // 0 (the default) sends each reply in one write.
    void setSplitReplies(int firstPartBytes) { splitFirst_ = firstPartBytes > 0 ? firstPartBytes : 0; }
    // These bytes go out as the reply to the next request, in place of the
    // regular reply; several calls queue several replies.
    void queueRaw(const QByteArray& bytes) { raw_.push_back(bytes); }
    // Every reply is sent twice, both copies in one write.
    void setDoubleReplies(bool on) { double_ = on; }
    // Requests are read as ASCII frames (":" hex digits, LRC, CR LF) and answered
    // the same way; otherwise (the default) both ways are RTU with CRC-16.
    void setAsciiFraming(bool on);

    // Every byte received, garbage included, in order.
    QByteArray received() const { return received_; }
    // Forgets the received bytes and the recorded requests.
    void clearReceived();
    int requestCount() const { return int(requests_.size()); }
    // The request frames found: RTU frames whole, with their two CRC bytes;
    // ASCII frames decoded from their hex digits (address .. data, then the LRC).
    std::vector<Bytes> requests() const { return requests_; }

    // The drive keeps the settings it can be asked for again: the gear
    // numerator (5F hex) and denominator (61 hex) it was last sent are its
    // answers to 60 and 62 hex. setAnswer() still takes precedence.
    static std::optional<uint8_t> QueryOfStoredSetting(uint8_t setCode);

    // The reply data of the default command set for `code`: 23 hex -> {6};
    // 26, 28, 2A, 2C, 2E, 30, 36, 37, 39, 58, 5A, 60, 62, 64, 69 hex and 3B hex -> 4 bytes 0;
    // 42 hex -> 5 bytes 0; 67 hex -> {16}; 21 hex -> none; every other code
    // (the set commands) echoes the request's data.
    static Bytes DefaultAnswer(uint8_t code, ByteView requestData);
    // The reply data for a request this drive answers by its command set;
    // DefaultAnswer unless a drive of another command set says otherwise.
    virtual Bytes answerData(uint8_t code, ByteView requestData) { return DefaultAnswer(code, requestData); }
    // Reply frames: address, code, length, data, then CRC lo/hi, or in ASCII
    // ":", hex digits, LRC digits, CR LF.
    static QByteArray RtuReply(uint8_t address, uint8_t code, ByteView data);
    static QByteArray AsciiReply(uint8_t address, uint8_t code, ByteView data);

protected:
    // The transport hands in what arrived.
    void feed(const QByteArray& bytes);
    // Bytes that reached the drive but that it cannot make out (wrong line rate):
    // recorded, not parsed.
    void noteNoise(const QByteArray& bytes) { received_.append(bytes); }
    // A new peer: half-received frames of the old one are dropped.
    void resetParser();
    virtual void transmit(const QByteArray& bytes) = 0;

private:
    enum class Candidate { Complete, Incomplete, Invalid };
    Candidate rtuAt(qsizetype offset, qsizetype* length) const;
    void parse();
    bool parseRtu();
    bool parseAscii();
    void answer(const Bytes& request, bool ascii);
    void send(const QByteArray& reply);
    void drain();

    struct Chunk {
        QByteArray bytes;
        int pauseBeforeMs = 0;
    };

    uint8_t address_ = 1;
    std::map<uint8_t, Bytes> answers_;
    std::map<uint8_t, Bytes> stored_;   // by the query code that reads it back
    bool silent_ = false;
    int splitFirst_ = 0;
    std::deque<QByteArray> raw_;
    bool double_ = false;
    bool ascii_ = false;

    QByteArray received_;
    QByteArray pending_;              // bytes not yet part of a whole frame
    std::vector<Bytes> requests_;
    QTimer staleTimer_;               // drops a half frame after a silence
    std::deque<Chunk> out_;
    QTimer pauseTimer_;               // the pause inside a split reply
    bool pausing_ = false;
};

// The simulated drive on 127.0.0.1 at an ephemeral port, one client at a time
// (a new client replaces the old one).
class SimDrive : public DriveResponder {
public:
    explicit SimDrive(QObject* parent = nullptr);

    quint16 port() const { return server_.port(); }
    bool hasClient() const { return server_.hasClient(); }
    int connectionCount() const { return server_.connectionCount(); }
    // Closes the connection from the drive's side (a far-end close).
    void closeClient() { server_.closeClient(); }

protected:
    void transmit(const QByteArray& bytes) override { server_.send(bytes); }

private:
    LoopbackServer server_;
};

// The simulated drive dialling out to a console that listens: it binds to a
// loopback address of its own and connects to the console's port on 127.0.0.1.
class SimDriveClient : public DriveResponder {
public:
    explicit SimDriveClient(QObject* parent = nullptr);
    ~SimDriveClient() override;

    // Connects from `fromAddress` (in 127.0.0.0/8) to 127.0.0.1:port; false
    // when the address cannot be bound. The connection comes about (or not)
    // in the background.
    bool connectFrom(const QString& fromAddress, quint16 port);
    bool isConnected() const;
    // The console ended the connection (or refused it) after it stood.
    bool closedByPeer() const { return closedByPeer_; }
    // Whether the connection was ever established.
    bool everConnected() const { return everConnected_; }
    quint16 localPort() const;

protected:
    void transmit(const QByteArray& bytes) override;

private:
    QTcpSocket* socket_ = nullptr;
    bool closedByPeer_ = false;
    bool everConnected_ = false;
};

} // namespace koriva
