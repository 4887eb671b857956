#include "geometry/mesh/ModelCells.h"

#include "data_structures/cell/Cell.h"
#include "geometry/mesh/CacheParam.h"
#include "geometry/mesh/EditNurbs.h"
#include "geometry/mesh/EtpParamSel.h"
#include "geometry/mesh/Nurbs.h"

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
