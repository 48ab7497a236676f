/*
 * Builds the console's custom panel widgets and width helpers from font metrics. GapLabel paints
 * its caption around other widgets. In Embed mode it lays controls into the widest blank run of
 * its text. In Columns and Rows modes it draws each part, split at runs of two or more blanks,
 * beside the anchor widget of the same index, and repaints when a watched widget moves, resizes or
 * shows. WrapButton paints its caption over several lines. LampLegend centres a row of Lamp
 * widgets over the words of its caption.
 */
#include "platform/panelwidgets.h"
#include "platform/controls.h"
#include "platform/lamp.h"
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>
#include <algorithm>

namespace koriva {

namespace {
constexpr int kGap = 3;   // between a painted caption part and a control
}

// ---------------------------------------------------------------- GapLabel

GapLabel::GapLabel(QWidget* parent, const char* name, const QString& caption) : QLabel(caption, parent)
{
    setObjectName(QLatin1String(name));
}

std::pair<QString, QString> GapLabel::SplitAtGap(const QString& caption)
{
    return SplitAtWidestGap(caption);
}

QStringList GapLabel::Words(const QString& caption)
{
    // Only runs of two or more blanks split the caption, so "Baud rate   Port" gives "Baud rate"
    // and "Port". Trimming first keeps leading or trailing gaps from making empty parts.
    static const QRegularExpression gaps(QStringLiteral(" {2,}"));
    QStringList out = caption.trimmed().split(gaps, Qt::SkipEmptyParts);
    return out;
}

void GapLabel::watch(const std::vector<QWidget*>& widgets)
{
    // Null entries are skipped; the label sees the events of each widget so that its painted text
    // follows it.
    for (QWidget* w : widgets)
        if (w)
            w->installEventFilter(this);
}

void GapLabel::embed(const std::vector<QWidget*>& controls)
{
    mode_ = Mode::Embed;
    anchors_ = controls;
    // The layout reserves the advance of the text before the gap plus kGap, then the controls,
    // then room for the text after. paintEvent draws the two parts into those spaces. Adding the
    // controls to this label's layout makes them its children.
    const auto [before, after] = SplitAtGap(text());
    const QFontMetrics fm = fontMetrics();
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addSpacing(before.isEmpty() ? 0 : fm.horizontalAdvance(before) + kGap);
    for (QWidget* c : controls)
        h->addWidget(c);
    h->addSpacing(after.isEmpty() ? 0 : kGap + fm.horizontalAdvance(after));
    // The stretch keeps the text and controls packed at the left when the label is wider.
    h->addStretch(1);
    watch(controls);
}

void GapLabel::anchorColumns(const std::vector<QWidget*>& anchors)
{
    mode_ = Mode::Columns;
    anchors_ = anchors;
    watch(anchors);
}

void GapLabel::anchorRows(const std::vector<QWidget*>& anchors)
{
    mode_ = Mode::Rows;
    anchors_ = anchors;
    watch(anchors);
}

QSize GapLabel::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    switch (mode_) {
    case Mode::Plain:
        return QLabel::sizeHint();
    case Mode::Embed:
        return layout() ? layout()->sizeHint().expandedTo(QSize(0, fm.height())) : QLabel::sizeHint();
    case Mode::Columns:
    // The hint is the widest part by one line height; where the parts are drawn depends on anchors
    // that the label does not lay out.
    case Mode::Rows: {
        int w = 0;
        for (const QString& word : Words(text()))
            w = std::max(w, fm.horizontalAdvance(word));
        return {w, fm.height()};
    }
    }
    return QLabel::sizeHint();
}

QSize GapLabel::minimumSizeHint() const
{
    // The modes that paint their own text cannot shrink below their full hint.
    return mode_ == Mode::Plain ? QLabel::minimumSizeHint() : sizeHint();
}

bool GapLabel::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show)
        update();
    return QLabel::eventFilter(watched, e);
}

void GapLabel::paintEvent(QPaintEvent* e)
{
    if (mode_ == Mode::Plain) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QFontMetrics fm = fontMetrics();
    // The baseline that centres one line vertically: height 20, font height 14 and ascent 11 give
    // 3 + 11 = 14.
    const int baselineMid = (height() - fm.height()) / 2 + fm.ascent();
    // Goes through global coordinates, so an anchor need not be a child of this label.
    auto originOf = [this](QWidget* w) { return mapFromGlobal(w->mapToGlobal(QPoint(0, 0))); };

    if (mode_ == Mode::Embed) {
        const auto [before, after] = SplitAtGap(text());
        p.drawText(0, baselineMid, before);
        // The after-text starts past the right edge of the rightmost visible control, or just
        // after the before-text when no control is visible.
        int x = fm.horizontalAdvance(before) + kGap;
        for (QWidget* c : anchors_)
            if (c && c->isVisible())
                x = std::max(x, c->geometry().right() + 1 + kGap);
        p.drawText(x, baselineMid, after);
        return;
    }
    const QStringList words = Words(text());
    // Columns: each word at its anchor, moved left where it would run into
    // the next word (a long word over a narrow column).
    std::vector<int> xs(size_t(words.size()), 0);
    // Going backward from the last part, each part starts at its anchor's x (0 without an anchor),
    // but no further right than the next part's start less its own advance and one blank, and
    // never left of 0. E.g. anchors at 30 and 60, part 0 is 40 wide, blank 4: part 1 at 60, part 0
    // at min(30, 16) = 16.
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        QWidget* a = size_t(i) < anchors_.size() ? anchors_[size_t(i)] : nullptr;
        int x = a ? originOf(a).x() : 0;
        if (i + 1 < words.size())
            x = std::min(x, xs[size_t(i + 1)] - fm.horizontalAdvance(words[i]) - fm.horizontalAdvance(QLatin1Char(' ')));
        xs[size_t(i)] = std::max(0, x);
    }
    for (qsizetype i = 0; i < words.size(); ++i) {
        QWidget* a = size_t(i) < anchors_.size() ? anchors_[size_t(i)] : nullptr;
        if (mode_ == Mode::Columns) {
            p.drawText(xs[size_t(i)], baselineMid, words[i]);
        } else {
            // In Rows mode each part is drawn at x 0 with its line centred on its anchor; without
            // an anchor it goes one line lower per index.
            const int y = a ? originOf(a).y() + (a->height() - fm.height()) / 2 + fm.ascent()
                            : baselineMid + int(i) * fm.height();
            p.drawText(0, y, words[i]);
        }
    }
}

// ---------------------------------------------------------------- WrapButton

WrapButton::WrapButton(QWidget* parent, const char* name, const QString& caption, int charsPerLine)
    : QPushButton(caption, parent), charsPerLine_(std::max(0, charsPerLine))
{
    setObjectName(QLatin1String(name));
    setAutoDefault(false);
    // Splitting by a character count lets the button grow in height; the two-line form keeps a
    // fixed height.
    setSizePolicy(QSizePolicy::Fixed, charsPerLine_ > 0 ? QSizePolicy::Expanding : QSizePolicy::Fixed);
}

QStringList WrapButton::lines() const
{
    const QString t = text();
    if (charsPerLine_ == 0) {
        // Two lines, broken at the blank nearest the middle.
        qsizetype best = -1;
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t.at(i) == u' ' && (best < 0 || qAbs(i - t.size() / 2) < qAbs(best - t.size() / 2)))
                best = i;
        if (best < 0)
            return {t};
        return {t.left(best).trimmed(), t.mid(best + 1).trimmed()};
    }
    // With a count, a caption with blanks gives one line per word whatever the count. Only a
    // caption without blanks is cut every charsPerLine_ characters: "ABCDEFG" at 3 gives "ABC",
    // "DEF", "G".
    if (t.contains(QLatin1Char(' ')))
        return t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList out;
    for (qsizetype i = 0; i < t.size(); i += charsPerLine_)
        out << t.mid(i, charsPerLine_);
    return out;
}

QSize WrapButton::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const QStringList l = lines();
    int w = 0;
    for (const QString& line : l)
        w = std::max(w, fm.horizontalAdvance(line));
    // Width is the widest line plus 10. Height is one font line per line (at least one) plus 10
    // for the counted form, or 6 for the two-line form.
    return {w + 10, int(std::max<qsizetype>(1, l.size())) * fm.height() + (charsPerLine_ > 0 ? 10 : 6)};
}

QSize WrapButton::minimumSizeHint() const
{
    return sizeHint();
}

void WrapButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The style draws the bare button, and the lines are drawn centred over it.
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    style()->drawItemText(&p, rect(), Qt::AlignCenter, palette(), isEnabled(), lines().join(QLatin1Char('\n')),
                          QPalette::ButtonText);
}

// ---------------------------------------------------------------- lamps

namespace {

// A row of lamps with their legend under them: the caption as one label,
// each lamp centred over its word, where the label really draws that word.
class LampLegend : public QWidget {
public:
    LampLegend(QWidget* parent, const char* labelName, const QString& caption,
               const std::vector<std::pair<const char*, uint32_t>>& lamps)
        : QWidget(parent)
    {
        label_ = MakeLabel(this, labelName, caption);
        label_->setIndent(0);
        label_->setMargin(0);
        PaintOwnBackground(label_);
        // Words: the runs between blanks, or, in a caption without blanks, as
        // many equal runs as there are lamps.
        const bool blanks = caption.contains(QLatin1Char(' '));
        // The share of a blank-free caption for each lamp, at least 1: 9 characters and 3 lamps
        // give runs of 3.
        const qsizetype wordChars = lamps.empty() ? 1 : std::max<qsizetype>(1, caption.size() / qsizetype(lamps.size()));
        for (qsizetype i = 0; i < caption.size();) {
            if (!blanks) {
                words_.push_back({i, std::min<qsizetype>(wordChars, caption.size() - i)});
                i += wordChars;
                continue;
            }
            if (caption.at(i) == u' ') {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < caption.size() && caption.at(j) != u' ')
                ++j;
            words_.push_back({i, j - i});
            i = j;
        }
        const QFontMetrics fm = label_->fontMetrics();
        // The lamp side is the narrowest word's advance, kept between 10 and 16 pixels.
        int narrowest = 16;
        for (const auto& [at, n] : words_)
            narrowest = std::min(narrowest, fm.horizontalAdvance(caption.mid(at, n)));
        side_ = std::max(10, narrowest);
        for (const auto& [name, colour] : lamps) {
            auto* lamp = new Lamp(colour, this);
            lamp->setObjectName(QLatin1String(name));
            lamp->setFixedSize(side_, side_);
            lamps_.push_back(lamp);
        }
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        place();
    }

    QSize sizeHint() const override
    {
        const QSize text = label_->sizeHint();
        // The lamps, a 1-pixel gap, then the label's line.
        return {text.width(), side_ + kGapBelowLamps + text.height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    static constexpr int kGapBelowLamps = 1;

    void place()
    {
        const QSize text = label_->sizeHint();
        // The label sits under the lamps, at least as wide as its text.
        label_->setGeometry(0, side_ + kGapBelowLamps, std::max(width(), text.width()), text.height());
        // The label draws its text from the left edge of its contents: word i
        // spans the advance of the caption up to it and up to its end.
        const QString caption = label_->text();
        const QFontMetrics fm = label_->fontMetrics();
        const int left = label_->x() + label_->contentsRect().left();
        for (size_t i = 0; i < lamps_.size(); ++i) {
            // A lamp with a word is centred halfway between the advances to that word's start and
            // end; any other lamp steps side_ to the right per index. With "RX TX", the advances 0
            // and 16 centre lamp 0 at 8, and 20 and 36 centre lamp 1 at 28.
            int centre = left + side_ / 2 + int(i) * side_;
            if (i < words_.size()) {
                const auto [at, n] = words_[i];
                centre = left + (fm.horizontalAdvance(caption.left(at)) + fm.horizontalAdvance(caption.left(at + n))) / 2;
            }
            lamps_[i]->move(centre - side_ / 2, 0);
        }
    }

    QLabel* label_ = nullptr;
    std::vector<Lamp*> lamps_;
    std::vector<std::pair<qsizetype, qsizetype>> words_;   // start and length in the caption
    int side_ = 16;
};

} // namespace

QWidget* MakeLampLegend(QWidget* parent, const char* labelName, const QString& caption,
                        const std::vector<std::pair<const char*, uint32_t>>& lamps)
{
    return new LampLegend(parent, labelName, caption, lamps);
}

// ---------------------------------------------------------------- widths

QPushButton* MakeFitButton(QWidget* parent, const char* name, const QString& caption, const QString& tip,
                           int wrapAbove)
{
    // The parent must not be null, since its font decides. A caption with a blank that is wider
    // than wrapAbove becomes a two-line WrapButton fixed to its hint. Any other caption becomes a
    // plain button fixed to its text width plus 10.
    const QFontMetrics fm = parent->fontMetrics();
    if (wrapAbove > 0 && caption.contains(QLatin1Char(' ')) && fm.horizontalAdvance(caption) > wrapAbove) {
        auto* w = new WrapButton(parent, name, caption, 0);
        if (!tip.isEmpty())
            w->setToolTip(tip);
        w->setFixedSize(w->sizeHint());
        return w;
    }
    auto* b = MakeButton(parent, name, caption, tip);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(caption) + 10);
    return b;
}

void MatchWidths(const std::vector<QWidget*>& widgets)
{
    // Every non-null widget is fixed to the largest current or minimum width among them; width()
    // is read as it stands at the call.
    int w = 0;
    for (QWidget* x : widgets)
        if (x)
            w = std::max(w, std::max(x->width(), x->minimumWidth()));
    for (QWidget* x : widgets)
        if (x)
            x->setFixedWidth(w);
}

void FixWidthChars(QWidget* box, int chars)
{
    // Advance of chars zeros plus 10, with 20 more for a combo box. Eight 7-pixel zeros give 66,
    // or 86 for a combo.
    int w = box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 10;
    if (qobject_cast<QComboBox*>(box))
        w += 20;
    box->setMinimumWidth(0);
    box->setFixedWidth(w);
}

QLineEdit* MakeFixedText(QWidget* parent, const char* name, const QString& text, int chars)
{
    auto* t = MakeText(parent, name, text);
    FixWidthChars(t, chars);
    return t;
}

QComboBox* MakeDirectionCombo(QWidget* parent, const char* name)
{
    // An editable box holding "0" and "1", then fixed to two characters' width.
    auto* c = MakeCombo(parent, name, {QStringLiteral("0"), QStringLiteral("1")}, QStringLiteral("0"), true, 0);
    FixWidthChars(c, 2);
    return c;
}

} // namespace koriva
