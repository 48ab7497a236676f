/*
 * Sets one environment variable for Qt's X11 backend, unless it is already set.
 */
#include "platform/displaysetup.h"

#include <QByteArray>
#include <QtGlobal>

namespace koriva {

void PrepareDisplay()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}

} // namespace koriva
