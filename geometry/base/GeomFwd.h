#pragma once
// The kernel's class templates declared, for headers that name them only by
// pointer or reference.

template <class T>
class Points;
template <class T>
class Remap;
template <class T>
class BaseSeg;
template <class T>
class NurbsCurve;
template <class T>
class NurbsSurface;
template <class T>
class GeomPick;
template <class T>
class ESurPick;
