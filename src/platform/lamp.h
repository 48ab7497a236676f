#pragma once
// A status lamp: a small filled circle in one of the colours the decoder uses.
#include <QWidget>
#include <cstdint>

namespace koriva {

// Colour values as the drive console keeps them.
constexpr uint32_t kWindowTextColour = 0x80000008u;  // system colour: window text
constexpr uint32_t kRedColour = 255u;                 // RGB(255, 0, 0)
constexpr uint32_t kBlackColour = 0u;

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
