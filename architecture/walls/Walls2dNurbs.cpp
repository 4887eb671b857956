// The planar stage of the walls network: welded centre curves, their region
// loops in the ground plane, the wall outlines offset from them, the curves'
// chain lists and the pairing table of their segment ids.

#include "architecture/walls/Walls2dNurbs.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/Loops.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/mesh/RemapFast.h"
#include "geometry/offset/loops/OLoops.h"
#include "modify/edit/MergeNurbs.h"
#include "options/building/WallOpt.h"

namespace walls2d_detail {

// Builds the wall outlines in plan from the source's centre curves. ProcessObj just stores the
// option cell; Alloc does the work: it reads widths and ground from that cell, cleans the centres,
// welds them into m_merged and builds the chains of m_etp over the result. AllocOutlines then
// offsets the loops and appends the curves to elems, and AllocGroupCurs and AllocPairs index those
// curves, so they must run after it. CloneCacheType hands out the result, the source or a full
// copy.
inline const WallsOpt* Opt(const Cell* c) {
    return c && c->IsInherited(WallsOpt::kCellKey) ? static_cast<const WallsOpt*>(c) : nullptr;
}

template <class T>
T Positive(const DblCell* c) {
    if (!c)
        return T(0);
    const T v = T(c->m_val);
    // Zero stands for every unusable width (missing, negative, infinite or not a number), so
    // callers need test only for greater than zero.
    return std::isfinite(v) && v > T(0) ? v : T(0);
}

// The centre lines as the network reads them: straight centre curves
// split where another curve ends on them (a T whose stem meets a line with
// no vertex there, else two walls overlapping), and pieces at a free end
// shorter than below dropped (a stub inside the wall's own thickness, whose
// offsets would fold). Only curves of straight pieces are changed: null
// when none is, else the centres as a copy of src.
template <class T>
std::unique_ptr<Nurbs<T>> PrepareCentres(const Nurbs<T>& src, T below, T tol, const CSys<T>& ground) {
    using V3 = Vec3<T>;
    // Ground coordinates without the height, so ends above one another count as meeting.
    auto plan = [&](const V3& p) {
        return Vec2<T>((p - ground.O).Dot(ground.I), (p - ground.O).Dot(ground.J));
    };
    struct Line {
        int elem;
        bool closed;
        std::vector<V3> p;
    };
    std::vector<Line> lines;
    std::vector<Vec2<T>> ends;       // every piece's two ends, in plan
    std::vector<Vec2<T>> curveEnds;  // the free ends of every open curve
    for (int i = 0; i < src.elems.Count(); ++i) {
        const auto* c = dynamic_cast<const NurbsCurve<T>*>(src.elems[i]);
        if (!c || c->SegCount() == 0)
            continue;
        Line l{i, c->closed != 0, {}};
        bool straight = true;
        for (const BaseSeg<T>* s : c->Seg()) {
            V3 a, b;
            s->CalcStartPos(a);
            s->CalcEndPos(b);
            ends.push_back(plan(a));
            ends.push_back(plan(b));
            // Two control points make a straight piece; one curved piece rules out the whole
            // curve.
            straight = straight && s->Count() == 2;
            if (l.p.empty())
                l.p.push_back(a);
            l.p.push_back(b);
        }
        if (!l.closed) {
            curveEnds.push_back(plan(l.p.front()));
            curveEnds.push_back(plan(l.p.back()));
        }
        // Other curves stay untouched, yet their ends are already in the two lists and so still
        // count as joints and as cutting ends.
        if (straight)
            lines.push_back(std::move(l));
    }
    const auto byX = [](const Vec2<T>& a, const Vec2<T>& b) { return a.x < b.x; };
    std::sort(ends.begin(), ends.end(), byX);
    // How many piece ends lie within tol of q.
    auto uses = [&](const Vec2<T>& q) {
        // Binary search for the first end inside the x window, then a test on y. The list holds
        // q's own piece end too, so a free end gives 1, a joint between two pieces 2, and a joint
        // where a stem also ends 3.
        auto it = std::lower_bound(ends.begin(), ends.end(), Vec2<T>(q.x - tol, q.y), byX);
        int n = 0;
        for (; it != ends.end() && it->x <= q.x + tol; ++it)
            n += std::abs(it->y - q.y) <= tol ? 1 : 0;
        return n;
    };
    bool changed = false;
    for (Line& l : lines) {
        if (l.closed)
            continue;
        // A stub at a free end, the curve going on from it.
        while (l.p.size() > 2 && l.p[0].Dist(l.p[1]) < below && uses(plan(l.p[0])) == 1) {
            // The size test keeps at least one piece of the curve. With below at 5, a free first
            // piece of length 3 goes and one of length 5 stays.
            l.p.erase(l.p.begin());
            changed = true;
        }
        while (l.p.size() > 2 && l.p[l.p.size() - 1].Dist(l.p[l.p.size() - 2]) < below &&
               uses(plan(l.p.back())) == 1) {
            l.p.pop_back();
            changed = true;
        }
        // A curve of one stub hanging from another: gone.
        if (l.p.size() == 2 && l.p[0].Dist(l.p[1]) < below &&
            (uses(plan(l.p[0])) == 1) != (uses(plan(l.p[1])) == 1)) {
            // Reached when exactly one end is free: a short line standing alone, or joined at both
            // ends, is kept. The empty point list later leaves the curve's slot null.
            l.p.clear();
            changed = true;
        }
    }
    std::sort(curveEnds.begin(), curveEnds.end(), byX);
    for (Line& l : lines) {
        std::vector<V3> out;
        for (size_t k = 0; k + 1 < l.p.size(); ++k) {
            out.push_back(l.p[k]);
            const Vec2<T> a = plan(l.p[k]), b = plan(l.p[k + 1]);
            const Vec2<T> d = b - a;
            const T len2 = d.Dot(d);
            // Too short in plan to be cut. This also keeps a vertical piece, whose plan length is
            // zero, out of the division by len2.
            if (!(len2 > tol * tol))
                continue;
            std::vector<T> cuts;
            const T lo = std::min(a.x, b.x) - tol, hi = std::max(a.x, b.x) + tol;
            for (auto it = std::lower_bound(curveEnds.begin(), curveEnds.end(), Vec2<T>(lo, 0), byX);
                 it != curveEnds.end() && it->x <= hi; ++it) {
                // Projects the end onto the piece. For a piece from (0,0) to (10,0) and an end at
                // (4,0), t is 40 / 100 = 0.4 and the foot is the end itself. The cut counts
                // because it lies 4 and 6 from the piece's ends; one within tol of either end is a
                // joint already.
                const T t = (*it - a).Dot(d) / len2;
                const Vec2<T> foot = a + d * t;
                if ((*it - foot).Length() <= tol && t * std::sqrt(len2) > tol &&
                    (T(1) - t) * std::sqrt(len2) > tol)
                    cuts.push_back(t);
            }
            // The candidates come in order of x, which on a piece running towards smaller x is
            // falling t; the new points must follow the piece.
            std::sort(cuts.begin(), cuts.end());
            for (T t : cuts)
                if (out.back().Dist(l.p[k] + (l.p[k + 1] - l.p[k]) * t) > tol) {
                    // Two stems ending at one place give a single point, since the second cut lies
                    // within tol of the last. The point is interpolated on the piece itself and so
                    // keeps its height.
                    out.push_back(l.p[k] + (l.p[k + 1] - l.p[k]) * t);
                    changed = true;
                }
        }
        if (!l.p.empty())
            out.push_back(l.p.back());
        l.p.swap(out);
    }
    if (!changed)
        return nullptr;
    // The changed curves made again, as polylines on points of their own.
    auto out = std::make_unique<Nurbs<T>>(src);
    Nurbs<T>& m = *out;
    for (const Line& l : lines) {
        // Once anything has changed, all straight curves are made again, also those left as they
        // were. The slot is nulled at once so that it does not hold a deleted curve.
        delete m.elems.items[l.elem];
        m.elems.items[l.elem] = nullptr;
        if (l.p.size() < 2)
            continue;
        DynamicArray<int> idx;
        // A closed curve gathered its first point again as its last. The repeat is left out, so a
        // square with five gathered points gives four indices.
        const size_t n =
            l.closed && l.p.size() > 2 && l.p.front() == l.p.back() ? l.p.size() - 1 : l.p.size();
        for (size_t k = 0; k < n; ++k)
            idx.Add(m.pnts.AddPoint(l.p[k], int(n)), int(n));
        m.elems.items[l.elem] = new NurbsCurve<T>(m.pnts, idx, l.closed);
    }
    Container<Element<T>> kept;
    for (int i = 0; i < m.elems.Count(); ++i)
        if (Element<T>* e = m.elems.items[i]) {
            // Closing the gaps shifts the elements, so each stored index is renewed. Every pointer
            // is nulled in the container it leaves, so that emptying or destroying that container
            // does not delete the element.
            e->elemIndex = kept.Count();
            kept.Add(e, m.elems.Count());
            m.elems.items[i] = nullptr;
        }
    m.elems.Reset();
    for (int i = 0; i < kept.Count(); ++i) {
        m.elems.Add(kept.items[i], kept.Count());
        kept.items[i] = nullptr;
    }
    // Points were added, so the box stored with the copy no longer holds.
    m.pntBox.set = false;
    return out;
}

}  // namespace walls2d_detail

template <class T>
Walls2dNurbs<T>::Walls2dNurbs(const Walls2dNurbs& o) : EditNurbs<T>() {
    Walls2dNurbs::Copy(o);
}

template <class T>
void Walls2dNurbs<T>::Copy(const Cell& other) {
    // The base part is copied whatever the other cell is; the rest needs a Walls2dNurbs. The
    // merged curves, chains and offset loops are not taken over, so a copy has the finished curves
    // and tables without the working state.
    EditNurbs<T>::Copy(other);
    const auto* o = dynamic_cast<const Walls2dNurbs*>(&other);
    if (!o || o == this)
        return;
    m_opt = o->m_opt;
    tol = o->tol;
    ground = o->ground;
    groupCurs.Reset();
    CloneContToCont(groupCurs, o->groupCurs);
    pairs = o->pairs;
    overEdges = o->overEdges;
}

template <class T>
Walls2dNurbs<T>::Walls2dNurbs() = default;

// Defined here, where the types behind the owning pointers are complete, as their deletion
// requires.
template <class T>
Walls2dNurbs<T>::~Walls2dNurbs() = default;

template <class T>
SSlave<Cell> Walls2dNurbs<T>::ProcessObj(const Cell& message) {
    if (message.CellSKey() == WallsOpt::kCellKey) {
        m_opt = message;
        return SSlave<Cell>();
    }
    return EditNurbs<T>::ProcessObj(message);
}

template <class T>
void Walls2dNurbs<T>::CalcWidths(T& out, T& in, const Cell* opt) {
    out = in = T(0);
    const WallsOpt* o = walls2d_detail::Opt(opt);
    if (!o)
        return;
    const EnumICell* type = o->At<EnumICell>(WallsOpt::kType);
    // A missing type counts as 2, both sides. Type 0 sets just out, type 1 just in, and any other
    // value leaves both at 0, which makes Alloc stop early.
    const int t = type ? type->m_val : 2;
    if (t == 0 || t == 2)
        out = walls2d_detail::Positive<T>(o->At<DblCell>(WallsOpt::kOutVal));
    if (t == 1 || t == 2)
        in = walls2d_detail::Positive<T>(o->At<DblCell>(WallsOpt::kInVal));
}

template <class T>
CSys<T> Walls2dNurbs<T>::CalcGroundCSys(const Cell* opt) {
    const WallsOpt* o = walls2d_detail::Opt(opt);
    const IntCell* axis = o ? o->At<IntCell>(WallsOpt::kAxis) : nullptr;
    const int v = axis ? axis->m_val : 1;
    CSys<T> cs;
    // The double remainder brings any value into 0 to 7, negative ones too: 9 gives 1 and -1 gives
    // 7. A missing axis counts as 1.
    cs.AllocRCSysInLeft(((v % 8) + 8) % 8);
    return cs;
}

template <class T>
void Walls2dNurbs<T>::Alloc() {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!m_opt.Get() || !src)
        return;
    overEdges = 0;
    T out, in;
    CalcWidths(out, in, m_opt.Get());
    // Taken over before the tests on widths and edges, so the flat plane is known even when no
    // outline is built.
    if (src->flatAxis != -1 && src->flatLevel != T(0)) {
        this->flatAxis = src->flatAxis;
        this->flatLevel = src->flatLevel;
    }
    if (!(out > T(0)) && !(in > T(0)))
        return;
    int edges = 0;
    for (const Element<T>* e : src->elems)
        if (e && e->Type() == e_ElemType_Curve)
            edges += e->CalcElemEdgCount();
    if (edges > kMaxEdges) {
        // A count other than 0 tells that the source was too large and no outlines were made.
        overEdges = edges;
        return;
    }
    ground = CalcGroundCSys(m_opt.Get());
    // A stub shorter than half the thinner wall stands inside the wall.
    const T thinner = out > T(0) && in > T(0) ? std::min(out, in) : std::max(out, in);
    // Widths 10 and 6 drop stubs shorter than 3. With 10 and 0 the larger is used, giving 5, since
    // the smaller would make the limit 0 and drop nothing.
    const std::unique_ptr<Nurbs<T>> prepared = walls2d_detail::PrepareCentres(*src, thinner / 2, tol, ground);
    m_merged =
        std::make_unique<MergeNurbs<T>>(prepared ? *prepared : *src, f_Elem(3), f_MergeFlag(3), double(tol));
    m_merged->AllocPntTopo();
    m_etp = std::make_unique<EtpNurbs<T>>(*m_merged, f_Elem_None, true);
    m_etp->AllocSelEtpGrp();
    AllocOutlines(out, in);
    AllocGroupCurs();
    AllocPairs();
}

template <class T>
void Walls2dNurbs<T>::AllocOutlines(T out, T in) {
    NewPntCnt cnt;
    auto* srcObj = new NurbsSrcObj<T, EdgTopo>(*m_merged, &m_etp->pickEtp);
    Loops<T> loops;
    loops.source = srcObj;
    loops.AllocBranchBPFlat_STEP1(&ground);
    loops.AllocLoops_STEP2(e_LoopsMode_FlagScratch);
    loops.AllocIhFlat_STEP3(&ground);
    loops.AllocWallLoopsFix_STEP4(out, in);
    loops.AllocSrcFlagLoopParalel_STEP5();
    m_oloops = std::make_unique<OLoops<T>>(&m_merged->elems);
    m_oloops->AllocWallFromLoops(loops, out, in, T(0), tol, ground);
    m_oloops->ConnectOSeg(cnt, e_OSegExtend_All, true, tol);
    // Marks where the new curves begin: an unchanged count means nothing was exported, and the
    // remap below starts from this index.
    const int first = this->elems.Count();
    m_oloops->ExportOloopsCurs(this->pnts, this->elems, false, false, false, nullptr);
    if (this->elems.Count() == first)
        return;
    // Touching outlines share their points.
    Remap<T> remap(this->pnts, &m_merged->pnts, e_RemapMode_Fast, nullptr);
    remap.AllocRemapFast(this->elems, first, nullptr, 0, f_RemapFlag_None);
    this->pntBox.set = false;
}

template <class T>
void Walls2dNurbs<T>::AllocGroupCurs() {
    groupCurs.Reset();
    const int groups = m_etp ? m_etp->chainCount : 0;
    // One list for each chain, empty ones included, so that the list index is the chain number.
    for (int g = 0; g < groups; ++g)
        groupCurs.Add(new DynamicArray<int>(), groups);
    for (int k = 0; k < this->elems.Count(); ++k) {
        const auto* cur = dynamic_cast<const NurbsCurve<T>*>(this->elems[k]);
        if (!cur || cur->SegCount() < 1)
            continue;
        const BaseSeg<T>& s = *cur->Seg()[0];
        // The first segment speaks for the whole curve; its id looks up the chain in chainIds.
        const int id = s.id;
        if (id < 0 || id >= m_etp->chainIds.Count())
            continue;
        const int g = m_etp->chainIds[id];
        if (g < 0 || g >= groupCurs.Count())
            continue;
        DynamicArray<int>& list = *groupCurs[g];
        list.Add(k, 4);
        // A curve with this bit moves to the front by a swap: adding 8 to [3, 5] gives [3, 5, 8]
        // and then [8, 5, 3]. A later one with the bit takes the front in turn.
        if ((s.flags & 0x80) != 0 && list.Count() > 1) {
            const int a = list[0];
            list[0] = list.Last();
            list[list.Count() - 1] = a;
        }
    }
}

template <class T>
void Walls2dNurbs<T>::AllocPairs() {
    pairs.Reset();
    // The table is indexed directly by segment id, so the highest id sets its size; ids not in use
    // keep a default entry.
    int most = -1;
    for (int k = 0; k < this->elems.Count(); ++k)
        if (const auto* cur = dynamic_cast<const NurbsCurve<T>*>(this->elems[k]))
            for (int l = 0; l < cur->SegCount(); ++l)
                most = cur->Seg()[l]->id > most ? cur->Seg()[l]->id : most;
    if (most < 0)
        return;
    pairs.ReAlloc(most + 1);
    for (int i = 0; i <= most; ++i)
        pairs[i] = WallSegPair();
    for (int k = 0; k < this->elems.Count(); ++k)
        if (const auto* cur = dynamic_cast<const NurbsCurve<T>*>(this->elems[k]))
            for (int l = 0; l < cur->SegCount(); ++l) {
                const int id = cur->Seg()[l]->id;
                if (id < 0)
                    continue;
                WallSegPair& p = pairs[id];
                // Just the first two uses of an id are kept, in curve order. If id 4 is segment 2
                // of curve 0 and segment 3 of curve 1, pairs[4] holds (0, 0, 2) and (1, 0, 3).
                if (p.count > 1)
                    continue;
                p.uses[p.count] = WallSegUse{k, 0, l};
                ++p.count;
            }
}

template <class T>
BaseNurbs<T>* Walls2dNurbs<T>::CloneCacheType(const e_CacheGeomType& type) const {
    const int k = int(type);
    // Types 4 to 9 give the curves as a plain Nurbs, 10 and 11 the source (an empty Nurbs without
    // one), 12 and those outside the range a copy of the whole object. The caller gets a new
    // object in each case.
    if (k < 4 || k > 12)
        return this->Clone();
    if (k == 10 || k == 11) {
        const Nurbs<T>* src = this->SrcNurbs();
        return src ? src->Clone() : new Nurbs<T>();
    }
    if (k == 12)
        return new Walls2dNurbs(*this);
    auto* m = new Nurbs<T>();
    // A least capacity, not a limit: 300 elements reserve 300.
    const int hint = k == 5 || k == 7 || k == 9 ? 128 : 256;
    m->elems.ReAllocMem(this->elems.Count() > hint ? this->elems.Count() : hint);
    m->CopyNurbs(*this);
    // Types 4 and 5 alone are pressed onto the flat plane, and just when an axis is set.
    if ((k == 4 || k == 5) && this->flatAxis != -1)
        m->Flatten(e_PAxis(this->flatAxis), this->flatLevel);
    return m;
}

template class Walls2dNurbs<double>;
