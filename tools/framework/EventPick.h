#pragma once
// A snap candidate of one cursor position: the snapped point, a second
// point, its distance from the cursor in viewport coordinates, its depth and
// its snap kind; a geometry candidate also owns the geometry pick.

#include <cstdint>
#include <memory>

#include "foundation/Vec.h"
#include "tools/framework/GeomPick.h"
#include "tools/snap/SnapMask.h"

template <class T>
class EventPick {
 public:
  f_SnapMask mask = f_SnapMask_None;
  Vec3<T> p;       // the candidate point
  Vec3<T> second;  // zero when the creator gives none
  T dist = 0;      // distance from the cursor, viewport coordinates
  T depth = 0;     // distance from the camera; 0 on a UCS constraint

  EventPick() = default;
  EventPick(f_SnapMask m, const Vec3<T>& pnt, const Vec3<T>& sec, T d, T z)
      : mask(m), p(pnt), second(sec), dist(d), depth(z) {}
  EventPick(const EventPick&) = default;
  EventPick& operator=(const EventPick&) = delete;
  virtual ~EventPick() = default;

  virtual EventPick* Clone() const { return new EventPick(*this); }
  virtual bool IsGPick() const { return false; }
  virtual const GeomPick<T>* GPick() const { return nullptr; }
};

template <class T>
class GeomEventPick : public EventPick<T> {
 public:
  GeomEventPick(GeomPick<T>* pick, f_SnapMask m, const Vec3<T>& pnt, const Vec3<T>& sec, T d, T z)
      : EventPick<T>(m, pnt, sec, d, z), m_pick(pick) {}
  GeomEventPick(const GeomEventPick& o) : EventPick<T>(o), m_pick(o.m_pick ? o.m_pick->Clone() : nullptr) {}

  GeomEventPick* Clone() const override { return new GeomEventPick(*this); }
  bool IsGPick() const override { return m_pick != nullptr; }
  const GeomPick<T>* GPick() const override { return m_pick.get(); }

 private:
  std::unique_ptr<GeomPick<T>> m_pick;
};
