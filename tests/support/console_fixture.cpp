#include "console_fixture.h"
#include "common/hextext.h"
#include "platform/richlog.h"
#include "platform/tcplink.h"
#include "simdrive.h"
#include <QAbstractButton>
#include <QListWidget>
#include <gtest/gtest.h>

namespace koriva::test {

ConsoleFixture::ConsoleFixture(const Edition& edition)
    : dialogs(std::make_shared<RecordingDialogs>()), f(std::make_unique<FrmMain>(edition, dialogs))
{
}

ConsoleFixture::~ConsoleFixture() = default;

void ConsoleFixture::type(const QString& control, const QString& text)
{
    EXPECT_TRUE(f->setTextOf(control, text)) << "no control " << control.toStdString();
}

void ConsoleFixture::click(const QString& button)
{
    auto* b = f->findChild<QAbstractButton*>(button);
    ASSERT_NE(b, nullptr) << "no button " << button.toStdString();
    ASSERT_TRUE(b->isEnabled()) << "disabled: " << button.toStdString();
    b->click();
}

QString ConsoleFixture::text(const QString& control) const
{
    return f->textOf(control);
}

bool ConsoleFixture::connectTo(SimDrive& drive)
{
    type(QStringLiteral("COM_PORT"), QStringLiteral("127.0.0.1"));
    type(QStringLiteral("Text44"), QString::number(drive.port()));
    click(QStringLiteral("Command32"));
    return WaitUntil([&] { return f->Winsock1 && f->Winsock1->isConnected() && drive.hasClient(); });
}

QStringList ConsoleFixture::sentHexLines() const
{
    QStringList out;
    const QString log = f->RichTextBox2->text();
    const QStringList lines = log.split(QLatin1Char('\n'));
    for (const QString& l : lines) {
        if (l.startsWith(QLatin1String("SndHex:")))
            out.prepend(l.mid(7));
    }
    return out;
}

QString ConsoleFixture::lastSentHex() const
{
    const QStringList l = sentHexLines();
    return l.isEmpty() ? QString() : l.last();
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
    return FormatHexLine(ByteView(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())));
}

} // namespace koriva::test
