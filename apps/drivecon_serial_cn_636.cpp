// drivecon_serial_cn_636: the drive console, Chinese texts, serial link, version 6.36.
#include "console/editions/edition.h"
#include "console/window/frmmain.h"
#include "platform/displaysetup.h"
#include "platform/qttranslations.h"
#include <QApplication>

int main(int argc, char** argv)
{
    // Display setup runs before QApplication is constructed, the order every program in this set
    // keeps.
    koriva::PrepareDisplay();
    QApplication app(argc, argv);
    const koriva::Edition edition = koriva::SerialCn636Edition();
    koriva::InstallQtTranslations(edition.language);
    koriva::FrmMain window(edition);
    window.show();
    // The event loop runs until the application quits; its return value is the program's exit
    // status.
    return app.exec();
}
