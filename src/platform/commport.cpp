#include "platform/commport.h"
#include "platform/serialcontrol.h"

namespace koriva {

namespace {

constexpr int kReadLimit = 512;   // bytes one read of the port returns at most

QString PortName(int number, const QString& device)
{
    return device.isEmpty() ? QStringLiteral("COM%1").arg(number)
                            : QStringLiteral("COM%1（%2）").arg(number).arg(device);
}

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

bool OpenCommPort(SerialControl& port, int16_t portNumber, const QString& settings, QString* error)
{
    if (port.portOpen())
        port.close();
    const int number = portNumber < 1 ? 1 : portNumber;
    const QString line = settings.isEmpty() ? QStringLiteral("9600,n,8,1") : settings;

    if (!port.setSettings(line)) {
        SetError(error, QStringLiteral("串口%1：通讯参数“%2”无效").arg(PortName(number, SerialControl::resolve(number)), line));
        return false;
    }
    port.setCommPort(number);
    port.setInputLen(kReadLimit);
    // The buffers of the port are the system's; emptying them is what is left
    // of the old buffer settings.
    port.clearInBuffer();
    port.clearOutBuffer();
    port.setRThreshold(1);
    if (!port.open()) {
        const QString device = port.deviceName();
        if (device.isEmpty()) {
            SetError(error, QStringLiteral("串口号%1没有对应的串口设备").arg(number));
        } else {
            // The control's reason may carry the device in front; it is named already.
            QString reason = port.lastError();
            if (reason.startsWith(device + QLatin1Char(':')))
                reason = reason.mid(device.size() + 1).trimmed();
            if (reason.isEmpty())
                reason = QStringLiteral("无法打开");
            SetError(error, QStringLiteral("串口%1：%2").arg(PortName(number, device), reason));
        }
        return false;
    }
    SetError(error, QString());
    return true;
}

} // namespace koriva
