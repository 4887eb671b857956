#pragma once
// The road marking tools of the classic shell (host/shell/LwToolRecord.h):
// "CrossWalk", a crossing between two clicked kerb points, and "Road
// Lines", the selected NURBS curves replaced by their markings. Both keep
// their settings in the legacy record (bytes 2740..2872 and the offset
// error at 480), read by the rules of their panel rows (MarkRow) and built
// by objects/' GObj::buildCrossWalk and GObj::buildRoadLines.
//
// Bodies: CrossWalkTool.cpp, RoadLinesTool.cpp, MarkingShared.cpp (the
// rows' rules, the messages); panels panelCrossWalk.cpp, panelRoadLines.cpp.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/Vec.h"
#include "host/shell/LwToolRecord.h"
#include "host/shell/ToolPanel.h"
#include "objects/gobj/GObj.h"
#include "sdk/HostSdk.h"

struct OptLeg;
class VectorTool;

// ---- the settings: one row a panel control over the legacy record

namespace markrows {

// How a row's bytes are held wherever they are read or set: a choice wraps
// by its count, a switch is 0 or 1, a size is a double of at least 0, a
// signed length any finite double; a double that is not finite reads as
// the record's default. kNone rows hold no legacy value (the panel's own).
enum class Kind : uint8_t { kNone, kChoice, kSwitch, kSize, kSigned };

struct MarkRow {
    toolpanel::PanelRow row;
    int at = -1;  // byte offset in the legacy record
    Kind kind = Kind::kNone;
    int count = 0;                           // a choice's items
    const char* const* items = nullptr;      // a choice's names, null-ended
    bool (*shown)(const OptLeg&) = nullptr;  // null: always shown
};

// The panel rows of a row table, for toolpanel::PanelTables.
template <std::size_t N>
struct RowList {
    toolpanel::PanelRow rows[N];
};
template <std::size_t N>
constexpr RowList<N> RowsOf(const MarkRow (&marks)[N]) {
    RowList<N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out.rows[i] = marks[i].row;
    return out;
}

// The row of vid in rows; null without one.
template <std::size_t N>
const MarkRow* RowOf(const MarkRow (&rows)[N], uint32_t vid) {
    for (const MarkRow& r : rows)
        if (r.row.id == vid)
            return &r;
    return nullptr;
}

// The value of a row held by its rules (the record's default while there is
// no record).
int LegInt(const MarkRow& r);
double LegDouble(const MarkRow& r);
// The panel's value of a legacy row: null while it is not shown.
void* RowGet(const MarkRow& r);
// A set of a legacy row by its rules; false for a value refused (not
// finite, no record).
bool RowSet(const MarkRow& r, const void* value);
// The same for any row of a table: "Sketch Color" too (the option tree's,
// stored modulo 13); rows of their own (kNone) answer null or false.
void* MarkGet(const MarkRow& r);
bool MarkSet(const MarkRow& r, const void* value);

// The hints of a row table: the sketch colour popup, every choice's items
// and a divider after each control of dividers, ended.
std::vector<HostXPanelHint> RowHints(const MarkRow* rows, std::size_t n, const uint32_t* dividers,
                                     std::size_t nd);
// The view panel of a row table over rec, with its hints.
template <std::size_t N, std::size_t D>
HostXPanelID OpenRowPanel(LwToolRecord& rec, const MarkRow (&rows)[N], const uint32_t (&dividers)[D],
                          const toolpanel::PanelTables<N>& tables, HostXPanelGetFunc* get,
                          HostXPanelSetFunc* set) {
    const std::vector<HostXPanelHint> hints = RowHints(rows, N, dividers, D);
    return toolpanel::OpenPanel(rec, tables.controls, tables.data, get, set, hints.data());
}

}  // namespace markrows

// ---- the limits told to the user

// Tells the user why a build made fewer pieces than asked (GObj's piece
// budget, or a pattern without a step), once while the cause stays the
// same: last holds the cause told before. A refused write is the build's
// error, not told here.
void TellMarkingCut(GObj::MarkingCut cut, GObj::MarkingCut& last);

// ---- CrossWalk: a crossing from the pivot to the direction point

struct st_CrossWalkData : LwToolRecord {
    // The vector sketcher in "Mode" 2 with its default buttons.
    st_CrossWalkData();
    VectorTool& Vec();
    const VectorTool& Vec() const;

    // The shell's drag, then the surface normal under the handle dragged
    // (zero without a snapped geometry).
    int Adjust(const HostToolEvent* e, int handle);
    // The markings between the two handles once both are placed.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

    Vec3<double> startNormal;
    Vec3<double> endNormal;
    GObj::MarkingCut lastCut = GObj::MarkingCut::kNone;

protected:
    // The arrow, the distance ("Show Dimensions") and, aligning to the
    // sidewalk out of "zebra", each end's normal one grip long.
    void DrawHelpers(Viewport& vpt) override;
};

// ---- Road Lines: the selected curves of the primary layer marked

struct st_RoadLinesData : LwToolRecord {
    st_RoadLinesData();
    // Every build marks the curves read (in the sketch colour) and removes
    // the ones that got a marking once everything is written.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    // The shell's end, then built cleared.
    void End();

    int built = 0;
    GObj::MarkingCut lastCut = GObj::MarkingCut::kNone;

protected:
    // The selected "CUR2" polygons of the primary layer, the engine's curves.
    void ReadMesh(st_MeshEditOp* op) override;
    void EndGeometry() override;
    void DrawBefore(Viewport& vpt) override;
};

// "max offset error" below a tenth of the current pixel is raised to it.
double RoadLinesMinOffsetErr();

// ---- activations: 1 for any interface version but 4, else 0

int Activate_q_CrossWalk(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_RoadLines(int version, HostGlobalFunc* global, void* local, void* serverData);

// ---- panels

HostXPanelID PanelCrossWalk(st_CrossWalkData& data);
void* GetCrossWalk(void* inst, uint32_t vid);
int SetCrossWalk(void* inst, uint32_t vid, void* value);
HostXPanelID PanelRoadLines(st_RoadLinesData& data);
void* GetRoadLines(void* inst, uint32_t vid);
int SetRoadLines(void* inst, uint32_t vid, void* value);
