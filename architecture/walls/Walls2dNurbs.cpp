// The planar stage of the walls network: welded centre curves, their region
// loops in the ground plane, the wall outlines offset from them, the curves'
// chain lists and the pairing table of their segment ids.

#include "architecture/walls/Walls2dNurbs.h"

#include <cmath>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/Loops.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/mesh/RemapFast.h"
#include "geometry/offset/loops/OLoops.h"
#include "modify/edit/MergeNurbs.h"
#include "options/building/WallOpt.h"

namespace walls2d_detail {

inline const WallsOpt* Opt(const Cell* c) {
    return c && c->IsInherited(WallsOpt::kCellKey) ? static_cast<const WallsOpt*>(c) : nullptr;
}

template <class T>
T Positive(const DblCell* c) {
    if (!c)
        return T(0);
    const T v = T(c->m_val);
    return std::isfinite(v) && v > T(0) ? v : T(0);
}

}  // namespace walls2d_detail

template <class T>
Walls2dNurbs<T>::Walls2dNurbs(const Walls2dNurbs& o) : EditNurbs<T>() {
    Walls2dNurbs::Copy(o);
}

template <class T>
void Walls2dNurbs<T>::Copy(const Cell& other) {
    EditNurbs<T>::Copy(other);
    const auto* o = dynamic_cast<const Walls2dNurbs*>(&other);
    if (!o || o == this)
        return;
    m_opt = o->m_opt;
    tol = o->tol;
    ground = o->ground;
    groupCurs.Reset();
    CloneContToCont(groupCurs, o->groupCurs);
    pairs = o->pairs;
    overEdges = o->overEdges;
}

template <class T>
Walls2dNurbs<T>::Walls2dNurbs() = default;

template <class T>
Walls2dNurbs<T>::~Walls2dNurbs() = default;

template <class T>
SSlave<Cell> Walls2dNurbs<T>::ProcessObj(const Cell& message) {
    if (message.CellSKey() == WallsOpt::kCellKey) {
        m_opt = message;
        return SSlave<Cell>();
    }
    return EditNurbs<T>::ProcessObj(message);
}

template <class T>
void Walls2dNurbs<T>::CalcWidths(T& out, T& in, const Cell* opt) {
    out = in = T(0);
    const WallsOpt* o = walls2d_detail::Opt(opt);
    if (!o)
        return;
    const EnumICell* type = o->At<EnumICell>(WallsOpt::kType);
    const int t = type ? type->m_val : 2;
    if (t == 0 || t == 2)
        out = walls2d_detail::Positive<T>(o->At<DblCell>(WallsOpt::kOutVal));
    if (t == 1 || t == 2)
        in = walls2d_detail::Positive<T>(o->At<DblCell>(WallsOpt::kInVal));
}

template <class T>
CSys<T> Walls2dNurbs<T>::CalcGroundCSys(const Cell* opt) {
    const WallsOpt* o = walls2d_detail::Opt(opt);
    const IntCell* axis = o ? o->At<IntCell>(WallsOpt::kAxis) : nullptr;
    const int v = axis ? axis->m_val : 1;
    CSys<T> cs;
    cs.AllocRCSysInLeft(((v % 8) + 8) % 8);
    return cs;
}

template <class T>
void Walls2dNurbs<T>::Alloc() {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!m_opt.Get() || !src)
        return;
    overEdges = 0;
    T out, in;
    CalcWidths(out, in, m_opt.Get());
    if (src->flatAxis != -1 && src->flatLevel != T(0)) {
        this->flatAxis = src->flatAxis;
        this->flatLevel = src->flatLevel;
    }
    if (!(out > T(0)) && !(in > T(0)))
        return;
    int edges = 0;
    for (const Element<T>* e : src->elems)
        if (e && e->Type() == e_ElemType_Curve)
            edges += e->CalcElemEdgCount();
    if (edges > kMaxEdges) {
        overEdges = edges;
        return;
    }
    m_merged = std::make_unique<MergeNurbs<T>>(*src, f_Elem(3), f_MergeFlag(3), double(tol));
    m_merged->AllocPntTopo();
    m_etp = std::make_unique<EtpNurbs<T>>(*m_merged, f_Elem_None, true);
    m_etp->AllocSelEtpGrp();
    ground = CalcGroundCSys(m_opt.Get());
    AllocOutlines(out, in);
    AllocGroupCurs();
    AllocPairs();
}

template <class T>
void Walls2dNurbs<T>::AllocOutlines(T out, T in) {
    NewPntCnt cnt;
    auto* srcObj = new NurbsSrcObj<T, EdgTopo>(*m_merged, &m_etp->pickEtp);
    Loops<T> loops;
    loops.source = srcObj;
    loops.AllocBranchBPFlat_STEP1(&ground);
    loops.AllocLoops_STEP2(e_LoopsMode_FlagScratch);
    loops.AllocIhFlat_STEP3(&ground);
    loops.AllocWallLoopsFix_STEP4(out, in);
    loops.AllocSrcFlagLoopParalel_STEP5();
    m_oloops = std::make_unique<OLoops<T>>(&m_merged->elems);
    m_oloops->AllocWallFromLoops(loops, out, in, T(0), tol, ground);
    m_oloops->ConnectOSeg(cnt, e_OSegExtend_All, true, tol);
    const int first = this->elems.Count();
    m_oloops->ExportOloopsCurs(this->pnts, this->elems, false, false, false, nullptr);
    if (this->elems.Count() == first)
        return;
    // Touching outlines share their points.
    Remap<T> remap(this->pnts, &m_merged->pnts, e_RemapMode_Fast, nullptr);
    remap.AllocRemapFast(this->elems, first, nullptr, 0, f_RemapFlag_None);
    this->pntBox.set = false;
}

template <class T>
void Walls2dNurbs<T>::AllocGroupCurs() {
    groupCurs.Reset();
    const int groups = m_etp ? m_etp->chainCount : 0;
    for (int g = 0; g < groups; ++g)
        groupCurs.Add(new DynamicArray<int>(), groups);
    for (int k = 0; k < this->elems.Count(); ++k) {
        const auto* cur = dynamic_cast<const NurbsCurve<T>*>(this->elems[k]);
        if (!cur || cur->SegCount() < 1)
            continue;
        const BaseSeg<T>& s = *cur->Seg()[0];
        const int id = s.id;
        if (id < 0 || id >= m_etp->chainIds.Count())
            continue;
        const int g = m_etp->chainIds[id];
        if (g < 0 || g >= groupCurs.Count())
            continue;
        DynamicArray<int>& list = *groupCurs[g];
        list.Add(k, 4);
        if ((s.flags & 0x80) != 0 && list.Count() > 1) {
            const int a = list[0];
            list[0] = list.Last();
            list[list.Count() - 1] = a;
        }
    }
}

template <class T>
void Walls2dNurbs<T>::AllocPairs() {
    pairs.Reset();
    int most = -1;
    for (int k = 0; k < this->elems.Count(); ++k)
        if (const auto* cur = dynamic_cast<const NurbsCurve<T>*>(this->elems[k]))
            for (int l = 0; l < cur->SegCount(); ++l)
                most = cur->Seg()[l]->id > most ? cur->Seg()[l]->id : most;
    if (most < 0)
        return;
    pairs.ReAlloc(most + 1);
    for (int i = 0; i <= most; ++i)
        pairs[i] = WallSegPair();
    for (int k = 0; k < this->elems.Count(); ++k)
        if (const auto* cur = dynamic_cast<const NurbsCurve<T>*>(this->elems[k]))
            for (int l = 0; l < cur->SegCount(); ++l) {
                const int id = cur->Seg()[l]->id;
                if (id < 0)
                    continue;
                WallSegPair& p = pairs[id];
                if (p.count > 1)
                    continue;
                p.uses[p.count] = WallSegUse{k, 0, l};
                ++p.count;
            }
}

template <class T>
BaseNurbs<T>* Walls2dNurbs<T>::CloneCacheType(const e_CacheGeomType& type) const {
    const int k = int(type);
    if (k < 4 || k > 12)
        return this->Clone();
    if (k == 10 || k == 11) {
        const Nurbs<T>* src = this->SrcNurbs();
        return src ? src->Clone() : new Nurbs<T>();
    }
    if (k == 12)
        return new Walls2dNurbs(*this);
    auto* m = new Nurbs<T>();
    const int hint = k == 5 || k == 7 || k == 9 ? 128 : 256;
    m->elems.ReAllocMem(this->elems.Count() > hint ? this->elems.Count() : hint);
    m->CopyNurbs(*this);
    if ((k == 4 || k == 5) && this->flatAxis != -1)
        m->Flatten(e_PAxis(this->flatAxis), this->flatLevel);
    return m;
}

template class Walls2dNurbs<double>;
