/*
 * Checks a growable zero-terminated string and the path type that shares its text handling, from
 * construction and appending to formatting, comparison, wildcards, path joining and binary
 * storage. Cases mostly build a value, run one operation, then compare the text together with the
 * count, because the count includes the terminator and tells a string holding nothing (0) from an
 * empty text (1). Storage cases export into a memory block through a writer and import from it
 * through a reader, also with damaged bytes. Each test creates its own objects and shares no state
 * with the others, so they can run in any order.
 */
#include "foundation/DynamicString.h"

#include <gtest/gtest.h>

#include "foundation/ObjectArray.h"
#include "foundation/tests/BlockBytes.h"
#include "geometry/base/PRef.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace DynamicStringTest {

namespace {

using Str = DynamicString<char>;
using PathC = Path<char>;

// Goes through GetString, which yields "" for a string of count 0, and stops at the first zero
// byte. It therefore cannot tell nothing from an empty text, nor show bytes behind an embedded
// zero, so tests that care check Count or index the string as well.
std::string Text(const Str& s) {
    return std::string(s.GetString());
}

// --- construction, assignment, appending ------------------------------------

TEST(DynamicStringTest, CountIncludesTheTerminatorAndZeroMeansNothing) {
    Str s;
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.Capacity(), 0);
    EXPECT_STREQ(s.GetString(), "");

    s.SetString("");
    EXPECT_EQ(s.Count(), 1);
    Str none;
    // Cmp orders by text alone and sees no difference between count 1 and count 0, while IsEqual
    // keeps the two apart. Code that needs the distinction must not rely on Cmp being 0.
    EXPECT_EQ(s.Cmp(none), 0);
    EXPECT_FALSE(s.IsEqual(none));
    EXPECT_TRUE(none.IsEqual(Str()));

    s.SetString("hello");
    EXPECT_EQ(s.Count(), 6);
    EXPECT_EQ(s.Length(), 5);
    const int cap = s.Capacity();
    // Reset drops the text and even the terminator but keeps the buffer for reuse.
    s.Reset();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.Capacity(), cap);

    s.SetString("abc");
    // A null source clears to count 0, unlike "", which leaves a terminator and count 1.
    s.SetString(static_cast<const char*>(nullptr));
    EXPECT_EQ(s.Count(), 0);

    // Exactly n bytes, whatever they are.
    s.SetString("ab\0cd", 5);
    EXPECT_EQ(s.Count(), 6);
    EXPECT_EQ(s[3], 'c');
    EXPECT_EQ(s[5], 0);
    // An explicit length of 0 still writes the terminator, so this is an empty text rather than
    // nothing.
    s.SetString("xyz", 0);
    EXPECT_EQ(s.Count(), 1);

    // Sources inside the string's own buffer.
    s.SetString("abcdef");
    // The source overlaps the destination here: offset 2 of "abcdef" must give "cdef", then offset
    // 1 with length 2 gives "de". Freeing or overwriting the buffer before the source is read
    // would break this.
    s.SetString(s.GetString() + 2);
    EXPECT_EQ(Text(s), "cdef");
    s.SetString(s.GetString() + 1, 2);
    EXPECT_EQ(Text(s), "de");
    s.SetString(s);
    EXPECT_EQ(Text(s), "de");
    s.SetString(Str());
    EXPECT_EQ(s.Count(), 0);
}

TEST(DynamicStringTest, CopiesAreIndependent) {
    Str a("abc");
    Str b(a);
    b.SetString("x");
    EXPECT_EQ(Text(a), "abc");
    Str* c = a.Clone();
    EXPECT_EQ(Text(*c), "abc");
    // The clone has a buffer of its own, and the caller owns the returned object.
    EXPECT_NE(c->Data(), a.Data());
    delete c;
    EXPECT_EQ(Text(a + b), "abcx");
    EXPECT_EQ(Text(Str() + b), "x");
    Str d;
    d = a;
    EXPECT_EQ(Text(d), "abc");
    d = Str();
    EXPECT_EQ(d.Count(), 0);

    Str m(std::move(a));
    EXPECT_EQ(Text(m), "abc");
    // After a move the source holds neither text nor buffer, yet it stays usable: it is assigned
    // to again just below.
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 0);
    a = std::move(m);
    EXPECT_EQ(Text(a), "abc");
}

TEST(DynamicStringTest, AddString) {
    Str s;
    s.AddString(static_cast<const char*>(nullptr));
    // Appending an empty text to nothing adds no terminator, so the count stays 0, where
    // SetString("") would make it 1.
    s.AddString("");
    EXPECT_EQ(s.Count(), 0);
    s.AddString("a");
    EXPECT_EQ(s.Count(), 2);
    s.AddString("bc");
    EXPECT_EQ(Text(s), "abc");
    // Only one terminator survives an append: "a" counts 2, "bc" counts 3, and the result counts
    // 4.
    EXPECT_EQ(s.Count(), 4);
    EXPECT_GE(s.Capacity(), 4);

    // Appending itself, also when the buffer has to move.
    s.AddString(s);
    EXPECT_EQ(Text(s), "abcabc");
    s.AddString(s.GetString() + 4);
    EXPECT_EQ(Text(s), "abcabcbc");

    // Several pieces: texts, strings and paths; empty ones skipped.
    Str t;
    t.AddString(static_cast<const char*>(nullptr), Str(), "a", PathC("b/c"), Str(""), "", Str("d"));
    EXPECT_EQ(Text(t), "ab/cd");
    EXPECT_EQ(t.Count(), 6);
    Str u;
    // When every piece is empty the string stays at count 0.
    u.AddString(Str(), static_cast<const char*>(nullptr));
    EXPECT_EQ(u.Count(), 0);
}

TEST(DynamicStringTest, AddReservesTheStep) {
    Str s;
    // The second argument is room to reserve on growth, not a number of characters to add.
    // Starting from nothing, a step of 10 gives capacity 11, the extra one being for the
    // terminator.
    s.Add('x', 10);
    EXPECT_EQ(Text(s), "x");
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(s.Capacity(), 11);
    for (char c = 'a'; c < 'j'; ++c)
        s.Add(c, 1);
    EXPECT_EQ(Text(s), "xabcdefghi");
    EXPECT_EQ(s.Capacity(), 11);  // no growth while the reserve lasts
    // Ten characters and the terminator fill all 11 places, so this add has to grow the buffer,
    // and the step of 5 takes it to 16.
    s.Add('j', 5);
    EXPECT_EQ(s.Capacity(), 16);
    EXPECT_EQ(Text(s), "xabcdefghij");
}

// --- formatting ------------------------------------------------------------------

TEST(DynamicStringTest, PrintfTruncatesToTheBufferAndNeverShrinks) {
    Str s;
    // The return value is the length the full text would have, 6, even though only 4 characters
    // are kept. The capacity becomes the requested size plus one for the terminator.
    EXPECT_EQ(s.Printf(4, "%d", 123456), 6);
    EXPECT_EQ(Text(s), "1234");
    EXPECT_EQ(s.Count(), 5);
    EXPECT_EQ(s.Capacity(), 5);

    s.Printf(100, "%s", "x");
    EXPECT_EQ(s.Capacity(), 101);
    EXPECT_EQ(s.Printf(2, "%d", 123456), 6);  // the buffer is larger than asked
    EXPECT_EQ(Text(s), "123456");
    EXPECT_EQ(s.Capacity(), 101);

    // Arguments may be the string's own text.
    s.Printf(4, "ab");
    // Size 300 exceeds the capacity of 101, so the buffer must grow while both arguments still
    // point into the old one. The text has to be formatted before that buffer is released or
    // overwritten.
    s.Printf(300, "%s-%s", s.GetString(), s.GetString());
    EXPECT_EQ(Text(s), "ab-ab");

    std::string longText(600, 'q');
    Str l;
    EXPECT_EQ(l.Printf(1000, "%s!", longText.c_str()), 601);
    EXPECT_EQ(Text(l), longText + "!");

    // Cut to the buffer also when that is beyond the stack scratch.
    Str c;
    EXPECT_EQ(c.Printf(300, "%s", (longText + longText).c_str()), 1200);
    EXPECT_EQ(c.Count(), 301);
    EXPECT_EQ(Text(c), longText.substr(0, 300));

    Str a("x=");
    // The size limits the appended piece, not the whole text: "12345" is cut to "123" behind "x=",
    // and the return value is again the uncut length, here 5.
    EXPECT_EQ(a.PrintfAdd(3, "%d", 12345), 5);
    EXPECT_EQ(Text(a), "x=123");
    Str e;
    // 2.25 is exact in binary, so one decimal is a true tie, and the expected text has it rounded
    // to the even digit.
    e.PrintfAdd(8, "%.1f", 2.25);
    EXPECT_EQ(Text(e), "2.2");
}

TEST(DynamicStringTest, DebugTextsOfContainers) {
    Str s("old");
    DynamicArray<double> none;
    // An empty array leaves the previous text in place instead of writing "[0]" or clearing it.
    s.PrintfDAD(none);
    EXPECT_EQ(Text(s), "old");

    DynamicArray<double> d;
    d.Add(1.0, 2);
    d.Add(2.456, 2);
    s.PrintfDAD(d);
    EXPECT_EQ(Text(s), "[2] 1.00 2.46");

    DynamicArray<double> big;
    big.Add(-1.7976931348623157e308, 1);
    s.PrintfDAD(big);
    // The parts are "[1]", a space, the minus sign, 309 digits before the point, and ".00". This
    // is the longest text a double gives with two decimals, so any fixed number buffer must hold
    // it.
    EXPECT_EQ(s.Length(), 3 + 1 + 1 + 309 + 3);  // nothing cut

    DynamicArray<int> i;
    i.Add(-3, 1);
    s.PrintfDAI(i);
    EXPECT_EQ(Text(s), "[1] -3");

    DynamicArray<Interval> iv;
    iv.Add(Interval(0, 3), 2);
    iv.Add(Interval(5, 1), 2);
    s.PrintfINTR(iv);
    EXPECT_EQ(Text(s), "[2] 0(3) 5(1)");

    ObjectArray<PntPw4<double>> refs;
    refs.ReAlloc(3);
    refs[0].pnt = 4;
    refs[0].pw.w = 1;
    refs[1].pnt = 7;
    refs[1].pw.w = 0.5;
    refs[1].uv = Interval(2, 3);
    refs[2].uv = Interval(0, 0);  // names no entries
    refs[2].pw.w = 1;
    // A weight of 1 is left out, while 0.5 appears as <0.50>. The interval (2, 3) is added as
    // -2(3), whereas (0, 0) adds nothing. The last entry's pnt is not set here and prints as -1.
    s.PrintfArrPREF(refs);
    EXPECT_EQ(Text(s), "[3]  4  7<0.50>-2(3)   -1");

    ObjectGrid<PntPw4<double>> grid;
    grid.Alloc(2, 3);
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 3; ++v) {
            grid.ItemM(u, v).pnt = 10 * u + v;
            grid.ItemM(u, v).pw.w = 1;
        }
    s.SetString("col:");
    // Unlike the array printers above, this one appends to the existing text. The index picks the
    // second grid dimension: column 2 holds 10 * 0 + 2 and 10 * 1 + 2, hence 2 and 12.
    s.PrintfGArrPREF(grid, 2);
    EXPECT_EQ(Text(s), "col:  2  12");
    // With three columns, 3 and -1 are both out of range, and the text must stay as it was.
    s.PrintfGArrPREF(grid, 3);
    s.PrintfGArrPREF(grid, -1);
    EXPECT_EQ(Text(s), "col:  2  12");

    // PrintfDAV2 accepts this local struct, so it is not tied to one particular vector class.
    struct V2 {
        double x, y;
    };
    DynamicArray<V2> v;
    v.Add(V2{1, 2}, 1);
    s.PrintfDAV2(v);
    EXPECT_EQ(Text(s), "[1] <1.00,2.00>");
}

// --- comparison and parsing ----------------------------------------------------

TEST(DynamicStringTest, CmpAndIsEqual) {
    Str none, empty(""), a("a"), b("b"), a2("a");
    struct Case {
        const Str* x;
        const Str* y;
        int cmpSign;
        bool equal;
    };
    const Case cases[] = {
        {&none, &none, 0, true},   {&none, &empty, 0, false}, {&empty, &none, 0, false},
        {&empty, &empty, 0, true}, {&none, &a, -1, false},    {&a, &none, 1, false},
        {&empty, &a, -1, false},   {&a, &empty, 1, false},    {&a, &b, -1, false},
        {&b, &a, 1, false},        {&a, &a2, 0, true},
    };
    for (const Case& k : cases) {
        const int c = k.x->Cmp(*k.y);
        // Only the sign of Cmp is part of the contract, so the result is reduced to -1, 0 or 1
        // before comparing.
        EXPECT_EQ((c > 0) - (c < 0), k.cmpSign) << Text(*k.x) << " vs " << Text(*k.y);
        EXPECT_EQ(k.x->IsEqual(*k.y), k.equal) << Text(*k.x) << " vs " << Text(*k.y);
        EXPECT_EQ(*k.x == *k.y, k.equal);
    }
    // Against raw texts, null stands for count 0 and "" for count 1, so neither equals the other
    // kind of empty.
    EXPECT_TRUE(none.IsEqual(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(none.IsEqual(""));
    EXPECT_TRUE(empty.IsEqual(""));
    EXPECT_FALSE(empty.IsEqual(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(none == nullptr);
    EXPECT_TRUE(a == "a");
    EXPECT_FALSE(empty == nullptr);
    // Bytes above 0x7F order above ASCII.
    EXPECT_GT(Str("\xC3").Cmp(Str("z")), 0);
}

TEST(DynamicStringTest, NumbersAtTheStartOfTheText) {
    struct Case {
        const char* text;
        double d;
        int i;
    };
    // Parsing takes the longest valid start of the text and gives 0 if there is none. For " -2e3"
    // the two results differ: the double reads the exponent and gives -2000, while the integer
    // stops at the 'e' and gives -2.
    const Case cases[] = {
        {nullptr, 0, 0}, {"", 0, 0}, {"x1", 0, 0}, {"3.5abc", 3.5, 3}, {" -2e3", -2000, -2}, {"17", 17, 17},
    };
    for (const Case& k : cases) {
        Str s(k.text);
        EXPECT_EQ(s.GetDouble(), k.d) << (k.text ? k.text : "null");
        EXPECT_EQ(s.GetInt(), k.i) << (k.text ? k.text : "null");
    }
    // This is the largest unsigned 64-bit value; parsing through a signed integer or a double
    // would not preserve it.
    EXPECT_EQ(Str("18446744073709551615").GetU64(), 18446744073709551615ull);
}

// --- wildcards ---------------------------------------------------------------------

TEST(DynamicStringTest, WildcardTable) {
    struct Case {
        const char* text;
        const char* pattern;
        // 0 means the whole text matches and 1 means it does not, in the style of a compare
        // function rather than a bool.
        int result;
    };
    // Null counts as empty on either side, and letters match by case. Several rows need the star
    // to be retried: for "xbbc" against "*?bc", a star that takes nothing leaves "bc" facing "bbc"
    // and fails, and only letting it take the 'x' succeeds.
    const Case cases[] = {
        {"a.s3d", "*.s3d", 0},
        {".s3d", "*.s3d", 0},
        {"a.s3d2", "*.s3d", 1},
        {"A.S3D", "*.s3d", 1},
        {"", "*", 0},
        {nullptr, "*", 0},
        {"anything", "*", 0},
        {"abc", "a?c", 0},
        {"ac", "a?c", 1},
        {"abcd", "a?c", 1},
        {"", "", 0},
        {nullptr, "", 0},
        {"a", "", 1},
        {"", nullptr, 0},
        {"a", nullptr, 1},
        {"", "?", 1},
        {"xbbc", "*?bc", 0},
        {"abab", "*ab", 0},
        {"aXbYc", "a*b*c", 0},
        {"aXbY", "a*b*c", 1},
        {"mississippi", "m*iss*ppi", 0},
        {"mississippi", "m*iss*ppa", 1},
        {"ab", "**?*b", 0},
        {"abc", "*??", 0},
        {"a", "*??", 1},
    };
    for (const Case& k : cases) {
        Str s(k.text);
        EXPECT_EQ(s.CmpWildcards(k.pattern), k.result)
            << (k.text ? k.text : "null") << " ~ " << (k.pattern ? k.pattern : "null");
    }
}

// Plain recursive matcher to compare against.
bool RefMatch(const char* t, const char* p) {
    if (!*p)
        return !*t;
    // The star first tries to match nothing, then swallows one character and stays in the pattern.
    // This must come before the end-of-text test below, or a trailing star could not match an
    // empty rest. The branching can grow quickly, which is fine for the few characters used here.
    if (*p == '*')
        return RefMatch(t, p + 1) || (*t && RefMatch(t + 1, p));
    if (!*t)
        return false;
    return (*p == '?' || *p == *t) && RefMatch(t + 1, p + 1);
}

TEST(DynamicStringTest, WildcardsAgreeWithAPlainMatcher) {
    // A fixed seed repeats the same sequence with a given C library, so a mismatch can be
    // reproduced.
    std::srand(7);
    const char textChars[] = "ab.";
    const char patChars[] = "ab.*?";
    for (int n = 0; n < 20000; ++n) {
        std::string t, p;
        // Texts have 0 to 6 characters and patterns 0 to 5, so empty ones occur too. The small
        // alphabets make partial matches, and thus backtracking, frequent.
        const int tl = std::rand() % 7, pl = std::rand() % 6;
        for (int i = 0; i < tl; ++i)
            t += textChars[std::rand() % 3];
        for (int i = 0; i < pl; ++i)
            p += patChars[std::rand() % 5];
        Str s(t.c_str());
        ASSERT_EQ(s.CmpWildcards(p.c_str()), RefMatch(t.c_str(), p.c_str()) ? 0 : 1) << t << " ~ " << p;
    }
}

// --- paths ---------------------------------------------------------------------------

TEST(PathTest, JoinLeavesExactlyOneSeparatorAtTheSeam) {
    struct Case {
        const char* path;
        const char* part;
        const char* joined;
    };
    // At most one separator is dropped from the seam, so "a//" and "/b" keep the doubled one
    // already in the path. With nothing on the left there is no seam, and "/b" keeps its leading
    // separator.
    const Case cases[] = {
        {"a", "b", "a/b"},         {"a/", "b", "a/b"},    {"a", "/b", "a/b"},
        {"a/", "/b", "a/b"},       {"a//", "/b", "a//b"}, {"", "b", "b"},
        {nullptr, "b", "b"},       {nullptr, "/b", "/b"}, {"a", "", "a"},
        {"a", nullptr, "a"},       {"/", "b", "/b"},      {"/", "/b", "/b"},
        {"x/y", "z/w", "x/y/z/w"},
    };
    for (const Case& k : cases) {
        PathC p(k.path);
        p.JoinPath(k.part);
        EXPECT_EQ(Text(p), k.joined) << (k.path ? k.path : "null") << " + " << (k.part ? k.part : "null");
        PathC q(k.path);
        EXPECT_EQ(Text(q + k.part), k.joined);
        EXPECT_EQ(Text(q), k.path ? k.path : "");  // operator+ leaves the path alone
    }
    PathC p("dir");
    p += Str("file.s3d");
    EXPECT_EQ(Text(p), "dir/file.s3d");
    // Joining an empty part must not leave a trailing separator.
    p += Str();
    EXPECT_EQ(Text(p), "dir/file.s3d");
    PathC none;
    none.JoinPath("b");
    EXPECT_EQ(none.Count(), 2);
}

TEST(PathTest, DecomposeSplitsAtEverySeparator) {
    struct Case {
        const char* path;
        std::vector<std::string> parts;
    };
    // A separator ends the piece before it, so a leading or doubled one yields an empty piece, but
    // a trailing one does not start another. "a//b/" gives "a", "" and "b", and "/" gives a single
    // empty piece.
    const Case cases[] = {
        {"a//b/", {"a", "", "b"}},
        {"/a/b", {"", "a", "b"}},
        {"a/", {"a"}},
        {"a", {"a"}},
        {"/", {""}},
        {"", {}},
        {nullptr, {}},
        {"//", {"", ""}},
    };
    for (const Case& k : cases) {
        Container<Str> out;
        PathC(k.path).DecomposePath(out);
        std::vector<std::string> got;
        for (int i = 0; i < out.Count(); ++i)
            got.push_back(Text(*out[i]));
        EXPECT_EQ(got, k.parts) << (k.path ? k.path : "null");
        for (int i = 0; i < out.Count(); ++i)
            EXPECT_EQ(out[i]->Count(), int(k.parts[size_t(i)].size()) + 1);  // empty ones hold ""
    }
    Container<Str> out;
    // DecomposePath appends: the entry already in the container stays first and the pieces follow
    // it.
    out += new Str("keep");
    PathC("x/y").DecomposePath(out);
    ASSERT_EQ(out.Count(), 3);
    EXPECT_EQ(Text(*out[0]), "keep");
    Container<Str> fresh;
    PathC("x").DecomposePath(fresh);
    // A single piece already leaves room for 16, so the reserve does not depend on the number of
    // pieces.
    EXPECT_EQ(fresh.Capacity(), 16);
}

// --- stored form ---------------------------------------------------------------------

using foundtest::Bytes;

TEST(DynamicStringTest, FileFormIsSixteenBitUnitsSignExtended) {
    Str s("\xC3\xA9z");
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(s.Export(w));
    // The block starts with the length in units as four little-endian bytes, without counting a
    // terminator, and none is stored. The byte 0xC3 is -61 as a signed char, which widens to
    // 0xFFC3 and is written as C3 FF; 'z' is positive and gets a zero high byte.
    EXPECT_EQ(Bytes(m), (std::vector<unsigned char>{3, 0, 0, 0, 0xC3, 0xFF, 0xA9, 0xFF, 'z', 0}));

    MemBlockR r(m);
    Str back("previous");
    ASSERT_TRUE(back.Import(r, 2025.0));
    EXPECT_EQ(back.Count(), 4);
    EXPECT_EQ(Text(back), "\xC3\xA9z");
    EXPECT_EQ(r.GetRestSize(), 0u);

    // Both kinds of empty store a zero length and read back as count 0.
    for (const Str& e : {Str(), Str("")}) {
        MemBlock me;
        MemBlockW we(me);
        ASSERT_TRUE(e.Export(we));
        EXPECT_EQ(Bytes(me), (std::vector<unsigned char>{0, 0, 0, 0}));
        MemBlockR re(me);
        Str x("old");
        ASSERT_TRUE(x.Import(re, 0));
        EXPECT_EQ(x.Count(), 0);
    }

    // Only the low byte of a unit is kept.
    const unsigned char units[] = {2, 0, 0, 0, 0x41, 0x12, 0x42, 0x00};
    // The first unit reads as 0x1241, whose low byte 0x41 is 'A'.
    MemBlock mu(units, sizeof(units));
    MemBlockR ru(mu);
    ASSERT_TRUE(back.Import(ru, 0));
    EXPECT_EQ(Text(back), "AB");
}

TEST(DynamicStringTest, LongAndHighBytesRoundTrip) {
    std::string all;
    // The values run from 1 to 255 and wrap around, covering every byte except zero, which would
    // end the text.
    for (int i = 0; i < 700; ++i)
        all += char(1 + i % 255);
    Str s(all.c_str());
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(s.Export(w));
    EXPECT_EQ(m.GetSize(), 4u + 2u * all.size());
    MemBlockR r(m);
    Str back;
    ASSERT_TRUE(back.Import(r, 0));
    EXPECT_EQ(Text(back), all);
}

TEST(DynamicStringTest, ImportRefusesBadLengthsAndLeavesTheString) {
    // The rows cover a missing or partial length, -1, a length of 0x7FFFFFFF whose byte size does
    // not fit a 32-bit int, and blocks with fewer bytes than the length promises. The length must
    // be checked against the remaining data before it is used to allocate or read.
    const std::vector<std::vector<unsigned char>> bad = {
        {},
        {2, 0},
        {0xFF, 0xFF, 0xFF, 0xFF},
        {0xFF, 0xFF, 0xFF, 0x7F, 0x41, 0},
        {3, 0, 0, 0, 'a', 0, 'b', 0, 'c'},  // ends inside the last unit
        {2, 0, 0, 0, 'a', 0},
    };
    for (const auto& bytes : bad) {
        MemBlock m(bytes.data(), bytes.size());
        MemBlockR r(m);
        Str s("keep");
        EXPECT_FALSE(s.Import(r, 0));
        EXPECT_EQ(Text(s), "keep");
    }

    // Every cut of a small fixture fails and changes nothing.
    Str src("ab\xF0");
    MemBlock m;
    MemBlockW w(m);
    src.Export(w);
    const std::vector<unsigned char> all = Bytes(m);
    // Three units make a block of 10 bytes, so cuts of 0 to 9 bytes are tried; the complete block
    // is left out because it would import.
    for (size_t cut = 0; cut < all.size(); ++cut) {
        MemBlock part(all.data(), cut);
        MemBlockR r(part);
        Str s("keep");
        EXPECT_FALSE(s.Import(r, 0)) << "cut " << cut;
        EXPECT_EQ(Text(s), "keep");
    }
}

TEST(DynamicStringTest, ImportRefusesAZeroInsideTheText) {
    // A zero would end the text early for every copy and comparison made of
    // it, so such a text is refused and the string keeps what it held.
    std::vector<unsigned char> longZero = {44, 1, 0, 0};  // 300 units
    for (int i = 0; i < 300; ++i) {
        // The zero comes after 290 good units, so the old text must survive a failure found late
        // in the data, not only one at the start.
        longZero.push_back(i == 290 ? 0 : 'a');
        longZero.push_back(0);
    }
    // Units such as 0x1200 and 0xFF00 are not zero themselves, but their low byte is. The test for
    // zero therefore has to look at the byte that is kept, not at the whole unit.
    const std::vector<std::vector<unsigned char>> bad = {
        {1, 0, 0, 0, 0, 0},
        {3, 0, 0, 0, 'a', 0, 0, 0, 'b', 0},
        {2, 0, 0, 0, 'a', 0, 0x00, 0x12},  // only the low byte counts
        {1, 0, 0, 0, 0x00, 0xFF},
        longZero,
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        MemBlock m(bad[i].data(), bad[i].size());
        MemBlockR r(m);
        Str s("keep");
        EXPECT_FALSE(s.Import(r, 0)) << "case " << i;
        EXPECT_EQ(s.Count(), 5) << "case " << i;
        EXPECT_EQ(Text(s), "keep") << "case " << i;
        PathC p("/keep");
        // The first reader has already been used on this block, so the path gets a new one that
        // starts at the beginning.
        MemBlockR rp(m);
        EXPECT_FALSE(p.Import(rp, 0)) << "case " << i;
        EXPECT_EQ(Text(p), "/keep") << "case " << i;
    }
}

TEST(DynamicStringTest, PathsStoreLikeStrings) {
    PathC p("dir/f.s3d");
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(p.Export(w));
    MemBlockR r(m);
    PathC back;
    ASSERT_TRUE(back.Import(r, 0));
    EXPECT_TRUE(back.IsEqual(p));
}

// --- files -------------------------------------------------------------------------------

TEST(DynamicStringTest, FormattedFileReadAndWrite) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // The count covers "wall 42 1.500" plus the newline, 13 + 1.
    EXPECT_EQ(WFPrintf(f, "%s %d %.3f\n", "wall", 42, 1.5), 14);
    // C requires repositioning between writing and reading the same stream, and the read has to
    // start at the beginning anyway.
    std::rewind(f);
    char word[16] = {};
    int n = 0;
    double d = 0;
    // The width 15 leaves room for the terminator in the 16-byte array.
    EXPECT_EQ(WFScanf(f, "%15s %d %lf", word, &n, &d), 3);
    EXPECT_STREQ(word, "wall");
    EXPECT_EQ(n, 42);
    EXPECT_EQ(d, 1.5);
    // Only the newline is left, so the input ends before any conversion and the result is EOF
    // rather than 0.
    EXPECT_EQ(WFScanf(f, "%d", &n), EOF);
    std::fclose(f);
}

}  // namespace

}  // namespace DynamicStringTest
