#pragma once
// The send and receive logs: the exact text as a model string (LF CR and
// control characters kept, length in characters) and a read-only view.
#include <QWidget>

class QPlainTextEdit;

namespace koriva {

class RichLog : public QWidget {
    Q_OBJECT
public:
    explicit RichLog(QWidget* parent = nullptr);
    const QString& text() const { return text_; }
    qsizetype length() const { return text_.size(); }
    void setText(const QString& t);
    void prepend(const QString& entry);    // newest on top
    void clear() { setText(QString()); }

private:
    void refreshView();
    QString text_;
    QPlainTextEdit* view_;
};

} // namespace koriva
