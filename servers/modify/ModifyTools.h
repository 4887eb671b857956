#pragma once
// The transform and clone tools of the classic shell: "Move snap", "Rotate
// snap", "Scale snap", "Mirror snap", "Drag & Weight", "Line Magnet",
// "Vector Clone", "Radial Clone" and "Array Clone". Each is a record of the
// shell (host/shell/LwToolRecord.h) with its shape: the object set holds the
// primary layer's selection, the snap set what snapping sees, and every
// build applies the whole edit again from the positions the sets read at
// the first build. Their settings are the option tree's "Modify" set, the
// clone mode "ModifySegFull" and the clone counts.
//
// Bodies: MoveTool.cpp (Move, Vector Clone), RotTool.cpp (Rotate, Radial
// Clone), ScaleTool.cpp, MirrorTool.cpp, ArrayCloneTool.cpp,
// DragWeightTool.cpp, LineMagnetTool.cpp; the panels panel<Tool>.cpp.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "geometry/base/Points.h"
#include "host/shell/LwToolRecord.h"
#include "sdk/HostSdk.h"

class AngleTool;
class ArrayTool;
class Clone;
class DragCurs;
class DragPolys;
class DragToolLeg;
class VectorTool;

// ---- Move snap and Vector Clone: a vector from a pivot to a direction point

struct st_MoveData : LwToolRecord {
    // Move: copies only while Shift made the clone sub-cell "Cloned".
    st_MoveData();
    VectorTool& Vec();
    // Vector Clone always copies, "VectorCloneCount" times.
    bool AlwaysClones() const { return m_alwaysClone; }

    // The vector moves the selection, or writes "Count" copies along it.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    // Move starts its next use moving: "Cloned" 0, "Count" 1.
    void End();

protected:
    st_MoveData(LwViewport& vpt, const LwToolShape& shape, bool alwaysClone);
    void DrawHelpers(Viewport& vpt) override;

private:
    bool m_alwaysClone = false;
};

struct st_VectorCloneData : st_MoveData {
    st_VectorCloneData();
    void End() { LwToolRecord::End(); }
};

// ---- Rotate snap and Radial Clone: a sweep about a centre

struct st_RotData : LwToolRecord {
    st_RotData();
    AngleTool& Ang();
    bool IsRadial() const { return m_radial; }

    // Rotate turns the selection (or copies it with Shift); Radial Clone
    // writes the copies, raised by "Depth" in "3D".
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    st_RotData(LwViewport& vpt, const LwToolShape& shape, bool radial);
    void DrawHelpers(Viewport& vpt) override;

private:
    bool m_radial = false;
};

struct st_RadialCloneData : st_RotData {
    st_RadialCloneData();
};

// ---- Scale snap

struct st_ScaleData : LwToolRecord {
    st_ScaleData();
    VectorTool& Vec();
    // Every selected point scaled about the pivot by "Scale" ("ScaleType":
    // along the line, across K, or in space with K by |Scale|).
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    void DrawHelpers(Viewport& vpt) override;
};

// ---- Mirror snap

struct st_MirrorData : LwToolRecord {
    st_MirrorData();
    VectorTool& Vec();
    Clone* CloneM();
    // The mirrored copy written; with "MirrorClone" 0 the selection is
    // removed once the whole copy was written.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    // The clone object reads the selection's curves and polygons.
    void ReadMesh(st_MeshEditOp* op) override;
    void EndGeometry() override;
    void DrawHelpers(Viewport& vpt) override;
};

// ---- Array Clone

struct st_ArrayCloneData : LwToolRecord {
    st_ArrayCloneData();
    ArrayTool& Arr();
    // A first click on the selection sets each offset still 0 to 1.5 times
    // the selection's extent along that axis.
    int Down(const HostToolEvent* e);
    // The release: the scene's event refreshed as up, and an update asked.
    void Up(const HostToolEvent* e);
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    // The snap set when it changed; the selection once per use.
    void ReadMesh(st_MeshEditOp* op) override;
    // The selection stays read until the end resets the set.
    void EndGeometry() override {}
    void DrawHelpers(Viewport& vpt) override;
};

// ---- Drag & Weight

struct st_DragData : LwToolRecord {
    st_DragData();
    ~st_DragData() override;
    DragToolLeg& Drag();

    // Picks and places the drag handle; every down asks for an update.
    int Down(const HostToolEvent* e);
    int Adjust(const HostToolEvent* e, int handle);
    // The drag committed: the tool reset, the drag sets dropped, the edit
    // applied (test 4).
    void Up(const HostToolEvent* e);
    // Reset and activate always; a drop only while a drag is under way.
    void Event(int code);
    void Draw(HostWireDraw* access);

    // The picked curves and polygons dragged to the handle (weights with
    // Shift), their sources removed once every copy was written.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

    const DragCurs* CurDrag() const { return m_curs.Get(); }
    const DragPolys* PolDrag() const { return m_polys.Get(); }

protected:
    void ReadMesh(st_MeshEditOp* op) override;
    void EndGeometry() override { DropDrag(); }
    void DrawHelpers(Viewport& vpt) override;

private:
    // The drag sets go before the table the curve set lives on.
    void DropDrag();

    Points<double> m_points;
    SObject<DragCurs> m_curs;
    SObject<DragPolys> m_polys;
};

// ---- Line Magnet

struct st_LineMagnetData : LwToolRecord {
    st_LineMagnetData();
    VectorTool& Vec();
    // The selected faces' points within the threshold of the line's upright
    // plane pulled onto it.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    // The threshold: the legacy record's, in scene units.
    static double Threshold();
    // The read positions of the points the last build caught.
    static const DynamicArray<Vec3<double>>& Caught();

protected:
    // The object set decides whether the mesh must be read again.
    bool IsMeshDirty() const override;
    void DrawHelpers(Viewport& vpt) override;
};

// ---- activations: 1 for any interface version but 4, else 0

int Activate_q_MoveTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_RotTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_ScaleTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_MirrorTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_Drag(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_LineMagnetTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_VectorClone(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_RadialClone(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_ArrayClone(int version, HostGlobalFunc* global, void* local, void* serverData);

// ---- panels (panel<Tool>.cpp): a get answers the control's value or null
// (no value now, or an id the panel does not show); a set answers 2 when it
// took the value (options saved, update and redraw asked), 0 otherwise.

HostXPanelID PanelMove(st_MoveData& data);
void* GetMove(void* inst, uint32_t vid);
int SetMove(void* inst, uint32_t vid, void* value);

HostXPanelID PanelRot(st_RotData& data);
HostXPanelID PanelRadialClone(st_RotData& data);
void* GetRot(void* inst, uint32_t vid);
int SetRot(void* inst, uint32_t vid, void* value);

HostXPanelID PanelScale(st_ScaleData& data);
void* GetScale(void* inst, uint32_t vid);
int SetScale(void* inst, uint32_t vid, void* value);

HostXPanelID PanelMirror(st_MirrorData& data);
void* GetMirror(void* inst, uint32_t vid);
int SetMirror(void* inst, uint32_t vid, void* value);

HostXPanelID PanelArrayClone(st_ArrayCloneData& data);
void* GetArray(void* inst, uint32_t vid);
int SetArray(void* inst, uint32_t vid, void* value);

HostXPanelID PanelDrag(st_DragData& data);
void* GetDrag(void* inst, uint32_t vid);
int SetDrag(void* inst, uint32_t vid, void* value);

HostXPanelID PanelLineMagnet(st_LineMagnetData& data);
void* GetLineMagnet(void* inst, uint32_t vid);
int SetLineMagnet(void* inst, uint32_t vid, void* value);
