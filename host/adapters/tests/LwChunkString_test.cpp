// The 6-bit number text of polygon tags: exact characters, reads of bad
// texts, and round trips of random values.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "host/adapters/LwChunkString.h"

namespace LwChunkStringTest {
namespace {

// Bytes go through uint8_t so that a character above 127 gives 128 to 255, not a negative code
// where char is signed. The terminator lies outside Length and is left out.
std::vector<int> Codes(const LWChunkString& s) {
    std::vector<int> out;
    for (int i = 0; i < s.Length(); ++i)
        out.push_back(int(uint8_t(s[i])));
    return out;
}

std::vector<int> IntCodes(uint32_t v) {
    LWChunkString s;
    s.ChunkWriteInt(v);
    return Codes(s);
}

std::vector<int> DoubleCodes(double v) {
    LWChunkString s;
    s.ChunkWriteDouble(v);
    return Codes(s);
}

LWChunkString FromCodes(const std::vector<int>& codes) {
    std::string t;
    for (int c : codes)
        t.push_back(char(c));
    return LWChunkString(t.c_str());
}

// The eleven digits of a double's bit pattern.
std::vector<int> PatternCodes(uint64_t bits) {
    std::vector<int> out;
    // Low six bits come first, and the eleventh digit holds just the top four, since ten digits
    // cover 60 of the 64 bits. 0.5 has the pattern 0x3FE0000000000000: eight digits of 64, then
    // 96, 127 and 67.
    for (int k = 0; k < 11; ++k, bits >>= 6)
        out.push_back(64 + int(bits & 63));
    return out;
}

}  // namespace

// Up to 63 an int is one character, 64 plus the value. Above that a character of 32 plus the digit
// count leads and six-bit digits follow, lowest first: 4096 is 1 * 64 * 64, so 35 for three
// digits, then 64, 64, 65.
TEST(LwChunkString, IntegerCharacters) {
    struct Case {
        uint32_t v;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {0, {64}},
        {1, {65}},
        {63, {127}},
        {64, {34, 64, 65}},
        {4095, {34, 127, 127}},
        {4096, {35, 64, 64, 65}},
        {(1u << 30) - 1, {37, 127, 127, 127, 127, 127}},
        {1u << 30, {38, 64, 64, 64, 64, 64, 65}},
        // -1 and every negative int go as their unsigned pattern: six digits.
        {0xFFFFFFFFu, {38, 127, 127, 127, 127, 127, 67}},
        {uint32_t(-64), {38, 64, 127, 127, 127, 127, 67}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(IntCodes(c.v), c.codes);
        EXPECT_EQ(LWChunkString::IntChars(c.v), int(c.codes.size()));
        LWChunkString s = FromCodes(c.codes);
        int got = 0;
        ASSERT_TRUE(s.ChunkReadInt(got));
        EXPECT_EQ(uint32_t(got), c.v);
        EXPECT_EQ(s.pos, int(c.codes.size()));
    }
}

// The same number has different characters by type: 1 is 65 as an int in nurb but 33 as a double
// in the knots and weights, so a reader has to ask for the type that was written.
TEST(LwChunkString, CubicSegmentTags) {
    // One segment of four points, clamped knots 0,0,0,0,1,1,1,1, weights 1.
    LWChunkString nurb, nknt, nwgt;
    nurb.ChunkWriteInt(1);
    nurb.ChunkWriteInt(4);
    nknt.ChunkWriteInt(3);
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
        nknt.ChunkWriteDouble(k);
    for (int i = 0; i < 4; ++i)
        nwgt.ChunkWriteDouble(1.0);
    EXPECT_EQ(Codes(nurb), (std::vector<int>{65, 68}));
    EXPECT_EQ(Codes(nknt), (std::vector<int>{67, 32, 32, 32, 32, 33, 33, 33, 33}));
    EXPECT_EQ(Codes(nwgt), (std::vector<int>{33, 33, 33, 33}));
    // One terminator after the last value.
    EXPECT_EQ(nknt.Count(), 10);
    EXPECT_EQ(nknt.Data()[9], 0);
}

// Whole numbers 0 to 31 take the codes 32 to 63, below the digits at 64 to 127, so the first
// character alone tells a short double from an eleven-digit one. 32.0 is the first whole number
// that needs the pattern.
TEST(LwChunkString, DoubleCharacters) {
    for (int i = 0; i <= 31; ++i)
        EXPECT_EQ(DoubleCodes(double(i)), std::vector<int>{32 + i}) << i;
    // Not a small whole number: the eleven-digit pattern.
    for (double x :
         {0.5, 32.0, -1.0, 31.5, 1e-300, -std::numeric_limits<double>::infinity(), 4294967296.0 + 3})
        EXPECT_EQ(DoubleCodes(x), PatternCodes(std::bit_cast<uint64_t>(x))) << x;
    // Negative zero is written as 0 and reads back as plain 0.
    EXPECT_EQ(DoubleCodes(-0.0), std::vector<int>{32});
    LWChunkString s = FromCodes(DoubleCodes(-0.0));
    double x = 1;
    ASSERT_TRUE(s.ChunkReadDouble(x));
    EXPECT_EQ(x, 0.0);
    // 0.0 and -0.0 compare equal, so the sign needs a test of its own.
    EXPECT_FALSE(std::signbit(x));
}

TEST(LwChunkString, DoubleReadsOfEdgePatterns) {
    // A NaN pattern fails, quiet or signalling.
    for (uint64_t nan : {std::bit_cast<uint64_t>(std::numeric_limits<double>::quiet_NaN()),
                         uint64_t(0x7FF0000000000001ull), uint64_t(0xFFF8000000000000ull)}) {
        LWChunkString s = FromCodes(PatternCodes(nan));
        double x = 0;
        EXPECT_FALSE(s.ChunkReadDouble(x));
    }
    // Bits above the low four of the eleventh digit fall off the top.
    const double v = -2.75;
    std::vector<int> codes = PatternCodes(std::bit_cast<uint64_t>(v));
    // The eleventh digit of -2.75 is 76, for the top bits 1100. Setting 0x30 makes it 124, still a
    // valid digit within 64 to 127, and with its lowest bit placed at bit 60 only the same four
    // bits fit.
    codes[10] |= 0x30;
    LWChunkString s = FromCodes(codes);
    double x = 0;
    ASSERT_TRUE(s.ChunkReadDouble(x));
    EXPECT_EQ(x, v);
    EXPECT_EQ(s.pos, 11);
}

TEST(LwChunkString, ReadsOfMalformedTexts) {
    struct Case {
        const char* what;
        std::vector<int> codes;
        bool intOk;
        uint32_t intValue;
        bool doubleOk;
    };
    // Each text is tried as an int and as a double, since the first character means different
    // things: 34 announces two int digits but is the whole double 2, so a bad second digit fails
    // just the int read. In the pattern rows the leading 64 is a complete int 0, and only the
    // double needs all eleven digits.
    const Case cases[] = {
        // One digit behind the length character 33: writers never make it.
        {"length 33", {33, 70}, true, 6, true},
        {"length 33 zero digit", {33, 64}, true, 0, true},
        {"space is no int", {32}, false, 0, true},
        {"control byte", {31}, false, 0, false},
        {"high byte", {200}, false, 0, false},
        // As doubles these start with the small whole numbers 2 and 4.
        {"digit above 127", {34, 64, 200}, false, 0, true},
        {"digit below 64", {34, 64, 63}, false, 0, true},
        {"too few digits", {36, 64, 64, 64}, false, 0, true},
        {"pattern digit above 127", {64, 64, 64, 64, 64, 200, 64, 64, 64, 64, 64}, true, 0, false},
        {"pattern digit below 64", {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 63}, true, 0, false},
        {"double of 10 digits", {64, 64, 64, 64, 64, 64, 64, 64, 64, 64}, true, 0, false},
        // 31 digits: those past the sixth lie above 32 bits.
        {"length 63",
         {63,  65,  64,  64,  64,  64,  64,  127, 127, 127, 127, 127, 127, 127, 127, 127,
          127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127},
         true,
         1,
         true},
        {"empty", {}, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LWChunkString a = FromCodes(c.codes);
        int i = -7;
        EXPECT_EQ(a.ChunkReadInt(i), c.intOk);
        if (c.intOk) {
            EXPECT_EQ(uint32_t(i), c.intValue);
        }
        LWChunkString b = FromCodes(c.codes);
        double d = 0;
        EXPECT_EQ(b.ChunkReadDouble(d), c.doubleOk);
    }
    // Count 0 (no buffer) reads nothing.
    LWChunkString none;
    int i = 0;
    double d = 0;
    float f = 0;
    EXPECT_FALSE(none.ChunkReadInt(i));
    EXPECT_FALSE(none.ChunkReadDouble(d));
    EXPECT_FALSE(none.ChunkReadFloat(f));
}

TEST(LwChunkString, PositionsAndUsability) {
    LWChunkString s;
    s.ChunkWriteInt(5);
    s.ChunkWriteInt(700);
    int v = 0;
    // 5 takes one character, so 700 starts at 1. It is 10 * 64 + 60, written 34, 124, 74, which
    // leaves the position at 4, the end of the text.
    int at = 1;
    ASSERT_TRUE(s.ChunkReadInt(v, at));
    EXPECT_EQ(v, 700);
    EXPECT_EQ(at, 4);
    EXPECT_EQ(s.pos, 0);  // the given position moved, not the text's
    // 4 is the end itself and 5 lies past the terminator; the far values, negative or large, must
    // be refused rather than used as an index.
    for (int bad : {-1, -1000, 4, 5, 1 << 30}) {
        at = bad;
        EXPECT_FALSE(s.ChunkReadInt(v, at)) << bad;
        double d;
        at = bad;
        EXPECT_FALSE(s.ChunkReadDouble(d, at)) << bad;
    }
    // A text whose last byte is not its terminator is not read.
    LWChunkString u = s;
    // Only the copy is damaged: s is read again below and must still be whole.
    u.Data()[u.Count() - 1] = 'A';
    at = 0;
    EXPECT_FALSE(u.ChunkReadInt(v, at));
    // Reset empties and rewinds.
    ASSERT_TRUE(s.ChunkReadInt(v));
    EXPECT_EQ(s.pos, 1);
    s.Reset();
    EXPECT_EQ(s.pos, 0);
    EXPECT_EQ(s.Count(), 0);
    s.ChunkWriteInt(9);
    ASSERT_TRUE(s.ChunkReadInt(v));
    EXPECT_EQ(v, 9);
}

// 0.1 is stored as an eleven-digit double and rounded to float on reading, so the result must
// equal float(0.1), not 0.1. The last read finds the text used up.
TEST(LwChunkString, FloatIsTheDoubleConverted) {
    LWChunkString s;
    s.ChunkWriteDouble(0.1);
    s.ChunkWriteDouble(7);
    float f = 0;
    ASSERT_TRUE(s.ChunkReadFloat(f));
    EXPECT_EQ(f, float(0.1));
    ASSERT_TRUE(s.ChunkReadFloat(f));
    EXPECT_EQ(f, 7.0f);
    EXPECT_FALSE(s.ChunkReadFloat(f));
}

namespace {

struct Value {
    bool isInt;
    uint32_t i;
    double d;
};

// NaN never comes out, since its read fails and would break the round trip; infinities do. Two of
// the six outcomes fall to the default range.
double RandomDouble(std::mt19937_64& rng) {
    switch (rng() % 6) {
        case 0:
            // 0 to 39, so that both sides of the change from one character at 31 to eleven at 32
            // turn up.
            return double(rng() % 40);  // many small whole numbers
        case 1: {
            // any finite pattern, denormals included
            double x;
            do
                x = std::bit_cast<double>(uint64_t(rng()));
            while (!std::isfinite(x));
            return x;
        }
        case 2:
            return std::bit_cast<double>(uint64_t(rng() % (1ull << 52)));  // denormal
        case 3: {
            // 31.0 + 1e-14 is a near miss: doubles there are about 3.6e-15 apart, so it differs
            // from 31 and must take eleven digits.
            const double special[] = {std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::lowest(),
                                      std::numeric_limits<double>::denorm_min(),
                                      -std::numeric_limits<double>::denorm_min(),
                                      31.0 + 1e-14,
                                      -0.5};
            return special[rng() % std::size(special)];
        }
        default:
            return std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
    }
}

uint32_t RandomInt(std::mt19937_64& rng) {
    const int bits = int(rng() % 33);
    // Keeping the top bits of the draw gives a value below 2 to the power bits, so short and long
    // ints both turn up often. 0 bits is split off because shifting a 64-bit value by 64 is
    // undefined.
    return bits == 0 ? 0u : uint32_t(rng() >> (64 - bits));
}

std::vector<Value> RandomValues(std::mt19937_64& rng, int n) {
    std::vector<Value> vals;
    for (int k = 0; k < n; ++k) {
        if (rng() % 2)
            vals.push_back({true, RandomInt(rng), 0});
        else
            vals.push_back({false, 0, RandomDouble(rng)});
    }
    return vals;
}

LWChunkString Write(const std::vector<Value>& vals) {
    LWChunkString s;
    for (const Value& v : vals) {
        if (v.isInt)
            s.ChunkWriteInt(v.i);
        else
            s.ChunkWriteDouble(v.d);
    }
    return s;
}

// Reads the values in order; the number read before the first failure.
int ReadBack(LWChunkString& s, const std::vector<Value>& vals, bool expectSame) {
    for (size_t k = 0; k < vals.size(); ++k) {
        if (vals[k].isInt) {
            int i = 0;
            if (!s.ChunkReadInt(i))
                return int(k);
            if (expectSame) {
                EXPECT_EQ(uint32_t(i), vals[k].i);
            }
        } else {
            double d = 0;
            if (!s.ChunkReadDouble(d))
                return int(k);
            if (expectSame) {
                // Compared by bits, which tells -0.0 from 0.0 where == would not. A written zero
                // of either sign reads back as plain 0, hence the expected side is made 0.0 first.
                EXPECT_EQ(std::bit_cast<uint64_t>(d),
                          std::bit_cast<uint64_t>(vals[k].d == 0 ? 0.0 : vals[k].d));
            }
        }
    }
    return int(vals.size());
}

}  // namespace

TEST(LwChunkString, RandomRoundTrips) {
    std::mt19937_64 rng(29);
    for (int round = 0; round < 200; ++round) {
        const std::vector<Value> vals = RandomValues(rng, 1 + int(rng() % 60));
        LWChunkString s = Write(vals);
        int chars = 0;
        // IntChars and DoubleChars must predict what the writers append, so their sum is held
        // against the real length.
        for (const Value& v : vals)
            chars += v.isInt ? LWChunkString::IntChars(v.i) : LWChunkString::DoubleChars(v.d);
        ASSERT_EQ(s.Length(), chars);
        ASSERT_EQ(int(std::strlen(s.GetString())), chars);  // no zero byte inside
        ASSERT_EQ(ReadBack(s, vals, true), int(vals.size()));
        // Nothing is left to read.
        int i;
        EXPECT_FALSE(s.ChunkReadInt(i));
    }
}

TEST(LwChunkString, EveryTruncationFailsCleanly) {
    std::mt19937_64 rng(7);
    for (int round = 0; round < 20; ++round) {
        const std::vector<Value> vals = RandomValues(rng, 12);
        const LWChunkString whole = Write(vals);
        for (int cut = 0; cut < whole.Length(); ++cut) {
            // Exactly cut characters in a buffer of their own, so a read past
            // the end is caught.
            LWChunkString part(std::string(whole.GetString(), size_t(cut)).c_str());
            // The last character belongs to the last value, so with even one gone at least that
            // value must fail to read; at cut 0 none can succeed.
            EXPECT_LT(ReadBack(part, vals, false), int(vals.size())) << "cut " << cut;
        }
    }
}

}  // namespace LwChunkStringTest
