#include "console/window/frmmain.h"
#include "common/codepage.h"
#include "common/hextext.h"
#include "common/typednumber.h"
#include "protocol/commandset.h"
#include "platform/controls.h"
#include "console/host/sendreceive.h"
#include "console/panels/link/devicesearch.h"
#include "console/panels/link/linkpanel.h"
#include "protocol/plc.h"
#include "console/panels/tools/rawtools.h"
#include "protocol/replydecoder.h"
#include "protocol/request.h"
#include "console/panels/tools/sequencerpanel.h"
#include "console/panels/link/tcplinkpanel.h"
#include "console/panels/device/devicepanel.h"
#include "console/panels/device/paramspanel.h"
#include "console/panels/motion/motionpanel.h"
#include "console/panels/closedloop/closedlooppanel.h"
#include "console/panels/settings/settingspanel.h"
#include "console/panels/link/seriallinkpanel.h"
#include "platform/aboutpage.h"
#include "platform/dialogs.h"
#include "platform/lamp.h"
#include "platform/panelwidgets.h"
#include "platform/oldtimer.h"
#include "platform/richlog.h"
#include "platform/serialcontrol.h"
#include "platform/tcplink.h"
#include "platform/toolwindow.h"
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace koriva {

namespace {

constexpr int kLogLimit = 3000;          // characters, tested before each entry
constexpr int kMaxArrival = 32767;       // the reply path's byte count is 16 bits

// A frame that is one whole ASCII frame is described by the function code
// it carries (its LRC, typed by hand perhaps, not checked).
QString DescribeFrame(const Bytes& frame)
{
    if (!frame.empty() && frame.front() == ':') {
        const std::vector<Bytes> text = ReadTextFrames(frame);
        if (text.size() == 1 && 2 * text.front().size() + 3 == frame.size() && text.front().size() >= 2)
            return RequestDescription(text.front()[1]);
    }
    if (frame.size() >= 2)
        return RequestDescription(frame[1]);
    return QString();
}

} // namespace

FrmMain::FrmMain(const Edition& edition, std::shared_ptr<Dialogs> dialogs, QWidget* parent)
    : QWidget(parent), edition_(edition), dialogs_(std::move(dialogs)), controls_(this)
{
    setObjectName(QStringLiteral("FrmMain"));
    if (!dialogs_)
        dialogs_ = std::make_shared<QtDialogs>(this);

    Timer1 = new OldTimer(100, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->onTimer = [this] { Timer1_Timer(); };
    Timer2 = new OldTimer(1000, this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer3 = new OldTimer(200, this);
    Timer3->setObjectName(QStringLiteral("Timer3"));

    MSComm1 = new SerialControl(this);
    MSComm1->setObjectName(QStringLiteral("MSComm1"));
    if (edition_.link == LinkKind::Tcp) {
        Winsock1 = new TcpLink(this);
        Winsock1->setObjectName(QStringLiteral("Winsock1"));
        Winsock1->onConnect = [this] { Winsock1_Connect(); };
        Winsock1->onClose = [this] { Winsock1_Close(); };
        Winsock1->onDataArrival = [this](const QByteArray& d) { Winsock1_DataArrival(d); };
    }

    buildWindow();
    // Open as large as the panels want, and taller for the logs, within the screen.
    SizeWithinScreen(this);
    Form_Load();
}

FrmMain::~FrmMain()
{
    // Panels are children of their frames; stop the timers before they go.
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    Timer3->setEnabled(false);
    delete link;
    link = nullptr;
}

// ---------------------------------------------------------------- window

void FrmMain::buildWindow()
{
    setWindowTitle(edition_.caption);
    const ToolTabs tabs = BuildToolTabs(this, "ConsoleScroll", message(Msg::TabConsole),
                                        [this] { return buildConsoleTab(); }, makerPages());
    SSTab1 = tabs.tabs;
    WebBrowser1 = tabs.motion;
    WebBrowser2 = tabs.vision;
    currentTab_ = 2;
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int now) {
        const int left = currentTab_;
        currentTab_ = now;
        SSTab1_Click(left);
    });

    // Tooltips change no size: the language's are given once everything stands.
    for (const QString& name : texts().controlsWithTips())
        if (auto* w = control(name))
            w->setToolTip(texts().tip(name));
}

QWidget* FrmMain::buildConsoleTab()
{
    auto* tab = new QWidget(this);   // parented now, so that findChild sees the panels as they register
    tab->setObjectName(QStringLiteral("ConsoleTab"));
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(4);

    // Top strip: operating address, framing, PLC mapping, language.
    auto* top = new QHBoxLayout;
    Label40 = MakeLabel(tab, "Label40", caption("Label40"));
    Text23 = MakeText(tab, "Text23", QStringLiteral("1"), 4);
    Text23->setMaximumWidth(Text23->minimumWidth());
    Label18 = MakeLabel(tab, "Label18", caption("Label18"));
    Combo7 = MakeCombo(tab, "Combo7", {QStringLiteral("Modbus RTU"), QStringLiteral("Modbus ASC")},
        QStringLiteral("Modbus RTU"), true, 11);
    const PlcControls plc = MakePlcControls(tab, caption("Check2"), *this);
    Check2 = plc.Check2;
    Text34 = plc.Text34;
    Command3 = plc.Command3;
    Option3 = plc.Option3;
    Option4 = plc.Option4;
    // The language box stands in the blanks of the language and version line.
    // It has no handler: picking its one item changes nothing.
    const QStringList languages = texts().items(QStringLiteral("Combo10"));
    const QString language = caption("Combo10");
    Combo10 = MakeCombo(tab, "Combo10", languages, language, !languages.contains(language), 5);
    if (Combo10->isEditable())
        Combo10->lineEdit()->setReadOnly(true);
    auto* label31 = new GapLabel(tab, "Label31", edition_.versionText);
    label31->embed({Combo10});
    Label31 = label31;
    Picture1 = MakeLabel(tab, "Picture1", QStringLiteral("KORIVA"));
    Picture1->setStyleSheet(QStringLiteral("font-weight: bold; color: #1c4e9c;"));
    for (QWidget* w : std::initializer_list<QWidget*>{Label40, Text23, Label18, Combo7, Check2, Text34, Command3, Option3, Option4})
        top->addWidget(w);
    top->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{Label31, Picture1})
        top->addWidget(w);
    v->addLayout(top);

    // Frames, tools and logs in three columns.
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    Frame1 = MakeFrame(tab, "Frame1", caption("Frame1"));
    Frame2 = MakeFrame(tab, "Frame2", caption("Frame2"));
    Frame3 = MakeFrame(tab, "Frame3", caption("Frame3"));
    Frame4 = MakeFrame(tab, "Frame4", caption("Frame4"));
    Frame5 = MakeFrame(tab, "Frame5", caption("Frame5"));
    Frame6 = MakeFrame(tab, "Frame6", caption("Frame6"));
    Frame7 = MakeFrame(tab, "Frame7", caption("Frame7"));
    ToolsArea = new QWidget(tab);
    ToolsArea->setObjectName(QStringLiteral("ToolsArea"));

    // Left: device, link, raw tools and the sequencer, which takes the rest
    // of the height. Middle: parameters, closed loop, settings. Right:
    // motion, then the two logs, which take the rest.
    auto* col0 = new QVBoxLayout;
    col0->addWidget(Frame1);
    col0->addWidget(Frame4);
    col0->addWidget(ToolsArea);
    col0->addWidget(Frame6, 1);
    auto* col1 = new QVBoxLayout;
    col1->addWidget(Frame2);
    col1->addWidget(Frame7);
    col1->addWidget(Frame5);
    col1->addStretch(1);
    auto* col2 = new QVBoxLayout;
    col2->addWidget(Frame3);

    RichTextBox2 = new RichLog(tab);
    RichTextBox2->setObjectName(QStringLiteral("RichTextBox2"));
    RichTextBox1 = new RichLog(tab);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    Label44 = MakeByteCounter(tab, "Label44");
    Label45 = MakeByteCounter(tab, "Label45");
    RichTextBox2->setCounter(Label44);
    RichTextBox1->setCounter(Label45);
    auto* sendCol = new QVBoxLayout;
    auto* sendHead = new QHBoxLayout;
    sendHead->addWidget(new QLabel(message(Msg::SendLogHeading), tab));
    sendHead->addStretch(1);
    sendHead->addWidget(Label44);
    sendCol->addLayout(sendHead);
    sendCol->addWidget(RichTextBox2, 1);
    auto* recvCol = new QVBoxLayout;
    auto* recvHead = new QHBoxLayout;
    recvHead->addWidget(new QLabel(message(Msg::ReceiveLogHeading), tab));
    recvHead->addStretch(1);
    recvHead->addWidget(Label45);
    recvCol->addLayout(recvHead);
    recvCol->addWidget(RichTextBox1, 1);

    col2->addLayout(sendCol, 1);
    col2->addLayout(recvCol, 1);

    grid->addLayout(col0, 0, 0);
    grid->addLayout(col1, 0, 1);
    grid->addLayout(col2, 0, 2);
    v->addLayout(grid, 1);

    // Panels.
    if (edition_.link == LinkKind::Tcp)
        link = new TcpLinkPanel(*this, Frame4);
    else
        link = new SerialLinkPanel(*this, Frame4);
    device = new DevicePanel(*this, Frame1);
    params = new ParamsPanel(*this, Frame2);
    motion = new MotionPanel(*this, Frame3);
    closedLoop = new ClosedLoopPanel(*this, Frame7);
    settings = new SettingsPanel(*this, Frame5);
    // Boxes of the closed-loop and settings frames that replies write into.
    Text4 = control<QLineEdit>(QStringLiteral("Text4"));
    Text39 = control<QLineEdit>(QStringLiteral("Text39"));
    Text37 = control<QLineEdit>(QStringLiteral("Text37"));
    Text38 = control<QLineEdit>(QStringLiteral("Text38"));
    Text40 = control<QLineEdit>(QStringLiteral("Text40"));
    // The IO-substitution download and read-back buttons follow the framing selector.
    Command81 = control<QPushButton>(QStringLiteral("Command81"));
    Command88 = control<QPushButton>(QStringLiteral("Command88"));
    sequencer = new SequencerPanel(*this, Frame6);
    RawToolsStyle tools;
    tools.emptyChecksumClears = edition_.blankCrcEmptiesBoxes;
    rawTools = new RawTools(*this, ToolsArea, tools);
    search = new DeviceSearch(*this, this);

    // Events of the shared controls.
    connect(Combo7, &QComboBox::editTextChanged, this, [this] { Combo7_Change(); });
    connect(Combo7, &QComboBox::activated, this, [this] { Combo7_Change(); });
    connect(Check2, &QCheckBox::toggled, this, [this] { Check2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { RunButton(QStringLiteral("Command3")); });
    RegisterHandler(QStringLiteral("Command3"), [this] { return Command3_Click(); });
    return tab;
}

// ---------------------------------------------------------------- controls

QObject* FrmMain::byName(const QString& name) const
{
    return controls_.find(name);
}

// ---------------------------------------------------------------- PLC mapping

void FrmMain::Check2_Click()
{
    ShowPlcControls(*this);
}

bool FrmMain::Command3_Click()
{
    return SendRegisterBase(*this);
}

// ---------------------------------------------------------------- send path

void FrmMain::armPoll()
{
    Timer1->setEnabled(false);
    Timer1->setInterval(20);
    Timer1->setEnabled(true);
}

bool FrmMain::SendComm(const Bytes& frame, Refusal refusal)
{
    const bool serial = edition_.link == LinkKind::Serial;
    if (serial && !MSComm1->portOpen()) {
        armPoll();
        return false;
    }

    // The PLC rendering is decided first, so that a request without one
    // leaves no trace in the log or the counter.
    const OutgoingFrame out = PrepareOutgoing(*this, frame);
    if (!out.ok()) {
        // Nothing went out, so the receive poll keeps its rhythm: a run of
        // refused lines faster than the poll's 20 ms must not hold back the
        // reading of what arrives.
        Timer1->setEnabled(true);
        if (refusal == Refusal::Notice)
            NoticeRefusedRendering(*this, out.refusal);
        return false;
    }

    // Poll once, then hand the frame to the link, then record it: the drive
    // is already at work while the log and the counter take the entry.
    // Nothing else runs in between, so the log reads exactly the same.
    Timer1_Timer();

    Timer1->setEnabled(false);
    bool sent = false;
    if (serial) {
        const SerialControl::Written written = MSComm1->output(out.frame);
        if (written != SerialControl::Written::Sent) {
            // Only what the line took (or holds for it) is logged and counted.
            // A refusal is told here; a line that went away (the poll above
            // found it gone, or the write did) is told once by the link.
            armPoll();
            if (refusal == Refusal::Notice
                && (written == SerialControl::Written::NoRoom || written == SerialControl::Written::TooLong))
                ReportOutputRefusal(*this, written, qsizetype(out.frame.size()));
            return false;
        }
        sent = true;
    } else if (Winsock1) {
        sent = Winsock1->send(out.frame);
    }
    Timer1->setEnabled(true);

    // The English editions name no request in the send log.
    const SendLogRules rules{kLogLimit, edition_.sendLogDescriptions ? DescribeFrame : nullptr};
    LogSentFrame(*this, rules, frame, out);
    armPoll();
    return sent;
}

bool FrmMain::RefuseUnsendable(const Bytes& frame, Refusal refusal)
{
    // A closed serial port takes any request silently.
    if (edition_.link == LinkKind::Serial && !MSComm1->portOpen())
        return false;
    const OutgoingFrame out = PrepareOutgoing(*this, frame);
    if (out.ok())
        return false;
    armPoll();
    if (refusal == Refusal::Notice)
        NoticeRefusedRendering(*this, out.refusal);
    return true;
}

// ---------------------------------------------------------------- receive path

void FrmMain::CommRec(const Bytes& recData, int count)
{
    // Never beyond the bytes really handed over, whatever the count says.
    const size_t n = size_t(std::clamp<long long>(count, 0, (long long)recData.size()));
    const ByteView batch(recData.data(), n);

    ReplyView view;
    if (edition_.display == ReplyDisplay::Raw) {
        view.hexLine = QStringLiteral("RecHex:") + FormatHexLine(batch) + QLatin1Char('\n');
        view.ascLine = QStringLiteral("RecAsc:") + BytesAsAnsiChars(batch) + QLatin1Char('\n');
    } else {
        DecoderOptions opt;
        opt.motionLegend = edition_.display == ReplyDisplay::DecodeWithLegend;
        opt.language = edition_.language;
        view = DecodeReply(batch, opt);
    }
    LogReceivedBatch(*this, kLogLimit, view, n);
}

void FrmMain::Timer1_Timer()
{
    if (MSComm1->portOpen() && MSComm1->commEvent() == SerialControl::kEventReceive && MSComm1->inBufferCount() >= 1) {
        const QByteArray data = MSComm1->input();
        if (!data.isEmpty()) {
            ReplySeen = -1;
            CommRec(ToBytes(data), int(data.size()));
        }
    }
    Timer1->setEnabled(false);
    Timer1->setInterval(100);
    Timer1->setEnabled(true);
}

void FrmMain::Winsock1_Connect()
{
    if (!Winsock1)
        return;
    setWindowTitle(message(Msg::ConnectedCaption).arg(Winsock1->remoteHost(), NumberText(Winsock1->remotePort())));
}

void FrmMain::Winsock1_Close()
{
    setWindowTitle(message(Msg::ClosedCaption));
}

void FrmMain::Winsock1_DataArrival(const QByteArray& data)
{
    // Each arrival is decoded as it comes; one larger than the 16-bit count
    // is handed on in pieces that fit it.
    for (qsizetype at = 0; at < data.size(); at += kMaxArrival) {
        const QByteArray piece = data.mid(at, kMaxArrival);
        CommRec(ToBytes(piece), int(piece.size()));
    }
}

// ---------------------------------------------------------------- form events

void FrmMain::Form_Load()
{
    AddToListFlag = 0;
    IoReplaceFlag = 0;
}

void FrmMain::Combo7_Change()
{
    const bool rtu = IsRtuFramingText(Combo7->currentText());
    Command81->setEnabled(rtu);
    Command88->setEnabled(rtu);
}

void FrmMain::SSTab1_Click(int previousTab)
{
    if (previousTab == 1)
        WebBrowser1->navigateHome();
    if (previousTab == 0)
        WebBrowser2->navigateHome();
    // The relay flags stay: the relay captions show them, and the next relay
    // click must send what its caption says.
}

} // namespace koriva
