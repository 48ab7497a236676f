// dcdrive_setup: the DC motor drive setup tool, serial link.
#include "dcdrive/frmmain.h"
#include "platform/displaysetup.h"
#include <QApplication>

int main(int argc, char** argv)
{
    koriva::PrepareDisplay();
    QApplication app(argc, argv);
    koriva::dcdrive::FrmMain window;
    window.show();
    return app.exec();
}
