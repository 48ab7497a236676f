#pragma once
// The DC drive setup tool's window for tests, with recorded dialogs and the
// helpers of WindowFixture; its serial port numbers name a test device.
#include "dcdrive/frmmain.h"
#include "support/console_fixture.h"

namespace koriva::test {

struct DcFixture : WindowFixture {
    DcFixture();
    ~DcFixture();

    std::unique_ptr<dcdrive::FrmMain> f;

    // Every port number names `device` (a pseudo-terminal) until the
    // fixture goes; then "打开". True when the port opened.
    bool openOn(const QString& device);
};

} // namespace koriva::test
