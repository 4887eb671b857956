// Round points: the rail ends beside unrounded edges, the corner rounds on a
// flat face between two rounded edges, and their way into the face loop.

#include <cmath>
#include <limits>
#include <memory>

#include "geometry/curve/Element.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/Surface.h"
#include "geometry/offset/surfaces/OSur.h"
#include "geometry/offset/round/RCorn.h"
#include "geometry/offset/round/REdg.h"
#include "geometry/offset/round/RPnt.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "options/drawing/OffsetOpt.h"

namespace {

bool RPntCornIsFlatType(int type) {
    return type >= e_ElemType_Triangle && type <= e_ElemType_FlatSurface;
}

template <class T>
REdg<T>* RPntCornEdg(Container<ShaEdg<T>>& edges, const FwdEdgI& f) {
    return f.index >= 0 && f.index < edges.Count() ? dynamic_cast<REdg<T>*>(edges[f.index]) : nullptr;
}

template <class T>
BaseSeg<T>* RPntCornRailSeg(REdg<T>& e, const EdgRail& r) {
    return r.segI >= 0 && r.segI < e.railSegs.Count() ? e.railSegs[r.segI] : nullptr;
}

// The rail segment moved to end at P (its end d: 0 start, 1 end): a line
// takes P at that end in place; a curve is replaced by a new crop. Null
// when the crop cannot be made, and then nothing is touched.
template <class T>
BaseSeg<T>* RPntCornCrop(const BaseSeg<T>& s, const EdgRail& r, int d, const ShaPnt& p) {
    if (s.IsLSEG())
        return nullptr;
    return s.CloneCrop(T(r.crossT[d]), &p, e_FwdRev(d), T(0));
}

}  // namespace

template <class T>
void RPnt<T>::AllocBoundAndCornRound(NewPntCnt& cnt, Edges& edges, Container<RPnt>& pnts,
                                     const RoundOpt& opt) {
    for (int q = 0; q < pnts.Count(); ++q) {
        RPnt* P = pnts[q];
        if (P == nullptr)
            continue;
        const int n = P->incidEdgs.Count();
        for (int i = 0; i < n; ++i) {
            const FwdEdgI fa = P->incidEdgs[i], fb = P->incidEdgs[(i + 1) % n];
            REdg<T>* A = RPntCornEdg(edges, fa);
            REdg<T>* B = RPntCornEdg(edges, fb);
            if (A == nullptr || B == nullptr)
                continue;
            const int dA = fa.reversed == 1 ? 1 : 0, dB = fb.reversed == 1 ? 1 : 0;
            // Beside an unrounded edge a rail runs to its own end.
            if (!A->IsRounded() && B->IsRounded()) {
                if (EdgRail* rb = B->FindAcwEdgRailMP(dB, 0))
                    rb->useCross[dB] = 0;
                continue;
            }
            if (A->IsRounded() && !B->IsRounded()) {
                if (EdgRail* ra = A->FindAcwEdgRailMP(dA, 1))
                    ra->useCross[dA] = 0;
                continue;
            }
            if (n != 3 || !A->HasRails() || !B->HasRails())
                continue;
            EdgRail* RA = A->FindAcwEdgRailMP(dA, 1);
            EdgRail* RB = B->FindAcwEdgRailMP(dB, 0);
            if (RA == nullptr || RB == nullptr || !RPntCornIsFlatType(RA->elemType) ||
                !RPntCornIsFlatType(RB->elemType))
                continue;
            const SrcShaElem<T>* rec = dA == 0 ? A->srcA : A->srcB;
            const auto* face = rec != nullptr ? dynamic_cast<const Surface<T>*>(rec->srcElem) : nullptr;
            Vec3<T> N;
            if (face == nullptr || !RPntCornIsFlatType(face->Type()) || !face->CalcSurfNorm(N))
                continue;
            BaseSeg<T>* sa = RPntCornRailSeg(*A, *RA);
            BaseSeg<T>* sb = RPntCornRailSeg(*B, *RB);
            if (sa == nullptr || sb == nullptr || sa->Count() < 2 || sb->Count() < 2)
                continue;
            const int ia = dA == 0 ? 0 : sa->Count() - 1;
            const int ib = dB == 0 ? 0 : sb->Count() - 1;
            // Rails that do not meet end the pass; nothing of this pair has
            // been touched yet, so every earlier corner stays whole.
            if (!sa->PC(ia).NamesSamePnt(sb->PC(ib)))
                return;
            if (RA->rel[dA] != EdgRail::kRelBehind || RB->rel[dB] != EdgRail::kRelBehind ||
                !(EdgRail::IsSet(RA->cross[dA]) && std::isfinite(RA->crossT[dA])) ||
                !(EdgRail::IsSet(RB->cross[dB]) && std::isfinite(RB->crossT[dB])))
                continue;
            const int k = cnt.Count();
            const ShaPnt s1{e_PRefState_NewPnt, k}, s2{e_PRefState_NewPnt, k + 1};
            PntPos<T> P1(RA->cross[dA], k), P2(RB->cross[dB], k + 1);
            P1.state = P2.state = e_PRefState_NewPnt;
            Vec3<T> V;
            sa->CalcCp(V, ia);
            // Everything is made before anything is changed: a crop or a round
            // that fails leaves the rails as they were.
            std::unique_ptr<BaseSeg<T>> cropA(RPntCornCrop(*sa, *RA, dA, s1));
            std::unique_ptr<BaseSeg<T>> cropB(RPntCornCrop(*sb, *RB, dB, s2));
            if ((!sa->IsLSEG() && !cropA) || (!sb->IsLSEG() && !cropB))
                continue;
            Container<BaseSeg<T>>& scratch = SegBuffM_Reset();
            RCorn<T> corn(scratch);
            corn.AllocSeg(new LineSegment<T>(P1.pos, V), new LineSegment<T>(V, P2.pos));
            corn.AllocCuts();
            std::unique_ptr<BaseSeg<T>> round(corn.IsValid() ? corn.CalcRoundSeg(opt, e_SegType_BSpline)
                                                             : nullptr);
            SegBuffM_Reset();
            if (!round || round->Count() < 2)
                continue;
            const int vert = sa->PC(ia).pnt;
            cnt.Take();
            cnt.Take();
            RA->useCross[dA] = 1;
            RB->useCross[dB] = 1;
            if (cropA)
                A->railSegs.Replace(cropA.release(), RA->segI);
            else {
                sa->PM(ia).ChangeP(P1);
                sa->RefreshBox();
            }
            if (cropB)
                B->railSegs.Replace(cropB.release(), RB->segI);
            else {
                sb->PM(ib).ChangeP(P2);
                sb->RefreshBox();
            }
            round->PM(0).pnt = k;
            round->PM(0).state = e_PRefState_NewPnt;
            round->PM(round->Count() - 1).pnt = k + 1;
            round->PM(round->Count() - 1).state = e_PRefState_NewPnt;
            round->AllocNewPntNoPnt(cnt);
            round->RefreshBox();
            P->cornRound.MoveObj(round.release());
            P->cornRoundPos = (i + 1) % n;
            P->faceNorm = N;
            P->faceEtp[0] = RA->etp.elem;
            P->faceEtp[1] = RA->etp.loop;
            P->vertexI = vert;
        }
    }
}

template <class T>
int RPnt<T>::InsertCornSeg(Container<Element<T>>& out) const {
    if (!HasCornRound() || faceEtp[0] < 0 || faceEtp[0] >= out.Count())
        return -1;
    auto* F = dynamic_cast<FlatSurface<T>*>(out[faceEtp[0]]);
    const BaseSeg<T>& G = *cornRound.Get();
    if (F == nullptr || faceEtp[1] < 0 || faceEtp[1] >= F->IhCount() || G.Count() < 2)
        return -1;
    const int o = F->Orient();
    Container<BaseSeg<T>>& segs = F->LoopCurM(faceEtp[1]).SegM();
    const int m = segs.Count();
    const PRef<T>& g0 = G.PC(0);
    const PRef<T>& g1 = G.PC(G.Count() - 1);
    const auto isNew = [](const PRef<T>& r, int p) {
        return p >= 0 && r.pnt == p && r.state == e_PRefState_NewPnt;
    };
    for (int j = 0; j < m; ++j) {
        BaseSeg<T>* sj = segs[j];
        BaseSeg<T>* sb = segs[(j + 1) % m];
        if (sj == nullptr || sb == nullptr || sj->Count() < 1 || sb->Count() < 1)
            continue;
        const PRef<T>& last = sj->PC(sj->Count() - 1);
        const PRef<T>& first = sb->PC(0);
        const bool hit = (isNew(last, vertexI) && isNew(first, vertexI)) ||
                         (o == 1 && last.NamesSamePnt(g1) && first.NamesSamePnt(g0)) ||
                         (o == 0 && last.NamesSamePnt(g0) && first.NamesSamePnt(g1));
        if (!hit)
            continue;
        sj->PM(sj->Count() - 1).ChangeP(o == 1 ? g1 : g0);
        sb->PM(0).ChangeP(o == 1 ? g0 : g1);
        sj->RefreshBox();
        sb->RefreshBox();
        BaseSeg<T>* copy = G.Clone();
        if (o == 1)
            copy->Reverse();
        copy->RefreshBox();
        // After j: edges before the joint keep their numbers.
        Container<BaseSeg<T>> one;
        one.Add(copy, 1);
        InsertCont(segs, one, j + 1);
        F->RefreshBox();
        return j + 1;
    }
    return -1;
}

template <class T>
void RPnt<T>::DrawIso(Vpt<T>& vpt) const {
    for (int i = 0; i < patchIsoSegs.Count(); ++i)
        if (const BaseSeg<T>* s = patchIsoSegs[i])
            s->Draw(vpt, e_Col(3), nullptr, nullptr);
}

// The class is instantiated here, in the first of its files by name, and the
// members of the files after it one by one: a unity batch holding several of
// them then instantiates each member once (clang refuses a member
// instantiated before its class in one unit).
template class RPnt<double>;
