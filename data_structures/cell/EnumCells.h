/*
 * Gives every enumeration choice its own cell class while keeping the behaviour in one base. The
 * base holds the item number and does the copying, comparing, storing and stepping. A derived
 * class supplies its key, a factory and an item count, and a few add texts. Plain classes come
 * from a macro, and those with extra members are written out in full. A second macro lists all the
 * classes again with their counts, and the record lookups at the end serve code that has only a
 * class key or needs the popup texts.
 */
#pragma once
// Enumeration cells: each holds the item number of one choice (a mode, a type,
// a side, a unit). A class fixes only its name, key and item count; the item
// number is kept as stored, in or out of range, and each user decides what an
// unknown item means. Stored form: the item as a little-endian int32.

#include <cstdint>
#include <vector>

#include "data_structures/cell/Cell.h"
#include "foundation/MemBlock.h"

// Works on the item through m_val and learns the number of items from the virtual Cnt(), so code
// holding an EnumICell pointer or reference can read, set or step a choice without knowing its
// class. Because Cnt() is pure virtual, no object of this class itself can exist, and Create() has
// nothing to return but null.
class EnumICell : public Cell {
    CELL_DECLARE_KEYS(Cell, "EnumICell")
    // Abstract: the class has a record but no instances.
    static Cell* Create() { return nullptr; }

    bool ProcessCheck(uint64_t key) const override;
    // Takes the item of another enumeration cell; other cells are ignored.
    void Copy(const Cell& other) override;
    // Same class and same item.
    bool IsEqual(const Cell& other) const override;
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;

    // Text of the current item; null for every item unless the class names them.
    virtual const char* Name() const { return nullptr; }
    // Int() gives a copy, while the three pointer forms below give the address of m_val itself. A
    // write through IntM() or IntMP() changes the cell at once and is not compared with Cnt(), so
    // the writer is responsible for the range. The pointers are valid only as long as the cell
    // lives.
    virtual int Int() const { return m_val; }
    virtual int* IntM() { return &m_val; }
    virtual const int* IntP() const { return &m_val; }
    virtual int* IntMP() { return &m_val; }
    // Number of items, which makes 0 to Cnt() - 1 the known range. With a count of 3 the items are
    // 0, 1 and 2, and stepping on from 2 gives 0.
    virtual int Cnt() const = 0;

    // The item after the current one, wrapping to 0 (a viewport button's click).
    void Step();

    // Starts at -1, which is outside the range of every class here, so a cell that was never set
    // can be told from one set to item 0. The type has a fixed width to match the stored int32,
    // and the int pointers above rely on int and int32_t being the same type.
    int32_t m_val = -1;

protected:
    // Protected, so the constructor serves derived classes only. They declare no constructor of
    // their own here and therefore all start from the -1 above.
    EnumICell() = default;
};

// A plain enumeration class: name, key and item count.
#define STAVORA_ENUM_CELL(ClassName, Count)                  \
    class ClassName final : public EnumICell {               \
        CELL_DECLARE_KEYS(EnumICell, #ClassName)             \
        static constexpr int kCnt = Count;                   \
        static ClassName* Create() { return new ClassName; } \
        int Cnt() const override { return kCnt; }            \
    }

// clang-format off
STAVORA_ENUM_CELL(e_MouseSelect, 3);
// The macro body ends at the closing brace, so the semicolon on each of these lines completes the
// class definition. The class identifier is also turned into the name text passed to
// CELL_DECLARE_KEYS, which means that renaming a class changes that text too.
STAVORA_ENUM_CELL(e_SceneSnap, 3);
STAVORA_ENUM_CELL(e_Shape1dType, 3);
STAVORA_ENUM_CELL(e_WinFramesMode, 3);
// With two items stepping acts as a toggle: 0 goes to 1, and 1 goes back to 0.
STAVORA_ENUM_CELL(ec_2D3D, 2);
STAVORA_ENUM_CELL(ec_AlignRailTo, 3);
// Written out because the macro has no place for a further member, here StdNamesShort().
// Everything the macro would have supplied is repeated by hand, so a change to the macro must be
// carried over to this class and to the others written this way.
class ec_ArcToolPrim final : public EnumICell
{
    // The name is a literal here, not derived from the identifier as in the macro, so the two must
    // be kept the same by hand.
    CELL_DECLARE_KEYS(EnumICell, "ec_ArcToolPrim")
    static constexpr int kCnt = 2;
    // Hides the base's Create(), which returns null. The cell is allocated with new, so the
    // receiver has to take ownership of it.
    static ec_ArcToolPrim* Create() { return new ec_ArcToolPrim; }
    // Returns the constant, so the count known at compile time and the one asked for through the
    // base cannot differ.
    int Cnt() const override { return kCnt; }
    // Short item texts for on-screen buttons, built once.
    static const std::vector<const char*>& StdNamesShort();
};
STAVORA_ENUM_CELL(ec_Attach, 2);
STAVORA_ENUM_CELL(ec_BoolMode, 5);
STAVORA_ENUM_CELL(ec_BoxPrim, 4);
STAVORA_ENUM_CELL(ec_Cage9, 9);
// Returns its texts by const reference, like the other classes with StdNamesShort(), so callers
// share one vector instead of building their own. The function is static and needs no cell.
class ec_CircleToolPrim final : public EnumICell
{
    CELL_DECLARE_KEYS(EnumICell, "ec_CircleToolPrim")
    static constexpr int kCnt = 2;
    static ec_CircleToolPrim* Create() { return new ec_CircleToolPrim; }
    int Cnt() const override { return kCnt; }
    // Short item texts for on-screen buttons, built once.
    static const std::vector<const char*>& StdNamesShort();
};
STAVORA_ENUM_CELL(ec_CloneAlign, 2);
STAVORA_ENUM_CELL(ec_CloneColl, 2);
STAVORA_ENUM_CELL(ec_CloneLibType, 3);
STAVORA_ENUM_CELL(ec_ClonePriority, 2);
STAVORA_ENUM_CELL(ec_CloneSpacing, 2);
STAVORA_ENUM_CELL(ec_CloneSurCount, 2);
STAVORA_ENUM_CELL(ec_CollType, 4);
STAVORA_ENUM_CELL(ec_Corn4, 4);
STAVORA_ENUM_CELL(ec_CutMode, 3);
STAVORA_ENUM_CELL(ec_CylPrim, 3);
// The largest count in the family: items run from 0 to 12.
STAVORA_ENUM_CELL(ec_DistUnits, 13);
STAVORA_ENUM_CELL(ec_DivEdgMode, 2);
STAVORA_ENUM_CELL(ec_DivPivEdg, 4);
STAVORA_ENUM_CELL(ec_DragCtrl, 5);
STAVORA_ENUM_CELL(ec_DragRefine, 2);
STAVORA_ENUM_CELL(ec_DrillMode, 3);
// The classes are sorted without regard to letter case. This one follows ec_DrillMode, where plain
// byte order would put it ahead of ec_DistUnits. A new class belongs at the matching place both
// here and in the list macro below.
STAVORA_ENUM_CELL(ec_DUC, 3);
STAVORA_ENUM_CELL(ec_Edg4, 4);
STAVORA_ENUM_CELL(ec_ExplCurTo, 4);
STAVORA_ENUM_CELL(ec_ExplFrom, 3);
STAVORA_ENUM_CELL(ec_FloorLoops, 2);
STAVORA_ENUM_CELL(ec_FloorMode, 2);
STAVORA_ENUM_CELL(ec_FloorType, 2);
STAVORA_ENUM_CELL(ec_FrameOffsetMode, 3);
STAVORA_ENUM_CELL(ec_FrameProfile, 2);
STAVORA_ENUM_CELL(ec_FreezeMode, 2);
STAVORA_ENUM_CELL(ec_GlassType, 2);
STAVORA_ENUM_CELL(ec_GridMode, 2);
STAVORA_ENUM_CELL(ec_HipGable, 2);
// One of three classes that name their items through the virtual Name() instead of a static
// vector; ec_RefToolMode and ec_UV are the others.
class ec_HV final : public EnumICell
{
    CELL_DECLARE_KEYS(EnumICell, "ec_HV")
    static constexpr int kCnt = 2;
    static ec_HV* Create() { return new ec_HV; }
    int Cnt() const override { return kCnt; }
    // Replaces the base version, so a caller with only an EnumICell gets this text. Such a caller
    // must still expect null, because classes without an override return it for every item.
    const char* Name() const override;
};
STAVORA_ENUM_CELL(ec_InFrameSizeMode, 2);
STAVORA_ENUM_CELL(ec_IterTestType, 7);
STAVORA_ENUM_CELL(ec_LibType, 11);
class ec_LineToolPrim final : public EnumICell
{
    CELL_DECLARE_KEYS(EnumICell, "ec_LineToolPrim")
    static constexpr int kCnt = 2;
    static ec_LineToolPrim* Create() { return new ec_LineToolPrim; }
    int Cnt() const override { return kCnt; }
    // Short item texts for on-screen buttons, built once.
    static const std::vector<const char*>& StdNamesShort();
};
STAVORA_ENUM_CELL(ec_LineType, 3);
STAVORA_ENUM_CELL(ec_LRC, 3);
STAVORA_ENUM_CELL(ec_MergeThresh, 2);
STAVORA_ENUM_CELL(ec_OSide, 2);
STAVORA_ENUM_CELL(ec_PipeOffset, 3);
STAVORA_ENUM_CELL(ec_PipePrim, 3);
STAVORA_ENUM_CELL(ec_PipeShape, 2);
STAVORA_ENUM_CELL(ec_PntBoolMode, 3);
STAVORA_ENUM_CELL(ec_PolInst, 2);
STAVORA_ENUM_CELL(ec_PolysType, 2);
STAVORA_ENUM_CELL(ec_PresetPath, 2);
STAVORA_ENUM_CELL(ec_ProfEndMode, 3);
STAVORA_ENUM_CELL(ec_ProfHndPlace, 3);
STAVORA_ENUM_CELL(ec_ProfPrim, 2);
STAVORA_ENUM_CELL(ec_RadAngMode, 2);
STAVORA_ENUM_CELL(ec_RailFillingH, 5);
STAVORA_ENUM_CELL(ec_RailFillingV, 2);
STAVORA_ENUM_CELL(ec_RailPostPlace, 3);
STAVORA_ENUM_CELL(ec_RailProfile, 4);
STAVORA_ENUM_CELL(ec_RailSubPostDiv, 2);
STAVORA_ENUM_CELL(ec_RailSubPostPlace, 6);
STAVORA_ENUM_CELL(ec_RandUvMode, 2);
// Has three items, unlike the other three classes with StdNamesShort(), which have two.
class ec_RectToolPrim final : public EnumICell
{
    CELL_DECLARE_KEYS(EnumICell, "ec_RectToolPrim")
    static constexpr int kCnt = 3;
    static ec_RectToolPrim* Create() { return new ec_RectToolPrim; }
    int Cnt() const override { return kCnt; }
    // Short item texts for on-screen buttons, built once.
    static const std::vector<const char*>& StdNamesShort();
};
STAVORA_ENUM_CELL(ec_Refine, 5);
STAVORA_ENUM_CELL(ec_RefMode, 2);
class ec_RefToolMode final : public EnumICell
{
    CELL_DECLARE_KEYS(EnumICell, "ec_RefToolMode")
    static constexpr int kCnt = 3;
    static ec_RefToolMode* Create() { return new ec_RefToolMode; }
    int Cnt() const override { return kCnt; }
    // The text depends on the current item of this cell, so it has to be asked for again after the
    // item changes.
    const char* Name() const override;
};
STAVORA_ENUM_CELL(ec_RiserType, 2);
STAVORA_ENUM_CELL(ec_RoadGeomType, 3);
STAVORA_ENUM_CELL(ec_RoofAutoEdge, 2);
STAVORA_ENUM_CELL(ec_RoofGableMode, 2);
STAVORA_ENUM_CELL(ec_RoofTipEdge, 2);
STAVORA_ENUM_CELL(ec_RoofType, 3);
STAVORA_ENUM_CELL(ec_RoundLimit, 2);
STAVORA_ENUM_CELL(ec_RoundMode, 3);
STAVORA_ENUM_CELL(ec_RulMode, 2);
STAVORA_ENUM_CELL(ec_ScaleType, 3);
STAVORA_ENUM_CELL(ec_SceneLib, 2);
STAVORA_ENUM_CELL(ec_SegFull, 2);
STAVORA_ENUM_CELL(ec_SelMode, 3);
STAVORA_ENUM_CELL(ec_SillExtrudeType, 2);
STAVORA_ENUM_CELL(ec_SingleAll, 2);
STAVORA_ENUM_CELL(ec_Slope, 2);
STAVORA_ENUM_CELL(ec_SnapAngle, 3);
STAVORA_ENUM_CELL(ec_StairBeam, 3);
STAVORA_ENUM_CELL(ec_StairPlatf, 4);
STAVORA_ENUM_CELL(ec_StairRail, 5);
STAVORA_ENUM_CELL(ec_Stairs, 3);
STAVORA_ENUM_CELL(ec_StepDeptMode, 2);
STAVORA_ENUM_CELL(ec_StepHeightMode, 2);
STAVORA_ENUM_CELL(ec_TAngleMode, 3);
STAVORA_ENUM_CELL(ec_TArcMode, 3);
STAVORA_ENUM_CELL(ec_TCirGeom, 2);
STAVORA_ENUM_CELL(ec_TCirMode, 4);
STAVORA_ENUM_CELL(ec_TerProjMode, 2);
STAVORA_ENUM_CELL(ec_Top, 3);
STAVORA_ENUM_CELL(ec_TopoSelMode, 6);
STAVORA_ENUM_CELL(ec_TQuadMode, 2);
STAVORA_ENUM_CELL(ec_TRectMode, 3);
STAVORA_ENUM_CELL(ec_TVecMode, 5);
STAVORA_ENUM_CELL(ec_UcsHudMode, 2);
STAVORA_ENUM_CELL(ec_UcsMode, 3);
STAVORA_ENUM_CELL(ec_UcsType, 4);
class ec_UV final : public EnumICell
{
    CELL_DECLARE_KEYS(EnumICell, "ec_UV")
    static constexpr int kCnt = 2;
    static ec_UV* Create() { return new ec_UV; }
    int Cnt() const override { return kCnt; }
    const char* Name() const override;
};
// Spelled with a small v, unlike ec_UV and ec_UVRectMode around it. The spelling goes into the
// name text, so it is not free to change.
STAVORA_ENUM_CELL(ec_UvMode, 2);
STAVORA_ENUM_CELL(ec_UVRectMode, 4);
STAVORA_ENUM_CELL(ec_UVStretchMode, 6);
STAVORA_ENUM_CELL(ec_ValAdjust, 2);
STAVORA_ENUM_CELL(ec_ValRange, 4);
STAVORA_ENUM_CELL(ec_ValType, 3);
STAVORA_ENUM_CELL(ec_WallParentType, 2);
STAVORA_ENUM_CELL(ec_WallsType, 3);
STAVORA_ENUM_CELL(ec_WinAlign, 2);
STAVORA_ENUM_CELL(ec_WinDoorType, 2);
STAVORA_ENUM_CELL(ec_WindowTopType, 7);
STAVORA_ENUM_CELL(ec_WinDrill, 3);
// Each class above also needs a line in the list below with the same count, as nothing in this
// header compares the two. The list takes the name of a two-argument macro and expands it once per
// class, so one definition can produce declarations, table rows or registrations. No separator
// stands between the entries, so the macro passed in must bring its own comma or semicolon.
STAVORA_ENUM_CELL(ec_WinGeom, 3);

// ---- Generated from the class table: one line per enumeration class. ----
// ENUM_CELL(class, item count)
#define STAVORA_ENUM_CELL_LIST(ENUM_CELL) \
    ENUM_CELL(e_MouseSelect, 3) \
    ENUM_CELL(e_SceneSnap, 3) \
    ENUM_CELL(e_Shape1dType, 3) \
    ENUM_CELL(e_WinFramesMode, 3) \
    ENUM_CELL(ec_2D3D, 2) \
    ENUM_CELL(ec_AlignRailTo, 3) \
    ENUM_CELL(ec_ArcToolPrim, 2) \
    ENUM_CELL(ec_Attach, 2) \
    ENUM_CELL(ec_BoolMode, 5) \
    ENUM_CELL(ec_BoxPrim, 4) \
    ENUM_CELL(ec_Cage9, 9) \
    ENUM_CELL(ec_CircleToolPrim, 2) \
    ENUM_CELL(ec_CloneAlign, 2) \
    ENUM_CELL(ec_CloneColl, 2) \
    ENUM_CELL(ec_CloneLibType, 3) \
    ENUM_CELL(ec_ClonePriority, 2) \
    ENUM_CELL(ec_CloneSpacing, 2) \
    ENUM_CELL(ec_CloneSurCount, 2) \
    ENUM_CELL(ec_CollType, 4) \
    ENUM_CELL(ec_Corn4, 4) \
    ENUM_CELL(ec_CutMode, 3) \
    ENUM_CELL(ec_CylPrim, 3) \
    ENUM_CELL(ec_DistUnits, 13) \
    ENUM_CELL(ec_DivEdgMode, 2) \
    ENUM_CELL(ec_DivPivEdg, 4) \
    ENUM_CELL(ec_DragCtrl, 5) \
    ENUM_CELL(ec_DragRefine, 2) \
    ENUM_CELL(ec_DrillMode, 3) \
    ENUM_CELL(ec_DUC, 3) \
    ENUM_CELL(ec_Edg4, 4) \
    ENUM_CELL(ec_ExplCurTo, 4) \
    ENUM_CELL(ec_ExplFrom, 3) \
    ENUM_CELL(ec_FloorLoops, 2) \
    ENUM_CELL(ec_FloorMode, 2) \
    ENUM_CELL(ec_FloorType, 2) \
    ENUM_CELL(ec_FrameOffsetMode, 3) \
    ENUM_CELL(ec_FrameProfile, 2) \
    ENUM_CELL(ec_FreezeMode, 2) \
    ENUM_CELL(ec_GlassType, 2) \
    ENUM_CELL(ec_GridMode, 2) \
    ENUM_CELL(ec_HipGable, 2) \
    ENUM_CELL(ec_HV, 2) \
    ENUM_CELL(ec_InFrameSizeMode, 2) \
    ENUM_CELL(ec_IterTestType, 7) \
    ENUM_CELL(ec_LibType, 11) \
    ENUM_CELL(ec_LineToolPrim, 2) \
    ENUM_CELL(ec_LineType, 3) \
    ENUM_CELL(ec_LRC, 3) \
    ENUM_CELL(ec_MergeThresh, 2) \
    ENUM_CELL(ec_OSide, 2) \
    ENUM_CELL(ec_PipeOffset, 3) \
    ENUM_CELL(ec_PipePrim, 3) \
    ENUM_CELL(ec_PipeShape, 2) \
    ENUM_CELL(ec_PntBoolMode, 3) \
    ENUM_CELL(ec_PolInst, 2) \
    ENUM_CELL(ec_PolysType, 2) \
    ENUM_CELL(ec_PresetPath, 2) \
    ENUM_CELL(ec_ProfEndMode, 3) \
    ENUM_CELL(ec_ProfHndPlace, 3) \
    ENUM_CELL(ec_ProfPrim, 2) \
    ENUM_CELL(ec_RadAngMode, 2) \
    ENUM_CELL(ec_RailFillingH, 5) \
    ENUM_CELL(ec_RailFillingV, 2) \
    ENUM_CELL(ec_RailPostPlace, 3) \
    ENUM_CELL(ec_RailProfile, 4) \
    ENUM_CELL(ec_RailSubPostDiv, 2) \
    ENUM_CELL(ec_RailSubPostPlace, 6) \
    ENUM_CELL(ec_RandUvMode, 2) \
    ENUM_CELL(ec_RectToolPrim, 3) \
    ENUM_CELL(ec_Refine, 5) \
    ENUM_CELL(ec_RefMode, 2) \
    ENUM_CELL(ec_RefToolMode, 3) \
    ENUM_CELL(ec_RiserType, 2) \
    ENUM_CELL(ec_RoadGeomType, 3) \
    ENUM_CELL(ec_RoofAutoEdge, 2) \
    ENUM_CELL(ec_RoofGableMode, 2) \
    ENUM_CELL(ec_RoofTipEdge, 2) \
    ENUM_CELL(ec_RoofType, 3) \
    ENUM_CELL(ec_RoundLimit, 2) \
    ENUM_CELL(ec_RoundMode, 3) \
    ENUM_CELL(ec_RulMode, 2) \
    ENUM_CELL(ec_ScaleType, 3) \
    ENUM_CELL(ec_SceneLib, 2) \
    ENUM_CELL(ec_SegFull, 2) \
    ENUM_CELL(ec_SelMode, 3) \
    ENUM_CELL(ec_SillExtrudeType, 2) \
    ENUM_CELL(ec_SingleAll, 2) \
    ENUM_CELL(ec_Slope, 2) \
    ENUM_CELL(ec_SnapAngle, 3) \
    ENUM_CELL(ec_StairBeam, 3) \
    ENUM_CELL(ec_StairPlatf, 4) \
    ENUM_CELL(ec_StairRail, 5) \
    ENUM_CELL(ec_Stairs, 3) \
    ENUM_CELL(ec_StepDeptMode, 2) \
    ENUM_CELL(ec_StepHeightMode, 2) \
    ENUM_CELL(ec_TAngleMode, 3) \
    ENUM_CELL(ec_TArcMode, 3) \
    ENUM_CELL(ec_TCirGeom, 2) \
    ENUM_CELL(ec_TCirMode, 4) \
    ENUM_CELL(ec_TerProjMode, 2) \
    ENUM_CELL(ec_Top, 3) \
    ENUM_CELL(ec_TopoSelMode, 6) \
    ENUM_CELL(ec_TQuadMode, 2) \
    ENUM_CELL(ec_TRectMode, 3) \
    ENUM_CELL(ec_TVecMode, 5) \
    ENUM_CELL(ec_UcsHudMode, 2) \
    ENUM_CELL(ec_UcsMode, 3) \
    ENUM_CELL(ec_UcsType, 4) \
    ENUM_CELL(ec_UV, 2) \
    ENUM_CELL(ec_UvMode, 2) \
    ENUM_CELL(ec_UVRectMode, 4) \
    ENUM_CELL(ec_UVStretchMode, 6) \
    ENUM_CELL(ec_ValAdjust, 2) \
    ENUM_CELL(ec_ValRange, 4) \
    ENUM_CELL(ec_ValType, 3) \
    ENUM_CELL(ec_WallParentType, 2) \
    ENUM_CELL(ec_WallsType, 3) \
    ENUM_CELL(ec_WinAlign, 2) \
    ENUM_CELL(ec_WinDoorType, 2) \
    ENUM_CELL(ec_WindowTopType, 7) \
    ENUM_CELL(ec_WinDrill, 3) \
    ENUM_CELL(ec_WinGeom, 3)

// clang-format on

// What the panels that present a choice by item number show: the class, its
// key, its item count and the popup texts (item 0 first). A panel may list
// fewer texts than items, and one lists more.
struct s_EnumCellDesc {
    // A plain pointer, as are the texts below: the record frees nothing and the strings must
    // outlive it.
    const char* name;
    // The class key, which is what FindEnumCellDesc() is given to find this record.
    uint64_t key;
    // Counts the items of the class, not the popup texts.
    int cnt;
    // Indexed by item number, but only below panelCnt. With cnt 3 and panelCnt 2, item 2 is a
    // known item that has no text here.
    const char* const* panel;
    // The bound for any loop over panel. Using cnt instead would read past the end wherever fewer
    // texts than items are listed.
    int panelCnt;
};

// The 122 enumeration classes in name order.
const s_EnumCellDesc* EnumCellDescs(int& count);
// The record of a class key, or null.
const s_EnumCellDesc* FindEnumCellDesc(uint64_t key);
