// "Instance Lwo": every instanced shape of the selected layers built at its
// own size, unrotated, at the origin, in a new object, saved by the host as
// the shape's part name with ".lwo" in a folder the user chooses.

#include <cstdio>
#include <string>

#include "host/adapters/Activation.h"
#include "host/mesh/LwElements.h"
#include "library/Shape3D.h"
#include "objects/gobj/GObjGeom.h"
#include "options/GlobalOpt.h"
#include "servers/library/InstanceCmds.h"

namespace {

// The host's command text buffer.
constexpr size_t kCommandText = 512;

// A part name the "SAVE" text can carry: its quotes must stay its own.
bool IsSavableName(const char* name) {
    if (!name || !name[0])
        return false;
    for (const char* c = name; *c; ++c)
        if (*c == '"' || static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f)
            return false;
    return true;
}

// The shape of inst built into a new object; false when the object could
// not be edited or took the geometry only in part.
bool BuildShapeObject(HostModCommand* local, ShpInst& inst) {
    CommandMeshEdit edit(local, kInstEditUser);
    st_MeshEditOp* op = edit.Op();
    if (!op)
        return false;
    LwElements es;
    es.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, op);
    es.BuildBegin(nullptr);
    Polys out(es);
    // A shape that cannot be read leaves the object empty; it is saved so.
    Shape3D shape(&es, inst.kind);
    shape.LoadInstanceFile(GlobalPresetPath(), inst);
    using V = Vec3<double>;
    inst.cs = CSys<double>(V(1, 0, 0), V(0, 0, 1), V(0, 1, 0), V());
    inst.size = shape.dim;
    inst.points.Reset();
    shape._TransfShpInstPolysOut(out, inst, 0);
    out.RemapMat(Interval(0, out.pols.Count()), shape.materials);
    if (WriteModel(es, out) != 0) {
        edit.End(kInstEditDrop);
        return false;
    }
    edit.End(kInstEditApply);
    es.WriteMat();
    return true;
}

void ExportInstLwo(HostModCommand* local) {
    Container<ShpInst> shapes;
    {
        CommandMeshEdit edit(local, kInstEditUser);
        st_MeshEditOp* op = edit.Op();
        if (!op)
            return;
        LwElements es;
        Container<ShpInst> insts;
        ReadHostInstances(insts, es, op, false);
        InstanceGroups groups;
        groups.Add(insts);
        MoveContToCont(shapes, groups.distinct);
        edit.End(kInstEditApply);
    }
    SysIO* sys = SysM();
    Path<char> chosen;
    // A cancelled dialog saves nothing (beside the current folder).
    if (!sys || !sys->SelectFolderDialog(chosen, "Set Export Directory as") || !chosen.GetString() ||
        !chosen.GetString()[0])
        return;
    std::string folder = chosen.GetString();
    if (folder.back() != '/')
        folder += '/';
    if (!local || !local->evaluate) {
        if (shapes.Count() > 0)
            sys->MessageError("The host cannot save objects for the instances.", "");
        return;
    }
    InstanceNames skipped, unsaved;
    for (int i = 0; i < shapes.Count(); ++i) {
        ShpInst& inst = *shapes[i];
        const std::string file = folder + (inst.part.GetString() ? inst.part.GetString() : "") + ".lwo";
        char command[kCommandText];
        const int n = std::snprintf(command, sizeof command, "SAVE\"%s\"", file.c_str());
        if (!IsSavableName(inst.part.GetString()) || n < 0 || size_t(n) >= sizeof command) {
            skipped.Add(inst);
            continue;
        }
        if (local->evaluate(local->data, "NEW") != 0 || !BuildShapeObject(local, inst)) {
            unsaved.Add(inst);
            continue;
        }
        // Whether the save succeeded is the host's to tell.
        local->evaluate(local->data, command);
    }
    if (skipped.Count() > 0)
        sys->MessageError("Shapes whose names cannot be saved were skipped:", skipped.Text());
    if (unsaved.Count() > 0)
        sys->MessageError("Shapes that could not be built into a new object were not saved:", unsaved.Text());
}

}  // namespace

int Activate_q_ExportInstLwo(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, e_CommandLoadOptions | e_CommandKeepLocal, ExportInstLwo);
}
