#include "modify/edit/EditCells.h"

#include "geometry/offset/curves/Pt0ParamSel.h"
#include "modify/edit/DivEdgNurbs.h"
#include "modify/edit/ExplodeNurbs.h"
#include "modify/edit/JoinNurbs.h"
#include "modify/edit/MinimizeNurbs.h"
#include "modify/edit/RefineNurbs.h"
#include "modify/edit/RefineTool.h"
#include "modify/edit/VaultObj.h"

bool RegisterEditCellClasses() {
    // Operations the vault builds again by their class keys.
    Cell::Register<IntersectNurbs<double>>();
    Cell::Register<JoinNurbs<double>>();
    Cell::Register<ExplodeNurbs<double>>();
    Cell::Register<RefineNurbs<double>>();
    Cell::Register<MinimizeNurbs<double>>();
    Cell::Register<DivEdgNurbs<double>>();
    // Selections the tools hand to operations.
    Cell::Register<Pt0ParamSel<double>>();
    Cell::Register<RefineDataCell<double>>();
    // The Refine Edge tool; its zones are made by the tool only.
    Cell::Register<RefineTool>();
    // The vault's record of one case.
    Cell::Register<VaultObj>();
    return true;
}
