#include "geometry/mesh/nurbs/ModelCells.h"

#include "data_structures/cell/Cell.h"
#include "geometry/mesh/CacheParam.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/mesh/nurbs/EtpParamSel.h"
#include "geometry/mesh/nurbs/Nurbs.h"

bool RegisterModelCellClasses() {
    // Edit operations on the NURBS model.
    Cell::Register<BaseNurbs<double>>();
    Cell::Register<EditNurbs<double>>();
    Cell::Register<EtpNurbs<double>>();
    Cell::Register<Nurbs<double>>();

    // Parameter selections.
    Cell::Register<EtpParamSel<double>>();

    // Parameters of cached tool steps.
    Cell::Register<CacheParam>();
    Cell::Register<StairsCacheParam>();
    return true;
}
