#pragma once
// A simulated boot loader for tests: it takes the request texts the update
// tool sends (":" letter hex ... ";"), answers them as a drive's boot loader
// does, and records what it received and accepted. SimBootLoader serves it on
// 127.0.0.1, SimSerialBootLoader behind a pseudo-terminal.
#include "common/bytes.h"
#include "support/loopbackserver.h"
#include "support/ptypair.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <map>

namespace koriva {

class BootLoaderResponder : public QObject {
public:
    explicit BootLoaderResponder(QObject* parent = nullptr);

    // What answers the link test: the boot loader ("U") or the user program
    // ("S"), which answers nothing else.
    enum class Mode { Loader, UserProgram };
    void setMode(Mode m) { mode_ = m; }
    // Hears everything, answers nothing.
    void setSilent(bool on) { silent_ = on; }
    // The status of the erase replies (3: success).
    void setEraseStatus(uint8_t s) { eraseStatus_ = s; }
    // The first `times` sends of block `block` are answered with status 0.
    void rejectBlock(int block, int times) { rejections_[block] = times; }
    // The announcement's acceptance goes out a second time `pauseMs` later
    // (0: once only).
    void setDuplicateAnnouncementAnswer(int pauseMs) { duplicatePauseMs_ = pauseMs; }
    // Every block acceptance goes out a second time, in the same write.
    void setDoubledBlockAnswers(bool on) { doubleBlocks_ = on; }
    // Blocks above this number are heard but not answered (0: all answered).
    void setLastAnsweredBlock(int block) { lastAnswered_ = block; }
    // Every reply goes out this long after its request (0: at once), as from
    // a loader busy writing its flash.
    void setReplyDelayMs(int ms) { delayMs_ = ms; }
    // Takes every whole block at the place its number names, in any order
    // and without an announcement, as a loader that writes each block where
    // its number puts it (off: only the block it waits for).
    void setTakeBlocksAnywhere(bool on) { anywhere_ = on; }
    // Sends a reply nobody asked for.
    void sendNow(const QByteArray& reply) { transmit(reply); }

    // A reply in the request layout: letter, address, length 01, status.
    static QByteArray Reply(char letter, uint16_t address, uint8_t status);

    // Every byte received, in order, and the frames found in them.
    QByteArray received() const { return received_; }
    QList<QByteArray> frames() const { return frames_; }
    int framesLike(const QByteArray& prefix) const;
    // The last announcement's line count (-1: none yet).
    int announcedCount() const { return announced_; }
    // How often block `block` was received; the data of the blocks taken
    // since the last announcement, in the order of their numbers, and how
    // many they are.
    int blockSends(int block) const;
    Bytes acceptedData() const;
    int acceptedBlocks() const { return int(held_.size()); }
    void clearRecords();

protected:
    void feed(const QByteArray& bytes);
    void noteNoise(const QByteArray& bytes) { received_.append(bytes); }
    void resetParser() { pending_.clear(); }
    virtual void transmit(const QByteArray& bytes) = 0;

private:
    void answer(const QByteArray& frame);
    // Sends a reply, after the reply delay.
    void reply(const QByteArray& bytes);
    Mode mode_ = Mode::Loader;
    bool silent_ = false;
    uint8_t eraseStatus_ = 3;
    std::map<int, int> rejections_;
    int duplicatePauseMs_ = 0;
    bool doubleBlocks_ = false;
    int lastAnswered_ = 0;
    int delayMs_ = 0;
    bool anywhere_ = false;

    QByteArray received_;
    QByteArray pending_;
    QList<QByteArray> frames_;
    int announced_ = -1;
    int expected_ = 1;   // the block number the loader waits for
    std::map<int, int> sends_;
    std::map<int, Bytes> held_;   // the blocks taken, by number
};

// On 127.0.0.1 at an ephemeral port, one client at a time. Switched off, it
// does not listen (connections are refused) and drops its client; switched
// on again, it listens on the same port.
class SimBootLoader : public BootLoaderResponder {
public:
    explicit SimBootLoader(QObject* parent = nullptr);

    quint16 port() const { return server_.port(); }
    void setPowered(bool on) { server_.setListening(on); }
    bool hasClient() const { return server_.hasClient(); }
    int connectionCount() const { return server_.connectionCount(); }
    // Closes the connection from the loader's side.
    void closeClient() { server_.closeClient(); }

protected:
    void transmit(const QByteArray& bytes) override { server_.send(bytes); }

private:
    LoopbackServer server_;
};

// Behind a pseudo-terminal. Switched off, what arrives is recorded, never
// answered.
class SimSerialBootLoader : public BootLoaderResponder {
public:
    explicit SimSerialBootLoader(QObject* parent = nullptr);

    PtyPair& pty() { return peer_.pty(); }
    QString slavePath() const { return peer_.pty().slavePath(); }
    void setPowered(bool on) { powered_ = on; }

protected:
    void transmit(const QByteArray& bytes) override { peer_.send(bytes); }

private:
    PtyPeer peer_;
    bool powered_ = true;
};

} // namespace koriva
