// One clone of the source: its frame varied at random, then a reference
// copy of the scene source, or copies of a library shape's curves and
// polygons, or a shape instance kept only when it collides with none.

#include <cmath>
#include <memory>

#include "geometry/polys/Polys.h"
#include "library/Shape.h"
#include "library/ShapeLibrary.h"
#include "modify/clone/CloneObj.h"
#include "modify/clone/CloneRand.h"
#include "objects/gobj/GObjGeom.h"
#include "options/drawing/CloneOpt.h"

namespace {

// A missing set, an index past its tags or an empty tag reads as 0, so a missing source set counts
// as source "Type" 0, the scene source.
int ClonePlaceInt(const OptSet* set, int i) {
    const Tag* t = set && i < set->TagCount() ? set->GetTagT(i) : nullptr;
    return t ? t->Int() : 0;
}

// Only a DblCell is read. A cell of another kind is not converted and gives 0.0, just as a missing
// one does.
double ClonePlaceDbl(const OptSet* set, int i) {
    const Cell* c = set && i < set->TagCount() ? set->GetTagT(i)->Get() : nullptr;
    return c && c->IsInherited(DblCell::kCellKey) ? static_cast<const DblCell*>(c)->m_val : 0.0;
}

Vec3<double> ClonePlaceVec(const OptSet* set, int i) {
    const Cell* c = set && i < set->TagCount() ? set->GetTagT(i)->Get() : nullptr;
    return c && c->IsInherited(Vec3DCell::kCellKey) ? static_cast<const Vec3DCell*>(c)->m_val
                                                    : Vec3<double>();
}

Vec3<double> CloneMul(const Vec3<double>& a, const Vec3<double>& b) {
    return Vec3<double>(a.x * b.x, a.y * b.y, a.z * b.z);
}

// The current shape of the library, its index wrapped; null when it holds
// none or the shape is not valid.
Shape* CloneCurrentShape(BShapeLibrary* lib) {
    // The valid flag and IsGeometry are both tested before the cast to Shape below, so a library
    // entry that is no geometry gives null, and the callers then place nothing.
    if (!lib || lib->PresetCount() <= 0)
        return nullptr;
    OldLibFile* f = lib->ShapeMP();
    if (!f || !lib->IsPresetValid(lib->PresetIndex()) || !f->IsGeometry())
        return nullptr;
    return static_cast<Shape*>(f);
}

// p moved by -piv, scaled by s, and mapped into cs when given.
Vec3<double> CloneShapePnt(const Vec3<double>& p, const Vec3<double>& piv, const Vec3<double>& s,
                           const CSys<double>* cs) {
    // The pivot goes first, so it becomes the origin that scaling and the frame work about: with
    // p.z 1, piv.z 0.5 and s.z 20 the result is z 10. The frame step is given a copy of q because
    // q is also its output.
    Vec3<double> q = CloneMul(p - piv, s);
    if (cs)
        cs->CalcPntIjkToWorld(q, Vec3<double>(q));
    return q;
}

}  // namespace

void CloneObj::CalcSrcSceneCSys(CSys<double>& out) const {
    const int axis = ClonePlaceInt(SrcOptC(), CloneSrcOpt::kAxis);
    out = CSys<double>(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1), Vec3<double>());
    // The doubled remainder keeps a negative index in range, since % keeps the sign in C++: -1
    // gives 7, -9 gives 7, and 8 gives 0.
    out.AllocRCSysInLeft(((axis + 8) % 8 + 8) % 8);
}

// The box is measured along the axes of the view frame, not of the world. It stays unscaled,
// because pivots are looked up in it in source coordinates; only the size takes the source scale.
bool CloneObj::CalcSceneSrcCloneDat(SrcCloneDat& out) const {
    const Elements* es = GeomSet();
    if (!es || es->points.Count() == 0)
        return false;
    CalcSrcSceneCSys(out.cs);
    Box3<double> box;
    box.SetInverted();
    for (int i = 0; i < es->points.Count(); ++i) {
        Vec3<double> p;
        out.cs.CalcPntWorldToIjk(p, es->points[i]);
        box.AddPntFast(p);
    }
    out.box = box;
    out.size = box.max - box.min;
    const double scale = ClonePlaceDbl(SrcOptC(), CloneSrcOpt::kScale);
    if (scale != 1)
        out.size = out.size * scale;
    return true;
}

// Fills the size alone. The frame and box stay as CalcSrcCloneDat reset them, and the library path
// does not read them.
bool CloneObj::CalcLibSrcCloneDat(SrcCloneDat& out) {
    const Shape* shape = CloneCurrentShape(LibraryM());
    if (!shape)
        return false;
    out.size = shape->dim;
    const double scale = ClonePlaceDbl(SrcOptC(), CloneSrcOpt::kScale);
    if (scale != 1)
        out.size = out.size * scale;
    return true;
}

bool CloneObj::CalcSrcCloneDat(SrcCloneDat& out) {
    out = SrcCloneDat();
    switch (ClonePlaceInt(SrcOptC(), CloneSrcOpt::kType)) {
        case 0:
            return CalcSceneSrcCloneDat(out);
        case 1:
            return CalcLibSrcCloneDat(out);
        default:
            return false;
    }
}

// Uses the pivot fractions as stored, without the zeroing for bound axes that AddClone does. A box
// from 10 to 30 along an axis with fraction 0.25 gives 15 there, which is then mapped to world.
bool CloneObj::CalcSrcPivot(Vec3<double>& out) const {
    SrcCloneDat dat;
    if (!CalcSceneSrcCloneDat(dat))
        return false;
    const Vec3<double> f = ClonePlaceVec(SrcOptC(), CloneSrcOpt::kPivot);
    const Vec3<double> local = dat.box.min + CloneMul(dat.box.max - dat.box.min, f);
    dat.cs.CalcPntIjkToWorld(out, local);
    return true;
}

// Prepares what both kinds of source share, the pivot and the varied frame, and hands over to
// AddSceneClone or AddLibClone. Any other source type places nothing.
void CloneObj::AddClone(const CSys<double>* cs, const Vec3<double>* scale, const SrcCloneDat& dat,
                        const CloneRandOpt* rand, double /*tol*/, int grow) {
    Vec3<double> piv = ClonePlaceVec(SrcOptC(), CloneSrcOpt::kPivot);
    // On a bound axis the clone is held at fraction 0, the low side of a scene source's box,
    // whatever pivot is stored.
    if (IsBoundX())
        piv.x = 0;
    if (IsBoundY())
        piv.y = 0;
    if (IsBoundZ())
        piv.z = 0;
    // Only the success of this call matters here: without an object frame no clone is made.
    CSys<double> objCs;
    if (!CalcObjRCSys(objCs))
        return;
    // The variation changes this copy, so the caller's frame stays as it was. The pointer frame
    // refers to work and therefore sees the changes made below.
    CSys<double> work;
    const CSys<double>* frame = nullptr;
    if (cs) {
        work = *cs;
        frame = &work;
    }
    const bool random = rand && ClonePlaceInt(rand, CloneRandOpt::kEnabled) != 0;
    if (random) {
        // Variation needs a frame to move. The identity stands in for none and leaves an unvaried
        // clone where it would have been.
        if (!frame) {
            work = CSys<double>(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1),
                                Vec3<double>());
            frame = &work;
        }
        // The offsets run along the clone's own axes, and they are applied before the turn.
        // Turning first would change I, J and K and so send the clone off in another direction.
        const Vec3<double> pos = ClonePlaceVec(rand, CloneRandOpt::kPos);
        const double dx = CloneRandOffset(pos.x);
        const double dy = CloneRandOffset(pos.y);
        const double dz = CloneRandOffset(pos.z);
        if (dx != 0)
            work.O += work.I * dx;
        if (dy != 0)
            work.O += work.J * dy;
        if (dz != 0)
            work.O += work.K * dz;
        if (const double rot = ClonePlaceDbl(rand, CloneRandOpt::kRot); rot != 0)
            work._RotateCSys(CloneRandOffset(rot));
    }
    const int type = ClonePlaceInt(SrcOptC(), CloneSrcOpt::kType);
    if (type == 0)
        AddSceneClone(frame, scale, dat, random ? rand : nullptr, piv);
    else if (type == 1)
        AddLibClone(frame, scale, dat, random ? rand : nullptr, piv, grow);
}

// Takes each source point from world into the pivot frame, scales it there, maps it by cs and
// stores the result as a reference copy. dat must come from the scene source, since its box is
// read in the same view frame that is rebuilt here.
void CloneObj::AddSceneClone(const CSys<double>* cs, const Vec3<double>* scale, const SrcCloneDat& dat,
                             const CloneRandOpt* rand, const Vec3<double>& piv) {
    const Elements* es = GeomSet();
    if (!es || es->points.Count() == 0)
        return;
    // The pivot frame: the source frame moved to the pivot of its box.
    CSys<double> src;
    CalcSrcSceneCSys(src);
    const Vec3<double> local = dat.box.min + CloneMul(dat.box.max - dat.box.min, piv);
    src.CalcPntIjkToWorld(src.O, local);
    Vec3<double> s = scale ? *scale : Vec3<double>(1, 1, 1);
    // The points are at source size, so the source scale is applied here even though dat.size
    // already holds it. Factors multiply: a clone scale of 1.5, a source scale of 2 and a random
    // factor of 0.9 give 2.7.
    if (const double f = ClonePlaceDbl(SrcOptC(), CloneSrcOpt::kScale); f != 1)
        s = s * f;
    if (rand) {
        const double f = CloneRandFactor(ClonePlaceDbl(rand, CloneRandOpt::kScale));
        s = s * f;
    }
    VectorArray<Vec3<double>, double> pts;
    pts.ReAllocMem(es->points.Count());
    const bool scaled = s.x != 1 || s.y != 1 || s.z != 1;
    for (int i = 0; i < es->points.Count(); ++i) {
        Vec3<double> p;
        src.CalcPntWorldToIjk(p, es->points[i]);
        if (scaled)
            p = CloneMul(p, s);
        // The input is a copy because p is also the output.
        if (cs)
            cs->CalcPntIjkToWorld(p, Vec3<double>(p));
        pts.Add(p, es->points.Count());
    }
    m_refs.AddRefs(pts, es->elements);
    ++m_placed;
}

// The shape's coordinates are multiplied by the full clone size, and the pivot fraction is
// subtracted from them directly, with no box lookup as for a scene source.
void CloneObj::AddLibClone(const CSys<double>* cs, const Vec3<double>* scale, const SrcCloneDat& dat,
                           const CloneRandOpt* rand, const Vec3<double>& piv, int grow) {
    Shape* shape = CloneCurrentShape(LibraryM());
    GObjGeom* g = GeomM();
    if (!shape || !g)
        return;
    // dat.size already contains the source scale, so it must not be multiplied in again.
    Vec3<double> S = dat.size;
    if (scale)
        S = CloneMul(S, *scale);
    if (rand) {
        const double f = CloneRandFactor(ClonePlaceDbl(rand, CloneRandOpt::kScale));
        S = S * f;
    }
    // Counted before anything is written, so a clone dropped below for a collision still counts as
    // placed.
    ++m_placed;
    if (!IsInst()) {
        if (const Curs* curs = shape->CursMP(); curs && curs->CurCount() > 0) {
            // Must be read before AddCurs appends: the loop then moves just the new points and
            // leaves those of earlier clones alone.
            const int first = g->curs.PntStore->Count();
            g->curs.AddCurs(*g->curs.PntStore, *curs);
            Points<double>& table = *g->curs.PntStore;
            for (int i = first; i < table.Count(); ++i)
                table[i].pos = CloneShapePnt(table[i].pos, piv, S, cs);
            g->curs.RefreshP();
        }
        if (Polys* polys = shape->PolysMP(); polys && polys->pols.Count() + polys->surfs.Count() > 0) {
            // The library's polygons are copied first, since moving them in place would alter the
            // shape for the next clone.
            Polys copy(*polys, true, nullptr);
            for (int i = 0; i < copy.pnts.Count(); ++i)
                copy.pnts[i].pos = CloneShapePnt(copy.pnts[i].pos, piv, S, cs);
            g->polys.AddPolysNurbsUV(copy, true, true, false);
        }
        return;
    }
    // An instance is not moved point by point, so the pivot goes into its origin: (p - piv) * S
    // equals p * S - piv * S. A pivot of 0.5 and a size of 20 give an origin of -10 on that axis.
    CSys<double> frame(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1),
                       Vec3<double>(-piv.x * S.x, -piv.y * S.y, -piv.z * S.z));
    if (cs)
        cs->CalcCSysIjkToWorld(frame);
    const OldLibFile& f = *shape;
    auto inst = std::make_unique<ShpInst>(frame, S, nullptr, nullptr, f.id.kind,
                                          f.id.folder.GetString() ? f.id.folder.GetString() : "",
                                          f.id.name.GetString() ? f.id.name.GetString() : "");
    const CloneCollOpt* coll = CollOptC();
    // The collision values are set before the test because the test works on this instance. One
    // that is refused is freed by the unique_ptr on return.
    if (const int type = ClonePlaceInt(coll, CloneCollOpt::kType); type != 0) {
        inst->coll = type;
        inst->collScale = ClonePlaceDbl(coll, CloneCollOpt::kRatio);
        if (!IsInstCollFree(*inst))
            return;
    }
    inst->AllocBox();
    // Ownership passes to the list here, and a grow step below 1 is raised to 1.
    g->polys.shpInsts.Add(inst.release(), grow < 1 ? 1 : grow);
}

// Earlier clones win: each new instance is tested against those already kept, so the order of
// placing decides which ones survive. Own instances are compared in the object's frame, scene
// instances after the move below.
bool CloneObj::IsInstCollFree(const ShpInst& inst) {
    const CloneCollOpt* coll = CollOptC();
    if (ClonePlaceInt(coll, CloneCollOpt::kSelf) == 1)
        if (const GObjGeom* g = Geom())
            for (int i = 0; i < g->polys.shpInsts.Count(); ++i)
                if (const ShpInst* other = g->polys.shpInsts[i]; other && inst.CalcCollision(*other))
                    return false;
    const GObj* scene = SceneObj();
    if (ClonePlaceInt(coll, CloneCollOpt::kScene) != 1 || !scene || !scene->Geom())
        return true;
    // The move to world is done on a copy, since the instance to be stored has to stay in the
    // object's frame with the others.
    ShpInst copy(inst);
    if (CSysOwner() == 0) {
        CSys<double> objCs;
        if (CalcObjRCSys(objCs))
            copy.TransfCStoWorld(objCs);
    }
    const Container<ShpInst>& others = scene->Geom()->polys.shpInsts;
    for (int i = 0; i < others.Count(); ++i)
        if (const ShpInst* other = others[i]; other && copy.CalcCollision(*other))
            return false;
    return true;
}
