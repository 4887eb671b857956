/*
 * Sweeps a pipe along the points of a chain tool that it knows by class key and works through
 * ChainDriver. Refresh first tells the chain which kind of value the rail mode needs, then
 * refreshes the tags, drops the geometry and calls AllocPipe(). That exports the chain's points
 * and values, adds the tags' options and enters the shared PipeBodies code, which comes back to
 * PipeRoundTol for its corner tolerance. Tags are looked up by name, and a missing chain or driver
 * ends the work early.
 */
#include "objects/primitives/PipeObj.h"

#include <memory>

#include "data_structures/cell/ValueCells.h"
#include "objects/ChainDriver.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PipeBuild.h"
#include "options/PresetOpt.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/UvOpt.h"

namespace pipeobj_detail {

// The chain's class and messages are a higher layer's: known here by key.
constexpr uint64_t kNetToolKey = CellKeyOf("NetTool");
constexpr uint64_t kNetCloseKey = CellKeyOf("NetTool_Close");
constexpr uint64_t kNetDeleteKey = CellKeyOf("NetTool_DeleteLast");

// Null for a null cell or one that is not hierarchical, so callers need a single test before they
// use the result.
HCell* HCellOf(Cell* c) {
    return c && c->IsInherited(HCell::kCellKey) ? static_cast<HCell*>(c) : nullptr;
}

}  // namespace pipeobj_detail

void WritePipeValType(Tag* vt, int m) {
    Cell* c = vt ? vt->GetM() : nullptr;
    // All refusals come before the dirty access, so a refused call marks nothing as changed.
    if (m < 0 || m > 2 || !c || !c->IsInherited(ValType::kCellKey))
        return;
    auto* v = static_cast<ValType*>(vt->GetDirt());
    // Mode 0 writes -1 to all three tags. Mode 1 writes "Type" 0 and mode 2 writes "Type" 1, both
    // with 1 in the other two.
    const int range = m == 0 ? -1 : 1;
    for (const auto& [tag, value] : {std::pair{ValType::kType, m - 1}, std::pair{ValType::kAdjust, range},
                                     std::pair{ValType::kRange, range}})
        if (int* p = v->GetTagM(tag)->IntDirt())
            *p = value;
}

PipeObj::PipeObj(Elements& elems) : BoolObj(elems) {
    AllocTags();
}

void PipeObj::AllocTags() {
    BoolObj::AllocTags();
    // The lookup keeps a second call from adding another chain. If the class key creates nothing,
    // "NetT" stays absent and "Pipe" takes an earlier slot, which lookup by name tolerates.
    if (FindTag("NetT") < 0)
        if (Cell* net = Cell::CreateByKey(pipeobj_detail::kNetToolKey)) {
            // The chain edits what the rail mode asks for.
            if (ChainDriver* d = ChainDriverM())
                d->KeepValType(*net);
            AddTag("NetT", net);
        }
    if (FindTag("Pipe") < 0)
        AddTag("Pipe", new PipeObjOpt);
}

void PipeObj::DefaultTags() {
    for (const char* name : {"Pipe", "NetT", "BoolOpt", "UV"}) {
        const int i = FindTag(name);
        Tag* t = i >= 0 ? GetTagTM(i) : nullptr;
        if (HCell* c = pipeobj_detail::HCellOf(t ? t->GetM() : nullptr))
            c->DefaultTags();
    }
}

PipeObjOpt* PipeObj::PipeOptM() {
    const int i = FindTag("Pipe");
    Tag* t = i >= 0 ? GetTagTM(i) : nullptr;
    Cell* c = t ? t->GetM() : nullptr;
    return c && c->IsInherited(PipeObjOpt::kCellKey) ? static_cast<PipeObjOpt*>(c) : nullptr;
}

const Cell* PipeObj::ToolC() const {
    const int i = FindTag("NetT");
    const Tag* t = i >= 0 ? GetTagT(i) : nullptr;
    return t ? t->Get() : nullptr;
}

Cell* PipeObj::ToolM() {
    const int i = FindTag("NetT");
    Tag* t = i >= 0 ? GetTagTM(i) : nullptr;
    return t ? t->GetM() : nullptr;
}

SSlave<Cell> PipeObj::ProcessObj(const Cell& message) {
    const uint64_t key = message.CellSKey();
    Cell* tool = ToolM();
    if (tool && (key == PipeObj_DeleteLast::kCellKey || key == PipeObj_Close::kCellKey)) {
        // The chain does not get the pipe's message but its own counterpart, made by key and owned
        // here until the call returns.
        const std::unique_ptr<Cell> msg(Cell::CreateByKey(
            key == PipeObj_Close::kCellKey ? pipeobj_detail::kNetCloseKey : pipeobj_detail::kNetDeleteKey));
        if (msg)
            tool->ProcessObj(*msg);
    }
    return SSlave<Cell>();
}

void PipeObj::Refresh() {
    if (!IsDirty())
        return;
    PipeObjOpt* opt = PipeOptM();
    Tag* mode = opt ? opt->GetTagTM(PipeObjOpt::kMode) : nullptr;
    // The chain's value kind is rewritten when the mode tag itself is dirty, not on other changes
    // such as a new width. This comes before BoolObj::Refresh, so the new kind is in place when
    // the tags are refreshed.
    if (mode && mode->IsDirty()) {
        mode->Refresh();
        const int i =
            pipeobj_detail::HCellOf(ToolM()) ? static_cast<HCell*>(ToolM())->FindTag("ToolValType") : -1;
        // An index of -1, from a tool that is no HCell or has no such tag, becomes a null tag,
        // which WritePipeValType ignores.
        WritePipeValType(i >= 0 ? static_cast<HCell*>(ToolM())->GetTagTM(i) : nullptr, mode->Int());
    }
    BoolObj::Refresh();
    // Clean until a tag changes again.
    ClearDirtyFlag();
    ResetGeom();
    AllocPipe();
}

void PipeObj::Draw(Vpt<double>& vpt, const CSys<double>* cs) {
    BoolObj::Draw(vpt, cs);
    BScene* scene = SceneM();
    Cell* tool = ToolM();
    PipeObjOpt* opt = PipeOptM();
    if (!scene || !WrapSL().Get() || !tool || !opt || !ChainDriverM())
        return;
    const Event<double>* ev = scene->MouseEvent();
    // Reads the options without a null test, so it must stay below the check of opt above.
    auto flag = [opt](int tag) { return opt->GetTag(tag)->Int() != 0; };
    const int mode = opt->GetTag(PipeObjOpt::kMode)->Int();
    // Weights show in mode 1 and radii in mode 2, each under its own flag; mode 0 shows no values.
    const bool values = mode == 1 ? flag(PipeObjOpt::kShowWght) : (mode == 2 && flag(PipeObjOpt::kShowRad));
    ChainDriverM()->DrawHelpers(*tool, vpt, ev && ev->IsAdjustCloneKey(), flag(PipeObjOpt::kShowDist),
                                flag(PipeObjOpt::kShowAng), values, flag(PipeObjOpt::kShowId), true);
}

void PipeObj::Write() {
    WriteGeom();
    GObj::Write();
}

bool PipeObj::AllocPipe() {
    PipeObjOpt* opt = PipeOptM();
    Cell* tool = ToolM();
    if (!opt || !tool || !ChainDriverM())
        return false;
    const int ofsMode = opt->GetTag(PipeObjOpt::kOfsMode)->Int();
    const DblCell* ofs = opt->At<DblCell>(PipeObjOpt::kOffset);
    // Offset mode 0 overrides the stored distance. With 0.5 stored, mode 0 exports with 0.0, mode
    // 1 with 0.5, and mode 2 with 0.5 and the last argument true.
    const double offset = ofsMode != 0 && ofs ? ofs->m_val : 0.0;
    VectorArray<Vec3<double>, double> pts;
    DynamicArray<double> vals;
    // Refresh has already dropped the geometry, so a failed export leaves the object empty.
    if (!ChainDriverM()->ExportChain(*tool, pts, vals, offset, ofsMode == 2))
        return false;
    // The result of ChainState is not tested; these starting values, +z, 0 and open, hold for
    // whatever it leaves unwritten.
    Vec3<double> up(0, 0, 1);
    double tol = 0.0;
    bool closed = false;
    ChainDriverM()->ChainState(*tool, up, tol, closed);
    st_UV_OPTIONS uv;
    const int u = FindTag("UV");
    const Cell* uc = u >= 0 && GetTagT(u) ? GetTagT(u)->Get() : nullptr;
    if (uc && uc->IsInherited(UVOpt::kCellKey))
        uv = static_cast<const UVOpt*>(uc)->UvOptions();
    // A missing width becomes 0, which is below pipe_build::kMinSize and builds nothing.
    const DblCell* width = opt->At<DblCell>(PipeObjOpt::kWidth);
    AllocPipe(pipe_build::kPolygons, opt->GetTag(PipeObjOpt::kShapeType)->Int(), width ? width->m_val : 0.0,
              opt->GetTag(PipeObjOpt::kSides)->Int(), opt->GetTag(PipeObjOpt::kMode)->Int(),
              opt->GetTag(PipeObjOpt::kRailDiv)->Int(), pts, vals, up, closed, -1, nullptr, uv, tol);
    return true;
}

double PipeObj::PipeRoundTol(double tol) {
    // Corners are rounded within the chain's own tolerance.
    Vec3<double> up;
    double chainTol = tol;
    bool chainClosed = false;
    Cell* tool = ToolM();
    // A failed ChainState may already have written to chainTol, so tol is put back. With tol 0.01
    // and a chain at 0.001 the result is 0.001; without a chain it is 0.01.
    if (!tool || !ChainDriverM() || !ChainDriverM()->ChainState(*tool, up, chainTol, chainClosed))
        chainTol = tol;
    return chainTol;
}
