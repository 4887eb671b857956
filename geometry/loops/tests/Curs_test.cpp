// Curve sets: copies (whole and filtered by plane, shared points copied
// once), rebuilding from an in-memory element set, segment ids, boxes,
// refreshes and frame moves, and whole curves added from other sets.

#include "geometry/loops/Curs.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "geometry/curve/segments/NurbsSegment.h"

namespace CursTest {

namespace {

using V3 = Vec3<double>;

// Asks the segment itself for the control point, not the point table, so a test can tell a stale
// segment from an up-to-date one.
V3 CpPos(const Cur& c, int seg, int i) {
    V3 p;
    c.Seg()[seg]->CalcCp(p, i);
    return p;
}

// Every control point's cached position is its table point's.
void ExpectPositionsFromTable(const Curs& s) {
    for (int c = 0; c < s.CurCount(); ++c) {
        const Cur& cur = *s.CurAt(c);
        for (int j = 0; j < cur.SegCount(); ++j)
            for (int i = 0; i < cur.Seg()[j]->Count(); ++i) {
                const int p = cur.Seg()[j]->Pnt(i);
                // The index has to be proved valid before Pos(p) is read with it. A failed ASSERT
                // leaves only this helper; the calling test runs on.
                ASSERT_TRUE(s.PntStore->IsPnt(p));
                EXPECT_TRUE(IsNearEach(CpPos(cur, j, i), s.PntStore->Pos(p), 1e-12));
            }
    }
}

// An element set held in memory: curve elements read as polylines through
// their corners.
class MemElements : public Elements {
public:
    // The two flags are independent: an element may be both kinds of curve, or neither, as a face
    // is.
    struct Kind {
        bool legacy = false;
        bool current = false;
        int colour = -1;
    };
    std::vector<Kind> kinds;
    // The readers are const, so the counters must be mutable. They show which reader was chosen,
    // and that a skipped element was not read at all.
    mutable int legacyReads = 0;
    mutable int currentReads = 0;

    void Pnt(const V3& p) { points.Add(p, 8); }
    // elements and kinds grow in step, since the overrides below look up both with the same e.
    // Adding to one alone would shift every later lookup.
    void Elem(std::initializer_list<int> corners, Kind k) {
        elements.AddList(corners.begin(), int(corners.size()));
        kinds.push_back(k);
    }

    int SketchColor(int e) const override { return kinds[e].colour; }
    bool IsNurbsCurve(int e) const override { return kinds[e].legacy; }
    bool IsNurbsCurve2(int e) const override { return kinds[e].current; }
    Cur* AcquireNCur2(Points<double>& table, int e, DynamicArray<int>& map) const override {
        ++currentReads;
        return Read(table, e, map);
    }
    Cur* AcquireNCurlegacy(Points<double>& table, int e, DynamicArray<int>& map) const override {
        ++legacyReads;
        return Read(table, e, map);
    }

private:
    // Joins successive corners with line segments, so {0, 1, 2} gives two. Host indices go through
    // map, which lets elements read with the same map end up on the same table points. If a corner
    // cannot be had, the half-built curve is deleted and null returned, but points acquired before
    // that corner are not taken back here.
    Cur* Read(Points<double>& table, int e, DynamicArray<int>& map) const {
        const RunSpan<const int> corners = elements[e];
        auto* c = new Cur(table, SketchColor(e), e);
        int prev = -1;
        for (int k = 0; k < corners.Count(); ++k) {
            const int p = AcquirePnt(table, corners[k], map);
            if (p < 0) {
                delete c;
                return nullptr;
            }
            // The first corner has no predecessor, so it only sets prev; a segment needs two
            // corners.
            if (prev >= 0)
                c->AddLineSeg(prev, p, 4);
            prev = p;
        }
        return c;
    }
};

TEST(Curs, AllocCursReadsCurveElementsSharingHostPoints) {
    MemElements el;
    for (const V3& p :
         {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(5, 5, 5), V3(6, 5, 5), V3(9, 9, 9)})
        el.Pnt(p);
    el.Elem({0, 1, 2}, {false, true, 3});   // 0: current curve
    el.Elem({2, 3}, {false, true, 4});      // 1: shares host point 2 with 0
    el.Elem({0, 1, 3}, {false, false, 1});  // 2: a face
    el.Elem({4}, {false, true, 2});         // 3: one vertex, skipped unread
    el.Elem({4, 5}, {true, false, 7});      // 4: older curve
    el.Elem({5, 0}, {true, true, 8});       // 5: both kinds: read as the older
    el.Elem({5, 99}, {false, true, 9});     // 6: a corner outside the set: not readable
    el.Elem({}, {false, true, 9});          // 7: no vertex

    Curs s;
    s.AddLine(V3(7, 7, 7), V3(8, 8, 8), 0, 4);
    s.AllocCurs(el);
    // The current reader is called for elements 0, 1 and 6, the legacy one for 4 and 5. Element 6
    // counts as read although it yields no curve.
    EXPECT_EQ(el.currentReads, 3);
    EXPECT_EQ(el.legacyReads, 2);
    ASSERT_EQ(s.CurCount(), 4);
    // Listed by curve index, not element index: the skipped elements and the unreadable one leave
    // no empty slots, so element 4 is curve 2.
    const int elems[] = {0, 1, 4, 5}, cols[] = {3, 4, 7, 8}, segs[] = {2, 1, 1, 1};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(s.CurAt(c)->hostElem, elems[c]);
        EXPECT_EQ(s.CurAt(c)->SketchColorLeg(), cols[c]);
        EXPECT_EQ(s.CurAt(c)->SegCount(), segs[c]);
    }
    // The earlier curve and points are gone; each host point used is one
    // table point, the unused one is not copied.
    EXPECT_EQ(s.PntStore->Count(), 6);
    // The joints here are host point 2 (elements 0 and 1), host point 5 (elements 4 and 5) and
    // host point 0 (elements 5 and 0). Equal table indices are required, not just equal positions.
    EXPECT_EQ(s.CurAt(1)->Seg()[0]->Pnt(0), s.CurAt(0)->Seg()[1]->Pnt(1));
    EXPECT_EQ(s.CurAt(3)->Seg()[0]->Pnt(0), s.CurAt(2)->Seg()[0]->Pnt(1));
    EXPECT_EQ(s.CurAt(3)->Seg()[0]->Pnt(1), s.CurAt(0)->Seg()[0]->Pnt(0));
    for (int p = 0; p < s.PntStore->Count(); ++p) {
        const Pnt<double>& r = (*s.PntStore)[p];
        EXPECT_EQ(r.state, e_PntState_Host);
        ASSERT_GE(r.srcIndex, 0);
        // Table order need not follow host order, so each point is compared with the host point
        // its srcIndex names.
        EXPECT_TRUE(IsNearEach(r.pos, el.points[r.srcIndex], 0.0 + 1e-15));
    }
    ExpectPositionsFromTable(s);

    MemElements none;
    s.AllocCurs(none);
    EXPECT_EQ(s.CurCount(), 0);
    EXPECT_EQ(s.PntStore->Count(), 0);
}

TEST(Curs, PlainCopyKeepsPointsAndSharing) {
    Curs src;
    // With no corners this gives an empty curve to fill. The first AddLineSeg sets both ends; the
    // next one names only an end and carries on from the last point, so curve a has two segments
    // on three points.
    const int a = src.AddPolyLine(VectorArray<V3, double>(), false, 2, 4);
    src.AddLineSeg(a, V3(0, 0, 0), V3(1, 0, 0), 4);
    src.AddLineSeg(a, V3(1, 1, 0), 4);
    const int b = src.AddEmptyCur(3, -1, 4);
    src.AddCurSeg(b, a, 1, 4);  // shares two points with curve a
    src.AddCircle(2.0, 4, 4);
    src.PntStore->AddPoint(V3(50, 50, 50), 4);  // a point no curve uses

    Curs copy(src);
    // The copy must refer to its own table; a pointer taken over from src would still name src's
    // points.
    EXPECT_EQ(copy.PntStore, &copy.OwnPnts);
    ASSERT_EQ(copy.CurCount(), src.CurCount());
    // The whole copy takes the unused point too, which lets every segment keep its point indices
    // unchanged.
    ASSERT_EQ(copy.PntStore->Count(), src.PntStore->Count());
    for (int p = 0; p < src.PntStore->Count(); ++p)
        EXPECT_TRUE(IsNearEach(copy.PntStore->Pos(p), src.PntStore->Pos(p), 1e-15));
    for (int c = 0; c < src.CurCount(); ++c) {
        const Cur &x = *src.CurAt(c), &y = *copy.CurAt(c);
        ASSERT_EQ(x.SegCount(), y.SegCount());
        EXPECT_EQ(x.closed, y.closed);
        EXPECT_EQ(y.hostElem, -1);
        for (int j = 0; j < x.SegCount(); ++j)
            for (int i = 0; i < x.Seg()[j]->Count(); ++i)
                EXPECT_EQ(x.Seg()[j]->Pnt(i), y.Seg()[j]->Pnt(i));
    }
    EXPECT_EQ(copy.CurAt(b)->Seg()[0]->Pnt(0), copy.CurAt(a)->Seg()[1]->Pnt(0));
    ExpectPositionsFromTable(copy);

    // Into a set that holds points already: indices shift past them.
    Curs dest;
    dest.AddLine(V3(-1, 0, 0), V3(-2, 0, 0), 0, 4);
    // Taken before the copy, as it is the shift expected of each index: with the line's two points
    // in place, source point 1 becomes point 3.
    const int n = dest.PntStore->Count();
    dest.AddCurs(*dest.PntStore, src);
    ASSERT_EQ(dest.CurCount(), 1 + src.CurCount());
    EXPECT_EQ(dest.PntStore->Count(), n + src.PntStore->Count());
    EXPECT_EQ(dest.CurAt(1 + b)->Seg()[0]->Pnt(0), src.CurAt(b)->Seg()[0]->Pnt(0) + n);
    ExpectPositionsFromTable(dest);

    // A source without curves adds nothing, not even its points.
    Curs bare;
    bare.PntStore->AddPoint(V3(1, 2, 3), 4);
    dest.AddCurs(*dest.PntStore, bare);
    EXPECT_EQ(dest.PntStore->Count(), n + src.PntStore->Count());
}

TEST(Curs, PlaneFilteredCopyCopiesEachUsedPointOnce) {
    Curs src;
    src.PntStore->AddPoint(V3(30, 30, 0), 4);  // unused, in the plane
    const int a = src.AddLine(V3(0, 0, 0), V3(1, 0, 0), 1, 4);
    const int b = src.AddEmptyCur(2, -1, 4);
    src.AddCurSeg(b, a, 0, 4);
    src.AddLineSeg(b, V3(1, 1, 0), 4);
    // Parallel to the plane but 5 above it, so the first copy drops it and the one at z = 5 keeps
    // it.
    src.AddLine(V3(0, 0, 5), V3(1, 0, 5), 3, 4);
    // Starts in the plane and ends outside it; one end within tolerance is not enough to keep a
    // curve.
    src.AddLine(V3(0, 0, 0), V3(0, 0, 1), 4, 4);  // leaves the plane

    const CSys<double> xy(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 0));
    Curs flat(src, xy, 1e-6);
    ASSERT_EQ(flat.CurCount(), 2);
    // The three are (0,0,0), (1,0,0) and (1,1,0). Lying in the plane does not bring the unused
    // point along; a kept curve must use it.
    EXPECT_EQ(flat.PntStore->Count(), 3);
    EXPECT_EQ(flat.CurAt(1)->SegCount(), 2);
    EXPECT_EQ(flat.CurAt(1)->Seg()[0]->Pnt(0), flat.CurAt(0)->Seg()[0]->Pnt(0));
    EXPECT_EQ(flat.CurAt(1)->Seg()[0]->Pnt(1), flat.CurAt(0)->Seg()[0]->Pnt(1));
    EXPECT_TRUE(IsNearEach(flat.PntStore->Pos(flat.CurAt(1)->Seg()[1]->Pnt(1)), V3(1, 1, 0), 1e-15));
    ExpectPositionsFromTable(flat);

    const CSys<double> up(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 5));
    Curs high(src, up, 1e-6);
    ASSERT_EQ(high.CurCount(), 1);
    EXPECT_EQ(high.PntStore->Count(), 2);
    // Positions stay in world coordinates: z is still 5, not the height 0 it has in the frame.
    EXPECT_NEAR(high.PntStore->Pos(0).z, 5.0, 0.0);
}

TEST(Curs, UniqueSegmentIdsNumberCurveAfterCurve) {
    Curs s;
    s.AddPolyLine(VectorArray<V3, double>(), false, 0, 4);
    const int a = s.AddEmptyCur(0, -1, 4);
    s.AddLineSeg(a, V3(0, 0, 0), V3(1, 0, 0), 4);
    s.AddLineSeg(a, V3(2, 0, 0), 4);
    s.AddEmptyCur(0, -1, 4);
    const int c = s.AddEmptyCur(0, -1, 4);
    s.AddLineSeg(c, V3(0, 1, 0), V3(1, 1, 0), 4);
    s.AddLineSeg(c, V3(2, 1, 0), 4);
    s.AddLineSeg(c, V3(3, 1, 0), 4);
    s.CurList.Replace(nullptr, 0);  // an empty slot takes no ids
    DynamicArray<int> segCur;
    // A leftover entry, to show that the list is started afresh rather than appended to.
    segCur.Add(77, 1);
    // The result is the last id given, not the number of segments: 2 + 3 segments take ids 0 to 4.
    EXPECT_EQ(s.SetUniqueSegID(segCur), 4);
    ASSERT_EQ(segCur.Count(), 5);
    // Entry k is the index of the curve holding segment id k. Slot 0 is null and curve 2 has no
    // segments, so neither appears.
    const int want[] = {1, 1, 3, 3, 3};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(segCur[k], want[k]);
    EXPECT_EQ(s.CurAt(1)->Seg()[0]->id, 0);
    EXPECT_EQ(s.CurAt(1)->Seg()[1]->id, 1);
    EXPECT_EQ(s.CurAt(3)->Seg()[0]->id, 2);
    EXPECT_EQ(s.CurAt(3)->Seg()[2]->id, 4);

    s.SetId(9);
    for (int c2 : {1, 3})
        for (int j = 0; j < s.CurAt(c2)->SegCount(); ++j)
            EXPECT_EQ(s.CurAt(c2)->Seg()[j]->id, 9);
}

TEST(Curs, BoxRefreshAndFrameMoves) {
    Curs s;
    Box3<double> box;
    s.CalcBox(box);
    // The flag is true even with no curves, so it cannot be used to detect an empty box; the
    // inverted limits below do that.
    EXPECT_TRUE(box.set);
    EXPECT_GT(box.min.x, box.max.x) << "empty";

    s.AddLine(V3(0, 0, 0), V3(1, 2, 3), 0, 4);
    s.AddCircle(1.0, 0, 4);
    s.CalcBox(box);
    // The circle supplies the -1 limits, the line the upper y and z: x is the union of -1..1 and
    // 0..1, y of -1..1 and 0..2.
    EXPECT_TRUE(IsNearEach(box.min, V3(-1, -1, 0), 1e-12));
    EXPECT_TRUE(IsNearEach(box.max, V3(1, 2, 3), 1e-12));

    // A point moved in the table: RefreshP brings positions and boxes along.
    s.PntStore->PosM(1) = V3(4, 0, 0);
    s.RefreshP();
    EXPECT_TRUE(IsNearEach(CpPos(*s.CurAt(0), 0, 1), V3(4, 0, 0), 1e-15));
    EXPECT_EQ(s.CurAt(0)->box.max.x, 4.0);

    // From a frame to world: (x, y, z) -> O + x I + y J + z K.
    const CSys<double> cs(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(10, 0, 0));
    s.TransfPointsCsToWorld(cs);
    // Point (4, 0, 0) becomes (10, 0, 0) + 4 * (0, 1, 0) = (10, 4, 0). The segment agrees without
    // a RefreshP call in between.
    EXPECT_TRUE(IsNearEach(s.PntStore->Pos(1), V3(10, 4, 0), 1e-12));
    EXPECT_TRUE(IsNearEach(CpPos(*s.CurAt(0), 0, 1), V3(10, 4, 0), 1e-12));
    ExpectPositionsFromTable(s);
    s.CalcBox(box);
    // J points along -x, so the circle's lowest point, y = -1, lands at x = 10 + 1 = 11.
    EXPECT_NEAR(box.max.x, 11.0, 1e-12);

    Curs empty;
    empty.TransfPointsCsToWorld(cs);
    empty.RefreshP();
    EXPECT_EQ(empty.PntStore->Count(), 0);
}

TEST(Curs, RefreshNoPntGivesPointsAndSharesJoints) {
    Curs s;
    Cur* c = s.AddEmptyCurM(4);
    EXPECT_EQ(c, s.CurAt(0));
    EXPECT_EQ(c->SketchColorLeg(), -1);
    EXPECT_EQ(c->hostElem, -1);
    const V3 P[3] = {V3(0, 0, 0), V3(2, 0, 0), V3(0, 2, 0)};
    // A triangle built from bare positions: the modulo makes the last segment end where the first
    // starts. Nothing is in the point table yet, hence the -1 index checked next.
    for (int j = 0; j < 3; ++j)
        c->MoveSegBB(new NurbsSegment<double>(P[j], P[(j + 1) % 3]), 4);
    ASSERT_EQ(c->Seg()[0]->Pnt(0), -1);
    s.RefreshNoPnt(true);
    EXPECT_EQ(c->closed, 1);
    // Six segment ends fall on three positions, and coinciding joints get one point, including the
    // one that closes the curve.
    EXPECT_EQ(s.PntStore->Count(), 3);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(c->Seg()[j]->Pnt(1), c->Seg()[(j + 1) % 3]->Pnt(0));
    ExpectPositionsFromTable(s);

    EXPECT_EQ(s.AddEmptyCur(6, 11, 4), 1);
    EXPECT_EQ(s.CurAt(1)->SketchColorLeg(), 6);
    EXPECT_EQ(s.CurAt(1)->hostElem, 11);
}

TEST(Curs, CurvesFromAnotherSet) {
    Curs src;
    const int a = src.AddLine(V3(0, 0, 0), V3(1, 0, 0), 1, 4);
    const int b = src.AddEmptyCur(1, -1, 4);
    src.AddCurSeg(b, a, 0, 4);
    src.AddLineSeg(b, V3(1, 2, 0), 4);
    const int circle = src.AddCircle(1.5, 1, 4);

    // Through one remap: the points both curves use are copied once.
    Curs dest;
    dest.AddLine(V3(5, 5, 5), V3(6, 6, 6), 0, 4);
    Remap<double> remap(*dest.PntStore, *src.PntStore, e_RemapMode_Leg);
    EXPECT_EQ(dest.AddCurEx(remap, *src.CurAt(a), 4), 1);
    EXPECT_EQ(dest.AddCurEx(remap, *src.CurAt(b), 4), 2);
    // Two points of the line already there, plus (0,0,0), (1,0,0) and (1,2,0) for both copied
    // curves together.
    EXPECT_EQ(dest.PntStore->Count(), 2 + 3);
    EXPECT_EQ(dest.CurAt(2)->Seg()[0]->Pnt(1), dest.CurAt(1)->Seg()[0]->Pnt(1));
    EXPECT_EQ(dest.CurAt(2)->Seg()[1]->Pnt(0), dest.CurAt(1)->Seg()[0]->Pnt(1));
    ExpectPositionsFromTable(dest);

    // Detached and given new points: the closed circle keeps its shared joints.
    const int n = dest.PntStore->Count();
    const int k = dest.AddCurEx(*dest.PntStore, *src.CurAt(circle), 4);
    ASSERT_EQ(k, 3);
    const Cur& c = *dest.CurAt(k);
    EXPECT_EQ(c.closed, 1);
    // Four arcs of three control points make 12; each of the four joints is shared by two arcs,
    // leaving 8 new points.
    EXPECT_EQ(dest.PntStore->Count(), n + 8);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(c.Seg()[j]->Pnt(2), c.Seg()[(j + 1) % 4]->Pnt(0));
    EXPECT_TRUE(IsNearEach(CpPos(c, 0, 0), V3(0, -1.5, 0), 1e-12));
    ExpectPositionsFromTable(dest);
}

}  // namespace

}  // namespace CursTest
