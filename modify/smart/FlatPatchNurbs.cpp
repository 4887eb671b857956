#include "modify/smart/FlatPatchNurbs.h"

#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/FSurLoops.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "modify/edit/MergeNurbs.h"
#include "modify/smart/SmartVault.h"
#include "modify/smart/SmartOpt.h"
#include "options/drawing/PatchOpt.h"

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
    Points<double> table;
    table.Copy(m_merged->pnts);
    for (int i = 0; i < loops.SurfCount(); ++i) {
        FlatSurface<double>* s =
            loops.CalcFlatSur<NurbsCurve<double>, FlatSurface<double>>(table, m_merged->elems, i);
        if (!s || s->IhCount() == 0) {
            delete s;
            ++skippedLoops;
            continue;
        }
        s->elemIndex = elems.Count();
        elems.Add(s, loops.SurfCount());
    }
    // 6. Onto the operation's own table; the surfaces stand on the welded
    // curves' points.
    pnts.Copy(table);
    // 7. A partly picked element keeps its other edges.
    if (IsRemoveEditElemI())
        AddRemUnSelEtpCurs();
}

const Cell* FlatPatchNurbs::Vault() const {
    return smart::EtpVaultOf(*this, kCellKey, m_opt.Get());
}
