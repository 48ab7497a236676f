/*
 * Implements the window test helpers. WindowFixture works through host_, which each derived
 * constructor must set before any helper runs, and reads the sent and received bytes back out of
 * the RichLog dump lines. ConsoleFixture owns the console window and links it to a SimDrive over
 * TCP. Two free helpers format ASCII frame text as a HexLine and check where the language box sits
 * in Label31.
 */
#include "console_fixture.h"
#include "common/hextext.h"
#include "platform/richlog.h"
#include "platform/tcplink.h"
#include "simdrive.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

namespace koriva::test {

void WindowFixture::type(const QString& control, const QString& text)
{
    EXPECT_TRUE(host_->setTextOf(control, text)) << "no control " << control.toStdString();
}

void WindowFixture::click(const QString& button)
{
    auto* b = host_->control<QAbstractButton>(button);
    ASSERT_NE(b, nullptr) << "no button " << button.toStdString();
    // A disabled button does nothing on click, so the test stops here rather than checking for a
    // frame that could never be sent.
    ASSERT_TRUE(b->isEnabled()) << "disabled: " << button.toStdString();
    b->click();
}

QString WindowFixture::text(const QString& control) const
{
    return host_->textOf(control);
}

namespace {

// The dump lines of a log that begin with `prefix`, oldest first, without
// the prefix and line end.
QStringList DumpLines(const PanelHost& host, const char* log, QLatin1String prefix)
{
    QStringList out;
    const auto* l = host.control<RichLog>(QLatin1String(log));
    const QStringList lines = l ? l->text().split(QLatin1Char('\n')) : QStringList();
    for (const QString& line : lines) {
        // prepend reverses the order of the lines, so the result comes out oldest first only when
        // the log holds its newest lines at the top.
        if (line.startsWith(prefix))
            out.prepend(line.mid(prefix.size()));
    }
    return out;
}

} // namespace

QStringList WindowFixture::sentHexLines() const
{
    return DumpLines(*host_, "RichTextBox2", QLatin1String("SndHex:"));
}

QString WindowFixture::sendLogAndCount() const
{
    const auto* log = host_->control<RichLog>(QStringLiteral("RichTextBox2"));
    // The '|' keeps the log text and the counter apart, so two snapshots differ when either one
    // changes; a counter at 0 gives a string ending in "|0".
    return (log ? log->text() : QString()) + QLatin1Char('|') + text(QStringLiteral("Label44"));
}

QByteArray WindowFixture::receivedBytes() const
{
    QByteArray out;
    for (const QString& line : DumpLines(*host_, "RichTextBox1", QLatin1String("RecHex:")))
        out.append(QByteArray::fromHex(line.toLatin1()));
    return out;
}

QString WindowFixture::lastSentHex() const
{
    const QStringList l = sentHexLines();
    return l.isEmpty() ? QString() : l.last();
}

ConsoleFixture::ConsoleFixture(const Edition& edition) : f(std::make_unique<FrmMain>(edition, dialogs))
{
    host_ = f.get();
}

ConsoleFixture::~ConsoleFixture() = default;

bool ConsoleFixture::connectTo(SimDrive& drive)
{
    type(QStringLiteral("COM_PORT"), QStringLiteral("127.0.0.1"));
    type(QStringLiteral("Text44"), QString::number(drive.port()));
    click(QStringLiteral("Command32"));
    // Winsock1 is tested for null before use, and the wait ends only when both the window's socket
    // and the simulated drive report the link.
    return WaitUntil([&] { return f->Winsock1 && f->Winsock1->isConnected() && drive.hasClient(); });
}

QStringList ConsoleFixture::listLines() const
{
    QStringList out;
    if (auto* list = f->findChild<QListWidget*>(QStringLiteral("List1")))
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
    return out;
}

QString Ascii(const char* frame)
{
    const QByteArray b(frame);
    // Every character of the text is formatted, ':' and CR LF included, so ":01\r\n" gives the
    // bytes 3A 30 31 0D 0A.
    return FormatHexLine(ByteView(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())));
}

void ExpectLanguageBoxAfterItsCaption(QWidget& window, const QString& versionTail)
{
    window.show();
    QApplication::processEvents();
    auto* label = window.findChild<QLabel*>(QStringLiteral("Label31"));
    auto* box = window.findChild<QComboBox*>(QStringLiteral("Combo10"));
    ASSERT_TRUE(label && box);
    const QFontMetrics fm = label->fontMetrics();
    const int captionEnd = fm.horizontalAdvance(QStringLiteral("语言(Language):"));
    const QPoint at = label->mapFromGlobal(box->mapToGlobal(QPoint(0, 0)));
    EXPECT_GE(at.x(), captionEnd);
    // In the label's coordinates, the box's left edge must lie after the caption and no more than
    // one blank plus 4 pixels past it; its right edge plus the version text must fit within the
    // label, with 8 pixels to spare.
    EXPECT_LE(at.x(), captionEnd + fm.horizontalAdvance(QLatin1Char(' ')) + 4);
    EXPECT_LE(at.x() + box->width() + fm.horizontalAdvance(versionTail), label->width() + 8)
        << "the version text follows the box";
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("语言(Language):                     Version")));
    EXPECT_TRUE(label->text().endsWith(versionTail));
}

} // namespace koriva::test
