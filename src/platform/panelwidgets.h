#pragma once
// Small widgets that keep the parameter and motion frames compact while the
// captions stay exactly what they are: a label whose blank stretch holds
// controls or whose words stand at other controls, a button whose caption
// wraps, lamps standing over the words of their legend, and width helpers.
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <cstdint>
#include <vector>

class QLineEdit;
class QComboBox;

namespace koriva {

class Lamp;

// A label that keeps its caption as its text but paints the caption's parts
// where the layout wants them:
// - Embed: the controls stand in the longest run of blanks; the part before
//   it is painted on their left, the part after it on their right.
// - Columns: the words (parts between runs of two or more blanks) are painted
//   each at the left edge of its anchor widget.
// - Rows: the words are painted one under the other, each level with the
//   vertical centre of its anchor widget.
// The label must share a parent with its anchors' parent chain (a frame).
class GapLabel : public QLabel {
    Q_OBJECT
public:
    GapLabel(QWidget* parent, const char* name, const QString& caption);

    void embed(const std::vector<QWidget*>& controls);
    void anchorColumns(const std::vector<QWidget*>& anchors);
    void anchorRows(const std::vector<QWidget*>& anchors);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The caption split at its longest run of blanks (before, after).
    static std::pair<QString, QString> SplitAtGap(const QString& caption);
    // The caption split at every run of two or more blanks.
    static QStringList Words(const QString& caption);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class Mode { Plain, Embed, Columns, Rows };
    void watch(const std::vector<QWidget*>& widgets);
    Mode mode_ = Mode::Plain;
    std::vector<QWidget*> anchors_;   // Embed: the embedded controls
};

// A push button whose caption wraps inside its width; text() is the caption
// as given. A tall, narrow stop button (`charsPerLine` > 0) shows one line
// per word when the caption has blanks, else one line per `charsPerLine`
// characters; a two-line button (`charsPerLine` 0) breaks its caption at the
// blank nearest its middle.
class WrapButton : public QPushButton {
    Q_OBJECT
public:
    WrapButton(QWidget* parent, const char* name, const QString& caption, int charsPerLine);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int charsPerLine_;
};

// A row of lamps with their legend label under them: lamp i is centred over
// word i, where the label draws it. The words are the caption's parts between
// blanks; a caption without blanks is cut into as many equal parts as there
// are lamps. Returns the widget holding both rows; the lamps and the label get
// the given names.
QWidget* MakeLampLegend(QWidget* parent, const char* labelName, const QString& caption,
                        const std::vector<std::pair<const char*, uint32_t>>& lamps);

// A button just wide enough for its caption. With `wrapAbove` > 0, a caption
// with blanks that is wider than `wrapAbove` pixels is shown in two lines.
QPushButton* MakeFitButton(QWidget* parent, const char* name, const QString& caption, const QString& tip = {},
                           int wrapAbove = 0);
// Gives every widget the width of the widest (a column of buttons).
void MatchWidths(const std::vector<QWidget*>& widgets);
// Fixes the width of a box to `chars` digits.
void FixWidthChars(QWidget* box, int chars);
// A text box `chars` digits wide.
QLineEdit* MakeFixedText(QWidget* parent, const char* name, const QString& text, int chars);
// An editable direction box: text "0", items "0" and "1", two digits wide.
QComboBox* MakeDirectionCombo(QWidget* parent, const char* name);

} // namespace koriva
