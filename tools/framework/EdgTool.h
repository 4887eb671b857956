#pragma once
// The edge-picking edit tool of the edge tools (divide, minimise, join and
// explode edges, flat patch): its zones are edge zones, and its option set
// "Select" says whether curve edges ("CurEdg") and surface and polygon
// edges ("SurEdg") are picked. A switch that is not bound counts as on.

#include "tools/framework/zones/EdgZone.h"
#include "tools/framework/EditTool.h"

class EdgSelect : public HCell {
    CELL_DECLARE_KEYS(HCell, "EdgSelect")
    static Cell* Create() { return new EdgSelect; }

    enum : int { kCurEdg = 0, kSurEdg = 1 };

    EdgSelect() { EdgSelect::AllocTags(); }
    ~EdgSelect() override;
    // The two forwarding tags, while the set has at most one tag.
    void AllocTags() override;
    void DefaultTags() override {}

    // Binds the switch to the outside option tag and registers it among
    // that tag's dependants, so a change reaches the tool; an earlier binding
    // is undone first.
    void SetCurEdg(Tag& option) { Bind(kCurEdg, option); }
    void SetSurEdg(Tag& option) { Bind(kSurEdg, option); }
    void ReleaseCurEdg() { Release(kCurEdg); }
    void ReleaseSurEdg() { Release(kSurEdg); }
    bool IsCurEdg() const { return IsOn(kCurEdg); }
    bool IsSurEdg() const { return IsOn(kSurEdg); }

private:
    void Bind(int tag, Tag& option);
    void Release(int tag);
    bool IsOn(int tag) const;
};

class EdgTool : public EditTool {
    CELL_DECLARE_KEYS(EditTool, "EdgTool")

    static constexpr int kTagSelect = 6;

    EdgTool() { EdgTool::AllocTags(); }
    explicit EdgTool(Nurbs<double>& model) : EditTool(model) { EdgTool::AllocTags(); }
    explicit EdgTool(GObj& obj) : EditTool(obj) { EdgTool::AllocTags(); }
    static EdgTool* Create() { return new EdgTool; }

    // The edit tool's tags and then "Select"; with exactly six only
    // "Select"; with more nothing.
    void AllocTags() override;
    // The selection buttons, then the stair parameter buttons of wraps.
    using EditTool::AllocToolButtons;
    void AllocToolButtons(Wraps* wraps) {
        AllocToolButtons();
        AllocParamButtons(wraps);
    }
    // A new edge zone for a pick no zone of the group takes.
    int AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& use, int growth) override;
    // Every zone inverts; a group without zones gets one of every edge
    // (nothing without a model to walk).
    void InvertZones() override;
    // Curve segments with "CurEdg", surface and polygon edges with "SurEdg".
    uint32_t PickMask() const override;
    // With "SurEdg" the whole surfaces and polygons, to chain from.
    uint32_t PickMaskCtrl() const override;

    // A dirty tool drops the curve edges when "CurEdg" is off and the
    // surface edges when "SurEdg" is off, then refreshes as an edit tool.
    void Refresh() override;

    const EdgSelect* Select() const;
    EdgSelect* SelectM();
};
