#include "modify/clone/CloneObj.h"

#include "data_structures/cell/ValueCells.h"
#include "library/ShapeLibrary.h"
#include "options/drawing/CloneOpt.h"

namespace {

// The option set tag i holds, when it is of class T.
template <class T>
const T* CloneTagSet(const HCell& obj, int i) {
    const Tag* t = i >= 0 && i < obj.TagCount() ? obj.GetTagT(i) : nullptr;
    const Cell* c = t ? t->Get() : nullptr;
    return c && c->IsInherited(T::kCellKey) ? static_cast<const T*>(c) : nullptr;
}

int CloneSetInt(const OptSet* set, int i) {
    const Tag* t = set && i >= 0 && i < set->TagCount() ? set->GetTagT(i) : nullptr;
    return t ? t->Int() : 0;
}

}  // namespace

CloneObj::CloneObj(Elements& elems, BShapeLibrary* lib) : GObj(elems), m_lib(lib) {
    AllocTags();
}

CloneObj::~CloneObj() = default;

void CloneObj::AllocTags() {
    GObj::AllocTags();
    static_assert(kUV == 0, "the object-model tag comes first");
    Cell* (*const make[kTagCount])() = {
        nullptr,
        [] { return static_cast<Cell*>(new CloneSrcOpt); },
        [] { return static_cast<Cell*>(new CloneRailOpt); },
        [] { return static_cast<Cell*>(new CloneRandOpt); },
        [] { return static_cast<Cell*>(new CloneCollOpt); },
        [] { return static_cast<Cell*>(new IntCell(1)); },
    };
    for (int i = kSrc; i < kTagCount; ++i)
        if (FindTag(kTagNames[i]) < 0)
            AddTag(kTagNames[i], make[i]());
}

const CloneSrcOpt* CloneObj::SrcOptC() const {
    return CloneTagSet<CloneSrcOpt>(*this, FindTag(kTagNames[kSrc]));
}

const CloneCollOpt* CloneObj::CollOptC() const {
    return CloneTagSet<CloneCollOpt>(*this, FindTag(kTagNames[kColl]));
}

bool CloneObj::IsLib3D() {
    if (CloneSetInt(SrcOptC(), CloneSrcOpt::kType) != 1)
        return false;
    BShapeLibrary* lib = m_lib.GetM();
    if (!lib || lib->Kind() < 0 || kLibDesc[LibKindInRange(lib->Kind())].fileClass != 2)
        return false;
    if (lib->PresetCount() <= 0)
        return false;
    // ShapeMP wraps the current index into the count and stores it back.
    return lib->ShapeMP() != nullptr && lib->IsPresetValid(lib->PresetIndex());
}

bool CloneObj::IsInst() {
    return IsLib3D() && CloneSetInt(SrcOptC(), CloneSrcOpt::kInstance) != 0;
}

bool CloneObj::IsColl() {
    return IsInst() && CloneSetInt(CollOptC(), CloneCollOpt::kType) != 0;
}
