#pragma once
// The chain sketcher: the user clicks point after point on the work UCS and
// the points become a polyline, a curve through control points or an
// interpolating spline, open or closed. Owners embed one, bind some of its
// tags to their own options, add the buttons they want and read the chain
// back through the exports at build time.
//
// Bodies by operation: NetToolTags.cpp (tags, binders, life cycle, refresh,
// closing), NetToolMouse.cpp (mouse protocol, point editing, panel values),
// NetToolHnds.cpp (width and tangent handles, constraints, buttons),
// NetToolExport.cpp (exports and curves), NetToolDraw.cpp (helpers drawing
// and step snapping of the last segment).

#include "foundation/ObjectArray.h"
#include "geometry/base/Points.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/NurbsCurve.h"
#include "options/OptSet.h"
#include "tools/sketch/cs/CsTool.h"
#include "tools/sketch/net/NetPnt.h"

class ChainToolOpt;
class CSnap;
class ValType;

// Asks a chain to close itself.
class NetTool_Close : public OptMsgCell {
    CELL_DECLARE_KEYS(Cell, "NetTool_Close")
    static Cell* Create() { return new NetTool_Close; }
};

// Asks a chain to delete its current (else its last) point.
class NetTool_DeleteLast : public OptMsgCell {
    CELL_DECLARE_KEYS(Cell, "NetTool_DeleteLast")
    static Cell* Create() { return new NetTool_DeleteLast; }
};

class NetTool : public CsTool {
    CELL_DECLARE_KEYS(CsTool, "NetTool")
    static NetTool* Create() { return new NetTool; }

    // clang-format off
    enum : int {
        kUcsChain = CsTool::kTagCount,
        kLineType,
        kSmoothEnds,
        kSide,
        kWidth,
        kLocked,
        kStart,
        kEnd,
        kTangent,
        kDist,
        kAngle,
        kPoints,
        kToolValType,
        kRadius,
        kPlatform,
        kNetTagCount
    };
    // clang-format on

    // Ends within this distance in every axis close the chain.
    static constexpr double kLockTol = 1e-10;

    NetTool();
    ~NetTool() override;

    // ---- tags and life cycle (NetToolTags.cpp)

    void AllocTags() override;
    void DefaultTags() override;
    void Refresh() override;
    void Reset() override;
    // Close and DeleteLast messages; anything else is ignored.
    SSlave<Cell> ProcessObj(const Cell& message) override;
    bool IsUcsTool() const override { return Int(kUcsChain) != 0; }
    // The chain of a chain pattern (BasePattern::IsChain): phased, closed as
    // the pattern is, its line type, its points at their world positions and
    // its weights. False, the chain untouched, for a link that reads null, a
    // pattern of another kind or a tool without its frame (no work UCS).
    bool AllocFromPattern(const SSlave<BasePattern<double>>& pattern) override;
    // The global "Line" option set the unbound tags fall back to; null
    // without a tree.
    static ChainToolOpt* GlobalLineOptM();
    bool IsPivotHnd() const override;
    const HndLeg* PivotHnd() const override;
    void WorkUcsOriginModif(const Vec2<double>& offset) override;

    // Forwarding tags: a bound tag is released first; the chain registers
    // among the target's dependants.
    void SetLineType(Tag& tag) { BindExTag(kLineType, tag); }
    void SetSide(Tag& tag) { BindExTag(kSide, tag); }
    void SetWidth(Tag& tag) { BindExTag(kWidth, tag); }
    void SetPlatform(Tag& tag) { BindExTag(kPlatform, tag); }
    void ReleaseLineType() { ReleaseExTag(kLineType); }
    void ReleaseSide() { ReleaseExTag(kSide); }
    void ReleaseWidth() { ReleaseExTag(kWidth); }
    void ReleasePlatform() { ReleaseExTag(kPlatform); }
    bool IsBound(int tag) const;

    // Buttons an owner asks for.
    void IniUcsChain(bool ucsChain);
    void IniTangent();
    void IniStartEnd();
    void IniLeftCentRight(Tag& tag);
    void IniModeDim(ChainToolOpt& opt);

    void ResetHandles();

    // The global "AutoLock" option (on without a tree).
    static bool IsAutoLockOn();
    bool IsLockable() const;
    void Close();
    // On the first press of an unplaced chain: when snap picks a curve at
    // the scene's event, the picked segment becomes the chain (phase 1,
    // its control points and weights, closed with it) and its knot vector
    // the picked one; mode gets 0 for a two-point segment, else 1. False,
    // nothing changed, otherwise (NetToolPick.cpp).
    bool FirstMousePick(BScene& scene, Tag& mode, CSnap& snap);
    void LockUnLock();

    // The line type: the bound tag, else the global "Line" option's.
    int LineType() const;
    // An owner that sets "ToolValType" itself (the pipe: weights for its
    // curve rail, radii for its round one) keeps it: the refresh no longer
    // sets it from the line type.
    void KeepValType(bool keep) { m_keepValType = keep; }
    bool IsValTypeKept() const { return m_keepValType; }
    bool SmoothEnds() const;
    // Whether the chain behaves as tied to the work UCS ("UcsChain" or the
    // global UCS).
    bool IsUcsChainOrGlobal() const;

    int PntCount() const;
    const NetPnt* Pnt(int i) const;
    NetPnt* PntM(int i);
    // World position of point i's handle (its "Pos" without a handle).
    Vec3<double> PntPos(int i) const;
    double DistanceLast() const;
    // The angle at the second-last point in the work-UCS plane; -1 when a leg
    // is zero.
    double AngleLast() const;

    // Tag cells for writing after their dependants are marked. "Dist" and
    // "Angle" are read-outs of the chain: writing them marks only their
    // dependants, since a dirty mark of their own would move the last point
    // by the stale value at the next refresh.
    Cell* DistDirtSynap() { return SynapM(kDist); }
    Cell* AngleDirtSynap() { return SynapM(kAngle); }
    DblCell* RadiusDirtSynap();
    ContNetPnt* PointsDirtSynap();

    // ---- mouse and point editing (NetToolMouse.cpp)

    void FirstMouseClick(BEvent& event, BScene& scene) override;
    void NextMouseClick(BEvent& event, BScene& scene) override;
    int MouseHover(BEvent& event, BScene& scene) override;
    // 8, always.
    int MouseMove(BEvent& event, BScene& scene) override;
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& id, int mode) const override;

    int AddPnt(const Vec3<double>& p);
    void DeletePnt();
    int FindPntI() const;
    void ChangeIndex(int i);
    void ChangePos(const Vec3<double>& p);
    void RefreshNewPnt(bool on, const Event<double>& event);

    // Panel values; a value that is not finite changes nothing, a length
    // beyond the model's range is refused with a message.
    void ChangeDistance(double d);
    void ChangeAngle(double a);
    void ChangeValue(double v);
    // Shared panel buffers: for the host thread only, each call overwrites
    // what the previous call of the same accessor handed out. Null where the
    // value does not apply: fewer points, or (the angle) a segment of no
    // length at the second-last point.
    double* DistanceMP();
    double* AngleMP();
    int* ChainI_MP();
    double* GetActiveHndValueP();

    // The pending insertion, when there is one.
    bool PendingInsert(int& index, Vec3<double>& pos) const;
    const NurbsCurve<double>* AddCur() const { return m_addCur.Get(); }
    const BKnot<double>* PickedKnot() const { return m_pickedKnot.Get(); }

    // ---- handles, buttons and constraints (NetToolHnds.cpp)

    void RefreshLockHndsContr();
    void RefreshWidthHnd();
    void RefreshTangentHnds();
    const CsHnd* WidthHnd() const { return m_widthHnd.Get(); }
    int TangentHndCount() const { return m_tanHnds.Count(); }
    const HndLeg* TangentHnd(int i) const { return m_tanHnds[i]; }
    bool IsTangentsShown() const;
    UcsBut* UcsButM() { return m_ucsBut.Get(); }
    UcsBut* StartButM() { return m_startBut.Get(); }
    UcsBut* EndButM() { return m_endBut.Get(); }
    UcsBut* TangentButM() { return m_tanBut.Get(); }

    // ---- export and curves (NetToolExport.cpp)

    using V3Arr = VectorArray<Vec3<double>, double>;
    using V4Arr = VectorArray<Vec4<double>, double>;
    bool ExportChain(V3Arr& pnts, DynamicArray<double>* vals, V3Arr* unused, V3Arr* tangents) const;
    bool ExportChainCS(V3Arr& pnts, DynamicArray<double>* vals, V3Arr* unused, V3Arr* tangents);
    bool ExportChainCS(V4Arr& pnts, SObject<V3Arr>& dirs);
    bool ExportChainOffset(V3Arr& pnts, DynamicArray<double>& vals, V3Arr& norms, double offset,
                           bool extend) const;
    bool ExportChainOffsetCS(V3Arr& pnts, DynamicArray<double>& vals, V3Arr& norms, double offset,
                             bool extend);
    NurbsCurve<double>* CalcCurve(Points<double>& table, const int& lineType, e_p degree, bool smooth) const;
    void RefreshAddCur();

    // ---- drawing and steps (NetToolDraw.cpp)

    void DrawHelpers(Vpt<double>& vpt, bool adjustKey, bool dist, bool angle, bool values, bool ids,
                     bool lines);
    void DrawCurve(Vpt<double>& vpt, const int& lineType, e_p degree, bool smooth, e_Col col,
                   bool dots) const;
    bool IsSnapStepPossible();
    // Steps of the last segment, clamped to the int range.
    int CalcLastSegStepCount() const;
    double CalcLastSegSnapDist() const;

    int Int(int tag) const { return GetTag(tag)->Int(); }
    // The double a tag holds (forwarding tags through their target); 0
    // without one.
    double Dbl(int tag) const;
    void SetIntDirt(int tag, int v);
    void SetDblDirt(int tag, double v);

private:
    void BindExTag(int tag, Tag& target);
    void ReleaseExTag(int tag);
    Cell* DirtSynap(int tag);
    Cell* SynapM(int tag);
    const ContNetPnt* PntList() const;
    ContNetPnt* PntListM();
    void RefreshToolValType();
    void RefreshDistAngle();
    void ClosingRule(bool lockable);
    // Work UCS system; the world axes without a UCS.
    const CSys<double>& UcsCs() const;
    void SetChainConstr(HndLeg& h, int prev, int next);
    void SetPivConstr(HndLeg& h, int pivot);
    void DragWidth();
    void DragTangent(int k);
    int CalcInsertIndex(const GeomEventPick<double>& pick) const;

    SSlave<UcsBut> m_ucsBut;
    SSlave<UcsBut> m_startBut;
    SSlave<UcsBut> m_endBut;
    SSlave<UcsBut> m_tanBut;
    Container<HndLeg> m_tanHnds;
    SObject<CsHnd> m_widthHnd;
    SObject<BKnot<double>> m_pickedKnot;
    // The insertion curve's own points, emptied at every rebuild so that
    // redrawing the chain does not grow a table.
    Points<double> m_addTable;
    SObject<NurbsCurve<double>> m_addCur;
    struct NewPnt {
        int index;
        Vec3<double> pos;
    };
    SObject<NewPnt> m_newPnt;
    bool m_keepValType = false;
};

// The distance of p from the line through a with direction d (not zero).
double DistPntLineNorm(const Vec3<double>& p, const Vec3<double>& a, const Vec3<double>& d);

static_assert(NetTool::kNetTagCount == 30);
