// Groups of picked surface edges that are one edge of the model: the same
// points on two or more surfaces. Reads the source's corner table.

#include "geometry/mesh/nurbs/EditNurbs.h"

// Works through the picks in order: an oriented surface edge not yet handled opens a group, and
// the picked edges sharing it join. A pick that finds no picked partner still keeps a group of
// one.
template <class T>
void EtpNurbs<T>::AllocEtpShaEdg() {
    const Nurbs<T>* src = this->SrcNurbs();
    shaGroupCount = 0;
    // Old groups are cleared before the source is tested, so none survive once the source is gone.
    for (int i = 0; i < etpI.Count(); ++i)
        if (DynamicArray<ShaEtpI>* recs = etpI[i])
            for (int k = 0; k < recs->Count(); ++k) {
                (*recs)[k].group = -1;
                (*recs)[k].reversed = -1;
            }
    if (!src)
        return;
    const int n = pickEtp.Count();
    DynamicArray<bool> handled;
    handled.ReAlloc(n);
    for (int j = 0; j < n; ++j)
        handled[j] = false;
    DynamicArray<SurfEtp> sha;
    for (int j = 0; j < n; ++j) {
        if (handled[j])
            continue;
        const EdgTopo& e = pickEtp[j];
        const auto* s = dynamic_cast<const Surface<T>*>(src->ElemAt(e.elem));
        ShaEtpI* rec = EtpIM(e);
        if (!s || !s->IsOrient() || !rec)
            continue;
        const int g = shaGroupCount++;
        rec->group = g;
        rec->reversed = 0;
        handled[j] = true;
        s->CalcShaSEtp(sha, src->elems, SurfEtp{e.elem, e.loop, e.edge, s->Orient()});
        for (int i = 0; i < sha.Count(); ++i) {
            const SurfEtp& o = sha[i];
            ShaEtpI* orec = EtpIM(EdgTopo{o.elem, o.loop, o.edge});
            if (!orec || orec->pick < 0)
                continue;
            orec->group = g;
            // An edge listed with an orientation other than its own surface's runs against the
            // first: surface orientation 1, listed 0, gives 1.
            orec->reversed = src->elems[o.elem]->Orient() != o.orient ? 1 : 0;
            // Keeps this pick from opening a second group when its turn comes.
            if (orec->pick < n)
                handled[orec->pick] = true;
        }
    }
}

template void EtpNurbs<double>::AllocEtpShaEdg();
