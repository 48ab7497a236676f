#pragma once
// The DC drive setup tool's window: the maker's two pages and the working
// page with the serial link, the basic commands, the motion frame, the link
// and CAN options, the parameter pages, the raw-frame tools and the two
// logs. It is the panels' host, so its buttons run the same request rows as
// the console's; SendComm transmits only while the port is open, and the
// port's receive event hands every batch to CommRec.
#include "common/bytes.h"
#include "console/editions/edition.h"
#include "console/host/panelhost.h"
#include "platform/controls.h"
#include "platform/serialcontrol.h"
#include <QWidget>
#include <memory>

class QTabWidget;
class QGroupBox;
class QLineEdit;
class QComboBox;
class QRadioButton;
class QCheckBox;
class QPushButton;
class QLabel;
class QMenu;
class QPlainTextEdit;

namespace koriva {

class AboutPage;
class Dialogs;
class RichLog;
class RawTools;

namespace dcdrive {

// What the tool's value says of it to the shared panels: serial link,
// its caption and version text.
Edition DcSetupEdition();

class FrmMain : public QWidget, public PanelHost {
    Q_OBJECT
public:
    // `dialogs` answers every message box; when null the window uses Qt's own.
    explicit FrmMain(std::shared_ptr<Dialogs> dialogs = nullptr, QWidget* parent = nullptr);
    ~FrmMain() override;

    const Edition& edition() const override { return edition_; }
    Dialogs& dialogs() override { return *dialogs_; }
    QObject* byName(const QString& name) const override;
    using PanelHost::control;

    // ---- The single exit and the single entry of the drive link ----
    bool SendComm(const Bytes& frame, Refusal refusal = Refusal::Notice) override;
    void CommRec(const Bytes& recData, int count);

    // ---- Handlers ----
    void Form_Load();
    void MSComm1_OnComm();                  // the receive event
    void MSComm1_Gone(const SerialControl::Loss& loss);
    void Command32_Click();                 // "打开"
    void Command33_Click();                 // "关闭"
    void Check2_Click();
    bool Command3_Click();                  // sends the register base
    // The Change handler of the 21 speed and percentage boxes.
    void SpeedBox_Change(QLineEdit* box);

    // ---- Window ----
    QTabWidget* SSTab1 = nullptr;
    AboutPage* WebBrowser1 = nullptr;
    AboutPage* WebBrowser2 = nullptr;
    QGroupBox* Frame1 = nullptr;     // 基本命令
    QGroupBox* Frame2 = nullptr;     // RTU通讯运动控制
    QGroupBox* Frame4 = nullptr;     // 串口设置
    QGroupBox* Frame5 = nullptr;     // 其他
    QTabWidget* SSTab2 = nullptr;    // the parameter pages
    QWidget* ToolsArea = nullptr;    // raw-frame and checksum tools
    QPlainTextEdit* RichTextBox3 = nullptr;
    QLabel* Label72 = nullptr;
    QMenu* MenuCMD = nullptr;        // "命令操作": never popped up, no command list

    QLineEdit* Text23 = nullptr;
    QComboBox* Combo7 = nullptr;
    QCheckBox* Check2 = nullptr;
    QLineEdit* Text34 = nullptr;
    QPushButton* Command3 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    RichLog* RichTextBox1 = nullptr;   // receive log
    RichLog* RichTextBox2 = nullptr;   // send log
    QLabel* Label44 = nullptr;         // bytes sent
    QLabel* Label45 = nullptr;         // bytes received
    QComboBox* Combo10 = nullptr;
    QLabel* Label31 = nullptr;

    RawTools* rawTools = nullptr;

private:
    QWidget* buildWorkPage();
    void buildLinkFrame();
    QWidget* buildLogs();

    Edition edition_;
    std::shared_ptr<Dialogs> dialogs_;
    ControlIndex controls_;
};

} // namespace dcdrive
} // namespace koriva
