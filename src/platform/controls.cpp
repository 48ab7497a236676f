/*
 * Factories that create a Qt control under its parent, name it from a C string and apply shared
 * defaults; widths come from the control's own font metrics, so they grow with the font. Alongside
 * are a caption splitter, two background helpers and ControlIndex, which looks controls up by
 * object name and keeps what it finds.
 */
#include "platform/controls.h"

namespace koriva {

namespace {
int CharWidth(QWidget* w, int chars)
{
    // Width of `chars` zeros plus 12 pixels for frame and padding: with zeros 7 pixels wide, 5
    // chars give 47.
    return w->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12;
}
} // namespace

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // A button never becomes the default on focus, so Enter does not press it.
    b->setAutoDefault(false);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

QPushButton* MakeSmallButton(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* b = MakeButton(parent, name, caption, tip);
    // Caption width plus 12, never under 22: an 8-pixel caption gives 22, a 30-pixel one 42.
    b->setFixedWidth(qMax(22, b->fontMetrics().horizontalAdvance(caption) + 12));
    return b;
}

QLineEdit* MakeText(QWidget* parent, const char* name, const QString& text, int widthChars)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    PaintOwnBackground(e);
    if (widthChars > 0)
        e->setMinimumWidth(CharWidth(e, widthChars));
    return e;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QComboBox* MakeCombo(QWidget* parent, const char* name, const QStringList& items, const QString& text, bool editable, int widthChars)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    PaintOwnBackground(c);
    c->setEditable(editable);
    // Typed text is never added to the list as a new item.
    c->setInsertPolicy(QComboBox::NoInsert);
    // The typed text is used exactly as typed: no completion from the list
    // (it would turn "Modbus rtu" into "Modbus RTU", or "19" into "19200").
    if (editable)
        c->setCompleter(nullptr);
    c->addItems(items);
    // A text that is one of the items stands on that item, so that the arrow
    // keys and the wheel move on to its neighbours.
    const qsizetype at = items.indexOf(text);
    if (at >= 0)
        c->setCurrentIndex(int(at));
    // The edit text is set after the index, so the given text wins even when it matches no item; a
    // non-editable box changes only when the text matches an item.
    if (editable)
        c->setEditText(text);
    else
        c->setCurrentText(text);
    if (widthChars > 0)
        c->setMinimumWidth(CharWidth(c, widthChars) + 16);
    return c;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QRadioButton* MakeOption(QWidget* parent, const char* name, const QString& caption)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

QLabel* MakeByteCounter(QWidget* parent, const char* name)
{
    auto* counter = MakeLabel(parent, name, QStringLiteral("0"));
    // Fixed to ten zeros' width and right-aligned, so the digits stay put as the count grows.
    counter->setFixedSize(counter->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")), counter->sizeHint().height());
    counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return counter;
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const QString& caption)
{
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

std::pair<QString, QString> SplitAtWidestGap(const QString& caption)
{
    qsizetype bestAt = -1, bestLen = 0;
    for (qsizetype i = 0; i < caption.size();) {
        if (caption.at(i) != u' ') {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < caption.size() && caption.at(j) == u' ')
            ++j;
        // Strictly greater, so among equal runs the first wins: "A  B    C" gives "A  B" and "C";
        // "  X" gives "" and "X".
        if (j - i > bestLen) {
            bestLen = j - i;
            bestAt = i;
        }
        i = j;
    }
    if (bestAt < 0)
        return {caption, QString()};
    return {caption.left(bestAt), caption.mid(bestAt + bestLen)};
}

void PaintOwnBackground(QWidget* w)
{
    w->setBackgroundRole(QPalette::Window);
    w->setAutoFillBackground(true);
}

QObject* ControlIndex::find(const QString& name) const
{
    auto it = found_.constFind(name);
    // A cached entry is used only while its object lives; a deleted one falls through to a fresh
    // search.
    if (it != found_.constEnd() && !it.value().isNull())
        return it.value().data();
    QObject* o = root_->findChild<QObject*>(name);
    // Misses are not cached, so a control created later is found on the next call.
    if (o)
        found_.insert(name, o);
    return o;
}

void MakeLightGreen(QWidget* w)
{
    QPalette p = w->palette();
    const QColor green(192, 255, 192);
    // Base colours text fields and Button colours buttons and combo boxes; auto-fill makes the
    // widget paint it.
    p.setColor(QPalette::Base, green);
    p.setColor(QPalette::Button, green);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace koriva
