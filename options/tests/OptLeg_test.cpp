/*
 * Checks the fixed-size options record OptLeg byte by byte against a hand-written table of offsets
 * and default values. Fields() builds that table once, and the two default tests first walk its
 * entries and then the bytes no entry covers. The other tests mostly write through one way into
 * the record, such as a view or a setter, and read through another, so a shifted offset shows up.
 * The last test swaps the process-wide g_opt_leg and has to put it back.
 */
#include "options/OptLeg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace OptLegTest {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

// One field: offset, int32 or double, value, and whether a reset keeps what
// the field holds.
struct Field {
    int at;
    bool dbl;
    double value;
    // Marks a field that a new record fills but DefaultOptions() must leave alone. The first test
    // ignores the flag, the second acts on it.
    bool keep = false;
};

// Lists consecutive int32 fields. The offset is a by-value copy that moves on by 4, so AddInts(f,
// 32, {0, 1033}, true) yields kept fields at 32 and 36.
void AddInts(std::vector<Field>& f, int at, std::vector<int> vals, bool keep = false) {
    for (int v : vals) {
        f.push_back({at, false, double(v), keep});
        at += 4;
    }
}

void AddDoubles(std::vector<Field>& f, int at, std::vector<double> vals) {
    for (double v : vals) {
        f.push_back({at, true, v});
        at += 8;
    }
}

// A library block; keepFixed: +8, +16, +20, +28 keep their content.
void AddLib(std::vector<Field>& f, int at, std::vector<int> vals, std::vector<int> kept = {}) {
    // A block is eight int32 fields, 32 bytes, so a block at 556 ends at 588. vals is indexed
    // without a check and must hold at least eight values.
    for (int i = 0; i < 8; ++i) {
        bool keep = false;
        // The entries of kept are byte offsets inside the block, not indexes: 8 matches i = 2,
        // which keeps the field at 556 + 8 = 564.
        for (int k : kept)
            keep = keep || k == 4 * i;
        f.push_back({at + 4 * i, false, double(vals[size_t(i)]), keep});
    }
}

// A UV block; the holder at +8 and the padding at +20 are left out.
void AddUv(std::vector<Field>& f, int at, int make) {
    // A block spans 48 bytes. The one at 656 gets int32 fields at 656, 660 and 672 and doubles at
    // 680, 688 and 696, and ends at 704.
    AddInts(f, at, {make, 0});
    AddInts(f, at + 16, {0});
    AddDoubles(f, at + 24, {1.0, 1.0, 1.0});
}

// Every field of the record with its default.
const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = [] {
        std::vector<Field> f;
        f.push_back({0, true, 0.0, true});
        AddInts(f, 32, {0, 1033}, true);
        AddDoubles(f, 304, {0.0, 0.1, kPi / 4});
        // Snap block.
        AddInts(f, 328, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0});
        // Thirteen int32 fields from 328 end at 380, while this double sits at 384, a multiple of
        // 8. The four bytes between are not listed, so the tests expect them zero in a new record
        // and untouched by a reset.
        AddDoubles(f, 384, {0.1});
        AddInts(f, 392, {10, 0, 0, 0, 0, 0, 0});
        AddDoubles(f, 424, {kPi / 4});
        AddInts(f, 432, {1});
        AddDoubles(f, 440, {0.05});
        AddInts(f, 448, {10});
        AddDoubles(f, 456, {997.6312});
        AddInts(f, 464, {5, 16, 0, 0});
        AddDoubles(f, 480, {0.05});
        AddInts(f, 488, {0, 0, 0, 1, 0, 1, 0, 0});
        AddDoubles(f, 520, {145 * kDeg});
        AddInts(f, 528, {1, 0});
        AddDoubles(f, 536, {5 * kDeg, 5.0});
        AddInts(f, 552, {1});
        AddLib(f, 556, {1, -1, 0, 1, 0, 0, 1, 256}, {8, 16, 20, 28});
        AddLib(f, 588, {1, 0, 0, -1, 0, 0, 2, 256});
        AddLib(f, 620, {1, 1, 0, -1, 0, 0, 2, 256});
        AddUv(f, 656, 0);
        AddLib(f, 704, {1, -1, 0, 2, 0, 0, 1, 256}, {8, 16, 20, 28});
        AddLib(f, 736, {1, -1, 0, 3, 0, 0, 1, 256}, {8, 16, 20, 28});
        AddLib(f, 768, {1, 1, 0, -1, 0, 0, 2, 256});
        AddLib(f, 800, {1, 2, 0, -1, 0, 0, 2, 256});
        AddUv(f, 832, 1);
        AddLib(f, 880, {1, 0, 0, -1, 0, 0, 2, 256});
        AddLib(f, 912, {1, 1, 0, -1, 0, 0, 2, 256});
        AddLib(f, 944, {1, 2, 0, -1, 0, 0, 2, 256});
        AddInts(f, 976, {0});
        for (int k = 0; k < 7; ++k)
            AddLib(f, 980 + 32 * k, {1, 3 + k, 0, -1, 0, 0, 2, 256});
        AddInts(f, 1204, {1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0});
        AddDoubles(f, 1280, {0.5});
        AddInts(f, 1288, {0, 1, 1, 0, 1, 1, 2, 0, 0, 0, 4, 1, 1, 1, 0, 0, 0, 0});
        AddDoubles(f, 1360, {0.01});
        AddInts(f, 1368, {1, 1, 1, 0, 0, 1, 0, 0, 8, 0, 1, 0, 4, 0, 2});
        AddLib(f, 1428, {0, -1, 0, -1, 0, 0, 1, 256}, {0, 28});
        for (int k = 0; k < 3; ++k)
            AddLib(f, 1460 + 32 * k, {1, k, 0, -1, 0, 0, 2, 256});
        AddInts(f, 1556, {1234, 2});
        AddDoubles(f, 1568, {0.1});
        AddInts(f, 1576, {1, 2});
        AddDoubles(f, 1584, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5, 0.5, 0, 0, 0.5, 0.5});
        AddInts(f, 1704, {1, 0});
        // Round brackets matter here: they make twelve zeros, from 1712 up to 1808. Braces would
        // make a list of two elements, 12 and 0.
        AddDoubles(f, 1712, std::vector<double>(12, 0.0));
        AddDoubles(f, 1808, {1.0, 1.0});
        AddInts(f, 1824, {0, 0, 2, 0});
        AddUv(f, 1840, 0);
        AddUv(f, 1888, 0);
        AddUv(f, 1936, 0);
        AddInts(f, 1984, {0, 0, 0, 0, 0});
        AddLib(f, 2008, {1, 10, 0, -1, 0, 0, 2, 256});
        AddInts(f, 2040, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
        AddDoubles(f, 2080, {0, 0, 0});
        AddInts(f, 2104, {0, 0, 0});
        for (int k = 0; k < 6; ++k)
            AddLib(f, 2116 + 32 * k, {1, k < 3 ? 3 : 4, 0, -1, 0, 0, 2, 256});
        AddInts(f, 2308, {0, 0, 1});
        AddDoubles(f, 2320, {0.5});
        AddInts(f, 2328, {0, 0, 0, 1, 1});
        AddDoubles(f, 2352, {1.0, 1.2});
        AddLib(f, 2368, {1, 5, 0, -1, 0, 0, 2, 256});
        AddLib(f, 2400, {1, 6, 0, -1, 0, 0, 2, 256});
        AddInts(f, 2432, {0, 0, 0, 0, 0});
        // The eight fields are all kept, so a reset must leave this whole block as it finds it,
        // though a new record starts with these values.
        AddLib(f, 2452, {0, -1, 0, -1, 0, 0, 0, 256}, {0, 4, 8, 12, 16, 20, 24, 28});
        AddInts(f, 2484, {1, 1});
        AddDoubles(f, 2496, {0.05});
        AddLib(f, 2504, {1, 0, 0, -1, 0, 0, 2, 256});
        AddInts(f, 2536, {1, 1, 0, 1, 1, 1});
        AddLib(f, 2560, {1, 0, 0, -1, 0, 0, 2, 256});
        AddLib(f, 2592, {1, 1, 0, -1, 0, 0, 2, 256});
        AddUv(f, 2624, 0);
        AddInts(f, 2672, {1, 1, 0});
        AddUv(f, 2688, 0);
        AddInts(f, 2736, {1, 0});
        AddDoubles(f, 2744, {0.13});
        AddInts(f, 2752, {1, 0});
        AddDoubles(f, 2760, {0.13, 1.0, 1.0, 0.13, 0.26});
        AddInts(f, 2800, {0, 1, 0, 2});
        AddDoubles(f, 2816, {4.0, 0.5, 0.5, 1.0, 0.13, 0.3, 0.3});
        AddInts(f, 2872, {1, 4});
        AddDoubles(f, 2880, {0.05});
        AddInts(f, 2888, {1, 0});
        AddDoubles(f, 2896, {0.0});
        AddInts(f, 2904, std::vector<int>(17, 0));
        AddInts(f, 2972, {1, 1, 1, 1, 1, 1, 1});
        return f;
    }();
    return fields;
}

// An int32 widens to double exactly, so one macro compares both kinds. The tolerance of
// EXPECT_DOUBLE_EQ is far below 1 for such values, and a wrong integer still fails.
double Read(const OptLeg& r, const Field& f) {
    return f.dbl ? r.GetDouble(f.at) : double(r.GetInt(f.at));
}

TEST(OptLegTest, NewRecordHoldsEveryDefaultAtItsOffsetAndZerosElsewhere) {
    SObject<OptLeg> holder(new OptLeg);
    const OptLeg& r = *holder.Get();
    std::vector<bool> named(OptLeg::kSize, false);
    for (const Field& f : Fields()) {
        EXPECT_DOUBLE_EQ(Read(r, f), f.value) << "offset " << f.at;
        for (int i = 0; i < (f.dbl ? 8 : 4); ++i) {
            // Must come before the indexing below, since the vector's operator[] has no range
            // check. A failed ASSERT leaves the test at once.
            ASSERT_LT(f.at + i, OptLeg::kSize);
            // Finds partial overlaps too: a double listed at 328 would clash with an int32 listed
            // at 332.
            EXPECT_FALSE(named[size_t(f.at + i)]) << "listed twice: " << f.at;
            named[size_t(f.at + i)] = true;
        }
    }
    for (int i = 0; i < OptLeg::kSize; ++i) {
        if (!named[size_t(i)]) {
            EXPECT_EQ(r.bytes[i], 0) << "byte " << i;
        }
    }
    EXPECT_STREQ(r.DxfDir(), "");
}

// A reset writes every default but leaves the header, the DXF folder, the
// padding, the UV holders and the fixed fields of a few library blocks.
TEST(OptLegTest, DefaultOptionsKeepsOnlyTheKeptFields) {
    SObject<OptLeg> holder(new OptLeg);
    OptLeg& r = *holder.GetM();
    // With a filler that is not zero, an untouched byte can be told from one that was reset to
    // zero.
    std::memset(r.bytes, 0xA5, sizeof r.bytes);
    r.DefaultOptions();
    std::vector<bool> written(OptLeg::kSize, false);
    for (const Field& f : Fields()) {
        const int n = f.dbl ? 8 : 4;
        // A kept field is compared with the filler byte by byte and stays out of written, so the
        // loop further down covers its bytes again.
        if (f.keep) {
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(r.bytes[f.at + i], 0xA5) << "kept field " << f.at;
            continue;
        }
        EXPECT_DOUBLE_EQ(Read(r, f), f.value) << "offset " << f.at;
        for (int i = 0; i < n; ++i)
            written[size_t(f.at + i)] = true;
    }
    // Whatever no default names keeps its content: header, DXF folder,
    // padding and UV holders.
    for (int i = 0; i < OptLeg::kSize; ++i) {
        if (!written[size_t(i)]) {
            EXPECT_EQ(r.bytes[i], 0xA5) << "byte " << i;
        }
    }
    // Guards the table itself, since an offset listed by mistake would drop out of the loop above.
    // Among these are 39, the last byte of the kept int32 at 36, and 664, the holder of the UV
    // block at 656.
    for (int at : {0, 8, 39, 40, 299, 300, 380, 420, 436, 452, 652, 664, 1564, 2004, 2348, 2492, 2684})
        EXPECT_FALSE(written[size_t(at)]) << at;
}

// Every UV block read in place: the defaults, and writes that land at the
// block's byte offsets and nowhere else.
TEST(OptLegTest, UvBlocksReadAndWriteInPlace) {
    for (int at : OptLeg::kUvBlocks) {
        SObject<OptLeg> holder(new OptLeg);
        OptLeg& r = *holder.GetM();
        const st_UV_OPTIONS& d = r.UvBlock(at);
        EXPECT_EQ(d.Active, at == OptLeg::kRectUV ? 1 : 0) << at;
        EXPECT_EQ(d.RealWorld, 0);
        EXPECT_EQ(d.StretchMode, 0);
        EXPECT_EQ(d.SizeU, 1.0);
        EXPECT_EQ(d.SizeV, 1.0);
        EXPECT_EQ(d.Ratio, 1.0);

        const std::vector<uint8_t> before(r.bytes, r.bytes + OptLeg::kSize);
        st_UV_OPTIONS& uv = r.UvBlock(at);
        uv.Active = 7;
        uv.RealWorld = 8;
        uv.StretchMode = 5;
        uv.SizeU = 0.5;
        uv.SizeV = 0.25;
        uv.Ratio = 3.0;
        EXPECT_EQ(r.GetInt(at), 7);
        EXPECT_EQ(r.GetInt(at + 4), 8);
        EXPECT_EQ(r.GetInt(at + 16), 5);
        EXPECT_EQ(r.GetDouble(at + 24), 0.5);
        EXPECT_EQ(r.GetDouble(at + 32), 0.25);
        EXPECT_EQ(r.GetDouble(at + 40), 3.0);
        for (int i = 0; i < OptLeg::kSize; ++i) {
            // True for the bytes the six writes cover: +0 to +7, +16 to +19 and +24 to +47. Holder
            // and padding count as outside and must equal the snapshot.
            const bool field =
                i >= at && i < at + 48 && !(i >= at + 8 && i < at + 16) && !(i >= at + 20 && i < at + 24);
            if (!field) {
                EXPECT_EQ(r.bytes[i], before[size_t(i)]) << at << " byte " << i;
            }
        }
    }
}

TEST(OptLegTest, SanitizeBringsIndexesIntoRangeAndEndsTheFolderText) {
    SObject<OptLeg> holder(new OptLeg);
    OptLeg& r = *holder.GetM();
    // A fresh record is already sound.
    const std::vector<uint8_t> before(r.bytes, r.bytes + OptLeg::kSize);
    r.Sanitize();
    EXPECT_EQ(std::vector<uint8_t>(r.bytes, r.bytes + OptLeg::kSize), before);

    struct Case {
        int at;
        int32_t stored;
        int32_t expect;
    };
    // Values out of range are expected at the nearest limit, as 7 becoming 6 or -7 becoming -1.
    // The kWinQuarterTurns rows wrap modulo 4 instead: 5 becomes 1 and -1 becomes 3. Values on or
    // inside the limits, such as 256 and 30, stay.
    const Case cases[] = {
        {OptLeg::kArchLibType, 7, 6},
        {OptLeg::kArchLibType, -5, 0},
        {OptLeg::kArchLibType, 3, 3},
        {OptLeg::kCloneLibType, 99, 3},
        {OptLeg::kProfLibType, 2, 1},
        {OptLeg::kWinLayer, 3, 2},
        {OptLeg::kWinLayer, -1, 0},
        {OptLeg::kWinLibType + 4, 5, 1},
        {OptLeg::kWinQuarterTurns, 5, 1},
        {OptLeg::kWinQuarterTurns + 8, -1, 3},
        {556 + 4, 11, 10},
        {2452 + 4, -7, -1},
        {OptLeg::kWallUV + 16, 6, 5},
        {OptLeg::kRectUV + 16, -2, 0},
        // The options form's ranges hold for a record read from disk too:
        // the display samples "Nurbs Divisions" steps per span.
        {OptLeg::kNurbsDivisions, 100000, 256},
        {OptLeg::kNurbsDivisions, 257, 256},
        {OptLeg::kNurbsDivisions, 256, 256},
        {OptLeg::kNurbsDivisions, 0, 1},
        {OptLeg::kNurbsDivisions, INT32_MIN, 1},
        {OptLeg::kSnapPixels, 0, 1},
        {OptLeg::kSnapPixels, 30, 30},
        {OptLeg::kSnapPixels, 31, 30},
        {OptLeg::kSnapPixels, INT32_MAX, 30},
    };
    for (const Case& c : cases) {
        SObject<OptLeg> one(new OptLeg);
        one->SetInt(c.at, c.stored);
        one->Sanitize();
        EXPECT_EQ(one->GetInt(c.at), c.expect) << c.at << " " << c.stored;
    }
    // Fills the whole buffer and leaves no terminator in it. Sanitize() has to give up the last
    // character for one, so kDxfDirSize - 1 characters remain.
    std::memset(r.bytes + OptLeg::kDxfDir, 'x', OptLeg::kDxfDirSize);
    r.Sanitize();
    EXPECT_EQ(std::string(r.DxfDir()), std::string(OptLeg::kDxfDirSize - 1, 'x'));
    EXPECT_EQ(r.bytes[300], 0) << "the text ends inside its buffer";
}

TEST(OptLegTest, DxfFolderIsCutToItsBuffer) {
    SObject<OptLeg> holder(new OptLeg);
    OptLeg& r = *holder.GetM();
    // A marker behind the folder text: the 400 characters below must be cut before they reach byte
    // 300.
    r.SetInt(300, 0x11223344);
    r.SetDxfDir(std::string(400, 'd').c_str());
    EXPECT_EQ(std::string(r.DxfDir()).size(), size_t(OptLeg::kDxfDirSize - 1));
    EXPECT_EQ(r.GetInt(300), 0x11223344);
    // A shorter text after a long one shows that a terminator is written with it; otherwise the
    // old characters would follow.
    r.SetDxfDir("/home/u/dxf");
    EXPECT_STREQ(r.DxfDir(), "/home/u/dxf");
    r.SetDxfDir(nullptr);
    EXPECT_STREQ(r.DxfDir(), "");
}

// The snap block as the snap code sees it: laid over the record's bytes 328
// to 451, with the defaults of a fresh record, and every write through it
// landing on the record's own bytes (and the other way round).
TEST(OptLegTest, SnapBlockIsAViewOverTheRecord) {
    OptLeg r;
    // The reference points into r and is used to the end of the test, even after DefaultOptions(),
    // so a reset must write in place rather than replace the block.
    SNAP_OPTIONS& o = r.Snap();
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&o), r.At(OptLeg::kSnapBlock));
    const int32_t on[] = {o.SNAP, o.BG, o.NEAR, o.END, o.INST};
    for (int32_t v : on)
        EXPECT_EQ(v, 1);
    const int32_t off[] = {o.PNT,       o.PERP,     o.TAN,        o.INT,       o.CENT,
                           o.AXIS,      o.RULER,    o.RULER_MODE, o.PROJ,      o.PROJ_COUNT,
                           o.PROJ_PERP, o.PROJ_TAN, o.PROJ_ORTHO, o.ANGLE_bool};
    for (int32_t v : off)
        EXPECT_EQ(v, 0);
    EXPECT_EQ(o.RULER_ABS, 0.1);
    EXPECT_EQ(o.RULER_REL, 10);
    EXPECT_EQ(o.ANGLE, kPi / 4);
    EXPECT_EQ(o.GRID_MODE, 1);
    EXPECT_EQ(o.GRID_VALUE, 0.05);
    EXPECT_EQ(o.SNAP_PIXELS, 10);
    EXPECT_EQ(r.GetInt(448), 10);

    o.SNAP_PIXELS = 23;
    o.GRID_VALUE = 0.25;
    EXPECT_EQ(r.GetInt(OptLeg::kSnapPixels), 23);
    EXPECT_EQ(r.GetDouble(OptLeg::kGridValue), 0.25);
    r.SetInt(OptLeg::kSnapProjCount, 4);
    EXPECT_EQ(o.PROJ_COUNT, 4);
    // A reset writes the defaults back where the engines read them.
    r.DefaultOptions();
    EXPECT_EQ(o.SNAP_PIXELS, 10);
    EXPECT_EQ(o.GRID_VALUE, 0.05);
}

// Without a process record the engines get a block of defaults; with one,
// the record's own block.
TEST(OptLegTest, LegSnapOptionsFollowTheProcessRecord) {
    SObject<OptLeg> saved;
    // Takes the process record out of g_opt_leg, so that the first two checks run without one.
    // saved holds it meanwhile.
    saved.MoveObj(g_opt_leg.ExcludeObj());
    EXPECT_EQ(LegSnapOptions().GRID_MODE, 1);
    EXPECT_EQ(LegSnapOptions().SNAP_PIXELS, 10);
    g_opt_leg.MoveObj(new OptLeg);
    // 2 differs from the default 1 checked above, so the block of defaults cannot pass for the
    // record's own.
    g_opt_leg->SetInt(OptLeg::kGridMode, 2);
    EXPECT_EQ(&LegSnapOptions(), &g_opt_leg->Snap());
    EXPECT_EQ(LegSnapOptions().GRID_MODE, 2);
    // Code that runs later in the process may need the record, so it goes back. The checks above
    // are EXPECT, not ASSERT, and a failed one still reaches this line.
    g_opt_leg.MoveObj(saved.ExcludeObj());
}

}  // namespace

}  // namespace OptLegTest
