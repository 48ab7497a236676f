/*
 * Builds the serial link frame and holds the port steps other windows share: opening MSComm1 from
 * COM_PORT and Combo2, closing it, and reporting open failures, lost lines, write failures and
 * refused output in the edition's language. Every open and close ends in ShowOpen, which enables
 * the inputs and "打开" only while closed and "关闭" only while open. The panel routes its three
 * buttons to these steps and takes MSComm1's onGone callback. It starts the device search by
 * resetting ScanStep and ScanFound and enabling Timer3; while Timer3 runs, a lost port is not
 * reported here.
 */
#include "console/panels/link/seriallinkpanel.h"
#include "common/typednumber.h"
#include "protocol/commandset.h"
#include "platform/commport.h"
#include "platform/controls.h"
#include "console/host/panelhost.h"
#include "platform/dialogs.h"
#include "platform/oldtimer.h"
#include "platform/serialcontrol.h"
#include <QGridLayout>
#include <QPainter>

namespace koriva {

namespace {

// The caption of the two inputs, "串口号：  COM ... 波特率：", is one label
// that spans both rows: its text is broken at its longest run of blanks and
// each half is drawn level with its row (port box above, rate list below).
class TwoRowLabel : public QLabel {
public:
    using QLabel::QLabel;

    // The width is the wider of the two halves plus 4 pixels, and the height is two text lines
    // plus 6, so each half has a line of its own.
    QSize sizeHint() const override
    {
        const auto [top, bottom] = halves();
        const QFontMetrics fm = fontMetrics();
        const int w = qMax(fm.horizontalAdvance(top), fm.horizontalAdvance(bottom));
        return {w + 4, 2 * fm.height() + 6};
    }
    // The minimum equals the hint, so the grid never shrinks the label below room for both halves.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto [top, bottom] = halves();
        QPainter p(this);
        // The disabled palette is used while the widget is disabled, so the custom-drawn text
        // greys out like a plain label.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        // The top half gets height/2 and the bottom half the rest, so an odd height gives the
        // extra pixel to the bottom; for example, 41 splits into 20 and 21.
        const int h = height() / 2;
        p.drawText(QRect(0, 0, width(), h), Qt::AlignLeft | Qt::AlignVCenter, top);
        p.drawText(QRect(0, h, width(), height() - h), Qt::AlignLeft | Qt::AlignVCenter, bottom);
    }

private:
    std::pair<QString, QString> halves() const { return SplitAtWidestGap(text()); }
};

// This is appended to the rate taken from Combo2; "9600" becomes "9600,n,8,1".
const QString kSettingsTail = QStringLiteral(",n,8,1");

} // namespace

QString LineLossText(const SerialControl::Loss& loss, const WindowTexts& texts)
{
    // The variable is initialised, so `why` holds a message even for a cause outside the three
    // cases.
    Msg why = Msg::LineDeviceGone;
    switch (loss.cause) {
    case SerialControl::Loss::Cause::DeviceGone:
        why = Msg::LineDeviceGone;
        break;
    case SerialControl::Loss::Cause::HungUp:
        why = Msg::LineHungUp;
        break;
    case SerialControl::Loss::Cause::IoError:
        why = Msg::LineIoError;
        break;
    }
    return texts.message(why).arg(PortLabel(loss.port, loss.device));
}

QString PortOpenErrorText(const PortOpenError& e, const WindowTexts& texts)
{
    // Kind::None leaves the switch and yields the empty string.
    switch (e.kind) {
    case PortOpenError::Kind::None:
        break;
    case PortOpenError::Kind::SettingsRefused:
        return texts.message(Msg::PortSettingsRefused).arg(PortLabel(e.number, e.device), e.settings);
    case PortOpenError::Kind::NoDevice:
        return texts.message(Msg::PortHasNoDevice).arg(e.number);
    case PortOpenError::Kind::NotOpened:
        // An empty system reason is replaced by the generic cannot-open text, so the message never
        // ends blank.
        return texts.message(Msg::PortNotOpened)
            .arg(PortLabel(e.number, e.device), e.reason.isEmpty() ? texts.message(Msg::PortCannotOpen) : e.reason);
    }
    return QString();
}

SerialLinkPanel::SerialLinkPanel(PanelHost& f, QGroupBox* frame) : LinkPanel(f)
{
    auto* g = new QGridLayout(frame);
    g->setHorizontalSpacing(6);

    // The label spans rows 0 and 1 of column 0, so its halves sit level with COM_PORT and Combo2.
    auto* label8 = new TwoRowLabel(f_.caption("Label8"), frame);
    label8->setObjectName(QStringLiteral("Label8"));
    auto* comPort = MakeText(frame, "COM_PORT", f_.caption("COM_PORT"), 4);
    comPort->setToolTip(PortNumberHelp(f_));
    auto* combo2 = MakeCombo(frame, "Combo2", BaudRateTexts(), QStringLiteral("9600"), true, 7);
    auto* openBtn = MakeButton(frame, "Command32", f_.caption("Command32"));
    auto* closeBtn = MakeButton(frame, "Command33", f_.caption("Command33"));
    // The button starts disabled, matching the closed state that ShowOpen(f, false) gives.
    closeBtn->setEnabled(false);
    auto* searchBtn = MakeButton(frame, "Command119", f_.caption("Command119"));
    auto* label10 = MakeLabel(frame, "Label10", f_.caption("Label10"));

    g->addWidget(label8, 0, 0, 2, 1);
    g->addWidget(comPort, 0, 1);
    g->addWidget(combo2, 1, 1);
    g->addWidget(openBtn, 0, 2);
    g->addWidget(closeBtn, 1, 2);
    g->addWidget(searchBtn, 2, 0, 1, 3);
    g->addWidget(label10, 3, 0, 1, 3);
    g->setColumnStretch(1, 1);

    connect(openBtn, &QPushButton::clicked, this, [this] { Command32_Click(); });
    connect(closeBtn, &QPushButton::clicked, this, [this] { Command33_Click(); });
    connect(searchBtn, &QPushButton::clicked, this, [this] { Command119_Click(); });
    // This replaces any earlier onGone handler; MSComm1_Gone decides whether the loss is reported.
    f_.MSComm1->onGone = [this](const SerialControl::Loss& loss) { MSComm1_Gone(loss); };
}

namespace {

// COM_PORT, Combo2 and "打开" usable, "关闭" not (closed), or the reverse.
void ShowOpen(PanelHost& f, bool open)
{
    ShowLinkOpen(f, open, {"COM_PORT", "Combo2"});
}

void ClosedWithNotice(PanelHost& f, const QString& text)
{
    ClosePortPanel(f);
    f.dialogs().message(text, f.edition().caption, MsgButtons::Ok);
}

} // namespace

QString PortNumberHelp(const PanelHost& f)
{
    return TextsFor(f.edition().language, LinkKind::Serial).tip(QStringLiteral("COM_PORT"));
}

bool OpenPortFromPanel(PanelHost& f, QString* error)
{
    const QString settings = f.textOf(QStringLiteral("Combo2")) + kSettingsTail;
    // The port is closed first, so every open starts from a closed port whatever state it was in.
    f.MSComm1->close();
    // A text beyond the 16-bit range leaves the number at 0 (port 1).
    const int16_t port = ToInt16(ReadTypedNumber(f.textOf(QStringLiteral("COM_PORT")))).value_or(int16_t(0));
    PortOpenError why;
    const bool opened = OpenCommPort(*f.MSComm1, port, settings, &why);
    // `error` may be null; then only the returned flag tells of a failure.
    if (error)
        *error = PortOpenErrorText(why, f.texts());
    // A port that did not open leaves the panel closed, so that "打开" can be
    // tried again at once.
    ShowOpen(f, opened);
    return opened;
}

void ClosePortPanel(PanelHost& f)
{
    f.MSComm1->close();
    ShowOpen(f, false);
}

void ReportOpenFailure(PanelHost& f, const QString& error)
{
    f.dialogs().message(f.message(Msg::SerialOpenFailed).arg(error), f.edition().caption, MsgButtons::Ok);
}

void ReportPortGone(PanelHost& f, const SerialControl::Loss& loss)
{
    ClosedWithNotice(f, f.message(Msg::SerialGone).arg(LineLossText(loss, f.texts())));
}

void ReportWriteFailure(PanelHost& f)
{
    // A recorded line loss is described the same way as a vanished port; without one, the port's
    // own last error text is shown.
    const std::optional<SerialControl::Loss> loss = f.MSComm1->lastLoss();
    const QString reason = loss ? LineLossText(*loss, f.texts()) : f.MSComm1->lastError();
    ClosedWithNotice(f, f.message(Msg::SerialWriteFailed).arg(reason));
}

void ReportOutputRefusal(PanelHost& f, SerialControl::Written why, qsizetype length)
{
    // TooLong reports the request's length against kMaxPending; any other value is treated as
    // NoRoom and reports the bytes still pending.
    const QString text = why == SerialControl::Written::TooLong
        ? f.message(Msg::SerialRequestTooLong).arg(length).arg(SerialControl::kMaxPending)
        : f.message(Msg::SerialOutputFull).arg(f.MSComm1->bytesPending());
    f.dialogs().message(text, f.edition().caption, MsgButtons::Ok);
}

void SerialLinkPanel::Command32_Click()
{
    QString error;
    const bool opened = OpenPortFromPanel(f_, &error);
    // Timer1 is enabled whether or not the port opened, and before any failure message is shown.
    f_.Timer1->setEnabled(true);
    if (!opened)
        ReportOpenFailure(f_, error);
}

void SerialLinkPanel::Command33_Click()
{
    ClosePortPanel(f_);
}

void SerialLinkPanel::MSComm1_Gone(const SerialControl::Loss& loss)
{
    // The device search reopens the port at every step and ends with its
    // own report and the panel closed.
    if (f_.Timer3->enabled())
        return;
    // The port is closed and the panel shown closed before the message box appears.
    ReportPortGone(f_, loss);
}

void SerialLinkPanel::Command119_Click()
{
    // Step 0 makes the next tick start a new search. ScanFound 0 lies outside 1..13, so a search
    // that hears nothing reports no device.
    f_.ScanStep = 0;
    f_.ScanFound = 0;
    // One step runs per 500 ms tick. Step 13 runs on the 13th tick and the report comes on the
    // 14th, about 7 seconds after the click.
    f_.Timer3->setInterval(500);
    f_.Timer3->setEnabled(true);
}

} // namespace koriva
