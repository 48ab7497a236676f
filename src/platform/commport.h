#pragma once
// (Re)opening the serial port of the console with a port number and a
// settings text such as "9600,n,8,1".
#include <QString>
#include <cstdint>

namespace koriva {

class SerialControl;

// Why a port did not open, for the caller to put in words.
struct PortOpenError {
    enum class Kind { None, SettingsRefused, NoDevice, NotOpened };
    Kind kind = Kind::None;
    int number = 0;      // the port number used (1 for any number below 1)
    QString device;      // the device the number names; "" when none
    QString settings;    // the settings text used
    QString reason;      // NotOpened: the system's reason; "" when it gives none
};

// The port as the user knows it, with the device it names:
// "COM170 (/dev/ttyUSB70)", or "COM170" when it names none.
QString PortLabel(int number, const QString& device);

// Closes the port if it is open, then configures and opens it: a port number
// below 1 is taken as 1, empty settings as "9600,n,8,1"; reads return at most
// 512 bytes, both buffers are emptied, every received byte counts as an
// arrival. The first step that fails (settings refused, no device for the
// number, device missing or in use) ends it with the port closed; the result
// is then false and `error` (when given) says which step and why. Nothing is
// shown: the caller decides whether to tell the user.
bool OpenCommPort(SerialControl& port, int16_t portNumber, const QString& settings, PortOpenError* error = nullptr);

} // namespace koriva
