#pragma once
// The send and receive logs: the exact text as a model string (LF CR and
// control characters kept, length in characters) and a read-only view.
// An entry costs a string prepend; the view, and the byte counter that goes
// with the log, are repainted at most every kRefreshMs while entries come.
#include <QTimer>
#include <QWidget>

class QLabel;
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

    // The view text as it stands (refreshed at most every kRefreshMs while
    // entries pour in; the model text is always exact).
    QString viewText() const;
    static constexpr int kRefreshMs = 40;

    // The log's byte counter: its text changes with the entries (set by the
    // log's owner, read at once), its picture with the view.
    void setCounter(QLabel* counter) { counter_ = counter; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void scheduleRefresh();
    void refreshView();
    QString text_;
    QPlainTextEdit* view_;
    QLabel* counter_ = nullptr;
    QTimer refresh_;
    bool dirty_ = false;
};

} // namespace koriva
