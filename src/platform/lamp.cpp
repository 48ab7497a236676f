/*
 * Draws a status lamp as an anti-aliased circle filled with its colour and outlined a little
 * darker, repainting only when the colour really changes.
 */
#include "platform/lamp.h"
#include "platform/controls.h"

#include <QPainter>

namespace koriva {

Lamp::Lamp(uint32_t colour, QWidget* parent) : QWidget(parent), colour_(colour)
{
    setMinimumSize(10, 10);
    PaintOwnBackground(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Lamp::setColour(uint32_t c)
{
    // Setting the same colour again schedules no repaint.
    if (c == colour_)
        return;
    colour_ = c;
    update();
}

QColor Lamp::ToQColor(uint32_t colour, const QPalette& palette)
{
    if (colour == kWindowTextColour)
        return palette.color(QPalette::WindowText);
    // 0x00BBGGRR, as the console stores colours; the top byte is ignored.
    return QColor(int(colour & 0xFFu), int((colour >> 8) & 0xFFu), int((colour >> 16) & 0xFFu));
}

void Lamp::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = ToQColor(colour_, palette());
    p.setPen(QPen(fill.darker(130), 1));
    p.setBrush(fill);
    // The diameter is the shorter side less two pixels, but at least 2, so the outline stays
    // inside: an 18×14 widget draws a 12-pixel circle at (3, 1).
    const int d = qMax(2, qMin(width(), height()) - 2);
    const QRectF circle((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    p.drawEllipse(circle);
}

} // namespace koriva
