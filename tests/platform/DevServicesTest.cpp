// The developer-services stand-in: interned strings and wide text (the debug-message manager:
// DebugMessageMgrTest.cpp).
#include "StartGate.h"

#include "zavo/UniqueString.h"
#include "zavo/WideText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zavo
{
namespace
{

// Find's second argument decides what happens to unknown text: true adds it, while false only
// looks and answers null. Results are compared as pointers, so equal text must yield the very same
// object.
TEST(UniqueStringTest, OneObjectPerTextWhoseCharactersNeverMove)
{
    const UniqueString* first = UniqueString::Find(std::string("interned-text"), true);
    const char* characters = first->GetContent().c_str();
    // A thousand further entries give a growing table reason to reallocate; a string kept by value
    // in storage that moves would change its address or its characters here.
    for (int i = 0; i < 1000; ++i)
    {
        UniqueString::Find("filler-" + std::to_string(i), true);
    }
    // The text is joined at run time, so the match has to come from its content and not from a
    // literal's address.
    const UniqueString* again = UniqueString::Find(std::string("interned-") + "text", true);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetContent().c_str(), characters);
    EXPECT_NE(UniqueString::Find("interned-text2", true), first);
    EXPECT_EQ(UniqueString::Find("never-interned", false), nullptr);
}

TEST(UniqueStringTest, ConcurrentFirstFindsAgreeOnOneObject)
{
    constexpr int kThreads = 8;
    std::vector<const UniqueString*> seen(kThreads);
    // Each thread writes only its own element of a vector sized beforehand, so the writes need no
    // lock. The loop below reads them all, which is sound only once every thread has finished.
    testing::RunOnThreadsAtOnce(kThreads, [&seen](int thread)
                                { seen[thread] = UniqueString::Find("raced-text", true); });
    for (const UniqueString* interned : seen)
    {
        EXPECT_EQ(interned, seen.front());
    }
}

TEST(WideTextTest, ConvertsCharactersOfEveryPlaneBothWays)
{
    // The characters take 1, 2, 3, 4 and 1 bytes in UTF-8. The closing z shows that conversion
    // resumes at the right place after the longest sequence.
    const std::wstring wide = L"a\u00e9\u4e0d\U0001F512z";
    const std::string utf8 = "a\xc3\xa9\xe4\xb8\x8d\xf0\x9f\x94\x92z";
    EXPECT_EQ(ToUtf8(wide), utf8);
    EXPECT_EQ(FromUtf8(utf8), wide);
    EXPECT_EQ(FromUtf8("\xff"), L"\uFFFD");
    // These bytes would spell U+D800. After ED only 80 to 9F may follow, so no byte here starts a
    // valid sequence and each is replaced.
    EXPECT_EQ(FromUtf8("\xed\xa0\x80"), L"\uFFFD\uFFFD\uFFFD") << "encoded surrogates are invalid";
}

TEST(WideTextTest, EachSequenceLengthHoldsExactlyItsRangeOfCodePoints)
{
    struct Case
    {
        std::wstring wide;
        std::string utf8;
    };
    // The values sit on both sides of each change of length: U+07FF is the last to fit two bytes
    // (DF BF), and U+0800 the first to need three (E0 A0 80).
    const Case cases[] = {
        {L"\u007f", "\x7f"},
        {L"\u0080", "\xc2\x80"},
        {L"\u07ff", "\xdf\xbf"},
        {L"\u0800", "\xe0\xa0\x80"},
        {L"\ud7ff", "\xed\x9f\xbf"}, // below the surrogates
        {L"\ue000", "\xee\x80\x80"}, // above them
        {L"\uffff", "\xef\xbf\xbf"},
        {L"\U00010000", "\xf0\x90\x80\x80"},
        {L"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ToUtf8(c.wide), c.utf8) << c.utf8;
        EXPECT_EQ(FromUtf8(c.utf8), c.wide) << c.utf8;
    }
}

// Every byte that starts no well-formed sequence becomes one U+FFFD, and decoding goes on
// with the next byte.
TEST(WideTextTest, MalformedUtf8BecomesOneReplacementPerByteNotDecoded)
{
    struct Case
    {
        const char* name;
        std::string utf8;
        std::wstring wide;
    };
    // In C3 41 the lead byte alone is replaced and 41 still decodes as A. E0 9F BF would spell
    // U+07FF, which fits two bytes, and F4 90 80 80 would spell U+110000.
    const Case cases[] = {
        {"lead byte, then no continuation", "\xc3\x41", L"\uFFFDA"},
        {"three-byte lead, then no continuation", "\xe4\x80\x41", L"\uFFFD\uFFFDA"},
        {"lone continuation", "\x80", L"\uFFFD"},
        {"cut off at the end", "\xf0\x9f\x94", L"\uFFFD\uFFFD\uFFFD"},
        {"overlong two bytes", "\xc0\x80", L"\uFFFD\uFFFD"},
        {"overlong U+007F", "\xc1\xbf", L"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xe0\x9f\xbf", L"\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes", "\xf0\x8f\xbf\xbf", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"five-byte lead", "\xf8\x88\x80\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FromUtf8(c.utf8), c.wide) << c.name;
    }
}

// A surrogate pair is one character in a 2-byte wide string (UTF-16) and two units that are
// no character in a 4-byte one (UTF-32).
TEST(WideTextTest, CodeUnitsThatAreNoCharacterBecomeOneReplacementEach)
{
    const std::string replacement = "\xef\xbf\xbd";
    constexpr bool kUtf16 = sizeof(wchar_t) == 2;
    // Surrogates cannot be written as universal character names in a literal, so the units are
    // built from numbers.
    const auto unit = [](unsigned value) { return static_cast<wchar_t>(value); };
    struct Case
    {
        const char* name;
        std::wstring wide;
        std::string utf8;
    };
    // Under UTF-16, D800 DC00 combines to 0x10000 and DBFF DFFF to 0x10000 + (0x3FF << 10) + 0x3FF
    // = 0x10FFFF.
    std::vector<Case> cases = {
        {"lone high surrogate at the end", {unit(0xD800)}, replacement},
        {"lone high surrogate, the last, at the end", {unit(0xDBFF)}, replacement},
        {"high, then no low", {unit(0xD800), L'a'}, replacement + "a"},
        {"the last high, then no low", {unit(0xDBFF), L'a'}, replacement + "a"},
        {"low before high", {unit(0xDC00), unit(0xD800)}, replacement + replacement},
        {"the first low where a high may stand, then a low",
         {unit(0xDC00), unit(0xDC00)},
         replacement + replacement},
        {"lone low, the last", {unit(0xDFFF), L'a'}, replacement + "a"},
        {"the first pair",
         {unit(0xD800), unit(0xDC00)},
         kUtf16 ? "\xf0\x90\x80\x80" : replacement + replacement},
        {"the last pair",
         {unit(0xDBFF), unit(0xDFFF)},
         kUtf16 ? "\xf4\x8f\xbf\xbf" : replacement + replacement},
    };
    // A 2-byte unit cannot hold these values: 0x110000 would be cut to 0.
    if constexpr (!kUtf16)
    {
        cases.push_back({"above U+10FFFF", {unit(0x110000), L'a'}, replacement + "a"});
        // Where wchar_t is signed and 32 bits wide this unit is -1, which a signed range check
        // would mistake for a small character.
        cases.push_back({"the largest unit", {unit(0xFFFFFFFF)}, replacement});
    }
    for (const Case& c : cases)
    {
        EXPECT_EQ(ToUtf8(c.wide), c.utf8) << c.name;
    }
}

} // namespace
} // namespace zavo
