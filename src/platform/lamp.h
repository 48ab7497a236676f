#pragma once
// A status lamp: a small filled circle in one of the colours the decoder uses.
#include <QWidget>
#include "common/colours.h"
#include <cstdint>

namespace koriva {

class Lamp : public QWidget {
    Q_OBJECT
public:
    explicit Lamp(uint32_t colour = kBlackColour, QWidget* parent = nullptr);
    uint32_t colour() const { return colour_; }
    void setColour(uint32_t c);
    QSize sizeHint() const override { return {18, 18}; }
    // The colour a value paints with (kWindowTextColour from the palette).
    static QColor ToQColor(uint32_t colour, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    uint32_t colour_;
};

} // namespace koriva
