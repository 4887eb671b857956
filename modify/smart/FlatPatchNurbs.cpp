#include "modify/smart/FlatPatchNurbs.h"

#include <map>
#include <memory>
#include <tuple>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/FSurLoops.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "modify/edit/MergeNurbs.h"
#include "modify/smart/SmartVault.h"
#include "modify/smart/SmartOpt.h"
#include "options/drawing/PatchOpt.h"

namespace {

using Key = std::tuple<double, double, double>;

Key KeyOf(const Vec3<double>& p) {
    return Key(p.x, p.y, p.z);
}

// The source points of the picked edges by position, the first one named
// where several coincide.
std::map<Key, int> PickedPointsByPosition(const Nurbs<double>& src, const DynamicArray<EdgTopo>& picks) {
    std::map<Key, int> at;
    for (int i = 0; i < picks.Count(); ++i) {
        const Element<double>* el = src.ElemAt(picks[i].elem);
        if (!el || !el->IsEtpValid(picks[i]))
            continue;
        const std::unique_ptr<BaseSeg<double>> seg(el->CalcEtpSeg(picks[i]));
        for (int k = 0; seg && k < seg->Count(); ++k) {
            const int p = seg->PC(k).pnt;
            if (p >= 0 && p < src.pnts.Count())
                at.emplace(KeyOf(src.pnts[p].pos), p);
        }
    }
    return at;
}

// Every reference of s naming a point of table: the source point at that
// position, else a new point there (numbered by position, so coincident
// ones stay one).
void OntoSourcePoints(Element<double>& s, const Points<double>& table, const std::map<Key, int>& srcAt) {
    if (!s.IsPt())
        return;
    PntTopo pt = s.FirstTopo();
    do {
        PRef<double>& r = s.PM(pt);
        if (r.pnt < 0 || r.pnt >= table.Count())
            continue;
        const Vec3<double> pos = table[r.pnt].pos;
        if (const auto f = srcAt.find(KeyOf(pos)); f != srcAt.end()) {
            r.pnt = f->second;
            r.state = e_PRefState_Dirty;
        } else {
            r.state = e_PRefState_NewPnt;
        }
        r.uv = Interval();
    } while (s.IterElemP(pt));
}

}  // namespace

FlatPatchNurbs::FlatPatchNurbs() = default;
FlatPatchNurbs::~FlatPatchNurbs() = default;

const FlatPatchOpt* FlatPatchNurbs::Opt() const {
    return static_cast<const FlatPatchOpt*>(m_opt.Get());
}

SSlave<Cell> FlatPatchNurbs::ProcessObj(const Cell& message) {
    if (message.IsInherited(FlatPatchOpt::kCellKey)) {
        m_opt = message;
        return SSlave<Cell>();
    }
    return EtpNurbs<double>::ProcessObj(message);
}

bool FlatPatchNurbs::IsRemoveEditElemI() const {
    return smart::OptOn(Opt(), FlatPatchOpt::kRemCur, false);
}

void FlatPatchNurbs::Alloc() {
    elems.Reset();
    delSrcElems.Reset();
    AllocElemEdgEtpI(IsRemoveEditElemI() ? f_Elem(3) : f_Elem_None, false);
    AllocFlatPatch(tol);
}

void FlatPatchNurbs::AllocFlatPatch(double tolerance) {
    skippedLoops = 0;
    m_merged.reset();
    m_inner.Reset();
    const Nurbs<double>* src = SrcNurbs();
    if (!src || pickEtp.Count() == 0)
        return;
    // 1-2. The picked edges as curves of their own, welded end to end.
    m_inner.AddEdgCurs(*src, pickEtp);
    m_inner.ClearPlatf();
    m_merged = std::make_unique<MergeNurbs<double>>(m_inner, f_Elem(3), f_MergeFlag(3), tolerance);
    m_merged->AllocPntTopo();

    // 3-5. The loops in the ground plane, one flat surface per outer loop.
    CSys<double> cs;
    smart::AxisPlane(cs, smart::OptInt(Opt(), FlatPatchOpt::kAxis, 1));
    DynamicArray<EdgTopo> all;
    m_merged->CalcAllEtp(all);
    FSurLoops<double> loops(new NurbsSrcObj<double, EdgTopo>(*m_merged, &all), &cs,
                            smart::OptOn(Opt(), FlatPatchOpt::kHoles, false), e_LoopsMode_RemoveScratch,
                            tolerance);
    // The surfaces are built naming the welded curves' points, then each
    // reference is pointed at the source point it was copied from.
    Points<double> table;
    table.Copy(m_merged->pnts);
    const std::map<Key, int> srcAt = PickedPointsByPosition(*src, pickEtp);
    for (int i = 0; i < loops.SurfCount(); ++i) {
        FlatSurface<double>* s =
            loops.CalcFlatSur<NurbsCurve<double>, FlatSurface<double>>(table, m_merged->elems, i);
        if (!s || s->IhCount() == 0) {
            delete s;
            ++skippedLoops;
            continue;
        }
        Element<double>* c = s->Clone(pnts);
        delete s;
        if (!c)
            continue;
        OntoSourcePoints(*c, table, srcAt);
        // No source element gives it UVs: its points bring their own.
        c->elemIndex = -1;
        elems.Add(c, loops.SurfCount());
    }
    // 6. Onto the operation's own table: the source's points once each.
    RemapPntUv(f_RemapFlag(f_RemapFlag_UvMap | f_RemapFlag_MergeNewPnt));
    // 7. A partly picked element keeps its other edges.
    if (IsRemoveEditElemI())
        AddRemUnSelEtpCurs();
}

const Cell* FlatPatchNurbs::Vault() const {
    return smart::EtpVaultOf(*this, kCellKey, m_opt.Get());
}
