#pragma once
// The base of the clone objects: a scene object over an element set (the
// clone source when it is the scene) whose tags hold the source, rail,
// random and collision sets. It places one clone from a frame, a scale and
// random variation (AddClone, CloneObjPlace.cpp), spaces clones along a rail
// (AllocRailClone, CloneObjRail.cpp) and writes them; its kinds
// (CloneKinds.h) compute the frames. All geometry is built in the sketch
// tool's frame (CalcObjRCSys); the tool moves it to world before Write.

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/Refs.h"
#include "objects/gobj/GObj.h"

class BShapeLibrary;
class BTool;
class CloneSrcOpt;
class CloneRailOpt;
class CloneRandOpt;
class CloneCollOpt;
class Cur;
class OldLibFile;

// The source of one rebuild: for a scene source its frame and the box of
// its points there; the clone size for both sources.
struct SrcCloneDat {
    CSys<double> cs;
    Box3<double> box;
    Vec3<double> size;
};

class CloneObj : public GObj {
    CELL_DECLARE_KEYS(GObj, "CloneObj")

    // Positions of the tags, in stored order; the kinds append their
    // sketch tool and "Data".
    enum : int { kUV, kSrc, kRail, kRand, kColl, kBoolean, kTagCount };
    static constexpr const char* kTagNames[kTagCount] = {"UV", "Src", "Rail", "Rand", "Coll", "Boolean"};
    enum : int { kTagTool = kTagCount, kTagData, kKindTagCount };

    // The object over elems (not owned) with its tags; lib (owned from now
    // on, may be null) is the object's shape library.
    explicit CloneObj(Elements& elems, BShapeLibrary* lib = nullptr);
    ~CloneObj() override;

    // The object-model tags, then "Src", "Rail", "Rand", "Coll" and
    // "Boolean" (IntCell 1), each appended only when missing.
    void AllocTags() override;
    // Each option set's defaults and "Boolean" 1.
    void DefaultTags() override;
    // When dirty: area picking offered only for polygon clones, the source
    // scale and random values clamped (negatives 0, the turn at most pi),
    // the sketch tool refreshed, then the cell refresh.
    void Refresh() override;
    bool IsTool() const override { return false; }
    // The source box and pivot, the instances and their collision bodies.
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) override;
    // The 2-D box of a scene source in an axis view.
    bool CalcVptBoxD(Box2<double>& box, const Vpt<double>& vpt) const override;
    // The rail curves, refs, rail rays and chords, then the geometry.
    void ResetGeom();
    // Only while the sketch tool is placed: curves, polygons, instances,
    // then the refs; nothing is removed.
    void Write() override;
    // The same, answering how many writes the set refused.
    int WriteClones();

    // The rebuild: the scene link replaced by scene when given; the kinds
    // then place their clones. tol is the view tolerance.
    virtual void AllocClone(const GObj* scene, double tol);
    // Whether the pivot fraction of an axis counts as 0 (bound spacing).
    virtual bool IsBoundX() const { return false; }
    virtual bool IsBoundY() const { return false; }
    virtual bool IsBoundZ() const { return false; }

    // One clone: cs null keeps the pivot frame, scale null is (1, 1, 1),
    // rand null no variation; grow is the step of the instance list.
    void AddClone(const CSys<double>* cs, const Vec3<double>* scale, const SrcCloneDat& dat,
                  const CloneRandOpt* rand, double tol, int grow);
    // Clones spaced along rail (measured on flat with "Align" "Ucs");
    // cs takes the drawn rays and chords to world.
    void AllocRailClone(Cur& rail, Cur& flat, const CSys<double>& cs, const CloneRailOpt& opt,
                        double scaleEnd, double tol);

    // The source record by the source "Type"; false for an empty source or
    // another type.
    bool CalcSrcCloneDat(SrcCloneDat& out);
    bool CalcSceneSrcCloneDat(SrcCloneDat& out) const;
    bool CalcLibSrcCloneDat(SrcCloneDat& out);
    // The right-handed frame of view axis "Axis" (wrapped into 0 to 7).
    void CalcSrcSceneCSys(CSys<double>& out) const;
    // The world position of the scene source's pivot; false without points.
    bool CalcSrcPivot(Vec3<double>& out) const;

    // The source is a 3D library shape: source "Type" 1, the library's
    // current kind holds 3D shapes, it has shapes and its current one (the
    // index wrapped into the count first) is valid.
    virtual bool IsLib3D();
    // The clones are written as shape instances: a 3D library source with
    // "Instance" on.
    bool IsInst();
    // The clones are polygons: a scene source, or a 3D shape without
    // instances.
    bool IsPolys();
    // Collision applies: instances, and the "Coll" set's "Type" is not 0.
    bool IsColl();
    // Collision with the scene's instances: as IsColl, "Scene" 1 and a
    // live scene link.
    bool IsSceneColl();
    // An area is picked for the clones: with a click-to-place tool its work
    // UCS stands on a picked polygon or flat surface, with a pick tool it
    // has picks. Never for a library shape that is no polygons.
    bool IsAreaPick();
    // Area picking with "Boolean" on.
    bool IsAreaCut();

    const CloneSrcOpt* SrcOptC() const;
    const CloneRailOpt* RailOptC() const;
    const CloneRandOpt* RandOptC() const;
    const CloneCollOpt* CollOptC() const;
    CloneSrcOpt* SrcOptM();
    CloneRailOpt* RailOptM();
    CloneRandOpt* RandOptM();
    CloneCollOpt* CollOptM();
    // The "Data" set of the kind, or null.
    const HCell* DataC() const;
    HCell* DataM();
    BShapeLibrary* LibraryM() const { return m_lib.GetM(); }
    const GObj* SceneObj() const { return m_scene.Get(); }

    const Refs& RefsC() const { return m_refs; }
    Refs& RefsM() { return m_refs; }
    Curs& RailCursM() { return m_rail; }
    const Curs& RailCursC() const { return m_rail; }
    const DynamicArray<BRay3<double>>& RailRays() const { return m_rays; }
    const DynamicArray<Vec3<double>>& RailChords() const { return m_chords; }
    // The rail (curve 0 of the rail curves, when there are two) in frame.
    void DrawRail(Vpt<double>& vpt, const CSys<double>& frame) const;
    // The clones the last rebuild placed (whether each wrote anything).
    int PlacedCount() const { return m_placed; }
    // The clones the last rebuild asked for past kMaxClones (0 when within
    // it): nothing was placed then.
    double OverLimit() const { return m_overLimit; }

protected:
    // A rebuild asking for count clones: false (nothing to place, the
    // count noted) past the limit.
    bool CheckCloneCount(double count);
    // The sketch tool in tag kTagTool as a tool, or null.
    const BTool* SketchC() const;
    BTool* SketchM();

private:
    void AddSceneClone(const CSys<double>* cs, const Vec3<double>* scale, const SrcCloneDat& dat,
                       const CloneRandOpt* rand, const Vec3<double>& piv);
    void AddLibClone(const CSys<double>* cs, const Vec3<double>* scale, const SrcCloneDat& dat,
                     const CloneRandOpt* rand, const Vec3<double>& piv, int grow);
    // The instance kept unless it collides with one of this object or of the
    // scene.
    bool IsInstCollFree(const ShpInst& inst);

    SSlave<GObj> m_scene;
    Refs m_refs;
    Curs m_rail;
    SObject<GObj> m_area;
    DynamicArray<BRay3<double>> m_rays;
    DynamicArray<Vec3<double>> m_chords;
    SObject<BShapeLibrary> m_lib;
    int m_placed = 0;
    double m_overLimit = 0;
};
