#pragma once
// "add to RariVid": an architectural element modelled as faces of the
// foreground layer stored in one of the seven element libraries (windows to
// furniture). The add-to-library tool marks its placement data; the
// viewports show the shape those marks make; the panel's "add shape" builds
// it once more and stores it through the browser, which asks the name.

#include <cstdint>

#include "host/shell/LwToolRecord.h"
#include "library/ShapeLibrary.h"
#include "sdk/HostSdk.h"
#include "servers/library/InstManager.h"

class AddLibTool;

// The variants of an element library kind: their count, and their names
// (null for kinds without names).
int ArchLibSubtypeCount(int kind);
const char* ArchLibSubtypeName(int kind, int i);

struct st_ARCHLIB : LwToolRecord {
    st_ARCHLIB();
    ~st_ARCHLIB() override;

    AddLibTool& Tool();
    // The shell's down, then the tool's box from the scene.
    int Down(const HostToolEvent* e);
    int Adjust(const HostToolEvent* e, int handle);
    // The tool's mouse-up; build and redraw.
    void Up(const HostToolEvent* e);
    // Drop, deactivate, activate: the tool again in the stored library.
    void Event(int code);
    // Writes nothing: entries are stored by AddShape.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

    // The element built from the layer with the tool's marks, stored through
    // the browser; refused (told) before the tool's first click in a
    // viewport; a shape not built whole or refused is destroyed. Whether one
    // was stored.
    bool AddShape();
    int SlotIndex() const { return m_slotIndex; }
    // The library 0 (windows) to 6 (furniture), wrapped; the tool's buttons
    // follow it.
    void SetSlotIndex(int i);
    // The tool's sub-type, wrapped into the kind's count (0 without any).
    int Subtype() const;
    void SetSubtype(int v);
    void StoreSlots() const;
    void Changed();

    SObject<CShapeLibrary> lib;

protected:
    // The tool's guides and the preview of the element the marks make.
    void DrawHelpers(Viewport& vpt) override;
    void EndGeometry() override;

private:
    LibSlot m_slots[kInstManagerSlots];
    int32_t m_slotIndex = 0;
};

int Activate_q_ArchLib(int version, HostGlobalFunc* global, void* local, void* serverData);

HostXPanelID PanelArchLib(st_ARCHLIB& d);
void* GetARCHLIBPanel(void* inst, uint32_t vid);
int SetARCHLIBPanel(void* inst, uint32_t vid, void* value);
void Btn_addARCHLIB(HostXPanelID panel, uint32_t cid);
void Btn_delARCHLIB(HostXPanelID panel, uint32_t cid);
void Btn_newlibARCHLIB(HostXPanelID panel, uint32_t cid);
void Btn_dellibARCHLIB(HostXPanelID panel, uint32_t cid);
// The "Shape Type" pop-up over the record's browser kind.
int get_subtype_count(void* data);
const char* get_subtype_name(void* data, int i);
