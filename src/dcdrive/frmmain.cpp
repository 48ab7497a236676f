/*
 * Main window of the DC drive setup tool. The constructor creates the serial control, builds the
 * tab set around the work page and then runs Form_Load. buildWorkPage creates the frames, lets the
 * dcpanels builders fill them, and only after that registers the request rows, raw tools and
 * button handlers against the named controls. Sending goes through SendComm: it checks the port,
 * prepares the frame, writes it, and logs it only when the write succeeds. Receiving starts from
 * the serial control's event, which reads the waiting bytes in batches and hands each batch to
 * CommRec for decoding and logging.
 */
#include "dcdrive/frmmain.h"
#include "console/host/sendreceive.h"
#include "console/panels/link/seriallinkpanel.h"
#include "console/panels/tools/rawtools.h"
#include "dcdrive/dcpanels.h"
#include "platform/aboutpage.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/panelwidgets.h"
#include "platform/richlog.h"
#include "platform/serialcontrol.h"
#include "platform/toolwindow.h"
#include "protocol/commandset.h"
#include "protocol/dcdrive/dccommandset.h"
#include "protocol/dcdrive/dcreplydecoder.h"
#include "protocol/dcdrive/dcrequests.h"
#include "protocol/request.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace koriva::dcdrive {

namespace {

// The same limit serves the send log, through kSendLog, and the receive log in CommRec.
constexpr int kLogLimit = 10000;   // characters, tested before each entry

// Wraps the request description so the send log rules get a function of the shape they expect.
QString DescribeFrame(const Bytes& frame)
{
    return DcRequestDescription(frame);
}

const SendLogRules kSendLog{kLogLimit, DescribeFrame};

// Shown read-only in RichTextBox3. Its seven lines also set that box's minimum height.
const QString kDriveDescription = QStringLiteral(
    "KORIVA可调速直流电机驱动器：\n"
    "1、电机的启动和停止可由输入信号直接控制；\n"
    "2、多个位置停止输入，其中两个可作为左、右限位；\n"
    "3、通过标准MODBUS RTU协议与电脑或PLC通讯；\n"
    "4、软启动，软停止；\n"
    "5、可自由改变运行速度和停止位置；\n"
    "6、加速和减速可由输入信号控制。");

} // namespace

// Sets only these fields, so every other Edition field keeps its default. The serial link and
// decoded reply display are what the rest of this window relies on.
Edition DcSetupEdition()
{
    Edition e;
    e.program = QStringLiteral("dcdrive_setup");
    e.link = LinkKind::Serial;
    e.display = ReplyDisplay::Decode;
    e.caption = QStringLiteral("KORIVA数控----dcdrive_setup");
    e.versionText = QStringLiteral("语言(Language):                     Version 1.2 for DC MOTION DRIVER");
    return e;
}

FrmMain::FrmMain(std::shared_ptr<Dialogs> dialogs, QWidget* parent)
    : QWidget(parent), edition_(DcSetupEdition()), dialogs_(std::move(dialogs)), controls_(this)
{
    setObjectName(QStringLiteral("FrmMain"));
    // With no dialogs supplied, the window falls back to Qt dialogs parented to itself.
    if (!dialogs_)
        dialogs_ = std::make_shared<QtDialogs>(this);

    MSComm1 = new SerialControl(this);
    MSComm1->setObjectName(QStringLiteral("MSComm1"));
    // Both callbacks capture `this`. The destructor clears them for that reason.
    MSComm1->onComm = [this] { MSComm1_OnComm(); };
    MSComm1->onGone = [this](const SerialControl::Loss& loss) { MSComm1_Gone(loss); };

    setWindowTitle(edition_.caption);
    // The work page is built through the lambda handed to BuildToolTabs. The two pages it returns
    // are kept as the about pages.
    const ToolTabs tabs = BuildToolTabs(this, "WorkScroll", QStringLiteral("KORIVA可调速直流驱动器调试工具"),
                                        [this] { return buildWorkPage(); }, makerPages());
    SSTab1 = tabs.tabs;
    WebBrowser1 = tabs.motion;
    WebBrowser2 = tabs.vision;
    SizeWithinScreen(this);
    // Form_Load runs last, after every panel and control exists.
    Form_Load();
}

FrmMain::~FrmMain()
{
    // No receive event may reach a window that is going.
    MSComm1->onComm = nullptr;
    // MSComm1 is a child of this window, so QObject deletes it only after this body has run and
    // the FrmMain members are gone. Clearing the callbacks first means a late event finds nothing
    // to call.
    MSComm1->onGone = nullptr;
}

// ---------------------------------------------------------------- window

QWidget* FrmMain::buildWorkPage()
{
    auto* page = new QWidget(this);   // parented now, so that controls are found as the panels register
    page->setObjectName(QStringLiteral("WorkPage"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);

    // The PLC register mapping and the operating address, above everything.
    auto* top = new QHBoxLayout;
    Text23 = MakeText(page, "Text23", QStringLiteral("1"), 4);
    // Pinning the maximum width to the minimum keeps the address box from growing with the row.
    Text23->setMaximumWidth(Text23->minimumWidth());
    // The PLC controls are built elsewhere and kept as members, so Check2_Click and Command3_Click
    // can reach them.
    const PlcControls plc = MakePlcControls(page, QStringLiteral("PLC标准协议"), *this);
    Check2 = plc.Check2;
    Text34 = plc.Text34;
    Command3 = plc.Command3;
    Option3 = plc.Option3;
    Option4 = plc.Option4;
    for (QWidget* w : std::initializer_list<QWidget*>{MakeLabel(page, "Label40", QStringLiteral("设备操作地址(Hex)：")),
                                                      Text23, Check2, Text34, Command3, Option3, Option4})
        top->addWidget(w);
    top->addStretch(1);
    v->addLayout(top);

    // The frames have to exist before buildLinkFrame and the dcpanels builders below fill them.
    Frame4 = MakeFrame(page, "Frame4", QStringLiteral("串口设置"));
    Frame1 = MakeFrame(page, "Frame1", QStringLiteral("基本命令"));
    Frame5 = MakeFrame(page, "Frame5", QStringLiteral("其他"));
    Frame2 = MakeFrame(page, "Frame2", QStringLiteral("RTU通讯运动控制"));
    SSTab2 = new QTabWidget(page);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    ToolsArea = new QWidget(page);
    ToolsArea->setObjectName(QStringLiteral("ToolsArea"));
    RichTextBox3 = new QPlainTextEdit(kDriveDescription, page);
    RichTextBox3->setObjectName(QStringLiteral("RichTextBox3"));
    RichTextBox3->setReadOnly(true);

    buildLinkFrame();
    BuildBasicFrame(Frame1);
    // The window acts both as host and as owner, so the settings requests live as long as the
    // window does.
    BuildOptionsFrame(Frame5, *this, this);
    BuildMotionFrame(Frame2);
    BuildParameterPages(SSTab2);

    // Three columns: link, commands, settings and the drive's description;
    // parameters and motion; tools and logs.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(6);
    auto* left = new QVBoxLayout;
    left->addWidget(Frame4);
    left->addWidget(Frame1);
    left->addWidget(Frame5);
    left->addWidget(RichTextBox3, 1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(MakeLabel(page, "Label16", QStringLiteral("直接IO控制相关设置:")));
    middle->addWidget(SSTab2);
    middle->addWidget(Frame2);
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    // One more than the count of line breaks. For the seven-line description that is 6 + 1 = 7,
    // and the minimum height becomes seven line spacings plus 16 pixels.
    const int descriptionLines = int(kDriveDescription.count(QLatin1Char('\n'))) + 1;
    RichTextBox3->setMinimumHeight(RichTextBox3->fontMetrics().lineSpacing() * descriptionLines + 16);
    right->addWidget(ToolsArea);
    right->addWidget(buildLogs(), 1);
    columns->addLayout(left);
    columns->addLayout(middle);
    // Only the right column stretches, so extra width goes to the tools and logs.
    columns->addLayout(right, 1);
    v->addLayout(columns, 1);

    // Foot of the page: where to find the manuals, and the language.
    auto* foot = new QHBoxLayout;
    Label72 = MakeLabel(page, "Label72",
                        QStringLiteral("下载通讯协议和具体说明书，请到KORIVA数控网站，或咨询KORIVA数控的工作人员。"));
    // The language box stands in the blanks of the language and version
    // line, right after its caption.
    Combo10 = MakeCombo(page, "Combo10", {QStringLiteral("中文")}, QStringLiteral("中文"), false, 5);
    auto* label31 = new GapLabel(page, "Label31", edition_.versionText);
    label31->embed({Combo10});
    Label31 = label31;
    foot->addWidget(Label72);
    foot->addStretch(1);
    foot->addWidget(Label31);
    v->addLayout(foot);

    // The command list's popup menu of the old window: nothing pops it up.
    MenuCMD = new QMenu(QStringLiteral("命令操作"), this);
    MenuCMD->setObjectName(QStringLiteral("MenuCMD"));
    MenuCMD->addAction(QStringLiteral("删除"))->setObjectName(QStringLiteral("DelectList"));
    MenuCMD->addAction(QStringLiteral("清空"))->setObjectName(QStringLiteral("DelectAll"));

    // Every request button is a row; the tools and the link have their own handlers.
    RegisterRows(BasicRows());
    RegisterRows(MotionRows());
    RegisterRows(ParameterRows());
    RawToolsStyle style;
    style.addToListButtons = false;
    style.captionPerBox = true;
    style.clearButtonsHere = false;
    style.emptyChecksumClears = true;
    rawTools = new RawTools(*this, ToolsArea, style);

    // Toggling the PLC box only changes which PLC controls are shown. It sends nothing.
    connect(Check2, &QCheckBox::toggled, this, [this] { Check2_Click(); });
    RegisterHandler(QStringLiteral("Command3"), [this] { return Command3_Click(); });
    ConnectButton(QStringLiteral("Command3"));
    // Names with no matching line edit are skipped. Each box found is passed through the clamp
    // every time its text changes.
    for (const char* name : ClampedBoxes()) {
        auto* box = control<QLineEdit>(QLatin1String(name));
        if (box)
            connect(box, &QLineEdit::textChanged, this, [this, box] { SpeedBox_Change(box); });
    }
    return page;
}

void FrmMain::buildLinkFrame()
{
    auto* g = new QGridLayout(Frame4);
    g->setContentsMargins(6, 4, 6, 6);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(3);
    // The port number starts at 1. Its tooltip comes from PortNumberHelp.
    auto* comPort = MakeText(Frame4, "COM_PORT", QStringLiteral("1"), 4);
    comPort->setToolTip(PortNumberHelp(*this));
    auto* combo2 = MakeCombo(Frame4, "Combo2", BaudRateTexts(), QStringLiteral("9600"), true, 7);
    // Only Modbus RTU is offered in the mode list.
    Combo7 = MakeCombo(Frame4, "Combo7", {QStringLiteral("Modbus RTU")}, QStringLiteral("Modbus RTU"), true, 11);
    auto* open = MakeButton(Frame4, "Command32", QStringLiteral("打开"));
    auto* close = MakeButton(Frame4, "Command33", QStringLiteral("关闭"));
    // The close button starts disabled, matching a port that is not yet open.
    close->setEnabled(false);

    g->addWidget(MakeLabel(Frame4, "Label8", QStringLiteral("串口号：  COM")), 0, 0);
    g->addWidget(comPort, 0, 1);
    g->addWidget(open, 0, 2);
    g->addWidget(MakeLabel(Frame4, "Label9", QStringLiteral("波特率：")), 1, 0);
    g->addWidget(combo2, 1, 1);
    g->addWidget(close, 1, 2);
    g->addWidget(MakeLabel(Frame4, "Label10", QStringLiteral("起始/终止位为1,无硬件奇偶校验")), 2, 0, 1, 3);
    g->addWidget(MakeLabel(Frame4, "Label18", QStringLiteral("选择通讯模式:")), 3, 0);
    g->addWidget(Combo7, 3, 1, 1, 2);
    g->setColumnStretch(1, 1);

    // Both handlers report true whatever happened. Open failures are reported inside
    // Command32_Click.
    RegisterHandler(QStringLiteral("Command32"), [this] { Command32_Click(); return true; });
    RegisterHandler(QStringLiteral("Command33"), [this] { Command33_Click(); return true; });
    ConnectButton(QStringLiteral("Command32"));
    ConnectButton(QStringLiteral("Command33"));
}

// Puts the send log above the receive log. Each log sits under a header with a caption, its byte
// counter and a clear button. Label44 counts sent bytes and Label45 received ones.
QWidget* FrmMain::buildLogs()
{
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    RichTextBox2 = new RichLog(box);
    RichTextBox2->setObjectName(QStringLiteral("RichTextBox2"));
    RichTextBox1 = new RichLog(box);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    Label44 = MakeByteCounter(box, "Label44");
    Label45 = MakeByteCounter(box, "Label45");
    auto head = [box](QLabel* caption, QLabel* counter, const char* clearName) {
        auto* h = new QHBoxLayout;
        h->addWidget(caption);
        h->addStretch(1);
        h->addWidget(counter);
        h->addWidget(MakeButton(box, clearName, QStringLiteral("清空内容")));
        return h;
    };
    v->addLayout(head(MakeLabel(box, "Label2", QStringLiteral("发送内容：")), Label44, "Command6"));
    v->addWidget(RichTextBox2, 1);
    v->addLayout(head(MakeLabel(box, "Label1", QStringLiteral("接收内容：")), Label45, "Command36"));
    v->addWidget(RichTextBox1, 1);
    return box;
}

QObject* FrmMain::byName(const QString& name) const
{
    // Looks the name up in the control index built over this window.
    return controls_.find(name);
}

// ---------------------------------------------------------------- link

void FrmMain::Command32_Click()
{
    QString error;
    // On failure `error` carries the reason into the report.
    if (!OpenPortFromPanel(*this, &error))
        ReportOpenFailure(*this, error);
}

void FrmMain::Command33_Click()
{
    ClosePortPanel(*this);
}

void FrmMain::MSComm1_Gone(const SerialControl::Loss& loss)
{
    ReportPortGone(*this, loss);
}

void FrmMain::MSComm1_OnComm()
{
    // Events other than a receive are ignored.
    if (MSComm1->commEvent() != SerialControl::kEventReceive)
        return;
    // Everything waiting, in reads of at most the port's input length; each
    // read is one batch, decoded as it stands.
    while (MSComm1->portOpen() && MSComm1->inBufferCount() > 0) {
        const QByteArray data = MSComm1->input();
        // An empty read ends the loop even while the buffer count says bytes are waiting. Without
        // this break the loop would spin on that count.
        if (data.isEmpty())
            break;
        CommRec(ToBytes(data), int(data.size()));
    }
}

// ---------------------------------------------------------------- send path

bool FrmMain::SendComm(const Bytes& frame, Refusal refusal)
{
    // A closed port gives false without any notice, whatever `refusal` asks for.
    if (!MSComm1->portOpen())
        return false;
    const OutgoingFrame out = PrepareOutgoing(*this, frame);
    if (!out.ok()) {
        // A frame that could not be prepared is noticed only when the caller asked for notices.
        if (refusal == Refusal::Notice)
            NoticeRefusedRendering(*this, out.refusal);
        return false;
    }
    // Written first: a frame the line refused is neither logged nor counted.
    const SerialControl::Written written = MSComm1->output(out.frame);
    switch (written) {
    case SerialControl::Written::Sent:
        break;
    case SerialControl::Written::NoRoom:
    case SerialControl::Written::TooLong:
        // Lack of room and over-long frames are reported only under Notice. A closed port or a
        // failed write is always reported.
        if (refusal == Refusal::Notice)
            ReportOutputRefusal(*this, written, qsizetype(out.frame.size()));
        return false;
    case SerialControl::Written::NotOpen:
    case SerialControl::Written::Failed:
        ReportWriteFailure(*this);
        return false;
    }
    // The log gets both the frame as requested and the prepared result.
    LogSentFrame(*this, kSendLog, frame, out);
    return true;
}

// ---------------------------------------------------------------- receive path

void FrmMain::CommRec(const Bytes& recData, int count)
{
    // Never beyond the bytes really handed over, whatever the count says.
    const size_t n = size_t(std::clamp<long long>(count, 0, (long long)recData.size()));
    const ByteView batch(recData.data(), n);
    LogReceivedBatch(*this, kLogLimit, DecodeDcReply(batch), n);
}

// ---------------------------------------------------------------- other handlers

void FrmMain::Form_Load()
{
    // Both flags start at zero when the form loads.
    AddToListFlag = 0;
    IoReplaceFlag = 0;
}

void FrmMain::Check2_Click()
{
    ShowPlcControls(*this);
}

bool FrmMain::Command3_Click()
{
    // The result of the send is passed straight back to whatever ran the button.
    return SendRegisterBase(*this);
}

void FrmMain::SpeedBox_Change(QLineEdit* box)
{
    // The text is replaced only when ClampedText returns a value. Otherwise the box keeps what the
    // user typed.
    if (const auto clamped = ClampedText(box->text()))
        box->setText(*clamped);
}

} // namespace koriva::dcdrive
