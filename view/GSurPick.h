#pragma once
// Pick on a grid surface: a control point, a point on an iso line, or a
// surface point (foot) of a NURBS surface element.

#include <cstdint>

#include "view/ESurPick.h"

// Made with the element index set and the loop, edge and edge point unset;
// its own six fields tell the kind:
//   control point   CpU, CpV set;  iso lines -1;  foot unset
//   surface point   CpU, CpV -1;   iso lines -1;  foot (u, v)
//   on iso-U line   IsoU set;      foot u = the line's parameter, v along it
//   on iso-V line   IsoV set;      foot u along it, v = the line's parameter
// The record holds numbers only and owns nothing.
template <class T>
class GSurPick : public ESurPick<T> {
public:
    using ESurPick<T>::kUnsetT;

    int32_t CpUIdx = -1;   // column of the control point in the grid
    int32_t CpVIdx = -1;   // row of the control point
    int32_t IsoUIdx = -1;  // iso line of constant u
    int32_t IsoVIdx = -1;  // iso line of constant v
    T FootU = kUnsetT;     // surface parameters of the picked point
    T FootV = kUnsetT;

    GSurPick() = default;
    GSurPick(int32_t elem, int32_t cpU, int32_t cpV, int32_t isoU, int32_t isoV, T footU, T footV)
        : ESurPick<T>(elem, -1, -1, -1, kUnsetT),
          CpUIdx(cpU),
          CpVIdx(cpV),
          IsoUIdx(isoU),
          IsoVIdx(isoV),
          FootU(footU),
          FootV(footV) {}

    // Takes all eleven fields from another grid-surface pick. A pick of any
    // other kind gives only the surface-element fields it answers, and the
    // grid fields become unset, so no record is read beyond its own kind.
    void Copy(const GeomPick<T>& p) override {
        ESurPick<T>::Copy(p);
        if (const auto* g = dynamic_cast<const GSurPick*>(&p)) {
            CpUIdx = g->CpUIdx;
            CpVIdx = g->CpVIdx;
            IsoUIdx = g->IsoUIdx;
            IsoVIdx = g->IsoVIdx;
            FootU = g->FootU;
            FootV = g->FootV;
        } else {
            CpUIdx = CpVIdx = IsoUIdx = IsoVIdx = -1;
            FootU = FootV = kUnsetT;
        }
    }
    GeomPick<T>* Clone() const override { return new GSurPick(*this); }

    bool IsGSurfPick() const override { return true; }
    bool IsSurfCP() const override { return CpUIdx != -1 && CpVIdx != -1; }
    // A parameter that is not a number counts as set.
    bool IsSurfFoot() const override { return FootU != kUnsetT && FootV != kUnsetT; }
    bool IsSurfIsoU() const override { return IsoUIdx != -1; }
    bool IsSurfIsoV() const override { return IsoVIdx != -1; }

    bool IsEqualType(const GeomPick<T>& p) const override { return p.IsGSurfPick(); }
    void Log(const char* /*text*/) const override {}
};
