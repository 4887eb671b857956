/*
 * Tests the double-precision NURBS model: its stored bytes, its copies and its topology queries,
 * using small hand-built faces. The storage tests build one model with Fill, compare its bytes
 * with FillBytes, then damage single words at known offsets and expect the read to be refused. The
 * edge tests share a grid of points, add faces by point index, and call AllocPntTopo before
 * queries that depend on the corner table; adding a face later means calling it again. Element
 * makers sit in a table shared by the process, so the fixture registers the test face before each
 * test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/tests/TestFace.h"
#include "servers/table/CellClasses.h"

namespace NurbsTest {

namespace {

// A name of the model's lists as stored: a flag byte, the length, then
// 16-bit characters.
void PutName(Put& p, const char* s) {
    // The length counts characters, not bytes: "uv" stores flag 1, length 2, then four bytes of
    // text.
    p.v(uint8_t(1)).i32(int32_t(std::strlen(s)));
    // Each character is widened with its sign: 'u' (0x75) becomes 0x0075, while a byte of 0xE9
    // would become 0xFFE9. The cast through signed char keeps this the same on platforms where
    // plain char is unsigned.
    for (const char* c = s; *c; ++c)
        p.v(uint16_t(int16_t(static_cast<signed char>(*c))));
}

// Allocates on the heap because the model's name lists take pointers to strings.
DynamicString<char>* Str(const char* s) {
    return new DynamicString<char>(s);
}

// The test face is the kind-2 element while a test runs.
class NurbsModel : public ::testing::Test {
protected:
    // Reading an element looks up its maker by kind, so without this registration any block
    // holding a kind-2 face would be refused.
    void SetUp() override { ASSERT_TRUE(Nurbs<double>::RegisterElemType(TestFace::kType, &TestFace::Make)); }
    // A null maker clears the slot, so the test face does not stay behind for later tests in the
    // same process.
    void TearDown() override { Nurbs<double>::RegisterElemType(TestFace::kType, nullptr); }

    // Adds a face whose corners are indices into m.pnts, so the points must be there first. The
    // index is taken from the count before the add: the first face gets 0, the second 1.
    static TestFace* AddFace(Nurbs<double>& m, std::initializer_list<int> idx) {
        auto* f = new TestFace(m.pnts, idx);
        f->elemIndex = m.elems.Count();
        m.elems.Add(f, 4);
        return f;
    }

    // Two points (the first with one UV entry), one face over both, UV map
    // "uv" and material "a".
    static void Fill(Nurbs<double>& m) {
        m.pnts.AddPoint(Vec3<double>(1, 2, 3), 2);
        m.pnts.AddPoint(Vec3<double>(4, 5, 6), 2);
        m.pnts.uvs.Add(PntUv<double>{0, 0.5, 0.25}, 1);
        // The run says which entries of pnts.uvs belong to the point: start 0, count 1. The second
        // point keeps its default, which is stored as start -1, count 0.
        m.pnts[0].uv = Interval(0, 1);
        TestFace* f = AddFace(m, {0, 1});
        // Material 0 is an index into matNames and needs the name "a" added below for the model to
        // pass its validity checks.
        f->mat = 0;
        f->sketch = 3;
        m.uvNames.Add(Str("uv"), 1);
        m.matNames.Add(Str("a"), 1);
    }
    // The bytes Fill's model must produce, written out by hand so that a matching mistake in
    // writer and reader cannot hide. The order is points, UV entries, elements, UV names, material
    // names, each list led by its 32-bit count. An element is its kind, material, sketch colour
    // and corner count, then the corner indices. A change to Fill needs the same change here and
    // in the offsets below.
    static Bytes FillBytes() {
        Put p;
        p.i32(2);
        p.f64(1).f64(2).f64(3).i32(0).i32(1);
        p.f64(4).f64(5).f64(6).i32(-1).i32(0);
        p.i32(1).f64(0.5).f64(0.25).i32(0);
        p.i32(1);
        p.i32(2).i32(0).i32(3).i32(2).i32(0).i32(1);
        PutName(p.i32(1), "uv");
        PutName(p.i32(1), "a");
        return p.b;
    }

    static bool Read(Nurbs<double>& m, const Bytes& b, double version = kNurbsDataVer) {
        return ReadRecordBytes(m, b, version);
    }
    static Bytes Write(const Nurbs<double>& m) { return RecordBytes(m); }
    // Overwrites four bytes in place, so the block keeps its length. The copy goes through memcpy
    // because an offset need not be aligned; the name length, for one, sits at byte 125.
    static void Patch(Bytes& b, size_t at, int32_t x) { std::memcpy(b.data() + at, &x, 4); }
};

// Offsets into FillBytes.
constexpr size_t kPntCountAt = 0;
// A 4-byte count, then two points of 32 bytes each (three doubles and two 32-bit run fields),
// gives 68.
constexpr size_t kUvCountAt = 4 + 2 * 32;
// Skips the UV count and one 20-byte entry (two doubles and the map index): 68 + 24 = 92.
constexpr size_t kElemCountAt = kUvCountAt + 4 + 20;
constexpr size_t kTypeAt = kElemCountAt + 4;
// The four header words take 16 bytes, so the first corner index is at 96 + 16 = 112.
constexpr size_t kCornerAt = kTypeAt + 16;
// Two corner indices of 4 bytes follow the header, so the element ends at 96 + 24 = 120.
constexpr size_t kUvNamesAt = kTypeAt + 24;
// Past the 4-byte name count and the 1-byte flag: 120 + 5 = 125.
constexpr size_t kUvNameLenAt = kUvNamesAt + 5;

}  // namespace

TEST_F(NurbsModel, EmptyModelIsFiveZeroCounts) {
    Nurbs<double> m;
    EXPECT_EQ(m.flatAxis, -1);
    EXPECT_FALSE(m.pntBox.set);
    const Bytes b = Write(m);
    // Five 32-bit counts of zero make 20 bytes; an empty model writes no header or version of its
    // own, which is why Read is given the version separately.
    EXPECT_EQ(b, Bytes(20, 0));
    Nurbs<double> back;
    ASSERT_TRUE(Read(back, b));
    EXPECT_EQ(back.pnts.Count(), 0);
    EXPECT_EQ(back.elems.Count(), 0);
    EXPECT_EQ(back.uvNames.Count(), 0);
    EXPECT_EQ(back.matNames.Count(), 0);
}

TEST_F(NurbsModel, BlockBytesAreTheFixture) {
    Nurbs<double> m;
    Fill(m);
    EXPECT_EQ(Write(m), FillBytes());
    EXPECT_EQ(m.DataVer(), 2020.0);
    EXPECT_STREQ(m.CellName(), "NURBSD");
    EXPECT_EQ(m.BaseCellSKey(), CellKeyOf("BNURBSD"));
    EXPECT_STREQ(BaseNurbs<double>::CellNameStat(), "BNURBSD");
}

TEST_F(NurbsModel, RoundTripKeepsPointsElementsAndNames) {
    Nurbs<double> m;
    Fill(m);
    // Flattening before the write gives the source a flat axis, so the -1 read back below shows
    // that the flag is lost in storage and was not merely unset from the start.
    m.Flatten(e_PAxis_Top, 0.0);
    Nurbs<double> back;
    ASSERT_TRUE(Read(back, Write(m)));
    EXPECT_EQ(back.flatAxis, -1);  // not stored
    EXPECT_FALSE(back.pntBox.set);
    ASSERT_EQ(back.pnts.Count(), 2);
    EXPECT_EQ(back.pnts[1].pos.x, 4.0);
    EXPECT_EQ(back.pnts[0].uv.start, 0);
    EXPECT_EQ(back.pnts[0].uv.count, 1);
    ASSERT_EQ(back.pnts.uvs.Count(), 1);
    EXPECT_EQ(back.pnts.uvs[0].u, 0.5);
    ASSERT_EQ(back.elems.Count(), 1);
    const Element<double>& e = *back.elems[0];
    EXPECT_EQ(e.Type(), 2);
    EXPECT_EQ(e.elemIndex, 0);
    // Elements must point at the point table of the model that read them, not at the source's or
    // at a temporary one used while reading.
    EXPECT_EQ(e.points, &back.pnts);
    EXPECT_EQ(e.mat, 0);
    EXPECT_EQ(e.sketch, 3);
    EXPECT_EQ(e.Pnt(PntTopo{0, 0, 1, 0}), 1);
    ASSERT_EQ(back.uvNames.Count(), 1);
    EXPECT_TRUE(back.uvNames[0]->IsEqual("uv"));
    EXPECT_TRUE(back.matNames[0]->IsEqual("a"));
    EXPECT_TRUE(back.IsValidAsrt());
    EXPECT_EQ(Write(back), Write(m));
}

TEST_F(NurbsModel, OldDataReadsElementsWithoutSketchColour) {
    // The version given to the reader decides whether the word is expected. With it removed, the
    // element header is 12 bytes: kind, material, corner count.
    Bytes b = FillBytes();
    // Drop the sketch colour word of the element header.
    b.erase(b.begin() + kTypeAt + 8, b.begin() + kTypeAt + 12);
    Nurbs<double> m;
    ASSERT_TRUE(Read(m, b, 2018.0));
    ASSERT_EQ(m.elems.Count(), 1);
    EXPECT_EQ(m.elems[0]->mat, 0);
    // A colour absent from the data reads as -1, and the corner check after it shows that the
    // reader stayed in step with the bytes.
    EXPECT_EQ(m.elems[0]->sketch, -1);
    EXPECT_EQ(m.elems[0]->Pnt(PntTopo{0, 0, 1, 0}), 1);
}

TEST_F(NurbsModel, EveryTruncationFails) {
    const Bytes full = FillBytes();
    // Each proper prefix must fail, including the empty one and those that end exactly between two
    // lists, because a missing count is not taken as zero.
    for (size_t len = 0; len < full.size(); ++len) {
        Nurbs<double> m;
        EXPECT_FALSE(Read(m, Bytes(full.begin(), full.begin() + long(len)))) << len;
    }
}

TEST_F(NurbsModel, MalformedBlocksAreRefused) {
    // Each row changes one word of a good block. In the UV run row, byte 28 is the first point's
    // run start: start 1 with count 1 ends at 2, but there is just one entry. The huge counts have
    // to be refused against the bytes that remain, before they are used to size memory. A corner
    // of -1 means no point, so the row for low corners uses -5.
    const struct {
        const char* what;
        size_t at;
        int32_t value;
    } rows[] = {
        {"negative point count", kPntCountAt, -1},
        {"point count beyond the bytes", kPntCountAt, 0x7FFFFFFF},
        {"UV run beyond the entries", 4 + 24, 1},
        {"negative UV count", kUvCountAt, -3},
        {"negative element count", kElemCountAt, -1},
        {"element count beyond the bytes", kElemCountAt, 0x40000000},
        {"element kind 0", kTypeAt, 0},
        {"element kind 8", kTypeAt, 8},
        {"element kind -1", kTypeAt, -1},
        {"kind without a maker", kTypeAt, 5},
        {"corner beyond the points", kCornerAt, 2},
        {"corner below -1", kCornerAt, -5},
        {"name count beyond the bytes", kUvNamesAt, 0x10000000},
        {"name length beyond the bytes", kUvNameLenAt, 0x7FFFFFF0},
        {"negative name length", kUvNameLenAt, -2},
    };
    for (const auto& row : rows) {
        Bytes b = FillBytes();
        Patch(b, row.at, row.value);
        Nurbs<double> m;
        EXPECT_FALSE(Read(m, b)) << row.what;
    }
}

// A damaged block leaves the model as it was, not half read.
TEST_F(NurbsModel, FailedReadLeavesTheModelAsItWas) {
    Nurbs<double> src;
    Fill(src);
    AddFace(src, {1, 0});
    Bytes b = Write(src);
    // The first element takes 24 bytes (16 of header, 8 of corners), so the second begins at
    // kTypeAt + 24. The failure thus comes after points, UV entries and one element have already
    // been read well.
    Patch(b, kTypeAt + 24, 7);  // second element's kind: no maker
    Nurbs<double> m;
    Fill(m);
    // Sets a flat axis as well, so that state which is not in the bytes is also checked after the
    // failed read.
    m.Flatten(e_PAxis_Top, 1.0);
    const Bytes before = Write(m);
    EXPECT_FALSE(Read(m, b));
    EXPECT_EQ(Write(m), before);
    EXPECT_EQ(m.flatAxis, 1);
    ASSERT_EQ(m.elems.Count(), 1);
    // An element left pointing at a discarded table would still write the same bytes, so the link
    // is checked on its own.
    EXPECT_EQ(m.elems[0]->points, &m.pnts);
    EXPECT_TRUE(m.IsValidAsrt());
}

// A kind-2 face whose reader throws what it is given: memory that cannot
// be had, or any other exception.
class ThrowingFace : public TestFace {
public:
    using TestFace::TestFace;
    // Makers receive just the point table, so the exception to throw is passed through this
    // static. It must be set before the read, since rethrowing a null pointer is not allowed.
    static std::exception_ptr toThrow;
    static Element<double>* Make(Points<double>& table) { return new ThrowingFace(&table); }
    bool Import(MemBlockR&, double) override { std::rethrow_exception(toThrow); }
};
std::exception_ptr ThrowingFace::toThrow;

// An exception in an element's reader fails the read like a damaged block:
// nothing leaves the model reader and the model stays as it was.
TEST_F(NurbsModel, ExceptionsInAnElementReaderFailTheReadAndKeepTheModel) {
    Nurbs<double> src;
    Fill(src);
    const Bytes b = Write(src);
    for (const std::exception_ptr& e :
         {std::make_exception_ptr(std::bad_alloc()), std::make_exception_ptr(std::runtime_error("broken"))}) {
        ThrowingFace::toThrow = e;
        // Replaces the fixture's maker for the same kind; registering over an occupied slot
        // succeeds.
        ASSERT_TRUE(Nurbs<double>::RegisterElemType(TestFace::kType, &ThrowingFace::Make));
        Nurbs<double> m;
        Fill(m);
        AddFace(m, {1, 0});
        const Bytes before = Write(m);
        // Starts as true so that the check below fails if the call throws and never assigns it.
        bool read = true;
        EXPECT_NO_THROW(read = Read(m, b));
        EXPECT_FALSE(read);
        EXPECT_EQ(Write(m), before);
        EXPECT_EQ(m.elems[0]->points, &m.pnts);
    }
    // Puts the ordinary maker back and reads the same bytes, which shows that the earlier failures
    // came from the exceptions and not from the block.
    ASSERT_TRUE(Nurbs<double>::RegisterElemType(TestFace::kType, &TestFace::Make));
    Nurbs<double> m;
    EXPECT_TRUE(Read(m, b));
}

TEST_F(NurbsModel, ReadReplacesWhatTheModelHeld) {
    Nurbs<double> m;
    Fill(m);
    AddFace(m, {1, 0});
    m.Flatten(e_PAxis_Right, 1.0);
    // The model held two faces and was flattened; a good read replaces its lists instead of
    // appending to them, and clears the flat axis.
    ASSERT_TRUE(Read(m, FillBytes()));
    EXPECT_EQ(m.elems.Count(), 1);
    EXPECT_EQ(m.pnts.Count(), 2);
    EXPECT_EQ(m.uvNames.Count(), 1);
    EXPECT_EQ(m.flatAxis, -1);
}

TEST(NurbsKinds, OnlyKindsOneToSevenTakeAMaker) {
    // Other tests register real kinds; a refused number must leave them alone.
    const auto before = Nurbs<double>::ElemFactoryOf(6);
    for (int k : {0, 8, -1}) {
        // A number outside 1 to 7 is refused on registration and also gives null on lookup, so
        // neither call indexes past the table.
        EXPECT_FALSE(Nurbs<double>::RegisterElemType(k, &TestFace::Make)) << k;
        EXPECT_EQ(Nurbs<double>::ElemFactoryOf(k), nullptr);
    }
    EXPECT_EQ(Nurbs<double>::ElemFactoryOf(6), before);
}

TEST_F(NurbsModel, FlattenAlongAxisViews) {
    Nurbs<double> m;
    Fill(m);
    // The box is not kept up by adding points, so it is computed here to give Flatten one to
    // adjust.
    m.pntBox = m.CalcPntBox();
    ASSERT_EQ(m.Flatten(e_PAxis_Left, 2.5), &m);
    EXPECT_EQ(m.flatAxis, 3);
    EXPECT_EQ(m.flatLevel, 2.5);
    for (int i = 0; i < m.pnts.Count(); ++i)
        EXPECT_EQ(m.pnts[i].pos.x, 2.5);
    // Corners keep their own copy of the position, so flattening has to move them along with the
    // point table.
    auto* f = static_cast<TestFace*>(m.elems[0]);
    for (const auto& c : f->cor)
        EXPECT_EQ(c.pos.x, 2.5);
    EXPECT_EQ(m.pntBox.min.x, 2.5);
    EXPECT_EQ(m.pntBox.max.x, 2.5);
    EXPECT_EQ(m.pnts[1].pos.y, 5.0);

    // A refused axis returns null and changes nothing: the axis stays 3 and x stays 2.5 although
    // 9.0 was asked for.
    for (int axis : {6, 7, -1}) {
        EXPECT_EQ(m.Flatten(e_PAxis(axis), 9.0), nullptr);
        EXPECT_EQ(m.flatAxis, 3);
        EXPECT_EQ(m.pnts[0].pos.x, 2.5);
    }
}

TEST_F(NurbsModel, CopiesAndTransformedCopies) {
    Nurbs<double> m;
    Fill(m);
    m.pnts.AddPoint(Vec3<double>(7, 0, 0), 1);  // used by no element
    Nurbs<double> c(m);
    EXPECT_EQ(c.flatAxis, -1);
    ASSERT_EQ(c.elems.Count(), 1);
    EXPECT_NE(c.elems[0], m.elems[0]);
    // A copied element is a new object tied to the copy's own point table; a link to the old table
    // would dangle once m is gone.
    EXPECT_EQ(c.elems[0]->points, &c.pnts);
    EXPECT_EQ(c.pnts.Count(), 3);
    EXPECT_TRUE(c.matNames[0]->IsEqual("a"));
    EXPECT_EQ(Write(c), Write(m));

    m.Flatten(e_PAxis_Front, 1.5);
    // Clone returns a new object the caller owns. Unlike the transformed copies below, it keeps
    // the flat axis and level.
    std::unique_ptr<Nurbs<double>> k(m.Clone());
    EXPECT_EQ(k->flatAxis, 2);
    EXPECT_EQ(k->flatLevel, 1.5);

    const CSys<double> cs(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1),
                          Vec3<double>(10, 0, 0));
    // This form detaches the corners from the point table: their index becomes -1 and they carry
    // only a position, moved from x = 4 to 14. Points used by elements are left out, so the new
    // table holds just the free point, moved from 7 to 17, with srcIndex 2 telling where it came
    // from.
    Nurbs<double> t0(m, cs, e_CloneP_NoPnt, e_ClonePnt(0));
    ASSERT_EQ(t0.elems.Count(), 1);
    EXPECT_EQ(t0.elems[0]->Pnt(PntTopo{0, 0, 0, 0}), -1);
    EXPECT_EQ(t0.elems[0]->PC(PntTopo{0, 0, 1, 0}).CalcCp().x, 14.0);
    ASSERT_EQ(t0.pnts.Count(), 1);  // the free point only
    EXPECT_EQ(t0.pnts[0].pos.x, 17.0);
    EXPECT_EQ(t0.pnts[0].srcIndex, 2);
    EXPECT_EQ(t0.flatAxis, -1);
    EXPECT_EQ(t0.uvNames.Count(), 1);

    // Here the corners keep their source indices while no points are copied, so index 1 has no
    // entry in t1's own table.
    Nurbs<double> t1(m, cs, e_CloneP_Pnt, e_ClonePnt(1));
    EXPECT_EQ(t1.pnts.Count(), 0);
    EXPECT_EQ(t1.elems[0]->Pnt(PntTopo{0, 0, 1, 0}), 1);
}

TEST_F(NurbsModel, WeakLinksReadNullOnceTheModelIsGone) {
    auto* m = new Nurbs<double>;
    // Copies the model's link rather than holding the pointer to it, which would die with the
    // model.
    SSlave<Cell> link = *m->ThisSL();
    EXPECT_EQ(link.Get(), m);
    delete m;
    EXPECT_EQ(link.Get(), nullptr);
}

TEST_F(NurbsModel, PointsAppendedFromAnotherModel) {
    Nurbs<double> src;
    Fill(src);
    Nurbs<double> m;
    // A box that is set beforehand shows that appending points drops it; it would no longer cover
    // them.
    m.pntBox = Box3<double>(Vec3<double>(), Vec3<double>(1, 1, 1));
    DynamicArray<int> subset;
    subset.Add(1, 2);
    subset.Add(5, 2);  // outside the source: skipped
    const CSys<double> cs(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1),
                          Vec3<double>(0, 0, 1));
    // Point 1 is moved from z = 6 to 7 and has no UV entries, so its run is empty. The source's UV
    // name comes along even so.
    m.AddPoints(src, &subset, &cs);
    ASSERT_EQ(m.pnts.Count(), 1);
    EXPECT_EQ(m.pnts[0].pos.z, 7.0);
    EXPECT_EQ(m.pnts[0].uv.count, 0);
    EXPECT_FALSE(m.pntBox.set);
    EXPECT_EQ(m.uvNames.Count(), 1);
    // A null subset takes all the source's points and a null system leaves them unmoved: 1 + 2 =
    // 3.
    m.AddPoints(src, nullptr, nullptr);
    EXPECT_EQ(m.pnts.Count(), 3);

    const Box3<double> b = m.CalcPntBox();
    EXPECT_EQ(b.min.x, 1.0);
    EXPECT_EQ(b.max.z, 7.0);
    Nurbs<double> empty;
    const Box3<double> e = empty.CalcPntBox();
    // The box of no points is marked as set but has min above max, so a caller must test for that
    // and not rely on the flag.
    EXPECT_TRUE(e.set);
    EXPECT_GT(e.min.x, e.max.x);
}

// Four points of a square; faces over them in either order.
class NurbsEdges : public NurbsModel {
protected:
    // Runs the base set-up first for the maker, then lays six points in two rows of three: point i
    // is at (i % 3, i / 3), so 4 is at (1, 1).
    void SetUp() override {
        NurbsModel::SetUp();
        for (int i = 0; i < 6; ++i)
            m.pnts.AddPoint(Vec3<double>(i % 3, i / 3, 0), 6);
    }
    Nurbs<double> m;
};

TEST_F(NurbsEdges, SharedEdgesByPointIdentity) {
    AddFace(m, {0, 1, 4});
    AddFace(m, {4, 1, 2});
    AddFace(m, {3, 4, 1});
    // First face edge 1 runs 1 -> 4; second face edge 0 runs 4 -> 1.
    EXPECT_TRUE(m.IsSharedEdg(EdgTopo{0, 0, 1}, EdgTopo{1, 0, 0}));
    // Third face edge 1 runs 4 -> 1.
    EXPECT_TRUE(m.IsSharedEdg(EdgTopo{0, 0, 1}, EdgTopo{2, 0, 1}));
    // The edges 0 -> 1 and 4 -> 1 meet in point 1, but both ends must match.
    EXPECT_FALSE(m.IsSharedEdg(EdgTopo{0, 0, 0}, EdgTopo{1, 0, 0}));
    // An edge counts as shared with itself, so callers looking for a neighbour have to leave it
    // out.
    EXPECT_TRUE(m.IsSharedEdg(EdgTopo{0, 0, 2}, EdgTopo{0, 0, 2}));
    EXPECT_FALSE(m.IsSharedEdg(EdgTopo{0, 0, 1}, EdgTopo{0, 0, 2}));

    // Coincident but distinct points are not shared.
    const int a = m.pnts.AddPoint(m.pnts[1].pos, 2);
    // The new points get indices 6 and 7, so the face's edge 7 -> 6 lies exactly on 4 -> 1 without
    // being the same edge.
    const int b = m.pnts.AddPoint(m.pnts[4].pos, 2);
    AddFace(m, {b, a, 5});
    EXPECT_FALSE(m.IsSharedEdg(EdgTopo{0, 0, 1}, EdgTopo{3, 0, 0}));
}

// Elements connect through a point both use, as the corner table records
// it; a point's records name the elements it is a corner of.
TEST_F(NurbsEdges, ElementsConnectThroughSharedCorners) {
    AddFace(m, {0, 1, 4});
    AddFace(m, {4, 1, 2});
    AddFace(m, {2, 5, 3});
    // Builds the corner table from the current faces; the connection queries below read it.
    m.AllocPntTopo();
    EXPECT_TRUE(m.elems[0]->IsConnected(1));
    EXPECT_TRUE(m.elems[1]->IsConnected(2));
    EXPECT_FALSE(m.elems[0]->IsConnected(2));
    EXPECT_FALSE(m.elems[2]->IsConnected(0));
    // An element or point index out of range answers false, as the last checks also show for
    // points -1 and 99.
    EXPECT_FALSE(m.elems[0]->IsConnected(7));
    EXPECT_TRUE(m.pnts.IsPntElemIncid(4, 0));
    EXPECT_TRUE(m.pnts.IsPntElemIncid(4, 1));
    EXPECT_FALSE(m.pnts.IsPntElemIncid(4, 2));
    EXPECT_FALSE(m.pnts.IsPntElemIncid(-1, 0));
    EXPECT_FALSE(m.pnts.IsPntElemIncid(99, 0));
}

TEST_F(NurbsEdges, CornerTableListsEveryEdgePosition) {
    AddFace(m, {0, 1, 4});
    AddFace(m, {4, 1, 2});
    m.AllocPntTopo();
    // Each corner of a face is the start of one edge and the end of another.
    EXPECT_EQ(m.pnts.topo.Count(), 12);
    const Interval r1 = m.pnts.CornerRun(1);
    // Point 1 is a corner of both faces, two records in each. The run is grouped by element, so
    // its first record names face 0 and its last face 1.
    EXPECT_EQ(r1.count, 4);
    EXPECT_EQ(m.pnts.topo[r1.start].elem, 0);
    EXPECT_EQ(m.pnts.topo[r1.start + 3].elem, 1);
    for (int k = r1.start; k < r1.start + r1.count; ++k)
        EXPECT_EQ(m.pnts.topo[k].point, 1);
    // No face uses point 3, so its run has count 0 and start -1; code must test the count before
    // indexing with the start.
    EXPECT_EQ(m.pnts.CornerRun(3).count, 0);
    EXPECT_EQ(m.pnts[3].topo.start, -1);
}

TEST_F(NurbsEdges, OpenEdgesHaveNoSecondUser) {
    AddFace(m, {0, 1, 4});
    m.AllocPntTopo();
    EXPECT_TRUE(m.IsOpenEdg(0, 0, 1));
    AddFace(m, {4, 1, 2});
    // The table still describes one face at this point, so it is rebuilt before asking whether 1
    // -> 4 has gained a second user.
    m.AllocPntTopo();
    EXPECT_FALSE(m.IsOpenEdg(0, 0, 1));
    EXPECT_TRUE(m.IsOpenEdg(0, 0, 0));
    EXPECT_FALSE(m.IsOpenEdg(9, 0, 0));
}

TEST_F(NurbsEdges, EdgeCountsEndsAndConnectedElements) {
    AddFace(m, {0, 1, 4});
    AddFace(m, {4, 1, 2});
    AddFace(m, {3, 5});  // apart from the others
    // Shared edges are counted once per face: 3 + 3 + 2 = 8.
    EXPECT_EQ(m.CalcAllEtpCount(), 8);
    EXPECT_EQ(m.CalcSurEdgCount(), 8);
    DynamicArray<int> list;
    list.Add(2, 2);
    list.Add(0, 2);
    EXPECT_EQ(m.CalcElemEtpCount(list), 5);
    DynamicArray<int> offs;
    // Fills the start of each element's edges in a global numbering, here 0, 3 and 6, and returns
    // the total.
    EXPECT_EQ(m.CalcEtpCount(offs), 8);
    ASSERT_EQ(offs.Count(), 3);
    EXPECT_EQ(offs[2], 6);
    EXPECT_EQ(m.EdgStartPnt(EdgTopo{0, 0, 1}), 1);
    EXPECT_EQ(m.CalcOppositeEtpPnt(EdgTopo{0, 0, 1}, 1), 4);
    EXPECT_EQ(m.CalcOppositeEtpPnt(EdgTopo{0, 0, 1}, 4), 1);
    // Point 0 is not an end of the edge 1 -> 4, so there is no opposite end and the answer is -1.
    EXPECT_EQ(m.CalcOppositeEtpPnt(EdgTopo{0, 0, 1}, 0), -1);

    m.AllocPntTopo();
    DynamicArray<int> out;
    DynamicArray<bool> seen;
    // The search starts at element 1 and lists it first, then face 0. Face 2 uses points 3 and 5,
    // which the others do not, so it is never reached.
    m.CalcConnected(out, seen, f_Elem_All, 1);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 0);
    DynamicArray<int> none;
    DynamicArray<bool> seen2;
    m.CalcConnected(none, seen2, f_Elem_Curve, 1);  // the filter keeps the faces out
    // The starting element is listed even when the filter excludes its kind.
    EXPECT_EQ(none.Count(), 1);
}

TEST_F(NurbsModel, ValidityOfUvAndMaterialNames) {
    Nurbs<double> m;
    Fill(m);
    EXPECT_TRUE(m.IsValidUv());
    EXPECT_TRUE(m.IsValidMat());
    EXPECT_TRUE(m.IsValidAsrt());

    m.matNames.Add(Str("unused"), 1);
    // Names and uses must match both ways: an unused name is as invalid as a material index past
    // the end.
    EXPECT_FALSE(m.IsValidMat());
    m.matNames.DeleteLast();
    m.elems[0]->mat = 1;
    EXPECT_FALSE(m.IsValidMat());
    m.elems[0]->mat = -1;
    m.matNames.Reset();
    // No material (-1) is valid together with an empty name list.
    EXPECT_TRUE(m.IsValidMat());

    m.pnts.uvs[0].map = 1;
    EXPECT_FALSE(m.IsValidUv());
    m.pnts.uvs[0].map = 0;
    m.uvNames.Add(Str("spare"), 1);
    EXPECT_FALSE(m.IsValidUv());
    // The overall check includes the UV check, so one spare name makes the whole model invalid.
    EXPECT_FALSE(m.IsValidAsrt());
    m.uvNames.DeleteLast();

    // Corner 9 lies past the two points; the names are in order again, so the corner alone makes
    // the check fail.
    static_cast<TestFace*>(m.elems[0])->cor[0].pnt = 9;
    EXPECT_FALSE(m.IsValidAsrt());
}

TEST_F(NurbsEdges, EdgesOfElementsAndOfPointLists) {
    AddFace(m, {0, 1, 4});
    AddFace(m, {4, 1, 2});
    DynamicArray<int> list;
    list.Add(1, 2);
    list.Add(0, 2);
    DynamicArray<EdgTopo> out;
    // The output follows the order of the list, not of the elements: the three edges of face 1
    // come before those of face 0.
    m.CalcElemsEtp(out, list);
    ASSERT_EQ(out.Count(), 6);
    EXPECT_EQ(out[0], (EdgTopo{1, 0, 0}));
    EXPECT_EQ(out[2], (EdgTopo{1, 0, 2}));
    EXPECT_EQ(out[3], (EdgTopo{0, 0, 0}));

    DynamicArray<int> pts;
    pts.Add(1, 3);
    pts.Add(4, 3);
    pts.Add(99, 3);  // no such point
    DynamicArray<EdgTopo> edges;
    // Keeps an edge when both its ends are in the list, in either direction. Both faces' uses of 1
    // - 4 are returned separately, and the unknown point 99 is passed over.
    m.CalcPntsEtp(edges, pts);
    ASSERT_EQ(edges.Count(), 2);
    EXPECT_EQ(edges[0], (EdgTopo{0, 0, 1}));
    EXPECT_EQ(edges[1], (EdgTopo{1, 0, 0}));
}

TEST_F(NurbsEdges, SharedAndIncidentSurfaceEdges) {
    AddFace(m, {0, 1, 4});
    TestFace* b = AddFace(m, {4, 1, 2});
    b->orient = 1;
    AddFace(m, {3, 5});
    m.AllocPntTopo();

    Vec2<EdgTopo> two;
    // The edge asked about comes first and its partner second; an open edge gives a count of 1.
    EXPECT_EQ(m.CalcEdgShaEtpsMax2(two, EdgTopo{0, 0, 1}), 2);
    EXPECT_EQ(two.x, (EdgTopo{0, 0, 1}));
    EXPECT_EQ(two.y, (EdgTopo{1, 0, 0}));
    EXPECT_EQ(m.CalcEdgShaEtpsMax2(two, EdgTopo{0, 0, 0}), 1);

    SurfEtp inc{-1, 0, 0, -1};
    ASSERT_TRUE(m.CalcEdgIncidSEtp(inc, SurfEtp{0, 0, 1, -1}));
    EXPECT_EQ(inc, (SurfEtp{1, 0, 0, -1}));
    // Edge 1 -> 4 of the first face meets the second face's edge 0 at its end.
    ASSERT_TRUE(m.CalcEdgIncidSEtp(inc, SurfEtp{0, 0, 1, 1}));
    // Point 4 ends the first face's edge and starts the second face's, so an orientation of 1
    // going in comes out as 0.
    EXPECT_EQ(inc.orient, 0);
    // From the second face: the first face's edge 1 -> 4 ends at point 4.
    ASSERT_TRUE(m.CalcEdgIncidSEtp(inc, SurfEtp{1, 0, 0, 0}));
    EXPECT_EQ(inc.elem, 0);
    // Edge 0 -> 1 has no second user, so there is no neighbour to return.
    EXPECT_FALSE(m.CalcEdgIncidSEtp(inc, SurfEtp{0, 0, 0, -1}));
}

// The buffer types of the models' and elements' scratch accessors.
template <class Acc, class Buff>
constexpr bool kHolds = std::is_same_v<std::invoke_result_t<Acc>, SSlave<SMBuff<Buff>>>;
// These are checked at compile time against the exact return type, so changing the container
// behind an accessor stops the build here.
static_assert(kHolds<decltype(&BaseSeg<double>::KnotTBuff_GetScopeSL), BKnot<double>>);
static_assert(kHolds<decltype(&BaseSeg<float>::KnotTBuff_GetScopeSL), BKnot<float>>);
static_assert(kHolds<decltype(&Element<double>::KtBuff_GetScopeSL), DynamicArray<KnotTopo>>);
static_assert(kHolds<decltype(&Element<double>::IdTBuff_GetScopeSL), DynamicArray<IdT<double>>>);
static_assert(kHolds<decltype(&Element<float>::IdTBuff_GetScopeSL), DynamicArray<IdT<float>>>);
static_assert(kHolds<decltype(&Nurbs<double>::IdTBuff_GetScopeSL), DynamicArray<IdT<double>>>);
static_assert(kHolds<decltype(&Nurbs<double>::Int2Buff_GetScopeSL), DynamicArray<int>>);
static_assert(kHolds<decltype(&Nurbs<double>::EtpBuff_GetScopeSL), DynamicArray<EdgTopo>>);
static_assert(kHolds<decltype(&ElemRemapUv<double>::U32Buff_GetScopeSL), DynamicArray<unsigned int>>);

TEST(ScratchBuffers, EveryAccessorOwnsItsBufferInEachThread) {
    // Accessors of one buffer type never share a buffer.
    auto ints = [] {
        // The addresses outlive the temporary links because the buffers belong to the thread, not
        // to the links. A shared address would let one user overwrite another's scratch data.
        return std::vector<const void*>{
            Element<double>::IntBuff_GetScopeSL().Get(), Nurbs<double>::IntBuff_GetScopeSL().Get(),
            Nurbs<double>::Int2Buff_GetScopeSL().Get(), Remap<double>::IntBuff_GetScopeSL().Get()};
    };
    auto idts = [] {
        return std::vector<const void*>{BaseSeg<double>::IdTBuff_GetScopeSL().Get(),
                                        Element<double>::IdTBuff_GetScopeSL().Get(),
                                        Nurbs<double>::IdTBuff_GetScopeSL().Get()};
    };
    for (const auto& group : {ints(), idts()})
        for (size_t i = 0; i < group.size(); ++i)
            for (size_t j = i + 1; j < group.size(); ++j)
                EXPECT_NE(group[i], group[j]) << i << " " << j;

    // A second call in the thread finds what the first left, capacity and all.
    {
        auto sl = Nurbs<double>::Int2Buff_GetScopeSL();
        // Contents survive between uses, so a user must reset the buffer before filling it.
        sl->buff.Reset();
        sl->buff.Add(7, 64);
    }
    auto again = Nurbs<double>::Int2Buff_GetScopeSL();
    ASSERT_EQ(again->buff.Count(), 1);
    EXPECT_EQ(again->buff[0], 7);
    EXPECT_GE(again->buff.Capacity(), 64);
    {
        auto kt = Element<double>::KtBuff_GetScopeSL();
        kt->buff.Reset();
        KnotTopo k;
        k.t = 0.5;
        kt->buff.Add(k, 1);
        // The first link is still held here, and the second call returns the same buffer. Nested
        // users of one accessor in a thread therefore work on the same data.
        EXPECT_EQ(Element<double>::KtBuff_GetScopeSL()->buff[0].t, 0.5);
    }

    // Another thread gets buffers of its own, dropped when it ends.
    const void* mine = again.Get();
    const void* theirs = nullptr;
    int theirCount = -1;
    SSlave<SMBuff<DynamicArray<int>>> kept;
    std::thread worker([&] {
        auto sl = Nurbs<double>::Int2Buff_GetScopeSL();
        theirs = sl.Get();
        theirCount = sl->buff.Count();
        // Carries a link out of the thread to show that it does not keep the buffer alive.
        kept = sl;
    });
    // Joining makes the captured values safe to read and ensures the thread's buffers are gone
    // before the link is checked.
    worker.join();
    EXPECT_NE(theirs, nullptr);
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(theirCount, 0);
    EXPECT_EQ(kept.Get(), nullptr);
}

TEST(NurbsCell, RegisteredModelIsMadeByItsKeyAsAPlainCell) {
    ASSERT_TRUE(RegisterCellClasses());
    // Models are built by their owners; the class key yields a plain Cell.
    std::unique_ptr<Cell> c(Cell::CreateByKey(CellKeyOf("NURBSD")));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CellSKey(), Cell::kCellKey);
    EXPECT_EQ(dynamic_cast<Nurbs<double>*>(c.get()), nullptr);
    // The inheritance between the keys is known from registration even though the key itself does
    // not build a model.
    EXPECT_TRUE(Cell::IsKeyInherited(CellKeyOf("NURBSD"), CellKeyOf("BNURBSD")));
    Nurbs<double> m;
    EXPECT_TRUE(m.IsInherited(CellKeyOf("BNURBSD")));
}

TEST_F(NurbsEdges, OutlineLoopContinuesMostStraightlyAmongOpenEdges) {
    // Points 0 (0,0), 1 (1,0), 2 (2,0) and 3 (0,1) moved to (1,1).
    m.pnts[3].pos = Vec3<double>(1, 1, 0);
    AddFace(m, {0, 1, 3});
    AddFace(m, {1, 2, 3});
    m.AllocPntTopo();
    DynamicArray<int> offs;
    const int total = m.CalcEtpCount(offs);
    // Face 1 starts at 3, so its edge 2 has global index 3 + 2 = 5. Edge 3 does not exist on a
    // triangle and gives -1.
    EXPECT_EQ(m.GlobalEtpIndex(offs, EdgTopo{1, 0, 2}), 5);
    EXPECT_EQ(m.GlobalEtpIndex(offs, EdgTopo{1, 0, 3}), -1);
    DynamicArray<bool> used;
    // The flags are indexed by global edge number, so they need one cleared entry for each of the
    // 6 edges.
    used.ReAlloc(total);
    for (int i = 0; i < total; ++i)
        used[i] = false;
    DynamicArray<EdgTopo> loop;
    // The walk goes 0 -> 1 -> 2 -> 3 -> 0. At point 1 it passes over 1 -> 3, which both faces use,
    // and carries on along 1 -> 2 of the other face.
    m.CalcSurEtpLoop(loop, used, offs, f_Elem_All, EdgTopo{0, 0, 0});
    ASSERT_EQ(loop.Count(), 4);
    EXPECT_EQ(loop[0], (EdgTopo{0, 0, 0}));
    EXPECT_EQ(loop[1], (EdgTopo{1, 0, 0}));
    EXPECT_EQ(loop[2], (EdgTopo{1, 0, 1}));
    EXPECT_EQ(loop[3], (EdgTopo{0, 0, 2}));
    EXPECT_TRUE(used[0]);
    EXPECT_FALSE(used[1]);  // the shared edge is not part of the outline
    EXPECT_TRUE(used[3]);

    // A walk that meets a used edge stops there.
    DynamicArray<EdgTopo> again;
    m.CalcSurEtpLoop(again, used, offs, f_Elem_All, EdgTopo{1, 0, 0});
    // The starting edge is listed although already used; the walk ends because the next one, 2 ->
    // 3, is used too.
    EXPECT_EQ(again.Count(), 1);
}

TEST(NurbsSegHelpers, ReversedReferenceRuns) {
    const PntPos<double> a(Vec3<double>(0, 0, 0), 1), b(Vec3<double>(1, 0, 0), 2);
    const LineSegment<double> ab(a, b), ba(b, a), aa(a, a);
    EXPECT_TRUE(IsEqualOpArrayRev<double>(ab, ba));
    // The match is with the reversed order, so a segment with two different ends does not match
    // itself.
    EXPECT_FALSE(IsEqualOpArrayRev<double>(ab, ab));
    EXPECT_FALSE(IsEqualOpArrayRev<double>(ab, aa));
    PntPos<double> b3 = b;
    // Position and reference are unchanged; a different state alone is enough to break the match.
    b3.state = 3;
    const LineSegment<double> b3a(b3, a);
    EXPECT_FALSE(IsEqualOpArrayRev<double>(ab, b3a));
}

}  // namespace NurbsTest
