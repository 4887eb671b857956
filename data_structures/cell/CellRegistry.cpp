

/*
 * Keeps the table that maps a class key to its record, and uses it to create, clone and classify
 * cells. Start-up fills the table through RegisterCellModelClasses and the like functions of other
 * layers. Lookups before that find nothing, so Clone gives null and a class is recognised by its
 * own key alone. The registration queue and the print and scan wrappers work without the table.
 */
#include "data_structures/cell/BMaterial.h"
#include "data_structures/cell/Cell.h"
#include "data_structures/cell/CellMsg.h"
#include "data_structures/cell/CellRegistry.h"
#include "data_structures/cell/ContCells.h"
#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/MsgCells.h"
#include "data_structures/cell/Gate.h"
#include "data_structures/cell/GeomCells.h"
#include "data_structures/cell/HCell.h"
#include "data_structures/cell/LegacyTag.h"
#include "data_structures/cell/MathFltBox2.h"
#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include <cstdarg>
#include <cstdio>

std::unordered_map<uint64_t, s_CellDesc> Cell::s_cell_table;

// The pointer stays good when more classes are registered, since an unordered_map does not move
// its elements on growing.
const s_CellDesc* Cell::FindDesc(uint64_t key) {
    auto it = s_cell_table.find(key);
    return it == s_cell_table.end() ? nullptr : &it->second;
}

Cell* Cell::CreateByKey(uint64_t key) {
    const s_CellDesc* d = FindDesc(key);
    return d ? d->factory() : nullptr;
}

bool Cell::IsKeyInherited(uint64_t key, uint64_t wanted) {
    if (key == 0)
        return false;
    // Tested before the table is asked, so a class without a record still matches itself.
    if (key == wanted)
        return true;
    // The deepest chains have seven keys; the bound only guards a table whose
    // base keys would run in a circle.
    for (int depth = 0; depth < 256; ++depth) {
        // For BMaterial and a wanted StringCell the first record already gives the match. A class
        // on the way that has no record breaks the chain, and the answer is false even if a base
        // further up would match.
        const s_CellDesc* d = FindDesc(key);
        if (!d)
            return false;
        key = d->base_key;
        if (key == 0)
            return false;
        if (key == wanted)
            return true;
    }
    return false;
}

bool Cell::IsInherited(uint64_t key) const {
    return IsKeyInherited(CellSKey(), key);
}

Cell* Cell::Clone() const {
    Cell* c = CreateByKey(CellSKey());
    // The factory gives a cell with default values, and the virtual Copy brings the value over. A
    // class that inherits Cell's empty Copy clones to its defaults.
    if (c)
        c->Copy(*this);
    return c;
}

CellInitializerRegistry* CellInitializerRegistry::GetInstance() {
    // Built on the first call, so static initialisers in other files can queue functions in
    // whatever order they run.
    static CellInitializerRegistry s_instance;
    return &s_instance;
}

bool CellInitializerRegistry::RunAll() const {
    bool ok = true;
    for (RegisterFnc f : m_queue)
        ok = f() && ok;
    return ok;
}

int WSPrintf(char* buffer, int size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Printing "abcd" with size 3 leaves "ab" and returns 4. A size of 0 or less writes nothing,
    // not even the terminator.
    const int r = std::vsnprintf(buffer, size > 0 ? size_t(size) : 0, format, args);
    va_end(args);
    return r;
}

int WSScanf(const char* text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int r = std::vsscanf(text, format, args);
    va_end(args);
    return r;
}

// The cell model's own classes, grouped as the class list is: framework, value
// cells, geometry cells, array and container cells, enumeration cells,
// messages, parameter selections, other cells. Every layer registers its own
// classes the same way; start-up calls them all (servers/table/CellClasses.cpp).
bool RegisterCellModelClasses() {
    // Framework.
    Cell::Register<BTag>();
    // The order of entry does not matter to the table: a record holds its base's key, a build
    // constant, so BTag can go in before Cell.
    Cell::Register<Cell>();
    Cell::Register<ExTag>();
    Cell::Register<GateKey>();
    Cell::Register<GCell>();
    Cell::Register<HCell>();
    Cell::Register<HddGate>();
    Cell::Register<HddGateKey>();
    Cell::Register<LegacyTag>();
    Cell::Register<Tag>();
    Cell::Register<TagPathCell>();
    Cell::Register<VirtualGate>();

    // Value cells.
    Cell::Register<AngleCell>();
    Cell::Register<BoolCell>();
    Cell::Register<DblCell>();
    Cell::Register<DistCell>();
    Cell::Register<FlagsCell>();
    Cell::Register<FloatCell>();
    Cell::Register<IdxCell>();
    Cell::Register<IntCell>();
    Cell::Register<PathCell>();
    Cell::Register<StringCell>();
    Cell::Register<U64Cell>();

    // Geometry value cells.
    Cell::Register<CSysDCell>();
    Cell::Register<FltBox2>();
    Cell::Register<RayDCell>();
    Cell::Register<Vec2DCell>();
    Cell::Register<Vec2FCell>();
    Cell::Register<Vec2ICell>();
    Cell::Register<Vec3DCell>();
    Cell::Register<Vec3DIoCell>();
    Cell::Register<Vec4DCell>();

    // Array and container cells.
    Cell::Register<ClassContCell>();
    Cell::Register<ContVec2DCell>();
    Cell::Register<ContVec2FCell>();
    Cell::Register<ContVec3DCell>();
    Cell::Register<ContVec4DCell>();
    Cell::Register<DArElemICell>();
    Cell::Register<DArEtpCell>();
    Cell::Register<DArEtpTDCell>();
    Cell::Register<DArPntICell>();
    Cell::Register<DArPtCell>();
    Cell::Register<DArSEtpCell>();
    Cell::Register<DAV3DCell>();
    Cell::Register<EtpsCell>();
    Cell::Register<StringContCell>();

    // Enumeration cells.
    Cell::Register<EnumICell>();
#define STAVORA_REGISTER_ENUM_CELL(ClassName, Count) Cell::Register<ClassName>();
    STAVORA_ENUM_CELL_LIST(STAVORA_REGISTER_ENUM_CELL)
#undef STAVORA_REGISTER_ENUM_CELL

    // Message and action cells.
    Cell::Register<HCell_AddChild_Act>();
    Cell::Register<HCell_Replace_Act>();
    Cell::Register<IS_ENUMCELL_ITEM_0>();
    Cell::Register<IS_ENUMCELL_ITEM_1>();
    Cell::Register<IS_ENUMCELL_ITEM_2>();
#define STAVORA_REGISTER_MSG_CELL(Name) Cell::Register<Name>();
    STAVORA_FOCUS_MSG_LIST(STAVORA_REGISTER_MSG_CELL)
    STAVORA_SCENE_MSG_LIST(STAVORA_REGISTER_MSG_CELL)
    STAVORA_OBJ_MSG_LIST(STAVORA_REGISTER_MSG_CELL)
#undef STAVORA_REGISTER_MSG_CELL

    // Parameter selections.
    Cell::Register<ParamClr>();
    Cell::Register<ParamSel>();
    Cell::Register<ParamSelPlus>();

    // Other cells.
    Cell::Register<BMaterial>();
    // Register returns true for a new key and for one already there, so its results are not
    // collected.
    return true;
}
