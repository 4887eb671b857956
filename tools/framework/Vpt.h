#pragma once
// The viewport: one view of the scene at an event or a redraw. Vpt is the
// abstract interface (projections built on virtual accessors, the drawing
// primitives of the back end); Viewport holds the view state; a back end
// (the host binding, or RecordVpt in the headless host and tests) supplies
// the primitives.

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/PAxis.h"
#include "foundation/Vec.h"
#include "tools/framework/DrawTypes.h"

// World axis shown horizontally (xa) and vertically (ya) by an axis view
// 0 to 5, and the sign each is shown with.
struct AxisViewMap {
  int xa, xs, ya, ys;
};
inline constexpr AxisViewMap kAxisViewMap[6] = {
    {2, +1, 1, +1},  // "Right ZY"
    {0, +1, 2, +1},  // "Top XZ"
    {0, -1, 1, +1},  // "Front -XY"
    {2, -1, 1, +1},  // "Left -ZY"
    {0, +1, 2, -1},  // "Bottom -XZ"
    {0, +1, 1, +1},  // "Back XY"
};
inline constexpr bool IsAxisView(int axis) { return axis >= 0 && axis <= 5; }

template <class T>
class Vpt {
 public:
  using V2 = Vec2<T>;
  using V3 = Vec3<T>;

  static constexpr int kLabelMax = 128;

  Vpt() = default;
  Vpt(const Vpt&) = delete;
  Vpt& operator=(const Vpt&) = delete;
  virtual ~Vpt() = default;

  // ---- view state and conversions

  virtual V2 CalcPntWorldToPix(const V3& p) const = 0;
  virtual bool CalcPlatfGrid(T& /*du*/, T& /*dv*/) const { return false; }
  // The picture of a world ray in the view plane, as a world ray.
  virtual void ProjectRayWorldToView(BRay3<T>& out, const BRay3<T>& in) const = 0;
  virtual bool TestPnt(const V2& /*pix*/) const { return true; }
  virtual void SetColor(e_Col /*col*/) {}

  // ---- back-end primitives: world, then pixel coordinates

  virtual void DRAW_LINE(const V3& a, const V3& b, e_Col col) = 0;
  virtual void DRAW_LINE_BOLD(const V3& a, const V3& b, e_Col col) = 0;
  virtual void DRAW_LINE_PIX(const V2& a, const V2& b, e_Col col) = 0;
  virtual void DRAW_LINE_PIX_FAST(const V2& a, const V2& b) = 0;
  virtual void DRAW_LINE_DOT_PIX(const V2& a, const V2& b, int spacing, e_BrushSize brush, e_Col col) = 0;
  virtual void DRAW_LINE_DASH_PIX(const V2& a, const V2& b, int dash, int gap, e_Col col) = 0;
  virtual void DRAW_PNT(const V3& p, e_BrushSize brush, e_Col col) = 0;
  virtual void DRAW_PNT_PIX(const V2& p, e_BrushSize brush, e_Col col) = 0;
  virtual void DRAW_PNT_PIX_FAST(const V2& p, e_BrushSize brush) = 0;
  virtual void DRAW_TEXT(const V3& p, const char* text, e_Col col) = 0;
  virtual void DRAW_TEXT_PIX(const V2& p, ec_Cage9 anchor, const char* text, unsigned flags, e_Col col) = 0;

  // ---- view accessors

  virtual T Thresh() const { return ScrPixSizeUnits() * T(0.01); }
  virtual T GripSize() const { return ScrPixSizeUnits() * T(15); }
  virtual const BRay3<T>& CamRay() const = 0;
  // Scene length of one screen pixel.
  virtual T ScrPixSizeUnits() const = 0;
  virtual int PAxis() const = 0;
  virtual const CSys<T>& RCSysC() const = 0;
  // Divisions of a curved segment when drawn, digits of weight and knot labels.
  virtual int NurbsDiv() const = 0;
  virtual int WghtDigits() const = 0;
  virtual int KnotDigits() const = 0;

  // ---- built on the above

  // Parallel projection onto the reference plane, whatever the view axis.
  void CalcPntWorldToVpt(V2& out, const V3& p) const {
    const CSys<T>& r = RCSysC();
    const V3 d = p - r.O;
    out = V2(r.I.Dot(d), r.J.Dot(d));
  }

  // A point beside an edge for its label: in axis views pix pixels to the
  // side of the edge's picture, else the edge's origin.
  void CalcEdgSidePos(V3& out, const BRay3<T>& edge, int pix) const {
    if (!IsAxisView(PAxis())) {
      out = edge.o;
      return;
    }
    BRay3<T> r;
    ProjectRayWorldToView(r, edge);
    V3 d = r.d;
    d.Normalize();
    V3 side = d.Cross(RCSysC().K);
    side.Normalize();
    out = r.o + side * (T(pix) * ScrPixSizeUnits());
  }

  // Three lines through p, size pixels each way, along the system's axes as
  // stored or along the world axes.
  void DRAW_CROSS(const V3& p, unsigned size, e_Col col, const CSys<T>* cs) {
    const T e = T(size) * ScrPixSizeUnits();
    const V3 ax[3] = {cs ? cs->I : V3(1, 0, 0), cs ? cs->J : V3(0, 1, 0), cs ? cs->K : V3(0, 0, 1)};
    for (const V3& a : ax) DRAW_LINE(p - a * e, p + a * e, col);
  }

  // Knot value label: prefix by mode, the absolute value with KnotDigits
  // digits, "<m> x " before it when the multiplicity is 2 or more.
  void DrawKnotVal(const V3& p, T value, e_KnotDraw mode, int mult, e_Col col) {
    const char* prefix = mode == e_KnotDraw_Plus ? "+" : (mode == e_KnotDraw_Minus ? "-" : "");
    const double v = std::fabs(double(value));
    if (mult < 2)
      Printf(kLabelMax, "%s%.*f", prefix, KnotDigits(), v);
    else
      Printf(kLabelMax, "%s%d x %.*f", prefix, mult, KnotDigits(), v);
    DRAW_TEXT(p, Label(), col);
  }

  // Formats into the label buffer (at most size - 1 characters kept).
  void Printf(int size, const char* format, ...) __attribute__((format(printf, 3, 4))) {
    if (size > kLabelMax + 1) size = kLabelMax + 1;
    if (size < 1) size = 1;
    char buf[kLabelMax + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, size_t(size), format, args);
    va_end(args);
    m_label = buf;
  }
  const char* Label() const { return m_label.c_str(); }

 private:
  std::string m_label;
};

// The view state of one viewport and the projections that need it.
class Viewport : public Vpt<double> {
 public:
  int32_t axis = -1;         // e_PAxis: 0 to 5 axis views, 6 perspective, 7 parallel
  double pixSize = 0;        // scene units per screen pixel
  BRay3<double> camRay;      // camera position and view direction
  CSys<double> rcs;          // I right, J up, K view normal, O view centre

  Viewport() = default;

  // Viewport coordinates of a world point as the view shows it.
  void CalcPntWorldToVptLW(V2& out, const V3& p) const {
    const CSys<double>& r = rcs;
    if (IsAxisView(axis)) {
      const AxisViewMap& m = kAxisViewMap[axis];
      out = V2(m.xs * (p[m.xa] - r.O[m.xa]), m.ys * (p[m.ya] - r.O[m.ya]));
      return;
    }
    if (axis != 6 && axis != 7) return;
    V3 dir = axis == 6 ? p - camRay.o : -r.K;
    if (axis == 6) dir.Normalize();
    const V3 from = axis == 6 ? camRay.o : p;
    const double den = r.K.Dot(dir);
    V3 h = p;
    if (den != 0) h = from + dir * ((r.O - from).Dot(r.K) / den);
    const V3 d = h - r.O;
    out = V2(r.I.Dot(d), r.J.Dot(d));
  }
  // Pixels from viewport coordinates; without a box from the back end the
  // viewport coordinates divided by the pixel size.
  V2 CalcPntVptToPixLW(const V2& v) const {
    if (pixSize == 0) return v;
    return V2(v.x / pixSize, v.y / pixSize);
  }
  V2 CalcPntWorldToPix(const V3& p) const override {
    V2 v;
    CalcPntWorldToVptLW(v, p);
    return CalcPntVptToPixLW(v);
  }
  void ProjectRayWorldToView(BRay3<double>& out, const BRay3<double>& in) const override {
    auto unit = [](V3 d) {
      if (!d.Normalize()) d = V3();
      return d;
    };
    if (IsAxisView(axis)) {
      out = in;
      const int c = axis % 3;
      out.o[c] = 0;
      out.d[c] = 0;
      out.d = unit(out.d);
      return;
    }
    const V3 q = in.o + in.d;
    V3 a, b;
    if (axis == 7) {
      a = in.o - rcs.K * (in.o - rcs.O).Dot(rcs.K) / rcs.K.Dot(rcs.K);
      b = q - rcs.K * (q - rcs.O).Dot(rcs.K) / rcs.K.Dot(rcs.K);
    } else if (axis == 6) {
      if (!BRay3<double>(camRay.o, in.o - camRay.o).IntersectRayPlaneFast(a, rcs.O, rcs.K)) a = in.o;
      if (!BRay3<double>(camRay.o, q - camRay.o).IntersectRayPlaneFast(b, rcs.O, rcs.K)) b = q;
    } else {
      return;
    }
    out.o = a;
    out.d = unit(b - a);
  }

  const BRay3<double>& CamRay() const override { return camRay; }
  double ScrPixSizeUnits() const override { return pixSize; }
  int PAxis() const override { return axis; }
  const CSys<double>& RCSysC() const override { return rcs; }
};
