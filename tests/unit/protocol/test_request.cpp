// Building requests from typed boxes and framing them as RTU or ASCII.
#include "common/hextext.h"
#include "protocol/request.h"
#include <QMap>
#include <gtest/gtest.h>

using namespace koriva;

namespace {

// Trimmed so that whitespace FormatHexLine puts around the bytes never decides a comparison.
QString Hex(const Bytes& b) { return FormatHexLine(b).trimmed(); }

// Holds typed box texts by control name and lends them to BuildRequest through a TextOf reader.
struct Boxes {
    QMap<QString, QString> text;
    TextOf reader() const
    {
        // The lambda keeps this, so the reader may be used only while its Boxes object lives; a
        // name absent from the map reads as an empty QString, the QMap::value default.
        return [this](const char* n) { return text.value(QLatin1String(n)); };
    }
};

} // namespace

TEST(RequestBuilding, FieldsAndFramesFromTypedBoxes)
{
    struct Case {
        RequestRow row;
        QMap<QString, QString> boxes;
        const char* expected;   // RTU frame (or the bare request where it ends early); "" = abandoned
    };
    // Worked examples: V "100" is 0x64, giving 01 25 04 00 00 00 64 before the two frame bytes,
    // and "-1" fills all four bytes with FF. Dir24 puts D in one byte and V in the next three, so
    // 16777215 is the largest count it takes. Address "&H10" reads as 0x10, "2.5" rounds to 02 and
    // "3.5" to 04, and AddrFrom::Zero ignores Text23's "7". Pattern "11111" becomes 0x1F. The list
    // text with a fullwidth comma is refused where the ASCII comma passes.
    const std::vector<Case> cases = {
        {{"b", Opt::Write, 0x25, AddrFrom::Text23, {I32("V")}, ListTail}, {{"Text23", "1"}, {"V", "100"}}, "01 25 04 00 00 00 64 FC DE"},
        {{"b", Opt::Write, 0x25, AddrFrom::Text23, {I32("V")}, ListTail}, {{"Text23", "1"}, {"V", "-1"}}, "01 25 04 FF FF FF FF FC A1"},
        {{"b", Opt::Write, 0x32, AddrFrom::Text23, {Dir24("D", "V")}, ListTail}, {{"Text23", "1"}, {"D", "1"}, {"V", "1000"}}, "01 32 04 01 00 03 E8 FF 50"},
        {{"b", Opt::Write, 0x32, AddrFrom::Text23, {Dir24("D", "V")}, ListTail}, {{"Text23", "1"}, {"D", "0"}, {"V", "16777215"}}, "01 32 04 00 FF FF FF"},
        // A count that three bytes cannot carry is refused, not cut.
        {{"b", Opt::Write, 0x32, AddrFrom::Text23, {Dir24("D", "V")}, ListTail}, {{"Text23", "1"}, {"D", "0"}, {"V", "16777216"}}, ""},
        {{"b", Opt::Write, 0x32, AddrFrom::Text23, {Dir24("D", "V")}, ListTail}, {{"Text23", "1"}, {"D", "1"}, {"V", "-1000"}}, ""},
        {{"b", Opt::Write, 0x25, AddrFrom::Text23, {I32("V")}, ListTail}, {{"Text23", "1"}, {"V", "2147483648"}}, ""},
        {{"b", Opt::Read, 0x20, AddrFrom::Text23, {}, SendOnly}, {{"Text23", "256"}}, ""},
        {{"b", Opt::Read, 0x20, AddrFrom::Text23, {}, SendOnly}, {{"Text23", "1 000"}}, ""},
        {{"b", Opt::Read, 0x20, AddrFrom::Text23, {}, SendOnly}, {{"Text23", "&H10"}}, "10 20 00"},
        {{"b", Opt::Read, 0x20, AddrFrom::Text23, {}, SendOnly}, {{"Text23", "2.5"}}, "02 20 00"},
        {{"b", Opt::Read, 0x20, AddrFrom::Text23, {}, SendOnly}, {{"Text23", "3.5"}}, "04 20 00"},
        {{"b", Opt::Read, 0x21, AddrFrom::Zero, {}, SendOnly}, {{"Text23", "7"}}, "00 21 00 69 90"},
        {{"b", Opt::Write, 0x3E, AddrFrom::Text23, {U8Hex("C")}, ListTail}, {{"Text23", "1"}, {"C", "1"}}, "01 3E 01 01 A0 44"},
        {{"b", Opt::Write, 0x3E, AddrFrom::Text23, {U8Hex("C")}, ListTail}, {{"Text23", "1"}, {"C", "100"}}, ""},
        {{"b", Opt::Write, 0x24, AddrFrom::Text23, {SetBaudRate("C")}, SendOnly}, {{"Text23", "1"}, {"C", "9600"}}, "01 24 01 06 C0 41"},
        {{"b", Opt::Write, 0x24, AddrFrom::Text23, {SetBaudRate("C")}, SendOnly}, {{"Text23", "1"}, {"C", "115200"}}, ""},
        {{"b", Opt::Write, 0x4B, AddrFrom::Text23, {CanBaudRate("C")}, SendOnly}, {{"Text23", "1"}, {"C", "5K"}}, "01 4B 01 12"},
        {{"b", Opt::Write, 0x4B, AddrFrom::Text23, {CanBaudRate("C")}, SendOnly}, {{"Text23", "1"}, {"C", "100k"}}, ""},
        {{"b", Opt::Read, 0x53, AddrFrom::Text23, {PowerLossSave("C"), PowerLossRun("C")}, SendOnly}, {{"Text23", "1"}, {"C", "掉电保存,上电运行"}}, "01 53 02 01 01 69 14"},
        {{"b", Opt::Read, 0x53, AddrFrom::Text23, {PowerLossSave("C"), PowerLossRun("C")}, SendOnly}, {{"Text23", "1"}, {"C", "掉电保存，上电运行"}}, ""},
        {{"b", Opt::PlcOff, 0x41, AddrFrom::Text23, {Pattern("C")}, SendOnly}, {{"Text23", "1"}, {"C", "11111"}}, "01 41 01 1F 11 94"},
        {{"b", Opt::Write, 0x70, AddrFrom::Text23, {Pattern("C"), I32("V")}, ListTail}, {{"Text23", "1"}, {"C", "00001"}, {"V", "10000"}}, "01 70 05 01 00 00 27 10 D7 A9"},
    };
    // Each case gets fresh boxes, so no text carries over from the case before.
    for (const Case& c : cases) {
        Boxes b{c.boxes};
        const BuiltRequest r = BuildRequest(c.row, b.reader());
        const QString want = QString::fromLatin1(c.expected);
        // QMap keeps its keys sorted, so first() in the failure message is the text of the
        // alphabetically first box, such as "C" before "Text23".
        if (want.isEmpty()) {
            EXPECT_FALSE(r.ok()) << c.boxes.first().toStdString();
            EXPECT_TRUE(r.request.empty());
            continue;
        }
        // An accepted result is required before either rendering is compared.
        ASSERT_TRUE(r.ok()) << want.toStdString();
        const QString frame = Hex(RtuFrame(r.request));
        const QString request = Hex(r.request);
        // Either rendering may match, because some expected strings stop at the bare request.
        EXPECT_TRUE(frame == want || request == want) << want.toStdString() << " got " << frame.toStdString();
    }
}

TEST(RequestBuilding, AbandonNamesTheBoxThatDidNotFit)
{
    const RequestRow row{"b", Opt::Write, 0x32, AddrFrom::Text23, {Dir24("D", "V")}, ListTail};
    Boxes b{{{"Text23", "1"}, {"D", "256"}, {"V", "5"}}};
    // D "256" does not fit the one byte Dir24 gives it, so D is named while Text23 is valid.
    EXPECT_EQ(BuildRequest(row, b.reader()).failedControl, QStringLiteral("D"));
    b.text["Text23"] = "-1";
    // With both Text23 and D out of range, Text23 is the one named.
    EXPECT_EQ(BuildRequest(row, b.reader()).failedControl, QStringLiteral("Text23"));
}

// The comparison is exact: a change of case, a trailing space, another name or an empty selector
// all give the ASCII frame.
TEST(Framing, RtuOnlyForTheExactSelectorText)
{
    const Bytes req{0x01, 0x25, 0x04, 0x00, 0x00, 0x00, 0x64};
    // A colon, the request in upper-case hex, one more byte in hex, then CR and LF.
    const QByteArray ascii(":0125040000006472\r\n");
    const Bytes asciiBytes(ascii.begin(), ascii.end());
    EXPECT_EQ(FrameRequest(req, QStringLiteral("Modbus RTU")), RtuFrame(req));
    for (const char* other : {"Modbus ASC", "Modbus rtu", "Modbus RTU ", ""})
        EXPECT_EQ(FrameRequest(req, QLatin1String(other)), asciiBytes) << other;
    // A three-byte request gives 11 characters: the colon, six request digits, two check digits,
    // CR and LF.
    EXPECT_EQ(AsciiFrame(Bytes{0x01, 0x20, 0x00}).size(), 11u);
    EXPECT_EQ(Hex(AsciiFrame(Bytes{0x01, 0x20, 0x00})), QStringLiteral("3A 30 31 32 30 30 30 44 46 0D 0A"));
}
