// The grid offset record's life; its phases are GOSurCuts.cpp,
// GOSurCutSeg.cpp and GOSurOut.cpp.

#include "geometry/offset/GOSur.h"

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

template class GOSur<double>;
