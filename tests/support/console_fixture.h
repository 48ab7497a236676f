#pragma once
// A tool's window for tests: offscreen, with recorded dialogs, and helpers
// to type into boxes, click buttons by name and read what was sent.
// ConsoleFixture holds a drive console window, DcFixture (dcdrive_fixture.h)
// the DC drive setup tool's.
#include "console/editions/edition.h"
#include "console/window/frmmain.h"
#include "platform/dialogs.h"
#include <QStringList>
#include <memory>

namespace koriva {
class SimDrive;
}

namespace koriva::test {

// What the helpers need of a window: its controls by name (PanelHost).
struct WindowFixture {
    std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();

    // Sets the text of a text box, combo box (edit text) or label.
    void type(const QString& control, const QString& text);
    // Clicks a button by name (fails the test when there is none or it is disabled).
    void click(const QString& button);
    QString text(const QString& control) const;
    // The "SndHex:" lines of the send log, oldest first, without the prefix
    // and line end (each a HexLine).
    QStringList sentHexLines() const;
    // The newest one, "" when nothing was sent.
    QString lastSentHex() const;
    // The send log's whole text, "|", then its byte counter Label44: what a
    // request leaves behind when it is logged and counted.
    QString sendLogAndCount() const;
    // The bytes of the receive log's "RecHex:" lines, oldest first.
    QByteArray receivedBytes() const;

protected:
    PanelHost* host_ = nullptr;
};

struct ConsoleFixture : WindowFixture {
    explicit ConsoleFixture(const Edition& edition = NetCnEdition());
    ~ConsoleFixture();

    std::unique_ptr<FrmMain> f;

    // Network editions: connects the window to the simulated drive on
    // 127.0.0.1 (host box, port box, "连接") and waits until both ends see
    // the connection.
    bool connectTo(SimDrive& drive);

    // The List1 lines, top to bottom.
    QStringList listLines() const;
};

// "语言(Language):", the box, then the version text: the caption's blank run
// in Label31 holds the box Combo10, so nothing stands between the caption
// and its box, and the version text (ending in `versionTail`) follows it.
void ExpectLanguageBoxAfterItsCaption(QWidget& window, const QString& versionTail);

// The HexLine of a text's characters: what a list line or the send log holds
// for an ASCII frame written as text (":012000DF\r\n").
QString Ascii(const char* frame);

} // namespace koriva::test
