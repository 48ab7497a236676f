/*
 * Builds the tab control that every tool window shares and sizes the window to show its working
 * page. BuildToolTabs lays out the tabs, adds the two maker pages through AddMakerPages, then
 * wraps the page that buildPage returns in a scroll area as the third tab. SizeWithinScreen finds
 * that scroll area to learn how much room the page wants, so it can only size for the whole page
 * once BuildToolTabs has run on the window.
 */
#include "platform/toolwindow.h"
#include "platform/aboutpage.h"
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

namespace koriva {

ToolTabs BuildToolTabs(QWidget* window, const char* scrollName, const QString& tabText,
                       const std::function<QWidget*()>& buildPage, const MakerPages& pages)
{
    ToolTabs out;
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(2, 2, 2, 2);
    out.tabs = new QTabWidget(window);
    out.tabs->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(out.tabs);
    // The two maker pages take tabs 0 and 1, so the working tab added below lands at index 2.
    std::tie(out.motion, out.vision) = AddMakerPages(out.tabs, pages);

    auto* scroll = new QScrollArea(out.tabs);
    scroll->setObjectName(QLatin1String(scrollName));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(buildPage());
    out.tabs->addTab(scroll, tabText);
    // Index 2 is the working tab added just above, so the window opens on it.
    out.tabs->setCurrentIndex(2);
    return out;
}

void SizeWithinScreen(QWidget* window)
{
    // A scroll area asks for less than its page needs: open large enough to
    // show the whole working page where the screen has the room.
    QSize want = window->sizeHint();
    if (const auto* scroll = window->findChild<QScrollArea*>(); scroll && scroll->widget()) {
        const QWidget* page = scroll->widget();
        // The chrome is what the window adds around the scroll area. For example, a window hint of
        // 800x600 and a scroll hint of 700x500 give a chrome of 100x100, so a page of 1200x900
        // makes the window want 1300x1000.
        const QSize chrome = want - scroll->sizeHint();
        want = want.expandedTo(chrome + page->sizeHint().expandedTo(page->minimumSizeHint()));
    }
    want = want.expandedTo(QSize(1300, 720));
    if (const QScreen* sc = window->screen())
        want = want.boundedTo(sc->availableGeometry().size() - QSize(16, 48));
    window->resize(want);
}

} // namespace koriva
