#pragma once
// The root of the global option tree: 104 tags in a fixed order, each holding
// the option set of a tool or object, or one value several tools share. Tools
// bind their own tags to these by position, and the option files store the
// tags in this order, so a tag is only ever appended at the end: none is
// removed, moved or renamed. The root carries no gate.
//
// The held sets are made by class key through the cell class table, so the
// tree needs none of their headers. A tag whose class is not registered holds
// no cell; it keeps its place, and stored data for it is skipped.

#include <cstdint>

#include "data_structures/cell/HCell.h"
#include "data_structures/cell/Tag.h"
#include "foundation/SRef.h"

// The tags in their order.
// clang-format off
#define OPT_TREE_TAGS(F)  \
    F(NurbsObj)           \
    F(Global)             \
    F(Vault)              \
    F(Snap)               \
    F(AutoLock)           \
    F(Fix)                \
    F(ShapeEnabled)       \
    F(ShapeObjI)          \
    F(PntBoolMode)        \
    F(BoolMode)           \
    F(Recognize)          \
    F(CreateButtons)      \
    F(ToolButtons)        \
    F(LinePrim)           \
    F(Line)               \
    F(RectPrim)           \
    F(Rect)               \
    F(RectSize)           \
    F(ArcPrim)            \
    F(Arc)                \
    F(ArcSize)            \
    F(CircPrim)           \
    F(Circ)               \
    F(CircSize)           \
    F(Modify)             \
    F(RmbSel)             \
    F(SelButtons)         \
    F(CpButtons)          \
    F(EditButtons)        \
    F(Join)               \
    F(Explode)            \
    F(Refine)             \
    F(DivEdg)             \
    F(ReduceEdg)          \
    F(Freeze)             \
    F(OffsetCur)          \
    F(OffsetEdg)          \
    F(RoundCorn)          \
    F(RoundEdg)           \
    F(PolygonsNurbs)      \
    F(FreezeErr)          \
    F(SketchColor)        \
    F(Prim)               \
    F(BoolOpt)            \
    F(PrimUV)             \
    F(Pol)                \
    F(Box)                \
    F(Cyl)                \
    F(Sph)                \
    F(Arcsec)             \
    F(Pipe)               \
    F(UtilUV)             \
    F(RectUV)             \
    F(RandUV)             \
    F(Cut)                \
    F(CloneBoolean)       \
    F(CloneSrc)           \
    F(CloneRail)          \
    F(CloneRand)          \
    F(CloneColl)          \
    F(VectorCloneCount)   \
    F(PointClone)         \
    F(LineClone)          \
    F(ArrayClone)         \
    F(RadialClone)        \
    F(SurfaceClone)       \
    F(ModifySegFull)      \
    F(ArrayCloneCountX)   \
    F(ArrayCloneCountY)   \
    F(ArrayCloneCountZ)   \
    F(ArrayCloneShowDist) \
    F(Patch)              \
    F(FlatPatch)          \
    F(TerPatch)           \
    F(SoftEdg)            \
    F(QuadPatch)          \
    F(Round)              \
    F(Profile)            \
    F(Extrude)            \
    F(ProfileAlign)       \
    F(Wall)               \
    F(Walls)              \
    F(WallUV)             \
    F(Floor)              \
    F(FloorUV)            \
    F(Window)             \
    F(WinDoor)            \
    F(ElemPolInst)        \
    F(ElementLOpt)        \
    F(Stairs)             \
    F(Steps)              \
    F(Roof)               \
    F(RoofUV)             \
    F(AutoRoof)           \
    F(ExtendRoof)         \
    F(LineRoof)           \
    F(NGonRoof)           \
    F(RectRoof)           \
    F(ShinglesLibOpt)     \
    F(Railing)            \
    F(LineRailing)        \
    F(Fence)              \
    F(Road)               \
    F(Topology)
// clang-format on

#define OPT_TREE_ENUM_(N) k##N,
#define OPT_TREE_NAME_(N) #N,
#define OPT_TREE_SETTER_(N) \
    void N##Default() {     \
        DefaultAt(k##N);    \
    }

class Opt : public GCell {
    // Registered with the factory of GCell: made by class key it is a plain
    // GCell without tags; the tree itself is built by `new Opt`.
    CELL_DECLARE_KEYS(GCell, "Opt")

    // Positions of the tags.
    enum : int { OPT_TREE_TAGS(OPT_TREE_ENUM_) kTagCount };
    static constexpr const char* kTagNames[] = {OPT_TREE_TAGS(OPT_TREE_NAME_)};

    // The 104 tags at their initial values; the loaded flag clear.
    Opt();
    ~Opt() override;

    // Opt_SetDefault runs SetDefaultOpt; every other message is ignored. The
    // answer is always empty.
    SSlave<Cell> ProcessObj(const Cell& message) override;
    // The tree's cell import; a success sets the loaded flag.
    bool Import(MemBlockR& in, double version) override;
    // Appends the tags the tree lacks; a complete tree is left alone.
    void AllocTags() override;
    // Restores every tag's default, from the last tag to the first.
    void DefaultTags() override;

    // Gives every tag the value a new tree has (through a stream from a
    // temporary tree), marks the root dirty and tells the user "Default
    // options loaded!". When the temporary tree cannot be stored, nothing
    // changes and nothing is shown.
    void SetDefaultOpt();
    // Raises the freeze tolerance to a tenth of size (one screen pixel in
    // scene units) when it is smaller. The tag is not marked.
    void FreezeErrFix(double size);

    // Restores the default of tag i (the <Tag>Default setters).
    void DefaultAt(int i);
    OPT_TREE_TAGS(OPT_TREE_SETTER_)

    // Whether the option files were read into the tree.
    bool IsLoaded() const { return m_loaded; }

    // The cell of tag i; null when i is out of range or the tag holds none.
    Cell* CellAt(int i);
    const Cell* CellAt(int i) const;
    // The cell of tag i when it is of class T or derived, else null.
    template <class T>
    T* At(int i) {
        Cell* c = CellAt(i);
        return c && c->IsInherited(T::kCellKey) ? static_cast<T*>(c) : nullptr;
    }
    template <class T>
    const T* At(int i) const {
        const Cell* c = CellAt(i);
        return c && c->IsInherited(T::kCellKey) ? static_cast<const T*>(c) : nullptr;
    }
    // The freeze tolerance (tag "FreezeErr", host units); 0 without the cell.
    double FreezeErr() const;

    // Class key of the cell tag i holds in a complete tree; 0 out of range.
    static uint64_t TagClassKey(int i);
    // Whether tag i carries the option flag.
    static bool TagOptFlag(int i);

    // Set by every import whose base import succeeds; never cleared. Loading
    // the option files runs while it is clear.
    bool m_loaded = false;

private:
    Cell* MakeTagCell(int i) const;
};

// Made by start-up, destroyed by shutdown; the option loader may replace it.
extern SObject<Opt> g_opt;
