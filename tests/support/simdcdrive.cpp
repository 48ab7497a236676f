/*
 * Answers requests for the simulated DC drive from a small state record that answerData both
 * changes and reports. It also keeps a map of the data last sent with each parameter code, and
 * code 0x47 empties that map. For codes it does not handle, the reply echoes the request data.
 */
#include "support/simdcdrive.h"

namespace koriva {

SimDcDrive::SimDcDrive(QObject* parent) : SimSerialDrive(parent) {}

Bytes SimDcDrive::parameters(uint8_t code) const
{
    const auto it = parameters_.find(code);
    return it == parameters_.end() ? Bytes() : it->second;
}

Bytes SimDcDrive::answerData(uint8_t code, ByteView d)
{
    const Bytes echo(d.begin(), d.end());
    // Missing data bytes read as 0, so a short request sets fields to zero.
    auto at = [&](size_t i) -> uint8_t { return i < d.size() ? d[i] : 0; };
    switch (code) {
    case 0x21:   // the address is byte 0 of the reply
        return {};
    case 0x22:
        setAddress(at(0));
        return echo;
    case 0x23:
        return {baudCode_};
    case 0x24:
        baudCode_ = at(0);
        return echo;
    case 0x25: case 0x27: case 0x29: case 0x2B: case 0x2D: case 0x2F: case 0x31: case 0x33:
        parameters_[code] = echo;
        return echo;
    case 0x37: case 0x38: case 0x39:
        mode_ = code;
        motion_ = 1;
        direction_ = at(0);
        speed_ = at(2);
        // Only code 0x39 stores a stop input; the other two motion codes clear it.
        stopInput_ = code == 0x39 ? at(3) : 0;
        return echo;
    case 0x3A:
        speed_ = at(0);
        return echo;
    case 0x3B:
        motion_ = 0;
        return echo;
    case 0x40:
        alarm_ = 0;
        return echo;
    case 0x41:
        // The alarm byte, then motion: 1 after a motion code, 0 after 0x3B.
        return {alarm_, motion_};
    case 0x42:
        return Bytes(inputs_.begin(), inputs_.end());
    case 0x47:   // back to the factory settings
        parameters_.clear();
        return echo;
    default:
        return echo;
    }
}

} // namespace koriva
