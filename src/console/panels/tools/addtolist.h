#pragma once
// The ">" add-to-list buttons: each one records its neighbour's request in
// the sequencer's command list by setting AddToListFlag and running the
// neighbour's handler.
#include <QString>
#include <span>

namespace koriva {

class PanelHost;

struct AddToListButton {
    const char* button;   // the ">" button
    const char* target;   // the request button it runs
    const char* tip;      // tooltip of the ">" button
};

// All nineteen, in the order of the window's rows.
std::span<const AddToListButton> AddToListButtons();

// Sets the flag and runs the target as a click would. When the target
// abandons its request (a value that did not fit, or no such target) the
// flag is cleared again, so that it does not record a later request.
// Returns what the target returned.
bool RunAddToList(PanelHost& f, const QString& target);

// Connects every ">" button found in the window (by object name) and
// registers it as a handler, so that it can be run by name too. Buttons
// that do not exist are passed over. Run once, after all panels are built.
void WireAddToListButtons(PanelHost& f);

} // namespace koriva
