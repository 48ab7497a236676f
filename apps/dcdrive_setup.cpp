// dcdrive_setup: the DC motor drive setup tool, serial link.
#include "dcdrive/frmmain.h"
#include "platform/displaysetup.h"
#include "platform/qttranslations.h"
#include <QApplication>

int main(int argc, char** argv)
{
    koriva::PrepareDisplay();
    QApplication app(argc, argv);
    koriva::InstallQtTranslations(koriva::Language::Chinese);
    koriva::dcdrive::FrmMain window;
    window.show();
    return app.exec();
}
