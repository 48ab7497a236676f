#pragma once
// The drive console's window: tabs, frames, the controls several panels
// share, the form-level state, the send path (SendComm) and the reply path
// (CommRec). The panels fill the frames and run their buttons through
// RunRequest; the link panel of the edition owns Frame4.
#include "common/bytes.h"
#include "console/editions/edition.h"
#include "console/host/panelhost.h"
#include "platform/controls.h"
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QTabWidget;
class QGroupBox;
class QLineEdit;
class QComboBox;
class QRadioButton;
class QCheckBox;
class QPushButton;
class QLabel;
class QListWidget;
class QMenu;

namespace koriva {

class OldTimer;
class RichLog;
class Lamp;
class AboutPage;
class TcpLink;
class SerialControl;
class Dialogs;
class LinkPanel;
class DevicePanel;
class ParamsPanel;
class MotionPanel;
class ClosedLoopPanel;
class SettingsPanel;
class SequencerPanel;
class RawTools;
class DeviceSearch;

class FrmMain : public QWidget, public PanelHost {
    Q_OBJECT
public:
    // `dialogs` answers every message box and file chooser; when null the
    // window uses Qt's own dialogs.
    explicit FrmMain(const Edition& edition, std::shared_ptr<Dialogs> dialogs = nullptr, QWidget* parent = nullptr);
    ~FrmMain() override;

    const Edition& edition() const override { return edition_; }
    Dialogs& dialogs() override { return *dialogs_; }
    // The control of that object name (looked up once, then remembered).
    QObject* byName(const QString& name) const override;
    using PanelHost::control;

    // ---- The single exit and the single entry of the drive link ----
    bool SendComm(const Bytes& frame, Refusal refusal = Refusal::Notice) override;
    bool RefuseUnsendable(const Bytes& frame, Refusal refusal = Refusal::Notice) override;
    void CommRec(const Bytes& recData, int count);

    // ---- Handlers that belong to no panel ----
    void Form_Load();
    void Combo7_Change();
    void SSTab1_Click(int previousTab);
    void Timer1_Timer();                           // the serial receive poll
    void Winsock1_Connect();
    void Winsock1_Close();
    void Winsock1_DataArrival(const QByteArray& data);
    void Check2_Click();
    bool Command3_Click();          // sends the register base

    // ---- Window ----
    QTabWidget* SSTab1 = nullptr;
    AboutPage* WebBrowser1 = nullptr;
    AboutPage* WebBrowser2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QGroupBox* Frame6 = nullptr;
    QGroupBox* Frame7 = nullptr;
    QWidget* ToolsArea = nullptr;     // raw-frame and checksum tools

    // Shared controls of the console tab.
    QLineEdit* Text23 = nullptr;
    QLabel* Label40 = nullptr;
    QComboBox* Combo7 = nullptr;
    QLabel* Label18 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QCheckBox* Check2 = nullptr;
    QLineEdit* Text34 = nullptr;
    QPushButton* Command3 = nullptr;
    RichLog* RichTextBox1 = nullptr;   // receive log
    RichLog* RichTextBox2 = nullptr;   // send log
    QLabel* Label44 = nullptr;         // bytes sent
    QLabel* Label45 = nullptr;         // bytes received
    QComboBox* Combo10 = nullptr;
    QLabel* Label31 = nullptr;
    QLabel* Picture1 = nullptr;

    // Closed-loop and settings boxes that the reply decoder writes.
    QLineEdit* Text37 = nullptr;
    QLineEdit* Text38 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text39 = nullptr;
    QLineEdit* Text40 = nullptr;

    // IO-substitution buttons governed by the framing selector.
    QPushButton* Command81 = nullptr;
    QPushButton* Command88 = nullptr;

    // Panels.
    LinkPanel* link = nullptr;
    DevicePanel* device = nullptr;
    ParamsPanel* params = nullptr;
    MotionPanel* motion = nullptr;
    ClosedLoopPanel* closedLoop = nullptr;
    SettingsPanel* settings = nullptr;
    SequencerPanel* sequencer = nullptr;
    RawTools* rawTools = nullptr;
    DeviceSearch* search = nullptr;

private:
    void buildWindow();
    QWidget* buildConsoleTab();
    void armPoll();

    Edition edition_;
    std::shared_ptr<Dialogs> dialogs_;
    ControlIndex controls_;
    int currentTab_ = 2;
};

} // namespace koriva
