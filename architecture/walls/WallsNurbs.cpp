// The surface stage of the walls network: bottom and top curves on new
// points, the faces with their opposites and shared edges, the face
// surfaces and bridges, the remap onto the model's table, then the caps.

#include "architecture/walls/WallsNurbs.h"

#include <cmath>

#include "architecture/walls/Walls2dNurbs.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/Sort.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/RemapFast.h"
#include "options/building/WallOpt.h"
#include "view/Vpt.h"

namespace walls3d_detail {

inline const WallsOpt* Opt(const Cell* c) {
    // The key check is what makes the static_cast valid; null or another kind of cell gives null,
    // which the two readers below turn into defaults.
    return c && c->IsInherited(WallsOpt::kCellKey) ? static_cast<const WallsOpt*>(c) : nullptr;
}

// Wraps the option's axis into 0 to 7, with 1 when it is absent. C++ keeps the sign of a
// remainder, so 8 is added before the second modulo: -1 gives 7 and 9 gives 1.
inline int AxisOf(const Cell* opt) {
    const WallsOpt* o = Opt(opt);
    const IntCell* a = o ? o->At<IntCell>(WallsOpt::kAxis) : nullptr;
    const int v = a ? a->m_val : 1;
    return ((v % 8) + 8) % 8;
}

inline double HeightOf(const Cell* opt) {
    const WallsOpt* o = Opt(opt);
    const DblCell* h = o ? o->At<DblCell>(WallsOpt::kHeight) : nullptr;
    return h ? h->m_val : 0.0;
}

template <class T>
bool SamePnt(const PRef<T>& a, const PRef<T>& b) {
    // The test on pnt keeps two unset references, both negative, from passing as one point.
    return a.pnt >= 0 && a.pnt == b.pnt && a.state == b.state;
}

// Every reference of a curve's segments renumbered through map (one new
// point per source point), the joints kept shared.
template <class T>
void NewPnts(NurbsCurve<T>& c, NewPntCnt& cnt, DynamicArray<int>& map) {
    // The map outlives the call: AllocWalls3d hands the same one to each curve of a level, so
    // curves that meet at a source point still meet after renumbering.
    BaseSeg<T>::AllocNewPntPntCur(cnt, map, c.SegM(), c.closed != 0);
}

}  // namespace walls3d_detail

template <class T>
WallsNurbs<T>::WallsNurbs() = default;

template <class T>
WallsNurbs<T>::~WallsNurbs() = default;

template <class T>
void WallsNurbs<T>::Copy(const Cell& other) {
    EditNurbs<T>::Copy(other);
    const auto* o = dynamic_cast<const WallsNurbs*>(&other);
    if (!o || o == this)
        return;
    faces.Reset();
    tol = o->tol;
    auto cloneCurs = [&](Container<Element<T>>& to, const Container<Element<T>>& from) {
        to.Reset();
        to.ReAllocMem(from.Count());
        // Null entries are copied as null, so position k still stands for source curve k. The
        // clones refer to this object's point table, not the other's.
        for (const Element<T>* e : from)
            to.Add(e ? e->Clone(this->pnts) : nullptr, from.Count());
    };
    cloneCurs(bottomCurs, o->bottomCurs);
    cloneCurs(topCurs, o->topCurs);
    cnt = o->cnt;
    m_opt = o->m_opt;
    m_ids = o->m_ids;
}

template <class T>
SSlave<Cell> WallsNurbs<T>::ProcessObj(const Cell& message) {
    if (message.CellSKey() == WallsOpt::kCellKey) {
        m_opt = message;
        return SSlave<Cell>();
    }
    return EditNurbs<T>::ProcessObj(message);
}

template <class T>
const Walls2dNurbs<T>* WallsNurbs<T>::Src2d() const {
    const Nurbs<T>* s = this->SrcNurbs();
    return s && s->CellSKey() == Walls2dNurbs<T>::kCellKey ? static_cast<const Walls2dNurbs<T>*>(s) : nullptr;
}

template <class T>
Vec3<T> WallsNurbs<T>::CalcHeightVec(const Cell* opt) {
    const int v = walls3d_detail::AxisOf(opt);
    const T h = T(walls3d_detail::HeightOf(opt));
    Vec3<T> hv;
    if (v > 5 || !std::isfinite(h))
        return hv;
    // Views 0 to 2 go along the positive axis, 3 to 5 along the negative one, and v % 3 picks x, y
    // or z. Axis 4 with height 3 gives d = -3 and 4 % 3 = 1, so the vector is (0, -3, 0).
    const T d = v < 3 ? h : -h;
    if (v % 3 == 0)
        hv.x = d;
    else if (v % 3 == 1)
        hv.y = d;
    else
        hv.z = d;
    return hv;
}

template <class T>
bool WallsNurbs<T>::AddSurf(Surface<T>* s) {
    if (!s)
        return false;
    s->elemIndex = this->elems.Count();
    this->elems.Add(s, 64);
    return true;
}

template <class T>
void WallsNurbs<T>::Alloc() {
    const Walls2dNurbs<T>* src = Src2d();
    if (!m_opt.Get() || !src)
        return;
    const Vec3<T> hv = CalcHeightVec(m_opt.Get());
    // A height within the tolerance makes no wall: its faces would have no
    // normal.
    const T tolH = tol > T(1e-10) ? tol : T(1e-10);
    // This also turns away the zero vector of views 6 and 7 and of a missing height.
    if (hv.Length() > tolH)
        AllocWalls3d(*src, hv);
    // The plane is handed on even when no wall was raised; an axis of -1 or a level of 0 leaves
    // the values already held.
    if (src->flatAxis != -1 && src->flatLevel != T(0)) {
        this->flatAxis = src->flatAxis;
        this->flatLevel = src->flatLevel;
    }
}

template <class T>
void WallsNurbs<T>::AllocWalls3d(const Walls2dNurbs<T>& src, const Vec3<T>& hv) {
    using namespace walls3d_detail;
    m_ids = 0;
    cnt.Reset();
    DynamicArray<int> mapB, mapT;
    mapB.ReAlloc(src.pnts.Count());
    mapT.ReAlloc(src.pnts.Count());
    for (int i = 0; i < mapB.Count(); ++i)
        mapB[i] = mapT[i] = -1;
    for (int k = 0; k < src.elems.Count(); ++k) {
        const auto* c = dynamic_cast<const NurbsCurve<T>*>(src.elems[k]);
        if (!c || c->SegCount() < 1) {
            // The empty places keep bottomCurs, topCurs and later faces in step with src.elems.
            // The pairing table names a face by that curve index, so skipping a curve would shift
            // the opposites of later ones.
            bottomCurs.Add(nullptr, src.elems.Count());
            topCurs.Add(nullptr, src.elems.Count());
            continue;
        }
        auto* b = static_cast<NurbsCurve<T>*>(c->Clone(this->pnts));
        NewPnts(*b, cnt, mapB);
        auto* t = static_cast<NurbsCurve<T>*>(c->Clone(this->pnts));
        NewPnts(*t, cnt, mapT);
        for (BaseSeg<T>* s : t->SegM())
            s->MoveCpBB(hv);
        t->RefreshBoxRecur();
        bottomCurs.Add(b, src.elems.Count());
        topCurs.Add(t, src.elems.Count());
    }
    // The order counts. PairIds needs the opposites set by AllocFaces, the divisions must be
    // complete before the outlines are divided, and DropSeams takes back marks PairIds made, so it
    // runs before surfaces and bridges are produced.
    AllocFaces(src);
    PairIds();
    UnifyOutlineWithInline();
    for (Container<WallSur<T>>* list : faces)
        if (list)
            for (WallSur<T>* f : *list) {
                f->DivideOutline();
                f->MergeOutInSeg();
            }
    DropSeams();
    for (Container<WallSur<T>>* list : faces)
        if (list)
            for (WallSur<T>* f : *list)
                if (f->CalcSideElemOut(*this))
                    if (WallSur<T>* o = FaceAt(f->opp))
                        f->CalcBridgeElemOut(*this, *o);
    // The caps chain open edges by equal point references, so the surfaces' new points must be on
    // the model's table before AllocWallsCaps runs.
    Remap<T> remap(this->pnts, nullptr, e_RemapMode_Fast, nullptr);
    remap.AllocRemapFast(this->elems, 0, nullptr, 0, f_RemapFlag_None);
    this->pntBox.set = false;
    // The caps come before the turn below, so they are turned along with the walls. Turning first
    // would swap which surfaces count as facing along hv and against it.
    AllocWallsCaps(*this, hv);
    // Walls hanging down from the plan are the mirror of standing ones:
    // turned over, so that they face out too.
    if (walls3d_detail::HeightOf(m_opt.Get()) < 0)
        for (Element<T>* e : this->elems)
            if (auto* s = dynamic_cast<Surface<T>*>(e))
                s->FlipNorm();
}

template <class T>
void WallsNurbs<T>::AllocFaces(const Walls2dNurbs<T>& src) {
    faces.Reset();
    const int axis = walls3d_detail::AxisOf(m_opt.Get());
    for (int d = 0; d < bottomCurs.Count(); ++d) {
        const auto* b = dynamic_cast<const NurbsCurve<T>*>(bottomCurs[d]);
        const auto* t = dynamic_cast<const NurbsCurve<T>*>(topCurs[d]);
        if (!b || !t || b->SegCount() != t->SegCount()) {
            faces.Add(nullptr, bottomCurs.Count());
            continue;
        }
        auto* list = new Container<WallSur<T>>();
        const int n = b->SegCount();
        for (int j = 0; j < n; ++j) {
            // The face gets clones, so later changes of ids leave bottomCurs and topCurs as they
            // are. The clone still carries the centre edge's id, which the lookup below needs;
            // PairIds overwrites it afterwards.
            BaseSeg<T>* bs = b->Seg()[j]->Clone();
            BaseSeg<T>* ts = t->Seg()[j]->Clone();
            WallSur<T>* f = bs->Count() == 2 ? static_cast<WallSur<T>*>(new WallFSur<T>(bs, ts, axis))
                                             : new WallGSur<T>(bs, ts, axis);
            if (const WallSegPair* p = src.PairOf(bs->id); p && p->count == 2) {
                // The opposite is the use that is not this segment. If an id is used by curve 0
                // segment 2 and curve 3 segment 7, then at d = 0, j = 2 opp becomes (3, 0, 7), and
                // at d = 3, j = 7 it becomes (0, 0, 2).
                const WallSegUse& u = p->uses[0].elem == d && p->uses[0].seg == j ? p->uses[1] : p->uses[0];
                f->opp = WallSurI{u.elem, 0, u.seg};
            }
            // Neighbours wrap around the curve: of four segments, the last has next 0 and the
            // first has prev 3. No points are compared here, so users of next test for a shared
            // point themselves.
            f->next = WallSurI{d, 0, (j + 1) % n};
            f->prev = WallSurI{d, 0, (j + n - 1) % n};
            list->Add(f, n);
        }
        faces.Add(list, bottomCurs.Count());
    }
}

template <class T>
void WallsNurbs<T>::PairIds() {
    // Each pair once, from whichever face comes first.
    for (Container<WallSur<T>>* list : faces)
        if (list)
            for (WallSur<T>* f : *list) {
                WallSur<T>* o = FaceAt(f->opp);
                // The flag on the bottom edge tells that the pair was already numbered from the
                // other face; without it the second visit would give both faces new ids.
                if (!o || o == f || (f->bottom->flags & kWallSegPaired))
                    continue;
                // Each pair uses up four ids: the first takes 0 to 3, the next 4 to 7. The two
                // faces run in opposite directions, so the right edge of one shares its id with
                // the left edge of the other.
                const int id0 = m_ids++, id1 = m_ids++, id2 = m_ids++, id3 = m_ids++;
                auto set = [](BaseSeg<T>& s, int id) {
                    s.id = id;
                    s.flags |= kWallSegPaired;
                };
                set(*f->bottom, id0);
                set(*o->bottom, id0);
                set(*f->top, id1);
                set(*o->top, id1);
                set(*f->right, id2);
                set(*o->left, id2);
                set(*f->left, id3);
                set(*o->right, id3);
                // The straight faces' first outline takes the edges' marks.
                for (WallSur<T>* g : {f, o})
                    if (Container<BaseSeg<T>>* out = g->OutlineDivM(); out && out->Count() == 4) {
                        const BaseSeg<T>* e[4] = {g->bottom.get(), g->right.get(), g->top.get(),
                                                  g->left.get()};
                        for (int k = 0; k < 4; ++k) {
                            (*out)[k]->id = e[k]->id;
                            (*out)[k]->flags = e[k]->flags;
                        }
                    }
            }
}

template <class T>
void WallsNurbs<T>::UnifyOutlineWithInline() {
    using namespace walls3d_detail;
    auto sl = Nurbs<T>::IdTBuff_GetScopeSL();
    DynamicArray<IdT<T>>& buf = sl->Buff();
    for (Container<WallSur<T>>* list : faces) {
        if (!list)
            continue;
        for (WallSur<T>* f : *list) {
            WallSur<T>* nx = FaceAt(f->next);
            // Faces meet on the edge only when they share its bottom point.
            const bool shared =
                nx && nx != f && SamePnt(f->bottom->PC(f->bottom->Count() - 1), nx->bottom->PC(0));
            buf.Reset();
            if (shared) {
                // Both faces add their points on the common vertical edge to one list and take the
                // same sorted result. Divided separately, one face could have a point its
                // neighbour lacks, and the joint would not match piece for piece.
                const LineSegment<T> line(nx->bottom->PC(0), nx->top->PC(0));
                f->CalcEdgNewPnt(buf, line, true);
                nx->CalcEdgNewPnt(buf, line, false);
                if (buf.Count() >= 2)
                    SortArray(buf.Data(), 0, buf.Count() - 1);
                nx->divLeft = buf;
                f->divRight = buf;
            } else {
                f->CalcEdgNewPnt(buf, *f->right, true);
                if (buf.Count() >= 2)
                    SortArray(buf.Data(), 0, buf.Count() - 1);
                f->divRight = buf;
            }
        }
        // A face whose previous face does not meet it divides its own left
        // edge.
        for (WallSur<T>* f : *list)
            if (f->divLeft.Count() == 0) {
                // This needs a second pass: a left edge is filled by the previous face, which for
                // the first face is the last of the list. What is still empty now has no neighbour
                // meeting it.
                buf.Reset();
                f->CalcEdgNewPnt(buf, *f->left, true);
                if (buf.Count() >= 2)
                    SortArray(buf.Data(), 0, buf.Count() - 1);
                f->divLeft = buf;
            }
    }
    for (Container<WallSur<T>>* list : faces)
        if (list)
            for (WallSur<T>* f : *list) {
                // Bottom and top take their corner ids from the vertical divisions, so this loop
                // runs after those are done and needs two ends on each side.
                if (f->divLeft.Count() < 2 || f->divRight.Count() < 2)
                    continue;
                for (int side = 0; side < 2; ++side) {
                    BaseSeg<T>& s = side == 0 ? *f->bottom : *f->top;
                    DynamicArray<IdT<T>>& out = side == 0 ? f->divBottom : f->divTop;
                    buf.Reset();
                    f->CalcEdgNewPnt(buf, s, true);
                    if (buf.Count() >= 2)
                        SortArray(buf.Data(), 0, buf.Count() - 1);
                    // The ends are the vertical edges' divisions.
                    buf[0].id = side == 0 ? f->divLeft[0].id : f->divLeft.Last().id;
                    // Vertical divisions run from bottom to top, so the bottom edge takes the
                    // first entry and the top edge the last. With divRight ids 10, 14, 20 the
                    // bottom ends at 10 and the top at 20.
                    buf[buf.Count() - 1].id = side == 0 ? f->divRight[0].id : f->divRight.Last().id;
                    out = buf;
                }
            }
}

// Takes back the marks PairIds set on the vertical edges where a face meets its next one. Those
// are inner joints of the outline, not free wall ends, so no strip should run from them to the
// opposite face.
template <class T>
void WallsNurbs<T>::DropSeams() {
    using namespace walls3d_detail;
    auto clear = [](BaseSeg<T>& s) {
        if (s.flags & kWallSegLinked)
            return;
        s.flags &= ~f_SegFlag(kWallSegPaired);
        s.id = -1;
    };
    for (Container<WallSur<T>>* list : faces) {
        if (!list)
            continue;
        for (WallSur<T>* f : *list) {
            WallSur<T>* nx = FaceAt(f->next);
            if (!nx || nx == f || !SamePnt(f->bottom->PC(f->bottom->Count() - 1), nx->bottom->PC(0)))
                continue;
            Container<BaseSeg<T>>* a = f->OutlineDivM();
            Container<BaseSeg<T>>* b = nx->OutlineDivM();
            // The shared edge of two straight faces: piece for piece when
            // they are divided alike.
            if (a && b && f->OutlineRightCount() == nx->OutlineLeftCount()) {
                const int n = f->OutlineRightCount();
                for (int k = 0; k < n; ++k) {
                    clear(*(*a)[f->OutlineRight() + k]);
                    // The two outlines run along the joint in opposite directions, so piece k of
                    // one lies on piece n - 1 - k of the other: with n = 3, piece 0 lies on piece
                    // 2.
                    clear(*(*b)[nx->OutlineLeft() + n - 1 - k]);
                }
            } else {
                // Beside a curved face the edge is its side: never bridged.
                for (int k = 0; a && k < f->OutlineRightCount(); ++k)
                    clear(*(*a)[f->OutlineRight() + k]);
                for (int k = 0; b && k < nx->OutlineLeftCount(); ++k)
                    clear(*(*b)[nx->OutlineLeft() + k]);
            }
            clear(*f->right);
            clear(*nx->left);
        }
    }
}

template <class T>
void WallsNurbs<T>::Draw(Vpt<T>& vpt, const CSys<T>* /*cs*/) const {
    for (const Container<Element<T>>* curs : {&bottomCurs, &topCurs})
        for (const Element<T>* e : *curs) {
            const auto* c = dynamic_cast<const NurbsCurve<T>*>(e);
            if (!c)
                continue;
            for (const BaseSeg<T>* s : c->Seg()) {
                // A straight segment needs one line; a curved one is drawn as 16 chords at equal
                // parameter steps, so k = 8 lies halfway between StartT and EndT.
                const int n = s->Count() == 2 ? 1 : 16;
                Vec3<T> a, b;
                s->CalcPnt(a, s->StartT());
                for (int k = 1; k <= n; ++k) {
                    s->CalcPnt(b, s->StartT() + (s->EndT() - s->StartT()) * T(k) / T(n));
                    vpt.DRAW_LINE(a, b, e_Col(8));
                    a = b;
                }
            }
        }
}

template <class T>
BaseNurbs<T>* WallsNurbs<T>::CloneCacheType(const e_CacheGeomType& type) const {
    const int k = int(type);
    const Walls2dNurbs<T>* src = Src2d();
    const int axis = walls3d_detail::AxisOf(m_opt.Get());
    const T height = T(walls3d_detail::HeightOf(m_opt.Get()));
    auto flat = [&](BaseNurbs<T>* b, T level) {
        if (auto* n = dynamic_cast<Nurbs<T>*>(b); n && axis < 6) {
            n->flatAxis = axis;
            n->flatLevel = level;
        }
        return b;
    };
    if (k == 6 || k == 7) {
        auto* m = new Nurbs<T>();
        const int hint = k == 6 ? 256 : 128;
        for (const Element<T>* e : topCurs)
            if (e)
                m->elems.Add(e->Clone(m->pnts), hint);
        return flat(m, this->flatLevel + height);
    }
    // Past this line the types 4 to 12 use src without a test, since without a planar source they
    // have already returned a plain clone.
    if (k >= 4 && k <= 12 && !src)
        return this->Clone();
    if (k == 8 || k == 9)
        return flat(src->CloneCacheType(type), this->flatLevel);
    if (k == 10) {
        BaseNurbs<T>* b = src->CloneCacheType(type);
        if (auto* n = dynamic_cast<Nurbs<T>*>(b); n && axis < 6)
            n->Flatten(e_PAxis(axis), this->flatLevel + height);
        return b;
    }
    if (k == 11)
        return src->CloneCacheType(e_CacheGeomType(10));
    if (k == 12)
        return src->CloneCacheType(type);
    // Of this range only 4 and 5 get here; the others have returned above.
    if (k >= 4 && k <= 9)
        return src->CloneCacheType(type);
    return this->Clone();
}

template class WallsNurbs<double>;
