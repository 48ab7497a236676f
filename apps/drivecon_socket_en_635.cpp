// drivecon_socket_en_635: the English TCP console, version label 6.3.
#include "console/editions/edition.h"
#include "console/window/frmmain.h"
#include "platform/displaysetup.h"
#include <QApplication>

int main(int argc, char** argv)
{
    koriva::PrepareDisplay();
    QApplication app(argc, argv);
    koriva::FrmMain window(koriva::SocketEn635Edition());
    window.show();
    return app.exec();
}
