// drivecon_net_cn: the drive console, Chinese texts, TCP link.
#include "console/editions/edition.h"
#include "console/window/frmmain.h"
#include "platform/displaysetup.h"
#include "platform/qttranslations.h"
#include <QApplication>

int main(int argc, char** argv)
{
    koriva::PrepareDisplay();
    QApplication app(argc, argv);
    const koriva::Edition edition = koriva::NetCnEdition();
    // Qt's own translations follow the edition's language; they are installed after QApplication
    // exists and before the window is built, so its texts are translated.
    koriva::InstallQtTranslations(edition.language);
    koriva::FrmMain window(edition);
    window.show();
    return app.exec();
}
