/*
 * Turns a language's static text table into lookup hashes. The constructor keeps the control rows
 * meant for the given link, converts their UTF-8 texts, splits '|' item lists, and stores every
 * message row by id. A missing control text or message logs a warning and gives an empty string; a
 * missing tip or item list gives an empty one silently. TextsFor builds the four language and link
 * sets once and hands out references to them.
 */
#include "console/editions/windowtexts.h"
#include <QtDebug>

namespace koriva {

namespace {

QString Utf8(const char* s)
{
    // A nullptr column gives an empty string, so a row without a tip has an empty tip.
    return s ? QString::fromUtf8(s) : QString();
}

bool OnThisLink(OnLink on, LinkKind link)
{
    // Any matches both links; otherwise a Tcp row matches only the Tcp link, and a Serial row only
    // the Serial link.
    return on == OnLink::Any || (on == OnLink::Tcp) == (link == LinkKind::Tcp);
}

} // namespace

WindowTexts::WindowTexts(Language language, LinkKind link) : language_(language)
{
    const TextTable table = language == Language::English ? EnglishTextTable() : ChineseTextTable();
    for (const ControlTextRow& row : table.controls) {
        if (!OnThisLink(row.link, link))
            continue;
        Entry e;
        e.text = Utf8(row.text);
        e.tip = Utf8(row.tip);
        // "a|b|c" gives three items; a row without items leaves the list empty.
        if (row.items)
            e.items = Utf8(row.items).split(QLatin1Char('|'));
        // insert replaces an existing key, so if two rows name one control on this link, the later
        // row wins.
        controls_.insert(QString::fromLatin1(row.control), e);
    }
    for (const MsgTextRow& row : table.messages)
        messages_.insert(int(row.id), Utf8(row.text));
}

QString WindowTexts::text(const QString& control) const
{
    auto it = controls_.constFind(control);
    if (it == controls_.constEnd()) {
        qWarning("no text for %s", qPrintable(control));
        return QString();
    }
    return it->text;
}

QString WindowTexts::tip(const QString& control) const
{
    auto it = controls_.constFind(control);
    return it == controls_.constEnd() ? QString() : it->tip;
}

QStringList WindowTexts::items(const QString& control) const
{
    auto it = controls_.constFind(control);
    return it == controls_.constEnd() ? QStringList() : it->items;
}

QString WindowTexts::message(Msg id) const
{
    auto it = messages_.constFind(int(id));
    if (it == messages_.constEnd()) {
        qWarning("no message text %d", int(id));
        return QString();
    }
    return *it;
}

QStringList WindowTexts::controlsWithTips() const
{
    QStringList out;
    // QHash iteration order is arbitrary, so the list comes in no fixed order.
    for (auto it = controls_.constBegin(); it != controls_.constEnd(); ++it)
        if (!it->tip.isEmpty())
            out << it.key();
    return out;
}

const WindowTexts& TextsFor(Language language, LinkKind link)
{
    // Local statics are built the first time control passes them, so the first call builds all
    // four sets. Later calls return the same objects, so references stay valid for the program's
    // life.
    static const WindowTexts chineseTcp(Language::Chinese, LinkKind::Tcp);
    static const WindowTexts chineseSerial(Language::Chinese, LinkKind::Serial);
    static const WindowTexts englishTcp(Language::English, LinkKind::Tcp);
    static const WindowTexts englishSerial(Language::English, LinkKind::Serial);
    if (language == Language::English)
        return link == LinkKind::Tcp ? englishTcp : englishSerial;
    return link == LinkKind::Tcp ? chineseTcp : chineseSerial;
}

} // namespace koriva
