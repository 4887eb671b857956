// The stair body. Every face is first described as four chains of lifted
// copies of the steps' edges and vertical lines; the vertical lines of one
// column (a point of the base plane) are then split wherever another face
// meets that column, the control points are welded onto the polygon set's
// table and the faces are made as flat or patched surfaces. So faces meet
// edge to edge and point to point, and the body is closed.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "architecture/stairs/StairGeom.h"
#include "architecture/stairs/Step.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/polys/Polys.h"
#include "options/building/StepOpt.h"

using namespace stairgeom;

namespace {

// Points within tol share one index: a hash grid of cells a few tolerances
// wide, searched with its neighbours. A point is shared only by faces of
// consecutive steps (those of one step and of the step before it used it
// last): where a stair comes round onto itself (a closed chain, a spiral of
// a whole turn or more) its later steps keep points of their own, so each
// pass round closes by itself instead of tearing at the earlier one.
class PntWeld {
public:
    PntWeld(Points<double>* table, double tol)
        : m_table(table), m_tol(tol > 1e-12 ? tol : 1e-12), m_cell(4 * (tol > 1e-12 ? tol : 1e-12)) {}

    // The index of a point within tol of p last used by this step or the
    // one before, a new one when none is; at gets its position.
    int Find(const V3& p, int step, V3* at = nullptr) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return Add(p, nullptr, step, at);
        const Key k = KeyOf(p);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    const auto it = m_grid.find(Key{k.x + dx, k.y + dy, k.z + dz});
                    if (it == m_grid.end())
                        continue;
                    for (int i : it->second) {
                        int& last = m_last[size_t(i)];
                        if (step - last <= 1 && last - step <= 1 && IsNearEach(m_pos[size_t(i)], p, m_tol)) {
                            last = std::max(last, step);
                            if (at)
                                *at = m_pos[size_t(i)];
                            return m_idx[size_t(i)];
                        }
                    }
                }
        return Add(p, &k, step, at);
    }

private:
    struct Key {
        long long x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return size_t(uint64_t(k.x) * 73856093u ^ uint64_t(k.y) * 19349663u ^ uint64_t(k.z) * 83492791u);
        }
    };
    // Cells far out are clamped: huge coordinates share border cells, which
    // only makes the search longer there.
    long long CellOf(double v) const {
        const double q = std::floor(v / m_cell);
        return q > 1e18 ? (long long)1e18 : (q < -1e18 ? (long long)-1e18 : (long long)q);
    }
    Key KeyOf(const V3& p) const { return Key{CellOf(p.x), CellOf(p.y), CellOf(p.z)}; }
    int Add(const V3& p, const Key* k, int step, V3* at) {
        const int local = int(m_pos.size());
        const int i = m_table ? m_table->AddPoint(p, 256) : local;
        m_pos.push_back(p);
        m_idx.push_back(i);
        m_last.push_back(step);
        if (k)
            m_grid[*k].push_back(local);
        if (at)
            *at = p;
        return i;
    }

    Points<double>* m_table;
    double m_tol, m_cell;
    std::vector<V3> m_pos;    // by local index
    std::vector<int> m_idx;   // the table index of each
    std::vector<int> m_last;  // the last step that used each
    std::unordered_map<Key, std::vector<int>, KeyHash> m_grid;
};

// One edge of a face: a copy of seg lifted along K from a (at its start) to
// b (at its end), run backwards with rev; or the vertical line above base
// from height za to zb.
struct Item {
    const Seg* seg = nullptr;
    double a = 0, b = 0;
    bool rev = false;
    V3 base;
    double za = 0, zb = 0;
    int col = -1;  // the vertical line's column, found once for both passes
};

struct Face {
    std::vector<Item> chain[4];
    V3 out;
    int step = 0;  // the step whose faces it is among
};

Item H(const Seg* s, double a, double b, bool rev) {
    Item it;
    it.seg = s;
    it.a = a;
    it.b = b;
    it.rev = rev;
    return it;
}

Item V(const V3& base, double za, double zb) {
    Item it;
    it.base = base;
    it.za = za;
    it.zb = zb;
    return it;
}

std::vector<const Seg*> Pieces(const Container<Seg>& c) {
    std::vector<const Seg*> out;
    for (int j = 0; j < c.Count(); ++j)
        if (c[j] && c[j]->Count() >= 2)
            out.push_back(c[j]);
    return out;
}

// The members of one step's tread outline on the base plane, and the sense
// the outline turns in about the up direction: +1 anticlockwise, -1
// clockwise, 0 when it encloses nothing.
struct Outline {
    const Seg* F = nullptr;
    const Seg* B = nullptr;
    std::vector<const Seg*> R, L;
    bool platform = false;
    double sense = 0;
};

Outline OutlineOf(const Step& s, const V3& K) {
    Outline o;
    o.F = s.front && s.front->Count() >= 2 ? s.front.get() : nullptr;
    const Seg* b = s.BackOutline();
    o.B = b && b->Count() >= 2 ? b : nullptr;
    o.R = Pieces(s.RightOutline());
    o.L = Pieces(s.LeftOutline());
    o.platform = s.platform != 0;
    // The area vector of the outline's control polygon in loop order.
    std::vector<V3> loop;
    auto add = [&](const Seg* g, bool rev) {
        for (int i = 0; g && i < g->Count(); ++i) {
            V3 p;
            g->CalcCp(p, rev ? g->Count() - 1 - i : i);
            loop.push_back(p);
        }
    };
    add(o.F, false);
    for (const Seg* g : o.R)
        add(g, false);
    add(o.B, true);
    for (auto it = o.L.rbegin(); it != o.L.rend(); ++it)
        add(*it, true);
    V3 area;
    for (size_t i = 0; i < loop.size(); ++i)
        area += loop[i].Cross(loop[(i + 1) % loop.size()]);
    const double a = area.Dot(K);
    o.sense = a > 0 ? 1 : (a < 0 ? -1 : 0);
    return o;
}

class BodyBuilder {
public:
    // Points and columns weld a little wider than the tolerance: a side of
    // no width (a spiral's inner radius raised to the tolerance) puts its
    // points up to two tolerances apart, and they must stand as one column.
    static constexpr double kWeldTols = 3;

    BodyBuilder(Polys& out, const V3& K, e_CwAcw orient, double tol)
        : m_out(out),
          m_K(K),
          m_orient(orient),
          m_tol(tol),
          m_weld(&out.pnts, kWeldTols * tol),
          m_cols(nullptr, kWeldTols * tol) {}

    // The outside of the wall standing on the outline member s (run
    // backwards in the outline with rev): across the member's middle, away
    // from the tread, which lies left of an anticlockwise loop. An outline
    // that turns neither way takes the requested orientation.
    V3 SideOut(const Seg& s, bool rev, const Outline& o) const {
        V3 t;
        s.CalcTan(t, (s.StartT() + s.EndT()) / 2);
        V3 n = t.Cross(m_K) * (rev ? -1.0 : 1.0);
        n.Normalize();
        const double sense = o.sense != 0 ? o.sense : (m_orient == e_CwAcw_Acw ? 1.0 : -1.0);
        return n * sense;
    }

    // The faces added from now on are step's (steps come in walking order).
    void SetStep(int step) { m_step = step; }
    void Add(Face&& f) {
        f.step = m_step;
        m_faces.push_back(std::move(f));
    }

    // The wall between lower, lifted from loA (at its start) to loB (at its
    // end), and upper, lifted from hiA to hiB, closed by vertical lines
    // above upper's ends.
    void Quad(const Seg& lower, double loA, double loB, const Seg& upper, double hiA, double hiB,
              const V3& out) {
        Face f;
        f.chain[0].push_back(H(&lower, loA, loB, false));
        f.chain[1].push_back(V(LastCp(upper), loB, hiB));
        f.chain[2].push_back(H(&upper, hiA, hiB, true));
        f.chain[3].push_back(V(FirstCp(upper), hiA, loA));
        f.out = out;
        Add(std::move(f));
    }
    // A band of one member between two lifts of it.
    void Band(const Seg& s, double loA, double loB, double hiA, double hiB, const V3& out) {
        Quad(s, loA, loB, s, hiA, hiB, out);
    }
    // A level wall from lower at zl up to upper at zu.
    void Wall(const Seg& lower, double zl, const Seg& upper, double zu, const V3& out) {
        Quad(lower, zl, zl, upper, zu, zu, out);
    }

    // A face bounded by front, the right pieces, back (reversed) and the
    // left pieces (reversed), the sides lifted from zs at the front to ze at
    // the back along their length.
    void Cap(const Seg* front, double zFront, const Outline& o, double zs, double ze, const Seg* back,
             double zBack, const V3& out) {
        Face f;
        if (front)
            f.chain[0].push_back(H(front, zFront, zFront, false));
        SideChain(f.chain[1], o.R, zs, ze, false);
        if (back)
            f.chain[2].push_back(H(back, zBack, zBack, true));
        SideChain(f.chain[3], o.L, zs, ze, true);
        f.out = out;
        Add(std::move(f));
    }

    // The pieces lifted linearly along the chain's length from zs to ze.
    static void SideChain(std::vector<Item>& c, const std::vector<const Seg*>& pieces, double zs, double ze,
                          bool reversed) {
        double total = 0;
        std::vector<double> len;
        for (const Seg* p : pieces) {
            len.push_back(p->CalcLength());
            total += len.back();
        }
        std::vector<Item> items;
        double acc = 0;
        for (size_t k = 0; k < pieces.size(); ++k) {
            const double a = total > 0 ? zs + (ze - zs) * acc / total : zs;
            acc += len[k];
            const double b = total > 0 ? zs + (ze - zs) * acc / total : ze;
            items.push_back(H(pieces[k], a, b, reversed));
        }
        if (reversed)
            std::reverse(items.begin(), items.end());
        c.insert(c.end(), items.begin(), items.end());
    }

    // Lifts at the ends of every piece of a side chain, as SideChain makes them.
    static std::vector<std::pair<double, double>> SideLifts(const std::vector<const Seg*>& pieces, double zs,
                                                            double ze) {
        std::vector<Item> c;
        SideChain(c, pieces, zs, ze, false);
        std::vector<std::pair<double, double>> out;
        for (const Item& it : c)
            out.emplace_back(it.a, it.b);
        return out;
    }

    void Build() {
        // Every end of every vertical line is a place where the column is cut.
        for (Face& f : m_faces)
            for (auto& c : f.chain)
                for (Item& it : c)
                    if (!it.seg) {
                        it.col = m_cols.Find(it.base, f.step);
                        m_breaks[it.col].push_back(it.za);
                        m_breaks[it.col].push_back(it.zb);
                    }
        for (auto& [col, zs] : m_breaks) {
            std::sort(zs.begin(), zs.end());
            std::vector<double> uniq;
            for (double z : zs)
                if (uniq.empty() || z - uniq.back() > m_tol)
                    uniq.push_back(z);
            zs.swap(uniq);
        }
        for (const Face& f : m_faces)
            Make(f);
    }

private:
    SegPtr Lifted(const Item& it) const {
        SegPtr s(it.seg->CloneNoPnt());
        if (std::abs(it.a - it.b) <= 1e-15)
            s->MoveCpBB(m_K * it.a);
        else
            s->MoveK_leg(m_K, it.a, it.b);
        if (it.rev)
            s->Reverse();
        // A curve lifted into a straight line (a side piece of no width
        // sloping up a column) is that line, so that it meets the lines of
        // the column edge to edge.
        if (s->Count() > 2 && IsStraight(*s))
            s.reset(new LineSegment<double>(FirstCp(*s), LastCp(*s)));
        return s;
    }

    // Every control point within tol of the chord.
    bool IsStraight(const Seg& s) const {
        const V3 a = FirstCp(s), b = LastCp(s);
        const V3 d = b - a;
        const double dd = d.Dot(d);
        if (!(dd > m_tol * m_tol))
            return false;
        for (int i = 1; i + 1 < s.Count(); ++i) {
            V3 p;
            s.CalcCp(p, i);
            const V3 e = p - a;
            const double t = e.Dot(d) / dd;
            if (t < 0 || t > 1 || (e - d * t).Length() > m_tol)
                return false;
        }
        return true;
    }

    // The chains' points lie on one line or in one point: no face.
    bool IsDegenerate(const Edg4<Container<Seg>>& chains) const {
        std::vector<V3> pts;
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < chains[c].Count(); ++k)
                for (int i = 0; i < chains[c][k]->Count(); ++i) {
                    V3 p;
                    chains[c][k]->CalcCp(p, i);
                    pts.push_back(p);
                }
        if (pts.size() < 3)
            return true;
        size_t far = 0;
        for (size_t i = 1; i < pts.size(); ++i)
            if (pts[i].Dist(pts[0]) > pts[far].Dist(pts[0]))
                far = i;
        const V3 d = pts[far] - pts[0];
        const double dd = d.Dot(d);
        if (!(dd > m_tol * m_tol))
            return true;
        for (const V3& p : pts) {
            const V3 e = p - pts[0];
            if ((e - d * (e.Dot(d) / dd)).Length() > m_tol)
                return false;
        }
        return true;
    }

    void Vertical(Container<Seg>& out, const Item& it) {
        if (std::abs(it.zb - it.za) <= m_tol)
            return;
        std::vector<double> zs{it.za};
        const auto found = m_breaks.find(it.col);
        if (found != m_breaks.end()) {
            const double lo = std::min(it.za, it.zb) + m_tol, hi = std::max(it.za, it.zb) - m_tol;
            std::vector<double> inner;
            for (double z : found->second)
                if (z > lo && z < hi)
                    inner.push_back(z);
            if (it.zb < it.za)
                std::reverse(inner.begin(), inner.end());
            zs.insert(zs.end(), inner.begin(), inner.end());
        }
        zs.push_back(it.zb);
        for (size_t k = 0; k + 1 < zs.size(); ++k)
            out.Add(new LineSegment<double>(it.base + m_K * zs[k], it.base + m_K * zs[k + 1]), 4);
    }

    void Weld(Seg& s, int step) {
        for (int i = 0; i < s.Count(); ++i) {
            V3 p;
            s.CalcCp(p, i);
            V3 at;
            const int k = m_weld.Find(p, step, &at);
            s.PM(i).ChangeCpPnt(at, k);
        }
        s.RefreshBox();
    }

    void Make(const Face& f) {
        Edg4<Container<Seg>> chains;
        int segs = 0;
        for (int c = 0; c < 4; ++c)
            for (const Item& it : f.chain[c]) {
                if (it.seg) {
                    SegPtr s = Lifted(it);
                    if (s->IsSingularP(m_tol))
                        continue;
                    chains[c].Add(s.release(), 4);
                } else {
                    Vertical(chains[c], it);
                }
            }
        for (int c = 0; c < 4; ++c) {
            segs += chains[c].Count();
            for (int k = 0; k < chains[c].Count(); ++k)
                Weld(*chains[c][k], f.step);
        }
        if (segs < 2 || IsDegenerate(chains))
            return;
        DynamicArray<int> idx;
        Surf::CreatePatch(m_out.surfs, m_out.pnts, idx, chains, m_tol);
        for (int k = 0; k < idx.Count(); ++k)
            if (Surf* s = m_out.surfs[idx[k]])
                s->AlignSurf(f.out);
    }

    Polys& m_out;
    V3 m_K;
    e_CwAcw m_orient;
    double m_tol;
    PntWeld m_weld;
    PntWeld m_cols;
    std::vector<Face> m_faces;
    std::unordered_map<int, std::vector<double>> m_breaks;
    int m_step = 0;
};

// Separate treads of thickness t: each a closed slab of its own, on points
// of its own (slabs thicker than a step overlap their neighbours).
void TreadSlabs(Polys& out, const std::vector<Outline>& steps, const V3& K, double h, double t,
                e_CwAcw orient, double tol) {
    for (size_t i = 0; i < steps.size(); ++i) {
        BodyBuilder b(out, K, orient, tol);
        const Outline& o = steps[i];
        const double z1 = double(i + 1) * h, z0 = z1 - t;
        b.Cap(o.F, z1, o, z1, z1, o.B, z1, K);
        if (!(t > tol)) {
            b.Build();
            continue;
        }
        b.Cap(o.F, z0, o, z0, z0, o.B, z0, -K);
        if (o.F)
            b.Wall(*o.F, z0, *o.F, z1, b.SideOut(*o.F, false, o));
        for (const Seg* q : o.R)
            b.Band(*q, z0, z0, z1, z1, b.SideOut(*q, false, o));
        for (const Seg* q : o.L)
            b.Band(*q, z0, z0, z1, z1, b.SideOut(*q, true, o));
        if (o.B)
            b.Wall(*o.B, z0, *o.B, z1, b.SideOut(*o.B, true, o));
        b.Build();
    }
}

// A box down to the base plane. Each side piece stands one wall from the
// base plane to its tread (bands one step high, as the steps below meet
// it, would make the faces grow with the square of the steps); its vertical
// edges are split where the neighbouring walls and risers meet them, so the
// walls still close edge to edge. A curved wall is patched in two, below
// and above its side lifted from the step below's tread at the front to its
// own at the back, so that each patch has its vertical edges in one piece.
void BoxBody(BodyBuilder& b, const std::vector<Outline>& steps, const V3& K, double h) {
    for (size_t i = 0; i < steps.size(); ++i) {
        b.SetStep(int(i));
        const Outline& o = steps[i];
        const Outline* prev = i > 0 ? &steps[i - 1] : nullptr;
        const double z1 = double(i + 1) * h;
        b.Cap(o.F, z1, o, z1, z1, o.B, z1, K);
        const Seg* lowFront = prev && prev->B ? prev->B : o.F;
        b.Cap(lowFront, 0, o, 0, 0, o.B, 0, -K);
        if (o.F) {
            const bool onPrev = prev && prev->B;
            b.Wall(onPrev ? *prev->B : *o.F, onPrev ? double(i) * h : 0.0, *o.F, z1,
                   b.SideOut(*o.F, false, o));
        }
        for (const auto* side : {&o.R, &o.L}) {
            const auto lifts = BodyBuilder::SideLifts(*side, double(i) * h, z1);
            for (size_t k = 0; k < side->size(); ++k) {
                const Seg& q = *(*side)[k];
                const V3 out = b.SideOut(q, side == &o.L, o);
                if (i == 0 || q.Count() == 2) {
                    b.Band(q, 0, 0, z1, z1, out);
                    continue;
                }
                const auto [la, lb] = lifts[k];
                b.Band(q, 0, 0, la, lb, out);
                b.Band(q, la, lb, z1, z1, out);
            }
        }
        if (i + 1 == steps.size() && o.B)
            b.Wall(*o.B, 0, *o.B, z1, b.SideOut(*o.B, true, o));
    }
}

// A slab whose underside runs two step heights below a tread's front and
// one below its back (flat two below a landing; the first step rests on the
// base plane).
void SlabBody(BodyBuilder& b, const std::vector<Outline>& steps, const V3& K, double h) {
    double prevBack = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        b.SetStep(int(i));
        const Outline& o = steps[i];
        const Outline* prev = i > 0 ? &steps[i - 1] : nullptr;
        const double z1 = double(i + 1) * h;
        double zf = i == 0 ? z1 - h : z1 - 2 * h;
        const double zb = o.platform ? zf : z1 - h;
        const Seg* lowFront = o.F;
        if (prev && prev->B) {
            lowFront = prev->B;
            zf = prevBack;
        }
        b.Cap(o.F, z1, o, z1, z1, o.B, z1, K);
        b.Cap(lowFront, zf, o, zf, zb, o.B, zb, -K);
        if (o.F) {
            const bool onPrev = prev && prev->B;
            b.Wall(onPrev ? *prev->B : *lowFront, onPrev ? double(i) * h : zf, *o.F, z1,
                   b.SideOut(*o.F, false, o));
        }
        const double mid = z1 - h;
        for (const auto* side : {&o.R, &o.L}) {
            const auto lifts = BodyBuilder::SideLifts(*side, zf, zb);
            for (size_t k = 0; k < side->size(); ++k) {
                const Seg& q = *(*side)[k];
                const V3 out = b.SideOut(q, side == &o.L, o);
                const auto [la, lb] = lifts[k];
                if (i == 0) {
                    b.Band(q, la, lb, z1, z1, out);
                } else {
                    b.Band(q, la, lb, mid, mid, out);
                    b.Band(q, mid, mid, z1, z1, out);
                }
            }
        }
        if (i + 1 == steps.size() && o.B)
            b.Wall(*o.B, zb, *o.B, z1, b.SideOut(*o.B, true, o));
        prevBack = zb;
    }
}

}  // namespace

void Step::ExtrudeToPolys(Polys& out, const Container<Step>& steps, const StepsOpt& opt,
                          const CSys<double>& cs, double h, e_CwAcw orient, double tol) {
    V3 K = cs.K;
    K.Normalize();
    if (K.IsZero() || !std::isfinite(h))
        return;
    std::vector<Outline> outlines;
    for (int i = 0; i < steps.Count(); ++i)
        if (steps[i])
            outlines.push_back(OutlineOf(*steps[i], K));
    if (outlines.empty())
        return;
    const EnumICell* typeCell = opt.At<EnumICell>(StepsOpt::kType);
    const DistCell* thick = opt.At<DistCell>(StepsOpt::kThickness);
    const int type = typeCell ? typeCell->m_val : 0;
    h = std::abs(h);
    if (type == 2 && h > tol) {
        TreadSlabs(out, outlines, K, h, thick ? std::max(thick->m_val, 0.0) : 0.0, orient, tol);
        return;
    }
    BodyBuilder b(out, K, orient, tol);
    if (!(h > tol)) {
        // No rise: the treads alone, flat on the base plane.
        for (size_t i = 0; i < outlines.size(); ++i) {
            b.SetStep(int(i));
            b.Cap(outlines[i].F, 0, outlines[i], 0, 0, outlines[i].B, 0, K);
        }
    } else if (type == 1) {
        SlabBody(b, outlines, K, h);
    } else {
        BoxBody(b, outlines, K, h);
    }
    b.Build();
}
