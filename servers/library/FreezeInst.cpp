// "Freeze Instance": the selected instance polygons of the foreground layer
// replaced by their shapes' geometry, nested instances kept as instances.
// Everything is written before an instance goes; an instance whose shape
// cannot be read stays, and is named.

#include <string>

#include "host/adapters/Activation.h"
#include "host/adapters/LwHostQuery.h"
#include "host/mesh/LwElements.h"
#include "library/Shape3D.h"
#include "options/GlobalOpt.h"
#include "servers/library/InstanceCmds.h"
#include "servers/walls/LibTools.h"

namespace {

void FreezeInst(HostModCommand* local) {
    SysIO* sys = SysM();
    if (!isPrimaryLyrOnlySelcted()) {
        if (sys)
            sys->MessageError("Select only one foreground layer!", "");
        return;
    }
    CommandMeshEdit edit(local, kInstEditUser);
    st_MeshEditOp* op = edit.Op();
    if (!op)
        return;
    LwElements es;
    Container<ShpInst> insts;
    ReadHostInstances(insts, es, op, true);
    es.BuildBegin(nullptr);
    Polys out(es);
    DynamicArray<int> frozen;
    InstanceNames unread;
    const char* root = GlobalPresetPath();
    for (int i = 0; i < insts.Count(); ++i) {
        const ShpInst& inst = *insts[i];
        Shape3D shape(&es, inst.kind);
        if (!shape.LoadInstanceFile(root, inst) || !shape.valid) {
            unread.Add(inst);
            continue;
        }
        const int before = out.pols.Count();
        shape._TransfShpInstPolysOut(out, inst, 2);
        out.RemapMat(Interval(before, out.pols.Count() - before), shape.materials);
        frozen.Add(inst.id, insts.Count());
    }
    // Written whole before anything goes: a refused write changes nothing.
    if (WritePlaced(es, out) != 0) {
        edit.End(kInstEditDrop);
        if (sys)
            sys->MessageError("The shapes of the instances could not be written, nothing was frozen.", "");
        return;
    }
    es.WriteMat();
    for (int i = 0; i < frozen.Count(); ++i)
        es.Remove(frozen[i]);
    edit.End(kInstEditApply);
    if (unread.Count() > 0 && sys) {
        const std::string what =
            std::to_string(unread.Count()) + (unread.Count() == 1
                                                  ? " instance whose shape could not be read was kept:"
                                                  : " instances whose shapes could not be read were kept:");
        sys->MessageError(what.c_str(), unread.Text());
    }
}

}  // namespace

int Activate_FreezeInst(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, e_CommandLoadOptions, FreezeInst);
}
