// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The record encoder and the texts of the score exchange.
#include "online/record_encoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "online/score_record.h"
#include "online_config.h"

namespace {

// Builds the expected encoding from alphabet positions, so the tests state 5-bit values rather
// than the alphabet's characters.
std::string Symbols(std::initializer_list<int> positions) {
  std::string s;
  for (const int p : positions) s.push_back(SymbolAlphabet[static_cast<size_t>(p)]);
  return s;
}

TEST(SymbolAlphabet, HoldsThirtyTwoDistinctLettersOrDigits) {
  // Thirty-two symbols give each one exactly five bits, and letters and digits need no escaping in
  // a query.
  ASSERT_EQ(SymbolAlphabet.size(), 32u);
  const std::set<char> distinct(SymbolAlphabet.begin(), SymbolAlphabet.end());
  EXPECT_EQ(distinct.size(), 32u);
  for (const char c : SymbolAlphabet) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << c;
}

TEST(EncodeRecord, FiveCharactersGiveEightSymbolsMostSignificantBitFirst) {
  // Traced: t y p e = are 01110100 01111001 01110000 01100101 00111101, which split into fives as
  // 01110 10001 11100 10111 00000 11001 01001 11101, that is 14, 17, 28, 23, 0, 25, 9, 29.
  EXPECT_EQ(EncodeRecord("type="), Symbols({14, 17, 28, 23, 0, 25, 9, 29}));
}

TEST(EncodeRecord, ExtremeBytesMapToFirstAndLastSymbols) {
  // Five bytes are 40 bits, exactly eight groups: all zero bits give position 0 every time, and
  // all one bits give position 31.
  EXPECT_EQ(EncodeRecord(std::string(5, '\0')), std::string(8, SymbolAlphabet[0]));
  EXPECT_EQ(EncodeRecord(std::string(5, '\xff')), std::string(8, SymbolAlphabet[31]));
}

TEST(EncodeRecord, LengthNotAMultipleOfFivePadsZeroBitsInFront) {
  // One byte, 8 bits, gets two zero bits in front: 00 01000 001 -> 0, 8, ...
  // "A" = 01000001 -> 0001000001 -> groups 00010 00001 -> 2, 1.
  EXPECT_EQ(EncodeRecord("A"), Symbols({2, 1}));
  // Empty input has no bits and so no symbols, not even padding.
  EXPECT_EQ(EncodeRecord(""), "");
}

TEST(EncodeRecord, EverySymbolComesFromTheAlphabetAndIsAPlainQueryCharacter) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  const std::string encoded = EncodeRecord(all);  // 256 bytes, a multiple of 5 after the first
  // The 2048 bits round up to 410 groups of five; 410 times 5 is 2050, so two bits are padding.
  EXPECT_EQ(encoded.size(), (256 * 8 + 4) / 5);
  for (const char c : encoded) EXPECT_NE(SymbolAlphabet.find(c), std::string_view::npos) << c;
}

TEST(ScoreRecord, FortyOneCharactersGetFourZerosAndSeventyTwoSymbols) {
  // "type=0|name=|score=1|key=K|p=|add=|z=" plus a 4-character name: 41 characters.
  const std::string record = BuildScoreRecord("Abcd", 1, "K", "", "");
  EXPECT_EQ(record, "type=0|name=Abcd|score=1|key=K|p=|add=|z=0000");
  EXPECT_EQ(record.size(), 45u);
  // Padded to 45 characters, the record is 360 bits, which is exactly 72 symbols with no pad bits.
  EXPECT_EQ(EncodeRecord(record).size(), 72u);
}

TEST(ScoreRecord, ALengthAlreadyAMultipleOfFiveGetsNoZeros) {
  const std::string record = BuildScoreRecord("Abc", 7, "K", "", "");
  EXPECT_EQ(record, "type=0|name=Abc|score=7|key=K|p=|add=|z=");
  EXPECT_EQ(record.size() % 5, 0u);
}

TEST(ScoreRecord, FieldsInOrderWithEmptyNameAndCountryAndScoreZero) {
  EXPECT_EQ(BuildScoreRecord("", 0, MORV_RECORD_KEY, "T0k", ""),
            std::string("type=0|name=|score=0|key=") + MORV_RECORD_KEY + "|p=T0k|add=|z=");
  // Without the z value this record is 54 characters, and one zero brings it to 55.
  EXPECT_EQ(BuildScoreRecord("Ann", 123450, "K", "tok", "Norway"),
            "type=0|name=Ann|score=123450|key=K|p=tok|add=Norway|z=0");
}

TEST(ScoreRecord, BarsAndEqualSignsAreDroppedFromNameAndCountry) {
  const std::string record = BuildScoreRecord("a|key=Z", 5, "K", "t", "x=|y");
  // Only the part before z= is compared, since dropping characters changes the zeros that follow;
  // no field can be forged this way.
  EXPECT_EQ(record.substr(0, record.find("|z=")), "type=0|name=akeyZ|score=5|key=K|p=t|add=xy");
}

struct ReplyCase {
  const char* reply;
  bool accepted;
  const char* token;
};

class VersionReply : public testing::TestWithParam<ReplyCase> {};

TEST_P(VersionReply, AcceptanceAndToken) {
  const ReplyCase& c = GetParam();
  // Acceptance depends only on the first two characters being exactly OK, while the token is read
  // either way, so a refused reply can still yield one.
  EXPECT_EQ(VersionReplyAccepted(c.reply), c.accepted);
  // The token is the fifth bar-separated field and counts only when a bar ends it, so OK|a|b|c|T
  // and OK|||| both give an empty token.
  EXPECT_EQ(ServerToken(c.reply), c.token);
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionReply,
                         testing::Values(ReplyCase{"OK", true, ""},              // no "|": empty token
                                         ReplyCase{"ok|a|b|c|T|", false, "T"},   // lower case fails
                                         ReplyCase{" OK|a|b|c|T|", false, "T"},  // leading space fails
                                         ReplyCase{"O", false, ""},              // one character
                                         ReplyCase{"", false, ""},               // no reply at all
                                         ReplyCase{"OKAY", true, ""},            // only the first two count
                                         ReplyCase{"OK|a|b|c|T|x|y", true, "T"},
                                         ReplyCase{"OK|a|b|c|T|", true, "T"},
                                         ReplyCase{"OK|a|b|c|T", true, ""},  // T without a "|" after it
                                         ReplyCase{"OK|a|b", true, ""}, ReplyCase{"OK||||", true, ""},
                                         ReplyCase{"OK|1.0|MorvWorld|0|9f3a|", true, "9f3a"}),
                         // The reply spelt out ("OK|a|b" is OK_a_b), after the case's number.
                         [](const testing::TestParamInfo<ReplyCase>& p) {
                           // The index keeps names unique, and every character other than a letter
                           // or digit becomes an underscore, since test names allow no others.
                           std::string name = std::to_string(p.index) + "_";
                           for (const char* c = p.param.reply; *c != '\0'; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
                           return name;
                         });

}  // namespace
