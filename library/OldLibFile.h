#pragma once
// The base of every library file object (shapes and presets): its kind,
// folder and name, the root it was read from and whether it holds usable
// data.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "foundation/DynamicString.h"
#include "foundation/Vec.h"

class Elements;
class ParamPreset;

// Library kinds 0 to 10: the kind folder below the library root and the
// extension of its files.
struct LibDesc {
    const char* folder;
    const char* ext;
    int fileClass;  // 0 1D shape, 1 2D shape, 2 3D shape, 3 shingle-roof preset
};
inline constexpr int kLibKindCount = 11;
// clang-format off
inline constexpr LibDesc kLibDesc[kLibKindCount] = {
    {"/ShapeLib1D",        ".s1d", 0},
    {"/ShapeLib2D",        ".s2d", 1},
    {"/ShapeLib3D",        ".s3d", 2},
    {"/ShapeLibWindow",    ".s3d", 2},
    {"/ShapeLibDoor",      ".s3d", 2},
    {"/ShapeLibFence",     ".s3d", 2},
    {"/ShapeLibColumn",    ".s3d", 2},
    {"/ShapeLibShingle",   ".s3d", 2},
    {"/ShapeLibElement",   ".s3d", 2},
    {"/ShapeLibFurniture", ".s3d", 2},
    {"/ShingleRoof",       ".psr", 3},
};
// clang-format on
// A kind read from outside, brought into 0 to 10.
inline int LibKindInRange(int v) {
    return ((v % kLibKindCount) + kLibKindCount) % kLibKindCount;
}

struct st_FileIdentifier {
    int32_t kind = -1;
    DynamicString<char> folder;
    DynamicString<char> name;

    // Appends root, the kind's folder, the folder and the name, joined by
    // exactly one "/" where both sides have text. A kind outside the table
    // adds no kind folder.
    void RenderAbsPath(DynamicString<char>& out, const char* root) const;
};

// A folder or file name typed or read from outside: not empty, no "/" or
// "\\", not "." or "..", no control character. Such a name stays inside its
// parent folder.
bool IsPlainLibName(const char* name);

class OldLibFile : public Cell {
    CELL_DECLARE_KEYS(Cell, "OldLibFile")

    OldLibFile(Elements* elements, int kind) : elements(elements) { id.kind = kind; }
    OldLibFile(const OldLibFile&) = delete;
    OldLibFile& operator=(const OldLibFile&) = delete;

    bool IsDirty() const override { return state == 2; }
    virtual bool LoadFile(const char* root, const char* folder, const char* file) = 0;
    virtual bool SaveFile(const char* path) const = 0;
    virtual bool IsGeometry() const { return false; }
    virtual bool IsPresetValid() const = 0;
    // The size of the shape's box, which corner constraints draw their
    // diagonal in; false for files that hold no shape.
    virtual bool ShapeExtent(Vec3<double>& /*out*/) const { return false; }
    virtual const char* Ext() const = 0;
    // Takes over a preset's content; false for files that hold no preset.
    using Cell::Copy;
    virtual bool Copy(const ParamPreset& /*preset*/) { return false; }

    // A new, unread file object of a library kind, owned by the caller: a
    // Shape3D for the 3-D kinds (2 to 9), a ShinglesPreset for kind 10
    // (without the element set); null for the 1-D and 2-D kinds, whose file
    // classes come later, and for a kind outside the table.
    static OldLibFile* FactoryLibFile(Elements* elements, int kind);

    bool valid = false;
    DynamicString<char> root;
    st_FileIdentifier id;
    int32_t state = 0;   // 0 new, 1 read from its file
    Elements* elements;  // not owned
};
