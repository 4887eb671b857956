#pragma once
// The parametric pipe: after the boolean object's tags, "NetT" (the chain
// sketch tool, a higher layer's cell made by its class key and reached
// through ChainDriver) and "Pipe" (a PipeObjOpt). It builds the pipe's
// polygon body from its tags on every refresh of a dirty object, and takes
// two messages, PipeObj_Close and PipeObj_DeleteLast, which it hands to the
// chain. Nothing of the system builds one by name (its factory answers
// null); the live path is the generator object's (objects/primitives/PrimObj.h).

#include "data_structures/cell/CellMsg.h"
#include "objects/BoolObj.h"
#include "objects/primitives/PipeBuild.h"
#include "options/OptLeg.h"

class PipeObjOpt;

// Asks the pipe's chain to close.
class PipeObj_Close : public MsgCell<PipeObj_Close> {
    CELL_DECLARE_KEYS(Cell, "PipeObj_Close")
};

// Asks the pipe's chain to delete its last point.
class PipeObj_DeleteLast : public MsgCell<PipeObj_DeleteLast> {
    CELL_DECLARE_KEYS(Cell, "PipeObj_DeleteLast")
};

// The chain's value kind for rail mode m (0 "Line", 1 "Curve", 2 "Round")
// written into its "ToolValType" cell vt: "Type" m - 1, "Adjust" and
// "Range" -1 for "Line", else 1, each through its dirty access; nothing for
// another mode or a cell that is no value kind.
void WritePipeValType(Tag* vt, int m);

class PipeObj : public BoolObj, public PipeBodies<PipeObj> {
    CELL_DECLARE_KEYS(BoolObj, "PipeObj")
    static Cell* Create() { return nullptr; }

    explicit PipeObj(Elements& elems);

    static constexpr int kTagNet = 2;
    static constexpr int kTagPipe = 3;

    // The bases' tags, then "NetT" (when the chain class is registered) and
    // "Pipe", each appended only when missing.
    void AllocTags() override;
    // "Pipe", "NetT", "BoolOpt", "UV" reset, in that order.
    void DefaultTags() override;
    // A dirty object: the chain edits weights in "Curve" mode and radii in
    // "Round" mode, then the geometry is made anew from the tags.
    void Refresh() override;
    // The chain's helpers, when the object is in a scene with a wrap.
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) override;
    // Faces with their UV maps, then surfaces; no boolean.
    void Write() override;
    // The chain deletes its last point, or closes; other messages do
    // nothing. The answer is always empty.
    SSlave<Cell> ProcessObj(const Cell& message) override;
    bool IsTool() const override { return true; }
    const char* ChoiceName() const override { return "Pipe"; }
    const Cell* ToolC() const override;
    Cell* ToolM() override;
    int CSysOwner() const override { return 0; }

    // The pipe from the tags: false, nothing built, when the chain cannot
    // export its points.
    bool AllocPipe();
    // The generator's entry and bodies over the object's geometry
    // (PipeBodies); the polygon body rounds "Round" corners with the
    // chain's tolerance.
    using PipeBodies<PipeObj>::AllocPipe;

    PipeObjOpt* PipeOptM();

private:
    friend class PipeBodies<PipeObj>;
    // The chain tool's tolerance, or tol when there is no chain.
    double PipeRoundTol(double tol);
    void PipeAccepted() {}
};
