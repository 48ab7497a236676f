// drivecon_socket_en: the drive console, English texts, TCP link (client or server).
#include "console/editions/edition.h"
#include "console/window/frmmain.h"
#include "platform/displaysetup.h"
#include "platform/qttranslations.h"
#include <QApplication>

int main(int argc, char** argv)
{
    koriva::PrepareDisplay();
    QApplication app(argc, argv);
    const koriva::Edition edition = koriva::SocketEnEdition();
    koriva::InstallQtTranslations(edition.language);
    koriva::FrmMain window(edition);
    window.show();
    return app.exec();
}
