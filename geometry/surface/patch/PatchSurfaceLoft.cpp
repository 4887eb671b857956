// The patch builders' per-thread buffers and the ruled and lofted surfaces.

#include "geometry/surface/patch/PatchSurface.h"
#include "geometry/surface/patch/PatchSurfaceKind.h"

// Hands out two segment buffers, one pair per thread, and builds surfaces directly from segments.
// Both loft builders choose rational or plain first, then give FillNew a generic lambda that fills
// whichever surface type it made. FillNew deletes the surface when the lambda answers false and
// otherwise releases it to the caller.
template <class T>
typename PatchSurface<T>::Segs& PatchSurface<T>::SegUBuffM() {
    static thread_local Segs buff;
    return buff;
}

template <class T>
typename PatchSurface<T>::Segs& PatchSurface<T>::SegVBuffM() {
    static thread_local Segs buff;
    return buff;
}

template <class T>
typename PatchSurface<T>::Segs& PatchSurface<T>::SegUBuffM_Reset() {
    Segs& b = SegUBuffM();
    // Segments taken from this thread's buffer earlier dangle from here on; other threads' buffers
    // are untouched.
    b.Reset();
    return b;
}

template <class T>
typename PatchSurface<T>::Segs& PatchSurface<T>::SegVBuffM_Reset() {
    Segs& b = SegVBuffM();
    b.Reset();
    return b;
}

template <class T>
GridSurface<T>* PatchSurface<T>::CreateLoftSegU(Points<T>& table, const Seg& s0, const Seg& s1,
                                                const Vec2<T>& range) {
    // The ruled surface is handed over even when the segments do not fit.
    return patchsurf_detail::FillNew(table, s0.IsNSEG() || s1.IsNSEG(), [&](auto& s) {
        s.Alloc2SegU(s0, s1, range);
        // The constant true keeps FillNew from deleting the surface, so this overload has no null
        // result.
        return true;
    });
}

template <class T>
GridSurface<T>* PatchSurface<T>::CreateLoftSegU(Points<T>& table, const Segs& sections, bool /*flag*/) {
    // Section 0 is dereferenced below to choose the kind; later entries are not checked here.
    if (sections.Count() < 1 || !sections[0])
        return nullptr;
    // A rational section after a plain first one does not change the kind; CreatePatchCoons passes
    // sides already converted to one kind.
    return patchsurf_detail::FillNew(table, sections[0]->IsNSEG(), [&](auto& s) {
        return s.AllocLoftSegU(sections, false, nullptr, nullptr);
    });
}

// The template bodies live in this .cpp, so another scalar type needs its own instantiations here
// to link.
template PatchSurface<double>::Segs& PatchSurface<double>::SegUBuffM();
template PatchSurface<double>::Segs& PatchSurface<double>::SegVBuffM();
template PatchSurface<double>::Segs& PatchSurface<double>::SegUBuffM_Reset();
template PatchSurface<double>::Segs& PatchSurface<double>::SegVBuffM_Reset();
template GridSurface<double>* PatchSurface<double>::CreateLoftSegU(Points<double>&, const BaseSeg<double>&,
                                                                   const BaseSeg<double>&,
                                                                   const Vec2<double>&);
template GridSurface<double>* PatchSurface<double>::CreateLoftSegU(Points<double>&,
                                                                   const Container<BaseSeg<double>>&, bool);
