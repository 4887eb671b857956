#pragma once
// The old curve module's own single-precision NURBS: segments rebuilt from a
// "QCUR" polygon's points and weights at every draw, and the few containers
// they need. Nothing here is shared with the modeller's curve kernel.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

struct st_VEC3F {
    float x, y, z;
};
struct st_VEC4F {
    float x, y, z, w;
};

// An array of a size fixed when it is made.
template <class T>
class StaticArray {
public:
    StaticArray() = default;
    explicit StaticArray(size_t n) : m_items(n ? new T[n]() : nullptr), m_count(n) {}
    size_t Count() const { return m_count; }
    T& operator[](size_t i) { return m_items[i]; }
    const T& operator[](size_t i) const { return m_items[i]; }

private:
    std::unique_ptr<T[]> m_items;
    size_t m_count = 0;
};

// A buffer grown, never shrunk, so one serves every draw call.
template <class T>
class DynamicArray {
public:
    // False when the memory cannot be had.
    bool Reserve(size_t n) {
        if (n <= m_items.size())
            return true;
        try {
            m_items.resize(n);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    size_t Capacity() const { return m_items.size(); }
    T& operator[](size_t i) { return m_items[i]; }
    const T& operator[](size_t i) const { return m_items[i]; }

private:
    std::vector<T> m_items;
};

// Owned items in order.
template <class T>
class Container {
public:
    void Add(std::unique_ptr<T> item) { m_items.push_back(std::move(item)); }
    size_t Count() const { return m_items.size(); }
    T& operator[](size_t i) { return *m_items[i]; }
    const T& operator[](size_t i) const { return *m_items[i]; }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

template <class V>
struct BBox {
    V lo{1e30f, 1e30f, 1e30f};
    V hi{-1e30f, -1e30f, -1e30f};
    void Add(const V& p, float grow);
    void Add(const BBox& b) {
        Add(b.lo, 0);
        Add(b.hi, 0);
    }
    // From the lowest corner to the middle.
    float HalfDiagonal() const;
};

// One segment: degree 1 for two points, 2 for three, 3 for more, on the
// clamped integer knots 0 .. m - p.
struct NurbsSegment {
    StaticArray<st_VEC4F> cv;  // x·w, y·w, z·w, w; a two-point segment unscaled
    StaticArray<int> pnts;     // the segment's points in the polygon's list
    int degree = 1;
    StaticArray<float> knots;
    BBox<st_VEC3F> box;  // of the control points, 1e-5 wider each side

    // The curve point at u (degree 2 or more); u is held to the knots.
    st_VEC3F Point(float u) const;
};

struct NurbsCurve {
    Container<NurbsSegment> segs;
    BBox<st_VEC3F> box;
};

// The segments of a polygon of n points with these positions and weights
// (magnitude the weight; a negative one after the first point ends a
// segment there, the next starting at that point). False when n < 2 or the
// memory cannot be had.
bool BuildOldCurve(const st_VEC3F* pos, const float* weights, int n, NurbsCurve& out);

// The parameter step of a segment whose box has half-diagonal r drawn at
// pixel scale s: the reciprocal of a whole number of steps per knot
// interval, from 0.02 to 0.25 (0.02 at scale 0).
float OldCurveStep(float r, float s);
