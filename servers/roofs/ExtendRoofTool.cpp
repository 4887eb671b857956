/*
 * Makes a slab from faces of the background object and swaps it in for them. The constructor ties
 * the slab's "Data" parameters to the option tree, so panel and object work on the same values.
 * MakeObject then builds the slab and records in m_used which source polygons it took, and
 * WriteObject, which needs that list and the slab, writes the new roof and removes those polygons.
 */
#include "servers/roofs/ExtendRoofTool.h"

#include "architecture/roofs/ExtendRoofObj.h"
#include "servers/roofs/RoofBuild.h"
#include "host/shell/ToolPanel.h"
#include "objects/gobj/GObjGeom.h"
#include "options/Opt.h"
#include "options/OptSet.h"
#include "options/building/RoofOpt.h"

namespace {

LwViewport down_viewport_extend;

GObj* MakeExtendRoof(Elements& elems) {
    return new ExtendRoofObj(elems);
}

}  // namespace

st_ExtendRoofData::st_ExtendRoofData() : LwGroundToolRecord(down_viewport_extend, MakeExtendRoof) {
    // The slab's parameters are the option tree's, both ways.
    const int data = Roof().FindTag("Data");
    Tag* global = toolpanel::TreeTag(Opt::kExtendRoof);
    // Both ends must exist before they are joined; without either, the slab keeps its own
    // parameters.
    if (data >= 0 && global)
        Roof().GetTagTM(data)->ConnectOptRecur(*global);
    Reset();
    Roof().FocusOptTags();
}

ExtendRoofObj& st_ExtendRoofData::Roof() {
    return static_cast<ExtendRoofObj&>(Target());
}

bool st_ExtendRoofData::MakeObject(const CSys<double>& frame) {
    // Cleared ahead of the early returns, so a build that fails leaves no indices of an earlier
    // slab behind.
    m_used.Reset();
    const GObj& source = *ObjM();
    if (!source.Geom() || source.Geom()->polys.pols.Count() == 0)
        return false;
    ExtendRoofObj& slab = Roof();
    const ExtendRoofObjOpt* data = slab.DataM();
    const DblCell* extend = data ? data->At<DblCell>(ExtendRoofObjOpt::kExtend) : nullptr;
    const DblCell* thickness = data ? data->At<DblCell>(ExtendRoofObjOpt::kThickness) : nullptr;
    const IntCell* reduce = data ? data->At<IntCell>(ExtendRoofObjOpt::kReduce) : nullptr;
    if (const char* why = OptBuildRefusal({data})) {
        refusal.SetString(why);
        return false;
    }
    // The null tests come first because the call reads both values. Reduce is optional and counts
    // as off when missing. A slab without polygons counts as no build, even when the allocation
    // succeeds.
    return extend && thickness &&
           slab.AllocExtendRoof(m_used, *ObjM(), extend->m_val, thickness->m_val,
                                reduce && reduce->m_val != 0, frame) &&
           slab.Geom()->polys.pols.Count() > 0;
}

const char* st_ExtendRoofData::WriteObject() {
    const Polys& src = ObjM()->Geom()->polys;
    DynamicArray<int> gone;
    // m_used holds positions in the source's polygon array, while the removal works on elements,
    // so each position is translated here. Empty polygon slots are skipped.
    for (int i = 0; i < m_used.Count(); ++i)
        if (const Pol* f = src.pols[m_used[i]])
            gone.Add(f->elem, m_used.Count());
    // WriteRoof is an argument, so it has finished before RemoveWhenWritten starts and its result
    // decides about the removal.
    return RemoveWhenWritten(elems, Roof().WriteRoof(), gone) ? nullptr : WriteError();
}

const char* st_ExtendRoofData::WriteError() const {
    return kRoofWriteError;
}

HostXPanelID st_ExtendRoofData::Panel() {
    return PanelExtendRoof(*this);
}

int Activate_q_ExtendRoof(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_ExtendRoofData>::Activate(version, global, local,
                                                              LwGroundToolRecord::kSlots);
}
