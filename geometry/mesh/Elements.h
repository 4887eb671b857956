#pragma once
// The element set: what a tool read of the modeller's mesh (point positions,
// each element as the list of its corner points, which faces use each point,
// a material list) and every host operation a tool needs to write results
// back. The host element set (host/mesh/LwElements.h) answers the host slots;
// small sets in tests override only what they read, so the write and query
// slots do nothing by default.
//
// A point map (the DynamicArray<int> of the acquire operations) maps
// element-set point indices to indices of a point table, -1 for points not
// copied yet: each point is copied on first use and the map updated, so that
// elements acquired into one table share the points they have in common.
//
// Bodies: Elements.cpp (contents, materials, polygons), ElementsClone.cpp
// (moves, turns and arrays of copies).

#include <atomic>
#include <cstdint>
#include <mutex>

#include "data_structures/cell/BMaterial.h"
#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/RunLists.h"
#include "foundation/Vec.h"
#include "geometry/base/Points.h"

struct st_GCorePolygon;
// The curve of a curve set (geometry/loops/Cur.h).
class Cur;
class Pol;
class Polys;
class Surf;
class ShpInst;
class BWrap;
template <class P, class Q, class T>
class UVMap;
template <class M, class P, class Q>
class UVMaps;
class Elements;

// Per point the elements using it (Elements::IsPntUser), each once, in
// element order. A read leaves the lists owed: they are made from its
// elements on first use, read or written, as the read would have made them
// (most reads never ask, and a million quads take 28 MB of lists). Nothing
// changes the elements or the points between a read and such a use.
class PntUserLists {
public:
    using ConstSpan = RunSpan<const int>;

    explicit PntUserLists(const Elements& owner) : m_owner(&owner) {}
    PntUserLists(const PntUserLists&) = delete;
    // The other's lists (made first when owed); these owe nothing then.
    PntUserLists& operator=(const PntUserLists& other);

    int Count() const { return Lists().Count(); }
    int Size(int i) const { return Lists().Size(i); }
    ConstSpan operator[](int i) const { return Lists()[i]; }
    // The lists, made first when owed.
    const RunLists<int>& Lists() const {
        if (m_owed.load(std::memory_order_acquire))
            Settle();
        return m_lists;
    }

    // No lists, nothing owed; storage is kept.
    void Reset() {
        m_lists.Reset();
        m_owed.store(false, std::memory_order_release);
    }
    // The lists are dropped and made from the owner's elements on first use.
    void Owe() {
        m_lists.Reset();
        m_owed.store(true, std::memory_order_release);
    }
    bool IsOwed() const { return m_owed.load(std::memory_order_acquire); }

    // Changes, on the lists as made.
    void ReAlloc(int n) { Edit().ReAlloc(n); }
    void Add(int i, int v) { Edit().Add(i, v); }
    bool AddUnique(int i, int v) { return Edit().AddUnique(i, v); }
    int AddList(const int* first, int n) { return Edit().AddList(first, n); }

private:
    RunLists<int>& Edit() {
        Lists();
        return m_lists;
    }
    // Makes the owed lists (one thread does, the others wait for it).
    void Settle() const;

    const Elements* m_owner;
    mutable RunLists<int> m_lists;
    mutable std::atomic<bool> m_owed{false};
    mutable std::mutex m_making;
};

class Elements {
public:
    using V3 = Vec3<double>;
    using PolMaps = UVMaps<UVMap<Polys, Pol, double>, Polys, Pol>;
    using HostPnts = DynamicArray<st_GCoreVertex*>;
    using HostPols = DynamicArray<st_GCorePolygon*>;

    // Most copies one Move, Rotate or ArrayClone makes, and most points all
    // of its copies together may write.
    static constexpr int kMaxCopies = 100000;
    static constexpr int64_t kMaxCopyPnts = int64_t(1) << 26;

    VectorArray<V3, double> points;  // read positions, by element-set point index
    RunLists<int> elements;          // per element its corner points, in the host's order
    // Per point, the elements using it (IsPntUser), each once, in element order.
    PntUserLists pntUsers{*this};
    Container<BMaterial> materials;

    Elements() = default;
    Elements(const Elements&) = delete;
    Elements& operator=(const Elements&) = delete;
    virtual ~Elements() = default;

    int ElemCount() const { return elements.Count(); }
    int PntCount() const { return points.Count(); }
    // Corner count of element e; 0 for an index outside the set.
    int ElemPntCount(int e) const { return elements.Size(e); }
    // Whether element e is listed among its points' users: faces and
    // dimensions in the host set, every element by default.
    virtual bool IsPntUser(int /*e*/) const { return true; }

    // ---- contents

    // Forgets everything read; storage is kept.
    virtual void ResetIn() {
        points.ReAlloc(0);
        elements.Reset();
        pntUsers.Reset();
    }
    // Forgets what was written.
    virtual void ResetOut() {}
    // other's points, elements and point users (not its materials); keep is
    // handed to the point array's reset.
    virtual void CopyIn(const Elements& other, bool keep);
    // ResetIn, ResetOut, and the materials too with all.
    void Reset(bool all);
    // Every point's users from the elements read so far (IsPntUser); the
    // lists are replaced. Corners outside the points are skipped.
    void AllocPntUsers();
    // The same, made on first use of the lists (what a read leaves).
    void OwePntUsers() { pntUsers.Owe(); }

    // ---- materials

    // Index of the material of that name (its colour kept), else of a new
    // one; an empty name matches only an empty name.
    int AddMatRGB(const char* name, const V3& rgb, int growth = 16);
    // The same, where the host may know the name's colour better.
    virtual int AddMatRGBunique(const char* name, const V3& rgb, int growth) {
        return AddMatRGB(name, rgb, growth);
    }
    // A match (null name: an unnamed material) takes the colour; else a new one.
    int AddMatNameUniq(const char* name, const V3& rgb, int growth);
    // Index of an equal material, else of a copy appended.
    int AddMatUniq(const BMaterial& mat, int growth);
    // For each of other's materials its index here (missing ones appended).
    void UnifyMaterials(DynamicArray<int>& map, const Elements& other);

    // ---- writing (one build between BuildBegin and BuildEnd)

    virtual void BuildBegin(BWrap* /*wrap*/) {}
    virtual void BuildEnd() {}
    // The curve, face and surface writers answer how many of the items (the
    // listed ones, or all) got nothing written: 0 when all were.
    virtual int WriteCurs(const Container<Cur>& /*curs*/, Points<double>& /*table*/,
                          const DynamicArray<int>* /*list*/) {
        return 0;
    }
    virtual int WritePolys(Container<Pol>& /*pols*/, const PolMaps& /*maps*/,
                           const DynamicArray<int>* /*list*/) {
        return 0;
    }
    virtual void WriteMat() {}
    virtual int WriteSurfaces(const Container<Surf>& /*surfs*/, Points<double>& /*table*/) { return 0; }
    // A shape instance polygon; null when none was made.
    virtual st_GCorePolygon* WriteShpInst(ShpInst& /*inst*/) { return nullptr; }
    // A new point; null when none was made.
    virtual st_GCoreVertex* WritePnt(const V3& /*pos*/) { return nullptr; }
    // Point k of table in the output (made, moved or found); null when none.
    virtual st_GCoreVertex* WritePnt(Points<double>& /*table*/, int /*k*/) { return nullptr; }
    // A copy of element e (its kind and surface) over the points; null when none.
    virtual st_GCorePolygon* WriteElem(int /*e*/, const HostPnts& /*pnts*/) { return nullptr; }
    // Vertex-map values of the read points given to their new copies.
    virtual void WriteOldPntMaps(const HostPnts& /*pnts*/, const HostPols& /*pols*/) {}
    virtual void drawSketchColor(st_GCorePolygon* /*pol*/, int /*colour*/) {}
    virtual void MovePnt(int /*k*/, const V3& /*pos*/) {}
    virtual void SetElemSelection(int /*e*/, bool /*on*/) {}
    virtual void Remove(int /*e*/) {}
    virtual void Remove(const DynamicArray<int>& list) {
        for (int i = 0; i < list.Count(); ++i)
            Remove(list[i]);
    }
    virtual void RemoveAll() {}
    virtual const Box3<double>* OutBox() const { return nullptr; }
    virtual bool IsOutBoxValid() const { return false; }

    // ---- reading what an element stores (the caller owns the result)

    // The curve stored in element e (current and older curve kinds), its
    // points copied through map into table; null when the element cannot be
    // read.
    virtual Cur* AcquireNCur2(Points<double>& /*table*/, int /*e*/, DynamicArray<int>& /*map*/) const {
        return nullptr;
    }
    virtual Cur* AcquireNCurlegacy(Points<double>& /*table*/, int /*e*/, DynamicArray<int>& /*map*/) const {
        return nullptr;
    }
    virtual Surf* AcquireSurf(Points<double>& /*table*/, int /*e*/, DynamicArray<int>& /*map*/) const {
        return nullptr;
    }
    virtual ShpInst* acquireShpInst(int /*e*/) const { return nullptr; }
    // The UV maps of the set's faces.
    virtual void ReadUv(Polys& /*set*/) const {}
    // The face of element e over table (corners copied through map), with
    // its element index, sketch colour and material; null below two corners
    // or for a corner outside the set or the map (nothing copied then).
    virtual Pol* AcquirePolygon(Points<double>& table, int e, DynamicArray<int>& map) const;

    // ---- element queries

    // Sketch colour 0 to 12 of element e, or -1.
    virtual int SketchColor(int e) const = 0;
    // Material of element e, or -1.
    virtual int MatI(int /*e*/) const { return -1; }
    virtual bool IsPntSel(int /*k*/) const { return true; }
    virtual bool IsElemSel(int /*e*/) const { return true; }
    // Whether any element is selected.
    virtual bool IsElemSel() const { return false; }
    // Element kinds: the host spline curve, the older weighted curve, the
    // current curve polygon, a plain face, a subdivision patch, a surface
    // polygon, a shape instance.
    virtual bool IsLWCurve(int /*e*/) const { return false; }
    virtual bool IsNurbsCurve(int e) const = 0;
    virtual bool IsNurbsCurve2(int e) const = 0;
    virtual bool IsFace(int /*e*/) const { return false; }
    virtual bool IsPatch(int /*e*/) const { return false; }
    virtual bool IsNurbsSurface(int /*e*/) const { return false; }
    virtual bool IsShpInst(int /*e*/) const { return false; }
    bool IsNurbsSurf(int e) const { return IsNurbsSurface(e); }

    // The table index of element-set point k, copied into table on first use
    // (AddElemPoint) and noted in map. -1 when k lies outside the set or the map.
    int AcquirePnt(Points<double>& table, int k, DynamicArray<int>& map) const {
        if (k < 0 || k >= points.Count() || k >= map.Count())
            return -1;
        // The table grows by its own size: copying a whole large set stays
        // linear.
        if (map[k] < 0 || map[k] >= table.Count())
            map[k] = table.AddElemPoint(points[k], k, table.Count() < 64 ? 64 : table.Count());
        return map[k];
    }

    // ---- copies of everything read (ElementsClone.cpp). Each refuses
    // (false, nothing written) a negative count and more than kMaxCopies
    // copies or kMaxCopyPnts points in all.

    // count 0 moves every read point by v; count n writes n copies at 1, 2,
    // ... n steps, the step v (full: v / n). A zero vector does nothing.
    bool Move(const V3& v, int count, bool full);
    // count 0 turns every read point about cs's K by angle (no shift); copy j
    // of n is turned by j steps and shifted j steps along K (full: angle and
    // shift divided by n).
    bool Rotate(const CSys<double>& cs, double angle, double shift, int count, bool full);
    // A copy at i, j, k steps along cs's I, J, K for every i to counts[0], j
    // to counts[1], k to counts[2] (inclusive) but the origin; full divides
    // each step by its count.
    bool ArrayClone(const CSys<double>& cs, const V3& step, const int counts[3], bool full);
    // Box of the read points in cs's coordinates; empty for no points.
    Box3<double> CalcPntsBoxCS(const CSys<double>& cs) const;

private:
    friend class PntUserLists;
    // out replaced by every point's users (AllocPntUsers).
    void MakePntUsers(RunLists<int>& out) const;
};
