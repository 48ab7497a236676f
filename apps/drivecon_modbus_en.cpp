// drivecon_modbus_en: the drive console, English texts, serial link, replies shown raw.
#include "console/editions/edition.h"
#include "console/window/frmmain.h"
#include "platform/displaysetup.h"
#include <QApplication>

int main(int argc, char** argv)
{
    koriva::PrepareDisplay();
    QApplication app(argc, argv);
    koriva::FrmMain window(koriva::ModbusEnEdition());
    window.show();
    return app.exec();
}
