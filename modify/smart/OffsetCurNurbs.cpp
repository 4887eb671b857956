/*
 * Carries the curve offset from picked edges to finished curves. ProcessObj stores the options
 * that Alloc reads, so options, source and picks must all be in place before Alloc runs. Alloc
 * builds loops from the picks, offsets and connects them, exports the curves and then remaps their
 * points. The offset loops stay in m_loops after the run because Draw reads them.
 */
#include "modify/smart/OffsetCurNurbs.h"

#include "geometry/loops/Loops.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "modify/smart/SmartVault.h"
#include "modify/smart/SmartOpt.h"
#include "options/drawing/OffsetOpt.h"

OffsetCurNurbs::~OffsetCurNurbs() = default;

// The unchecked cast holds because ProcessObj puts only messages that inherit OCurOpt::kCellKey
// into m_opt.
const OCurOpt* OffsetCurNurbs::Opt() const {
    return static_cast<const OCurOpt*>(m_opt.Get());
}

SSlave<Cell> OffsetCurNurbs::ProcessObj(const Cell& message) {
    if (message.IsInherited(OCurOpt::kCellKey)) {
        m_opt = message;
        return SSlave<Cell>();
    }
    return EtpNurbs<double>::ProcessObj(message);
}

bool OffsetCurNurbs::IsRemoveEditElemI() const {
    return smart::OptOn(Opt(), OCurOpt::kDelete, false);
}

void OffsetCurNurbs::Alloc() {
    elems.Reset();
    delSrcElems.Reset();
    outEtp.Reset();
    // The old loops were built on a source's element container, so they go before the early
    // return; Draw then finds null and shows nothing.
    m_loops.reset();
    const Nurbs<double>* src = SrcNurbs();
    const OCurOpt* o = Opt();
    if (!src || !o || pickEtp.Count() == 0)
        return;
    const bool del = smart::OptOn(o, OCurOpt::kDelete, false);
    AllocElemEdgEtpI(del ? f_Elem(3) : f_Elem_None, false);

    // 1-2. The plane and the region loops of the picks in it.
    CSys<double> cs;
    smart::AxisPlane(cs, smart::OptInt(o, OCurOpt::kAxis, 1));
    Loops<double> loops(new NurbsSrcObj<double, EdgTopo>(*src, &pickEtp), e_LoopsMode_OpenScratch, &cs);

    // 3-4. One or two offset loops per region loop by "Side".
    m_loops = std::make_unique<OLoops<double>>(const_cast<Container<Element<double>>*>(&src->elems));
    const double refine = smart::RefineAngle(smart::OptOn(o, OCurOpt::kRefine, true),
                                             smart::OptInt(o, OCurOpt::kRefineType, 2));
    m_loops->AllocFromLoops(loops, params, smart::OptInt(o, OCurOpt::kSide, 0),
                            smart::OptOn(o, OCurOpt::kFixTan, true), refine, tol, cs);

    // 5-6. Connected, then written as curves.
    const bool self = smart::OptOn(o, OCurOpt::kSelfIntersect, true);
    NewPntCnt cnt;
    m_loops->ConnectOSeg(cnt, e_OSegExtend(1), self, tol);
    m_loops->ExportOloopsCurs(pnts, elems, smart::OptOn(o, OCurOpt::kConnect, false), true, false, nullptr);

    // 9. Replacing the picked curves keeps their unpicked segments.
    if (del)
        CalcCursFromUnSelEtp(elems, pnts);
    // Numbered after the unpicked segments are added, so that they are covered too. Empty slots
    // still count: with slot 1 null, the others get 0 and 2.
    for (int i = 0; i < elems.Count(); ++i)
        if (elems[i])
            elems[i]->elemIndex = i;
    // 7-8. Coincident points shared with the source; every offset curve is
    // an output edge.
    RemapPntUv(f_RemapFlag_UvMap);
    AllocOutEtp_AllElems();
}

void OffsetCurNurbs::Draw(Vpt<double>& vpt, const CSys<double>* cs) const {
    if (m_loops && smart::OptOn(Opt(), OCurOpt::kShowIso, true))
        m_loops->DrawIsoOffset(vpt, cs);
}

const Cell* OffsetCurNurbs::Vault() const {
    return smart::VaultOf(*this, kCellKey, m_opt.Get(), ExportEtpParamSel());
}
