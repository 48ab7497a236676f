#pragma once
// Small makers for the window's controls: every control carries its old
// name as its Qt object name, so handlers, tests and text tables find it.
#include <QCheckBox>
#include <QHash>
#include <QPointer>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <utility>

namespace koriva {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& tip = {});
// A narrow button (">", "↓", "?", "↑", "0").
QPushButton* MakeSmallButton(QWidget* parent, const char* name, const QString& caption, const QString& tip = {});
QLineEdit* MakeText(QWidget* parent, const char* name, const QString& text, int widthChars = 8);
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption);
QComboBox* MakeCombo(QWidget* parent, const char* name, const QStringList& items, const QString& text, bool editable = true, int widthChars = 8);
QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption);
QRadioButton* MakeOption(QWidget* parent, const char* name, const QString& caption);
QGroupBox* MakeFrame(QWidget* parent, const char* name, const QString& caption);

// A byte counter of the logs ("0"): right-aligned, of a fixed size, so
// that a change with every frame does not lay out the whole window again.
QLabel* MakeByteCounter(QWidget* parent, const char* name);

// A caption cut at its widest run of blanks, the run left out ("a   b" ->
// "a", "b"); the whole caption and "" when it has no blank.
std::pair<QString, QString> SplitAtWidestGap(const QString& caption);

// A window's controls by object name, each looked up once and remembered
// while it lives.
class ControlIndex {
public:
    explicit ControlIndex(const QObject* root) : root_(root) {}
    QObject* find(const QString& name) const;

private:
    const QObject* root_;
    mutable QHash<QString, QPointer<QObject>> found_;
};

// Light green of the read-back boxes and buttons (red 192, green 255, blue 192).
void MakeLightGreen(QWidget* w);

// The widget fills its own rectangle with the window colour before it paints,
// so that a new value repaints the widget alone and not the frame behind it
// (a group box is costly to paint). For controls that stand on the window's
// plain background, as every control of the console's frames does.
void PaintOwnBackground(QWidget* w);

} // namespace koriva
