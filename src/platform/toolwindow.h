#pragma once
// What every tool's window is made of: one tab control, SSTab1, filling the
// window, with the maker's two pages first and the tool's working page
// third, shown at start. The working page scrolls when the screen (or its
// scaling) leaves less room than it needs.
#include "platform/aboutpage.h"
#include <QString>
#include <functional>

class QTabWidget;
class QWidget;

namespace koriva {


struct ToolTabs {
    QTabWidget* tabs = nullptr;
    AboutPage* motion = nullptr;   // WebBrowser1
    AboutPage* vision = nullptr;   // WebBrowser2
};

// `buildPage` makes the working page once the two maker pages (`pages`)
// exist; its scroll area is named `scrollName`, its tab reads `tabText`.
ToolTabs BuildToolTabs(QWidget* window, const char* scrollName, const QString& tabText,
                       const std::function<QWidget*()>& buildPage, const MakerPages& pages);
// Large enough to show the whole working page, and at least 1300x720,
// within the screen.
void SizeWithinScreen(QWidget* window);

} // namespace koriva
