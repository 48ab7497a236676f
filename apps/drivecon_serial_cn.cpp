// drivecon_serial_cn: the drive console, Chinese texts, serial link.
#include "console/editions/edition.h"
#include "console/window/frmmain.h"
#include "platform/displaysetup.h"
#include <QApplication>

int main(int argc, char** argv)
{
    koriva::PrepareDisplay();
    QApplication app(argc, argv);
    koriva::FrmMain window(koriva::SerialCnEdition());
    window.show();
    return app.exec();
}
