/*
 * Draws the stored rays as dots with short direction lines, then dots along certain curve edges of
 * the source. The rays need no source; the edges do.
 */
#include "modify/edit/JoinEtpNurbs.h"

#include "view/Vpt.h"

template <class T>
void JoinEtpNurbs<T>::Draw(Vpt<T>& vpt, const CSys<T>* cs) const {
    const e_Col col = e_Col(3);
    // Ten screen pixels in drawing units, so the lines look equally long at any zoom.
    const T len = vpt.ScrPixSizeUnits() * T(10);
    for (int i = 0; i < rays.Count(); ++i) {
        Vec3<T> o = rays[i].o, d = rays[i].d;
        if (cs) {
            cs->CalcPntIjkToWorld(o, Vec3<T>(o));
            cs->CalcVectorIjkToWorld(d, Vec3<T>(d));
        }
        vpt.DRAW_PNT(o, e_BrushSize(2), col);
        // Normalized after the transform, which may change the length; if that fails, only the dot
        // is drawn.
        if (d.Normalize())
            vpt.DRAW_LINE(o, o + d * len, col);
    }
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return;
    for (int i = 0; i < this->etpI.Count() && i < src->elems.Count(); ++i) {
        const Element<T>* el = src->elems[i];
        if (!el || !this->etpI[i] || el->Type() != e_ElemType_Curve)
            continue;
        const DynamicArray<ShaEtpI>& recs = *this->etpI[i];
        // Bounded by both counts, as the records and the curve's edges may differ in number.
        for (int s = 0; s < recs.Count() && s < el->EdgCount(0); ++s)
            if (recs[s].pick == -1)
                el->DrawEdgDots(vpt, EdgTopo{i, 0, s}, 40, e_DashDot(1), col, cs);
    }
}

template class JoinEtpNurbs<double>;
