/*
 * Turns the tool's background geometry into an AutoRoofObj each time the ground tool record asks
 * for a build. The constructor hands the base record a viewport and a factory, and the base's
 * target is the object that the factory makes. MakeObject reads the object's own options and the
 * option tree, then either leaves a text in refusal and answers false or lets the object allocate
 * its roof. The report of the last successful build stays in told, which keeps a repeated build
 * quiet.
 */
#include "servers/roofs/AutoRoofTool.h"

#include <cstdio>

#include "foundation/system/SysIO.h"
#include "options/Opt.h"
#include "options/OptSet.h"
#include "options/building/RoofOpt.h"

namespace auto_roof_tool {

LwViewport down_viewport_auto_roof;

GObj* MakeAutoRoof(Elements& elems) {
    return new AutoRoofObj(elems);
}

}  // namespace auto_roof_tool

st_AutoRoofData::st_AutoRoofData()
    : LwGroundToolRecord(auto_roof_tool::down_viewport_auto_roof, auto_roof_tool::MakeAutoRoof) {
    Reset();
}

AutoRoofObj& st_AutoRoofData::Roof() {
    // The cast holds because the constructor hands the base MakeAutoRoof, which makes nothing but
    // an AutoRoofObj.
    return static_cast<AutoRoofObj&>(Target());
}

HostXPanelID st_AutoRoofData::Panel() {
    return PanelAutoRoof(*this);
}

bool st_AutoRoofData::MakeObject(const CSys<double>& frame) {
    AutoRoofObj& r = Roof();
    const RoofOpt* roof = r.RoofOptM();
    const AutoRoofObjOpt* data = r.DataOptM();
    const IntCell* limit = data ? data->At<IntCell>(AutoRoofObjOpt::kMaxIter) : nullptr;
    const Opt* tree = g_opt.Get();
    const EnumICell* kind = tree ? tree->At<EnumICell>(Opt::kPolygonsNurbs) : nullptr;
    const DblCell* freeze = tree ? tree->At<DblCell>(Opt::kFreezeErr) : nullptr;
    // Roof options and cycle limit are required, and a lack of either ends the build without a
    // refusal text. The polygon kind and freeze error are optional and fall back to 0.
    if (!roof || !limit)
        return false;
    if (const char* why = OptBuildRefusal({data, roof})) {
        refusal.SetString(why);
        return false;
    }
    AutoRoofObj::Report rep;
    if (!r.AllocAutoRoof(*ObjM(), kind ? kind->m_val : 0, roof->Slope(RoofOpt::kSideSlope), limit->m_val,
                         freeze ? freeze->m_val : 0, ViewTol(), frame, &rep)) {
        if (rep.refusal)
            refusal.SetString(rep.refusal);
        return false;
    }
    // A skeleton left open: the faces that closed are written, and the user
    // is told once for what this roof is.
    if (rep.unclosed > 0 && (rep.written != told.written || rep.faces != told.faces)) {
        // With 5 of 8 faces written twice in a row the text shows once; a change to 6 of 8 shows
        // it again.
        char text[160];
        std::snprintf(text, sizeof text, "The roof did not close within %d cycles: %d of %d faces written.",
                      limit->m_val, rep.written, rep.faces);
        if (SysIO* sys = SysM())
            sys->MessageInfo(text, nullptr);
    }
    // Reached only by a successful build, so a failed one leaves the earlier counts to compare
    // with.
    told = rep;
    return true;
}

const char* st_AutoRoofData::WriteError() const {
    return "The roof could not be written.";
}

int Activate_q_AutoRoof(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_AutoRoofData>::Activate(version, global, local,
                                                            LwGroundToolRecord::kSlots);
}
