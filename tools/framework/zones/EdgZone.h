#pragma once
// A zone of edges: (element, loop, edge) records of curve segments, surface
// edges and polygon edges, with the topology operations of the selection
// buttons (invert, connect, grow, shrink) over the zone's model. Records
// naming an element or edge the model lacks (a model changed under the
// zone) are skipped by every operation that reads the model.

#include "data_structures/cell/ContCells.h"
#include "tools/framework/zones/Zone.h"

class EdgZone : public Zone {
    CELL_DECLARE_KEYS(Zone, "EdgZone")

    static constexpr int kGrowth = 256;

    // Empty; with all, every edge of the zone's model in element and edge
    // order.
    EdgZone(const EditTool& tool, int index, bool all);

    Zone* Clone() const override;
    // Edge picks only; a curve-segment pick is stored as (item, 0, edge).
    // -1 for another pick or one already stored.
    int AddPick(const GeomPick<double>& pick) override;
    // The record is replaced by the last one; the new count, or -1 when the
    // pick is no edge or not stored.
    int RemPick(const GeomPick<double>& pick) override;
    void Invert() override;
    void Connect() override;
    void Grow() override;
    void Shrink() override;
    int CalcPickUsability(const GeomPick<double>& pick, e_Bool& use) const override;
    bool ExportCP(VectorArray<Vec3<double>, double>& out) const override;
    bool IsSel() const override { return Edges().Count() > 0; }
    void Draw(Vpt<double>& vpt, f_DrawZoneFlag flags, int index) const override;

    // The records of surface kinds (types 2 to 7), or of curves (types 0 and
    // 1), removed; the last record takes each removed one's place.
    void RemSurEtp();
    void RemCurEtp();

    const DynamicArray<EdgTopo>& Edges() const { return m_edges.m_arr; }
    DynamicArray<EdgTopo>& EdgesM() { return m_edges.m_arr; }
    // The record a pick names; false for a pick that is no edge pick.
    static bool PickEtp(EdgTopo& out, const GeomPick<double>& pick);

private:
    // The removals walk from the end, the last record taking each place.
    template <class Pred>
    void RemoveIf(Pred pred);

    DArEtpCell m_edges;
};

template <class Pred>
void EdgZone::RemoveIf(Pred pred) {
    DynamicArray<EdgTopo>& list = EdgesM();
    for (int i = list.Count() - 1; i >= 0; --i)
        if (pred(list[i])) {
            list[i] = list[list.Count() - 1];
            list.ReAlloc(list.Count() - 1);
        }
}
