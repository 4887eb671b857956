// "Instance Data": the placements of every instanced shape of the selected
// layers, grouped by shape, written to a text file the user names. The file
// is replaced only by a whole write; a write that fails is told.

#include "servers/library/InstanceData.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "foundation/CSys.h"
#include "host/adapters/Activation.h"
#include "host/mesh/LwElements.h"
#include "library/Shape3D.h"
#include "options/GlobalOpt.h"
#include "servers/library/InstanceCmds.h"

namespace {

// Turns placed instances into move, angles and scale per shape and writes them as text.
// ExportInstData groups the instances, measures them with CalcMoveHPBScale and divides their sizes
// by that of their shape, all within one mesh edit; the edit ends before the dialog opens and the
// text is built and saved. shapes and placements are parallel: entry i of one belongs to entry i
// of the other. Angles are in radians until they are stored in degrees.
constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kDeg = 180 / std::numbers::pi;

// The anticlockwise angle of v in the frame's I-J plane, in [0, 2 pi); 0
// when v has no direction there.
double AngleIn(const CSys<double>& frame, const Vec3<double>& v) {
    // A negative result stands for no direction; fmod turns a full 2 pi into 0.
    const double a = frame.AngleAcwVectorWorld(v);
    return a < 0 ? 0.0 : std::fmod(a, kTurn);
}

}  // namespace

void CalcMoveHPBScale(MoveHPBScale& out, const ShpInst& inst) {
    using V = Vec3<double>;
    out.move = inst.cs.O;
    out.scale = inst.size;
    // An instance with I = (1, 0, 0) and J = (0, 0, 1) gets 0 for all three angles. Instance Lwo
    // builds its objects in that same frame, so the angles are relative to those files.
    const CSys<double> a(V(0, 0, 1), V(-1, 0, 0), V(0, 1, 0), V());
    const double h = AngleIn(a, inst.cs.J);
    // h lies in [0, 2 pi), so heading, like pitch below, is above -360 and at most 0: a measured
    // quarter turn is stored as -90. bank keeps its sign.
    out.heading = -h * kDeg;
    // The order counts: pitch is measured in a frame already turned by the heading, bank in one
    // turned by both.
    CSys<double> b(V(0, 0, 1), V(0, 1, 0), V(1, 0, 0), V());
    if (h != 0)
        a.RotateCSysACWlegacy(b, h);
    const double p = AngleIn(b, inst.cs.J);
    out.pitch = -p * kDeg;
    CSys<double> c(V(1, 0, 0), V(0, 1, 0), V(0, 0, -1), V());
    if (h != 0)
        a.RotateCSysACWlegacy(c, h);
    if (p != 0)
        b.RotateCSysACWlegacy(c, p);
    out.bank = AngleIn(c, inst.cs.I) * kDeg;
}

void DivideScale(MoveHPBScale& m, const Vec3<double>& shapeSize) {
    for (int k = 0; k < 3; ++k)
        m.scale[k] /= shapeSize[k] != 0 ? shapeSize[k] : 1.0;
}

std::string ExportFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash + 1);
}

std::string InstanceDataText(const Container<ShpInst>& shapes,
                             const Container<Container<MoveHPBScale>>& placements,
                             const std::string& folder) {
    std::string t;
    char buf[512];
    for (int i = 0; i < shapes.Count() && i < placements.Count(); ++i) {
        const char* part = shapes[i]->part.GetString();
        // Has to match the name under which Instance Lwo saves the shape: with folder out/ and
        // part oak both give out/oak.lwo.
        t += "\"" + folder + (part ? part : "") + ".lwo\"\n";
        const Container<MoveHPBScale>& list = *placements[i];
        t += std::to_string(list.Count()) + "\n";
        for (int k = 0; k < list.Count(); ++k) {
            const MoveHPBScale& m = *list[k];
            // The scale runs along I, J and K, and the saved objects have J along z and K along y,
            // so the K component comes second.
            std::snprintf(buf, sizeof buf, "%lf, %lf, %lf; %lf, %lf, %lf; %lf, %lf, %lf \n", m.move.x,
                          m.move.y, m.move.z, m.heading, m.pitch, m.bank, m.scale.x, m.scale.z, m.scale.y);
            t += buf;
        }
    }
    return t;
}

namespace {

void ExportInstData(HostModCommand* local) {
    Container<ShpInst> shapes;
    Container<Container<MoveHPBScale>> placements;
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
        const char* root = GlobalPresetPath();
        for (int g = 0; g < groups.distinct.Count(); ++g) {
            const ShpInst& first = *groups.distinct[g];
            // A shape that cannot be read keeps the size of a new one.
            Shape3D shape(&es, first.kind);
            shape.LoadInstanceFile(root, first);
            auto* list = new Container<MoveHPBScale>;
            placements.Add(list, 16);
            const DynamicArray<int>& members = *groups.members[g];
            for (int k = 0; k < members.Count(); ++k) {
                auto* m = new MoveHPBScale;
                CalcMoveHPBScale(*m, *insts[members[k]]);
                DivideScale(*m, shape.dim);
                list->Add(m, members.Count());
            }
        }
        MoveContToCont(shapes, groups.distinct);
        edit.End(kInstEditApply);
    }
    // With no instances the command ends silently, before any dialog.
    if (shapes.Count() == 0)
        return;
    SysIO* sys = SysM();
    Path<char> path;
    if (!sys || !sys->SaveFileDialog(path, "Set Export Directory as", e_FileFilterTxt) || !path.GetString() ||
        !path.GetString()[0])
        return;
    const std::string file = path.GetString();
    const std::string text = InstanceDataText(shapes, placements, ExportFolder(file));
    BFile f;
    // A short write hands false to Commit, so the chosen file is replaced only by the full text.
    const bool ok = f.OpenReplacing(file.c_str()) &&
                    f.Commit(std::fwrite(text.data(), 1, text.size(), f.file) == text.size());
    if (!ok)
        sys->MessageError("The instance data could not be written:", file.c_str());
}

}  // namespace

int Activate_q_ExportInstData(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, e_CommandLoadOptions, ExportInstData);
}
