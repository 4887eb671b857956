#pragma once
// Curves: snap candidates for a cursor, a rectangle and a lasso.
// (placeholder bodies, being filled in)

#include "geometry/curve/CurPick.h"
#include "geometry/curve/NurbsCurve.h"
#include "tools/framework/Event.h"

template <class T> Interval BaseCurve<T>::CalcSnap(Container<GeomEventPick<T>>& picks, const Event<T>&, f_SnapMask, int, double) const { return Interval(picks.Count(), 0); }
template <class T> void BaseCurve<T>::CalcSnapRect(Container<GeomEventPick<T>>&, const Event<T>&, f_SnapMask, int) const {}
template <class T> void BaseCurve<T>::CalcSnapLasso(Container<GeomEventPick<T>>&, const Event<T>&, f_SnapMask, int) const {}
