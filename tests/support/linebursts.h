#pragma once
// The far end of a serial line that answers in short bursts at uneven
// pauses, in a thread of its own, as a busy drive answers a fast poll.
#include "support/ptypair.h"

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace koriva::test {

struct Bursts {
    std::vector<QByteArray> replies;
    std::vector<int> pausesMs;   // before each reply
    QByteArray all;              // every reply, in order
};

// `count` replies of `minBytes`..`maxBytes` bytes, each after a pause of
// `minPauseMs`..`maxPauseMs`; the same seed gives the same bursts.
inline Bursts MakeBursts(int count, unsigned seed, int minBytes, int maxBytes, int minPauseMs, int maxPauseMs)
{
    Bursts b;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int n = minBytes + int((seed >> 16) % unsigned(maxBytes - minBytes + 1));
        QByteArray reply;
        for (int k = 0; k < n; ++k)
            reply.append(char((seed >> (k % 24)) ^ unsigned(i * 31 + k)));
        b.replies.push_back(reply);
        b.pausesMs.push_back(minPauseMs + int((seed >> 8) % unsigned(maxPauseMs - minPauseMs + 1)));
        b.all.append(reply);
    }
    return b;
}

// Writes the bursts into the master side of the pair from a thread of its
// own, and drains what the tool sends meanwhile; `done` is set at the end.
// Join the thread before the pair or the bursts go.
inline std::thread AnswerInBursts(PtyPair& pty, const Bursts& b, std::atomic<bool>* done)
{
    return std::thread([&pty, &b, done] {
        for (size_t i = 0; i < b.replies.size(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(b.pausesMs[i]));
            pty.writeMaster(b.replies[i]);
            pty.readMasterNow();
        }
        done->store(true);
    });
}

} // namespace koriva::test
