// What the weld found, drawn over the source: point groups, edge groups and
// surface groups with their member counts.

#include <cstdio>

#include "modify/edit/MergeNurbs.h"
#include "view/Vpt.h"

template <class T>
void MergeNurbs<T>::Draw(Vpt<T>& vpt, const CSys<T>* cs) const {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return;
    const e_Col col = e_Col(kMergeDrawCol);
    // Sixteen characters hold any 32-bit count: at most 11 characters and the terminator.
    char text[16];
    for (int g = 0; g < pntMerge.IntrCount(); ++g) {
        const Interval run = pntMerge.Intr(g);
        // The first member stands for the group; an empty run gives -1 and is skipped by the range
        // check.
        const int rep = run.count > 0 ? pntMerge.arr[run.start] : -1;
        if (rep < 0 || rep >= src->pnts.Count())
            continue;
        Vec3<T> pos = src->pnts[rep].pos;
        // The input is a temporary copy because pos is also the output and would otherwise be
        // overwritten while being read.
        if (cs)
            cs->CalcPntIjkToWorld(pos, Vec3<T>(pos));
        vpt.DRAW_PNT(pos, e_BrushSize(2), col);
        // A group of one point is drawn without a number.
        if (run.count > 1) {
            std::snprintf(text, sizeof text, "%d", run.count);
            vpt.DRAW_TEXT_UP(pos, 10, text, col);
        }
    }
    for (int g = 0; g < edgGrps.Count(); ++g) {
        const Interval run = edgGrps[g];
        if (run.count <= 1)
            continue;
        const EdgTopo& e = this->pickEtp[edgMembers[run.start]];
        const Element<T>* el = src->ElemAt(e.elem);
        if (!el || !el->IsEtpValid(e))
            continue;
        std::snprintf(text, sizeof text, "%d", run.count);
        el->DrawEdg(vpt, e, col, text, cs);
    }
    // Unlike edge groups, surface groups of one are drawn too, with the text "1": that is how a
    // source surface whose rebuilt copy was dropped shows up.
    for (int g = 0; g < surGrps.Count(); ++g) {
        const Interval run = surGrps[g];
        const Element<T>* el = run.count > 0 ? src->ElemAt(surMembers[run.start]) : nullptr;
        if (!el)
            continue;
        Vec3<T> c;
        el->CalcCenter(c);
        if (cs)
            cs->CalcPntIjkToWorld(c, Vec3<T>(c));
        std::snprintf(text, sizeof text, "%d", run.count);
        vpt.DRAW_TEXT(c, text, col);
    }
}

template void MergeNurbs<double>::Draw(Vpt<double>&, const CSys<double>*) const;
