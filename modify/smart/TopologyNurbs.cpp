/*
 * Finds surface edges or curve ends of a model by how they connect and lists them as PntTopo
 * records in result. ProcessObj takes in the model and the options, Alloc reads the mode and fills
 * result, and Draw shows the records. Draw reads the mode again instead of storing it with the
 * records, so Alloc has to run after a mode change for the two to agree. The model is only read.
 */
#include "modify/smart/TopologyNurbs.h"

#include <cstdio>

#include "geometry/curve/NurbsCurve.h"
#include "modify/edit/VaultObj.h"
#include "modify/smart/SmartOpt.h"
#include "options/drawing/OffsetOpt.h"
#include "view/Vpt.h"

namespace {

constexpr e_Col kTopoCol = e_Col(3);

PntTopo TopoRecord(int elem, int loop, int edge, int pnt) {
    return PntTopo{elem, loop, edge, pnt, 0, 0, -1};
}

// Rests on the numbering of the element flags: values up to 3 are not taken as surfaces.
bool IsSurfKind(const Element<double>& e) {
    return ElemFlagOfType(e.Type()) > 3;
}

}  // namespace

const TopologyOpt* TopologyNurbs::Opt() const {
    return static_cast<const TopologyOpt*>(m_opt.Get());
}

SSlave<Cell> TopologyNurbs::ProcessObj(const Cell& message) {
    // Keeps the cell from becoming its own model or options.
    if (&message == this)
        return SSlave<Cell>();
    if (message.IsInherited(TopologyOpt::kCellKey))
        m_opt = message;
    else if (message.IsInherited(Nurbs<double>::kCellKey))
        m_model = message;
    return SSlave<Cell>();
}

void TopologyNurbs::AddSurfEdges(const Nurbs<double>& m, bool shared) {
    for (int i = 0; i < m.elems.Count(); ++i) {
        const Element<double>* e = m.elems[i];
        if (!e || !IsSurfKind(*e))
            continue;
        for (int l = 0; l < e->IhCount(); ++l)
            for (int k = 0; k < e->EdgCount(l); ++k) {
                if (e->IsEdgNone(EdgTopo{i, l, k}))
                    continue;
                // One test serves both modes: with shared false the open edges pass, with shared
                // true the others. An edge between two surfaces is met once from each, so it gives
                // two records.
                if (m.IsOpenEdg(i, l, k) != shared)
                    result.m_arr.Add(TopoRecord(i, l, k, 0), 64);
            }
    }
}

void TopologyNurbs::AddCurEnds(const Nurbs<double>& m, int mode) {
    // A free end has exactly one element corner at its point, a connected
    // one two or more.
    auto keep = [&](int point) {
        if (mode == e_TopoSel_CurEnds)
            return true;
        // Where two curves meet in one point n is 2, so both ends are linked and neither is free.
        const int n = m.pnts.CornerRun(point).count;
        return mode == e_TopoSel_FreeCurEnds ? n == 1 : n >= 2;
    };
    for (int i = 0; i < m.elems.Count(); ++i) {
        const auto* c = dynamic_cast<const BaseCurve<double>*>(m.elems[i]);
        // The type test narrows the cast to plain curve elements; a closed curve has no ends to
        // list.
        if (!c || c->Type() != e_ElemType_Curve || c->IsIhClosedLocked())
            continue;
        const int last = c->EdgCount(0) - 1;
        if (last < 0)
            continue;
        if (keep(m.EdgStartPnt(EdgTopo{i, 0, 0})))
            result.m_arr.Add(TopoRecord(i, 0, 0, 0), 64);
        const EdgTopo end{i, 0, last};
        // The end is the last point of the last edge: with three edges and 4 points on the last
        // one, the record is edge 2, point 3.
        if (keep(m.EdgEndPnt(end)))
            result.m_arr.Add(TopoRecord(i, 0, last, c->EdgPntCount(end) - 1), 64);
    }
}

void TopologyNurbs::Alloc() {
    // Cleared before the checks, so a missing model or missing options leave an empty selection,
    // as does an unknown mode.
    result.m_arr.Reset();
    const Nurbs<double>* m = Model();
    const TopologyOpt* o = Opt();
    if (!m || !o)
        return;
    const int mode = smart::OptInt(o, TopologyOpt::kMode, 0);
    switch (mode) {
        case e_TopoSel_OpenSurfEdg:
        case e_TopoSel_SharedSurfEdg:
            AddSurfEdges(*m, mode == e_TopoSel_SharedSurfEdg);
            break;
        case e_TopoSel_CurEnds:
        case e_TopoSel_FreeCurEnds:
        case e_TopoSel_LinkedCurEnds:
            AddCurEnds(*m, mode);
            break;
        default:
            break;
    }
}

void TopologyNurbs::Draw(Vpt<double>& vpt, const CSys<double>* /*cs*/) const {
    const Nurbs<double>* m = Model();
    const TopologyOpt* o = Opt();
    if (!m || !o)
        return;
    const int mode = smart::OptInt(o, TopologyOpt::kMode, 0);
    for (int r = 0; r < result.m_arr.Count(); ++r) {
        const PntTopo& p = result.m_arr[r];
        const Element<double>* e = m->ElemAt(p.elem);
        // Records hold indexes only, and the model may have changed since Alloc; those that no
        // longer name an element are skipped.
        if (!e)
            continue;
        const EdgTopo edge{p.elem, p.loop, p.edge};
        if (mode == e_TopoSel_OpenSurfEdg || mode == e_TopoSel_SharedSurfEdg) {
            e->DrawEdg(vpt, edge, kTopoCol, nullptr, nullptr);
            continue;
        }
        // A ray into the curve from its end.
        BRay3<double> ray;
        // A curve of one edge has both its ends on edge 0, so the point index must decide as well.
        const bool start = p.edge == 0 && p.pnt == 0;
        if (e->CalcEdgTan(ray, edge, start ? e_TanPos_Start : e_TanPos_EndRev))
            vpt.DRAW_RAY(ray, e_BrushSize(3), 10, kTopoCol);
    }
    // Enough for any 32-bit int: at most 11 characters and the terminator.
    char text[16];
    // The three index displays cover the whole model, whatever the mode and the selection.
    if (smart::OptOn(o, TopologyOpt::kShowElemI, false))
        for (int i = 0; i < m->elems.Count(); ++i)
            if (const Element<double>* e = m->elems[i]) {
                Vec3<double> c;
                e->CalcCenter(c);
                vpt.DRAW_PNT(c, e_BrushSize(3), kTopoCol);
                std::snprintf(text, sizeof text, "%d", i);
                vpt.DRAW_TEXT_UP(c, 8, text, kTopoCol);
            }
    if (smart::OptOn(o, TopologyOpt::kShowEdgI, false))
        for (int i = 0; i < m->elems.Count(); ++i) {
            const Element<double>* e = m->elems[i];
            // The do loop below runs its body before its first test, so elements without edges
            // must be left out here.
            if (!e || e->CalcElemEdgCount() == 0)
                continue;
            EdgTopo edge{i, 0, 0};
            do {
                BRay3<double> ray;
                // In a do loop, continue goes to the condition, so the walk still advances to the
                // next edge.
                if (!e->CalcEdgMidPerpIn(ray, edge))
                    continue;
                vpt.DRAW_PNT(ray.o, e_BrushSize(2), kTopoCol);
                std::snprintf(text, sizeof text, "%d", edge.edge);
                // The offset grows with the pixel size in model units, which keeps the gap on
                // screen the same at any zoom. Edge numbers restart in each loop, so a face with a
                // hole shows 0 twice.
                vpt.DRAW_TEXT(ray.o + ray.d * (16 * vpt.ScrPixSizeUnits()), text, kTopoCol);
            } while (e->IterElemEdgFwd(edge));
        }
    if (smart::OptOn(o, TopologyOpt::kShowPntI, false))
        for (int i = 0; i < m->pnts.Count(); ++i) {
            vpt.DRAW_PNT(m->pnts[i].pos, e_BrushSize(2), kTopoCol);
            std::snprintf(text, sizeof text, "%d", i);
            vpt.DRAW_TEXT_UP(m->pnts[i].pos, 8, text, kTopoCol);
        }
}

const Cell* TopologyNurbs::Vault() const {
    const Nurbs<double>* m = Model();
    const Cell* o = m_opt.Get();
    if (!m)
        return nullptr;
    // The tolerance is 0 and the result model null because this operation builds no geometry; the
    // records in result are stored instead.
    return new VaultObj(0, kCellKey, o ? o->Clone() : nullptr, nullptr, result.Clone(), new Nurbs<double>(*m),
                        nullptr);
}
