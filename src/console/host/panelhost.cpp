/*
 * Implements the shared side of a panel host: reading and writing control texts by object name,
 * and the request pattern behind every request button. A click reaches RunButton through
 * ConnectButton, and RunButton runs the handler stored under the button's name in handlers_. A row
 * registered by RegisterRows runs RunRequest: it selects the option, builds the request in
 * BuildRow, frames it in FrameRow and hands it to DispatchBuiltFrame. The capture and list tails
 * each use up the one-shot flags IoReplaceFlag and AddToListFlag, which the panels share through
 * the host. A failed build stops with a notice before anything is framed or sent.
 */
#include "console/host/panelhost.h"
#include "common/hextext.h"
#include "common/typednumber.h"
#include "platform/dialogs.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <algorithm>

namespace koriva {

namespace {

// A missing control (null) is passed over, so a window without that option still runs the request.
void Check(QAbstractButton* b, bool on)
{
    if (b)
        b->setChecked(on);
}

} // namespace

// ---------------------------------------------------------------- controls

QString PanelHost::textOf(const QString& name) const
{
    // A name with no control gives a null object, every cast below then fails, and the result is
    // an empty string.
    QObject* o = byName(name);
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text();
    return QString();
}

bool PanelHost::setTextOf(const QString& name, const QString& text)
{
    QObject* o = byName(name);
    if (auto* e = qobject_cast<QLineEdit*>(o)) {
        e->setText(text);
        return true;
    }
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        // An editable combo takes the text as typed even when no item matches it; a non-editable
        // one selects the item with that text and stays as it is when there is none.
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentText(text);
        return true;
    }
    if (auto* l = qobject_cast<QLabel*>(o)) {
        l->setText(text);
        return true;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        b->setText(text);
        return true;
    }
    return false;
}

MakerPages PanelHost::makerPages() const
{
    // The message holds a page's lines joined by '|'; empty pieces are dropped, so "a||b|" gives
    // two lines.
    auto lines = [this](Msg id) { return message(id).split(QLatin1Char('|'), Qt::SkipEmptyParts); };
    MakerPages pages;
    pages.motion = message(Msg::TabMotion);
    pages.motionLines = lines(Msg::AboutMotionLines);
    pages.vision = message(Msg::TabVision);
    pages.visionLines = lines(Msg::AboutVisionLines);
    return pages;
}

int PanelHost::captionRoom(const QWidget* parent, const char* control, int least) const
{
    // The reference is the Chinese caption whatever the edition's language; a control missing from
    // that table measures as an empty string, so the result falls back to `least`.
    const WindowTexts& chinese = TextsFor(Language::Chinese, edition().link);
    const QString name = QLatin1String(control);
    const QString reference = chinese.has(name) ? chinese.text(name) : QString();
    // For example, a caption 70 pixels wide with least 60 gives 70; with least 80 it gives 80.
    return std::max(least, parent->fontMetrics().horizontalAdvance(reference));
}

// ---------------------------------------------------------------- requests

void PanelHost::SelectOption(Opt option)
{
    // Keep leaves the options as they stand; PlcOff unticks Check2, so the send path puts the
    // frame on the line unrendered.
    switch (option) {
    case Opt::Read:
        // Option3 and Option4 are the read and write directions that the PLC rendering reads when
        // it frames what is sent.
        Check(control<QRadioButton>(QStringLiteral("Option3")), true);
        break;
    case Opt::Write:
        Check(control<QRadioButton>(QStringLiteral("Option4")), true);
        break;
    case Opt::Keep:
        break;
    case Opt::PlcOff:
        Check(control<QCheckBox>(QStringLiteral("Check2")), false);
        break;
    }
}

std::optional<uint8_t> PanelHost::OperatingAddress() const
{
    // Nullopt when the typed value does not fit a byte, which callers treat as abandoning the
    // request.
    return ToByte(ReadTypedNumber(textOf(QStringLiteral("Text23"))));
}

bool PanelHost::RunRequest(const RequestRow& row)
{
    // On failure the user has already been told which value did not fit.
    const std::optional<Bytes> request = BuildRow(row);
    if (!request)
        return false;
    return SendRow(row, *request);
}

std::optional<Bytes> PanelHost::BuildRow(const RequestRow& row)
{
    // The option is set before the build, so the direction that the send path reads afterwards
    // matches the row.
    SelectOption(row.option);
    BuiltRequest built = BuildRequest(
        row, [this](const char* n) { return textOf(QLatin1String(n)); },
        [this](const char* n) {
            // A missing control reads as unticked.
            const auto* box = control<QAbstractButton>(QLatin1String(n));
            return box && box->isChecked();
        });
    if (!built.ok()) {
        // failedControl names the box whose value did not fit; its current text goes into the
        // notice.
        NoticeValueDoesNotFit(built.failedControl);
        return std::nullopt;
    }
    return std::move(built.request);
}

Bytes PanelHost::FrameRow(const RequestRow& row, const Bytes& request) const
{
    // AlwaysRtu rows ignore Combo7; every other row is framed as Combo7 currently says.
    return row.framing == Framing::AlwaysRtu ? RtuFrame(request) : FrameRequest(request, textOf(QStringLiteral("Combo7")));
}

bool PanelHost::SendRow(const RequestRow& row, const Bytes& request)
{
    return DispatchBuiltFrame(FrameRow(row, request), request, row.tails);
}

bool PanelHost::SendToggle(const RequestRow& row, const std::function<void()>& onSend)
{
    const std::optional<Bytes> request = BuildRow(row);
    if (!request)
        return false;
    // Unlike SendRow, there is no capture or list tail here. onSend runs only after SendComm
    // reports that the frame went out, so a refused or unsent toggle keeps its flag and caption.
    const Bytes frame = FrameRow(row, *request);
    if (RefuseUnsendable(frame, ButtonRefusal) || !SendComm(frame, ButtonRefusal))
        return false;
    onSend();
    return true;
}

void PanelHost::RegisterRows(const std::vector<RequestRow>& rows)
{
    for (const RequestRow& row : rows) {
        const QString name = QLatin1String(row.button);
        // The row is captured by value, so the handler does not depend on the vector it came from;
        // a name registered again replaces its earlier handler.
        handlers_[name] = [this, row] { return RunRequest(row); };
        // Does nothing when the window has no such button; the handler can still be run by name.
        ConnectButton(name);
    }
}

void PanelHost::RegisterHandler(const QString& button, std::function<bool()> handler)
{
    // A later registration under the same name replaces the earlier handler.
    handlers_[button] = std::move(handler);
}

void PanelHost::ConnectButton(const QString& button)
{
    // Each call adds one more connection, so a button connected twice runs its handler twice per
    // click. Using the button as context ends the connection when the button is destroyed.
    if (auto* b = control<QAbstractButton>(button))
        QObject::connect(b, &QAbstractButton::clicked, b, [this, button] { RunButton(button); });
}

bool PanelHost::RunButton(const QString& button)
{
    auto it = handlers_.find(button);
    if (it == handlers_.end())
        return false;
    // A copy: the handler may register others while it runs.
    const std::function<bool()> handler = it->second;
    return handler();
}

bool PanelHost::DispatchBuiltFrame(const Bytes& frame, const Bytes& request, unsigned tails)
{
    // With a capture tail and IoReplaceFlag set, nothing is sent. The request's body after its
    // leading address byte goes into Text31 as hex, for example {01, 5E, 00} shows 5E 00, and the
    // flag is cleared so that only one request is captured.
    if ((tails & CaptureTail) && IoReplaceFlag) {
        IoReplaceFlag = 0;
        // A request of one byte or none gives an empty body.
        const ByteView body = request.size() > 1 ? ByteView(request).subspan(1) : ByteView();
        setTextOf(QStringLiteral("Text31"), FormatHexLine(body));
        return true;
    }
    // The refusal is checked before the list tail, so a refused frame never reaches List1 and
    // AddToListFlag stays set for the next frame.
    if (RefuseUnsendable(frame, ButtonRefusal))
        return false;
    if ((tails & ListTail) && AddToListFlag) {
        AddToListFlag = 0;
        if (auto* list = control<QListWidget>(QStringLiteral("List1")))
            list->addItem(FormatHexLine(frame));
    }
    // Only a refusal makes the result false; a frame that no open link carried still returns true
    // here.
    SendComm(frame, ButtonRefusal);
    return true;
}

void PanelHost::NoticeValueDoesNotFit(const QString& control)
{
    // The current text of the named control fills the message's placeholder.
    dialogs().message(message(Msg::ValueDoesNotFit).arg(textOf(control)), systemTitle(), MsgButtons::Ok);
}

QString PanelHost::systemTitle() const
{
    return message(Msg::SystemTitle);
}

} // namespace koriva
