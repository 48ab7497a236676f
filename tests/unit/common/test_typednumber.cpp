/*
 * Checks the numeric helpers. ReadTypedNumber turns typed decimal, &H hex or &O octal text into a
 * double. RoundHalfEven and the To functions narrow that double to a byte, a 16-bit, 32-bit or
 * 24-bit value. The Put and Get functions move 32- and 24-bit big-endian values into and out of
 * byte vectors at an offset, and NumberText formats integers. A value out of range or not finite
 * comes back as nullopt, and a write that does not fit leaves the bytes unchanged. Several cases
 * use request-shaped byte arrays so that the offsets match a frame's address, code and length
 * bytes.
 */
#include "common/typednumber.h"
#include <gtest/gtest.h>
#include <cfenv>
#include <cmath>
#include <limits>

using namespace koriva;

namespace {
// Expected result for text too large to read; EXPECT_EQ compares infinities exactly.
constexpr double kInf = std::numeric_limits<double>::infinity();
}

// Blanks, tabs and LF are skipped anywhere, and reading stops at the first character that cannot
// extend the number; text without a leading number reads 0. A hex number of at most four digits,
// leading zeros counted, is signed 16-bit, so &HFFFF is -1 but &H0FFFF is 65535. An octal number
// of at most six digits whose value fits 16 bits is signed 16-bit too, so &O177777 is -1 while
// &O777777 is 262143. Values beyond 32 bits read as infinity, and a sign before & reads 0.
TEST(TypedNumberTest, ReadTypedNumber)
{
    struct Case {
        QString text;
        double value;
    };
    const std::vector<Case> cases = {
        // Decimal, blanks, tabs and LF ignored wherever they stand.
        {QStringLiteral("10"), 10},
        {QStringLiteral("1 000"), 1000},
        {QStringLiteral(" - 5 "), -5},
        {QStringLiteral("+5"), 5},
        {QStringLiteral("\t1\n2"), 12},
        {QStringLiteral("1 e 3"), 1000},
        {QStringLiteral("2.5"), 2.5},
        {QStringLiteral(".5"), 0.5},
        {QStringLiteral("5."), 5},
        {QStringLiteral("0.1"), 0.1},
        {QStringLiteral("1e3"), 1000},
        {QStringLiteral("1E+3"), 1000},
        {QStringLiteral("2.5e-1"), 0.25},
        {QStringLiteral("-1.5E2"), -150},
        // Reading stops at the first character that cannot continue.
        {QStringLiteral("12abc"), 12},
        {QStringLiteral("1,5"), 1},
        {QStringLiteral("1.2.3"), 1.2},
        {QStringLiteral("1e"), 1},
        {QStringLiteral("1e+"), 1},
        {QStringLiteral("1e3x"), 1000},
        {QStringLiteral("1\r2"), 1},
        {QStringLiteral("3５"), 3},                        // a full-width digit is no digit
        // No digits at the start.
        {QString(), 0},
        {QStringLiteral("   "), 0},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("-"), 0},
        {QStringLiteral("."), 0},
        {QStringLiteral("--5"), 0},
        {QStringLiteral("e5"), 0},
        // Hexadecimal: the digit count decides, leading zeros counted: up to
        // four digits a signed 16-bit value, more a signed 32-bit one.
        {QStringLiteral("&HFFFF"), -1},
        {QStringLiteral("&HFF"), 255},
        {QStringLiteral("&h10"), 16},
        {QStringLiteral("& H 1 0"), 16},
        {QStringLiteral("&H7FFF"), 32767},
        {QStringLiteral("&H8000"), -32768},
        {QStringLiteral("&H10000"), 65536},
        {QStringLiteral("&H7FFFFFFF"), 2147483647},
        {QStringLiteral("&H80000000"), -2147483648.0},
        {QStringLiteral("&HFFFFFFFF"), -1},
        {QStringLiteral("&H0FFFF"), 65535},
        {QStringLiteral("&H0000FFFF"), 65535},
        {QStringLiteral("&h0ffff"), 65535},
        {QStringLiteral("& H 0 F F F F"), 65535},
        {QStringLiteral("&H08000"), 32768},
        {QStringLiteral("&H0000"), 0},
        {QStringLiteral("&H00001"), 1},
        {QStringLiteral("&H00000000FFFF"), 65535},        // leading zeros count as digits
        {QStringLiteral("&H1G"), 1},
        {QStringLiteral("&H"), 0},
        {QStringLiteral("&HG"), 0},
        {QStringLiteral("&"), 0},
        {QStringLiteral("&X1"), 0},
        {QStringLiteral("-&H10"), 0},
        // Octal: up to six digits whose value fits 16 bits a signed 16-bit
        // value; more digits, leading zeros counted, or a larger value a
        // signed 32-bit one.
        {QStringLiteral("&O17"), 15},
        {QStringLiteral("&o177777"), -1},
        {QStringLiteral("&O100000"), -32768},
        {QStringLiteral("&O0177777"), 65535},
        {QStringLiteral("&O00177777"), 65535},
        {QStringLiteral("&O0100000"), 32768},
        {QStringLiteral("&O200000"), 65536},
        {QStringLiteral("&O777777"), 262143},
        {QStringLiteral("&O37777777777"), -1},
        {QStringLiteral("&O0037777777777"), -1},
        {QStringLiteral("&O8"), 0},
        {QStringLiteral("&O78"), 7},
        // Too large to be read at all.
        {QStringLiteral("&H100000000"), kInf},
        {QStringLiteral("&HFFFFFFFFFFFFFFFFFFFF"), kInf},
        {QStringLiteral("&O40000000000"), kInf},
        {QStringLiteral("1e400"), kInf},
        {QStringLiteral("-1e400"), -kInf},
        {QStringLiteral("1") + QString(400, QLatin1Char('0')), kInf},
        {QStringLiteral("1e99999999999999999999"), kInf},
        // Too small is simply 0.
        {QStringLiteral("1e-400"), 0},
        {QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QLatin1Char('1'), 0},
        {QStringLiteral("0e99999999999999999999"), 0},
    };
    // The comparison is exact, so "0.1" and "2.5e-1" must give the same double as the literals.
    for (const auto& c : cases)
        EXPECT_EQ(ReadTypedNumber(c.text), c.value) << c.text.toStdString();
}

// Ties go to the even neighbour for either sign, so 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
// Values off a tie round to the nearest. A value too large to carry a fraction and the infinities
// come back unchanged, and NaN stays NaN.
TEST(TypedNumberTest, RoundHalfEven)
{
    const std::vector<std::pair<double, double>> cases = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {-0.5, 0},
        {2.4999999, 2}, {2.5000001, 3}, {-2.6, -3}, {7, 7}, {9007199254740993.0, 9007199254740993.0},
        {kInf, kInf}, {-kInf, -kInf},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RoundHalfEven(in), out) << in;
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
}

TEST(TypedNumberTest, RoundHalfEvenIgnoresRoundingMode)
{
    // The rounding mode is saved first and restored before the checks, so a failed expectation
    // cannot leave later tests running under a changed mode.
    const int saved = std::fegetround();
    std::fesetround(FE_UPWARD);
    // Under upward rounding 2.5 must still give 2, and under downward rounding 3.5 must still give
    // 4; the result must not follow the mode.
    const double up = RoundHalfEven(2.5);
    std::fesetround(FE_DOWNWARD);
    const double down = RoundHalfEven(3.5);
    std::fesetround(saved);
    EXPECT_EQ(up, 2);
    EXPECT_EQ(down, 4);
}

// Each text is read, then narrowed after half-even rounding. ToByte takes 0..255, so 255.5 (which
// rounds to 256) and -2.5 (which rounds to -2) give nullopt. 32767.5 rounds to 32768 and fits only
// 32 bits. -2147483648.5 rounds to the even -2147483648 and still fits, while 2147483647.5 rounds
// to 2147483648 and does not. Infinity gives nullopt, and unreadable text reads 0, which converts
// to 0.
TEST(TypedNumberTest, Conversions)
{
    struct Case {
        QString text;
        std::optional<uint8_t> byte;
        std::optional<int16_t> int16;
        std::optional<int32_t> int32;
    };
    const auto none = std::nullopt;
    const std::vector<Case> cases = {
        {QStringLiteral("2.5"), 2, 2, 2},
        {QStringLiteral("3.5"), 4, 4, 4},
        {QStringLiteral("-2.5"), none, -2, -2},
        {QStringLiteral("-0.5"), 0, 0, 0},
        {QStringLiteral("&H10"), 16, 16, 16},
        {QStringLiteral("255.4"), 255, 255, 255},
        {QStringLiteral("255.5"), none, 256, 256},
        {QStringLiteral("256"), none, 256, 256},
        {QStringLiteral("1 000"), none, 1000, 1000},
        {QStringLiteral("&HFFFF"), none, -1, -1},
        {QStringLiteral("32767.5"), none, none, 32768},
        {QStringLiteral("-32768.5"), none, -32768, -32768},
        {QStringLiteral("2147483647"), none, none, 2147483647},
        {QStringLiteral("2147483647.5"), none, none, none},
        {QStringLiteral("2147483648"), none, none, none},
        {QStringLiteral("-2147483648"), none, none, -2147483647 - 1},
        {QStringLiteral("-2147483648.5"), none, none, -2147483647 - 1},
        {QStringLiteral("-2147483649"), none, none, none},
        {QStringLiteral("1e400"), none, none, none},
        {QStringLiteral("-1e400"), none, none, none},
        {QStringLiteral("&H100000000"), none, none, none},
        {QStringLiteral("xyz"), 0, 0, 0},
    };
    for (const auto& c : cases) {
        const double v = ReadTypedNumber(c.text);
        EXPECT_EQ(ToByte(v), c.byte) << c.text.toStdString();
        EXPECT_EQ(ToInt16(v), c.int16) << c.text.toStdString();
        EXPECT_EQ(ToInt32(v), c.int32) << c.text.toStdString();
    }
    EXPECT_EQ(ToByte(std::nan("")), std::nullopt);
    EXPECT_EQ(ToInt32(std::nan("")), std::nullopt);
}

TEST(TypedNumberTest, Count24IsWhatThreeBytesCarry)
{
    const std::pair<double, std::optional<int32_t>> cases[] = {
        {0, 0}, {-0.5, 0}, {16777215, 16777215}, {16777215.5, std::nullopt}, {16777216, std::nullopt},
        {16777221, std::nullopt}, {-1, std::nullopt}, {-1000, std::nullopt}, {HUGE_VAL, std::nullopt},
        {std::nan(""), std::nullopt},
    };
    for (const auto& [value, count] : cases)
        EXPECT_EQ(ToCount24(value), count) << value;
}

// PutInt32BE writes four bytes, most significant first. PutInt24BE writes only the low three
// bytes, so the top byte is dropped: 0x12345678 gives 34 56 78, and -2147483648 gives 00 00 00.
TEST(TypedNumberTest, PutInt32BEAndInt24BE)
{
    struct Case {
        int32_t value;
        Bytes be32;
        Bytes be24;
    };
    const std::vector<Case> cases = {
        {100, {0x00, 0x00, 0x00, 0x64}, {0x00, 0x00, 0x64}},
        {1000, {0x00, 0x00, 0x03, 0xE8}, {0x00, 0x03, 0xE8}},
        {-1, {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}},
        {-2147483647 - 1, {0x80, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}},
        {16777216, {0x01, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}},
        {0x12345678, {0x12, 0x34, 0x56, 0x78}, {0x34, 0x56, 0x78}},
        {-16777217, {0xFE, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        Bytes b32(4);
        PutInt32BE(b32, 0, c.value);
        EXPECT_EQ(b32, c.be32) << c.value;
        Bytes b24(3);
        PutInt24BE(b24, 0, c.value);
        EXPECT_EQ(b24, c.be24) << c.value;
    }

    // In place in a request: set start speed 100 to address 1.
    Bytes request{0x01, 0x25, 0x04, 0x00, 0x00, 0x00, 0x00};
    // Offset 3 is just past the address, code and length bytes, so 100 (64 hex) fills the last
    // four bytes as 00 00 00 64.
    PutInt32BE(request, 3, 100);
    EXPECT_EQ(request, (Bytes{0x01, 0x25, 0x04, 0x00, 0x00, 0x00, 0x64}));
    // A 24-bit move: direction 1, 1000 pulses.
    Bytes move{0x01, 0x32, 0x04, 0x01, 0x00, 0x00, 0x00};
    // Offset 4 leaves byte 3, the direction 01, in place; 1000 is 3E8 hex, so the three bytes
    // become 00 03 E8.
    PutInt24BE(move, 4, 1000);
    EXPECT_EQ(move, (Bytes{0x01, 0x32, 0x04, 0x01, 0x00, 0x03, 0xE8}));
}

// A write that would not fit wholly inside the vector changes nothing. At offset 2, four bytes
// would end at 6, past a size of 5. Offsets near SIZE_MAX, where the offset plus the width wraps
// around, must be refused as well.
TEST(TypedNumberTest, PutBeyondTheEndWritesNothing)
{
    const Bytes original{0x11, 0x22, 0x33, 0x44, 0x55};
    for (size_t at : {size_t(2), size_t(5), size_t(6), SIZE_MAX, SIZE_MAX - 1}) {
        Bytes b = original;
        PutInt32BE(b, at, -1);
        EXPECT_EQ(b, original) << at;
    }
    for (size_t at : {size_t(3), size_t(5), SIZE_MAX}) {
        Bytes b = original;
        PutInt24BE(b, at, -1);
        EXPECT_EQ(b, original) << at;
    }
    Bytes last = original;
    // Offset 1 fits exactly, since its four bytes end at the last byte.
    PutInt32BE(last, 1, -1);
    EXPECT_EQ(last, (Bytes{0x11, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// Four bytes from offset k are read, most significant first, both as unsigned and as
// two's-complement signed; bytes after them are ignored. A range that runs past the end or wraps
// near SIZE_MAX gives nullopt for both.
TEST(TypedNumberTest, GetUInt32BEAndInt32BE)
{
    struct Case {
        Bytes bytes;
        size_t k;
        std::optional<uint32_t> u;
        std::optional<int32_t> s;
    };
    const auto none = std::nullopt;
    const std::vector<Case> cases = {
        {{0x01, 0x37, 0x04, 0x00, 0x00, 0x03, 0xE8, 0xAA, 0xBB}, 3, 1000u, 1000},
        {{0x01, 0x37, 0x04, 0x80, 0x00, 0x00, 0x00}, 3, 2147483648u, -2147483647 - 1},
        {{0x01, 0x37, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}, 3, 4294967295u, -1},
        {{0x01, 0x37, 0x04, 0x7F, 0xFF, 0xFF, 0xFF}, 3, 2147483647u, 2147483647},
        {{0x01, 0x70, 0x05, 0x00, 0x00, 0x00, 0x01, 0x2C}, 4, 300u, 300},
        {{0x01, 0x37, 0x04, 0x00, 0x00, 0x03}, 3, none, none},  // one byte short
        {{0x01, 0x37, 0x04}, 3, none, none},
        {{0x01, 0x37}, 3, none, none},
        {{}, 0, none, none},
        {{0x01, 0x02, 0x03, 0x04}, SIZE_MAX, none, none},
        {{0x01, 0x02, 0x03, 0x04}, SIZE_MAX - 2, none, none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetUInt32BE(c.bytes, c.k), c.u) << "size " << c.bytes.size() << " k " << c.k;
        EXPECT_EQ(GetInt32BE(c.bytes, c.k), c.s) << "size " << c.bytes.size() << " k " << c.k;
    }
}

TEST(TypedNumberTest, NumberText)
{
    // A number that is not negative gets a leading blank where the minus sign would stand. The
    // smallest long long is printed in full.
    EXPECT_EQ(NumberText(1000), QStringLiteral(" 1000"));
    EXPECT_EQ(NumberText(-5), QStringLiteral("-5"));
    EXPECT_EQ(NumberText(0), QStringLiteral(" 0"));
    EXPECT_EQ(NumberText(4294967295LL), QStringLiteral(" 4294967295"));
    EXPECT_EQ(NumberText(std::numeric_limits<long long>::min()), QStringLiteral("-9223372036854775808"));
}
