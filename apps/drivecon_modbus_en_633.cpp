// drivecon_modbus_en_633: the English serial console without the save-parameters button.
#include "console/editions/edition.h"
#include "console/window/frmmain.h"
#include "platform/displaysetup.h"
#include "platform/qttranslations.h"
#include <QApplication>

int main(int argc, char** argv)
{
    koriva::PrepareDisplay();
    QApplication app(argc, argv);
    // The edition is built once so that the translations installed next and the window both take
    // their language and settings from the same value.
    const koriva::Edition edition = koriva::ModbusEn633Edition();
    koriva::InstallQtTranslations(edition.language);
    koriva::FrmMain window(edition);
    window.show();
    return app.exec();
}
