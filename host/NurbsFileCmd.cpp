#include "host/NurbsFileCmd.h"

#include <cstring>

#include "data_structures/cell/ChunkFile.h"
#include "data_structures/cell/Gate.h"
#include "foundation/Container.h"
#include "foundation/SysIO.h"
#include "geometry/mesh/Nurbs.h"
#include "host/Activation.h"
#include "host/HostGlobals.h"
#include "host/LwNurbs.h"
#include "host/LwSysIO.h"

namespace {

// Selection modes of the mesh edits: the save reads all, the load adds to
// what the user has.
constexpr int kEditModeGlobal = 0;
constexpr int kEditModeUser = 1;

void SaveNurbsSel(HostModCommand* local) {
    Path<char> path;
    if (!SysM()->SaveFileDialog(path, "Save", e_FileFilterNurbs))
        return;
    NurbsFileName(path);
    CommandMeshEdit edit(local, kEditModeGlobal);
    bool saved = false;
    // Without a mesh edit there is no model to store, and an empty one must
    // not replace the file the user chose.
    if (st_MeshEditOp* op = edit.Op()) {
        LwNurbs model(op, globalm, HOST_LAYER_FG, false);
        model.AllocUV(op, globalm);
        model.AllocMat(op, globalm);
        // The gate writes beside the file and replaces it only when the
        // whole file was written.
        HddGate gate(path);
        saved = gate.SaveCell(model);
    }
    edit.End(0);
    if (!saved)
        SysM()->MessageError("The NURBS file could not be written:", path.GetString());
}

void LoadNurbsToLyr(HostModCommand* local) {
    Path<char> path;
    if (!SysM()->OpenFileDialog(path, "Load Nurbs", e_FileFilterNurbs))
        return;
    CommandMeshEdit edit(local, kEditModeUser);
    Nurbs<double> model;
    HddGate gate(path);
    Container<Chunk> chunks;
    // A file of anything but exactly one model chunk leaves the layer as it was.
    if (gate.LoadChunks(chunks) && chunks.count == 1 && chunks.items[0] &&
        chunks.items[0]->key == Nurbs<double>::kCellKey) {
        const Chunk& c = *chunks.items[0];
        MemBlockR r(c.data);
        if (model.Import(r, c.ver.GetDouble()) && edit.Op())
            LwNurbs::Write(edit.Op(), model);
    }
    edit.End(0);
}

}  // namespace

void NurbsFileName(Path<char>& path) {
    const char* s = path.GetString();
    const char* dot = std::strrchr(s, '.');
    const char* slash = std::strrchr(s, '/');
    if (dot && (!slash || dot > slash))
        path.SetString(s, int(dot - s));
    path.AddString(".nurbs");
}

int Activate_SaveNurbsSel(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, e_CommandKeepNothing, SaveNurbsSel);
}

int Activate_LoadNurbsToLyr(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, e_CommandKeepNothing, LoadNurbsToLyr);
}
