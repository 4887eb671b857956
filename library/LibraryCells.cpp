/*
 * Gives the library tree a table of plain functions to make, read, query and save files, so it can
 * handle them as Cell pointers without the concrete classes. Start-up registration enters the cell
 * classes and then installs that table.
 */
#include "library/LibraryCells.h"

#include "library/AddLibTool.h"

#include "library/Shape1D.h"
#include "library/Shape2D.h"
#include "library/Shape3D.h"
#include "library/ShapeLibrary.h"
#include "library/ShinglesPreset.h"
#include "options/library/LibOpt.h"

namespace {

Cell* LoadShape(int kind, const char* root, const char* folder, const char* file) {
    OldLibFile* f = OldLibFile::FactoryLibFile(nullptr, kind);
    // A kind whose class is a preset comes back unread, and a kind outside the table gives null;
    // the caller owns the object.
    if (f && f->IsGeometry())
        f->LoadFile(root, folder, file);
    return f;
}

Cell* LoadPreset(const char* root, const char* folder, const char* file) {
    ShinglesPreset* p = new ShinglesPreset;
    p->LoadFile(root, folder, file);
    return p;
}

const OldLibFile* AsFile(const Cell& c) {
    // The key test comes first because static_cast checks nothing at run time.
    return c.IsInherited(OldLibFile::kCellKey) ? static_cast<const OldLibFile*>(&c) : nullptr;
}

int Variant(const Cell& shape) {
    return shape.IsInherited(Shape3D::kCellKey) ? static_cast<const Shape3D&>(shape).variant : -1;
}

const char* Ext(const Cell& file) {
    const OldLibFile* f = AsFile(file);
    return f ? f->Ext() : "";
}

bool Save(const Cell& file, const char* path) {
    const OldLibFile* f = AsFile(file);
    return f && f->SaveFile(path);
}

const LibFileMaker kMaker = {LoadShape, LoadPreset, Variant, Ext, Save};

}  // namespace

bool RegisterLibraryCellClasses() {
    Cell::Register<OldLibFile>();
    Cell::Register<Shape>();
    Cell::Register<CurveShape>();
    Cell::Register<Shape1D>();
    Cell::Register<Shape2D>();
    Cell::Register<Shape3D>();
    Cell::Register<ShinglesPreset>();
    Cell::Register<BShapeLibrary>();
    Cell::Register<BShapeLibrary_ShapeLoaded>();
    Cell::Register<AddLibTool>();
    // The tree is given a pointer, so kMaker has static storage.
    SetLibFileMaker(&kMaker);
    return true;
}
