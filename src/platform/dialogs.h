#pragma once
// Message boxes, notices and file choosers behind one interface, so that
// tests can answer them without a modal window.
#include <QString>
#include <QStringList>

class QWidget;

namespace koriva {

enum class MsgButtons { Ok, YesNo };
enum class MsgResult { Ok, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Modal message box with the given text, title and buttons.
    virtual MsgResult message(const QString& text, const QString& title, MsgButtons buttons) = 0;
    // File choosers; an empty result means cancelled. `filter` is in the old
    // "desc|*.ext|desc|*.*||" form.
    virtual QString openFileName(const QString& title, const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& filter) = 0;
};

// The real thing, on Qt's standard dialogs.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}
    MsgResult message(const QString& text, const QString& title, MsgButtons buttons) override;
    QString openFileName(const QString& title, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& filter) override;
    // "txt文件(*.txt)|*.txt|所有文件(*.*)|*.*||" -> Qt filter list.
    static QString ToQtFilter(const QString& oldFilter);

private:
    QWidget* parent_;
};

// For tests: records every box and answers from queues set beforehand.
class RecordingDialogs : public Dialogs {
public:
    struct Shown {
        QString text, title;
        MsgButtons buttons;
    };
    QList<Shown> shown;
    QList<MsgResult> answers;        // taken in order; Ok/Yes when empty
    QStringList fileNames;           // taken in order; "" (cancel) when empty
    QStringList fileTitles, fileFilters;

    MsgResult message(const QString& text, const QString& title, MsgButtons buttons) override;
    QString openFileName(const QString& title, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& filter) override;
};

} // namespace koriva
