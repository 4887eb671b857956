/*
 * Builds flat surfaces from segment lists, ready curves or a straight face, copies them and
 * answers questions about the whole surface. The constructors first fill the loops, then settle
 * the orientation, then take the box, as the later steps may read the loops. The normal is
 * measured on loop 0, the outline, so the orientation depends on that loop alone. Copies clone the
 * loop curves, so two surfaces share no curve.
 */
#pragma once
// Construction, copies, the box, orientation, normal, equality and log of
// the flat surface; included once by FlatSurface.cpp.

#include <cmath>
#include <memory>
#include <numbers>

#include "geometry/surface/flat/FlatSurface.h"

template <class T>
FlatSurface<T>::FlatSurface(Points<T>& table, st_GCorePolygon* host, Container<Chain>& loops, e_CwAcw orient,
                            const Vec3<T>& refNorm)
    : Base(&table) {
    this->hostPol = host;
    // Null lists are skipped, so later loops move up and may end with lower numbers than their
    // lists had.
    loopCurs.ReAllocMem(loops.Count());
    for (int i = 0; i < loops.Count(); ++i)
        if (Chain* c = loops[i])
            loopCurs.Add(new NurbsCurve<T>(table, *c, true), loops.Count());
    AllocOrientRef(orient, refNorm);
    RefreshBox();
}

template <class T>
FlatSurface<T>::FlatSurface(Points<T>& table, st_GCorePolygon* host, Chain& segs, int orient,
                            const Vec3<T>* refNorm)
    : Base(&table) {
    this->hostPol = host;
    loopCurs.Add(new NurbsCurve<T>(table, segs, true), 1);
    // Without a normal this form keeps the given orientation.
    if (!refNorm || !AllocOrientRef(orient, *refNorm))
        loopOrient = orient;
    RefreshBox();
}

template <class T>
FlatSurface<T>::FlatSurface(Points<T>& table, st_GCorePolygon* host, Cur* cur) : Base(&table) {
    // Takes over the curve and measures the orientation from it; the next form differs only in
    // being told the orientation.
    this->hostPol = host;
    if (cur)
        loopCurs.Add(cur, 1);
    AllocFSurOrient();
    RefreshBox();
}

template <class T>
FlatSurface<T>::FlatSurface(Points<T>& table, st_GCorePolygon* host, Cur* cur, int orient) : Base(&table) {
    this->hostPol = host;
    if (cur)
        loopCurs.Add(cur, 1);
    loopOrient = orient;
    RefreshBox();
}

template <class T>
FlatSurface<T>::FlatSurface(Points<T>& table, const LinearSurface<T>& face) : Base(&table) {
    const int n = face.IhCount();
    loopCurs.ReAllocMem(n);
    for (int l = 0; l < n; ++l)
        loopCurs.Add(face.template CalcIhCur<NurbsCurve<T>>(table, l), n);
    // The orientation is copied from the face, not measured again from the new curves.
    loopOrient = face.Orient();
    RefreshBox();
}

template <class T>
bool FlatSurface<T>::AllocOrientRef(int orient, const Vec3<T>& refNorm) {
    Vec3<T> n;
    // Without a usable normal loopOrient is left untouched, and the caller learns of it from the
    // result.
    if (!this->FixDegeneratedNorm(n))
        return false;
    // The angle, not the cosine's sign: a zero reference (angle -1) keeps
    // the given orientation, a right angle inverts it.
    const T a = n.Angle(refNorm);
    // An angle of 0.3 keeps the orientation, while 2.8, beyond about 1.57, inverts it.
    loopOrient = a < T(std::numbers::pi / 2) ? orient : InvOrient(orient);
    return true;
}

template <class T>
void FlatSurface<T>::AllocFSurOrient() {
    Vec3<T> n;
    // The normal itself is not used further; the call tests that the surface has one, as a frame
    // cannot be laid in it otherwise.
    if (loopCurs.Count() < 1 || !loopCurs[0] || !this->FixDegeneratedNorm(n))
        return;
    // The outline is judged in the surface's own frame, where its turning sense can be read in two
    // dimensions.
    CSys<T> cs;
    cs.O = cs.I = cs.J = cs.K = Vec3<T>();
    this->CalcSurfRCSys(cs);
    loopOrient = loopCurs[0]->CalcLoopCp2dOrient(&cs);
}

// ---- copies

template <class T>
Element<T>* FlatSurface<T>::Clone(Points<T>& table) const {
    // The new surface is placed on the target table first, because Copy clones the loops into the
    // store of the surface it fills.
    auto* c = new FlatSurface(&table);
    c->Copy(*this);
    return c;
}

template <class T>
void FlatSurface<T>::Copy(const Elem& other) {
    // An element of another type leaves this surface unchanged.
    const auto* o = dynamic_cast<const FlatSurface*>(&other);
    if (!o)
        return;
    this->CopyHeader(*o);
    CopyFSur(*o);
}

template <class T>
void FlatSurface<T>::CopyFSur(const FlatSurface& other) {
    loopOrient = other.loopOrient;
    const int n = other.loopCurs.Count();
    // Loops are added behind those already present, so a true copy needs a surface without loops
    // to start from.
    loopCurs.ReAllocMem(loopCurs.Count() + n);
    for (int i = 0; i < n; ++i)
        if (const Cur* c = other.loopCurs[i])
            loopCurs.Add(static_cast<Cur*>(c->Clone(*this->points)), n);
}

template <class T>
Element<T>* FlatSurface<T>::CloneCsToWorld(Points<T>& /*table*/, const CSys<T>& cs, e_CloneP mode) const {
    // The new surface stays on this surface's store, as its loops do.
    auto* c = new FlatSurface(this->points);
    c->loopOrient = Orient();
    const int n = loopCurs.Count();
    c->loopCurs.ReAllocMem(n);
    for (int i = 0; i < n; ++i)
        if (const Cur* l = loopCurs[i])
            c->loopCurs.Add(static_cast<Cur*>(l->CloneCsToWorld(*this->points, cs, mode)), n);
    c->hostPol = this->hostPol;
    c->mat = this->mat;
    c->sketch = this->sketch;
    c->elemIndex = this->elemIndex;
    // The box is rebuilt because the loops' coordinates have changed with the frame.
    c->RefreshBox();
    return c;
}

// ---- caches

template <class T>
void FlatSurface<T>::RefreshBox() {
    // Starting inverted lets the first loop's box set the limits. A surface without loops keeps
    // the inverted box.
    this->box.SetInverted();
    for (const Cur* c : loopCurs)
        if (c)
            this->box.AddBoxFast(c->box);
}

template <class T>
void FlatSurface<T>::RefreshBoxRecur() {
    // The loops' boxes must be fresh before they are joined, so the surface comes last.
    for (Cur* c : loopCurs)
        if (c)
            c->RefreshBoxRecur();
    RefreshBox();
}

template <class T>
void FlatSurface<T>::ResetBBRecur() {
    for (Cur* c : loopCurs)
        if (c)
            c->ResetBBRecur();
    Base::ResetBBRecur();
}

template <class T>
void FlatSurface<T>::RefreshOverlapP() {
    for (Cur* c : loopCurs)
        if (c)
            c->RefreshOverlapP();
}

// ---- whole-surface queries

template <class T>
bool FlatSurface<T>::IsEqual(const Elem& other) const {
    const auto* o = dynamic_cast<const FlatSurface*>(&other);
    if (!o || this->mat != o->mat || loopCurs.Count() != o->loopCurs.Count())
        return false;
    // Loops are compared by position, so the same loops in another order are unequal. Two null
    // loops match, a null and a real one do not. Orientation and host are not compared.
    for (int i = 0; i < loopCurs.Count(); ++i) {
        const Cur* a = loopCurs[i];
        const Cur* b = o->loopCurs[i];
        if (!a || !b ? a != b : !a->IsEqual(*b))
            return false;
    }
    return true;
}

template <class T>
bool FlatSurface<T>::CalcSurfNorm(Vec3<T>& n) const {
    // The outline alone decides the normal; holes are not asked.
    if (loopCurs.Count() < 1 || !loopCurs[0])
        return false;
    return loopCurs[0]->CalcSurfNorm(n);
}

template <class T>
bool FlatSurface<T>::CalcSurfRayI(BRay3<T>& ray) const {
    if (loopCurs.Count() < 1 || !loopCurs[0] || loopCurs[0]->SegCount() < 1)
        return false;
    const Seg* s = loopCurs[0]->Seg()[0];
    if (!s || s->Count() < 2)
        return false;
    // The ray runs along the first edge, from its first control point towards its second. A zero
    // direction is reported as failure, with the ray already written.
    ray.AllocLineNorm(s->PC(0).CalcCp(), s->PC(1).CalcCp());
    return ray.d.x != 0 || ray.d.y != 0 || ray.d.z != 0;
}

template <class T>
void FlatSurface<T>::FlipNorm() {
    // Turning the loops turns the normal too, as it is measured on the outline. loopOrient is not
    // changed here.
    for (Cur* c : loopCurs)
        if (c)
            c->FlipNorm();
}

template <class T>
bool FlatSurface<T>::IsLinear() const {
    // Null loops are passed over and a surface without loops counts as linear, so callers that
    // need corners must test for both.
    for (const Cur* c : loopCurs)
        if (c && !c->IsPolyLine())
            return false;
    return true;
}

template <class T>
void FlatSurface<T>::Log(const char* title, int /*index*/) const {
    // The number logged with a segment is its place in its own loop and starts again at 0 for the
    // next one.
    for (const Cur* c : loopCurs)
        if (c)
            for (int j = 0; j < c->SegCount(); ++j)
                if (const Seg* s = c->Seg()[j])
                    s->Log(title, j);
}
