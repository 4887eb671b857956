// The flat offset record's life and its first phase: offset loops, their
// export, the cuts they leave on unmoved edges, and the source edges'
// pieces.

#include "geometry/offset/surfaces/FOSur.h"

#include "geometry/offset/surfaces/GrpNewPntCnt.h"
#include "geometry/offset/ShaEdg.h"
#include "view/Vpt.h"

// Builds the offset loops of one flat surface and passes their results on to the edges and the
// output phase. AllocOLoops creates the loops from the source's edges; AllocOLoopsSegOut then
// exports them as chains in oloopSegs, with oSegs giving the OSeg behind each piece's id.
// AddSharedCuts reads both, so it has nothing to work on until the export has run.
// AllocBaseEdgSegOut later collects the source edges' pieces, which the output phase uses up
// together with the chains.
template <class T>
FOSur<T>::FOSur(Container<ShaEdg<T>>* edgs, const Surface<T>& src)
    : OSur<T>(edgs, &src, src.CalcElemEdgCount()) {
    src.CalcSurfRCSys(rcsys);
}

template <class T>
FOSur<T>::~FOSur() = default;

template <class T>
void FOSur<T>::Draw(Vpt<T>& vpt, const CSys<T>* /*cs*/) const {
    if (oloops)
        oloops->DrawIsoOffset(vpt, nullptr);
}

template <class T>
void FOSur<T>::AllocOLoops(NewPntCnt& cnt, Container<Element<T>>& elems, const Container<ShaEdg<T>>& oedges,
                           e_OSegExtend extend, T angle, T tol) {
    oloops = std::make_unique<OLoops<T>>(&elems);
    oloops->AllocFromFOsurOEdg(Src(), this->shaEdgI, oedges, true, rcsys, angle, tol);
    oloops->ConnectOSeg(cnt, extend, true, tol);
}

template <class T>
void FOSur<T>::AllocOLoopsSegOut(NewPntCnt& cnt) {
    if (!oloops)
        return;
    for (const OffsetLoop<T>* l : oloops->loops) {
        // Added even for a null loop, so that an index into oloopSegs stays the source loop's
        // index; the output phase treats entry 0 as the outline.
        auto* chains = new Container<Chain>();
        oloopSegs.Add(chains, oloops->loops.Count());
        if (l)
            l->ExportOloopSegments(oSegs, *chains);
    }
    for (Container<Chain>* chains : oloopSegs)
        for (Chain* c : *chains)
            for (Seg* s : *c)
                if (s)
                    s->AllocNewPntNoPnt(cnt);
}

template <class T>
void FOSur<T>::AddSharedCuts(GrpNewPntCnt& cnt, T tol) {
    if (this->shaEdgs == nullptr)
        return;
    const Container<ShaEdg<T>>& edges = *this->shaEdgs;
    // The offset edge of a copied piece: its base's source edge.
    auto edgeOf = [&](const Seg& s) -> OEdge<T>* {
        if (s.id < 0 || s.id >= oSegs.Count() || !oSegs[s.id])
            return nullptr;
        const OSeg<T>& o = *oSegs[s.id];
        if (o.kind != e_OSegKind_Copy || o.base.IsNull())
            return nullptr;
        // The base piece's id is the source edge's flat index, and the entry found for it leads to
        // the shared edge.
        const FwdEdgI* f = this->EntryAt(o.base->id);
        if (!f || f->index < 0 || f->index >= edges.Count())
            return nullptr;
        return dynamic_cast<OEdge<T>*>(edges[f->index]);
    };
    for (Container<Chain>* chains : oloopSegs)
        for (Chain* c : *chains) {
            const int n = c->Count();
            for (int i = 0; i < n; ++i) {
                Seg* s = (*c)[i];
                OEdge<T>* oe = s && s->Count() > 0 ? edgeOf(*s) : nullptr;
                if (!oe)
                    continue;
                Seg* prev = (*c)[WrapIndex(i - 1, n)];
                Seg* next = (*c)[WrapIndex(i + 1, n)];
                PRef<T>& first = s->PM(0);
                // Both sides of a joint are offered as cuts: this piece's first point, then the
                // previous piece's last one, but the second only if the first call succeeded. The
                // chain is cyclic, so with 4 pieces the one before piece 0 is piece 3.
                if (first.state == e_PRefState_NewPnt && oe->AddCuts_FOSUR(cnt, first, tol) && prev &&
                    prev->Count() > 0 && prev->PC(prev->Count() - 1).state == e_PRefState_NewPnt)
                    oe->AddCuts_FOSUR(cnt, prev->PM(prev->Count() - 1), tol);
                PRef<T>& last = s->PM(s->Count() - 1);
                if (last.state == e_PRefState_NewPnt && oe->AddCuts_FOSUR(cnt, last, tol) && next &&
                    next->Count() > 0 && next->PC(0).state == e_PRefState_NewPnt)
                    oe->AddCuts_FOSUR(cnt, next->PM(0), tol);
            }
        }
}

// Each source edge gets a list, left empty when its entry is out of range or is no OEdge, so that
// the flat edge index finds its list directly. Lists are appended, so this match needs baseEdgSegs
// to be empty beforehand.
template <class T>
void FOSur<T>::AllocBaseEdgSegOut(const Container<ShaEdg<T>>& oedges) {
    const int n = this->shaEdgI.Count();
    baseEdgSegs.ReAllocMem(baseEdgSegs.Count() + n);
    for (int j = 0; j < n; ++j) {
        auto* list = new Chain();
        baseEdgSegs.Add(list, n);
        const FwdEdgI& f = this->shaEdgI[j];
        if (f.index < 0 || f.index >= oedges.Count())
            continue;
        if (const auto* oe = dynamic_cast<const OEdge<T>*>(oedges[f.index]))
            oe->CalcSegOut(*list, Src(), f.reversed == 1 ? 1 : 0);
    }
}

template class FOSur<double>;
