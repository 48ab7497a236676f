// The reply parser: what it decodes of a reply and what the reply asks for.
#include "protocol/bootloader/bootreply.h"
#include <gtest/gtest.h>

using namespace koriva;
using namespace koriva::boot;

namespace {

std::optional<BootReply> Parse(const char* text)
{
    return ParseBootReply(ToBytes(QByteArray(text)));
}

} // namespace

TEST(BootReply, DecodesLetterAddressLengthStatus)
{
    // After ':' and the letter, hex pairs give address 0005, length 01 and status 01; the twelve
    // characters up to ';', ABCD included, make six pairs.
    const auto r = Parse(":W00050101ABCD;");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->letter, 'W');
    EXPECT_EQ(r->pairs, 6);
    EXPECT_TRUE(r->hasHeader);
    EXPECT_EQ(r->address, 5);
    EXPECT_EQ(r->length, 1);
    EXPECT_EQ(r->status, 1);
}

TEST(BootReply, PairCountAndShortReplies)
{
    struct Case {
        const char* text;
        bool parsed;
        int pairs;
        bool header;
        int status;
    };
    // A text is parsed from three characters on. Three pairs give the address and length header,
    // and only a fourth gives the status, otherwise status 0. In these rows the halves round to
    // the even count.
    const Case cases[] = {
        {"", false, 0, false, 0},
        {":U", false, 0, false, 0},
        {":U;", true, 0, false, 0},          // too short for the update-mode message
        {":U00;", true, 1, false, 0},        // (5-3)/2 = 1
        {":U0000", true, 2, false, 0},       // 1.5 goes to 2
        {":U000000", true, 2, false, 0},     // 2.5 goes to 2
        {":U0000010", true, 3, true, 0},     // three pairs: no status pair, status 0
        {":U00000103", true, 4, true, 3},    // 3.5 goes to 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = Parse(c.text);
        ASSERT_EQ(bool(r), c.parsed);
        if (!r)
            continue;
        EXPECT_EQ(r->pairs, c.pairs);
        EXPECT_EQ(r->hasHeader, c.header);
        EXPECT_EQ(r->status, c.status);
        if (!r->hasHeader) {
            // Without a header no action follows, whatever the letter.
            EXPECT_EQ(ActionOf(*r), ReplyAction::None);
        }
    }
    // At most 128 pairs, however long the batch.
    const auto longOne = ParseBootReply(ToBytes(QByteArray(":W") + QByteArray(600, '1')));
    ASSERT_TRUE(longOne);
    EXPECT_EQ(longOne->pairs, 128);
}

TEST(BootReply, DigitsAsTheLoaderWritesThem)
{
    // Lower case is no digit: "0a" decodes to 42, and no error is raised.
    EXPECT_EQ(Parse(":K00000a00000;")->length, 42);
    // A pair worth more than 255 decodes as 0.
    EXPECT_EQ(Parse(":K0000ZZ03;")->length, 0);
    // Characters below "0" count as their code.
    EXPECT_EQ(ReplyDigitValue(' '), 32);
    EXPECT_EQ(ReplyDigitValue('F'), 15);
    EXPECT_EQ(ReplyDigitValue('9'), 9);
    // '@' lies between '9' and 'A'; its 16 is its code 64 less the 48 of '0'.
    EXPECT_EQ(ReplyDigitValue('@'), 16);
}

TEST(BootReply, AddressWithTheHighBitSetIsUnsigned)
{
    // The two address pairs combine unsigned, so 80 01 gives 32769 rather than a negative number.
    EXPECT_EQ(Parse(":W80010101;")->address, 0x8001);
    EXPECT_EQ(Parse(":WFFFF0100;")->address, 0xFFFF);
    // A high address is still a nonzero block address, so status 01 accepts the block.
    EXPECT_EQ(ActionOf(*Parse(":W80010101;")), ReplyAction::BlockAccepted);
}

TEST(BootReply, Actions)
{
    struct Case {
        const char* text;
        ReplyAction action;
        const char* message;
    };
    // For K, status 03, 00 and 01 give success, failure and check-empty error, but only at address
    // 0. For W and O, address 0 is an announcement, accepted on status 01. Any other address is a
    // block: accepted on 01, repeated on 00, otherwise other status. In this table only the S, U
    // and K results carry a message; lower-case and other letters give none.
    const Case cases[] = {
        {":M00000100;", ReplyAction::None, ""},
        {":S00000100;", ReplyAction::RunUserProgram, "Run user program!"},
        {":U00000100;", ReplyAction::EnteredUpdateMode, "Enter Update mode,first step Erase flash,second step Download!"},
        {":K00000103;", ReplyAction::EraseSuccess, "Erase flash success!"},
        {":K00000100;", ReplyAction::EraseFailure, "Erase flash failure,please try again!"},
        {":K00000101;", ReplyAction::EraseCheckEmptyError, "Erase flash success,but check empty error! please try again!"},
        {":K00010103;", ReplyAction::None, ""},
        {":T00000101;", ReplyAction::None, ""},
        {":R00000101;", ReplyAction::None, ""},
        {":W00000101;", ReplyAction::AnnouncementAccepted, ""},
        {":O00000101;", ReplyAction::AnnouncementAccepted, ""},
        {":W00000100;", ReplyAction::AnnouncementOther, ""},
        {":W00050101;", ReplyAction::BlockAccepted, ""},
        {":O00050100;", ReplyAction::BlockRepeat, ""},
        {":W00050102;", ReplyAction::BlockOtherStatus, ""},
        {":w00000101;", ReplyAction::None, ""},
        {":X00000101;", ReplyAction::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = Parse(c.text);
        ASSERT_TRUE(r);
        EXPECT_EQ(ActionOf(*r), c.action);
        EXPECT_EQ(ReplyMessage(c.action), QString::fromLatin1(c.message));
    }
}
