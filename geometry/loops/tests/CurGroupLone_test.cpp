// Lone closed polylines made into their loops directly: the same groups,
// loops and exported inner loops as the general walk (and the export of
// groups as they are made), on random sets drawn from the hard cases, and
// the shortcut taken where it may be.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/loops/CGroups.h"
#include "geometry/loops/tests/CursTestUtil.h"

namespace CurGroupLoneTest {

namespace {

using namespace curstest;

// ---- deep comparison

void ExpectSameBox(const Box3<double>& a, const Box3<double>& b, const std::string& at) {
    EXPECT_EQ(a.set, b.set) << at;
    if (a.set && b.set) {
        EXPECT_TRUE(a.min == b.min) << at;
        EXPECT_TRUE(a.max == b.max) << at;
    }
}

void ExpectSameSeg(const BaseSeg<double>& a, const BaseSeg<double>& b, const std::string& at) {
    EXPECT_EQ(a.SegType(), b.SegType()) << at;
    ASSERT_EQ(a.Count(), b.Count()) << at;
    EXPECT_EQ(a.closed, b.closed) << at;
    EXPECT_EQ(a.flags, b.flags) << at;
    EXPECT_EQ(a.id, b.id) << at;
    EXPECT_EQ(a.uniqId, b.uniqId) << at;
    ExpectSameBox(a.box, b.box, at + " box");
    for (int i = 0; i < a.Count(); ++i) {
        EXPECT_TRUE(CpPos(a, i) == CpPos(b, i)) << at << " cp " << i;
        EXPECT_EQ(a.PC(i).PntI(), b.PC(i).PntI()) << at << " cp " << i;
        EXPECT_EQ(a.PC(i).State(), b.PC(i).State()) << at << " cp " << i;
        EXPECT_EQ(a.PC(i).UvI().start, b.PC(i).UvI().start) << at << " cp " << i;
        EXPECT_EQ(a.PC(i).UvI().count, b.PC(i).UvI().count) << at << " cp " << i;
    }
}

// Every point, curve field and segment, the tables included.
void ExpectSameCurs(const Curs& a, const Curs& b, const std::string& at) {
    ASSERT_EQ(a.PntStore->Count(), b.PntStore->Count()) << at;
    for (int i = 0; i < a.PntStore->Count(); ++i)
        EXPECT_TRUE(a.PntStore->Pos(i) == b.PntStore->Pos(i)) << at << " point " << i;
    ASSERT_EQ(a.CurCount(), b.CurCount()) << at;
    for (int c = 0; c < a.CurCount(); ++c) {
        const Cur* x = a.CurAt(c);
        const Cur* y = b.CurAt(c);
        ASSERT_EQ(x == nullptr, y == nullptr) << at;
        if (!x)
            continue;
        const std::string cat = at + " curve " + std::to_string(c);
        EXPECT_EQ(x->sketchCol, y->sketchCol) << cat;
        EXPECT_EQ(x->hostElem, y->hostElem) << cat;
        EXPECT_EQ(x->sketch, y->sketch) << cat;
        EXPECT_EQ(x->mat, y->mat) << cat;
        EXPECT_EQ(x->elemIndex, y->elemIndex) << cat;
        EXPECT_EQ(x->hostPol, y->hostPol) << cat;
        EXPECT_EQ(x->closed, y->closed) << cat;
        ExpectSameBox(x->box, y->box, cat + " box");
        ASSERT_EQ(x->SegCount(), y->SegCount()) << cat;
        for (int j = 0; j < x->SegCount(); ++j) {
            ASSERT_EQ(x->SegAt(j) == nullptr, y->SegAt(j) == nullptr) << cat;
            if (x->SegAt(j))
                ExpectSameSeg(*x->SegAt(j), *y->SegAt(j), cat + " seg " + std::to_string(j));
        }
    }
}

// Groups and exported inner loops of set along axis, shortcut or not, and
// how many groups the shortcut made (those leave no working records).
int ExpectSameGroups(Curs& set, e_PAxis axis, double dist, const std::string& at) {
    Curs general(set), lone(set);
    CGroups g(general, axis, dist, false), l(lone, axis, dist, true);
    EXPECT_EQ(g.groups.Count(), l.groups.Count()) << at;
    int shortcut = 0;
    for (int k = 0; k < g.groups.Count() && k < l.groups.Count(); ++k) {
        const CurGroup* x = g.groups[k];
        const CurGroup* y = l.groups[k];
        const std::string gat = at + " group " + std::to_string(k);
        EXPECT_EQ(x->allocated, y->allocated) << gat;
        EXPECT_EQ(x->axis, y->axis) << gat;
        ExpectSameBox(x->box, y->box, gat + " box");
        ExpectSameCurs(x->openCurs, y->openCurs, gat + " open");
        ExpectSameCurs(x->outline, y->outline, gat + " outline");
        ExpectSameCurs(x->inlines, y->inlines, gat + " inlines");
        shortcut += y->InputCount() == 0 && x->InputCount() > 0;
    }
    Curs ge, le;
    g.ExportIloops(ge);
    l.ExportIloops(le);
    ExpectSameCurs(ge, le, at + " export");
    // Exported group by group as they are made, the set renumbered alike.
    Curs streamed(set), se;
    CGroups::ExportIloops(streamed, axis, dist, se);
    ExpectSameCurs(ge, se, at + " streamed export");
    ExpectSameCurs(general, streamed, at + " streamed set");
    // The same streamed through the general walk alone (its loops handed
    // over, not copied).
    Curs streamedGeneral(set), sg;
    CGroups::ExportIloops(streamedGeneral, axis, dist, sg, false);
    ExpectSameCurs(ge, sg, at + " streamed general export");
    return shortcut;
}

// ---- random sets

struct Draw {
    std::mt19937 rng;
    explicit Draw(unsigned seed) : rng(seed) {}
    double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    int I(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
};

// The corners of one closed outline of the hard cases: rectangles (ties at
// the largest x), stars and spikes, either way round, from any corner;
// now and then a repeated corner, two corners within the distance, a
// corner on another's edge, a vertical wall seen edge on, or a corner
// visited twice.
std::vector<V3> Outline(Draw& d, double scale, const V3& at) {
    std::vector<V3> p;
    const int kind = d.I(0, 5);
    if (kind <= 1) {
        const double w = d.U(0.2, 2) * scale, h = d.U(0.2, 2) * scale;
        p = {at, at + V3(w, 0, 0), at + V3(w, h, 0), at + V3(0, h, 0)};
    } else if (kind == 2) {
        const int n = d.I(3, 9);
        for (int k = 0; k < n; ++k) {
            const double a = 6.283185307179586 * k / n;
            const double r = (k % 2 ? d.U(0.3, 0.6) : 1.0) * scale;
            p.push_back(at + V3(r * std::cos(a), r * std::sin(a), 0));
        }
    } else if (kind == 3) {
        // A spike: a corner folding back along the edge before it.
        const double s = d.U(0.5, 2) * scale;
        p = {at, at + V3(s, 0, 0), at + V3(s, s, 0), at + V3(s, s * 0.4, 0), at + V3(0, s, 0)};
    } else if (kind == 4) {
        // Integer corners: ties in every coordinate.
        const int n = d.I(3, 7);
        for (int k = 0; k < n; ++k) {
            const double x = d.I(0, 3), y = d.I(0, 3);
            p.push_back(at + V3(x, y, 0) * scale);
        }
    } else {
        // A wall standing in x-z: edge on from the top.
        const double s = d.U(0.5, 2) * scale;
        p = {at, at + V3(s, 0, 0), at + V3(s, 0, s), at + V3(0, 0, s)};
    }
    switch (d.I(0, 7)) {
        case 0:
            p.insert(p.begin() + d.I(0, int(p.size()) - 1), p[d.I(0, int(p.size()) - 1)]);
            break;
        case 1:
            p.insert(p.begin() + 1, p[0] + V3(scale * 1e-9, 0, 0));
            break;
        case 2:
            p.push_back((p[0] + p[1]) * 0.5);
            break;
        case 3:
            p.push_back(p[0] + V3(scale * d.U(-1, 1), scale * d.U(-1, 1), 0));
            p.push_back(p[0]);
            p.push_back(p[0] + V3(-scale, 0.5 * scale, 0));
            break;
        default:
            break;
    }
    if (d.I(0, 1))
        std::reverse(p.begin(), p.end());
    std::rotate(p.begin(), p.begin() + d.I(0, int(p.size()) - 1), p.end());
    return p;
}

// A set of outlines laid side by side (touching, sharing edges, nested),
// with open polylines among them, the fields the copies carry drawn too.
void FillSet(Curs& set, Draw& d, double scale) {
    const int n = d.I(1, 12);
    for (int i = 0; i < n; ++i) {
        const V3 at(scale * d.I(0, 3), scale * d.I(0, 3), d.I(0, 4) == 0 ? scale * d.U(0, 1) : 0.0);
        std::vector<V3> p = Outline(d, scale, at);
        const bool closed = d.I(0, 5) != 0;
        int c = -1;
        if (d.I(0, 1)) {
            c = set.AddPolyLine(Pts(p), closed, d.I(-1, 12), 4);
        } else {
            // As a reader makes it: lines on table points, the corners once.
            DynamicArray<int> idx;
            for (const V3& q : p) {
                idx.Add(set.PntStore->Count(), 8);
                set.PntStore->AddPoint(q, 8);
            }
            auto* cur = new Cur(*set.PntStore, d.I(-1, 12), d.I(-1, 50));
            cur->AllocPolyLine(idx, closed);
            for (int j = 0; j < cur->SegCount(); ++j)
                cur->SegM()[j]->RefreshP(*set.PntStore);
            cur->RefreshBoxRecur();
            set.CurList.Add(cur, 8);
            c = set.CurCount() - 1;
        }
        if (Cur* cur = set.CurAt(c)) {
            cur->sketch = d.I(-1, 12);
            cur->mat = d.I(-1, 3);
            cur->elemIndex = d.I(-1, 40);
            cur->hostElem = d.I(-1, 40);
            cur->SetSegId123(d.I(0, 100));
        }
    }
}

// ---- bit for bit

template <class V>
bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

void ExpectSameBoxBits(const Box3<double>& a, const Box3<double>& b, const std::string& at) {
    EXPECT_EQ(a.set, b.set) << at;
    if (a.set && b.set) {
        EXPECT_TRUE(SameBits(a.min, b.min)) << at;
        EXPECT_TRUE(SameBits(a.max, b.max)) << at;
    }
}

// ExpectSameCurs with every position and box compared by its bits (a
// signed zero is not the other zero) and every point record's fields.
void ExpectSameCursBits(const Curs& a, const Curs& b, const std::string& at) {
    ExpectSameCurs(a, b, at);
    ASSERT_EQ(a.PntStore->Count(), b.PntStore->Count()) << at;
    for (int i = 0; i < a.PntStore->Count(); ++i) {
        const Pnt<double>& x = a.PntStore->pnts[i];
        const Pnt<double>& y = b.PntStore->pnts[i];
        const std::string pat = at + " point " + std::to_string(i);
        EXPECT_TRUE(SameBits(x.pos, y.pos)) << pat;
        EXPECT_EQ(x.state, y.state) << pat;
        EXPECT_EQ(x.hostPnt, y.hostPnt) << pat;
        EXPECT_EQ(x.topo.start, y.topo.start) << pat;
        EXPECT_EQ(x.topo.count, y.topo.count) << pat;
        EXPECT_EQ(x.uv.start, y.uv.start) << pat;
        EXPECT_EQ(x.uv.count, y.uv.count) << pat;
        EXPECT_EQ(x.srcIndex, y.srcIndex) << pat;
    }
    ASSERT_EQ(a.CurCount(), b.CurCount()) << at;
    for (int c = 0; c < a.CurCount(); ++c) {
        const Cur* x = a.CurAt(c);
        const Cur* y = b.CurAt(c);
        if (!x || !y)
            continue;
        const std::string cat = at + " curve " + std::to_string(c);
        EXPECT_EQ(x->points, a.PntStore) << cat;
        EXPECT_EQ(y->points, b.PntStore) << cat;
        EXPECT_EQ(x->bubble.axis, y->bubble.axis) << cat;
        EXPECT_EQ(x->cutCur.Get() == nullptr, y->cutCur.Get() == nullptr) << cat;
        ExpectSameBoxBits(x->box, y->box, cat + " box");
        for (int j = 0; j < x->SegCount() && j < y->SegCount(); ++j) {
            const BaseSeg<double>* u = x->SegAt(j);
            const BaseSeg<double>* v = y->SegAt(j);
            if (!u || !v)
                continue;
            const std::string sat = cat + " seg " + std::to_string(j);
            ExpectSameBoxBits(u->box, v->box, sat + " box");
            for (int i = 0; i < u->Count() && i < v->Count(); ++i)
                EXPECT_TRUE(SameBits(CpPos(*u, i), CpPos(*v, i))) << sat << " cp " << i;
        }
    }
}

// Some zero coordinates of the set's points made negative zeros, the
// curves refreshed from the table.
void SignZeros(Curs& set, Draw& d) {
    for (int i = 0; i < set.PntStore->Count(); ++i) {
        Vec3<double> p = set.PntStore->Pos(i);
        for (double* x : {&p.x, &p.y, &p.z})
            if (*x == 0 && d.I(0, 1))
                *x = -0.0;
        set.PntStore->pnts[i].pos = p;
    }
    set.RefreshP();
}

// Some joints of lines split: the line before ends on a point of its own
// at the same place, its zeros of the other sign (equal, other bits).
void SplitJoints(Curs& set, Draw& d) {
    for (int c = 0; c < set.CurCount(); ++c) {
        Cur* cur = set.CurAt(c);
        const int m = cur ? cur->SegCount() : 0;
        for (int j = 0; j < m && cur->closed; ++j) {
            auto* l = dynamic_cast<LineSegment<double>*>(cur->SegM()[j]);
            const BaseSeg<double>* next = cur->SegAt((j + 1) % m);
            if (!l || !next || !set.PntStore->IsPnt(l->b.pnt) || next->PC(0).PntI() != l->b.pnt || d.I(0, 1))
                continue;
            Vec3<double> p = set.PntStore->Pos(l->b.pnt);
            for (double* x : {&p.x, &p.y, &p.z})
                if (*x == 0)
                    *x = std::signbit(*x) ? 0.0 : -0.0;
            l->b.pnt = set.PntStore->AddPoint(p, 8);
        }
    }
    set.RefreshP();
}

}  // namespace

// The shortcut gives what the general walk gives, over every view axis,
// several scales and distances; it is taken for most plain outlines.
TEST(CurGroupLone, SameAsGeneralWalkOnRandomSets) {
    const double scales[] = {1.0, 1e-7, 1e7, 3e9};
    const e_PAxis axes[] = {e_PAxis_Front, e_PAxis_Top, e_PAxis_Right, e_PAxis_Back, e_PAxis_Persp};
    int shortcut = 0, groups = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        Draw d(seed);
        const double scale = scales[seed % 4];
        const e_PAxis axis = axes[(seed / 4) % 5];
        const double dist = (seed % 3 == 0 ? 1e-3 : 1e-6) * (scale > 1 ? scale : 1);
        Curs set;
        FillSet(set, d, scale);
        const std::string at = "seed " + std::to_string(seed);
        shortcut += ExpectSameGroups(set, axis, dist, at);
        groups += set.CurCount();
        if (HasFailure())
            return;
    }
    EXPECT_GT(shortcut, groups / 4);
}

// The streamed export, whose lone outlines go straight to its table, gives
// bit for bit what exporting the kept groups gives, lone or general, signed
// zeros, tiny and huge sizes included.
TEST(CurGroupLone, StreamedExportBitForBit) {
    const double scales[] = {1.0, 1e-9, 1e9, 3e-300, 1e300};
    const e_PAxis axes[] = {e_PAxis_Front, e_PAxis_Top, e_PAxis_Right, e_PAxis_Back, e_PAxis_Persp};
    int shortcut = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        Draw d(seed + 1000);
        const double scale = scales[seed % 5];
        const e_PAxis axis = axes[(seed / 5) % 5];
        const double dist = (seed % 3 == 0 ? 1e-3 : 1e-6) * scale;
        Curs set;
        FillSet(set, d, scale);
        SignZeros(set, d);
        SplitJoints(set, d);
        const std::string at = "seed " + std::to_string(seed);
        Curs lone(set), general(set), streamed(set);
        Curs le, ge, se;
        const CGroups kept(lone, axis, dist, true);
        kept.ExportIloops(le);
        for (int g = 0; g < kept.groups.Count(); ++g)
            shortcut += kept.groups[g]->InputCount() == 0 && kept.groups[g]->inlines.CurCount() > 0;
        CGroups(general, axis, dist, false).ExportIloops(ge);
        CGroups::ExportIloops(streamed, axis, dist, se);
        ExpectSameCursBits(le, se, at + " lone");
        ExpectSameCursBits(ge, se, at + " general");
        if (HasFailure())
            return;
    }
    EXPECT_GT(shortcut, 100);
}

// Which outlines are plain: the rectangle, not with a repeated corner, two
// corners within the distance, a corner visited twice, an open or
// two-line chain, or no distance.
TEST(CurGroupLone, PlainOutlines) {
    struct Case {
        const char* name;
        std::vector<V3> p;
        bool closed;
        double dist;
        bool plain;
    };
    const std::vector<Case> cases = {
        {"square", {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}, true, 1e-6, true},
        {"triangle", {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}, true, 1e-6, true},
        {"repeated corner", {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}, true, 1e-6, false},
        {"corners within dist", {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1e-7, 0), V3(0, 1, 0)}, true, 1e-6, false},
        {"corner twice",
         {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 0, 0), V3(-1, 1, 0)},
         true,
         1e-6,
         false},
        {"open", {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}, false, 1e-6, false},
        {"two lines", {V3(0, 0, 0), V3(1, 0, 0)}, true, 1e-6, false},
        {"no distance", {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}, true, 0, false},
    };
    for (const Case& c : cases) {
        Curs set;
        const int k = set.AddPolyLine(Pts(c.p), c.closed, 1, 4);
        ASSERT_GE(k, 0) << c.name;
        EXPECT_EQ(CurGroup::IsLonePlain(*set.CurAt(k), c.dist), c.plain) << c.name;
        ExpectSameGroups(set, e_PAxis_Front, c.dist > 0 ? c.dist : 1e-6, c.name);
    }
}

}  // namespace CurGroupLoneTest
