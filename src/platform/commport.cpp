#include "platform/commport.h"
#include "platform/serialcontrol.h"

namespace koriva {

namespace {

constexpr int kReadLimit = 512;   // bytes one read of the port returns at most

} // namespace

QString PortLabel(int number, const QString& device)
{
    return device.isEmpty() ? QStringLiteral("COM%1").arg(number) : QStringLiteral("COM%1 (%2)").arg(number).arg(device);
}

bool OpenCommPort(SerialControl& port, int16_t portNumber, const QString& settings, PortOpenError* error)
{
    if (port.portOpen())
        port.close();
    PortOpenError e;
    e.number = portNumber < 1 ? 1 : portNumber;
    e.settings = settings.isEmpty() ? QStringLiteral("9600,n,8,1") : settings;
    auto fail = [&](PortOpenError::Kind kind) {
        e.kind = kind;
        if (error)
            *error = e;
        return false;
    };

    if (!port.setSettings(e.settings)) {
        e.device = SerialControl::resolve(e.number);
        return fail(PortOpenError::Kind::SettingsRefused);
    }
    port.setCommPort(e.number);
    port.setInputLen(kReadLimit);
    // The buffers of the port are the system's; emptying them is what is left
    // of the old buffer settings.
    port.clearInBuffer();
    port.clearOutBuffer();
    port.setRThreshold(1);
    if (!port.open()) {
        e.device = port.deviceName();
        if (e.device.isEmpty())
            return fail(PortOpenError::Kind::NoDevice);
        // The control's reason may carry the device in front; it is named already.
        e.reason = port.lastError();
        if (e.reason.startsWith(e.device + QLatin1Char(':')))
            e.reason = e.reason.mid(e.device.size() + 1).trimmed();
        return fail(PortOpenError::Kind::NotOpened);
    }
    if (error)
        *error = e;
    return true;
}

} // namespace koriva
