#pragma once
// The Clone To tools ("Clone To Radial", "Clone To Array", "Clone To Point",
// "Clone To Line", "Clone To Surface"): each record of the classic shell owns
// one clone object (modify/clone/CloneKinds.h) with its library browser and
// sketch tool; the callbacks carry the host's events to the object, every
// build rebuilds all clones from the object's tags and writes them. The
// clone set holds the selection read at the first build of a use; the snap
// set is read again whenever the mesh changed.
//
// Bodies: CloneToTools.cpp (records, callbacks, builds), panelCloneTo.cpp
// (the five panels over one row table; their functions in namespace
// cloneto, beside the Array Clone panel's own GetArray).

#include <cstdint>

#include "foundation/SRef.h"
#include "host/shell/LwToolRecord.h"
#include "library/ShapeLibrary.h"
#include "sdk/HostSdk.h"

class BTool;
class CloneObj;
class CShapeLibrary;

struct st_CloneToData : LwToolRecord {
    enum Kind : int { kRadial, kArray, kPoint, kLine, kSurface, kKindCount };
    // The library entries, in browser order: the 1D, 2D and 3D libraries
    // and "no library"; each kept in its legacy-record block.
    static constexpr int kEntryCount = 4;
    static constexpr int kEntryBlocks[kEntryCount] = {1460, 1492, 1524, 1428};

    st_CloneToData(Kind kind, LwViewport& downVpt);
    ~st_CloneToData() override;

    Kind kind;
    CloneObj* Clone() const { return m_clone.GetM(); }
    CShapeLibrary* Library() const { return m_lib; }
    // The clone object's sketch tool.
    BTool* Sketch() const;

    // The host's callbacks (the shell's frames call these by name).
    int Count() const;
    int Handle(int index, double pos[3]) const;
    int Down(const HostToolEvent* e);
    int Adjust(const HostToolEvent* e, int handle);
    void Up(const HostToolEvent* e);
    // Codes 0 to 2 reset the sketch tool (Clone To Surface 0 to 3).
    void Event(int code);
    // The chosen preset wrapped into its folder, then the clone object.
    void Draw(HostWireDraw* access);
    const char* Build(st_MeshEditOp* op);
    // The snap set freed, the sketch reset, the work UCS kept (not Clone To
    // Surface), the options and library entries saved; the clone set keeps
    // the source.
    void End();

    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

    // The library entry chosen for the source "Type": entry 3 for "Scene",
    // else the one the legacy record names ("Lib Type"), rescanned.
    void SelectLibEntry();
    // The preset index wrapped into the chosen folder's files (only when it
    // holds files).
    void WrapPresetIndex();
    void StoreEntries() const;

protected:
    void ReadMesh(st_MeshEditOp* op) override;

private:
    SObject<CloneObj> m_clone;
    CShapeLibrary* m_lib = nullptr;  // owned by the clone object
    LibSlot m_entries[kEntryCount];
};

struct st_CloneToRadialData : st_CloneToData {
    st_CloneToRadialData();
};
struct st_CloneToArrayData : st_CloneToData {
    st_CloneToArrayData();
};
struct st_CloneToPointData : st_CloneToData {
    st_CloneToPointData();
};
struct st_CloneToLineData : st_CloneToData {
    st_CloneToLineData();
};
struct st_CloneToSurfaceData : st_CloneToData {
    st_CloneToSurfaceData();
};

int Activate_CloneToRadial(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_CloneToArray(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_CloneToPoint(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_CloneToLine(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_CloneToSurface(int version, HostGlobalFunc* global, void* local, void* serverData);

// The panels (panelCloneTo.cpp): a get answers the control's value or null
// (no value now, or an id the panel does not hold); a set answers 2 after a
// change, 0 for an id the panel does not hold.
HostXPanelID PanelCloneTo(st_CloneToData& data);
namespace cloneto {
void* GetRadial(void* inst, uint32_t vid);
int SetRadial(void* inst, uint32_t vid, void* value);
void* GetArray(void* inst, uint32_t vid);
int SetArray(void* inst, uint32_t vid, void* value);
void* GetClone(void* inst, uint32_t vid);
int SetClone(void* inst, uint32_t vid, void* value);
void* GetSpray(void* inst, uint32_t vid);
int SetSpray(void* inst, uint32_t vid, void* value);
void BtnLineCloneCloseClickFunc(HostXPanelID panel, uint32_t cid);
void BtnLineCloneUndoClickFunc(HostXPanelID panel, uint32_t cid);
}  // namespace cloneto
