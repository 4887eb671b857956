// "DXF import": a file read into a new object, one host layer per DXF layer
// with the file's names, curves as NURBS curve polygons and faces as
// polygons in their layer's sketch colour. "DXF export": the selected
// layers' polygons and curves written as one DXF file.

#include "servers/dxf/DxfCmds.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "exchange/dxf/DxfRead.h"
#include "exchange/dxf/DxfWrite.h"
#include "foundation/system/SysIO.h"
#include "geometry/loops/Cur.h"
#include "host/adapters/Activation.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwHostQuery.h"
#include "host/mesh/LwElements.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"

namespace {

constexpr int kEditModeGlobal = 0;
constexpr int kEditModeUser = 1;
constexpr int kEditApply = 0;
constexpr int kNoFileRequest = 2;
constexpr int kNameLen = 260;

// The request's buffers live as long as the module.
struct DxfRequest {
    char path[kNameLen + 1] = {};
    char base[kNameLen + 1] = {};
    char full[kNameLen + 1] = {};
};

// The chosen file into path; the folder the host leaves in the request is
// kept in the legacy option record for the next one. False when cancelled.
bool AskFile(int type, const char* title, std::string& path) {
    auto* request = reinterpret_cast<HostFileRequestFunc*>(HostGlobal(HOST_SVC_FILE_REQUEST));
    if (!request)
        return false;
    static DxfRequest buffers;
    std::snprintf(buffers.path, sizeof buffers.path, "%s", g_opt_leg.IsNull() ? "" : g_opt_leg->DxfDir());
    std::snprintf(buffers.base, sizeof buffers.base, "*.dxf");
    buffers.full[0] = 0;
    HostFileRequest r{};
    r.reqType = type;
    r.title = title;
    r.fileType = "dxf";
    r.path = buffers.path;
    r.baseName = buffers.base;
    r.fullName = buffers.full;
    r.bufLen = kNameLen;
    const bool picked = request(HOST_FILE_REQUEST_VERSION, &r) == 0 && r.result > 0;
    buffers.path[kNameLen] = 0;
    buffers.full[kNameLen] = 0;
    if (!g_opt_leg.IsNull())
        g_opt_leg->SetDxfDir(buffers.path);
    path = buffers.full;
    return picked && !path.empty();
}

void SaveOptionsNow() {
    if (!g_opt_leg.IsNull() && !g_opt.IsNull())
        SaveOptions(g_opt_leg, g_opt);
}

bool Evaluate(HostModCommand* local, const std::string& command) {
    return local && local->evaluate && local->evaluate(local->data, command.c_str()) == 0;
}

void ErrorMessage(const char* text) {
    if (SysIO* sys = SysM())
        sys->MessageError(text, "");
}

// Every curve control point without a point of the curve set gets one; a
// closed curve's ends share theirs.
void GivePoints(Curs& curs) {
    for (int i = 0; i < curs.CurCount(); ++i)
        if (Cur* c = curs.CurAt(i))
            BaseSeg<double>::RefreshNoPntCur(*curs.PntStore, c->SegM(), c->closed != 0);
}

// One layer's object into the current host layer, in one mesh edit.
bool WriteLayer(HostModCommand* local, GObj& obj) {
    CommandMeshEdit edit(local, kEditModeUser);
    st_MeshEditOp* op = edit.Op();
    GObjGeom* g = obj.GeomM();
    if (!op || !g)
        return false;
    LwElements es;
    es.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, op);
    es.BuildBegin(nullptr);
    GivePoints(g->curs);
    const int curves = es.WriteCurs(g->curs.CurList, *g->curs.PntStore, nullptr);
    const int faces = WriteModel(es, g->polys);
    edit.End(kEditApply);
    return curves == 0 && faces == 0;
}

void DxfImport(HostModCommand* local) {
    std::string path;
    if (!AskFile(HOST_FREQ_LOAD, "DXF Import", path)) {
        SaveOptionsNow();
        return;
    }
    LwElements es;
    CdxfBObj dxf(es);
    // The new object stays whatever the file gives.
    Evaluate(local, "NEW");
    if (!ReadDxfFile(path, dxf)) {
        ErrorMessage("DXF import failed!");
        return;
    }
    Container<GObj> objects;
    DxfBuildNotes notes;
    BuildDxfLayers(dxf, es, objects, notes);
    bool written = true;
    for (int j = 0; j < dxf.layers.Count(); ++j) {
        char command[512];
        std::snprintf(command, sizeof command, "SETALAYER \"%d\"", j + 1);
        Evaluate(local, command);
        Evaluate(local, "SETLAYERNAME \"" + DxfHostLayerName(dxf.layers[j]->name) + "\"");
        written = WriteLayer(local, *objects[j]) && written;
    }
    setSketchSurfacesColor();
    {
        std::string all = "SETALAYER \"";
        for (int j = 0; j < dxf.layers.Count(); ++j) {
            char number[16];
            std::snprintf(number, sizeof number, "%d ", j + 1);
            all += number;
        }
        all += "\"";
        CommandMeshEdit edit(local, kEditModeUser);
        Evaluate(local, all);
        edit.End(kEditApply);
    }
    if (notes.cutInserts > 0)
        ErrorMessage("Blocks that insert themselves were cut where they repeat.");
    if (!written)
        ErrorMessage("Some of the DXF file could not be written into its layers.");
    SaveOptionsNow();
}

void DxfExport(HostModCommand* local) {
    std::string path;
    if (!AskFile(HOST_FREQ_SAVE, "DXF Export", path)) {
        SaveOptionsNow();
        return;
    }
    const auto* query = static_cast<const HostStateQuery*>(HostGlobal(HOST_SVC_STATE_QUERY));
    const int layers = query && query->layerCount ? query->layerCount() : 1;
    bool saved = false;
    {
        CommandMeshEdit edit(local, kEditModeGlobal);
        if (st_MeshEditOp* op = edit.Op()) {
            LwElements es;
            es.AddLwMesh(0, 0, HOST_LAYER_ALL, op);
            GObj obj(es);
            obj.AllocObjectTopo(false);
            saved = WriteDxfFile(path, obj, layers);
        }
        edit.End(kEditApply);
    }
    if (!saved) {
        ErrorMessage("DXF export failed!");
        return;
    }
    SaveOptionsNow();
}

int ActivateDxf(int version, HostGlobalFunc* global, void* local, CommandWork* work) {
    if (version != HOST_VERSION_COMMAND_SEQUENCE)
        return HOST_AFUNC_BADVERSION;
    if (!global || !global(HOST_SVC_FILE_REQUEST, HOST_GLOBAL_TRANSIENT))
        return kNoFileRequest;
    return ActivateCommand(version, global, local, e_CommandLoadOptions | e_CommandKeepLocal, work);
}

}  // namespace

int Activate_q_DXFimport(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateDxf(version, global, local, DxfImport);
}

int Activate_q_DXFexport(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateDxf(version, global, local, DxfExport);
}
