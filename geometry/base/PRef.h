#pragma once
// Control-point references: a control point of a segment, or a corner of a
// mesh element, names a point of the model's point table by index, carries
// the state of that point in the edit under way and the interval of its UV
// entries, and caches the position the kernel computes with. Segments that
// meet share a point by holding references with the same index.
//
// The point identity is the triple (state, point index, UV interval); it is
// copied, kept or reset as a whole. Four kinds add the cached position:
//   PntPos  3D position                      lines, B-spline segments, corners
//   PntPw4  homogeneous (x w, y w, z w, w)   rational segments
//   PntP2   planar (u, v) in a frame's I-J    planar lines and B-splines
//   PntPw3  homogeneous planar (u w, v w, w)  planar rational segments
// Setters that a kind has no use for do nothing. Nothing here checks an
// index against a table: that is the caller's business.

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "foundation/ArrayHelpers.h"
#include "foundation/CSys.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"

// States of a reference's point during an edit.
//  -1 nothing pending, 0 old point changed (carried over with the cached
//  position), 1 merged into another point, 2 old point modified in place,
//  3 new point numbered by a counter but not yet in the table.

// How a converted reference takes its identity: 0 a new reference without a
// point, 1 the source's identity. Any other value writes no identity at all.
enum e_CloneP : int32_t {
    e_CloneP_NoPnt = 0,
    e_CloneP_Pnt = 1,
};

namespace pref_detail {
// Cached values compare bit for bit (a NaN equals the same NaN).
template <class V>
inline bool BitEqual(const V& a, const V& b) {
    static_assert(std::is_trivially_copyable_v<V>);
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}
}  // namespace pref_detail

template <class T>
class PRef {
public:
    int32_t state = -1;  // what the current edit must do with the table point
    int32_t pnt = -1;    // index in the point table; -1: no point yet
    Interval uv;         // UV entries of this corner

    PRef() = default;
    PRef(const PRef&) = default;
    PRef& operator=(const PRef&) = default;
    virtual ~PRef() = default;

    // ---- identity

    int PntI() const { return pnt; }
    int State() const { return state; }
    const Interval& UvI() const { return uv; }

    void CopyId(const PRef& src) {
        state = src.state;
        pnt = src.pnt;
        uv = src.uv;
    }
    void ResetId() {
        state = -1;
        pnt = -1;
        uv = Interval();
    }
    void SwapId(PRef& o) {
        std::swap(state, o.state);
        std::swap(pnt, o.pnt);
        std::swap(uv, o.uv);
    }
    bool IsEqualId(const PRef& o) const { return state == o.state && pnt == o.pnt && uv == o.uv; }
    // Both name one table point: the same index (not negative) in the same
    // state; positions and UVs are not compared.
    bool NamesSamePnt(const PRef& o) const { return pnt >= 0 && pnt == o.pnt && state == o.state; }
    // Identity per conversion mode.
    void CopyIdMode(const PRef& src, e_CloneP mode) {
        if (mode == e_CloneP_Pnt)
            CopyId(src);
        else if (mode == e_CloneP_NoPnt)
            ResetId();
    }

    // ---- virtual operations

    // The point of src taken as local (i, j, k) coordinates of cs, in world.
    virtual void AllocCsToWorld(const PRef& /*src*/, const CSys<T>& /*cs*/, e_CloneP /*mode*/) {}
    // The local coordinates of src's position in cs.
    virtual void AllocWorldToCs(const PRef& /*src*/, const CSys<T>& /*cs*/, e_CloneP /*mode*/) {}
    // Position v, no point.
    virtual void AllocCp(const Vec3<T>& /*v*/) {}
    // Position v on point k, state -1, no UV entries.
    virtual void AllocCpPnt(const Vec3<T>& /*v*/, int /*k*/) {}
    virtual PRef* Clone() const = 0;
    // Identity and position of src, in this kind's form.
    virtual void Copy(const PRef& src) = 0;
    virtual void ChangeP(const PRef& src) { CopyId(src); }
    virtual void SwapP(PRef& other) { SwapId(other); }
    virtual void ChangeCpRaw(const Vec3<T>& /*v*/) {}
    virtual void FlattenRaw(unsigned /*axis*/, T /*c*/) {}
    virtual void ChangeWeight(T /*w*/) {}
    virtual void ChangeCpNoPnt(const Vec3<T>& /*v*/) {}
    virtual void MoveCpNoPnt(const Vec3<T>& /*v*/) {}
    // Names table point k; kinds that cache a 3D position also take v.
    virtual void ChangeCpPnt(const Vec3<T>& /*v*/, int k) { pnt = k; }
    virtual void ChangeCpNewPnt(const Vec3<T>& /*v*/) {}
    virtual void ChangeCpOldModif(const Vec3<T>& /*v*/) {}
    virtual void MoveCpLegacy(const Vec3<T>& /*v*/) {}
    virtual void CalcCp(Vec2<T>& out) const = 0;
    // Planar kinds have no 3D position and leave out unchanged.
    virtual void CalcCp(Vec3<T>& /*out*/) const {}
    // Planar kinds answer the zero vector; callers never ask them.
    virtual Vec3<T> CalcCp() const { return Vec3<T>(); }
    virtual void CalcPw(Vec3<T>& /*out*/) const {}
    virtual void CalcPw(Vec4<T>& /*out*/) const {}
    virtual Vec4<T> CalcPw4() const { return Vec4<T>(); }
    virtual T Weight() const { return T(1); }

    // ---- non-virtual

    // Takes src's identity and position and keeps its own weight: a weld of
    // two segments' ends must not bend a rational segment.
    void Weld(const PRef& src) {
        const T w = Weight();
        ChangeP(src);
        ChangeWeight(w);
    }

    // Moves the cached position by v through the setter of the state; a
    // reference in state -1 or 1 with a point stays where it is.
    void MoveCp(const Vec3<T>& v) { ChangeCpByState(CalcCp() + v); }
    // Writes position p through the setter of the state (see MoveCp).
    void ChangeCpByState(const Vec3<T>& p) {
        if (pnt == -1)
            ChangeCpNoPnt(p);
        else if (state == 0)
            ChangeCpRaw(p);
        else if (state == 2)
            ChangeCpOldModif(p);
        else if (state == 3)
            ChangeCpNewPnt(p);
    }

    // Each coordinate differs by strictly less than tol (tol 0: never).
    bool IsEqualCp(const PRef& o, double tol) const {
        Vec3<T> a, b;
        CalcCp(a);
        o.CalcCp(b);
        const Vec3<T> d = a - b;
        return (d.x < 0 ? -d.x : d.x) < tol && (d.y < 0 ? -d.y : d.y) < tol && (d.z < 0 ? -d.z : d.z) < tol;
    }
    bool IsEqualCp(const PRef& o) const {
        Vec3<T> a, b;
        CalcCp(a);
        o.CalcCp(b);
        return a == b;
    }

    // Welds a and b into one point of the counter cnt (the point table's
    // WeldNewPRef, found when the table header is included).
    template <class Cnt>
    static bool WeldNew(Cnt& cnt, PRef& a, PRef& b) {
        return WeldNewPRef(cnt, a, b);
    }
};

// The value a control point enters a net solve or blend with: homogeneous
// (weight 1 when it has none) for a rational net, the position for a plain
// one.
template <class T>
void ReadNetValue(Vec4<T>& out, const PRef<T>& c) {
    out = c.CalcPw4();
}
template <class T>
void ReadNetValue(Vec3<T>& out, const PRef<T>& c) {
    c.CalcCp(out);
}

// ---------------------------------------------------------------------------
// 3D position.

template <class T>
class PntPos : public PRef<T> {
public:
    Vec3<T> pos;

    PntPos() = default;
    PntPos(const Vec3<T>& v) : pos(v) {}
    PntPos(const Vec3<T>& v, int k) : pos(v) { this->pnt = k; }
    PntPos(const PntPos&) = default;
    PntPos& operator=(const PntPos&) = default;

    void AllocCsToWorld(const PRef<T>& src, const CSys<T>& cs, e_CloneP mode) override {
        Vec3<T> p;
        src.CalcCp(p);
        cs.CalcPntIjkToWorld(pos, p);
        this->CopyIdMode(src, mode);
    }
    void AllocWorldToCs(const PRef<T>& src, const CSys<T>& cs, e_CloneP mode) override {
        Vec3<T> p;
        src.CalcCp(p);
        cs.CalcPntWorldToIjk(pos, p);
        this->CopyIdMode(src, mode);
    }
    void AllocCp(const Vec3<T>& v) override {
        pos = v;
        this->ResetId();
    }
    void AllocCpPnt(const Vec3<T>& v, int k) override {
        pos = v;
        this->ResetId();
        this->pnt = k;
    }
    PntPos* Clone() const override { return new PntPos(*this); }
    void Copy(const PRef<T>& src) override {
        this->CopyId(src);
        src.CalcCp(pos);
    }
    void ChangeP(const PRef<T>& src) override { Copy(src); }
    void SwapP(PRef<T>& other) override {
        this->SwapId(other);
        if (auto* o = dynamic_cast<PntPos*>(&other))
            std::swap(pos, o->pos);
    }
    void ChangeCpRaw(const Vec3<T>& v) override { pos = v; }
    void FlattenRaw(unsigned axis, T c) override {
        if (axis < 3)
            pos[int(axis)] = c;
    }
    void ChangeCpNoPnt(const Vec3<T>& v) override { pos = v; }
    void MoveCpNoPnt(const Vec3<T>& v) override { pos += v; }
    void ChangeCpPnt(const Vec3<T>& v, int k) override {
        this->pnt = k;
        pos = v;
    }
    void ChangeCpNewPnt(const Vec3<T>& v) override { pos = v; }
    void ChangeCpOldModif(const Vec3<T>& v) override { pos = v; }
    void MoveCpLegacy(const Vec3<T>& v) override { pos += v; }
    void CalcCp(Vec2<T>& out) const override { out = Vec2<T>(pos.x, pos.y); }
    void CalcCp(Vec3<T>& out) const override { out = pos; }
    Vec3<T> CalcCp() const override { return pos; }
    void CalcPw(Vec3<T>& out) const override { out = pos; }
    void CalcPw(Vec4<T>& out) const override { out = Vec4<T>(pos, T(1)); }
    Vec4<T> CalcPw4() const override { return Vec4<T>(pos, T(1)); }
    T Weight() const override { return T(1); }

    // Same point index (not -1), state and UV interval, and bitwise-equal
    // positions; two references without a point are never equal.
    bool IsEqual(const PntPos& o) const {
        return this->pnt != -1 && this->IsEqualId(o) && pref_detail::BitEqual(pos, o.pos);
    }
};

// ---------------------------------------------------------------------------
// Homogeneous 3D point. Every setter that writes a position multiplies it by
// the present weight and keeps the weight, so a rational segment keeps its
// weights through edits. A fresh reference has weight 1.

template <class T>
class PntPw4 : public PRef<T> {
public:
    Vec4<T> pw{T(0), T(0), T(0), T(1)};

    PntPw4() = default;
    PntPw4(const Vec4<T>& v) : pw(v) {}
    PntPw4(const PntPw4&) = default;
    PntPw4& operator=(const PntPw4&) = default;

    void AllocCsToWorld(const PRef<T>& src, const CSys<T>& cs, e_CloneP mode) override {
        Vec3<T> p, q;
        src.CalcCp(p);
        cs.CalcPntIjkToWorld(q, p);
        const T w = src.Weight();
        pw = Vec4<T>(q * w, w);
        this->CopyIdMode(src, mode);
    }
    void AllocWorldToCs(const PRef<T>& src, const CSys<T>& cs, e_CloneP mode) override {
        Vec3<T> p, q;
        src.CalcCp(p);
        cs.CalcPntWorldToIjk(q, p);
        const T w = src.Weight();
        pw = Vec4<T>(q * w, w);
        this->CopyIdMode(src, mode);
    }
    void AllocCp(const Vec3<T>& v) override {
        pw = Vec4<T>(v, T(1));
        this->ResetId();
    }
    void AllocCpPnt(const Vec3<T>& v, int k) override {
        pw = Vec4<T>(v, T(1));
        this->ResetId();
        this->pnt = k;
    }
    PntPw4* Clone() const override { return new PntPw4(*this); }
    void Copy(const PRef<T>& src) override {
        this->CopyId(src);
        src.CalcPw(pw);
    }
    void ChangeP(const PRef<T>& src) override {
        this->CopyId(src);
        pw = src.CalcPw4();
    }
    void SwapP(PRef<T>& other) override {
        this->SwapId(other);
        if (auto* o = dynamic_cast<PntPw4*>(&other))
            std::swap(pw, o->pw);
    }
    void ChangeCpRaw(const Vec3<T>& v) override { pw = Vec4<T>(v * pw.w, pw.w); }
    void FlattenRaw(unsigned axis, T c) override {
        if (axis < 3)
            pw[int(axis)] = c * pw.w;
    }
    // The position stays; only the pull of the control point changes.
    void ChangeWeight(T w) override {
        const Vec3<T> p = Pos();
        pw = Vec4<T>(p * w, w);
    }
    void ChangeCpNoPnt(const Vec3<T>& v) override { ChangeCpRaw(v); }
    void MoveCpNoPnt(const Vec3<T>& v) override {
        pw = Vec4<T>(pw.x + v.x * pw.w, pw.y + v.y * pw.w, pw.z + v.z * pw.w, pw.w);
    }
    void ChangeCpPnt(const Vec3<T>& v, int k) override {
        this->pnt = k;
        ChangeCpRaw(v);
    }
    void ChangeCpNewPnt(const Vec3<T>& v) override { ChangeCpRaw(v); }
    void ChangeCpOldModif(const Vec3<T>& v) override { ChangeCpRaw(v); }
    void MoveCpLegacy(const Vec3<T>& v) override { MoveCpNoPnt(v); }
    void CalcCp(Vec2<T>& out) const override { out = Vec2<T>(pw.x / pw.w, pw.y / pw.w); }
    void CalcCp(Vec3<T>& out) const override { out = Pos(); }
    Vec3<T> CalcCp() const override { return Pos(); }
    void CalcPw(Vec4<T>& out) const override { out = pw; }
    Vec4<T> CalcPw4() const override { return pw; }
    T Weight() const override { return pw.w; }

    Vec3<T> Pos() const { return Vec3<T>(pw.x / pw.w, pw.y / pw.w, pw.z / pw.w); }

    bool IsEqual(const PntPw4& o) const {
        return this->pnt != -1 && this->IsEqualId(o) && pref_detail::BitEqual(pw, o.pw);
    }
};

// Plain members and a destructor that does nothing: the curves' control
// point arrays grow by one resize.
template <class T>
struct MovesBytewise<PntPos<T>> : std::true_type {};
template <class T>
struct MovesBytewise<PntPw4<T>> : std::true_type {};
// Their copies are the defaulted memberwise ones: arrays copy as one block.
template <class T>
struct CopiesBytewise<PntPos<T>> : std::true_type {};
template <class T>
struct CopiesBytewise<PntPw4<T>> : std::true_type {};
// A member added to these classes must keep that true.
static_assert(std::is_trivially_copyable_v<Vec4<double>> && std::is_trivially_copyable_v<Interval> &&
              sizeof(PntPos<double>) == sizeof(void*) + 8 + sizeof(Interval) + sizeof(Vec3<double>) &&
              sizeof(PntPw4<double>) == sizeof(void*) + 8 + sizeof(Interval) + sizeof(Vec4<double>));

// A stored control point, of a curve segment and of a surface net alike:
// int32 point index, the weight as a double for a weighted reference, int32
// first UV entry, int32 UV entry count. Positions are not stored.
template <bool weighted>
inline constexpr uint64_t kStoredCpBytes = 3 * sizeof(int32_t) + (weighted ? sizeof(double) : 0);

template <class T>
inline void PackStoredCp(unsigned char* o, const PntPos<T>& r) {
    const int32_t v[3] = {r.pnt, r.uv.start, r.uv.count};
    std::memcpy(o, v, sizeof(v));
}

template <class T>
inline void PackStoredCp(unsigned char* o, const PntPw4<T>& r) {
    const double wt = double(r.pw.w);
    std::memcpy(o, &r.pnt, sizeof(int32_t));
    std::memcpy(o + sizeof(int32_t), &wt, sizeof(wt));
    std::memcpy(o + sizeof(int32_t) + sizeof(wt), &r.uv.start, sizeof(int32_t));
    std::memcpy(o + 2 * sizeof(int32_t) + sizeof(wt), &r.uv.count, sizeof(int32_t));
}

// ---------------------------------------------------------------------------
// Planar kinds: read-only copies in the I-J plane of a frame. They keep the
// identity of the 3D reference they came from; setters leave them alone.

template <class T>
class PntP2 : public PRef<T> {
public:
    Vec2<T> pos;

    PntP2() = default;
    PntP2(const Vec2<T>& v) : pos(v) {}
    PntP2(const PntP2&) = default;
    PntP2& operator=(const PntP2&) = default;

    // The K component is dropped: the point is projected onto the plane.
    void AllocWorldToCs(const PRef<T>& src, const CSys<T>& cs, e_CloneP mode) override {
        Vec3<T> p;
        src.CalcCp(p);
        const Vec3<T> d = p - cs.O;
        pos = Vec2<T>(d.Dot(cs.I), d.Dot(cs.J));
        this->CopyIdMode(src, mode);
    }
    PntP2* Clone() const override { return new PntP2(*this); }
    void Copy(const PRef<T>& src) override {
        this->CopyId(src);
        src.CalcCp(pos);
    }
    void SwapP(PRef<T>& other) override { this->SwapId(other); }
    void CalcCp(Vec2<T>& out) const override { out = pos; }
    void CalcPw(Vec3<T>& out) const override { out = Vec3<T>(pos.x, pos.y, T(1)); }
    T Weight() const override { return T(1); }
};

template <class T>
class PntPw3 : public PRef<T> {
public:
    Vec3<T> pw{T(0), T(0), T(1)};

    PntPw3() = default;
    PntPw3(const Vec3<T>& v) : pw(v) {}
    PntPw3(const PntPw3&) = default;
    PntPw3& operator=(const PntPw3&) = default;

    void AllocWorldToCs(const PRef<T>& src, const CSys<T>& cs, e_CloneP mode) override {
        Vec3<T> p;
        src.CalcCp(p);
        const Vec3<T> d = p - cs.O;
        const T w = src.Weight();
        pw = Vec3<T>(d.Dot(cs.I) * w, d.Dot(cs.J) * w, w);
        this->CopyIdMode(src, mode);
    }
    PntPw3* Clone() const override { return new PntPw3(*this); }
    void Copy(const PRef<T>& src) override {
        this->CopyId(src);
        src.CalcPw(pw);
    }
    void SwapP(PRef<T>& other) override { this->SwapId(other); }
    void CalcCp(Vec2<T>& out) const override { out = Vec2<T>(pw.x / pw.z, pw.y / pw.z); }
    void CalcPw(Vec3<T>& out) const override { out = pw; }
    T Weight() const override { return pw.z; }
};
