// The DC drive setup tool's window on a 1366x768 screen: every page fits
// without scrolling, and with KORIVA_SCREENSHOTS naming a folder each page
// is saved there as a picture to look at.
#include "support/dcdrive_fixture.h"
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace koriva::test {
namespace {

TEST(DcLayout, EveryPageFitsTheScreen)
{
    DcFixture fx;
    dcdrive::FrmMain& f = *fx.f;
    // A maximised window on 1366x768, less a task bar and the title bar.
    f.resize(1366, 768 - 40 - 30);
    f.show();
    QApplication::processEvents();

    const QString dir = qEnvironmentVariable("KORIVA_SCREENSHOTS");
    auto* scroll = f.findChild<QScrollArea*>(QStringLiteral("WorkScroll"));
    ASSERT_NE(scroll, nullptr);
    struct Page {
        int tab;
        int parameterPage;
        const char* file;
    };
    const Page pages[] = {{2, 0, "dcdrive_page1.png"}, {2, 1, "dcdrive_page2.png"}, {2, 2, "dcdrive_page3.png"},
                          {0, -1, "dcdrive_about_motion.png"}, {1, -1, "dcdrive_about_vision.png"}};
    for (const Page& p : pages) {
        f.SSTab1->setCurrentIndex(p.tab);
        if (p.parameterPage >= 0)
            f.SSTab2->setCurrentIndex(p.parameterPage);
        QApplication::processEvents();
        if (p.tab == 2) {
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << p.file;
            EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << p.file;
        }
        if (!dir.isEmpty()) {
            EXPECT_TRUE(f.grab().save(QDir(dir).filePath(QLatin1String(p.file)))) << p.file;
        }
    }
}

} // namespace
} // namespace koriva::test
