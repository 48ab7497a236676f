#pragma once
// The progress bar of the old window: minimum, maximum and value are set one
// at a time and kept as set, in any order, so the bar never refuses a value.
// What it draws stays sound: a value outside the range is drawn at the
// nearer end, and a range without width (maximum not above minimum) is drawn
// as an empty bar, never as Qt's "busy" bar.
#include <QProgressBar>

namespace koriva {

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    void setMin(int v);
    void setMax(int v);
    void setLevel(int v);
    int min() const { return min_; }
    int max() const { return max_; }
    int level() const { return level_; }

private:
    void redraw();
    int min_ = 0;
    int max_ = 100;
    int level_ = 0;
};

} // namespace koriva
