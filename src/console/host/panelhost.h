#pragma once
// What a panel needs of the window it sits in: its controls by name, its
// dialogs, the send path, the request pattern that runs every request button
// (option, build, frame, capture and list tails, send), and the form-level
// state the panels share. The console's FrmMain implements it; so can any
// other window that hosts the same panels or runs the same request rows.
// Panels include this header, never a window's.
#include "common/bytes.h"
#include "console/editions/edition.h"
#include "platform/aboutpage.h"
#include "protocol/request.h"
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace koriva {

class Dialogs;
class OldTimer;
class SerialControl;
class TcpLink;

// What the send path does with a frame it refuses (no PLC rendering, a
// serial output with no room for it): tell the user why, or pass over it
// without a word, as the sequencer's ticks do.
enum class Refusal { Notice, Silent };

class PanelHost {
public:
    virtual ~PanelHost() = default;

    virtual const Edition& edition() const = 0;
    virtual Dialogs& dialogs() = 0;
    // The control of that object name (nullptr for none).
    virtual QObject* byName(const QString& name) const = 0;
    // The single exit of requests. True when the frame went out through an
    // open link (or waits there for the line to take it); false when nothing
    // reached the drive: no open port or connection, or the frame refused.
    virtual bool SendComm(const Bytes& frame, Refusal refusal = Refusal::Notice) = 0;
    // True when the send path would refuse the frame (the console's PLC mode
    // cannot render it); the user has then been told why, unless `refusal` is
    // Silent. A window whose send path refuses nothing keeps this one.
    virtual bool RefuseUnsendable(const Bytes& /*frame*/, Refusal /*refusal*/ = Refusal::Notice) { return false; }

    template <class T = QWidget>
    T* control(const QString& name) const { return qobject_cast<T*>(byName(name)); }

    // ---- Texts of the edition's language ----
    const WindowTexts& texts() const { return edition().texts(); }
    // Caption or initial text of a control, from the language's table.
    QString caption(const char* control) const { return texts().text(QLatin1String(control)); }
    QString message(Msg id) const { return texts().message(id); }
    // The maker's two pages in the edition's language.
    MakerPages makerPages() const;
    // The width a button of that caption gets: the room of its caption in the
    // Chinese window, whose layout every edition follows; a longer caption of
    // another language is shown in two lines within it (never narrower than
    // `least` pixels).
    int captionRoom(const QWidget* parent, const char* control, int least) const;
    // The text of a text box, combo box (its edit text), label or button; "" for none.
    QString textOf(const QString& name) const;
    // Writes the text of a text box, combo box, label or button; false when none.
    bool setTextOf(const QString& name, const QString& text);

    // ---- Request buttons ----
    // Runs one request row: option, build, frame, dispatch. False when the
    // request was abandoned: a typed value did not fit its field, or the
    // send path refused the frame.
    bool RunRequest(const RequestRow& row);
    // The first half of RunRequest: selects the row's option and builds its
    // request; on a value that does not fit, tells the user and gives nullopt.
    // A handler that changes its state only for a request that goes out
    // builds first, changes its state, then hands the request to SendRow.
    std::optional<Bytes> BuildRow(const RequestRow& row);
    // The second half: frames the request as the row says and dispatches it;
    // false when the send path refused the frame.
    bool SendRow(const RequestRow& row, const Bytes& request);
    // A toggle: builds the row's request and dispatches it; only when it fits
    // and its frame goes out through an open link runs `onSend` (the toggle's
    // flag and caption). False, with nothing changed, otherwise.
    bool SendToggle(const RequestRow& row, const std::function<void()>& onSend);
    // The frame of a request as the row says: always RTU, or by Combo7.
    Bytes FrameRow(const RequestRow& row, const Bytes& request) const;
    // Connects each row's button to RunRequest and registers it by name.
    void RegisterRows(const std::vector<RequestRow>& rows);
    // Hand-written buttons register their handler here so that ">"/"↓" buttons
    // and the device search can run them by name.
    void RegisterHandler(const QString& button, std::function<bool()> handler);
    // Runs the handler of a registered button by name, as a click would;
    // false when the request was abandoned (or no such button).
    bool RunButton(const QString& button);
    // Connects a button's click to its registered handler.
    void ConnectButton(const QString& button);
    void SelectOption(Opt option);
    // Capture tail, list tail, then SendComm. A frame the send path refuses
    // is refused before the list tail, so that List1 never holds it: false.
    bool DispatchBuiltFrame(const Bytes& frame, const Bytes& request, unsigned tails);
    // The title of the program's own notices.
    QString systemTitle() const;
    // The notice shown when a typed value does not fit its field.
    void NoticeValueDoesNotFit(const QString& control);
    // Text of the operating-address box read as a byte (nullopt: abandon).
    std::optional<uint8_t> OperatingAddress() const;

    // ---- Form-level variables: 16-bit, true is -1, false 0 ----
    int16_t AddToListFlag = 0;
    int16_t IoReplaceFlag = 0;
    int16_t LastChrModeFlag = 0;
    int16_t RelayK1On = 0;
    int16_t RelayK2On = 0;
    int16_t ReplySeen = 0;
    int16_t ScanFound = 0;
    int16_t ScanStep = 0;
    int16_t SeqIndex = 0;
    // What the send path does with a refused frame of a request button:
    // Notice, or Silent while a timer-driven run that has already told of
    // one runs the button again (the device search's probe).
    Refusal ButtonRefusal = Refusal::Notice;

    // ---- Timers and link controls of the form (nullptr where it has none) ----
    OldTimer* Timer1 = nullptr;   // serial receive poll
    OldTimer* Timer2 = nullptr;   // command sequencer
    OldTimer* Timer3 = nullptr;   // device search
    TcpLink* Winsock1 = nullptr;  // network editions only
    SerialControl* MSComm1 = nullptr;

private:
    std::map<QString, std::function<bool()>> handlers_;
};

} // namespace koriva
