#pragma once
// The instance commands: "Freeze Instance" replaces the selected instance
// polygons of the foreground layer by their shapes' geometry; "Instance
// Data" writes the placements of every instanced shape of the selected
// layers to a text file; "Instance Lwo" saves every such shape as an object
// file of its own. What they share: the distinct instances of a set and
// the names of instances whose shape cannot be read.

#include <string>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "geometry/polys/ShpInst.h"
#include "sdk/HostSdk.h"

class LwElements;

// Command activations: 1 for an interface version other than 3, else 0
// whatever happens.
int Activate_FreezeInst(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_ExportInstData(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_ExportInstLwo(int version, HostGlobalFunc* global, void* local, void* serverData);

// The commands' mesh edits keep the user's selection; an edit ends applied
// (0) or dropped.
inline constexpr int kInstEditUser = 1;
inline constexpr int kInstEditApply = 0;
inline constexpr int kInstEditDrop = 1;

// The distinct shapes of instances, in order of first appearance, and per
// distinct shape the indices of its instances in the list given.
struct InstanceGroups {
    Container<ShpInst> distinct;
    Container<DynamicArray<int>> members;
    // Each instance joins the last distinct one that names its shape
    // (ShpInst::IsEqual), else starts one.
    void Add(const Container<ShpInst>& list);
};

// The shape instances of the host's "SHP3" polygons: the selected ones of
// the primary layer, or all of the active layers.
void ReadHostInstances(Container<ShpInst>& out, LwElements& es, st_MeshEditOp* op, bool selectedPrimary);

// "folder/part" of instances, for a message: at most a few hundred
// characters, then "...".
class InstanceNames {
public:
    void Add(const ShpInst& inst);
    int Count() const { return m_count; }
    const char* Text() const { return m_text.c_str(); }

private:
    std::string m_text;
    int m_count = 0;
};
