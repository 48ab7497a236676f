#pragma once
// A table of button clicks on a fresh console window: what is typed first,
// which button is clicked, and the frame the send log must show for it; and
// the check of a frame's controls as the window opens.
#include "console/editions/edition.h"
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

namespace koriva::test {

struct ButtonCase {
    const char* button;
    std::vector<std::pair<const char*, const char*>> typed;   // control, text (UTF-8), in order
    QString sent;              // HexLine of the whole frame; "" = nothing sent, the user told once
    bool prefixOnly = false;   // `sent` holds the request only; two CRC bytes follow it
};

// Runs each case on its own fresh window of that edition.
void RunButtonCases(const std::vector<ButtonCase>& cases, const Edition& edition = NetCnEdition());

struct ConsoleFixture;
// Each named control sits in `frame` and shows its text (UTF-8).
void ExpectControlTexts(const ConsoleFixture& fx, const QWidget* frame,
                        const std::vector<std::pair<const char*, const char*>>& texts);

} // namespace koriva::test
