#pragma once
// The maker's page on an about tab: static text and the address as a link.
// Nothing is fetched; the link opens the system browser only when clicked.
#include <QWidget>

class QLabel;
class QScrollArea;

namespace koriva {

class AboutPage : public QWidget {
    Q_OBJECT
public:
    AboutPage(const QString& heading, const QStringList& lines, const QString& url, QWidget* parent = nullptr);
    // Brings the page back to its start, as a browser going to its home page.
    void navigateHome();
    int homeNavigations() const { return homeNavigations_; }
    QString url() const { return url_; }

private:
    QString url_;
    int homeNavigations_ = 0;
    QScrollArea* scroll_ = nullptr;   // the page; navigateHome() scrolls it to the top
    QLabel* link_ = nullptr;          // the address, opened by the system browser on a click
};

} // namespace koriva
