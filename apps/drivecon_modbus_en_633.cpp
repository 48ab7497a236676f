// drivecon_modbus_en_633: the English serial console without the save-parameters button.
#include "console/editions/edition.h"
#include "console/window/frmmain.h"
#include "platform/displaysetup.h"
#include <QApplication>

int main(int argc, char** argv)
{
    koriva::PrepareDisplay();
    QApplication app(argc, argv);
    koriva::FrmMain window(koriva::ModbusEn633Edition());
    window.show();
    return app.exec();
}
