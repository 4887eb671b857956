#pragma once
// The cell data model: class keys and the class table, hierarchical cells and
// tags, value, enumeration, geometry, array and container cells, legacy tags
// and tag paths, messages, the stored form, gates and chunked cell files.

#include "data_structures/cell/Cell.h"
#include "data_structures/cell/CellFormat.h"
#include "data_structures/cell/CellMsg.h"
#include "data_structures/cell/CellRegistry.h"
#include "data_structures/cell/ChunkFile.h"
#include "data_structures/cell/ContCells.h"
#include "data_structures/cell/Crc64.h"
#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/Gate.h"
#include "data_structures/cell/GeomCells.h"
#include "data_structures/cell/HCell.h"
#include "data_structures/cell/LegacyTag.h"
#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
