#pragma once
// A stand-in for the host's polygon-type access and wire drawing: polygons
// of points and tag texts, and tag writers for "CUR2" and "QSUR" polygons in
// the layouts the model writer uses.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Vec.h"
#include "host/mesh/LwPolRead.h"
#include "sdk/HostSdk.h"

namespace fake_type_access {

// One segment of a curve or loop: its points (positions), degree, knots
// and weights (all 1 when empty).
struct SegDesc {
    std::vector<Vec3<double>> pnts;
    int degree = 3;
    std::vector<double> knots;
    std::vector<double> weights;
};

// Clamped uniform knots on [0, 1] for n points of degree p.
std::vector<double> ClampedKnots(int n, int p);

class FakeTypeAccess : public LwPolWrite {
public:
    FakeTypeAccess();
    ~FakeTypeAccess() override;
    FakeTypeAccess(const FakeTypeAccess&) = delete;
    FakeTypeAccess& operator=(const FakeTypeAccess&) = delete;

    const HostPolyTypeAccess* Access() const { return &m_access; }

    // A new polygon over new points at the given positions.
    st_GCorePolygon* AddPolygon(const std::vector<Vec3<double>>& pnts);
    // Moves point i of the polygon.
    void MovePoint(st_GCorePolygon* pol, int i, const Vec3<double>& pos);
    // Drops the last n points of the polygon.
    void DropPoints(st_GCorePolygon* pol, int n);
    int PointCount(st_GCorePolygon* pol) const;

    void SetPolTag(st_GCorePolygon* pol, unsigned id, const char* text) override;
    const char* Tag(st_GCorePolygon* pol, uint32_t id) const;
    // Stores text under id through the long-text rules ("NURB", "NKNT" and
    // "NWGT" continue in their chunk families).
    void SetLongTag(st_GCorePolygon* pol, uint32_t id, const std::string& text);
    // "CHCK" as the number text of value.
    void SetCheck(st_GCorePolygon* pol, int value);

    // A "CUR2" polygon of the segments (points listed per segment).
    st_GCorePolygon* AddCurve(const std::vector<SegDesc>& segs);
    // Tags of a curve over a polygon's points as they stand.
    void TagCurve(st_GCorePolygon* pol, const std::vector<SegDesc>& segs);
    // A flat "QSUR" polygon of loops (outline first), with "CHCK" when check.
    st_GCorePolygon* AddFlat(const std::vector<std::vector<SegDesc>>& loops, bool check = true);
    // A grid "QSUR" polygon: pnts u-major (nu x nv), degrees, knots and
    // weights (all 1 when empty), with "CHCK" when check.
    st_GCorePolygon* AddGrid(int nu, int nv, const std::vector<Vec3<double>>& pnts, int pu, int pv,
                             const std::vector<double>& ku, const std::vector<double>& kv,
                             const std::vector<double>& w = {}, bool check = true);
    // Rewrites the "NKNT" text of a grid polygon.
    void SetGridKnots(st_GCorePolygon* pol, int pu, int pv, const std::vector<double>& ku,
                      const std::vector<double>& kv);

    // How many tag reads the access answered.
    int tagReads = 0;

private:
    struct Pol;
    HostPolyTypeAccess m_access{};
    std::vector<Vec3<double>> m_pnts;
    std::vector<std::unique_ptr<Pol>> m_pols;
    std::unordered_map<const void*, Pol*> m_index;
    Pol* Find(st_GCorePolygon* pol) const;

    static int CountFn(void* data, st_GCorePolygon* pol);
    static st_GCoreVertex* AtFn(void* data, st_GCorePolygon* pol, int i);
    static void PosFn(void* data, st_GCoreVertex* v, float pos[3]);
    static const char* TagFn(void* data, st_GCorePolygon* pol, uint32_t id);
};

// Records what a type draws: polylines of positions.
class WireRecorder {
public:
    WireRecorder();
    HostWireDraw* Draw() { return &m_draw; }
    std::vector<std::vector<Vec3<double>>> lines;

private:
    HostWireDraw m_draw{};
    static void MoveFn(void* data, const double pos[3], int style);
    static void LineFn(void* data, const double pos[3], int type);
};

}  // namespace fake_type_access
