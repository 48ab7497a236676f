/*
 * Builds a static, scrollable about page: a bold heading 1.4 times the normal size, one wrapped
 * plain-text label per line, and the address as a clickable link, with a stretch keeping them at
 * the top. navigateHome loads nothing; it counts the call and scrolls both bars back to zero.
 * AddMakerPages makes two such pages with fixed texts, names them WebBrowser1 and WebBrowser2 and
 * appends them as tabs in that order.
 */
#include "platform/aboutpage.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace koriva {

AboutPage::AboutPage(const QString& heading, const QStringList& lines, const QString& url, QWidget* parent)
    : QWidget(parent), url_(url)
{
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("aboutScroll"));
    // The content widens with the area, so wrapped lines reflow to the tab's width instead of
    // scrolling sideways.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);

    auto* content = new QWidget(scroll_);
    auto* column = new QVBoxLayout(content);

    auto* title = new QLabel(heading, content);
    title->setObjectName(QStringLiteral("aboutHeading"));
    QFont f = title->font();
    f.setBold(true);
    // Scaled from the current size, so a 10-point font gives a 14-point heading.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    title->setFont(f);
    title->setWordWrap(true);
    column->addWidget(title);

    for (const QString& line : lines) {
        auto* label = new QLabel(line, content);
        label->setWordWrap(true);
        // Plain text, so a line that looks like markup is shown literally.
        label->setTextFormat(Qt::PlainText);
        column->addWidget(label);
    }

    link_ = new QLabel(content);
    link_->setObjectName(QStringLiteral("aboutLink"));
    link_->setTextFormat(Qt::RichText);
    link_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    link_->setOpenExternalLinks(true);
    // Escaped once and used as both the href and the visible text, so an ampersand or quote in the
    // address cannot break the anchor.
    const QString escaped = url.toHtmlEscaped();
    link_->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(escaped));
    column->addWidget(link_);
    column->addStretch(1);

    scroll_->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
}

void AboutPage::navigateHome()
{
    // Counted before scrolling, so a call made while already at the top still counts.
    ++homeNavigations_;
    scroll_->verticalScrollBar()->setValue(0);
    scroll_->horizontalScrollBar()->setValue(0);
}

std::pair<AboutPage*, AboutPage*> AddMakerPages(QTabWidget* tabs)
{
    auto* motion = new AboutPage(QStringLiteral("KORIVA数控事业部"),
        {QStringLiteral("步进电机驱动器"), QStringLiteral("闭环步进驱动器"), QStringLiteral("直流电机调速器"),
         QStringLiteral("运动控制器")},
        QStringLiteral("https://motion.koriva.example/"), tabs);
    // The object names are how other code finds each page.
    motion->setObjectName(QStringLiteral("WebBrowser1"));
    auto* vision = new AboutPage(QStringLiteral("KORIVA机器视觉事业部"),
        {QStringLiteral("工业相机"), QStringLiteral("视觉控制器"), QStringLiteral("光源控制器"), QStringLiteral("视觉检测软件")},
        QStringLiteral("https://vision.koriva.example/"), tabs);
    vision->setObjectName(QStringLiteral("WebBrowser2"));
    tabs->addTab(motion, QStringLiteral("KORIVA数控事业部"));
    tabs->addTab(vision, QStringLiteral("KORIVA机器视觉事业部"));
    return {motion, vision};
}

} // namespace koriva
