#pragma once
// The point sketcher with a coordinate system. Least: the first click places
// the tool system at the snapped point and phases the tool; the point and
// axis handles come with the point tools.

#include "tools/sketch/CsTool.h"

class PointCsTool : public CsTool {
    CELL_DECLARE_KEYS(CsTool, "PointCsTool")
    static Cell* Create() { return new PointCsTool; }

    // -1 the point alone; 0 with the axis handle.
    explicit PointCsTool(int mode = -1) : m_mode(mode) {}
    ~PointCsTool() override = default;

    int Mode() const { return m_mode; }
    // The system at the snapped point, "Phase" 1 (no dirty mark) and the
    // tool ray along the first axis.
    void FirstMouseClick(BEvent& event, BScene& scene) override;

private:
    int32_t m_mode = -1;
};
