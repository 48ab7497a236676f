/*
 * Wraps the firmware update window for tests. It keeps its own dialogs recorder and window, so
 * click and type find controls with findChild. connectTo and openPort select the link with a radio
 * button before clicking. openPort keeps the port mapping in ports_ until the destructor, which
 * resets the window first.
 */
#include "support/fwupdate_fixture.h"
#include "platform/serialcontrol.h"
#include "platform/tcplink.h"
#include "support/simbootloader.h"
#include "support/simdrive.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace koriva::test {

FwUpdateFixture::FwUpdateFixture() : dialogs(std::make_shared<RecordingDialogs>())
{
    f = std::make_unique<fwupdate::FrmMain>(dialogs);
    // No test reads the engineer's environment.
    f->setScramblerSettings(std::nullopt);
}

FwUpdateFixture::~FwUpdateFixture()
{
    // The port closes before the terminal it stands for goes.
    f.reset();
    ports_.reset();
}

void FwUpdateFixture::click(const QString& button)
{
    auto* b = f->findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button.toStdString();
    ASSERT_TRUE(b->isEnabled()) << button.toStdString() << " is disabled";
    b->click();
}

void FwUpdateFixture::type(const QString& box, const QString& text)
{
    // A QLineEdit is tried before a QComboBox, so a name that matches both sets the line edit; an
    // unknown name records a failure, but the test goes on.
    if (auto* e = f->findChild<QLineEdit*>(box))
        e->setText(text);
    else if (auto* c = f->findChild<QComboBox*>(box))
        c->setEditText(text);
    else
        ADD_FAILURE() << "no box " << box.toStdString();
}

bool FwUpdateFixture::connectTo(SimBootLoader& loader)
{
    f->Option1->setChecked(true);
    type(QStringLiteral("IP_Addr"), QStringLiteral("127.0.0.1"));
    type(QStringLiteral("IP_Port"), QString::number(loader.port()));
    click(QStringLiteral("Command32"));
    // Waits up to 3000 ms for both the window's socket and the loader to see the connection.
    return WaitUntil([&] { return f->Winsock1->isConnected() && loader.hasClient(); }, 3000);
}

bool FwUpdateFixture::openPort(SimSerialBootLoader& loader)
{
    // Set before the click so that any port number resolves to the loader's terminal when the port
    // opens; a second call replaces the earlier mapping.
    ports_ = std::make_unique<PortNumbersTo>(loader.slavePath());
    f->Option2->setChecked(true);
    click(QStringLiteral("Command12"));
    return f->MSComm1->portOpen();
}

QStringList FwUpdateFixture::messages() const
{
    QStringList out;
    for (const auto& m : dialogs->shown)
        out << m.text;
    return out;
}

QString FwUpdateFixture::lastMessage() const
{
    return dialogs->shown.isEmpty() ? QString() : dialogs->shown.last().text;
}

int FwUpdateFixture::count(const char* message) const
{
    // Counts only the shown texts equal to the whole message, read as Latin-1.
    return int(messages().count(QString::fromLatin1(message)));
}

void FwUpdateFixture::setList1(const QStringList& lines)
{
    // Cleared first, so the list then holds exactly `lines`, in their order.
    f->List1->clear();
    f->List1->addItems(lines);
}

void FwUpdateFixture::setList2(const QStringList& lines)
{
    f->List2->clear();
    f->List2->addItems(lines);
}

QStringList FwUpdateFixture::list1() const
{
    return fwupdate::FrmMain::ListLines(f->List1);
}

QStringList FwUpdateFixture::list2() const
{
    return fwupdate::FrmMain::ListLines(f->List2);
}

} // namespace koriva::test
