// CommRec on any bytes with any count, in a network and a serial console
// window and in the DC drive setup tool's: nothing may crash or read past
// the bytes handed over.
#include "console/editions/edition.h"
#include "console/window/frmmain.h"
#include "dcdrive/frmmain.h"
#include "platform/dialogs.h"
#include "platform/tcplink.h"
#include <QApplication>
#include <cstring>

namespace {

struct Windows {
    koriva::FrmMain net{koriva::NetCnEdition(), std::make_shared<koriva::RecordingDialogs>()};
    koriva::FrmMain serial{koriva::SerialCnEdition(), std::make_shared<koriva::RecordingDialogs>()};
    koriva::dcdrive::FrmMain dc{std::make_shared<koriva::RecordingDialogs>()};
};

Windows& TheWindows()
{
    static int argc = 1;
    static char name[] = "fuzz_commrec";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
        koriva::TcpLink::restrictToLoopback(true);
    }
    static Windows w;
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Windows& w = TheWindows();
    // The first two bytes are the count (16-bit, signed), the rest the batch.
    int16_t count = 0;
    if (size >= 2) {
        std::memcpy(&count, data, 2);
        data += 2;
        size -= 2;
    }
    const koriva::Bytes batch(data, data + size);
    w.net.CommRec(batch, count);
    w.serial.CommRec(batch, int(batch.size()));
    w.dc.CommRec(batch, count);
    return 0;
}
