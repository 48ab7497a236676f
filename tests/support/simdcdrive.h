#pragma once
// A simulated DC motor drive behind a pseudo-terminal. It speaks the DC
// drive's command set, whose codes 25 to 42 hex mean other things than to
// the console's drives: it runs in three motion modes, changes speed, stops,
// raises and clears an alarm, reports its PS1..PS5 inputs and keeps the
// parameter pages it was sent. Every other request is echoed.
#include "support/ptypair.h"

#include <array>
#include <map>

namespace koriva {

class SimDcDrive : public SimSerialDrive {
public:
    explicit SimDcDrive(QObject* parent = nullptr);

    // State the tests set or read.
    void setAlarm(uint8_t alarm) { alarm_ = alarm; }
    void setInputs(std::array<uint8_t, 5> ps) { inputs_ = ps; }
    uint8_t alarm() const { return alarm_; }
    bool running() const { return motion_ != 0; }
    uint8_t mode() const { return mode_; }            // 37, 38 or 39 hex, the last motion code; 0 none
    uint8_t direction() const { return direction_; }
    uint8_t speed() const { return speed_; }          // the maximum speed, or the last new speed
    uint8_t stopInput() const { return stopInput_; }  // mode three's PS input
    uint8_t baudCode() const { return baudCode_; }
    // The data bytes last sent with a parameter code (25 to 33 hex); empty when none.
    Bytes parameters(uint8_t code) const;

protected:
    Bytes answerData(uint8_t code, ByteView requestData) override;

private:
    uint8_t alarm_ = 0;
    uint8_t motion_ = 0;
    uint8_t mode_ = 0;
    uint8_t direction_ = 0;
    uint8_t speed_ = 0;
    uint8_t stopInput_ = 0;
    uint8_t baudCode_ = 6;   // 9600
    std::array<uint8_t, 5> inputs_{1, 1, 1, 1, 1};
    std::map<uint8_t, Bytes> parameters_;
};

} // namespace koriva
