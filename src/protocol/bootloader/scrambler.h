#pragma once
// The payload scrambler of the scrambled download format. It changes at most
// two data bytes of each data record, chosen by the sum of the record before
// it. Its four constants act as a key shared with the boot loader, so they
// are a setting (KORIVA_FW_SCRAMBLER) with no default: a made-up default
// would make a real loader unscramble a different image.
#include "common/bytes.h"
#include <QString>
#include <optional>
#include <span>

namespace koriva::boot {

struct ScramblerSettings {
    int windowLength = 0;   // records per window, 1..32767: each window starts from resetValue
    int resetValue = 0;     // 0..255: the carried value at the start of a window
    int lowerBound = 0;     // 0..255: active when lowerBound <= V < upperBound
    int upperBound = 0;     // lowerBound+1..256

    bool operator==(const ScramblerSettings&) const = default;
};

// The name of the environment variable that holds the setting.
inline constexpr char kScramblerVariable[] = "KORIVA_FW_SCRAMBLER";

// "window,reset,lower,upper": four whole numbers, decimal or with a 0x
// prefix, blanks around them allowed. nullopt, with the reason in `error`,
// for anything else or a value out of its range.
std::optional<ScramblerSettings> ParseScramblerSettings(const QString& text, QString* error = nullptr);

// The setting as the environment holds it. nullopt when the variable is not
// set or is empty (`error` then empty) or cannot be read (`error` says why).
std::optional<ScramblerSettings> ScramblerSettingsFromEnvironment(QString* error = nullptr);

// One conversion's run of the scrambler: the record count R and the carried
// value V live from the first data record to the last, across blocks and
// across records of other types.
class PayloadScrambler {
public:
    explicit PayloadScrambler(const ScramblerSettings& settings) : s_(settings) {}
    // Scrambles the data of the next data record in place.
    void apply(std::span<uint8_t> data);
    int recordCount() const { return r_; }

private:
    ScramblerSettings s_;
    int r_ = 0;        // data records processed
    uint8_t v_ = 0;    // carried value
};

} // namespace koriva::boot
