#include "platform/progressbar.h"
#include "support/simdrive.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace koriva;

TEST(ProgressBar, KeepsWhatIsSetAndDrawsItSoundly)
{
    ProgressBar bar;
    EXPECT_EQ(bar.min(), 0);
    EXPECT_EQ(bar.max(), 100);
    EXPECT_EQ(bar.level(), 0);

    // Set one at a time in the old order: maximum, minimum, value.
    bar.setMax(3);
    bar.setMin(0);
    bar.setLevel(2);
    EXPECT_EQ(bar.maximum(), 3);
    EXPECT_EQ(bar.value(), 2);
    bar.setLevel(3);
    EXPECT_EQ(bar.text(), QStringLiteral("100%"));

    // A value beyond the range is kept, and drawn at the end.
    bar.setLevel(29);
    EXPECT_EQ(bar.level(), 29);
    EXPECT_EQ(bar.value(), 3);
    bar.setLevel(-4);
    EXPECT_EQ(bar.value(), 0);

    // A range without width is an empty bar, never Qt's busy bar (which
    // shows while maximum and minimum are both 0).
    bar.setMax(0);
    bar.setLevel(0);
    EXPECT_EQ(bar.max(), 0);
    EXPECT_GT(bar.maximum(), bar.minimum());
    EXPECT_EQ(bar.value(), bar.minimum());

    // The value kept survives a range change that makes room for it.
    bar.setLevel(5);
    bar.setMax(10);
    EXPECT_EQ(bar.value(), 5);
}

TEST(ProgressBar, PaintsOnceAfterABurst)
{
    // Counts the paints the bar receives.
    class Counting : public ProgressBar {
    public:
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent* e) override
        {
            ++paints;
            ProgressBar::paintEvent(e);
        }
    };
    Counting bar;
    bar.resize(200, 24);
    bar.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(WaitUntil([&] { return !bar.paintPending(); }));
    QCoreApplication::processEvents();
    const int before = bar.paints;
    bar.setMax(150);
    for (int i = 0; i < 50; ++i)
        bar.setLevel(i);
    // Nothing painted yet, though the bar already holds the last value.
    EXPECT_EQ(bar.paints, before);
    EXPECT_EQ(bar.value(), 49);
    EXPECT_TRUE(bar.paintPending());
    ASSERT_TRUE(WaitUntil([&] { return bar.paints > before; }, 10 * ProgressBar::kPaintDelayMs));
    // A bar in progress is not animated: it stays as painted.
    Spin(3 * ProgressBar::kPaintDelayMs);
    EXPECT_EQ(bar.paints, before + 1);
}
