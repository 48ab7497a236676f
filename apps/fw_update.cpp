// fw_update: the firmware update tool (Intel-HEX conversion, boot-loader
// link over a serial port or TCP, erase and block download).
#include "fwupdate/frmmain.h"
#include "platform/displaysetup.h"
#include "platform/qttranslations.h"
#include <QApplication>

int main(int argc, char** argv)
{
    koriva::PrepareDisplay();
    QApplication app(argc, argv);
    koriva::InstallQtTranslations(koriva::Language::English);
    koriva::fwupdate::FrmMain window;
    window.show();
    return app.exec();
}
