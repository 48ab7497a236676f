#pragma once
// The application object that the window fuzzers need, made once: offscreen,
// TCP restricted to loopback peers. Under the corpus replay the replay's own
// application is used.
#include "platform/tcplink.h"
#include <QApplication>

namespace koriva {

inline void EnsureFuzzApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
        TcpLink::restrictToLoopback(true);
    }
}

} // namespace koriva
