// drivecon_net_cn: the drive console, Chinese texts, TCP link.
#include "console/editions/edition.h"
#include "console/window/frmmain.h"
#include "platform/displaysetup.h"
#include <QApplication>

int main(int argc, char** argv)
{
    koriva::PrepareDisplay();
    QApplication app(argc, argv);
    koriva::FrmMain window(koriva::NetCnEdition());
    window.show();
    return app.exec();
}
