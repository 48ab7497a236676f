#include "protocol/dcdrive/dcrequests.h"
#include "common/typednumber.h"
#include "protocol/commandset.h"
#include "protocol/dcdrive/dccommandset.h"
#include <cmath>

namespace koriva::dcdrive {

namespace {
constexpr auto T23 = AddrFrom::Text23;
constexpr auto All = AddrFrom::Zero;   // the three queries ask whichever drive answers
} // namespace

const std::vector<RequestRow>& BasicRows()
{
    static const std::vector<RequestRow> rows = [] {
        // Codes 20 to 24 hex as every drive answers them.
        std::vector<RequestRow> r = DeviceIdentityRows();
        r.push_back({"Command29", Opt::Read, 0x41, All, {}, SendOnly});   // alarm and motion state
        r.push_back({"Command94", Opt::Read, 0x42, All, {}, SendOnly});   // PS1..PS5
        return r;
    }();
    return rows;
}

const std::vector<RequestRow>& MotionRows()
{
    static const std::vector<RequestRow> rows = {
        {"Command17", Opt::Write, 0x37, T23, {Coded("Combo1", DcDirectionCode), U8("Text8"), U8("Text11")}, SendOnly},
        {"Command7", Opt::Write, 0x38, T23, {Coded("Combo3", DcDirectionCode), U8("Text9"), U8("Text19")}, SendOnly},
        {"Command18", Opt::Write, 0x39, T23,
         {Coded("Combo4", DcDirectionCode), U8("Text10"), U8("Text20"), Coded("Combo5", DcPsStopInput)}, SendOnly},
        {"Command19", Opt::Write, 0x3A, T23, {U8("Text22")}, SendOnly},
        {"Command20", Opt::Write, 0x3B, T23, {Coded("Combo8", DcStopType)}, SendOnly},
        {"Command21", Opt::Write, 0x40, T23, {}, SendOnly},
    };
    return rows;
}

const std::vector<RequestRow>& ParameterRows()
{
    static const std::vector<RequestRow> rows = {
        // Page 1: input modes and speed limits.
        {"Command4", Opt::Write, 0x33, T23,
         {Coded("Combo11", DcLstarMode), Coded("Combo12", DcRstarMode), Coded("Combo13", DcEnableInputMode),
          Coded("Combo14", DcSoftStartMode)},
         SendOnly},
        {"Command47", Opt::Write, 0x2F, T23, {U8("Text4"), U8("Text6")}, SendOnly},
        // Page 2: one column per button, rows PS1..PS5.
        {"Command9", Opt::Write, 0x27, T23, {U8("Text26"), U8("Text27"), U8("Text28"), U8("Text35"), U8("Text36")}, SendOnly},
        {"Command35", Opt::Write, 0x29, T23,
         {Ticked("Check3"), Ticked("Check4"), Ticked("Check5"), Ticked("Check6"), Ticked("Check7")}, SendOnly},
        {"Command43", Opt::Write, 0x2B, T23,
         {Ticked("Check8"), Ticked("Check9"), Ticked("Check10"), Ticked("Check11"), Ticked("Check12")}, SendOnly},
        {"Command46", Opt::Write, 0x2D, T23, {Ticked("Check13"), Ticked("Check14")}, SendOnly},
        // Page 3: default speeds and start steps.
        {"Command25", Opt::Write, 0x25, T23, {U8("Text12"), U8("Text13"), U8("Text14"), U8("Text15"), U8("Text16")}, SendOnly},
        {"Command24", Opt::Write, 0x31, T23, {U8("Text17"), U8("Text18")}, SendOnly},
    };
    return rows;
}

std::span<const char* const> ClampedBoxes()
{
    static constexpr const char* kBoxes[] = {
        // Motion frame: soft-start speeds, maximum speeds, new speed.
        "Text8", "Text9", "Text10", "Text11", "Text19", "Text20", "Text22",
        // Page 1: speed limits.
        "Text4", "Text6",
        // Page 2: start speed at PS1..PS5.
        "Text26", "Text27", "Text28", "Text35", "Text36",
        // Page 3: default speeds, start steps in percent.
        "Text12", "Text13", "Text14", "Text15", "Text16", "Text17", "Text18",
    };
    return kBoxes;
}

std::optional<QString> ClampedText(const QString& text)
{
    const double v = ReadTypedNumber(text);
    if (!std::isfinite(v) || v > 100)
        return QStringLiteral("100");
    return std::nullopt;
}

} // namespace koriva::dcdrive
