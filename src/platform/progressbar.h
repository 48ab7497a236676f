#pragma once
// The progress bar of the old window: minimum, maximum and value are set one
// at a time and kept as set, in any order, so the bar never refuses a value.
// What it shows stays sound: a value outside the range is shown at the
// nearer end, and a range without width (maximum not above minimum) as an
// empty bar, never as Qt's "busy" bar.
//
// QProgressBar paints at once on every new value, and some styles animate a
// bar in progress. Here the bar is drawn plain, as the old control drew it,
// and at most five times a second: the first change after a paint waits
// kPaintDelayMs, the changes meanwhile are painted with it. A download that
// moves the bar line by line, one line per 50 ms, then loses no time to it.
#include <QProgressBar>
#include <QTimer>

namespace koriva {

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    static constexpr int kPaintDelayMs = 200;

    explicit ProgressBar(QWidget* parent = nullptr);

    void setMin(int v);
    void setMax(int v);
    void setLevel(int v);
    int min() const { return min_; }
    int max() const { return max_; }
    int level() const { return level_; }
    // True while a paint is waiting for its pause to end.
    bool paintPending() const { return paint_.isActive(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void redraw();
    int min_ = 0;
    int max_ = 100;
    int level_ = 0;
    QTimer paint_;
};

} // namespace koriva
