// Windows-1251 <-> UTF-8 conversion.
#include "platform/system/cp1251.h"

#include <gtest/gtest.h>

#include <string>

#if __has_include(<iconv.h>)
#include <iconv.h>
#endif

namespace brimto {

namespace {

// Checks the conversion between UTF-8 and Windows-1251, first with hand-written texts and then
// byte by byte over the code page. The first table holds pairs that must convert into each other;
// the second holds UTF-8 that loses characters or broken bytes on the way, so it is checked in one
// direction. The byte loops then compare the two converters with each other and, where iconv is
// present outside Windows, with the C library. Bytes are written as hex escapes, so the
// expectations do not depend on the encoding of the source.
struct RoundTrip {
  const char* name;
  std::string utf8;
  std::string cp1251;
};

class Cp1251RoundTrip : public testing::TestWithParam<RoundTrip> {};

// Each direction is held against a fixed text, not against the result of the other, so two errors
// that cancel each other out still show.
TEST_P(Cp1251RoundTrip, ConvertsBothWays) {
  const RoundTrip& c = GetParam();
  EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251);
  EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8);
}

// The NUL case gives explicit lengths (4 bytes in, 3 out), because a string built from a plain
// literal would end at the NUL. The last argument turns the name field into the test's name, so a
// name must be unique in its suite and hold nothing but letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, Cp1251RoundTrip,
    testing::Values(RoundTrip{"Empty", "", ""}, RoundTrip{"Ascii", "Player!!! 1000000", "Player!!! 1000000"},
                    RoundTrip{"Cyrillic",
                              "\xD0\xA1\xD1\x82\xD0\xB0\xD0\xB2\xD0\xBA\xD0\xB0:", "\xD1\xF2\xE0\xE2\xEA\xE0:"},
                    RoundTrip{"IoBothCases", "\xD0\x81\xD1\x91", "\xA8\xB8"},
                    RoundTrip{"NumeroSign", "\xE2\x84\x96 1", "\xB9 1"},
                    RoundTrip{"EuroDjeAndQuotes", "\xE2\x82\xAC\xD0\x82\xE2\x80\x9C\xE2\x80\x9D", "\x88\x80\x93\x94"},
                    RoundTrip{"UkrainianAndBelarusian", "\xD2\x90\xD1\x97\xD1\x9E", "\xA5\xBF\xA2"},
                    RoundTrip{"EmbeddedNul", std::string("a\0\xD0\x96", 4), std::string("a\0\xC6", 3)}),
    [](const testing::TestParamInfo<RoundTrip>& p) { return std::string(p.param.name); });

struct Dropped {
  const char* name;
  std::string utf8;
  std::string cp1251;
};

class Utf8Dropped : public testing::TestWithParam<Dropped> {};

TEST_P(Utf8Dropped, KeepsOnlyWhatWindows1251Holds) { EXPECT_EQ(Utf8ToCp1251(GetParam().utf8), GetParam().cp1251); }

// Where a "b" follows an escape the literal is split, since \x80b would be read as one escape. In
// TruncatedBeforeValid the first D0 has no continuation byte and is dropped alone; reading resumes
// at the second D0, which with 96 gives U+0416, byte C6. C0 AF is a two-byte form of "/", ED A0 80
// would be U+D800, and F4 90 80 80 would be U+110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(Inputs, Utf8Dropped,
                         testing::Values(Dropped{"Emoji",
                                                 "a\xF0\x9F\x98\x80"
                                                 "b",
                                                 "ab"},
                                         Dropped{"Cjk", "\xE5\x90\x8D\xD0\xAF", "\xDF"},
                                         Dropped{"InvalidByte",
                                                 "a\xFF"
                                                 "b",
                                                 "ab"},
                                         Dropped{"StrayContinuation", "\x80z", "z"},
                                         Dropped{"TruncatedAtEnd", "a\xD0", "a"},
                                         Dropped{"TruncatedBeforeValid", "\xD0\xD0\x96", "\xC6"},
                                         Dropped{"Overlong",
                                                 "\xC0\xAF"
                                                 "x",
                                                 "x"},
                                         Dropped{"Surrogate",
                                                 "\xED\xA0\x80"
                                                 "x",
                                                 "x"},
                                         Dropped{"AboveUnicode",
                                                 "\xF4\x90\x80\x80"
                                                 "x",
                                                 "x"}),
                         [](const testing::TestParamInfo<Dropped>& p) { return std::string(p.param.name); });

TEST(Cp1251, EveryAssignedByteSurvivesTheRoundTrip) {
  // Starts at 1; the NUL byte is covered by the EmbeddedNul row.
  for (int b = 1; b < 256; ++b) {
    if (b == 0x98) continue;  // the one unassigned byte of the code page
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = Cp1251ToUtf8(byte);
    ASSERT_FALSE(utf8.empty()) << "byte " << b;
    // A byte below 0x80 is its own UTF-8; one from the upper half must take at least two bytes.
    EXPECT_EQ(utf8.size() == 1, b < 0x80) << "byte " << b;
    EXPECT_EQ(Utf8ToCp1251(utf8), byte) << "byte " << b;
  }
}

TEST(Cp1251, TheUnassignedByteIsSkipped) { EXPECT_EQ(Cp1251ToUtf8("a\x98z"), "az"); }

#if __has_include(<iconv.h>) && !defined(_WIN32)
// The code page's table against the C library's own, byte by byte.
TEST(Cp1251, EveryByteConvertsAsTheSystemsIconvDoes) {
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  // iconv_open reports failure as -1 cast to the descriptor type, not as null; the test must stop
  // here, since the loop needs a valid descriptor.
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int b = 1; b < 256; ++b) {
    char in[1] = {static_cast<char>(b)};
    char out[8];
    char* src = in;
    char* dst = out;
    // iconv moves both pointers and lowers both counts, so they are set anew for each byte; the
    // distance from out to dst is then the length written.
    std::size_t srcLeft = 1, dstLeft = sizeof out;
    const bool converted = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1);
    // A byte that iconv refuses is expected to be skipped, which for a text of one byte means an
    // empty result.
    const std::string expected = converted ? std::string(out, static_cast<std::size_t>(dst - out)) : std::string();
    EXPECT_EQ(Cp1251ToUtf8(std::string(1, static_cast<char>(b))), expected) << "byte " << b;
  }
  iconv_close(cd);
}
#endif

}  // namespace

}  // namespace brimto
