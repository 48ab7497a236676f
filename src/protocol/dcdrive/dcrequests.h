#pragma once
// The DC drive setup tool's request buttons as rows, and the value clamp of
// its speed and percentage boxes. Every row sends one byte per value; the
// list boxes give their code by their whole text.
#include "protocol/request.h"
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace koriva::dcdrive {

// "基本命令" and the two status queries. (The factory reset is a settings
// request, as in the console.)
const std::vector<RequestRow>& BasicRows();
// The motion frame: three motion modes, speed change, stop, alarm reset.
const std::vector<RequestRow>& MotionRows();
// The three parameter pages.
const std::vector<RequestRow>& ParameterRows();

// The 21 speed and percentage boxes that hold at most 100.
std::span<const char* const> ClampedBoxes();
// The text a clamped box is to show instead of `text`: "100" when the text
// reads above 100 or cannot be read as a number at all (1E400); nullopt when
// it stays as typed (100 or less, negative, empty, no leading number).
std::optional<QString> ClampedText(const QString& text);

} // namespace koriva::dcdrive
