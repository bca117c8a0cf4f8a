/*
 * Checks CompileSensorText, which turns the hex tokens of a text held in a byte buffer into bytes
 * written over the start of that same buffer, and CompileIspIqText, which compiles the part after
 * the IQ marker into a table of its own. The compile helper copies the text into a buffer and
 * compiles it there. Each test can then compare the compiled prefix, the 0xFF fill behind it, the
 * defect table count and, on failure, that the text was left as it was.
 */
#include "sources/SensorText.h"

#include "params/TestData.h"

#include <gtest/gtest.h>
#include <string>

namespace tindrel {
namespace {

using test::Bytes;

// Keeps the result with the buffer it was compiled in, since the compile writes its bytes over the
// text.
struct Compiled {
    SensorTextCompile result;
    Bytes buffer;
    // The bytes the tokens gave.
    Bytes bytes() const {
        return Bytes(buffer.begin(),
                     buffer.begin() + static_cast<std::ptrdiff_t>(result.byteCount));
    }
};

Compiled compile(const std::string& text) {
    // The buffer holds one byte per character, so its size equals the text's length.
    Compiled compiled{{}, Bytes(text.begin(), text.end())};
    compiled.result = CompileSensorText(compiled.buffer);
    return compiled;
}

struct TokenCase {
    const char* name;
    std::string text;
    Bytes bytes;
};

// The hash cases show that '#' is no comment when the character two after it is X or S, or three
// after it is U or W, in exact case. A line starting "#SW_ISP_IQ_Setting" is a comment. From a "#
// XU Information" marker in any letter case up to that IQ marker, or to the end of the text, no
// tokens count.
class SensorTextTokens : public ::testing::TestWithParam<TokenCase> {};

// The buffer must keep the text's length, everything past byteCount must be erased to 0xFF, and
// text without a defect marker gives no defect tables.
TEST_P(SensorTextTokens, GiveTheirBytesAndErasedBytesBehind) {
    const TokenCase& c = GetParam();
    const Compiled compiled = compile(c.text);
    ASSERT_TRUE(compiled.result.status) << c.text;
    EXPECT_EQ(compiled.bytes(), c.bytes) << c.text;
    EXPECT_EQ(compiled.buffer.size(), c.text.size());
    EXPECT_TRUE(
        test::FilledWith(std::span(compiled.buffer).subspan(compiled.result.byteCount), 0xFF));
    EXPECT_EQ(compiled.result.defectTableCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SensorTextTokens,
    ::testing::Values(
        TokenCase{"DigitPairs", "0x10, 0x2, 0xAB; 0xCD", {0x10, 0xAB}},
        TokenCase{"LongToken", "0x1234,0xff,", {0x12, 0x34, 0xFF}},
        TokenCase{"OddDigitsKeepTheirPairs", "0x123 0x4567f", {0x12, 0x45, 0x67}},
        TokenCase{"SingleDigitAlone", "0x50x12", {0x05, 0x12}},
        TokenCase{"SingleDigitAtTheEnd", "0x7", {0x07}},
        TokenCase{"UpperCaseXIsNoToken", "0X12 0x34", {0x34}},
        TokenCase{"LineCommentsEndAtTheLineBreak",
                  "0x01 // 0x02\r\n0x03 ; 0x04\n0x05 # 0x06\r0x07",
                  {0x01, 0x03, 0x05, 0x07}},
        TokenCase{"BlockCommentAcrossLines", "0x01 /* 0x02\r\n 0x03 */ 0x04", {0x01, 0x04}},
        TokenCase{"TokenRightAfterABlockComment", "/* c */0x12 /* cc */0x34", {0x12, 0x34}},
        TokenCase{"CommentsInsideLineCommentsAreNot", "; /* \r\n0x01 // */\r\n0x02", {0x01, 0x02}},
        TokenCase{"HashKeptForXTwoOn", "# X 0x11", {0x11}},
        TokenCase{"HashKeptForSTwoOn", "# S 0x12", {0x12}},
        TokenCase{"HashKeptForUThreeOn", "#abU 0x13", {0x13}},
        TokenCase{"HashKeptForWThreeOn", "#abW 0x14", {0x14}},
        TokenCase{"HashExceptionsAreExactCase", "# x 0x15\n#abu 0x16\n0x17", {0x17}},
        TokenCase{"IspIqMarkerLineIsAComment", "#SW_ISP_IQ_Setting 0x16\r\n0x17", {0x17}},
        TokenCase{"XuBlockEndsAtTheIspIqMarker",
                  "0x01\r\n# XU Information\r\n0x02, 0x03\r\n#SW_ISP_IQ_Setting\r\n0x04",
                  {0x01, 0x04}},
        TokenCase{"XuMarkersIgnoreLetterCase",
                  "0x01 # Xu INFORMATION 0x02 #sw_isp_iq_setting 0x05",
                  {0x01, 0x05}},
        TokenCase{"XuBlockWithoutEndRunsToTheEnd", "0x01 # XU Information 0x02\r\n0x03", {0x01}}));

TEST(SensorTextCompile, BrokenBlockCommentsFailAndLeaveTheBuffer) {
    struct Case {
        std::string text;
        SourceFailure failure;
    };
    const Case cases[] = {
        {"0x01 /* 0x02", TimingMessage::FileMissClose},
        {"0x01 /*/ 0x02", TimingMessage::FileMissClose},
        {"0x01 */ 0x02", TimingMessage::FileMissOpen},
        {"/* a */ 0x01 */", TimingMessage::FileMissOpen},
    };
    for (const auto& c : cases) {
        const Compiled compiled = compile(c.text);
        ASSERT_FALSE(compiled.result.status) << c.text;
        EXPECT_EQ(compiled.result.status.failure(), c.failure) << c.text;
        EXPECT_EQ(compiled.buffer, Bytes(c.text.begin(), c.text.end())) << c.text;
    }
}

// After "[DefectPixel]" the first token is a count. The section needs one line ending in four 0xff
// tokens per table, and there is one table more than the count: count 0 needs one line, count 1
// needs two. Lines before the marker, commented terminators and longer tokens such as 0xffff do
// not count. A 17-digit count is refused rather than overflowing.
TEST(SensorTextCompile, DefectPixelCountNeedsThatManyTerminatorLines) {
    struct Case {
        const char* name;
        std::string text;
        int count; // 0: the compile fails with the file format error
    };
    // Mixed letter case shows the 0xff tokens match regardless of case.
    const std::string terminator = "0xff, 0xff, 0xFF, 0xfF,";
    const Case cases[] = {
        {"TwoTablesTwoLines",
         "0x01\r\n[DefectPixel]\r\n0x01, 0x00, " + terminator + "\r\n0x02, " + terminator, 2},
        {"CountZeroIsOneTable", "[DefectPixel]\r\n0x00, 0x00, " + terminator, 1},
        {"OneLineShort", "[DefectPixel]\r\n0x01, 0x00, " + terminator + "\r\n0x02, 0xff", 0},
        {"LinesBeforeTheMarkerDoNotCount",
         terminator + "\r\n[DefectPixel]\r\n0x01, 0x00, " + terminator, 0},
        {"CommentedTokensDoNotCount", "[DefectPixel]\r\n0x01 " + terminator + "\r\n; " + terminator,
         0},
        {"LongTokensAreNotFfTokens", "[DefectPixel]\r\n0x00 0xffff 0xffff", 0},
        {"CountReadBehindACommentWithAnX",
         "[DefectPixel] ; max\r\n0x01 " + terminator + "\r\n" + terminator, 2},
        {"HugeCountIsBoundedAndRefused", "[DefectPixel]\r\n0xfffffffffffffffff " + terminator, 0},
    };
    for (const auto& c : cases) {
        const Compiled compiled = compile(c.text);
        // A refused section fails with FileFormatError and leaves the text unchanged.
        if (c.count == 0) {
            ASSERT_FALSE(compiled.result.status) << c.name;
            EXPECT_EQ(compiled.result.status.failure(),
                      SourceFailure{SourceMessage::FileFormatError});
            EXPECT_EQ(compiled.buffer, Bytes(c.text.begin(), c.text.end())) << c.name;
        } else {
            ASSERT_TRUE(compiled.result.status) << c.name;
            EXPECT_EQ(compiled.result.defectTableCount, c.count) << c.name;
        }
    }
}

// The 5 bytes before the marker come first, then the 8 of the table starting with its count token,
// 13 in all; the marker itself gives none.
TEST(SensorTextCompile, DefectCountTokenIsTheFirstByteOfItsTable) {
    const Compiled compiled = compile("0x10 0xff 0xff 0xff 0xff\r\n[DefectPixel]\r\n"
                                      "0x00, 0x00, 0x12, 0x34, 0xff, 0xff, 0xff, 0xff");
    ASSERT_TRUE(compiled.result.status);
    EXPECT_EQ(compiled.result.defectTableCount, 1);
    EXPECT_EQ(compiled.bytes(), (Bytes{0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x12, 0x34, 0xFF,
                                       0xFF, 0xFF, 0xFF}));
}

// The table receives the bytes compiled from after the marker, found in any letter case, then
// 0xFF. Text without the marker, or a failing compile, leaves the table as it was.
TEST(SensorTextCompile, IspIqTableIsTheTextFromItsMarker) {
    const std::string text = "0x01, 0xff, 0xff, 0xff, 0xff\r\n#sw_isp_iq_setting\r\n0x22, 0x33";
    // 0xEE marks every byte so that any write shows.
    Bytes iq(0x1000, 0xEE);
    ASSERT_TRUE(CompileIspIqText(Bytes(text.begin(), text.end()), iq));
    EXPECT_EQ(iq[0], 0x22);
    EXPECT_EQ(iq[1], 0x33);
    EXPECT_TRUE(test::FilledWith(std::span(iq).subspan(2), 0xFF));

    Bytes untouched(0x1000, 0xEE);
    const std::string plain = "0x01, 0x02";
    ASSERT_TRUE(CompileIspIqText(Bytes(plain.begin(), plain.end()), untouched));
    EXPECT_TRUE(test::FilledWith(untouched, 0xEE));

    const std::string broken = "0x01 #SW_ISP_IQ_Setting\r\n/* 0x22";
    const SourceStatus failed = CompileIspIqText(Bytes(broken.begin(), broken.end()), untouched);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.failure(), SourceFailure{TimingMessage::FileMissClose});
    EXPECT_TRUE(test::FilledWith(untouched, 0xEE));
}

// An IQ part longer than the section gives the section's first 0x1000 compiled bytes.
TEST(SensorTextCompile, IspIqTableIsCutToTheSection) {
    std::string text = "#SW_ISP_IQ_Setting\r\n";
    for (int i = 0; i < 0x1100; ++i)
        text += "0x5a,";
    // 0x1100 tokens are 0x100 more than the table holds, yet the compile succeeds.
    Bytes iq(0x1000, 0xEE);
    ASSERT_TRUE(CompileIspIqText(Bytes(text.begin(), text.end()), iq));
    EXPECT_TRUE(test::FilledWith(iq, 0x5A));
}

} // namespace
} // namespace tindrel
