#pragma once
// A pseudo-terminal pair for serial tests: the console opens the slave side
// (its path stands in for a serial device), the test works the master side.
// Close the serial port before the pair goes: a port still open on a freed
// terminal keeps its lock file, and another test process that gets the same
// terminal number then cannot open it.
#include "support/simdrive.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <set>

class QSocketNotifier;

namespace koriva {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isOpen() const { return master_ >= 0; }
    QString slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }

    // Waits up to waitMs for bytes from the slave side, then keeps collecting
    // while more follow within a few milliseconds. Runs the Qt event loop
    // meanwhile, so that a port writing from its own events gets its turn.
    QByteArray readMaster(int waitMs);
    // Everything the master side holds now, without waiting.
    QByteArray readMasterNow();
    // Hands the bytes to the slave side; false when not all could be written.
    bool writeMaster(const QByteArray& bytes);
    // Hangs the line up, as an unplugged adapter: the slave side sees the
    // hang-up, while the terminal number stays taken until the pair goes.
    void closeMaster();

    // The line speed last set on the slave side, in bit/s. Rates that the
    // classic speed codes do not name (14400, 56000, 128000) are set by the
    // serial port as "other" rates; those are read back from the kernel's
    // termios2 record. -1 when neither can be read.
    int slaveBaud() const;
    // B9600 -> 9600 and so on; -1 for codes without a fixed rate.
    static int SpeedCodeToBaud(unsigned code);

private:
    int master_ = -1;
    int slaveHold_ = -1;   // keeps the slave side alive between the console's opens
    QString slavePath_;
};

// The far side of a pseudo-terminal for a simulated peer: reads what the
// tool writes as it arrives and hands it on.
class PtyPeer : public QObject {
public:
    explicit PtyPeer(QObject* parent = nullptr);
    ~PtyPeer() override;
    PtyPair& pty() { return pty_; }
    const PtyPair& pty() const { return pty_; }
    void send(const QByteArray& bytes) { pty_.writeMaster(bytes); }
    std::function<void(const QByteArray&)> onData;

private:
    PtyPair pty_;
    QSocketNotifier* notifier_ = nullptr;
};

// The simulated drive behind a pseudo-terminal. It hears requests only while
// the slave's line speed is one of the answer rates (all rates when the set is
// empty); at any other rate what arrives is noise: recorded, never answered.
class SimSerialDrive : public DriveResponder {
public:
    explicit SimSerialDrive(QObject* parent = nullptr);

    PtyPair& pty() { return peer_.pty(); }
    QString slavePath() const { return peer_.pty().slavePath(); }
    void setAnswerRates(std::set<int> rates) { rates_ = std::move(rates); }

protected:
    void transmit(const QByteArray& bytes) override { peer_.send(bytes); }

private:
    PtyPeer peer_;
    std::set<int> rates_;
};

} // namespace koriva

namespace koriva::test {

// While it lives, every serial port number names this device (the default
// mapping to real ports is back afterwards).
struct PortNumbersTo {
    explicit PortNumbersTo(const QString& device);
    ~PortNumbersTo();
};

} // namespace koriva::test
