#pragma once
// The base of every library file object (shapes and presets): its kind,
// folder and name, the root it was read from and whether it holds usable
// data.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "foundation/DynamicString.h"
#include "foundation/Vec.h"
#include "options/library/LibOpt.h"

class Elements;
class ParamPreset;
class ShpInst;

struct st_FileIdentifier {
    int32_t kind = -1;
    DynamicString<char> folder;
    DynamicString<char> name;

    // Appends root, the kind's folder, the folder and the name, joined by
    // exactly one "/" where both sides have text. A kind outside the table
    // adds no kind folder.
    void RenderAbsPath(DynamicString<char>& out, const char* root) const;
};

class OldLibFile : public Cell {
    CELL_DECLARE_KEYS(Cell, "OldLibFile")
    // Abstract: the factory below makes the file classes.
    static Cell* Create() { return nullptr; }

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
    // The file as a preset; null for files that are none.
    virtual const ParamPreset* AsPreset() const { return nullptr; }
    // Takes over a preset's content; false for files that hold no preset.
    using Cell::Copy;
    virtual bool Copy(const ParamPreset& /*preset*/) { return false; }

    // Whether the instance names this file: equal kind, folder and file name.
    bool IsEqualPresetPath(const ShpInst& inst) const;
    // Keeps root, folder and file name (LoadFile's first step) and gives the
    // absolute path they name.
    void SetIdentity(DynamicString<char>& path, const char* root, const char* folder, const char* file);

    // A new, unread file object of a library kind, owned by the caller: a
    // Shape1D for kind 0, a Shape2D for 1, a Shape3D for the 3-D kinds (2
    // to 9), a ShinglesPreset for kind 10 (without the element set); null
    // for a kind outside the table.
    static OldLibFile* FactoryLibFile(Elements* elements, int kind);

    bool valid = false;
    DynamicString<char> root;
    st_FileIdentifier id;
    int32_t state = 0;   // 0 new, 1 read from its file
    Elements* elements;  // not owned
};
