#pragma once
// What an object of this layer needs of a chain sketch tool (a higher
// layer's cell, reached as a cell): its points exported, its frame, its
// tolerance and its helpers drawn. The sketch layer installs the driver.

#include "data_structures/cell/Cell.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "view/Vpt.h"

class ChainDriver {
public:
    virtual ~ChainDriver() = default;
    // The chain's points in its frame offset sideways by offset (handle
    // mode with handle), with one value per point; false for a cell that is
    // no chain, or a chain that cannot export.
    virtual bool ExportChain(Cell& tool, VectorArray<Vec3<double>, double>& pnts, DynamicArray<double>& vals,
                             double offset, bool handle) = 0;
    // The work frame's K axis, the chain's tolerance and whether it is
    // closed ("Locked"); false for a cell that is no chain.
    virtual bool ChainState(const Cell& tool, Vec3<double>& up, double& tol, bool& closed) = 0;
    // The chain's helpers (distances, angles, values, point ids, lines).
    virtual void DrawHelpers(Cell& tool, Vpt<double>& vpt, bool adjustKey, bool dist, bool angle, bool values,
                             bool ids, bool lines) = 0;
    // The chain keeps the value kind its owner writes into "ToolValType"
    // (its refresh no longer sets it from the line type); nothing for a
    // cell that is no chain.
    virtual void KeepValType(Cell& tool) = 0;
};

// The installed driver, or null; not owned.
ChainDriver* ChainDriverM();
void SetChainDriver(ChainDriver* driver);
