/*
 * Backs the DC tool fixtures. DcFixture makes every port number resolve to one device before
 * clicking open, and DcOnLine opens the window on a pseudo-terminal, then reads the master side to
 * see what was sent.
 */
#include "support/dcdrive_fixture.h"
#include "common/hextext.h"
#include "platform/serialcontrol.h"

namespace koriva::test {

DcFixture::DcFixture() : f(std::make_unique<dcdrive::FrmMain>(dialogs))
{
    host_ = f.get();
}

DcFixture::~DcFixture()
{
    // The port goes before the device it names.
    f.reset();
    // Clears the process-wide resolver so later tests see no mapped device.
    SerialControl::setResolver({});
}

bool DcFixture::openOn(const QString& device)
{
    SerialControl::setResolver([device](int) { return device; });
    click(QStringLiteral("Command32"));
    return f->MSComm1->portOpen();
}

void DcOnLine::SetUp()
{
    ASSERT_TRUE(pty.isOpen());
    ASSERT_TRUE(fx.openOn(pty.slavePath()));
}

void DcOnLine::TearDown()
{
    f.MSComm1->close();
}

QString DcOnLine::onLine()
{
    return FormatHexLine(ToBytes(pty.readMaster(300))).trimmed();
}

} // namespace koriva::test
