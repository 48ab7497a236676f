#pragma once
// The DC drive setup tool's window for tests, with recorded dialogs and the
// helpers of WindowFixture; its serial port numbers name a test device.
#include "dcdrive/frmmain.h"
#include "support/console_fixture.h"
#include "support/ptypair.h"
#include <gtest/gtest.h>

namespace koriva::test {

struct DcFixture : WindowFixture {
    DcFixture();
    ~DcFixture();

    std::unique_ptr<dcdrive::FrmMain> f;

    // Every port number names `device` (a pseudo-terminal) until the
    // fixture goes; then "打开". True when the port opened.
    bool openOn(const QString& device);
};

// The window with its port open on a pseudo-terminal.
class DcOnLine : public ::testing::Test {
protected:
    PtyPair pty;
    DcFixture fx;
    dcdrive::FrmMain& f = *fx.f;

    void SetUp() override;
    void TearDown() override;
    // What reached the line since the last look, as a HexLine without its
    // last blank; waits a little when nothing comes.
    QString onLine();
};

} // namespace koriva::test
