/*
 * Copies, cuts, deletes and pastes selected elements, edges or points of NURBS objects. A copy or
 * cut fills an entry with a new model of the selected items and the coordinate system of the wrap
 * they came from, and m_kind records what was selected. A paste clones the target model, adds the
 * entries to it converted into the target's coordinates, and writes the clone back with the added
 * items selected. The wraps' own models are read as const and replaced through WriteNurbsCache,
 * never edited in place.
 */
#include "objects/Clipboard.h"

#include <memory>

#include "data_structures/cell/ContCells.h"
#include "geometry/mesh/nurbs/DeleteNurbs.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "objects/NObj.h"
#include "view/BWrap.h"

namespace {

// The NURBS object of a wrap the clipboard works on; null for a wrap that
// is gone, not valid, of another kind or without one.
const NObj* ClipboardNObj(BWrap* wrap) {
    // The kind test must come before WrapNObjMP, as it limits the call and the cast to wraps that
    // hold this object type.
    if (!wrap || !wrap->IsValidGeom() || wrap->kind != Clipboard::kNObjWrapKind)
        return nullptr;
    return static_cast<const NObj*>(wrap->WrapNObjMP(NObj::kCellKey));
}

// The object's selection of a kind; null when it keeps none.
const Cell* NObjSel(const NObj& obj, e_ClipboardSel kind) {
    switch (kind) {
        case e_ClipboardSel_Elem:
            return obj.SelElemC();
        case e_ClipboardSel_Edg:
            return obj.SelEtpC();
        case e_ClipboardSel_Pnt:
            return obj.SelPntC();
        default:
            return nullptr;
    }
}

// The model without the selection, made by the delete operation of the kind.
Nurbs<double>* CalcDeleted(const Nurbs<double>& model, const Cell& sel, e_ClipboardSel kind) {
    // The last branch takes every other kind as points, and the static casts trust the kind. This
    // holds because sel comes from NObjSel with the same kind, which gives null for anything but
    // elements, edges and points.
    std::unique_ptr<DeleteNurbs<double>> del;
    if (kind == e_ClipboardSel_Elem)
        del.reset(new DeleteNurbs<double>(model, static_cast<const DArElemICell&>(sel)));
    else if (kind == e_ClipboardSel_Edg)
        del.reset(new DeleteNurbs<double>(model, static_cast<const DArEtpCell&>(sel)));
    else
        del.reset(new DeleteNurbs<double>(model, static_cast<const DArPntICell&>(sel)));
    return del->CloneOutWhole();
}

}  // namespace

ClipboardEntry::ClipboardEntry() = default;
ClipboardEntry::~ClipboardEntry() = default;

// The entries go with the clipboard.
Clipboard::~Clipboard() {
    m_entries.Reset();
}

int Clipboard::WriteCopyCutDel(bool& changed, Wraps& wraps, e_ClipboardSel kind, e_ClipboardOp op) {
    // A copy or cut empties the clipboard before it looks for a selection, so one that finds
    // nothing leaves it empty. A delete keeps the earlier contents for a later paste.
    if (op == e_ClipboardOp_Copy || op == e_ClipboardOp_Cut) {
        m_kind = e_ClipboardSel_None;
        m_entries.Reset();
    }
    switch (kind) {
        case e_ClipboardSel_Elem:
            return WriteCopyCutDelElem(changed, wraps, op);
        case e_ClipboardSel_Edg:
            return WriteCopyCutDelEdg(changed, wraps, op);
        case e_ClipboardSel_Pnt:
            return WriteCopyCutDelPnt(changed, wraps, op);
        default:
            return 0;
    }
}

int Clipboard::WriteCopyCutDelElem(bool& changed, Wraps& wraps, e_ClipboardOp op) {
    return WriteCopyCutDelKind(changed, wraps, e_ClipboardSel_Elem, op);
}

int Clipboard::WriteCopyCutDelEdg(bool& changed, Wraps& wraps, e_ClipboardOp op) {
    return WriteCopyCutDelKind(changed, wraps, e_ClipboardSel_Edg, op);
}

int Clipboard::WriteCopyCutDelPnt(bool& changed, Wraps& wraps, e_ClipboardOp op) {
    return WriteCopyCutDelKind(changed, wraps, e_ClipboardSel_Pnt, op);
}

int Clipboard::WriteCopyCutDelKind(bool& changed, Wraps& wraps, e_ClipboardSel kind, e_ClipboardOp op) {
    // The first wrap with both a model and a selection cell of this kind is handled and ends the
    // loop with 1; later wraps are not touched. The result is 0 when no wrap qualifies.
    for (int i = 0; i < wraps.Count(); ++i) {
        BWrap* wrap = wraps.GetC(i);
        const NObj* obj = ClipboardNObj(wrap);
        const Nurbs<double>* model = obj ? obj->NurbsC() : nullptr;
        // Without a selection of the kind there is nothing to act on: it must
        // never read as "nothing selected", which deletes every element.
        const Cell* sel = obj ? NObjSel(*obj, kind) : nullptr;
        if (!model || !sel)
            continue;
        if (op == e_ClipboardOp_Copy || op == e_ClipboardOp_Cut) {
            // Selected items the model lacks are passed over by the adds.
            std::unique_ptr<ClipboardEntry> entry(new ClipboardEntry);
            entry->model.MoveObj(new Nurbs<double>);
            // The copied coordinates stay in this system; the paste compares it with the target's
            // to decide whether to convert.
            entry->cs = wrap->GetPlatfObjCSys();
            if (kind == e_ClipboardSel_Elem)
                entry->model->AddNurbs(*model, &static_cast<const DArElemICell*>(sel)->Arr(), nullptr);
            else if (kind == e_ClipboardSel_Edg)
                entry->model->AddEdgCurs(*model, static_cast<const DArEtpCell*>(sel)->Arr());
            else
                entry->model->AddPoints(*model, &static_cast<const DArPntICell*>(sel)->Arr(), nullptr);
            // Set together with the entry, so the kind stays None while the clipboard is empty.
            m_kind = kind;
            m_entries.Add(entry.release(), 4);
        }
        // A cut runs both blocks, and the copy must come first: it reads the model and selection
        // that this write is about to replace.
        if (op == e_ClipboardOp_Cut || op == e_ClipboardOp_Del) {
            wrap->WriteNurbsCache(CalcDeleted(*model, *sel, kind), nullptr, nullptr, e_ParamsType_None,
                                  nullptr, true);
            changed = true;
        }
        return 1;
    }
    return 0;
}

int Clipboard::WritePaste(bool& changed, BWrap& wrap, e_ClipboardSel /*kind*/) {
    // An entry counts if its model has at least one element or point. With none, the target is
    // left unwritten and changed keeps its value.
    bool any = false;
    for (int i = 0; i < m_entries.Count() && !any; ++i) {
        const Nurbs<double>* m = m_entries[i] ? m_entries[i]->model.Get() : nullptr;
        any = m && (m->elems.Count() > 0 || m->pnts.Count() > 0);
    }
    if (!any)
        return 0;
    // The target needs a valid NURBS object with a model, but no selection.
    const NObj* obj = ClipboardNObj(&wrap);
    const Nurbs<double>* target = obj ? obj->NurbsC() : nullptr;
    if (!target)
        return 0;
    SObject<Nurbs<double>> out;
    SObject<Cell> sel;
    if (!CalcPasteNurbsSel(out, sel, *target, wrap.GetPlatfObjCSys()))
        return 0;
    wrap.WriteNurbsCache(out.ExcludeObj(), sel.ExcludeObj(), nullptr, e_ParamsType_None, nullptr, true);
    changed = true;
    return 0;
}

bool Clipboard::CalcPasteNurbsSel(SObject<Nurbs<double>>& out, SObject<Cell>& sel,
                                  const Nurbs<double>& target, const CSys<double>& cs) const {
    CSys<double> inv;
    // A failed inverse matters only if some entry's system differs from the target's, so it is
    // tested in the loop, not here.
    const bool invertible = inv.Inv(cs);
    // Work goes on in a clone, so an early return discards it and leaves the target, out and sel
    // as they were.
    std::unique_ptr<Nurbs<double>> model(target.Clone());
    // The counts before adding mark where the new items begin. If the target has 5 elements and
    // the paste adds 2, indices 5 and 6 become the selection.
    const int firstElem = model->elems.Count();
    const int firstPnt = model->pnts.Count();
    for (int i = 0; i < m_entries.Count(); ++i) {
        const ClipboardEntry* entry = m_entries[i];
        if (!entry || entry->model.IsNull())
            continue;
        // The add operations take coordinates in t to t's parent: S after
        // cs^-1.
        CSys<double> t;
        const bool same = CSys<double>::IsEqual(entry->cs, cs);
        if (!same) {
            if (!invertible)
                return false;
            // For example, with the entry's origin at x = 10 and the target's at x = 4, axes
            // alike, a point copied at x = 1 lies at 11 in the parent and is pasted at x = 7.
            t.Mul(entry->cs, inv);
        }
        // Copied edges take the same path as elements; the two differ only in the selection built
        // below.
        if (m_kind == e_ClipboardSel_Pnt)
            model->AddPoints(*entry->model, nullptr, same ? nullptr : &t);
        else
            model->AddNurbs(*entry->model, nullptr, same ? nullptr : &t);
    }
    DynamicArray<int> added;
    if (m_kind == e_ClipboardSel_Pnt) {
        auto* pnts = new DArPntICell;
        // sel owns the cell from here on, and the raw pointer serves only to fill it.
        sel.MoveObj(pnts);
        for (int i = firstPnt; i < model->pnts.Count(); ++i)
            pnts->m_arr.Add(i, model->pnts.Count() - firstPnt);
    } else {
        for (int i = firstElem; i < model->elems.Count(); ++i)
            added.Add(i, model->elems.Count() - firstElem);
        if (m_kind == e_ClipboardSel_Edg) {
            auto* edges = new DArEtpCell;
            sel.MoveObj(edges);
            // Edges are selected through the added elements: their indices are gathered first, and
            // the model then lists the edges of those elements.
            model->CalcElemsEtp(edges->m_arr, added);
        } else {
            auto* elems = new DArElemICell;
            sel.MoveObj(elems);
            elems->m_arr = added;
        }
    }
    out.MoveObj(model.release());
    return true;
}
