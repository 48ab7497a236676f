#pragma once
// The firmware update tool's window: the link box (serial port or TCP
// connection to the drive's boot loader), the update buttons with the
// progress bar, the image list and the download list with their file
// buttons, and the three converters between them.
//
// Requests leave through SendComm and SendSTRComm; every reply, collected
// 50 ms after its first byte, enters CommRec, which reports mode changes and
// erase results and moves the download on line by line.
#include "common/bytes.h"
#include "platform/serialcontrol.h"
#include "protocol/bootloader/intelhex.h"
#include "protocol/bootloader/scrambler.h"
#include "protocol/bootloader/updatesequence.h"
#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace koriva {
class Dialogs;
class Lamp;
class OldTimer;
class ProgressBar;
class SerialControl;
class TcpLink;
} // namespace koriva

namespace koriva::fwupdate {

inline constexpr char kCaption[] = "KORIVA UPDATE TOOL V1.16";

class FrmMain : public QWidget {
    Q_OBJECT
public:
    // `dialogs` answers every message box and file chooser; when null the
    // window uses Qt's own dialogs. The scrambler settings are read from the
    // environment (KORIVA_FW_SCRAMBLER).
    explicit FrmMain(std::shared_ptr<Dialogs> dialogs = nullptr, QWidget* parent = nullptr);
    ~FrmMain() override;

    // ---- Sending and receiving ----
    void SendComm(const QByteArray& sendStr);
    void SendSTRComm(const QString& sendStr);
    void CommRec(const Bytes& recData, int L);

    // ---- Link ----
    void Form_Load();
    void Option1_Click();          // "NET LINK"
    void Option2_Click();          // "COMM PORT"
    void Command12_Click();        // "Open port"
    void Command11_Click();        // "Close port"
    void MSComm1_OnComm();
    void MSComm1_Gone(const SerialControl::Loss& loss);
    void Timer1_Timer();           // serial reply, 50 ms after its first byte
    void Command32_Click();        // "connect"
    void Command33_Click();        // "close"
    void Winsock1_Connect();
    void Winsock1_Close();
    void Winsock1_Error(const QString& reason);
    void Winsock1_DataArrival(const QByteArray& data);
    void Timer5_Timer();           // TCP reply, 50 ms after its first byte
    void Timer6_Timer();           // watchdog of the TCP connection

    // ---- Update sequence ----
    void Command13_Click();        // "Link test"
    void Command5_Click();         // "Update mode"
    void Timer4_Timer();           // update-mode poll
    void Command15_Click();        // "Erase flash"
    void Command8_Click();         // "Erase data"
    void Command4_Click();         // "Download"
    void Command1_Click();         // "O Downlaod"
    void Command9_Click();         // "Verify crc"
    void Timer2_Timer();           // block sender, O path
    void Timer3_Timer();           // block sender, W path

    // ---- Conversion ----
    void Command14_Click();        // "Fmt_W_data"
    void Command2_Click();         // "Fmt_O_data"
    void Command16_Click();        // "Fmt_PW_data"

    // ---- Files and lists ----
    void Command54_Click();        // "Open file1": an image into List1
    void Command10_Click();        // "Open file": a download list into List2
    void Command55_Click();        // "1Save as": List1
    void Command3_Click();         // "2Save as": List2
    void Command7_Click();         // "Clear1"
    void Command6_Click();         // "Clear2"

    // The scrambler settings the scrambled format uses (none: it refuses).
    void setScramblerSettings(std::optional<boot::ScramblerSettings> settings);
    // The items of a list, top to bottom.
    static QStringList ListLines(const QListWidget* list);

    // The download's line index, repeat count and awaited reply.
    boot::UpdateSequence sequence;
    // The last reply: letter, address and length as received.
    uint8_t RxCmd = 0;
    uint16_t RxAddr = 0;
    uint8_t RxLen = 0;

    // ---- Controls (object names as the names here) ----
    QGroupBox* Frame4 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* COM_PORT = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton* Command12 = nullptr;
    QPushButton* Command11 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* IP_Addr = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* IP_Port = nullptr;
    QPushButton* Command32 = nullptr;
    QPushButton* Command33 = nullptr;
    Lamp* Shape11 = nullptr;

    QPushButton* Command13 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command15 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command9 = nullptr;
    ProgressBar* ProgressBar1 = nullptr;

    QPushButton* Command14 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command16 = nullptr;

    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Command54 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command55 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command6 = nullptr;

    SerialControl* MSComm1 = nullptr;
    TcpLink* Winsock1 = nullptr;
    OldTimer* Timer1 = nullptr;
    OldTimer* Timer2 = nullptr;
    OldTimer* Timer3 = nullptr;
    OldTimer* Timer4 = nullptr;
    OldTimer* Timer5 = nullptr;
    OldTimer* Timer6 = nullptr;

private:
    void buildWindow();
    QGroupBox* buildLinkBox();
    QWidget* buildUpdateColumn();
    QWidget* buildListsArea();
    void message(const QString& text, const QString& title = QString());
    // Starts the TCP connection; a quiet attempt (the update-mode poll's)
    // reports no failure.
    void connectLink(bool quiet);
    void showTcpIdle(bool idle);
    // Checks the list and announces a download of it with this letter.
    void announce(char letter);
    // One run of the block sender behind `own` (Timer2 or Timer3).
    void blockSender(OldTimer* own);
    void convert(boot::ListFormat format);
    // The open dialog with this filter, then the file read whole as the
    // lines of a firmware file (a leading byte-order mark passed over); nullopt
    // when cancelled, or (after the message) when it cannot be read.
    std::optional<QStringList> openLines(const QString& filter);
    void saveList(const QListWidget* list, const QString& filter);
    // Waits while the window keeps handling events.
    void pause(int ms);

    std::shared_ptr<Dialogs> dialogs_;
    std::optional<boot::ScramblerSettings> scrambler_;
    QString scramblerProblem_;     // why the environment's setting was not taken
    QString openedName_;           // the file openLines read last
    QByteArray tcpPending_;        // TCP bytes waiting for Timer5
    bool attemptQuiet_ = false;    // the current TCP attempt is the poll's
    bool polling_ = false;         // inside a tick of the update-mode poll
};

} // namespace koriva::fwupdate
