/*
 * Runs table-driven button tests and control checks on console windows. RunButtonCases types each
 * case's boxes in order, clicks the button, then checks the send log's newest frame, or for an
 * empty `sent` checks that nothing went out and one notice was shown. ExpectControlTexts checks
 * each named control's parent and text.
 */
#include "buttoncases.h"
#include "console_fixture.h"
#include <gtest/gtest.h>

namespace koriva::test {

void RunButtonCases(const std::vector<ButtonCase>& cases, const Edition& edition)
{
    for (const ButtonCase& c : cases) {
        // Each case gets a new window, so no typed text, sent frame or notice carries over from
        // the case before it.
        ConsoleFixture fx(edition);
        std::string where = c.button;
        for (const auto& [box, text] : c.typed) {
            fx.type(QString::fromUtf8(box), QString::fromUtf8(text));
            where += std::string(" ") + box + "=" + text;
        }
        fx.click(QString::fromLatin1(c.button));
        if (c.sent.isEmpty()) {
            EXPECT_TRUE(fx.sentHexLines().isEmpty()) << where << " sent " << fx.lastSentHex().toStdString();
            EXPECT_EQ(fx.dialogs->shown.size(), 1) << where << ": the user is told the value does not fit";
            continue;
        }
        EXPECT_EQ(fx.sentHexLines().size(), 1) << where;
        EXPECT_TRUE(fx.dialogs->shown.isEmpty()) << where;
        if (c.prefixOnly) {
            EXPECT_TRUE(fx.lastSentHex().startsWith(c.sent)) << where << " sent " << fx.lastSentHex().toStdString();
            // The +6 holds when each byte takes three characters in a HexLine, so the two CRC
            // bytes add six to the request's length.
            EXPECT_EQ(fx.lastSentHex().size(), c.sent.size() + 6) << where << ": two CRC bytes follow";
        } else {
            EXPECT_EQ(fx.lastSentHex(), c.sent) << where;
        }
    }
}

void ExpectControlTexts(const ConsoleFixture& fx, const QWidget* frame,
                        const std::vector<std::pair<const char*, const char*>>& texts)
{
    for (const auto& [name, text] : texts) {
        const QWidget* w = fx.f->control(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->parentWidget(), frame) << name;
        EXPECT_EQ(fx.text(QLatin1String(name)), QString::fromUtf8(text)) << name;
    }
}

} // namespace koriva::test
