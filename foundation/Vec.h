#pragma once
// Small geometric value types: 2-, 3- and 4-component vectors, numeric
// ranges, and the value objects of the iterative solvers.
//
// One template serves double (modelling), float (cached display geometry),
// int (pixel boxes, index triples) and bool (flag pairs). Float instances
// compute in single precision; the constants they are compared against are
// doubles, so a float value is widened for the comparison.
//
// Degenerate input gives neutral results, never errors: normalising a zero
// vector gives the zero vector, angle functions give -1 for a zero vector,
// and the largest finite value marks the parameter of a parallel line pair.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <type_traits>
#include <utility>

#include "foundation/MemBlock.h"
#include "foundation/PAxis.h"

// Guard of parallel tests and zero lengths.
inline constexpr double kVecParallelTol = 1e-10;
inline constexpr double kPi = std::numbers::pi;

namespace vec_detail {

template <class T>
inline T Clamp1(T c) {
    return c < T(-1) ? T(-1) : (c > T(1) ? T(1) : c);
}

// Thomas Wang's 32-bit integer mix of a component's float bit pattern.
inline uint32_t WangMix(double comp) {
    const float f = static_cast<float>(comp);
    uint32_t k;
    std::memcpy(&k, &f, sizeof k);
    k = k + ~(k << 15);
    k = k ^ (k >> 10);
    k = k * 9u;
    k = k ^ (k >> 6);
    k = k + ~(k << 11);
    k = k ^ (k >> 16);
    return k;
}

inline void WangFold(uint32_t& h, double comp) {
    h = std::rotl(h, 1) + WangMix(comp);
}

template <class T>
inline bool WriteComp(MemBlockW& w, const T& v) {
    return w.WriteNextRaw(&v, sizeof(T));
}

// Reads one raw component. A flag is read as a byte, so that stored data
// cannot put a value other than false or true into a bool.
template <class T>
inline bool ReadComp(MemBlockR& r, T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        uint8_t b;
        if (!r.ReadNext(b))
            return false;
        v = b != 0;
        return true;
    } else {
        return r.ReadNext(v);
    }
}

}  // namespace vec_detail

template <class T>
struct Vec2 {
    T x, y;

    constexpr Vec2() : x(), y() {}
    constexpr Vec2(T x_, T y_) : x(x_), y(y_) {}

    T& operator[](int i) { return i == 0 ? x : y; }
    const T& operator[](int i) const { return i == 0 ? x : y; }

    Vec2 operator+(const Vec2& v) const { return Vec2(x + v.x, y + v.y); }
    Vec2 operator-(const Vec2& v) const { return Vec2(x - v.x, y - v.y); }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(T s) const { return Vec2(x * s, y * s); }
    Vec2 operator/(T s) const { return Vec2(x / s, y / s); }
    Vec2& operator+=(const Vec2& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vec2& operator*=(T s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vec2& operator/=(T s) {
        x /= s;
        y /= s;
        return *this;
    }
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vec2& v) const { return !(*this == v); }

    T Dot(const Vec2& v) const { return x * v.x + y * v.y; }
    // z of the 3D cross product of (x, y, 0) and (v.x, v.y, 0).
    T Cross(const Vec2& v) const { return x * v.y - y * v.x; }
    T LengthSq() const { return x * x + y * y; }
    T Length() const { return std::sqrt(LengthSq()); }
    T Dist(const Vec2& v) const { return (*this - v).Length(); }
    T DistSq(const Vec2& v) const { return (*this - v).LengthSq(); }

    bool Normalize() {
        const T len = Length();
        if (len > 0) {
            x /= len;
            y /= len;
            return true;
        }
        x = y = T(0);
        return false;
    }

    // Foot of this point on segment ab, parameter clamped to [0, 1]. A segment
    // whose ends coincide has no direction: the foot is a with parameter 0.
    T ProjEdge(Vec2& out, const Vec2& a, const Vec2& b) const {
        const Vec2 e = b - a;
        const T ee = e.Dot(e);
        if (!(ee > 0)) {
            out = a;
            return T(0);
        }
        const T t = (*this - a).Dot(e) / ee;
        if (t <= 0) {
            out = a;
            return T(0);
        }
        if (t >= 1) {
            out = b;
            return T(1);
        }
        out = a + e * t;
        return t;
    }

    static T AngleCos(const Vec2& a, const Vec2& b) {
        const T l = a.Length() * b.Length();
        if (l == 0)
            return T(-1);
        return vec_detail::Clamp1<T>(a.Dot(b) / l);
    }

    // Polar angle in [0, 2 pi).
    T AngleAcw() const {
        const T len = Length();
        if (y > 0)
            return std::acos(vec_detail::Clamp1<T>(x / len));
        if (y == 0)
            return x >= 0 ? T(0) : T(kPi);
        return T(2 * kPi) - std::acos(vec_detail::Clamp1<T>(x / len));
    }

    // Parameter t on a + t (b - a) of the crossing with the line through c, d.
    static bool IntLines(T& t, const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d);
    // True when the crossing of lines ab and cd lies within tol of both
    // segments.
    static bool IntEdges(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, double tol);

    bool Export(MemBlockW& w) const { return vec_detail::WriteComp(w, x) && vec_detail::WriteComp(w, y); }
    bool Import(MemBlockR& r, double /*version*/) {
        return vec_detail::ReadComp(r, x) && vec_detail::ReadComp(r, y);
    }
};

template <class T>
inline Vec2<T> operator*(T s, const Vec2<T>& v) {
    return v * s;
}

template <class T>
struct Vec3 {
    T x, y, z;

    constexpr Vec3() : x(), y(), z() {}
    constexpr Vec3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    T& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    const T& operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    Vec3 operator+(const Vec3& v) const { return Vec3(x + v.x, y + v.y, z + v.z); }
    Vec3 operator-(const Vec3& v) const { return Vec3(x - v.x, y - v.y, z - v.z); }
    Vec3 operator-() const { return Vec3(-x, -y, -z); }
    Vec3 operator*(T s) const { return Vec3(x * s, y * s, z * s); }
    Vec3 operator/(T s) const { return Vec3(x / s, y / s, z / s); }
    Vec3& operator+=(const Vec3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vec3& operator*=(T s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vec3& operator/=(T s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vec3& v) const { return !(*this == v); }

    T Dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    // The usual right-handed cross product this x v.
    Vec3 Cross(const Vec3& v) const { return Vec3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x); }
    T LengthSq() const { return x * x + y * y + z * z; }
    T Length() const { return std::sqrt(LengthSq()); }
    T Dist(const Vec3& v) const { return (*this - v).Length(); }
    T DistSq(const Vec3& v) const { return (*this - v).LengthSq(); }
    bool IsZero() const { return x == 0 && y == 0 && z == 0; }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    bool Normalize() {
        const T len = Length();
        if (len > 0) {
            x /= len;
            y /= len;
            z /= len;
            return true;
        }
        x = y = z = T(0);
        return false;
    }
    Vec3 Normalized() const {
        Vec3 v = *this;
        v.Normalize();
        return v;
    }

    bool AllocNorm(const Vec3& a, const Vec3& b) {
        *this = b - a;
        return Normalize();
    }
    Vec3& SubNorm(const Vec3& a, const Vec3& b) {
        *this = a - b;
        Normalize();
        return *this;
    }

    // b x a: a right-handed cross product written in the host's left-handed
    // coordinates.
    void CrossLeg(const Vec3& a, const Vec3& b) {
        const Vec3 r(a.z * b.y - b.z * a.y, a.x * b.z - b.x * a.z, a.y * b.x - b.y * a.x);
        *this = r;
    }
    void CrossRightInPlatf(const Vec3& a, const Vec3& b) { CrossLeg(a, b); }
    void CrossRightInPlatfNorm(const Vec3& a, const Vec3& b) {
        CrossLeg(a, b);
        Normalize();
    }
    void CrossLegNorm(const Vec3& a, const Vec3& b) { CrossRightInPlatfNorm(a, b); }

    void EvalOnEdge(const Vec3& a, const Vec3& b, T t) { *this = a + (b - a) * t; }

    // Foot of this point on segment ab, parameter clamped to [0, 1]. A segment
    // whose ends coincide has no direction: the foot is a with parameter 0
    // (see TryProjEdge for a form that reports it).
    T ProjEdge(Vec3& out, const Vec3& a, const Vec3& b) const {
        T t;
        TryProjEdge(out, t, a, b);
        return t;
    }
    // ProjEdge that answers false for a segment of zero length (out = a, t = 0).
    bool TryProjEdge(Vec3& out, T& t, const Vec3& a, const Vec3& b) const {
        const Vec3 e = b - a;
        const T ee = e.Dot(e);
        if (!(ee > 0)) {
            out = a;
            t = T(0);
            return false;
        }
        t = (*this - a).Dot(e) / ee;
        if (t <= 0) {
            out = a;
            t = T(0);
        } else if (t >= 1) {
            out = b;
            t = T(1);
        } else {
            out = a + e * t;
        }
        return true;
    }
    T DistEdg(const Vec3& a, const Vec3& b) const {
        Vec3 f;
        ProjEdge(f, a, b);
        return Dist(f);
    }
    T DistEdgSq(const Vec3& a, const Vec3& b) const {
        Vec3 f;
        ProjEdge(f, a, b);
        return DistSq(f);
    }
    // Distance to the infinite line through a and b; the distance to a when
    // the two coincide.
    T DistLine(const Vec3& a, const Vec3& b) const {
        const Vec3 e = b - a;
        const T le = e.Length();
        if (!(le > 0))
            return Dist(a);
        return e.Cross(a - *this).Length() / le;
    }

    static T AngleCos(const Vec3& a, const Vec3& b) {
        const T l = a.Length() * b.Length();
        if (l == 0)
            return T(-1);
        return vec_detail::Clamp1<T>(a.Dot(b) / l);
    }
    T Angle(const Vec3& v) const {
        const T l = Length() * v.Length();
        if (l == 0)
            return T(-1);
        return std::acos(vec_detail::Clamp1<T>(Dot(v) / l));
    }
    T Angle2D(const Vec3& v, int i, int j) const {
        const Vec2<T> a((*this)[i], (*this)[j]), b(v[i], v[j]);
        const T l = a.Length() * b.Length();
        if (l == 0)
            return T(-1);
        return std::acos(vec_detail::Clamp1<T>(a.Dot(b) / l));
    }
    // Turn at b along a, b, c; pi when a leg has length 0.
    static T AngleFwd(const Vec3& a, const Vec3& b, const Vec3& c) {
        return std::acos(AngleCos((b - a).Normalized(), (c - b).Normalized()));
    }
    // Inner angle at b; pi when a leg has length 0.
    static T AngleInner(const Vec3& a, const Vec3& b, const Vec3& c) {
        return std::acos(AngleCos((a - b).Normalized(), (c - b).Normalized()));
    }

    bool Align(const Vec3& v) {
        if (AngleCos(*this, v) < 0) {
            *this = -*this;
            return true;
        }
        return false;
    }

    // Mitre vector: its projections on a and on b have unit length.
    void MeanVecScale(const Vec3& a, const Vec3& b) {
        Vec3 m = a + b;
        m.Normalize();
        *this = m / std::cos(std::acos(AngleCos(a, b)) / 2);
    }

    e_PAxis CalcPAxis(double tol) const {
        auto near = [tol](double v, double s) { return v > s - tol && v < s + tol; };
        if (near(x, 1))
            return e_PAxis_Right;
        if (near(x, -1))
            return e_PAxis_Left;
        if (near(y, 1))
            return e_PAxis_Top;
        if (near(y, -1))
            return e_PAxis_Bottom;
        if (near(z, 1))
            return e_PAxis_Front;
        if (near(z, -1))
            return e_PAxis_Back;
        return e_PAxis_Persp;
    }

    bool IsEqualAxis(const Vec3& v, int axis) const {
        if (!IsPAxisView(axis))
            return *this == v;
        return (*this)[s_xpaxis[axis]] == v[s_xpaxis[axis]] && (*this)[s_ypaxis[axis]] == v[s_ypaxis[axis]];
    }

    // Folds the components, each taken as a 32-bit float, into the running
    // hash h; values that differ only below float precision hash alike.
    uint32_t WangSumF32(uint32_t& h) const {
        vec_detail::WangFold(h, static_cast<double>(x));
        vec_detail::WangFold(h, static_cast<double>(y));
        vec_detail::WangFold(h, static_cast<double>(z));
        return h;
    }

    bool Export(MemBlockW& w) const {
        return vec_detail::WriteComp(w, x) && vec_detail::WriteComp(w, y) && vec_detail::WriteComp(w, z);
    }
    bool Import(MemBlockR& r, double /*version*/) {
        return vec_detail::ReadComp(r, x) && vec_detail::ReadComp(r, y) && vec_detail::ReadComp(r, z);
    }
};

template <class T>
inline Vec3<T> operator*(T s, const Vec3<T>& v) {
    return v * s;
}
template <class T>
inline T Dot(const Vec3<T>& a, const Vec3<T>& b) {
    return a.Dot(b);
}
// The usual right-handed cross product a x b.
template <class T>
inline Vec3<T> Cross(const Vec3<T>& a, const Vec3<T>& b) {
    return a.Cross(b);
}

template <class T>
struct Vec4 {
    T x, y, z, w;  // homogeneous point; w is the weight

    constexpr Vec4() : x(), y(), z(), w() {}
    constexpr Vec4(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vec4(const Vec3<T>& v, T w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    T& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    const T& operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    Vec4 operator+(const Vec4& v) const { return Vec4(x + v.x, y + v.y, z + v.z, w + v.w); }
    Vec4 operator-(const Vec4& v) const { return Vec4(x - v.x, y - v.y, z - v.z, w - v.w); }
    Vec4 operator*(T s) const { return Vec4(x * s, y * s, z * s, w * s); }
    Vec4 operator/(T s) const { return Vec4(x / s, y / s, z / s, w / s); }
    Vec4& operator+=(const Vec4& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
        return *this;
    }
    Vec4& operator-=(const Vec4& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        w -= v.w;
        return *this;
    }
    Vec4& operator*=(T s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    bool operator==(const Vec4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vec4& v) const { return !(*this == v); }

    Vec3<T> Xyz() const { return Vec3<T>(x, y, z); }

    uint32_t WangSumF32(uint32_t& h) const {
        vec_detail::WangFold(h, static_cast<double>(x));
        vec_detail::WangFold(h, static_cast<double>(y));
        vec_detail::WangFold(h, static_cast<double>(z));
        vec_detail::WangFold(h, static_cast<double>(w));
        return h;
    }

    bool Export(MemBlockW& wr) const {
        return vec_detail::WriteComp(wr, x) && vec_detail::WriteComp(wr, y) && vec_detail::WriteComp(wr, z) &&
               vec_detail::WriteComp(wr, w);
    }
    bool Import(MemBlockR& r, double /*version*/) {
        return vec_detail::ReadComp(r, x) && vec_detail::ReadComp(r, y) && vec_detail::ReadComp(r, z) &&
               vec_detail::ReadComp(r, w);
    }
};

namespace vec_detail {

// The vectors the line crossings take.
template <class V, class T>
concept LineVec = std::is_same_v<V, Vec2<T>> || std::is_same_v<V, Vec3<T>>;

}  // namespace vec_detail

// Closest points of the lines p1 + t1 d1 and p2 + t2 d2; false (outputs
// untouched) when the lines are parallel (the normal-equation determinant is
// exactly 0).
template <class T>
inline bool CalcSlopeIntersect(T& t1, const Vec3<T>& p1, const Vec3<T>& d1, T& t2, const Vec3<T>& p2,
                               const Vec3<T>& d2) {
    const Vec3<T> w = p1 - p2;
    const T a = d1.Dot(d1), b = d1.Dot(d2), c = d2.Dot(d2);
    const T m = a * c - b * b;
    if (m == 0)
        return false;
    const T dw1 = d1.Dot(w), dw2 = d2.Dot(w);
    t1 = (b * dw2 - c * dw1) / m;
    t2 = (a * dw2 - b * dw1) / m;
    return true;
}
// The same for the first line only, in space or in the plane.
template <class T, template <class> class V>
requires vec_detail::LineVec<V<T>, T>
inline bool CalcSlopeIntersect(T& t1, const V<T>& p1, const V<T>& d1, const V<T>& p2, const V<T>& d2) {
    const V<T> w = p1 - p2;
    const T a = d1.Dot(d1), b = d1.Dot(d2), c = d2.Dot(d2);
    const T m = a * c - b * b;
    if (m == 0)
        return false;
    t1 = (b * d2.Dot(w) - c * d1.Dot(w)) / m;
    return true;
}

template <class T>
inline bool Vec2<T>::IntLines(T& t, const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
    return CalcSlopeIntersect(t, a, b - a, c, d - c);
}

template <class T>
inline bool Vec2<T>::IntEdges(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, double tol) {
    T t;
    if (!IntLines(t, a, b, c, d))
        return false;
    const Vec2 q = a + (b - a) * t;
    Vec2 f;
    q.ProjEdge(f, a, b);
    if (!(q.Dist(f) <= tol))
        return false;
    q.ProjEdge(f, c, d);
    return q.Dist(f) <= tol;
}

// Numeric interval [low, high].
template <class T>
struct Range {
    T low, high;

    constexpr Range() : low(), high() {}
    constexpr Range(T lo, T hi) : low(lo), high(hi) {}

    bool operator==(const Range& r) const { return low == r.low && high == r.high; }

    // Splits the length of this range into the part covered by [a, b] and the
    // rest, adding them to the two accumulators.
    void CalculatePivotsIntervals(T& inside, T& outside, T a, T b) const {
        const T lo = low, hi = high, len = hi - lo;
        if (a >= hi || b <= lo) {
            outside += len;
        } else if (lo <= a) {
            if (b >= hi) {
                inside += hi - a;
                outside += a - lo;
            } else {
                inside += b - a;
                outside += (hi - b) + (a - lo);
            }
        } else if (b >= hi) {
            inside += len;
        } else {
            inside += b - lo;
            outside += hi - b;
        }
    }
};

// A value of the iterative solvers, with a raw binary form.
template <class T>
class Val {
public:
    Val() : val() {}
    explicit Val(T v) : val(v) {}
    virtual ~Val() = default;

    virtual void Copy(const Val& v) { val = v.val; }
    virtual bool Import(MemBlockR& r, double /*version*/) { return vec_detail::ReadComp(r, val); }
    virtual bool Export(MemBlockW& w) const { return vec_detail::WriteComp(w, val); }
    virtual void SetVal(const T& v) { val = v; }

    // Equality on a circle of the given period; one period is tried.
    bool IsEqualThreshLoop(const Val& other, T period, T tol) const {
        const T a = val, b = other.val;
        if (b >= a - tol && b <= a + tol)
            return true;
        if (b < a) {
            const T bp = b + period;
            return bp >= a - tol && bp <= a + tol;
        }
        const T ap = a + period;
        return ap >= b - tol && ap <= b + tol;
    }

    T val;
};

// One sample of a function of one parameter: after Refresh (t) it holds t and
// the valid flag and value that CalcVal (t) gives.
template <class T>
class IterVal {
public:
    IterVal() : t(), valid(false), val() {}
    virtual ~IterVal() = default;

    virtual void Copy(const IterVal& v) {
        t = v.t;
        valid = v.valid;
        val = v.val;
    }
    virtual void Refresh(T t_) {
        t = t_;
        const std::pair<bool, T> r = CalcVal(t_);
        valid = r.first;
        val = r.second;
    }
    // (valid, value) of the function at t.
    virtual std::pair<bool, T> CalcVal(T /*t*/) { return {false, T(0)}; }
    virtual bool IsInRange(const IterVal& /*v*/) const { return true; }

    T t;
    bool valid;
    T val;
};
