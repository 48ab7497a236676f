/*
 * Builds the firmware update window: a link box for choosing a serial port or a network
 * connection, a column of update buttons, the image and download lists with converters between
 * them, and a progress bar. The constructor falls back to Qt dialogs when none are given, reads
 * the scrambler settings from the environment, creates the serial and TCP controls and six timers
 * with their callbacks, builds the widgets, and only then runs Form_Load. The destructor disables
 * every timer and clears every link callback before the members are destroyed. ListLines, message
 * and pause are helpers shared with the other parts of the window.
 */
#include "fwupdate/frmmain.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/lamp.h"
#include "platform/oldtimer.h"
#include "platform/panelwidgets.h"
#include "platform/progressbar.h"
#include "platform/serialcontrol.h"
#include "platform/tcplink.h"
#include "protocol/commandset.h"

#include <QButtonGroup>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace koriva::fwupdate {

namespace {

// Each timer is named so it can be found by object name, and it starts with the given interval and
// enabled state.
OldTimer* MakeTimer(QObject* parent, const char* name, int intervalMs, bool enabled)
{
    auto* t = new OldTimer(intervalMs, parent);
    t->setObjectName(QLatin1String(name));
    t->setEnabled(enabled);
    return t;
}

QListWidget* MakeList(QWidget* parent, const char* name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    // Images and download lists run to many thousand lines of hex.
    l->setUniformItemSizes(true);
    // A fixed-width font keeps the columns of hex digits aligned from line to line.
    l->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return l;
}

} // namespace

// dialogs_ must be set before anything that can show a message, so the Qt fallback is created
// first.
FrmMain::FrmMain(std::shared_ptr<Dialogs> dialogs, QWidget* parent) : QWidget(parent), dialogs_(std::move(dialogs))
{
    setObjectName(QStringLiteral("FrmMain"));
    if (!dialogs_)
        dialogs_ = std::make_shared<QtDialogs>(this);
    // The settings are read once here. Any reading problem is kept in scramblerProblem_ so that
    // convert can show it later; setScramblerSettings replaces both values.
    scrambler_ = boot::ScramblerSettingsFromEnvironment(&scramblerProblem_);

    MSComm1 = new SerialControl(this);
    MSComm1->setObjectName(QStringLiteral("MSComm1"));
    // The callbacks capture `this`, which is why the destructor clears them again.
    MSComm1->onComm = [this] { MSComm1_OnComm(); };
    MSComm1->onGone = [this](const SerialControl::Loss& loss) { MSComm1_Gone(loss); };
    Winsock1 = new TcpLink(this);
    Winsock1->setObjectName(QStringLiteral("Winsock1"));
    Winsock1->onConnect = [this] { Winsock1_Connect(); };
    Winsock1->onClose = [this] { Winsock1_Close(); };
    Winsock1->onError = [this](const QString& reason) { Winsock1_Error(reason); };
    Winsock1->onDataArrival = [this](const QByteArray& d) { Winsock1_DataArrival(d); };

    // Timers 1, 2 and 5 tick every 50 ms, Timer4 every 200 ms and Timer6 every 500 ms, and all of
    // them start disabled.
    Timer1 = MakeTimer(this, "Timer1", 50, false);
    Timer2 = MakeTimer(this, "Timer2", 50, false);
    Timer3 = MakeTimer(this, "Timer3", 0, true);   // parked: only called directly
    Timer4 = MakeTimer(this, "Timer4", 200, false);
    Timer5 = MakeTimer(this, "Timer5", 50, false);
    Timer6 = MakeTimer(this, "Timer6", 500, false);
    Timer1->onTimer = [this] { Timer1_Timer(); };
    Timer2->onTimer = [this] { Timer2_Timer(); };
    Timer3->onTimer = [this] { Timer3_Timer(); };
    Timer4->onTimer = [this] { Timer4_Timer(); };
    Timer5->onTimer = [this] { Timer5_Timer(); };
    Timer6->onTimer = [this] { Timer6_Timer(); };

    // Form_Load reads Option1 and Option2, which exist only after buildWindow has created the link
    // box, so this order must stay.
    buildWindow();
    Form_Load();
}

FrmMain::~FrmMain()
{
    // Timers are stopped and callbacks cleared before member destruction, so no tick or link event
    // calls a handler on a window that is partly torn down.
    for (OldTimer* t : {Timer1, Timer2, Timer3, Timer4, Timer5, Timer6})
        t->setEnabled(false);
    MSComm1->onComm = nullptr;
    MSComm1->onGone = nullptr;
    Winsock1->onConnect = nullptr;
    Winsock1->onClose = nullptr;
    Winsock1->onError = nullptr;
    Winsock1->onDataArrival = nullptr;
}

// The recorded problem is cleared together with the settings, so passing nullopt later gives the
// plain "needs settings" message without an old problem line.
void FrmMain::setScramblerSettings(std::optional<boot::ScramblerSettings> settings)
{
    scrambler_ = settings;
    scramblerProblem_.clear();
}

// Copies the item texts in row order; an empty list gives an empty QStringList.
QStringList FrmMain::ListLines(const QListWidget* list)
{
    QStringList out;
    out.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// An empty title falls back to the window caption, and every message gets only an OK button.
void FrmMain::message(const QString& text, const QString& title)
{
    dialogs_->message(text, title.isEmpty() ? QString::fromLatin1(kCaption) : title, MsgButtons::Ok);
}

// Waits by running a nested event loop for `ms` milliseconds, so serial data, timer ticks and
// button clicks are still handled during the wait, and their handlers can run before the caller
// continues.
void FrmMain::pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// ---------------------------------------------------------------- window

void FrmMain::buildWindow()
{
    // The link box takes the spare width of the top row, the update column keeps its natural
    // width, and the lists area takes all remaining height above the progress bar.
    setWindowTitle(QString::fromLatin1(kCaption));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->addWidget(buildLinkBox(), 1);
    top->addWidget(buildUpdateColumn());
    v->addLayout(top);
    v->addWidget(buildListsArea(), 1);

    ProgressBar1 = new ProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    v->addWidget(ProgressBar1);
    resize(QSize(980, 640));
}

// Row 0 holds the serial controls and row 1 the network controls, each started by its radio
// button; column 2 (port number and IP address) stretches.
QGroupBox* FrmMain::buildLinkBox()
{
    Frame4 = MakeFrame(this, "Frame4", QStringLiteral("Connect driver configuration"));
    auto* g = new QGridLayout(Frame4);
    g->setHorizontalSpacing(8);

    Option2 = MakeOption(Frame4, "Option2", QStringLiteral("COMM PORT"));
    Option1 = MakeOption(Frame4, "Option1", QStringLiteral("NET LINK"));
    // The button group makes the two options exclusive, so exactly one link kind is chosen at a
    // time.
    auto* group = new QButtonGroup(Frame4);
    group->addButton(Option2);
    group->addButton(Option1);
    // Checking Option2 here happens before the toggled handlers are connected below, so its
    // handler does not run yet; Form_Load calls it explicitly instead.
    Option2->setChecked(true);

    Label1 = MakeLabel(Frame4, "Label1", QStringLiteral("PORT NO:"));
    COM_PORT = MakeText(Frame4, "COM_PORT", QStringLiteral("1"), 4);
    COM_PORT->setToolTip(QStringLiteral(
        "Port numbers name Linux serial devices:\n"
        "1..99: /dev/ttyS0../dev/ttyS98\n"
        "100..199: /dev/ttyUSB0../dev/ttyUSB99\n"
        "200..299: /dev/ttyACM0../dev/ttyACM99"));
    Label2 = MakeLabel(Frame4, "Label2", QStringLiteral("BITRATE:"));
    Combo2 = MakeCombo(Frame4, "Combo2", BaudRateTexts(), QStringLiteral("9600"), true, 7);
    Command12 = MakeButton(Frame4, "Command12", QStringLiteral("Open port"));
    Command11 = MakeButton(Frame4, "Command11", QStringLiteral("Close port"));

    Label9 = MakeLabel(Frame4, "Label9", QStringLiteral("IP address:"));
    IP_Addr = MakeText(Frame4, "IP_Addr", QStringLiteral("192.168.0.50"), 13);
    Label10 = MakeLabel(Frame4, "Label10", QStringLiteral("Port:"));
    IP_Port = MakeText(Frame4, "IP_Port", QStringLiteral("7776"), 6);
    Command32 = MakeButton(Frame4, "Command32", QStringLiteral("connect"));
    Command33 = MakeButton(Frame4, "Command33", QStringLiteral("close"));
    // The lamp starts grey (0x808080).
    Shape11 = new Lamp(0x808080u, Frame4);
    Shape11->setObjectName(QStringLiteral("Shape11"));

    g->addWidget(Option2, 0, 0);
    g->addWidget(Label1, 0, 1, Qt::AlignRight);
    g->addWidget(COM_PORT, 0, 2);
    g->addWidget(Label2, 0, 3, Qt::AlignRight);
    g->addWidget(Combo2, 0, 4);
    g->addWidget(Command12, 0, 5);
    g->addWidget(Command11, 0, 6);
    g->addWidget(Option1, 1, 0);
    g->addWidget(Label9, 1, 1, Qt::AlignRight);
    g->addWidget(IP_Addr, 1, 2);
    g->addWidget(Label10, 1, 3, Qt::AlignRight);
    g->addWidget(IP_Port, 1, 4);
    g->addWidget(Command32, 1, 5);
    g->addWidget(Command33, 1, 6);
    g->addWidget(Shape11, 1, 7);
    g->setColumnStretch(2, 1);

    // toggled fires both for the button being unchecked and for the one being checked; the `on`
    // test makes each switch run only the newly chosen option's handler, and only once.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option2_Click();
    });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command32, &QPushButton::clicked, this, [this] { Command32_Click(); });
    connect(Command33, &QPushButton::clicked, this, [this] { Command33_Click(); });
    return Frame4;
}

// Buttons are placed in column pairs, each column with a top and bottom button, and MatchWidths
// gives all seven the same width so the grid stays even.
QWidget* FrmMain::buildUpdateColumn()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("UpdateButtons"));
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 8, 0, 0);
    Command13 = MakeButton(box, "Command13", QStringLiteral("Link test"));
    Command5 = MakeButton(box, "Command5", QStringLiteral("Update mode"));
    Command15 = MakeButton(box, "Command15", QStringLiteral("Erase flash"));
    Command8 = MakeButton(box, "Command8", QStringLiteral("Erase data"));
    Command4 = MakeButton(box, "Command4", QStringLiteral("Download"));
    Command1 = MakeButton(box, "Command1", QStringLiteral("O Downlaod"));
    Command9 = MakeButton(box, "Command9", QStringLiteral("Verify crc"));
    // In the order of an update: link, mode, erase, download.
    g->addWidget(Command13, 0, 0);
    g->addWidget(Command5, 1, 0);
    g->addWidget(Command15, 0, 1);
    g->addWidget(Command8, 1, 1);
    g->addWidget(Command4, 0, 2);
    g->addWidget(Command1, 1, 2);
    g->addWidget(Command9, 0, 3);
    MatchWidths({Command13, Command5, Command15, Command8, Command4, Command1, Command9});

    connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    return box;
}

// Both lists get stretch 1 and share the width equally; the converter column keeps its natural
// width and is centred vertically by the stretches around it.
QWidget* FrmMain::buildListsArea()
{
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("ListsArea"));
    auto* h = new QHBoxLayout(area);
    h->setContentsMargins(0, 0, 0, 0);

    // The image on the left, the download list on the right, the converters
    // between them.
    List1 = MakeList(area, "List1");
    Command54 = MakeButton(area, "Command54", QStringLiteral("Open file1"));
    Command55 = MakeButton(area, "Command55", QStringLiteral("1Save as"));
    Command7 = MakeButton(area, "Command7", QStringLiteral("Clear1"));
    auto* left = new QVBoxLayout;
    left->addWidget(List1, 1);
    auto* leftButtons = new QHBoxLayout;
    for (QPushButton* b : {Command54, Command55, Command7})
        leftButtons->addWidget(b);
    leftButtons->addStretch(1);
    left->addLayout(leftButtons);

    Command14 = MakeButton(area, "Command14", QStringLiteral("Fmt_W_data"));
    Command2 = MakeButton(area, "Command2", QStringLiteral("Fmt_O_data"));
    Command16 = MakeButton(area, "Command16", QStringLiteral("Fmt_PW_data"));
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    for (QPushButton* b : {Command14, Command2, Command16})
        middle->addWidget(b);
    middle->addStretch(1);
    MatchWidths({Command14, Command2, Command16});

    List2 = MakeList(area, "List2");
    Label3 = MakeLabel(area, "Label3", QStringLiteral("File:"));
    // The path in Label3 can be selected with the mouse, so it can be copied.
    Label3->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Command10 = MakeButton(area, "Command10", QStringLiteral("Open file"));
    Command3 = MakeButton(area, "Command3", QStringLiteral("2Save as"));
    Command6 = MakeButton(area, "Command6", QStringLiteral("Clear2"));
    auto* right = new QVBoxLayout;
    right->addWidget(List2, 1);
    right->addWidget(Label3);
    auto* rightButtons = new QHBoxLayout;
    for (QPushButton* b : {Command10, Command3, Command6})
        rightButtons->addWidget(b);
    rightButtons->addStretch(1);
    right->addLayout(rightButtons);

    h->addLayout(left, 1);
    h->addLayout(middle);
    h->addLayout(right, 1);

    connect(Command54, &QPushButton::clicked, this, [this] { Command54_Click(); });
    connect(Command55, &QPushButton::clicked, this, [this] { Command55_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command14, &QPushButton::clicked, this, [this] { Command14_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command16, &QPushButton::clicked, this, [this] { Command16_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    return area;
}

// Runs the handler of whichever link option is checked; with Option2 checked by default, the
// constructor's call runs Option2_Click, and if neither option is checked nothing runs.
void FrmMain::Form_Load()
{
    if (Option1->isChecked())
        Option1_Click();
    else if (Option2->isChecked())
        Option2_Click();
}

} // namespace koriva::fwupdate
