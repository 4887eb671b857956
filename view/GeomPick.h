#pragma once
// Root of the pick records: what the user or the snap engine hit on the
// model (a point, a curve, a polygon, a surface element, ...).
//
// The virtual operations are declared in their slot order; kind predicates
// and edge tests answer false unless a pick kind replaces them.

template <class T>
class GeomPick {
public:
    virtual ~GeomPick() = default;

    virtual void Copy(const GeomPick& p) = 0;
    virtual GeomPick* Clone() const = 0;  // new pick, owned by the caller
    virtual void SetEdgT_leg(T t) = 0;
    virtual void SetEdgPntI(int i) = 0;

    virtual bool IsElemI() const = 0;
    virtual bool IsEdgI() const = 0;
    virtual bool IsEdgPntI() const = 0;
    virtual bool IsEdgStartPntI() const { return false; }
    virtual bool IsEdgEndPntI(int /*count*/) const { return false; }
    virtual bool IsEdgT() const = 0;

    virtual bool IsPntPick() const { return false; }
    virtual bool IsPntCurPick() const { return false; }
    virtual bool IsPntSurfPick() const { return false; }
    virtual bool IsCurPick() const { return false; }
    virtual bool IsPolPick() const { return false; }
    virtual bool IsPolObjPick() const { return false; }
    virtual bool IsESurfPick() const { return false; }
    virtual bool IsFSurfPick() const { return false; }
    virtual bool IsGSurfPick() const { return false; }
    virtual bool IsCurSegI() const { return false; }
    virtual bool IsCurSegPntI() const { return false; }
    virtual bool IsCurSegT() const { return false; }
    virtual bool IsPolEdgI() const { return false; }
    virtual bool IsPolEdgPntI() const { return false; }
    virtual bool IsPolEdgT() const { return false; }
    virtual bool IsSurfIh() const { return false; }
    virtual bool IsSurfEdgI() const { return false; }
    virtual bool IsSurfEdgPntI() const { return false; }
    virtual bool IsSurfEdgT() const { return false; }
    virtual bool IsSurfCP() const { return false; }
    virtual bool IsSurfFoot() const { return false; }
    virtual bool IsSurfIsoU() const { return false; }
    virtual bool IsSurfIsoV() const { return false; }

    virtual bool IsEqualType(const GeomPick& p) const = 0;
    virtual bool IsEqualItem(const GeomPick& p) const = 0;
    virtual bool IsEqualItemEdg(const GeomPick& p) const = 0;
    virtual void Log(const char* text) const = 0;

    virtual int ItemI() const = 0;
    virtual int Ih() const = 0;
    virtual int EdgI() const = 0;
    virtual int EdgPntI() const = 0;
    virtual T EdgT() const = 0;

protected:
    GeomPick() = default;
    GeomPick(const GeomPick&) = default;
    GeomPick& operator=(const GeomPick&) = default;
};
