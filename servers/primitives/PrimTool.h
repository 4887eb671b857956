#pragma once
// The shell of the primitive tools (line, rectangle, arc, circle, polygon,
// box, arc section, cylinder, sphere, pipe, rectangle UV): the older tool
// style's record with what they add to it. Each tool's record derives it,
// sets up its sketch tool in its constructor (the tags bound to the global
// options last) and supplies its build and its drawing helpers; presses,
// drags, notices, counts, handles, draws, builds and the end are the record
// base's, in the shape the parts give (LwToolShape::ObjectModel with the
// shell's draw flags and the end's UCS and materials by kKeepUcs, kKeepMat).
//
// The record base's engine over the edit set is the tool's edit object (its
// curves, polygons and volumes are what a new primitive meets); the engine
// over the snap set is the one the scene snaps through.

#include <cstdint>

#include "foundation/SRef.h"
#include "host/shell/LwToolRecord.h"
#include "library/ShapeLibrary.h"

class CsTool;
class Curs;
class GObj;
class Polys;
class ShapeLibCorn;
class Tag;

class PrimToolRecord : public LwToolRecord {
public:
    // What a record holds beside the sets, the engines and the sketch tool.
    enum : uint32_t {
        kCurs = 1,       // the found loops and the last build's curves (drawn tools)
        kPolys = 2,      // a polygon set over the edit set (polygon tool)
        kShapeLib = 4,   // a shape-library browser (rectangle and box tools)
        kKeepUcs = 8,    // the end leaves the scene's UCS as it was
        kKeepMat = 16,   // the end keeps the edit set's materials (box tool)
        kEditSnap = 32,  // the scene snaps through the engine over the edit set (rectangle UV tool)
    };
    // The draw flags of the sketch tool: handles and buttons, no values.
    static constexpr f_ToolDrawFlag kDrawFlags = f_ToolDraw_Hnd | f_ToolDraw_Buttons;
    static_assert(kDrawFlags == 5);

    PrimToolRecord(CsTool* tool, LwViewport& downVpt, uint32_t parts);
    ~PrimToolRecord() override;

    CsTool& Sketch();
    const CsTool& Sketch() const;
    // The edit object over the edit set.
    GObj& Obj();
    // The engine the scene snaps through.
    const CSnap* SceneSnap() const override;

    // The key of the last press: bit 0 of the scene event's keys.
    static bool AdjustKey();

    SObject<Curs> bgLoops;
    SObject<Curs> curs;
    SObject<Polys> polys;
    SObject<CShapeLibrary> shapeLib;

    // With presets in the browser: its chosen index wrapped into the preset
    // count and stored back; whether that preset is valid.
    bool IsChosenPresetValid();

protected:
    // The reading when the snap set is out of date: the snap set from the
    // layers snapping asks for, the edit set from the primary layer's
    // selected polygons, the snap topology without UVs, then the edit
    // object's curves and volumes with UVs, or the polygon set's faces;
    // with kCurs the regions of the edit object's curves into bgLoops.
    void ReadMesh(st_MeshEditOp* op) override;
    // The end's steps before the sets are emptied: the polygon set, the edit
    // object's geometry, the browser's selections stored.
    void EndGeometry() override;

    // The shape-library browser over the edit set and the preset folder,
    // with one kind per legacy library block (their selections live there),
    // switched to kind with its folders and files listed.
    void IniShapeLib(const int* blocks, int count, int kind);
    // The browser's selections written back into the legacy record.
    void StoreShapeLibSlots();

private:
    uint32_t m_parts;
    SObject<ShapeLibCorn> m_corn;
    LibSlot m_slots[4];
    const int* m_slotBlocks = nullptr;
    int m_slotCount = 0;
};

// ---- option tree access for the tools' set-ups and drawing

// Tag i of the option tree; null without a tree.
Tag* OptTreeTag(int i);
// Tag i of the option tree's set at opt; null without a tree or a set there.
Tag* OptSetTag(int opt, int i);
// The integer of tag i of the set at opt read as a switch; false without one.
bool OptSetFlag(int opt, int i);
// Binds a sketch tag and an option tag both ways (the sketch takes the
// option's value); nothing when either is missing.
void ConnectOpt(Tag* mine, Tag* opt);
// A row of type-3 buttons of size 0 on the sketch, from column 1 on, each
// setting tag to its value (0, 1, 2, ...).
void AddValueButtons(CsTool& tool, int row, Tag* tag, const char* const* labels, int count);
