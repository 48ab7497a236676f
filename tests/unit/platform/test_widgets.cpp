// The small stand-ins: file filters, the recording dialogs, the log's model
// and view, lamp colours and the about page's link.
#include "platform/aboutpage.h"
#include "platform/dialogs.h"
#include "platform/lamp.h"
#include "platform/richlog.h"

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include "simdrive.h"
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace koriva;

// Old filters are description|patterns pairs ending in ||; the Qt form joins them with ;; and
// turns the ; between patterns into a blank. The second case gets its patterns added in brackets,
// while the first, whose description already holds them, is kept as written. Empty input and a
// bare || both give an empty filter.
TEST(QtDialogsFilter, OldFilterTextsBecomeQtFilters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"txt文件(*.txt)|*.txt|所有文件(*.*)|*.*||", "txt文件(*.txt);;所有文件(*.*)"},
        {"Hex files|*.hex;*.ihx|All|*.*", "Hex files (*.hex *.ihx);;All (*.*)"},
        {"", ""},
        {"||", ""},
    };
    for (const auto& [old, qt] : cases) {
        SCOPED_TRACE(old);
        EXPECT_EQ(QtDialogs::ToQtFilter(QString::fromUtf8(old)), QString::fromUtf8(qt));
    }
}

TEST(RecordingDialogs, RecordsAndAnswersInOrder)
{
    RecordingDialogs d;
    // Answers and file names are queued and taken in order. Once a queue is empty, message gives
    // Yes for YesNo and Ok for Ok, and a file dialog gives an empty name, read as cancelled.
    d.answers = {MsgResult::No};
    d.fileNames = {QStringLiteral("/tmp/a.txt")};
    EXPECT_EQ(d.message("q?", "t", MsgButtons::YesNo), MsgResult::No);
    EXPECT_EQ(d.message("q2?", "t", MsgButtons::YesNo), MsgResult::Yes);   // queue empty
    EXPECT_EQ(d.message("note", "t2", MsgButtons::Ok), MsgResult::Ok);
    ASSERT_EQ(d.shown.size(), 3);
    EXPECT_EQ(d.shown[2].text, QStringLiteral("note"));
    EXPECT_EQ(d.shown[2].title, QStringLiteral("t2"));
    EXPECT_EQ(d.shown[2].buttons, MsgButtons::Ok);

    EXPECT_EQ(d.openFileName("open", "f|*.*||"), QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(d.saveFileName("save", "g|*.*||"), QString());   // cancelled
    // Titles and filters are recorded as they were passed, the filters still in their old form.
    EXPECT_EQ(d.fileTitles, QStringList({"open", "save"}));
    EXPECT_EQ(d.fileFilters, QStringList({"f|*.*||", "g|*.*||"}));
}

TEST(RichLog, ModelKeepsEveryCharacterAndTheViewShowsLines)
{
    RichLog log;
    log.show();
    // Each prepend goes in front, so the text reads newest first.
    log.prepend(QStringLiteral("second\n\r"));
    log.prepend(QString::fromUtf8("发送:01 20\n\r"));
    const QString expected = QString::fromUtf8("发送:01 20\n\rsecond\n\r");
    EXPECT_EQ(log.text(), expected);
    // length counts the characters of the model text, including both characters of each LF CR
    // pair.
    EXPECT_EQ(log.length(), expected.size());

    auto* view = log.findChild<QPlainTextEdit*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isReadOnly());
    // The view follows within one refresh period; LF CR is one line break,
    // no blank line for the CR.
    auto viewShows = [&](const QString& want) { return WaitUntil([&] { return view->toPlainText() == want; }, 1000); };
    EXPECT_TRUE(viewShows(QString::fromUtf8("发送:01 20\nsecond\n")));

    // Received bytes may hold any control character: the model keeps them,
    // the view shows a dot; a lone CR breaks nothing.
    log.setText(QString::fromLatin1("a\x01\x00" "b\rc", 6));
    EXPECT_EQ(log.length(), 6);
    // Both control characters show as dots and the lone CR is dropped from the view, leaving five
    // characters.
    EXPECT_TRUE(viewShows(QString::fromUtf8("a··bc")));

    log.clear();
    EXPECT_EQ(log.length(), 0);
    EXPECT_TRUE(viewShows(QString()));
}

TEST(RichLog, HiddenLogRefreshesItsViewWhenShown)
{
    RichLog log;
    for (int i = 0; i < 50; ++i)
        log.prepend(QStringLiteral("line\n"));
    auto* view = log.findChild<QPlainTextEdit*>();
    // A hidden log leaves its view empty, however much is prepended.
    EXPECT_TRUE(view->toPlainText().isEmpty());
    log.show();
    // There is no wait here: showing the log fills its view at once.
    EXPECT_EQ(view->toPlainText().count(QLatin1String("line")), 50);
}

TEST(Lamp, ColoursAndPainting)
{
    QPalette pal;
    pal.setColor(QPalette::WindowText, QColor(10, 20, 30));
    EXPECT_EQ(Lamp::ToQColor(kWindowTextColour, pal), QColor(10, 20, 30));
    EXPECT_EQ(Lamp::ToQColor(kRedColour, pal), QColor(255, 0, 0));
    EXPECT_EQ(Lamp::ToQColor(kBlackColour, pal), QColor(0, 0, 0));
    // 00FF8000 gives red 00, green 80 and blue FF.
    EXPECT_EQ(Lamp::ToQColor(0x00FF8000u, pal), QColor(0x00, 0x80, 0xFF));   // 0x00BBGGRR

    Lamp lamp(kRedColour);
    lamp.resize(18, 18);
    lamp.setColour(kWindowTextColour);
    EXPECT_EQ(lamp.colour(), kWindowTextColour);
    lamp.setColour(kRedColour);
    QImage img(18, 18, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // Rendering into a transparent 18 by 18 image shows only what the lamp paints itself.
    lamp.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(img.pixelColor(9, 9), QColor(255, 0, 0));     // filled centre
    // Round: the corner shows the window colour, which the lamp paints itself
    // so that a new colour repaints the lamp alone.
    EXPECT_EQ(img.pixelColor(0, 0), lamp.palette().color(QPalette::Window));
}

TEST(AboutPage, LinkAndHome)
{
    QStringList lines;
    // Sixty lines overflow the 200-pixel-high page, so the scroll area has room to scroll.
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("product line %1").arg(i);
    AboutPage page(QStringLiteral("KORIVA"), lines, QStringLiteral("https://example.com/a?b=1&c=2"));
    page.resize(300, 200);
    page.show();

    auto* link = page.findChild<QLabel*>(QStringLiteral("aboutLink"));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->openExternalLinks());
    // The link text is HTML, so the & in the address is written as &amp;, while url() gives it
    // back unescaped.
    EXPECT_TRUE(link->text().contains(QStringLiteral("href=\"https://example.com/a?b=1&amp;c=2\"")));
    EXPECT_EQ(page.url(), QStringLiteral("https://example.com/a?b=1&c=2"));

    auto* scroll = page.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ASSERT_GT(scroll->verticalScrollBar()->value(), 0);
    page.navigateHome();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    EXPECT_EQ(page.homeNavigations(), 1);
}
