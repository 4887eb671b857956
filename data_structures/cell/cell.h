#pragma once
// The cell data model: class keys and the class table, hierarchical cells and
// tags, value, enumeration and geometry cells, messages and the stored form.

#include "data_structures/cell/Cell.h"
#include "data_structures/cell/CellFormat.h"
#include "data_structures/cell/CellMsg.h"
#include "data_structures/cell/CellRegistry.h"
#include "data_structures/cell/Crc64.h"
#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/GeomCells.h"
#include "data_structures/cell/HCell.h"
#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
