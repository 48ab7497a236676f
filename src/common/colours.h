#pragma once
// Colour values as the drive console keeps them: what a lamp shows.
#include <cstdint>

namespace koriva {

constexpr uint32_t kWindowTextColour = 0x80000008u;  // system colour: window text
constexpr uint32_t kRedColour = 255u;                 // RGB(255, 0, 0)
constexpr uint32_t kBlackColour = 0u;

} // namespace koriva
