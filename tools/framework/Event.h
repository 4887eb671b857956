#pragma once
// The record of one mouse interaction in one viewport: the ray through the
// cursor, the boxes and lasso a drag sweeps, and the conversions between
// world points, viewport coordinates and thresholds through which every
// "is the cursor near" test goes. Event is the interface built on virtual
// accessors; BEvent holds the state.

#include <cmath>
#include <cstdint>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "tools/framework/EventPick.h"
#include "tools/framework/Vpt.h"
#include "tools/snap/SnapMask.h"

template <class T>
class Event {
 public:
  using V2 = Vec2<T>;
  using V3 = Vec3<T>;

  int32_t phase = -1;    // -1 none yet, 0 down, 1 released, 2 drag, 3 hover
  uint32_t keys = 0;     // bit 0 adjust-clone key, bit 1 constrain flag
  int32_t axis = -1;     // e_PAxis of the view; -1 before the first mouse-down
  int32_t selMode = 0;   // 0 single pick, 1 box, 2 lasso

  Event() = default;
  Event(const Event&) = default;
  Event& operator=(const Event&) = delete;
  virtual ~Event() = default;

  // Camera position, and the viewport's reference system.
  virtual V3 CamPnt() const = 0;
  virtual const CSys<T>& RCSysC() const = 0;
  virtual T ScrPixSizeUnits() const = 0;
  virtual const V2& EventVpt() const = 0;
  virtual const Box2<T>& EventBoxVpt() const = 0;
  virtual const DynamicArray<V2>& EventLassoVpt() const = 0;
  virtual const BRay3<T>& EventRay() const = 0;

  // Viewport coordinates of a world point by the event's view axis.
  void CalcPntVpt(V2& out, const V3& p) const {
    if (axis == 7)
      CalcParallelPntVpt(out, p);
    else if (axis == 6)
      CalcPerspPntVpt(out, p);
    else
      CalcOrthoPntVpt(out, p, e_PAxis(axis));
  }
  void CalcParallelPntVpt(V2& out, const V3& p) const {
    const CSys<T>& r = RCSysC();
    const V3 d = p - r.O;
    out = V2(r.I.Dot(d), r.J.Dot(d));
  }
  void CalcPerspPntVpt(V2& out, const V3& p) const {
    const CSys<T>& r = RCSysC();
    const V3 c = CamPnt();
    const V3 dir = p - c;
    const T den = r.K.Dot(dir);
    V3 h = p;
    if (den != 0) h = c + dir * ((r.O - c).Dot(r.K) / den);
    const V3 d = h - r.O;
    out = V2(r.I.Dot(d), r.J.Dot(d));
  }
  void CalcOrthoPntVpt(V2& out, const V3& p, e_PAxis a) const {
    if (!IsAxisView(a)) return;
    const CSys<T>& r = RCSysC();
    const AxisViewMap& m = kAxisViewMap[a];
    out = V2(T(m.xs) * (p[m.xa] - r.O[m.xa]), T(m.ys) * (p[m.ya] - r.O[m.ya]));
  }
  // Distance from the camera.
  T CalcDepthZ(const V3& p) const { return (CamPnt() - p).Length(); }
  T CalcDistVpt(const V3& p) const {
    V2 v;
    CalcPntVpt(v, p);
    return (EventVpt() - v).Length();
  }
  // A threshold measured at the depth of the event ray's origin, carried to
  // the depth of p.
  T CalcScenePointThresh(T thresh, const V3& p) const {
    const V3 c = CamPnt();
    const T e = (c - EventRay().o).Length();
    if (e == 0) return thresh;
    return thresh * (c - p).Length() / e;
  }
  // The viewport point v of p lies within thresh of the cursor.
  bool IsGeomPntSnapPossible(const V3& /*p*/, const V2& v, T thresh) const {
    return !((EventVpt() - v).Length() > thresh);
  }
  bool IsGeomPntSnapPossible(const V3& p, T thresh) const {
    V2 v;
    CalcPntVpt(v, p);
    return IsGeomPntSnapPossible(p, v, thresh);
  }
  // A new candidate owning pick (which may be null); the caller owns it.
  GeomEventPick<T>* CalcGeomEventPick(GeomPick<T>* pick, f_SnapMask mask, const V3& p, const V3* second) const {
    return new GeomEventPick<T>(pick, mask, p, second ? *second : V3(), CalcDistVpt(p), CalcDepthZ(p));
  }
};

class BEvent : public Event<double> {
 public:
  const Viewport* vpt = nullptr;   // viewport of the last mouse-down; not owned
  BRay3<double> eventRay;          // cursor position and direction into the scene
  Box3<double> eventBox;
  BRay3<double> downRay;
  Vec2<double> eventVpt;           // the cursor in viewport coordinates
  Box2<double> eventBoxVpt;        // viewport box swept by the drag
  DynamicArray<Vec2<double>> lasso;
  Vec2<double> downVpt;

  BEvent() = default;

  V3 CamPnt() const override { return vpt ? vpt->CamRay().o : V3(); }
  const CSys<double>& RCSysC() const override { return vpt ? vpt->RCSysC() : m_world; }
  // Without a live viewport, 1/6300.
  double ScrPixSizeUnits() const override { return vpt ? vpt->ScrPixSizeUnits() : 1.0 / 6300.0; }
  const V2& EventVpt() const override { return eventVpt; }
  const Box2<double>& EventBoxVpt() const override { return eventBoxVpt; }
  const DynamicArray<V2>& EventLassoVpt() const override { return lasso; }
  const BRay3<double>& EventRay() const override { return eventRay; }

 private:
  CSys<double> m_world{V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()};
};
