#pragma once
// "Instance Manager": the selected instance polygons of the foreground layer
// turned by quarter turns inside their footprint, mirrored, and exchanged
// for the file chosen in the panel's browser (windows, doors, fences,
// columns, shingles, elements, furniture). Every build replaces the
// selected instances by new ones, written before the old ones go.

#include <cstdint>

#include "foundation/Container.h"
#include "geometry/polys/ShpInst.h"
#include "host/shell/LwToolRecord.h"
#include "library/ShapeLibrary.h"
#include "sdk/HostSdk.h"

class Shape3D;

// Legacy record: the chosen slot's index and the seven slots' blocks.
inline constexpr int kInstManagerSlotIndex = 976;
inline constexpr int kInstManagerSlots = 7;
inline constexpr int kInstManagerBlock0 = 980;
inline constexpr int kInstManagerFirstKind = 3;

// The seven element libraries' slots read from the legacy record (each
// with its own kind whatever the record holds) and a new browser over them
// rooted at the preset folder over elems, at the stored library (wrapped);
// that library's index. StoreElementLibs writes them back.
int IniElementLibs(SObject<CShapeLibrary>& lib, LibSlot (&slots)[kInstManagerSlots], Elements* elems);
void StoreElementLibs(const LibSlot (&slots)[kInstManagerSlots], int index);

// An instance turned rotations quarter turns about K within its own
// footprint (O moves to the far end of I, the new I is the old J, the new J
// the old I reversed, the sizes along I and J exchange), then mirrored
// along I and along J keeping its footprint.
void TurnInstance(ShpInst& inst, int rotations, bool flipH, bool flipV);
// A copy of inst showing shape (its kind, folder and file) when the shape's
// reference points are as many as inst's extra points, sizes taken from the
// shape by kind (fences their height, columns width and height, front-only
// windows and doors their depth); null when the counts differ.
ShpInst* RetargetInstance(const ShpInst& inst, const Shape3D& shape);

struct st_InstManagerData : LwToolRecord {
    st_InstManagerData();
    ~st_InstManagerData() override;

    // The selected instances replaced by turned, mirrored and re-targeted
    // ones; nothing without instances, files or a readable chosen file.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

    // The browser's slots and the chosen slot written into the record.
    void StoreSlots() const;
    int SlotIndex() const;
    void SetSlotIndex(int i);
    // A panel change: build and redraw.
    void Changed();
    // The buttons: one quarter turn more (modulo 4), a mirror on or off.
    void Rotate90();
    void FlipH();
    void FlipV();

    SObject<CShapeLibrary> lib;
    int32_t rotations = 0;
    int32_t flipH = 0;
    int32_t flipV = 0;

protected:
    // The next selection re-targets the browser again.
    void EndGeometry() override;

private:
    LibSlot m_slots[kInstManagerSlots];
    int32_t m_slotIndex = 0;
    bool m_retarget = true;
};

int Activate_InstManager(int version, HostGlobalFunc* global, void* local, void* serverData);

HostXPanelID PanelInstManager(st_InstManagerData& d);
void* GetInstManager(void* inst, uint32_t vid);
int SetInstManager(void* inst, uint32_t vid, void* value);
// The three buttons: "Rotate 90", "Flip Horizontal", "Flip Vertical".
void BtnInstRotate(HostXPanelID panel, uint32_t cid);
void BtnInstFlipH(HostXPanelID panel, uint32_t cid);
void BtnInstFlipV(HostXPanelID panel, uint32_t cid);
