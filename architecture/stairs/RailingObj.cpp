/*
 * Turns drawn lines into the chains a railing can be built on, runs the build phases over them and
 * gives the result its materials. AllocRailing tests the options and frame first, notes the sizes
 * of the geometry lists, then has PrepareLine split and offset every line before the first part is
 * made. For each prepared chain the rails and posts come before the filling, which reads the
 * positions they leave behind. One builder serves the whole call, so its sub-post count runs
 * across all chains, and passing the limit takes back everything the call put into the geometry
 * lists. The object's remaining methods keep its "Railing" options tag and draw and write what was
 * built.
 */
#include "architecture/stairs/RailingObj.h"

#include <cmath>
#include <memory>

#include "architecture/stairs/RailingBuilder.h"
#include "data_structures/cell/BMaterial.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/loops/Curs.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "options/OptSet.h"
#include "options/building/RailingOpt.h"

namespace railing_detail {

// Null entries add nothing, and an empty chain gives 0.
double ChainLength(const Chain& c) {
    double L = 0;
    for (int i = 0; i < c.Count(); ++i)
        if (c[i])
            L += c[i]->CalcLength();
    return L;
}

// The gap is tested per axis, so with a tol of 1 ends that lie 1 apart in x, y and z at once still
// meet. An empty chain, or one whose first or last entry is null, is open.
bool IsClosedWithin(const Chain& c, double tol) {
    if (c.Count() < 1 || !c[0] || !c.Last())
        return false;
    V3 a, b;
    c[0]->CalcStartPos(a);
    c.Last()->CalcEndPos(b);
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol;
}

// Null entries are skipped, so out can gain fewer segments than src counts and the indices of the
// two need not match.
void CloneChain(Chain& out, const Chain& src) {
    out.ReAllocMem(out.Count() + src.Count());
    for (int i = 0; i < src.Count(); ++i)
        if (src[i])
            out.Add(src[i]->CloneNoPnt(), src.Count());
}

bool CropChain(Chain& out, const Chain& src, double a, double b, double tol) {
    return Seg::CloneCropCur(out, src, a, b, tol);
}

namespace {

// One control point with a NaN or infinite coordinate is enough to refuse the segment.
bool FiniteSeg(const Seg& s) {
    for (int i = 0; i < s.Count(); ++i) {
        V3 p;
        s.CalcCp(p, i);
        if (!p.IsFinite())
            return false;
    }
    return true;
}

// A material's name counts only when it has text.
bool HasName(const BMaterial& m) {
    const char* s = m.Str().GetString();
    return s && s[0] != 0;
}

const BMaterial* MatOf(const PopupRailingObjOpt* opt, int tag) {
    return opt ? opt->At<BMaterial>(tag) : nullptr;
}

}  // namespace

}  // namespace railing_detail

using namespace railing_detail;

namespace {

// The text is static because RailingBuildMessage hands out a pointer into it after the build has
// returned. All railing objects share it, so a caller that needs the words for longer must copy
// them before the next build.
DynamicString<char>& RangeRefusal() {
    static DynamicString<char> text;
    return text;
}

}  // namespace

// The limits are written out in these texts: a change of kMaxSubRails or kMaxSubPosts has to be
// made here too.
const char* RailingBuildMessage(RailingBuild r) {
    switch (r) {
        case RailingBuild::kOutOfRange:
            return RangeRefusal().GetString();
        case RailingBuild::kTooManySubRails:
            return "Too many sub-rails (at most 100): nothing was built!";
        case RailingBuild::kTooManySubPosts:
            return "Too many sub-posts (at most 10000): nothing was built!";
        default:
            return nullptr;
    }
}

RailingParams RailingParams::Read(const RailingOpt& opt) {
    auto I = [&](int k) { return k < opt.TagCount() && opt.GetTag(k) ? opt.GetTag(k)->Int() : 0; };
    // NaN and infinity also read as 0, so the builder's sums start from finite lengths.
    auto D = [&](int k) {
        const DblCell* c = opt.At<DblCell>(k);
        return c && std::isfinite(c->m_val) ? c->m_val : 0.0;
    };
    RailingParams p;
    p.high = D(RailingOpt::kHigh);
    p.low = D(RailingOpt::kLow);
    p.offset = D(RailingOpt::kOffset);
    p.railProfile = I(RailingOpt::kRailProfile);
    p.railSize = D(RailingOpt::kRailSize);
    p.railExtend = D(RailingOpt::kRailExtend);
    p.subRailProfile = I(RailingOpt::kSubRailProfile);
    p.subRailSize = D(RailingOpt::kSubRailSize);
    p.subRailExtend = D(RailingOpt::kSubRailExtend);
    p.subRailHighDrift = D(RailingOpt::kSubRailHighDrift);
    p.subRailLowDrift = D(RailingOpt::kSubRailLowDrift);
    p.subRailCount = I(RailingOpt::kSubRailCount);
    p.post = I(RailingOpt::kPost);
    p.postLShape = I(RailingOpt::kPostLShape);
    p.postStep = I(RailingOpt::kPostStep);
    p.postSize = D(RailingOpt::kPostSize);
    p.postPlace = I(RailingOpt::kPostPlace);
    p.subPost = I(RailingOpt::kSubPost);
    p.subPostLShape = I(RailingOpt::kSubPostLShape);
    p.subPostStep = I(RailingOpt::kSubPostStep);
    p.subPostSize = D(RailingOpt::kSubPostSize);
    p.subPostPlace = I(RailingOpt::kSubPostPlace);
    p.subPostHighDrift = D(RailingOpt::kSubPostHighDrift);
    p.subPostLowDrift = D(RailingOpt::kSubPostLowDrift);
    p.subPostStartEndDrift = D(RailingOpt::kSubPostStartEndDrift);
    p.subPostDivide = I(RailingOpt::kSubPostDivide);
    p.subPostDistance = D(RailingOpt::kSubPostDistance);
    p.subPostCount = I(RailingOpt::kSubPostCount);
    p.fill = I(RailingOpt::kFill);
    p.fillThickness = D(RailingOpt::kFillThickness);
    p.fillH = I(RailingOpt::kFillH);
    p.fillV = I(RailingOpt::kFillV);
    p.fillHighDrift = D(RailingOpt::kFillHighDrift);
    p.fillLowDrift = D(RailingOpt::kFillLowDrift);
    p.fillStartEndDrift = D(RailingOpt::kFillStartEndDrift);
    return p;
}

// ---- preparing a line

void RailingBuilder::PrepareLine(Container<Chain>& out, const Chain& line) const {
    // Flat copies in the frame's plane, numbered by their place in the line;
    // a segment without plan length (a stair's riser) is dropped.
    Chain flat;
    DynamicArray<int> kept;
    bool dropped = false;
    // The place of each segment in the line: a segment of no length at all
    // (a repeated point) takes none, so the line goes on across it instead
    // of breaking there into two railings with their end parts twice.
    // A line folding back on itself there stays broken, as two railings.
    const int n = line.Count();
    // Null, one-point, non-finite and closed segments do not count as vanishing. They keep a place
    // of their own, so if one is dropped later the numbers jump there and the line breaks.
    auto vanishes = [&](int i) {
        const Seg* s = line[i];
        return s && s->Count() >= 2 && FiniteSeg(*s) && !s->closed && s->CalcLength() < m_tol;
    };
    // Looks past neighbouring vanishing segments to the nearest real one on each side. At either
    // end of the line there is no such pair, and the answer is no fold.
    auto folds = [&](int i) {
        int a = i - 1, b = i + 1;
        while (a >= 0 && vanishes(a))
            --a;
        while (b < n && vanishes(b))
            ++b;
        if (a < 0 || b >= n || !line[a] || !line[b] || line[a]->Count() < 2 || line[b]->Count() < 2)
            return false;
        V3 ta, tb;
        line[a]->CalcTan(ta, line[a]->EndT());
        line[b]->CalcTan(tb, line[b]->StartT());
        // With both tangents at unit length the dot product is the cosine of the turn: below
        // -0.999 the line reverses to within about 2.6 degrees.
        return ta.Normalized().Dot(tb.Normalized()) < -0.999;
    };
    DynamicArray<int> place;
    int at = 0;
    // A vanishing segment shares its number with the next one. With five segments of which the
    // third is a repeated point the places are 0, 1, 2, 2, 3, and the kept ones read 0, 1, 2, 3
    // without a gap. Were the third a riser, the places would be 0 to 4 and the kept ones 0, 1, 3,
    // 4, which breaks the line after 1.
    for (int i = 0; i < n; ++i)
        place.Add(vanishes(i) && !folds(i) ? at : at++, n);
    for (int i = 0; i < line.Count(); ++i) {
        const Seg* s = line[i];
        if (!s || s->Count() < 2 || !FiniteSeg(*s)) {
            dropped = true;
            continue;
        }
        // Held by a unique_ptr so that the copy is freed when the segment turns out to have no
        // plan length.
        std::unique_ptr<Seg> c(s->CloneNoPnt());
        if (!c)
            continue;
        c->TransfWorldToIjk(m_frame, true);
        // The source index travels with the piece through the offset; it is how an offset piece
        // finds its heights and its place again.
        c->id = i;
        V3 a, b;
        c->CalcStartPos(a);
        c->CalcEndPos(b);
        // Measured after flattening, so a vertical riser has its two ends on one spot. A closed
        // segment does too, but it has length in plan and stays.
        if ((a - b).Length() < m_tol && !c->closed) {
            dropped = true;
            continue;
        }
        flat.Add(c.release(), line.Count());
        // Grows in step with flat: kept[j] is the source index of flat[j].
        kept.Add(i, line.Count());
    }
    if (flat.Count() == 0)
        return;

    // A new line wherever the source numbers jump.
    auto split = [&out](Chain& src, auto&& number) {
        Chain* cur = nullptr;
        int prev = 0;
        for (int j = 0; j < src.Count(); ++j) {
            Seg* s = src.items[j];
            // Ownership moves to the new line; the emptied slot keeps src from holding the same
            // segment.
            src.items[j] = nullptr;
            if (!s)
                continue;
            const int n = number(j, *s);
            // An equal or next number carries on the current line, so 1, 2, 2 stays together while
            // 1, 3 starts a second line.
            if (!cur || n - prev > 1) {
                cur = new Chain;
                out.Add(cur, 4);
            }
            cur->Add(s, src.Count());
            prev = n;
        }
        src.count = 0;
    };

    if (m_prm.offset != 0) {
        // The offset runs to K x T for a positive "Offset": the left of the
        // line in a right-handed frame, its right in the host's left-handed
        // ones; the posts' foot arms run back along -D to the drawn line.
        const bool rightHanded = m_frame.I.Cross(m_frame.J).Dot(m_frame.K) > 0;
        NOffsetParam p;
        p.dist = m_prm.offset;
        p.side = rightHanded ? e_CwAcw_Acw : e_CwAcw_Cw;
        Chain off;
        // Closure is judged on the flat copies, so ends that meet in plan count as closed even
        // when they differ in height.
        OffsetSegLegacy<double>::OffsetLegacy(true, off, flat, p, IsClosedWithin(flat, m_tol), nullptr,
                                              m_tol);
        // Plain copies: the offsets point at the flat pieces they came from.
        Chain lifted;
        double lastH = 0;
        for (int j = 0; j < off.Count(); ++j) {
            const Seg* o = off[j];
            Seg* c = o ? o->CloneNoPnt() : nullptr;
            if (!c)
                continue;
            c->id = o->id;
            // Back to the frame's outer space first, because the lift below runs along K as given
            // in that space.
            c->TransfIjkToWorld(m_frame);
            // A joining piece without a source lies level at the height where the piece before it
            // ended.
            double h0 = lastH, h1 = lastH;
            if (o->id >= 0 && o->id < line.Count() && line[o->id]) {
                V3 a, b, la, lb;
                line[o->id]->CalcStartPos(a);
                line[o->id]->CalcEndPos(b);
                m_frame.CalcPntWorldToIjk(la, a);
                m_frame.CalcPntWorldToIjk(lb, b);
                // Heights come from the ends of the source segment, not from where the offset cut
                // the piece. If a source climbs from 0 to 150, its piece does so too even when
                // shortened at a corner, and a joining piece after it stays at 150.
                h0 = la.z;
                h1 = lb.z;
            }
            c->MoveK_leg(m_frame.K, h0, h1);
            lastH = h1;
            lifted.Add(c, off.Count());
        }
        int prevId = -1;
        // Despite its name, prevId holds a place and not a segment id.
        split(lifted, [&prevId, &place](int, const Seg& s) {
            // A joining piece without a source continues the line it joins.
            prevId = s.id >= 0 && s.id < place.Count() ? place[s.id] : prevId;
            return prevId;
        });
        return;
    }
    Chain given;
    // Without an offset the original segments are copied, not the flat ones, so their heights
    // survive. Both branches leave given[j] matching kept[j], which the numbering below relies on.
    if (dropped) {
        for (int j = 0; j < kept.Count(); ++j)
            given.Add(line[kept[j]]->CloneNoPnt(), kept.Count());
    } else {
        CloneChain(given, line);
    }
    split(given, [&kept, &place](int j, const Seg&) { return place[kept[j]]; });
}

// ---- the object

RailingObj::RailingObj(Elements& elems) : GObj(elems) {
    // Inside a constructor this call reaches this class's own version, even when a derived object
    // is being made.
    AllocTags();
}

void RailingObj::AllocTags() {
    GObj::AllocTags();
    if (FindTag("Railing") < 0)
        AddTag("Railing", new PopupRailingObjOpt);
}

void RailingObj::DefaultTags() {
    if (PopupRailingObjOpt* opt = RailingOptM())
        opt->DefaultTags();
    GObj::DefaultTags();
}

void RailingObj::Refresh() {
    if (IsDirty())
        GObj::Refresh();
}

void RailingObj::Draw(Vpt<double>& vpt, const CSys<double>* cs) {
    GObj::Draw(vpt, cs);
    CSys<double> rcs;
    const GObjGeom* g = Geom();
    if (!g || !CalcObjRCSys(rcs))
        return;
    // The curves use the object's own frame; cs goes to the base drawing only.
    for (int i = 0; i < g->curs.CurCount(); ++i)
        if (const Cur* c = g->curs.CurAt(i))
            c->Draw(vpt, e_Col(3), &rcs);
}

void RailingObj::Write() {
    GObjGeom* g = Geom();
    if (g && GeomSet())
        WriteModel(*GeomSet(), g->polys);
    GObj::Write();
}

PopupRailingObjOpt* RailingObj::RailingOptM() {
    const int i = FindTag("Railing");
    Tag* t = i >= 0 ? GetTagTM(i) : nullptr;
    Cell* c = t ? t->GetM() : nullptr;
    // The class key is tested before the cast, since the tag may hold a cell of another class.
    return c && c->IsInherited(PopupRailingObjOpt::kCellKey) ? static_cast<PopupRailingObjOpt*>(c) : nullptr;
}

const PopupRailingObjOpt* RailingObj::RailingOptC() const {
    const int i = FindTag("Railing");
    const Tag* t = i >= 0 ? GetTagT(i) : nullptr;
    const Cell* c = t ? t->Get() : nullptr;
    return c && c->IsInherited(PopupRailingObjOpt::kCellKey) ? static_cast<const PopupRailingObjOpt*>(c)
                                                             : nullptr;
}

int RailingObj::RailMaterial() {
    Elements* es = GeomSet();
    if (!es)
        return -1;
    const BMaterial* m = MatOf(RailingOptC(), RailingOpt::kRailMat);
    if (m && HasName(*m))
        return es->AddMatUniq(*m, 3);
    return es->AddMatNameUniq("Rail", Vec3<double>(0.27734375, 0.27734375, 0.25390625), 3);
}

int RailingObj::FillMaterial() {
    Elements* es = GeomSet();
    if (!es)
        return -1;
    const BMaterial* m = MatOf(RailingOptC(), RailingOpt::kFillMat);
    if (m && HasName(*m))
        return es->AddMatUniq(*m, 3);
    return es->AddMatNameUniq("Fill", Vec3<double>(0.7843137254901961, 0.8823529411764706, 1.0), 3);
}

namespace {

// The object's lists as they were before a build, to take it back whole.
struct GeomMark {
    int surfs, pols, pnts, curs, curPnts;

    explicit GeomMark(const GObjGeom& g)
        : surfs(g.polys.surfs.Count()),
          pols(g.polys.pols.Count()),
          pnts(g.polys.pnts.Count()),
          curs(g.curs.CurList.Count()),
          curPnts(g.curs.PntStore->Count()) {}

    // Cutting back to counts works only because a build appends: 40 surfaces at the mark and 65 at
    // the refusal means the last 25 go. A phase that removed or reordered older entries would
    // break this.
    void Restore(GObjGeom& g) const {
        while (g.polys.surfs.Count() > surfs)
            g.polys.surfs.DeleteLast();
        while (g.polys.pols.Count() > pols)
            g.polys.pols.DeleteLast();
        g.polys.pnts.ReAlloc(pnts);
        while (g.curs.CurList.Count() > curs)
            g.curs.CurList.DeleteLast();
        g.curs.PntStore->ReAlloc(curPnts);
    }
};

// The interval is clipped to the list, a negative start colours nothing, and null surfaces are
// passed over.
void SetMat(Polys& p, const Interval& iv, int mat) {
    for (int i = iv.start; i >= 0 && i < iv.start + iv.count && i < p.surfs.Count(); ++i)
        if (p.surfs[i])
            p.surfs[i]->mat = mat;
}

// The builder normalizes K to get its up direction, so a K of nearly no length is refused along
// with non-finite axes.
bool FiniteFrame(const CSys<double>& f) {
    return f.O.IsFinite() && f.I.IsFinite() && f.J.IsFinite() && f.K.IsFinite() && f.K.Length() > 1e-10;
}

}  // namespace

RailingBuild RailingObj::AllocRailing(const Container<Chain>& lines, const RailingOpt& opt,
                                      const CSys<double>& frame, double tol) {
    GObjGeom* g = GeomM();
    if (!g || !FiniteFrame(frame))
        return RailingBuild::kBuilt;
    const RailingParams prm = RailingParams::Read(opt);
    // Counted only when sub-rails are switched on, and tested ahead of the range check so that
    // this limit gives its own message.
    if (prm.subRailProfile != 0 && prm.subRailCount > kMaxSubRails)
        return RailingBuild::kTooManySubRails;
    if (!CheckBuildSets({&opt}, RangeRefusal()))
        return RailingBuild::kOutOfRange;
    // The negated comparison also catches NaN, which fails every ordering test; infinity needs the
    // second check.
    if (!(tol >= 1e-10) || !std::isfinite(tol))
        tol = 1e-10;
    CSys<double> unit = frame;
    unit.Normalize();

    const GeomMark mark(*g);
    // The builder keeps references to the geometry and to prm, so these must outlive it; the frame
    // is copied.
    RailingBuilder b(g->polys, g->curs, prm, unit, tol);
    Container<Chain> prepared;
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i])
            b.PrepareLine(prepared, *lines[i]);
    Polys& p = g->polys;
    for (int i = 0; i < prepared.Count(); ++i) {
        const Chain& line = *prepared[i];
        if (line.Count() == 0)
            continue;
        // Asked for only once there is a chain to build, so lines that prepare to nothing add no
        // materials.
        const int railMat = RailMaterial(), fillMat = FillMaterial();
        const bool closed = IsClosedWithin(line, tol);
        if (prm.railProfile != 0)
            SetMat(p, b.AllocRail(line, closed), railMat);
        // Fresh lists for each chain, since the positions are arc lengths along that chain alone.
        DynamicArray<double> heights, posts;
        Container<DynamicArray<double>> runs;
        if (prm.subRailProfile != 0)
            SetMat(p, b.AllocSubRail(heights, line, closed), railMat);
        if (prm.post != 0)
            SetMat(p, b.AllocPost(posts, line, closed), railMat);
        if (prm.subPost != 0) {
            Interval iv;
            // The count carries over from earlier chains: if two chains need 6000 sub-posts each,
            // the second passes 10000 and the finished first one is taken back as well.
            if (!b.AllocSubPost(iv, runs, line, closed)) {
                mark.Restore(*g);
                return RailingBuild::kTooManySubPosts;
            }
            SetMat(p, iv, railMat);
        }
        // Must stay last: it reads posts, runs and heights. A part that is switched off leaves its
        // list empty, so filling between posts (fillH 2) yields no pieces when post is 0.
        if (prm.fill != 0)
            SetMat(p, b.AllocFill(line, closed, posts, runs, heights), fillMat);
    }
    return RailingBuild::kBuilt;
}
