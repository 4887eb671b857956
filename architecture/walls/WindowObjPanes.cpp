// The panes of a window: the glass of every pane and the inner frame, one
// ring a pane round its glass opening. A pane that is a plain rectangle
// along the axes is made as faces straight away in the polygon type (a
// window of 32 by 32 panes is some 18,000 quads, which surfaces and their
// conversion would take many times as long to make); every other pane as
// flat surfaces. Frame rings of both kinds stand on points shared by
// position, so that the frame is one closed solid.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "architecture/walls/WindowObj.h"
#include "architecture/walls/WindowPanes.h"
#include "architecture/walls/WindowShape.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "objects/gobj/GObjGeom.h"
#include "options/building/WindowOpt.h"
#include "tools/sketch/TagValues.h"

namespace {

using Seg = WindowObj::Seg;
using Chain = WindowObj::Chain;
using V3 = Vec3<double>;
using window_panes::RectPane;

// A pane's frame ring stands a wall on its opening and on the window's
// boundary, not along a mullion or transom (where the next pane's ring goes
// on).
bool IsFrameWall(int loop, const Seg& edge) {
    return loop > 0 || edge.id != WindowShape::kInner;
}

// Points of a table found by their exact position: copies of one segment
// land on one point.
class PointsByPosition {
public:
    explicit PointsByPosition(Points<double>& table) : m_table(table) {}
    int At(const Vec3<double>& p) {
        const Key k{Bits(p.x), Bits(p.y), Bits(p.z)};
        const auto found = m_index.find(k);
        if (found != m_index.end())
            return found->second;
        const int i = m_table.AddPoint(p, 256);
        m_index.emplace(k, i);
        return i;
    }

private:
    struct Key {
        uint64_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        // A multiply and xor-shift per coordinate: neighbouring corners differ
        // only in their low mantissa bits.
        static uint64_t Mix(uint64_t v) {
            v ^= v >> 33;
            v *= 0xFF51AFD7ED558CCDull;
            v ^= v >> 33;
            return v;
        }
        size_t operator()(const Key& k) const {
            return size_t(Mix(k.x) ^ (Mix(k.y) * 0x9E3779B97F4A7C15ull) ^ (Mix(k.z) * 0xC2B2AE3D27D4EB4Full));
        }
    };
    // -0 and 0 are one place.
    static uint64_t Bits(double v) {
        uint64_t b;
        const double w = v == 0 ? 0.0 : v;
        std::memcpy(&b, &w, sizeof b);
        return b;
    }
    Points<double>& m_table;
    std::unordered_map<Key, int, KeyHash> m_index;

public:
    Points<double>& Table() { return m_table; }
};

// The inner sides (mullions and transoms, straight and along an axis) of
// the pane loops split where a corner of another pane lies on them: a
// transom under a shaped top spans the panes below it, whose rings must meet
// it corner to corner. Corners are found by their row or column, so the
// work grows with the panes.
void SplitAtCorners(Container<Chain>& panes) {
    constexpr double kOn = 1e-9;
    auto key = [](double v) { return std::llround(v / kOn); };
    std::unordered_map<long long, std::vector<double>> byY, byX;
    for (int i = 0; i < panes.Count(); ++i)
        for (int k = 0; panes[i] && k < panes[i]->Count(); ++k) {
            Vec3<double> a;
            (*panes[i])[k]->CalcStartPos(a);
            byY[key(a.y)].push_back(a.x);
            byX[key(a.x)].push_back(a.y);
        }
    for (int i = 0; i < panes.Count(); ++i) {
        if (!panes[i])
            continue;
        Chain& c = *panes[i];
        Chain out;
        for (int k = 0; k < c.Count(); ++k) {
            Seg* s = c[k];
            Vec3<double> a, b;
            s->CalcStartPos(a);
            s->CalcEndPos(b);
            const bool flat = std::abs(b.y - a.y) <= kOn, upright = std::abs(b.x - a.x) <= kOn;
            std::vector<double> cuts;
            if (s->id == WindowShape::kInner && s->Count() == 2 && (flat || upright)) {
                const double lo = flat ? std::min(a.x, b.x) : std::min(a.y, b.y);
                const double hi = flat ? std::max(a.x, b.x) : std::max(a.y, b.y);
                for (long long d = -1; d <= 1; ++d) {
                    const auto found = (flat ? byY : byX).find(key(flat ? a.y : a.x) + d);
                    if (found != (flat ? byY : byX).end())
                        for (double v : found->second)
                            if (v > lo + kOn && v < hi - kOn)
                                cuts.push_back(v);
                }
            }
            if (cuts.empty()) {
                out.Add(s, c.Count());
                c.items[k] = nullptr;
                continue;
            }
            // Along the side's own direction, each place once.
            const bool rising = flat ? b.x > a.x : b.y > a.y;
            std::sort(cuts.begin(), cuts.end());
            if (!rising)
                std::reverse(cuts.begin(), cuts.end());
            cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
            Vec3<double> from = a;
            for (size_t j = 0; j <= cuts.size(); ++j) {
                Vec3<double> to = b;
                if (j < cuts.size())
                    (flat ? to.x : to.y) = cuts[j];
                auto* piece = new LineSegment<double>(from, to);
                piece->id = s->id;
                out.Add(piece, c.Count() + int(cuts.size()));
                from = to;
            }
        }
        c.Reset();
        for (int k = 0; k < out.Count(); ++k) {
            c.Add(out.items[k], out.Count());
            out.items[k] = nullptr;
        }
    }
}

// A flat face of the loops (outline first) moved to z, every control point
// on the point of its position.
std::unique_ptr<FSurf> RingFace(PointsByPosition& weld, const Container<Chain>& loops, double z, int mat) {
    Container<Chain> at;
    for (int l = 0; l < loops.Count(); ++l) {
        Chain* c = WindowShape::NewCopy(*loops[l], false);
        for (int k = 0; k < c->Count(); ++k)
            if (Seg* s = (*c)[k]) {
                s->MoveCpBB(Vec3<double>(0, 0, z));
                for (int i = 0; i < s->Count(); ++i) {
                    Vec3<double> q;
                    s->CalcCp(q, i);
                    s->PM(i).ChangeCpPnt(q, weld.At(q));
                }
            }
        at.Add(c, loops.Count());
    }
    auto f = std::make_unique<FSurf>(weld.Table(), *at[0]);
    for (int l = 1; l < at.Count(); ++l)
        f->AddHole(*at[l], at.Count());
    f->RefreshNoPnt(weld.Table());
    f->mat = mat;
    return f;
}

// Sides of a rectangle pane: left, bottom, right, top.
enum : int { kLeftSide = 0, kBottomSide = 1, kRightSide = 2, kTopSide = 3 };

// Whether loop is four straight sides along the axes; out gets the
// rectangle and which sides lie on the window's boundary.
bool AsRect(const Chain& loop, RectPane& out) {
    if (loop.Count() != 4)
        return false;
    V3 a[4], b[4];
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    for (int k = 0; k < 4; ++k) {
        const Seg* s = loop[k];
        if (!s || s->Count() != 2)
            return false;
        s->CalcStartPos(a[k]);
        s->CalcEndPos(b[k]);
        if (a[k].x != b[k].x && a[k].y != b[k].y)
            return false;
        for (int c = 0; c < 2; ++c) {
            lo[c] = std::min(lo[c], a[k][c]);
            hi[c] = std::max(hi[c], a[k][c]);
        }
    }
    if (!(hi[0] > lo[0]) || !(hi[1] > lo[1]))
        return false;
    bool seen[4] = {false, false, false, false};
    for (int k = 0; k < 4; ++k) {
        int side;
        if (a[k].x == b[k].x)
            side = a[k].x == lo[0] ? kLeftSide : (a[k].x == hi[0] ? kRightSide : -1);
        else
            side = a[k].y == lo[1] ? kBottomSide : (a[k].y == hi[1] ? kTopSide : -1);
        if (side < 0 || seen[side])
            return false;
        seen[side] = true;
        out.boundary[side] = loop[k]->id != WindowShape::kInner;
    }
    for (int c = 0; c < 2; ++c) {
        out.lo[c] = lo[c];
        out.hi[c] = hi[c];
    }
    return true;
}

// Adds a quad over the corner indices, turned so that its right-handed
// normal points along out.
void AddQuad(Polys& p, const int (&idx)[4], const V3& out, int mat) {
    const V3 a = p.pnts.Pos(idx[0]), b = p.pnts.Pos(idx[1]), c = p.pnts.Pos(idx[2]);
    int corners[4] = {idx[0], idx[1], idx[2], idx[3]};
    if ((b - a).Cross(c - a).Dot(out) < 0)
        std::swap(corners[1], corners[3]);
    auto* f = new Pol(p.pnts, corners, 4);
    f->SetElemSketchMat(-1, -1, mat, -1);
    p.pols.Add(f, 256);
    p.uvMaps.AddUvPol(-1, 256);
}

// The box of a rectangle from z0 to z1 on points of its own.
void AddBox(Polys& p, const double (&lo)[2], const double (&hi)[2], double z0, double z1, int mat) {
    int c[8];
    for (int i = 0; i < 8; ++i)
        c[i] = p.pnts.AddPoint(V3(i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? z1 : z0), 256);
    AddQuad(p, {c[0], c[1], c[3], c[2]}, V3(0, 0, -1), mat);
    AddQuad(p, {c[4], c[5], c[7], c[6]}, V3(0, 0, 1), mat);
    AddQuad(p, {c[0], c[1], c[5], c[4]}, V3(0, -1, 0), mat);
    AddQuad(p, {c[2], c[3], c[7], c[6]}, V3(0, 1, 0), mat);
    AddQuad(p, {c[0], c[2], c[6], c[4]}, V3(-1, 0, 0), mat);
    AddQuad(p, {c[1], c[3], c[7], c[5]}, V3(1, 0, 0), mat);
}

// A pane's frame ring from z0 to z1 as quads: four trapezoids at each end
// between the pane and its opening, walls round the opening, walls on the
// sides on the window's boundary.
void AddRing(Polys& p, PointsByPosition& weld, const RectPane& r, double z0, double z1, int mat) {
    // Corners anticlockwise from the lower left at each end: the pane's,
    // shared with the neighbours, and the opening's, the ring's own.
    int outer[2][4], inner[2][4];
    for (int e = 0; e < 2; ++e) {
        const double z = e == 0 ? z0 : z1;
        for (int k = 0; k < 4; ++k) {
            const bool right = k == 1 || k == 2, up = k >= 2;
            outer[e][k] = weld.At(V3(right ? r.hi[0] : r.lo[0], up ? r.hi[1] : r.lo[1], z));
            inner[e][k] = p.pnts.AddPoint(V3(right ? r.ghi[0] : r.glo[0], up ? r.ghi[1] : r.glo[1], z), 256);
        }
    }
    // Side k of the ring runs from corner k to corner k + 1: bottom, right,
    // top, left; its outward direction from the frame, across the pane.
    const V3 across[4] = {V3(0, -1, 0), V3(1, 0, 0), V3(0, 1, 0), V3(-1, 0, 0)};
    const int sideOf[4] = {kBottomSide, kRightSide, kTopSide, kLeftSide};
    for (int k = 0; k < 4; ++k) {
        const int n = (k + 1) % 4;
        for (int e = 0; e < 2; ++e)
            AddQuad(p, {outer[e][k], outer[e][n], inner[e][n], inner[e][k]}, V3(0, 0, e == 0 ? -1 : 1), mat);
        AddQuad(p, {inner[0][k], inner[0][n], inner[1][n], inner[1][k]}, -across[k], mat);
        if (r.boundary[sideOf[k]])
            AddQuad(p, {outer[0][k], outer[0][n], outer[1][n], outer[1][k]}, across[k], mat);
    }
}

}  // namespace

namespace window_panes {

bool Plan::Make(const WindowShape& shape, bool polygons, double frame) {
    const int n = shape.loops.Count() - 1;
    direct.assign(size_t(n > 0 ? n : 0), 0);
    rects.assign(direct.size(), RectPane());
    for (int i = 0; polygons && i < n; ++i) {
        const Chain* loop = shape.loops[i + 1];
        RectPane& r = rects[size_t(i)];
        if (!loop || !AsRect(*loop, r))
            continue;
        direct[size_t(i)] = 1;
        // A full frame along the window's boundary, half of one along a
        // mullion or transom (the next pane's ring has the other half).
        auto inset = [&](int side) { return r.boundary[side] ? frame : 0.5 * frame; };
        r.glo[0] = r.lo[0] + inset(kLeftSide);
        r.glo[1] = r.lo[1] + inset(kBottomSide);
        r.ghi[0] = r.hi[0] - inset(kRightSide);
        r.ghi[1] = r.hi[1] - inset(kTopSide);
        if (!(r.ghi[0] > r.glo[0]) || !(r.ghi[1] > r.glo[1]))
            return false;
    }
    return true;
}

}  // namespace window_panes

void WindowObj::AllocPanes(const WindowOpt& w, const WindowShape& shape, const window_panes::Plan& plan,
                           const Container<Chain>& glass, double off, double T, int glassMat, int frameMat) {
    GObjGeom* g = GeomM();
    const Container<Chain>& loops = shape.loops;
    if (!g || loops.Count() < 2 || !loops[0])
        return;
    Polys& p = g->polys;
    const bool inFrame = IntOf(w, WindowOpt::kInFrame) != 0;
    const int panes = loops.Count() - 1;
    auto isDirect = [&](int i) { return i < int(plan.direct.size()) && plan.direct[size_t(i)] != 0; };

    if (IntOf(w, WindowOpt::kGlass)) {
        const double gt = DblOf(&w, WindowOpt::kGlassThick);
        const double z = off + T / 2 - gt / 2;
        for (int i = 0; i < panes; ++i) {
            if (isDirect(i)) {
                const RectPane& r = plan.rects[size_t(i)];
                AddBox(p, inFrame ? r.glo : r.lo, inFrame ? r.ghi : r.hi, z, z + gt, glassMat);
                continue;
            }
            const Chain* c = inFrame ? (i < glass.Count() ? glass[i] : nullptr) : loops[i + 1];
            if (!c || c->Count() == 0)
                continue;
            Container<Chain> one;
            one.Add(WindowShape::NewCopy(*c, true), 1);
            Extrude(one, z, gt, glassMat);
        }
    }
    if (!inFrame)
        return;
    const double depth = DblOf(&w, WindowOpt::kInFrameDepth);
    const double z0 = off + T / 2 - depth / 2;
    const int first = p.surfs.Count();
    PointsByPosition weld(p.pnts);
    Container<Chain> rings;
    for (int i = 0; i < panes; ++i)
        rings.Add(loops[i + 1] && !isDirect(i) ? WindowShape::NewCopy(*loops[i + 1], true) : new Chain,
                  panes);
    SplitAtCorners(rings);
    // One ring a pane, its front and back faces holding its opening alone
    // (a face of every opening makes the frame grow with their square), its
    // walls round the opening and on the window's boundary; along mullions
    // and transoms the next pane's ring goes on, on the same points.
    for (int i = 0; i < panes; ++i) {
        if (isDirect(i)) {
            if (depth != 0)
                AddRing(p, weld, plan.rects[size_t(i)], std::min(z0, z0 + depth), std::max(z0, z0 + depth),
                        frameMat);
            continue;
        }
        if (!rings[i] || rings[i]->Count() == 0)
            continue;
        const Chain* opening = i < glass.Count() ? glass[i] : nullptr;
        Container<Chain> parts;
        parts.Add(rings.items[i], 2);
        rings.items[i] = nullptr;
        if (opening && opening->Count() > 0)
            parts.Add(WindowShape::NewCopy(*opening, false), 2);
        std::unique_ptr<FSurf> base = RingFace(weld, parts, z0, frameMat);
        if (depth == 0) {
            p.surfs.Add(base.release(), 16);
            continue;
        }
        std::unique_ptr<FSurf> top = RingFace(weld, parts, z0 + depth, frameMat);
        Surf::CreateBridge2Surf(p.surfs, p.pnts, *base, *top, &IsFrameWall);
        const double c = depth > 0 ? 1 : -1;
        base->AlignSurf(V3(0, 0, -c));
        top->AlignSurf(V3(0, 0, c));
        p.surfs.Add(top.release(), 16);
        p.surfs.Add(base.release(), 16);
    }
    for (int i = first; i < p.surfs.Count(); ++i)
        if (Surf* s = p.surfs[i]) {
            s->mat = frameMat;
            s->RefreshBoxRecur();
        }
}
