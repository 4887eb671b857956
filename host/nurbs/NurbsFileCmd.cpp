#include "host/nurbs/NurbsFileCmd.h"

#include <cstring>
#include <string>

#include "data_structures/cell/ChunkFile.h"
#include "data_structures/cell/Gate.h"
#include "foundation/Container.h"
#include "foundation/system/SysIO.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "host/adapters/Activation.h"
#include "host/adapters/HostGlobals.h"
#include "host/mesh/LwNurbs.h"
#include "host/adapters/LwSysIO.h"

namespace {

// Selection modes of the mesh edits: the save reads all, the load adds to
// what the user has.
constexpr int kEditModeGlobal = 0;
constexpr int kEditModeUser = 1;

// Edit errors: 0 applies the edit, any other value drops it.
constexpr int kEditApply = 0;
constexpr int kEditDrop = 1;

void SaveNurbsSel(HostModCommand* local) {
    Path<char> path;
    if (!SysM()->SaveFileDialog(path, "Save", e_FileFilterNurbs))
        return;
    NurbsFileName(path);
    CommandMeshEdit edit(local, kEditModeGlobal);
    bool saved = false;
    int unread = 0;
    // Without a mesh edit there is no model to store, and an empty one must
    // not replace the file the user chose.
    if (st_MeshEditOp* op = edit.Op()) {
        LwNurbs model(op, globalm, HOST_LAYER_FG, false);
        unread = model.CountUnreadPols(true);
        model.AllocUV(op, globalm);
        model.AllocMat(op, globalm);
        model.AllocSketchCol(op, globalm);
        // Only the points of what is stored: points of polygons that gave no
        // element would come back as stray points. (The model is only
        // stored now: its host point table no longer matches its points.)
        model.DropFreePnts();
        // The gate writes beside the file and replaces it only when the
        // whole file was written.
        HddGate gate(path);
        saved = gate.SaveCell(model);
    }
    edit.End(kEditApply);
    if (!saved) {
        SysM()->MessageError("The NURBS file could not be written:", path.GetString());
    } else if (unread > 0) {
        std::string text = std::to_string(unread);
        text += unread == 1 ? " polygon of the layer could not be read and was not saved:"
                            : " polygons of the layer could not be read and were not saved:";
        SysM()->MessageWarning(text.c_str(), path.GetString());
    }
}

// Reads the model of a NURBS file; null, with why in the text, when the
// file gives none.
const char* ReadNurbsFile(Nurbs<double>& model, const Path<char>& path) {
    HddGate gate(path);
    // A folder opens on some systems, then reads nothing.
    if (!SysIO::IsFile(path.GetString()) || !gate.Open(e_RWRead))
        return "The NURBS file could not be opened:";
    gate.Close();
    Container<Chunk> chunks;
    if (!gate.LoadChunks(chunks))
        return "The NURBS file is damaged or cut short:";
    if (chunks.count != 1 || !chunks.items[0] || chunks.items[0]->key != Nurbs<double>::kCellKey)
        return "The file holds no NURBS model:";
    const Chunk& c = *chunks.items[0];
    const double version = c.ver.GetDouble();
    if (!(version <= kNurbsDataVer))
        return "The NURBS file was written by a newer version:";
    MemBlockR r(c.data);
    if (!model.Import(r, version))
        return "The NURBS model in the file is damaged:";
    return nullptr;
}

void LoadNurbsToLyr(HostModCommand* local) {
    Path<char> path;
    if (!SysM()->OpenFileDialog(path, "Load Nurbs", e_FileFilterNurbs))
        return;
    CommandMeshEdit edit(local, kEditModeUser);
    Nurbs<double> model;
    const char* why = ReadNurbsFile(model, path);
    if (!why && !edit.Op())
        why = "The layer could not be edited to load the NURBS file:";
    // A file that gives no model leaves the layer as it was.
    if (why) {
        edit.End(kEditDrop);
        SysM()->MessageError(why, path.GetString());
        return;
    }
    // All or nothing: a file holding an element no layer can hold (a file
    // may hold what no writer makes) loads nothing, and neither does one
    // with an element the host refuses.
    if (const int unwritable = LwNurbs::CountUnwritable(model); unwritable > 0) {
        edit.End(kEditDrop);
        std::string text = std::to_string(unwritable);
        text += unwritable == 1
                    ? " element of the NURBS file cannot be held by a layer, nothing was loaded:"
                    : " elements of the NURBS file cannot be held by a layer, nothing was loaded:";
        SysM()->MessageError(text.c_str(), path.GetString());
        return;
    }
    if (LwNurbs::Write(edit.Op(), model) != 0) {
        edit.End(kEditDrop);
        SysM()->MessageError("The NURBS file could not be written into the layer, nothing was loaded:",
                             path.GetString());
        return;
    }
    edit.End(kEditApply);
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
