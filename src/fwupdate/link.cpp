// The link box: serial port or TCP connection to the boot loader, the two
// send methods and the two receive paths that hand each reply to CommRec.
#include "common/typednumber.h"
#include "fwupdate/frmmain.h"
#include "platform/commport.h"
#include "platform/lamp.h"
#include "platform/oldtimer.h"
#include "platform/serialcontrol.h"
#include "platform/tcplink.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace koriva::fwupdate {

namespace {

constexpr uint32_t kLampGrey = 0x808080u;
constexpr uint32_t kLampGreen = 0x00FF00u;
constexpr int kMaxBatch = 32767;   // the reply path's byte count is 16 bits

// Why the serial port did not open, in the tool's own words.
QString OpenFailureText(const PortOpenError& e)
{
    switch (e.kind) {
    case PortOpenError::Kind::SettingsRefused:
        return QStringLiteral("COM%1: the settings \"%2\" are not valid.").arg(e.number).arg(e.settings);
    case PortOpenError::Kind::NoDevice:
        return QStringLiteral("COM%1: no serial device has this number.").arg(e.number);
    case PortOpenError::Kind::None:
    case PortOpenError::Kind::NotOpened:
        break;
    }
    return QStringLiteral("%1: %2").arg(PortLabel(e.number, e.device), e.reason.isEmpty() ? QStringLiteral("cannot be opened") : e.reason);
}

// How the open port went away, naming it as the user knows it.
QString LossText(const SerialControl::Loss& loss)
{
    const QString port = PortLabel(loss.port, loss.device);
    switch (loss.cause) {
    case SerialControl::Loss::Cause::HungUp:
        return QStringLiteral("%1: the line hung up, the device is gone").arg(port);
    case SerialControl::Loss::Cause::IoError:
        return QStringLiteral("%1: I/O error, the device is gone").arg(port);
    case SerialControl::Loss::Cause::DeviceGone:
        break;
    }
    return QStringLiteral("%1: the device is gone").arg(port);
}

} // namespace

// ---------------------------------------------------------------- sending

void FrmMain::SendComm(const QByteArray& sendStr)
{
    const ByteView bytes(reinterpret_cast<const uint8_t*>(sendStr.constData()), size_t(sendStr.size()));
    // Without an open port or connection nothing goes out and nothing is said.
    if (Option2->isChecked())
        MSComm1->output(bytes);
    if (Option1->isChecked())
        Winsock1->send(bytes);
}

void FrmMain::SendSTRComm(const QString& sendStr)
{
    // One byte per character.
    SendComm(sendStr.toLatin1());
}

// ---------------------------------------------------------------- link choice

void FrmMain::Option1_Click()
{
    Command11_Click();
    for (QWidget* w : {static_cast<QWidget*>(COM_PORT), static_cast<QWidget*>(Combo2), static_cast<QWidget*>(Command12),
                       static_cast<QWidget*>(Command11)})
        w->setEnabled(false);
    IP_Addr->setEnabled(true);
    IP_Port->setEnabled(true);
    Command32->setEnabled(true);
    Command33->setEnabled(false);
}

void FrmMain::Option2_Click()
{
    Command33_Click();
    COM_PORT->setEnabled(true);
    Combo2->setEnabled(true);
    Command12->setEnabled(true);
    Command11->setEnabled(false);
    IP_Addr->setEnabled(false);
    IP_Port->setEnabled(false);
    Command32->setEnabled(false);
    Command33->setEnabled(false);
    Shape11->setColour(kLampGrey);
}

// ---------------------------------------------------------------- serial port

void FrmMain::Command12_Click()
{
    const QString settings = Combo2->currentText() + QStringLiteral(",n,8,1");
    MSComm1->close();
    // A number beyond the 16-bit range is taken as 0, which opens port 1.
    const int16_t number = ToInt16(ReadTypedNumber(COM_PORT->text())).value_or(int16_t(0));
    PortOpenError why;
    if (!OpenCommPort(*MSComm1, number, settings, &why)) {
        // The port stays closed and "Open port" usable, and the user learns why.
        message(QStringLiteral("Open port failure!\n") + OpenFailureText(why));
        return;
    }
    COM_PORT->setEnabled(false);
    Combo2->setEnabled(false);
    Command12->setEnabled(false);
    Command11->setEnabled(true);
}

void FrmMain::Command11_Click()
{
    MSComm1->close();
    COM_PORT->setEnabled(true);
    Combo2->setEnabled(true);
    Command12->setEnabled(true);
    Command11->setEnabled(false);
}

void FrmMain::MSComm1_OnComm()
{
    // Enabling a running timer keeps its count: the reply is read 50 ms
    // after its first byte.
    Timer1->setEnabled(true);
}

void FrmMain::MSComm1_Gone(const SerialControl::Loss& loss)
{
    Command11_Click();
    message(QStringLiteral("The serial port is gone!\n") + LossText(loss));
}

void FrmMain::Timer1_Timer()
{
    // Stopped before the reply is handled: a box opened while handling it
    // lets the next reply start the timer afresh.
    Timer1->setEnabled(false);
    Timer1->setInterval(50);
    if (MSComm1->commEvent() != SerialControl::kEventReceive)
        return;
    if (MSComm1->inBufferCount() <= 0)
        return;
    const QByteArray batch = MSComm1->input();
    if (!batch.isEmpty())
        CommRec(ToBytes(batch), int(batch.size()));
}

// ---------------------------------------------------------------- TCP

void FrmMain::showTcpIdle(bool idle)
{
    Command32->setEnabled(idle);
    Command33->setEnabled(!idle);
    IP_Addr->setEnabled(idle);
    IP_Port->setEnabled(idle);
}

void FrmMain::Command32_Click()
{
    connectLink(false);
}

void FrmMain::connectLink(bool quiet)
{
    if (Option1->isChecked()) {
        Winsock1->close();
        attemptQuiet_ = quiet;
        if (!Winsock1->connectTo(IP_Addr->text(), IP_Port->text())) {
            // No attempt could be made (a port text that is no port number):
            // the box stays idle; the engineer is told, the poll is not.
            if (!quiet)
                message(QStringLiteral("Connect failure!\n")
                        + Winsock1->refusalText(QStringLiteral("port \"%1\" is no number 1..65535")));
            return;
        }
    }
    showTcpIdle(false);
}

void FrmMain::Command33_Click()
{
    Winsock1->close();
    showTcpIdle(true);
    Shape11->setColour(kLampGrey);
}

void FrmMain::Winsock1_Connect()
{
    Shape11->setColour(kLampGreen);
    Timer6->setEnabled(true);
}

void FrmMain::Winsock1_Close()
{
    Shape11->setColour(kLampGrey);
}

void FrmMain::Winsock1_Error(const QString& reason)
{
    // The update-mode poll reconnects while the drive is unpowered: its own
    // attempts fail on purpose and stay silent.
    if (attemptQuiet_)
        return;
    const QString peer = IP_Addr->text() + QLatin1Char(':') + IP_Port->text();
    Command33_Click();
    message(QStringLiteral("Connect failure!\n%1: %2").arg(peer, reason));
}

void FrmMain::Winsock1_DataArrival(const QByteArray& data)
{
    const qsizetype room = kMaxBatch - tcpPending_.size();
    if (room > 0)
        tcpPending_.append(data.left(room));
    Timer5->setEnabled(true);
}

void FrmMain::Timer5_Timer()
{
    Timer5->setEnabled(false);
    const QByteArray batch = std::exchange(tcpPending_, QByteArray());
    if (!batch.isEmpty())
        CommRec(ToBytes(batch), int(batch.size()));
}

void FrmMain::Timer6_Timer()
{
    if (!Winsock1->isConnected()) {
        Command33_Click();
        Timer6->setEnabled(false);
    }
}

} // namespace koriva::fwupdate
