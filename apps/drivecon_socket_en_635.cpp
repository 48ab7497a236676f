// drivecon_socket_en_635: the English TCP console, version label 6.3.
#include "console/editions/edition.h"
#include "console/window/frmmain.h"
#include "platform/displaysetup.h"
#include "platform/qttranslations.h"
#include <QApplication>

int main(int argc, char** argv)
{
    koriva::PrepareDisplay();
    QApplication app(argc, argv);
    // This edition alone sets the program apart from drivecon_socket_en, whose steps are the same
    // but which builds its window from SocketEnEdition.
    const koriva::Edition edition = koriva::SocketEn635Edition();
    koriva::InstallQtTranslations(edition.language);
    koriva::FrmMain window(edition);
    window.show();
    return app.exec();
}
