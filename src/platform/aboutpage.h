#pragma once
// The maker's page on an about tab: static text and the address as a link.
// Nothing is fetched; the link opens the system browser only when clicked.
#include <QStringList>
#include <QWidget>
#include <utility>

class QLabel;
class QScrollArea;
class QTabWidget;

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

// The maker's two pages, WebBrowser1 (motion control) and WebBrowser2
// (machine vision), added as the first two tabs.
// The maker's two pages: their headings (which are also their tab captions)
// and the product lines under them, in the window's language.
struct MakerPages {
    QString motion;
    QStringList motionLines;
    QString vision;
    QStringList visionLines;
};

std::pair<AboutPage*, AboutPage*> AddMakerPages(QTabWidget* tabs, const MakerPages& pages);

} // namespace koriva
