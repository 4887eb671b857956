/*
 * Enters the smart edge operations in the cell class registry, along with the one selection cell
 * defined beside them.
 */
#include "modify/smart/SmartCells.h"

#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "modify/smart/FlatPatchNurbs.h"
#include "modify/smart/OffsetCurNurbs.h"
#include "modify/smart/PatchNurbs.h"
#include "modify/smart/RoadNurbs.h"
#include "modify/smart/RoundCornNurbs.h"
#include "modify/smart/TopologyNurbs.h"

bool RegisterSmartCellClasses() {
    Cell::Register<OffsetCurNurbs>();
    Cell::Register<OffsetEdgNurbs<double>>();
    Cell::Register<RoundCornNurbs>();
    Cell::Register<RoundEdgNurbs<double>>();
    Cell::Register<TopologyNurbs>();
    Cell::Register<FlatPatchNurbs>();
    Cell::Register<PatchNurbs>();
    // The road's picks are a cell with a class key of their own, so they need their own entry
    // beside RoadNurbs.
    Cell::Register<RoadEtpParamSel>();
    Cell::Register<RoadNurbs>();
    return true;
}
