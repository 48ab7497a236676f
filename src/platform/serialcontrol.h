#pragma once
// The serial control: port number, settings text "9600,n,8,1", open flag,
// waiting-byte count, reads of at most InputLen bytes, writes, last event,
// the receive event, and a report when an open port goes away by itself.
#include "common/bytes.h"
#include <QObject>
#include <QSerialPort>
#include <functional>
#include <optional>

namespace koriva {

class SerialControl : public QObject {
    Q_OBJECT
public:
    static constexpr int kEventReceive = 2;   // last communication event: data received
    // The most received bytes the control holds for the reader. What arrives
    // while it is full waits in the system's driver, which drops what does not
    // fit there (the line has no flow control).
    static constexpr qsizetype kMaxQueued = 64 * 1024;
    // The most request bytes that may wait for the line to take them (a far
    // end that does not read, a slow line behind a fast sender). A write that
    // would go beyond it is refused whole; one that would block is no error:
    // its bytes wait and go out as the line takes them.
    static constexpr qsizetype kMaxPending = 4 * 1024;

    // How an open line went away, and which line it was; the window puts it
    // in its own words.
    struct Loss {
        enum class Cause {
            DeviceGone,   // the device node is gone (an adapter unplugged)
            HungUp,       // the line hung up
            IoError,      // the line answers with I/O errors only
        };
        Cause cause = Cause::DeviceGone;
        int port = 0;     // the port number it was opened with
        QString device;   // the device that number named
    };

    explicit SerialControl(QObject* parent = nullptr);
    ~SerialControl() override;

    // A settings text taken apart; ParseSettings is setSettings' check.
    struct LineSettings {
        qint32 baudRate = 9600;
        QSerialPort::Parity parity = QSerialPort::NoParity;
        QSerialPort::DataBits dataBits = QSerialPort::Data8;
        QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    };
    static bool ParseSettings(const QString& text, LineSettings* out);

    // "rate,n,8,1" (parity n/e/o/m/s, data 5..8, stop 1/2). False, settings
    // unchanged, for a missing or unreadable rate or a malformed text. Any
    // rate the line driver takes is accepted: 14400, 56000 and 128000 too.
    bool setSettings(const QString& settings);
    QString settings() const { return settings_; }
    void setCommPort(int n) { commPort_ = n; }
    int commPort() const { return commPort_; }
    void setInputLen(int n) { inputLen_ = n; }
    void setRThreshold(int n) { rThreshold_ = n; }
    void clearInBuffer();
    void clearOutBuffer();

    // Opens the device of commPort() with the settings; false with lastError()
    // when it cannot (no device for the number, missing, in use, refused).
    bool open();
    void close();
    bool portOpen() const { return port_.isOpen(); }
    QString lastError() const { return lastError_; }
    // The line went away: why (set with a Failed write or a report of
    // onGone, cleared by the next open); nullopt otherwise.
    std::optional<Loss> lastLoss() const { return lastLoss_; }
    QString deviceName() const;       // the device commPort() maps to ("" for none)

    // Bytes waiting (0 when closed). Reads what the port holds first, so a
    // count asked for right after bytes reached the line already has them.
    int inBufferCount();
    QByteArray input();               // at most InputLen bytes (all when 0); empty when closed

    enum class Written {
        Sent,      // on the line, or waiting for it within kMaxPending
        NotOpen,   // the port is closed: nothing written
        NoRoom,    // would go beyond kMaxPending: nothing written
        TooLong,   // longer than kMaxPending itself, so never fits: nothing written
        Failed,    // refused for good: lastLoss() when the device went away (the
                   // port is closing), else lastError() says why
    };
    Written output(ByteView bytes);
    qsizetype bytesPending() const;   // written, not yet taken by the line
    int commEvent() const { return commEvent_; }

    // The receive event: raised after bytes arrived while the receive
    // threshold is 1 or more, once per arrival.
    std::function<void()> onComm;
    // The open port closed by itself: the device went away (an unplugged
    // adapter) or the line hung up. Raised once, from the event loop, after
    // the port is closed. Never for our own close.
    std::function<void(const Loss& loss)> onGone;

    // Port numbers to devices: 1..99 -> /dev/ttyS(n-1), 100..199 -> /dev/ttyUSB(n-100),
    // 200..299 -> /dev/ttyACM(n-200); anything else names no device ("").
    static QString DefaultDevice(int n);
    using Resolver = std::function<QString(int)>;
    // Tests replace the resolver so that numbers name pseudo-terminals.
    static void setResolver(Resolver r);
    static QString resolve(int n);

private:
    void pump();                      // moves what the port holds into inBuffer_
    bool applyLine();
    // Moves what the port holds into inBuffer_, up to kMaxQueued; true when
    // anything came.
    bool take();
    // Closes the port and reports it gone (deferred to the event loop).
    void lose(const Loss& loss);
    // Asks the line itself whether it went away (hang-up, I/O error, the
    // device node gone): how, or nullopt for a live line. Errors the port
    // reports are no proof: a read that found nothing or a write that would
    // block reach us as errors too.
    std::optional<Loss> goneLoss() const;
    void loseLater(const Loss& loss);
    QSerialPort port_;
    LineSettings line_;
    quint64 openGeneration_ = 0;      // counts opens and closes, for deferred closes
    QByteArray inBuffer_;
    QString settings_ = QStringLiteral("9600,n,8,1");
    int commPort_ = 1;
    int inputLen_ = 0;
    int rThreshold_ = 0;
    int commEvent_ = 0;
    QString lastError_;
    QString device_;                  // the device last opened, for reports
    int openedPort_ = 0;              // the port number it was opened with
    std::optional<Loss> lastLoss_;
};

} // namespace koriva
