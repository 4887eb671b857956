#pragma once
// The quad element set: an element set that keeps a mesh of triangles and
// quads in memory instead of the host's. Tools read its input, a build
// writes its output, each face carries one UV quad per named map, and the
// input faces are grouped into connected polygons, the elements the
// interface speaks of (a group's outline is its element corner list).
// Nothing in the system creates one: the writing of materials and shape
// instances and the sketch colours of written polygons stay pure.
//
// Bodies: QuadElem.cpp (contents, removal, queries), QuadElemBuild.cpp
// (writing and the end of a build), QuadElemRead.cpp (UVs read into a
// polygon set), QuadElemOutToIn.cpp (output turned into input),
// QuadElemMaps.cpp (UV quad maps), QuadElemTopo.cpp (face topology).

#include <cstddef>
#include <cstdint>

#include "foundation/Box.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/DynamicString.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/mesh/Elements.h"
#include "geometry/mesh/pol/PolTopo.h"

// One face: a triangle or a quad over point indices, in the host's order.
struct PlatfQuad {
    int32_t count = 0;                   // 3 or 4; any other count has no corners
    int32_t pnts[4] = {-1, -1, -1, -1};  // the fourth is ignored for a triangle
    uint8_t edgeFlags[4] = {1, 1, 1, 1};
    int32_t part = 0;    // material index
    int32_t group = -1;  // input group (element), -1 none
    int32_t spare = -1;
    uint8_t sel = 0;  // selected

    // Corners that may be read: the count when it is 3 or 4, else 0.
    int Corners() const { return count == 3 || count == 4 ? count : 0; }
};
static_assert(sizeof(PlatfQuad) == 40);
static_assert(offsetof(PlatfQuad, pnts) == 4 && offsetof(PlatfQuad, edgeFlags) == 20 &&
              offsetof(PlatfQuad, part) == 24 && offsetof(PlatfQuad, group) == 28 &&
              offsetof(PlatfQuad, spare) == 32 && offsetof(PlatfQuad, sel) == 36);

// Build state of an input point or face.
enum e_MeshElem : int32_t {
    e_MeshElem_Keep = 0,
    e_MeshElem_Used = 1,  // used by a written polygon
    e_MeshElem_Removed = 2,
};

// The UVs of one face's corners; all zero for a face without UVs.
template <class T>
struct QuadUv {
    Vec2<T> uv[4];
};
static_assert(sizeof(QuadUv<double>) == 64);

// A named map: one UV quad per face.
template <class T>
class QuadMap {
public:
    DynamicString<char> name;
    DynamicArray<QuadUv<T>> quads;

    QuadMap() = default;
    explicit QuadMap(const char* n) : name(n) {}
    QuadMap(const QuadMap& other) : name(other.name), quads(other.quads) {}
    QuadMap& operator=(const QuadMap&) = delete;
    virtual ~QuadMap() = default;
    QuadMap* Clone() const { return new QuadMap(*this); }
    void Copy(const QuadMap& other);

    const char* Name() const { return name.GetString(); }
    int Count() const { return quads.Count(); }
    // n zero quads appended (nothing for n <= 0).
    void AddEmptyQuads(int n);
    // Zero quads appended up to n quads.
    void PadTo(int n) { AddEmptyQuads(n - quads.Count()); }
};

template <class T>
class QMaps : public Container<QuadMap<T>> {
public:
    // Index of the first map of that name; -1 when none or for no name.
    int FindMap(const char* name) const;
    // An empty map appended; its index.
    int AddEmpty(const char* name, int reserve);
    // The map of that name, found or added with as many empty quads as the
    // first map has; table widened to the map count with -1 and value stored
    // at the map's index. Returns the map's index.
    int Unify(DynamicArray<int>& table, const char* name, int value, int reserve);
    // Every map padded with empty quads to n.
    void PadTo(int n);
    // Copies of other's maps replace these.
    void Copy(const QMaps& other);
};

extern template class QuadMap<double>;
extern template class QMaps<double>;

// Topology of a face list: per point the faces at it, per face edge the
// face across it, and per face its corner list for the face-merging walk.
template <class F>
class TriTopo : public BTopo<int> {
public:
    const DynamicArray<F>* faces = nullptr;  // borrowed
    Container<DynamicArray<int>> pntTri;     // per point the faces at it, each once
    DynamicArray<int> nbr;                   // four per face: the face across edge e, -1 none
    Container<DynamicArray<int>> lists;      // per face its corners

    TriTopo() = default;
    explicit TriTopo(const DynamicArray<F>& f) : faces(&f) {}

    void Reset();
    // other's tables (this keeps its face list).
    void Copy(const TriTopo& other);
    // The faces from first on entered into the tables of pntCount points,
    // and every edge without a neighbour yet paired with another face that
    // runs an edge between the same two points. Corners outside the points
    // are left out.
    void RefreshPntTri(int first, int pntCount);
    // The face across edge e of face f; -1 when none.
    int Nbr(int f, int e) const {
        return f >= 0 && e >= 0 && e < 4 && 4LL * f + e < nbr.Count() ? nbr[4 * f + e] : -1;
    }

    int PolCount() const override { return lists.Count(); }
    int PolPntCount(int pol) const override;
    const DynamicArray<int>* PolPntArray(int pol) const override;
    void TwoPntIncidPolys(int a, int b, DynamicArray<SIEP>& out, bool toggle) const override;
};

extern template class TriTopo<PlatfQuad>;

class QuadElem : public Elements {
public:
    using Maps = QMaps<double>;

    DynamicArray<PlatfQuad> inFaces;
    DynamicArray<int32_t> pntState;   // per input point, e_MeshElem
    DynamicArray<int32_t> faceState;  // per input face, e_MeshElem
    DynamicArray<int> pntOut;         // per input point its output index, -1 none
    DynamicArray<int> faceOut;        // per input face its output index, -1 none
    VectorArray<V3, double> outPnts;
    Box3<double> outBox;
    // Written faces name input point k as -2 - k until the build ends.
    DynamicArray<PlatfQuad> outFaces;
    Container<DynamicArray<int>> groups;  // per group (element) its faces
    TriTopo<PlatfQuad> topo{inFaces};
    Maps inMaps, outMaps;
    bool elemSel = false;  // whether any element is selected

    QuadElem();
    ~QuadElem() override = default;

    void ResetIn() override;
    void ResetOut() override;
    // Another quad element set's input (faces, topology, groups, maps),
    // then the base's copy.
    void CopyIn(const Elements& other, bool keep) override;

    // Every input point and face kept, the output reset; with an active
    // undo the scene records a full change.
    void BuildBegin(BWrap* wrap) override;
    // Input that was not removed joins the output after the written faces;
    // a face naming a point without an output index resets the output.
    void BuildEnd() override;
    // Writes no curves: every one counts as not written.
    int WriteCurs(const Container<Cur>& curs, Points<double>& /*table*/,
                  const DynamicArray<int>* list) override {
        return list ? list->Count() : curs.Count();
    }
    // Faces of more than two corners: quads as they are, others cut into
    // triangles, with their UVs per map; the others count as not written.
    int WritePolys(Container<Pol>& pols, const PolMaps& maps, const DynamicArray<int>* list) override;
    // Every map by name, with each group face's UVs at its points.
    void ReadUv(Polys& set) const override;
    void Remove(int e) override;
    void Remove(const DynamicArray<int>& list) override;
    void RemoveAll() override;
    const Box3<double>* OutBox() const override { return &outBox; }
    bool IsOutBoxValid() const override;
    bool IsOutQuadValid() const { return true; }

    int SketchColor(int /*e*/) const override { return -1; }
    // The part of the group's first face; -1 for no such face.
    int MatI(int e) const override;
    bool IsPntSel(int /*k*/) const override { return false; }
    bool IsElemSel(int e) const override;
    bool IsElemSel() const override { return elemSel; }
    bool IsLWCurve(int /*e*/) const override { return false; }
    bool IsNurbsCurve(int /*e*/) const override { return false; }
    bool IsNurbsCurve2(int /*e*/) const override { return false; }
    bool IsFace(int /*e*/) const override { return true; }
    bool IsPatch(int /*e*/) const override { return false; }
    bool IsNurbsSurface(int /*e*/) const override { return false; }
    bool IsShpInst(int /*e*/) const override { return false; }

    // Left to whoever derives a concrete set.
    void WriteMat() override = 0;
    st_GCorePolygon* WriteShpInst(ShpInst& inst) override = 0;
    ShpInst* acquireShpInst(int e) const override = 0;
    void drawSketchColor(st_GCorePolygon* pol, int colour) override = 0;

    // The output becomes the input: faces grouped by shared edges, each
    // group an element whose corners are its outline. The output is reset.
    void QuadElemOutToIn();
    // flags: per material, -1 when no output face uses it, else its index
    // in list, which gets the used materials in order.
    void CalcReducedMat(DynamicArray<int>& flags, DynamicArray<int>& list) const;

private:
    // Per-input arrays sized to the input, every entry kept and unmapped.
    void ResetStates();
    // The first face of group e, or null.
    const PlatfQuad* GroupFace(int e) const;
    // One face of a polygon set in the output, with its UVs; table maps
    // output maps to the set's maps.
    void WritePol(Pol& pol, int f, const PolMaps& maps, const DynamicArray<int>& table);
    void WritePolQuadUv(const Pol& pol, int f, const PolMaps& maps, const DynamicArray<int>& table);
    void WritePolTriplesUv(int f, const PolMaps& maps, const DynamicArray<int>& table,
                           const DynamicArray<Vec3<int>>& posTris);
};
