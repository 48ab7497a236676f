#pragma once
// The texts of the console per language. For each control, by its name: its
// caption or initial text, its tooltip and its list items. For everything
// the program writes at run time: notices and their titles, dialog titles
// and filters, log headings, the window captions of the TCP link, the device
// search's report. One table per language (texts_chinese.cpp,
// texts_english.cpp); a text that is the same in every edition (a number, a
// ">", a rate) stays with the code that makes its control.
#include "common/language.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <span>

namespace koriva {

enum class LinkKind { Tcp, Serial };

// Texts written at run time. A "%1" (and "%2") stands for what the code puts in.
enum class Msg {
    SystemTitle,             // title of the program's own notices
    ValueDoesNotFit,         // %1: the typed text that does not fit its field
    RegisterBaseOutOfRange,  // the register base above 65503
    PlcNotRendered,          // %1: why the request has no register rendering
    PlcBadAsciiFrame,
    PlcFrameTooShort,
    PlcRegisterOutOfRange,
    PlcTooMuchData,
    PlcHeading,              // send-log heading of a register rendering
    SendLogHeading,          // label over the send log
    ReceiveLogHeading,       // label over the receive log
    ConnectedCaption,        // window caption: %1 host, %2 the port as number text
    ClosedCaption,           // window caption after the far end closed
    ConnectFailed,           // %1: the reason
    ListenFailed,            // %1: the reason
    LinkTypeUnknown,         // Combo2 holds neither "TCP CLIENT" nor "TCP SERVER"
    TcpPortNotANumber,       // %1: the port text, not a whole number 1..65535
    SerialOpenFailed,        // %1: the reason
    SerialGone,              // %1: the reason
    SerialWriteFailed,       // %1: the reason
    SerialOutputFull,        // %1: the bytes that may wait for the line
    SerialRequestTooLong,    // %1 the request's length, %2 the most the output holds
    PortSettingsRefused,     // %1 the port, %2 the settings text
    PortHasNoDevice,         // %1 the port number
    PortNotOpened,           // %1 the port, %2 the reason
    PortCannotOpen,          // the reason when the system gives none
    LineDeviceGone,          // why an open port went away; %1 the port
    LineHungUp,
    LineIoError,
    SearchTitle,             // title of the device search's report
    SearchFound,             // %1: the rate
    SearchNone,
    HexEmptyNotSent,
    HexEmptyNoCrc,
    StringNotSingleByte,     // %1 the character, %2 its bytes in code page 936
    IntervalOutOfRange,
    OpenTitle,
    OpenFilter,
    InvalidFileName,
    SaveTitle,
    SaveFilter,
    OverwriteQuestion,
    OverwriteTitle,
    SaveFailed,              // an old file stayed as it was
    SaveFailedNoFile,        // there was no file, and none is left
    ListTooLong,             // %1: the most lines a command list holds
    TabMotion,               // captions of the three tabs
    TabVision,
    TabConsole,
    AboutMotionLines,        // the product lines of the about pages, '|' between lines
    AboutVisionLines,
    // Captions the toggles of the settings frame write: each names what the
    // next click does (the English relay captions name the state reached).
    RepliesOffCaption,       // Command111 while the drive replies
    RepliesOnCaption,        // Command111 while it does not
    RelayK1OnCaption,        // Command109 once relay K1 is on
    RelayK1OffCaption,       // Command109 once relay K1 is off
    RelayK2OnCaption,
    RelayK2OffCaption,
};

// One control's texts in a table. nullptr: the table gives none.
enum class OnLink { Any, Tcp, Serial };
struct ControlTextRow {
    const char* control;
    const char* text;             // caption or initial text
    const char* tip = nullptr;
    const char* items = nullptr;  // list items, '|' between them
    OnLink link = OnLink::Any;    // Frame4's controls differ between the link panels
};
struct MsgTextRow {
    Msg id;
    const char* text;
};
struct TextTable {
    std::span<const ControlTextRow> controls;
    std::span<const MsgTextRow> messages;
};
TextTable ChineseTextTable();
TextTable EnglishTextTable();

// The texts of one language for one kind of link, looked up by name.
class WindowTexts {
public:
    WindowTexts(Language language, LinkKind link);

    Language language() const { return language_; }
    bool has(const QString& control) const { return controls_.contains(control); }
    // Caption or initial text; "" when the table gives none.
    QString text(const QString& control) const;
    QString tip(const QString& control) const;
    QStringList items(const QString& control) const;
    QString message(Msg id) const;
    // The controls that have a tooltip in this language.
    QStringList controlsWithTips() const;

private:
    struct Entry {
        QString text, tip;
        QStringList items;
    };
    Language language_;
    QHash<QString, Entry> controls_;
    QHash<int, QString> messages_;
};

// The one set of each language and link kind.
const WindowTexts& TextsFor(Language language, LinkKind link);

} // namespace koriva
