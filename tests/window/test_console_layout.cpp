// The console tab on a 1366x768 screen: every frame is filled and the whole
// tab fits without scrolling. With KORIVA_SHOT_DIR set the test also saves
// what it laid out as PNG pictures there, for a look by eye.
#include "console_fixture.h"
#include <QApplication>
#include <QGroupBox>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <gtest/gtest.h>

using koriva::test::ConsoleFixture;
using namespace koriva;

namespace {

// What the window opens at on a 1366x768 screen: less a title bar, a task bar
// and a border.
constexpr int kWidth = 1350;
constexpr int kHeight = 720;

void SaveShot(QWidget* w, const QString& name)
{
    const QByteArray dir = qgetenv("KORIVA_SHOT_DIR");
    if (dir.isEmpty())
        return;
    w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

TEST(ConsoleLayout, EveryEditionFitsA1366x768Screen)
{
    for (const Edition& e : {NetCnEdition(), SerialCnEdition(), SerialCn636Edition()}) {
        ConsoleFixture t(e);
        t.f->resize(kWidth, kHeight);
        t.f->show();
        QApplication::processEvents();
        auto* scroll = t.f->findChild<QScrollArea*>(QStringLiteral("ConsoleScroll"));
        ASSERT_NE(scroll, nullptr);
        const QSize need = scroll->widget()->minimumSizeHint();
        const QSize have = scroll->viewport()->size();
        EXPECT_LE(need.width(), have.width()) << e.program.toStdString();
        EXPECT_LE(need.height(), have.height()) << e.program.toStdString();
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << e.program.toStdString();
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << e.program.toStdString();
        for (int i = 1; i <= 7; ++i) {
            auto* frame = t.f->findChild<QGroupBox*>(QStringLiteral("Frame%1").arg(i));
            ASSERT_NE(frame, nullptr);
            EXPECT_GE(frame->findChildren<QWidget*>().size(), 3) << "Frame" << i << " is filled";
        }
        SaveShot(t.f.get(), e.program);
    }
}

// At 150 % scaling the same screen holds two thirds of the logical pixels:
// the tab keeps its size and scrolls instead of squeezing its frames.
TEST(ConsoleLayout, ScrollsWhenScaledTo150Percent)
{
    ConsoleFixture t(SerialCnEdition());
    t.f->resize(kWidth * 2 / 3, kHeight * 2 / 3);
    t.f->show();
    QApplication::processEvents();
    auto* scroll = t.f->findChild<QScrollArea*>(QStringLiteral("ConsoleScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    const QSize need = scroll->widget()->minimumSizeHint();
    EXPECT_GE(scroll->widget()->width(), need.width());
    EXPECT_GE(scroll->widget()->height(), need.height());
    // Scrolled to the far corner, the settings frame is there to use.
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QApplication::processEvents();
    auto* frame5 = t.f->findChild<QGroupBox*>(QStringLiteral("Frame5"));
    const QRect shown = scroll->viewport()->rect();
    const QRect at(frame5->mapTo(scroll->viewport(), QPoint(0, 0)), frame5->size());
    EXPECT_TRUE(shown.intersects(at));
    SaveShot(t.f.get(), QStringLiteral("scaled_150"));
}
