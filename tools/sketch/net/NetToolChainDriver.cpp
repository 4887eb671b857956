// The chain driver the object layer reaches chains through
// (objects/ChainDriver.h); installed with the sketch classes.

#include "objects/ChainDriver.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/SketchCells.h"
#include "view/Ucs.h"

namespace netchain_detail {

// Checks the class key before the downcast, so a cell of another kind becomes null; callers test
// for that.
NetTool* NetOf(Cell& c) {
    return c.IsInherited(NetTool::kCellKey) ? static_cast<NetTool*>(&c) : nullptr;
}

class NetChainDriver final : public ChainDriver {
public:
    bool ExportChain(Cell& tool, VectorArray<Vec3<double>, double>& pnts, DynamicArray<double>& vals,
                     double offset, bool handle) override {
        // The normals land in a local array, because this interface has no place for them. A cell
        // that is no NetTool gives false and leaves both output arrays untouched.
        NetTool* net = NetOf(tool);
        VectorArray<Vec3<double>, double> unused;
        return net && net->ExportChainOffsetCS(pnts, vals, unused, offset, handle);
    }

    // Gives false for a foreign cell before writing any output, so the caller's values stand.
    bool ChainState(const Cell& tool, Vec3<double>& up, double& tol, bool& closed) override {
        NetTool* net = NetOf(const_cast<Cell&>(tool));
        if (!net)
            return false;
        const BUcs* ucs = net->WorkUcsC();
        // Without a work UCS the up direction falls back to world Z.
        up = ucs ? ucs->RCSysC().K : Vec3<double>(0, 0, 1);
        tol = net->CalcThresh();
        closed = net->Int(NetTool::kLocked) != 0;
        return true;
    }

    void DrawHelpers(Cell& tool, Vpt<double>& vpt, bool adjustKey, bool dist, bool angle, bool values,
                     bool ids, bool lines) override {
        if (NetTool* net = NetOf(tool))
            net->DrawHelpers(vpt, adjustKey, dist, angle, values, ids, lines);
    }

    void KeepValType(Cell& tool) override {
        // A foreign cell is ignored silently, as in DrawHelpers, since there is no result to
        // report.
        if (NetTool* net = NetOf(tool))
            net->KeepValType(true);
    }
};

NetChainDriver s_net_chain_driver;

}  // namespace netchain_detail

void InstallChainDriver() {
    SetChainDriver(&netchain_detail::s_net_chain_driver);
}
