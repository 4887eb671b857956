#pragma once
// The point sketchers: the plain point tool (one handle a click places and a
// drag moves), the point with its coordinate system (a point handle and, in
// mode 0, an axis handle one unit along the first axis) and the passive
// adjust tool of the shingles tool.

#include <cstdint>

#include "foundation/SRef.h"
#include "tools/framework/BTool.h"
#include "tools/framework/CsHnd.h"
#include "tools/sketch/cs/CsTool.h"

// Mouse answers of the sketch tools.
inline constexpr int kMouseFirstClick = 6;
inline constexpr int kMouseNextClick = 7;
inline constexpr int kMouseMoved = 8;
inline constexpr int kMousePointUp = 9;

class PointTool : public BTool {
    CELL_DECLARE_KEYS(BTool, "PointTool")
    static PointTool* Create() { return new PointTool; }

    PointTool() = default;
    ~PointTool() override;

    // Destroys the handle, then the base reset.
    void Reset() override;
    // The fixed axes and false: the tool has no system of its own.
    bool CalcToolRCSys(CSys<double>& cs) override;
    // The handle exists.
    bool IsPhased() const override { return m_hnd.Get() != nullptr; }
    // The handle, when the counter equals first.
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& state, int first) const override;

    // With a current handle it moves to the snapped point (7); otherwise a new
    // handle there becomes current (6).
    int MouseDown(BEvent& event, BScene& scene) override;
    // Buttons first; then the current handle follows the snapped point.
    int MouseMove(BEvent& event, BScene& scene) override;
    int MouseUp(BEvent& /*event*/, BScene& /*scene*/) override { return kMousePointUp; }

    const HndLeg* Hnd() const { return m_hnd.Get(); }

private:
    SObject<HndLeg> m_hnd;
};

using e_PointCsMode = int32_t;

class PointCsTool : public CsTool {
    CELL_DECLARE_KEYS(CsTool, "PointCsTool")
    static PointCsTool* Create() { return new PointCsTool; }

    static constexpr int32_t kPointHndNumber = 4;
    static constexpr int32_t kAxisHndNumber = 0;

    PointCsTool() : m_mode(-1) {}
    explicit PointCsTool(e_PointCsMode mode) : m_mode(mode) {}
    ~PointCsTool() override;

    // Puts the axis handle one unit along the first axis when the tool is
    // dirty and phased.
    void Refresh() override;
    void Reset() override;
    void Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) override;
    // The point handle, the axis handle, the pivot and the depth handle.
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& state, int first) const override;
    // 8 always; a dragged point handle moves the system's origin, a dragged
    // axis handle turns its first axis.
    int MouseMove(BEvent& event, BScene& scene) override;

    bool IsPivotHnd() const override { return m_point.Get() != nullptr; }
    void FirstMouseClick(BEvent& event, BScene& scene) override;
    void NextMouseClick(BEvent& event, BScene& scene) override;
    const HndLeg* PivotHnd() const override { return m_point.Get(); }

    e_PointCsMode Mode() const { return m_mode; }
    const CsHnd* PointHnd() const { return m_point.Get(); }
    const CsHnd* AxisHnd() const { return m_axis.Get(); }
    CsHnd* AxisHndM() { return m_axis.GetM(); }

private:
    e_PointCsMode m_mode;
    SObject<CsHnd> m_point;
    SObject<CsHnd> m_axis;
};

// Keeps the base tags and handle drags and records two outside values at
// every click; places nothing itself.
class AdjustTool : public CsTool {
    CELL_DECLARE_KEYS(CsTool, "AdjustTool")
    static AdjustTool* Create() { return new AdjustTool; }

    AdjustTool() = default;
    ~AdjustTool() override = default;

    // clicked := 0, then the plain tool reset: the system and the base
    // handles survive.
    void Reset() override;
    bool CalcToolRCSys(CSys<double>& cs) override;
    int MouseMove(BEvent& event, BScene& scene) override;

    bool IsPivotHnd() const override { return false; }
    void FirstMouseClick(BEvent& event, BScene& scene) override;
    void NextMouseClick(BEvent& event, BScene& scene) override;
    const HndLeg* PivotHnd() const override { return CurHnd(); }
    void DrawHelpers(Vpt<double>& /*vpt*/) {}

    // The embedding tool links the two values it wants recorded (null: none).
    void LinkValues(const double* first, const double* second) {
        m_first = first;
        m_second = second;
    }
    int32_t Clicked() const { return m_clicked; }
    double RecordedFirst() const { return m_recFirst; }
    double RecordedSecond() const { return m_recSecond; }
    int32_t HndIndex() const { return m_hndIndex; }

private:
    void Record();

    int32_t m_clicked = 0;
    double m_recFirst = 0.0;
    double m_recSecond = 0.0;
    int32_t m_hndIndex = 0;
    const double* m_first = nullptr;
    const double* m_second = nullptr;
};
