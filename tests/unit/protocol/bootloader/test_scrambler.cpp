// The scrambler's setting and the scrambler itself.
#include "protocol/bootloader/scrambler.h"
#include <gtest/gtest.h>

using namespace koriva;
using namespace koriva::boot;

TEST(ScramblerSettings, ReadFromText)
{
    struct Case {
        const char* text;
        std::optional<ScramblerSettings> want;
    };
    const Case cases[] = {
        {"8,0x5A,0x10,0xF0", ScramblerSettings{8, 0x5A, 0x10, 0xF0}},
        {" 1 , 0 , 0 , 256 ", ScramblerSettings{1, 0, 0, 256}},
        {"32767,255,254,255", ScramblerSettings{32767, 255, 254, 255}},
        {"", std::nullopt},
        {"8,1,2", std::nullopt},
        {"8,1,2,3,4", std::nullopt},
        {"0,1,2,3", std::nullopt},        // a window of no records
        {"32768,1,2,3", std::nullopt},
        {"8,256,2,3", std::nullopt},
        {"8,1,3,3", std::nullopt},        // an empty range
        {"8,1,-1,3", std::nullopt},
        {"8,1,2,257", std::nullopt},
        {"8,x,2,3", std::nullopt},
        {"8,1.5,2,3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        const auto s = ParseScramblerSettings(QString::fromLatin1(c.text), &error);
        EXPECT_EQ(s, c.want);
        EXPECT_EQ(error.isEmpty(), bool(c.want));
        if (!c.want) {
            EXPECT_TRUE(error.startsWith(QStringLiteral("KORIVA_FW_SCRAMBLER"))) << error.toStdString();
        }
    }
}

TEST(ScramblerSettings, FromTheEnvironmentWithoutDefault)
{
    const QByteArray old = qgetenv(kScramblerVariable);
    QString error;
    qunsetenv(kScramblerVariable);
    EXPECT_FALSE(ScramblerSettingsFromEnvironment(&error));
    EXPECT_TRUE(error.isEmpty());
    qputenv(kScramblerVariable, "16,0x33,0x10,0xC0");
    EXPECT_EQ(ScramblerSettingsFromEnvironment(&error), (ScramblerSettings{16, 0x33, 0x10, 0xC0}));
    qputenv(kScramblerVariable, "16");
    EXPECT_FALSE(ScramblerSettingsFromEnvironment(&error));
    EXPECT_FALSE(error.isEmpty());
    if (old.isNull())
        qunsetenv(kScramblerVariable);
    else
        qputenv(kScramblerVariable, old);
}

TEST(PayloadScrambler, WindowsRangeAndCarriedSum)
{
    // Window of 2 records, reset value 12 hex (in range 10..1F).
    PayloadScrambler s(ScramblerSettings{2, 0x12, 0x10, 0x20});
    Bytes a{0x01, 0x02, 0x03, 0x04};   // sum 0A: outside the range
    s.apply(a);
    EXPECT_EQ(a, (Bytes{0xFE, 0x20, 0x03, 0x04}));   // byte 1 inverted, byte 2 nibbles exchanged
    Bytes b{0x01, 0x02, 0x03, 0x04};
    s.apply(b);   // V = 0A from record a: passes unchanged
    EXPECT_EQ(b, (Bytes{0x01, 0x02, 0x03, 0x04}));
    Bytes c{0x55, 0x66};
    s.apply(c);   // a new window: the reset value again, not the sum of b
    EXPECT_EQ(c, (Bytes{0xAA, 0x66}));
    EXPECT_EQ(s.recordCount(), 3);

    // Equal nibbles: both changes on one byte. A byte number beyond the
    // record's data changes nothing.
    PayloadScrambler same(ScramblerSettings{1, 0x33, 0x00, 0x100});
    Bytes d{0x00, 0x00, 0x1E};
    same.apply(d);
    EXPECT_EQ(d, (Bytes{0x00, 0x00, 0x1E}));   // FF - 1E = E1, nibbles exchanged: 1E
    Bytes e{0x00, 0x00};
    same.apply(e);
    EXPECT_EQ(e, (Bytes{0x00, 0x00}));
}
