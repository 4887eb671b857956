#pragma once
// The parametric object that carries its own boolean options: after the
// object-model tags, "BoolOpt" (a BoolObjOpt: the mode and whether the
// result's coplanar faces are merged). The box, cylinder, sphere, arc
// section, pipe, wall and roof objects stand on it.

#include "objects/gobj/GObj.h"
#include "options/OptLeg.h"

class BoolObjOpt;

class BoolObj : public GObj {
    CELL_DECLARE_KEYS(GObj, "BoolObj")
    // Built over an element set by its kinds, never by name.
    static Cell* Create() { return nullptr; }

    explicit BoolObj(Elements& elems);

    // With no tag the object-model tags and then "BoolOpt"; with only one,
    // "BoolOpt"; with more, nothing (a kind's own tags are there already).
    void AllocTags() override;
    // "BoolOpt"'s defaults, then "UV"'s.
    void DefaultTags() override;
    void Refresh() override {}
    void Draw(Vpt<double>& /*vpt*/, const CSys<double>* /*cs*/) override {}
    void WriteModifier(BWrap& /*wrap*/, double /*value*/) override {}

    // The boolean options, or null when the tag is missing or holds
    // another cell.
    BoolObjOpt* BoolOptM();

    static constexpr int kTagUv = 0;
    static constexpr int kTagBool = 1;

protected:
    // The cell of tag i when tag i is a Tag, else null.
    const Cell* TagCellC(int i) const;
    Cell* TagCellM(int i);
    // The options of the "UV" tag's UV set; the defaults without one.
    st_UV_OPTIONS TagUvOptions() const;
    // When dirty: the tool and the tags refreshed (the boolean base
    // refreshes nothing of its own, so this clears the mark) and the
    // geometry dropped; true then, for the kind to build anew.
    bool RefreshTagsDropGeom();
    // The built faces with their UV maps, then the surfaces, to the element
    // set (WriteModel); nothing without geometry or set.
    void WriteGeom();
};
