#pragma once
// (Re)opening the serial port of the console with a port number and a
// settings text such as "9600,n,8,1".
#include <QString>
#include <cstdint>

namespace koriva {

class SerialControl;

// Closes the port if it is open, then configures and opens it: a port number
// below 1 is taken as 1, empty settings as "9600,n,8,1"; reads return at most
// 512 bytes, both buffers are emptied, every received byte counts as an
// arrival. The first step that fails (settings refused, no device for the
// number, device missing or in use) ends it with the port closed; the result
// is then false and `error` (when given) names the port, its device and the
// reason. Nothing is shown: the caller decides whether to tell the user.
bool OpenCommPort(SerialControl& port, int16_t portNumber, const QString& settings, QString* error = nullptr);

} // namespace koriva
