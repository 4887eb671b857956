// The grid offset record's life; its phases are GOSurCuts.cpp,
// GOSurCutSeg.cpp and GOSurOut.cpp.

#include <algorithm>

#include "geometry/offset/surfaces/GOSur.h"

// Takes both iso curve lists from the source surface, marks their points dirty, and previews the
// cuts that the placement phase leaves on those curves. Draw pairs curves and cut lists by index
// and only reads them.
template <class T>
GOSur<T>::GOSur(Container<ShaEdg<T>>* edgs, const GridSurface<T>& src)
    : OSur<T>(edgs, &src, src.EdgCount(0)) {
    src.CalcIsoSegU(isoSegU);
    src.CalcIsoSegV(isoSegV);
    for (Seg* s : isoSegU)
        if (s)
            s->DirtyPnt();
    for (Seg* s : isoSegV)
        if (s)
            s->DirtyPnt();
}

template <class T>
void GOSur<T>::Draw(Vpt<T>& vpt, const CSys<T>* /*cs*/) const {
    const auto side = [&](const Container<Seg>& isos, const ObjectArray<CutList>& cuts) {
        const int n = std::min(isos.Count(), cuts.Count());
        for (int i = 0; i < n; ++i) {
            const CutList& l = cuts[i];
            if (l.Count() == 0)
                break;
            const Seg* s = isos[i];
            if (s == nullptr)
                continue;
            // Relies on each list being sorted by t. On a curve from 0 to 10, a first cut at 2
            // with orient 0 dots 0 to 2, and a last cut at 9 with orient 1 dots 9 to 10.
            if (l[0].orient == 0) {
                const Range<T> r(s->StartT(), l[0].t);
                s->DrawDots(vpt, 10, e_DashDot(1), e_Col(3), &r, nullptr);
            }
            if (l[l.Count() - 1].orient == 1) {
                const Range<T> r(l[l.Count() - 1].t, s->EndT());
                s->DrawDots(vpt, 10, e_DashDot(1), e_Col(3), &r, nullptr);
            }
        }
    };
    side(isoSegU, isoCutsU);
    side(isoSegV, isoCutsV);
}

template class GOSur<double>;
