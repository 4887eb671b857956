/*
 * Manages libraries of shape files on disk, from the list of folders down to the one object built
 * from the chosen shape. A slot holds the kind and the chosen folder and file; picking a slot
 * lists its folders, picking a folder lists its files, and each file gets an empty preset entry
 * that IsPresetValid fills on first use. For listed files the file and preset lists run in
 * parallel, so an entry must be added to or removed from both. The root path and the slots must be
 * set before ChangeLibIndex_LOCK, which makes a slot current. The mutex is recursive because the
 * locking methods call one another.
 */
#include "library/ShapeLibrary.h"

#include <cstring>
#include <string>

#include "data_structures/cell/ContCells.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/ArrayHelpers.h"
#include "foundation/system/SysIO.h"
#include "geometry/loops/Curs.h"
#include "library/Shape2D.h"
#include "library/Shape3D.h"
#include "objects/primitives/PrimKinds.h"
#include "objects/primitives/PrimObj.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "options/GlobalOpt.h"
#include "options/OptLeg.h"

namespace {

// Limits the root in LibPath and the whole path in AddDir, and is the length above which
// movePreset_LOCK shortens a name.
constexpr int kPathMax = 260;

// The text cut to n characters.
void CutTo(DynamicString<char>& s, int n) {
    if (s.Length() > n) {
        // The copy keeps the source text apart from the string that is being set.
        const DynamicString<char> whole = s;
        s.SetString(whole.GetString(), n);
    }
}

void Error(const char* a, const char* b) {
    if (SysIO* sys = g_sys.GetM())
        sys->MessageError(a, b);
}

}  // namespace

// The block is the offset of one group of library options, so several libraries can keep their own
// values. Without options the slot keeps its defaults, apart from the range check on the rows.
LibSlot ReadLegLibSlot(int block) {
    LibSlot s;
    if (const OptLeg* leg = g_opt_leg.Get()) {
        s.kind = leg->GetInt(block + st_LIB_OPTIONS::kLibKind);
        s.primitive = leg->GetInt(block + st_LIB_OPTIONS::kKind2);
        s.folder = leg->GetInt(block + st_LIB_OPTIONS::kLibrary);
        s.file = leg->GetInt(block + st_LIB_OPTIONS::kShape);
        s.rows = leg->GetInt(block + st_LIB_OPTIONS::kRows);
    }
    // The folder and file are brought into their lists when they are listed.
    s.rows = LibSlot::RowsInRange(s.rows);
    return s;
}

// Only the folder, file and rows go back; the kind and primitive that ReadLegLibSlot also reads
// are left as the options have them.
void StoreLegLibSlot(const LibSlot& slot, int block) {
    if (OptLeg* leg = g_opt_leg.GetM()) {
        leg->SetInt(block + st_LIB_OPTIONS::kLibrary, slot.folder);
        leg->SetInt(block + st_LIB_OPTIONS::kShape, slot.file);
        leg->SetInt(block + st_LIB_OPTIONS::kRows, slot.rows);
    }
}

Cell* BShapeLibrary::Create() {
    return new CShapeLibrary;
}

BShapeLibrary::BShapeLibrary() {
    AllocTags();
}

BShapeLibrary::~BShapeLibrary() {
    // The shape goes before the presets because m_shapeOf points at one of them.
    DropShape();
    m_presets.Reset();
}

// Must run before a preset is freed or taken out of the list. ShapeM recognises its cached object
// by the preset's address, and a new preset could be given the address of a freed one and be taken
// for it.
void BShapeLibrary::DropShape() {
    m_shape.reset();
    m_shapeOf = nullptr;
}

// Builds a scene object from the chosen 3-D shape and keeps it until the choice changes or
// DropShape runs. The library owns the result, so a caller must not keep the pointer across calls
// that rescan, delete or choose another preset.
GObj* BShapeLibrary::ShapeM() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    OldLibFile* file = GetPresetMP();
    Shape3D* shape = Shape3D::Ready(file);
    if (!shape) {
        DropShape();
        return nullptr;
    }
    if (m_shape && m_shapeOf == file)
        return m_shape.get();
    DropShape();
    Elements* elements = m_elements;
    // Without elements from outside, the library makes its own once and uses them again for later
    // shapes.
    if (!elements) {
        if (!m_shapeElems)
            m_shapeElems = std::make_unique<ShapeElements>();
        elements = m_shapeElems.get();
    }
    auto obj = std::make_unique<GObj>(*elements);
    GObjGeom* g = obj->GeomM();
    if (!g)
        return nullptr;
    g->polys.AddPolysNurbsUV(shape->polys, true, false, false);
    // The outline's last point repeats its first.
    VectorArray<Vec3<double>, double> ring;
    const int n = shape->outline.Count();
    // The last point is left out only when it equals the first, since AddPolyLine is told to close
    // the ring: a square stored as 5 points gives a ring of 4. A single point is kept, but the
    // check below then rejects the ring.
    for (int i = 0; i < n; ++i)
        if (i + 1 < n || n < 2 || !(shape->outline[i] == shape->outline[0]))
            ring.Add(shape->outline[i], n);
    // Fewer than three points enclose no area, so the object then has its faces but no outline
    // curve.
    if (ring.Count() >= 3)
        g->curs.AddPolyLine(ring, true, -1, 1);
    m_shape = std::move(obj);
    m_shapeOf = file;
    return m_shape.get();
}

void BShapeLibrary::AllocTags() {
    // Starting at TagCount() makes a second call add only what is lacking. Tags are fetched by
    // index elsewhere, so the order in which they are added must match the enumerators.
    for (int i = TagCount(); i < kTagCount; ++i) {
        switch (i) {
            case kDirIndex:
                AddTag("DirIndex", new IntCell(0));
                break;
            case kFileIndex:
                AddTag("FileIndex", new IntCell(0));
                break;
            case kFileNames:
                AddTag("FileNames", new StringContCell);
                break;
            case kDirNames:
                AddTag("DirNames", new StringContCell);
                break;
            default:
                AddExTag("ExLibType");
                break;
        }
    }
}

void BShapeLibrary::DefaultTags() {
    for (int t : {int(kDirIndex), int(kFileIndex)}) {
        Tag* tag = t < TagCount() ? GetTagTM(t) : nullptr;
        Cell* c = tag ? tag->GetM() : nullptr;
        if (c && c->IsInherited(IntCell::kCellKey)) {
            static_cast<IntCell*>(c)->m_val = 0;
            // Refresh in the drawing class reads only dirty tags, so without this the zeros would
            // not reach the slot.
            tag->Dirty();
        }
    }
}

// A null name equals nothing, not even another null; case counts.
bool BShapeLibrary::SameName(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

// Looks through the slots of the given kind for a folder and file with these names, makes the
// match current and returns the slot's number. On -1 the last slot tried stays current, with its
// folder list read.
int BShapeLibrary::ChangeFileIndex_LOCK(int kind, const char* folder, const char* file) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (int j = 0; j < m_slots.Count(); ++j) {
        if (!m_slots[j] || m_slots[j]->kind == -1 || LibKindInRange(m_slots[j]->kind) != kind)
            continue;
        // No full rescan here: the folders are listed next, and files are listed only for a folder
        // whose name matches.
        ChangeLibIndex_LOCK(j, false);
        RefreshLibDir_LOCK();
        for (int d = 0; d < m_folders.Count(); ++d) {
            if (!SameName(m_folders[d]->name, folder))
                continue;
            m_current->folder = d;
            RefreshLibDirFile_LOCK();
            for (int f = 0; f < m_files.Count(); ++f)
                if (SameName(m_files[f]->name, file)) {
                    m_current->file = f;
                    return j;
                }
        }
    }
    return -1;
}

// No slot is current after this, so most calls do nothing until ChangeLibIndex_LOCK picks one. A
// null root becomes an empty one, for which LibPath gives an empty path.
void BShapeLibrary::IniElemRootPathNotify(Elements* elements, const char* root) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_elements = elements;
    m_root.SetString(root ? root : "");
    m_current = nullptr;
}

// Only the pointers are taken, so the caller's slots must outlive their use here, and choices are
// written straight into them. Null entries are skipped and later ones move up: {a, null, b} makes
// b number 1.
void BShapeLibrary::SetSlots(LibSlot* const* slots, int count) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_slots.Reset();
    for (int i = 0; slots && i < count; ++i)
        if (slots[i])
            m_slots.Add(slots[i], 4);
    m_current = nullptr;
}

void BShapeLibrary::LibPath(DynamicString<char>& out) const {
    out.SetString(m_root.GetString() ? m_root.GetString() : "");
    CutTo(out, kPathMax);
    const int kind = Kind();
    // The kind's folder is joined to the root without a separator. An empty root stays empty,
    // which RefreshLibDir_LOCK reports instead of scanning a path without a root.
    if (out.Length() > 0 && kind >= 0 && kind < kLibKindCount)
        out.AddString(kLibDesc[kind].folder);
}

void BShapeLibrary::ClearFiles() {
    DropShape();
    m_files.Reset();
    m_presets.Reset();
}

void BShapeLibrary::ChangeLibIndex_LOCK(int i, bool rescan) {
    if (m_slots.Count() == 0)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_folders.Reset();
    ClearFiles();
    // An index below 1 gives the first slot and one past the end wraps: with 3 slots, 4 gives slot
    // 1.
    m_current = m_slots[(i < 1 ? 0 : i) % m_slots.Count()];
    // The lists are left empty for a caller that fills them step by step, as ChangeFileIndex_LOCK
    // does.
    if (!rescan)
        return;
    if (Kind() != -1) {
        RefreshLibDir_LOCK();
        RefreshLibDirFile_LOCK();
    } else if (m_current->primitive != -1) {
        RefreshPrimitive_LOCK();
    }
}

void BShapeLibrary::RefreshLibDir_LOCK() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (Kind() < 0 || Kind() >= kLibKindCount)
        return;
    DynamicString<char> path;
    LibPath(path);
    // The library folder is created when it does not exist, so a new root starts as an empty
    // library. On failure the folder list stays as it was.
    if (path.Length() == 0 || !OsSys::MakeDirRecur(path.GetString())) {
        Error("Shape Library fails to initialize!", "Please set the Preset path!");
        return;
    }
    m_folders.Reset();
    SysIO::ScanDirectories(m_folders, path.GetString(), "*", true);
}

void BShapeLibrary::RefreshLibDirFile_LOCK() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_current || Kind() == -1)
        return;
    // Clearing comes before the test for folders, so a library without folders also ends up
    // without files.
    ClearFiles();
    if (m_folders.Count() == 0)
        return;
    // A stored folder number can outlive the folder it named; it falls back to the first one.
    if (m_current->folder < 0 || m_current->folder >= m_folders.Count())
        m_current->folder = 0;
    const char* dir = m_folders[m_current->folder]->path;
    for (const char* mask : {"*.s1d", "*.s2d", "*.s3d", "*.psr"})
        SysIO::ScanFiles(m_files, dir, mask, true);
    // One empty entry per file keeps both lists the same length; nothing is read from disk until a
    // preset is asked for.
    for (int i = 0; i < m_files.Count(); ++i)
        m_presets.Add(nullptr, 16);
    ApplySubTypeFilter();
}

// Keeps only the files whose variant is listed; with {2}, a 3-D shape of variant 2 stays while
// variant 0 and curve shapes go. This has to read every file in the folder, which an empty list of
// variants avoids.
void BShapeLibrary::ApplySubTypeFilter() {
    if (variants.Count() == 0)
        return;
    for (int i = 0; i < m_files.Count();) {
        // A file that cannot be made stays; a curve shape or a preset has no
        // variant (-1).
        bool keep = !IsPresetValid(i);
        const auto* shape = keep ? nullptr : dynamic_cast<const Shape3D*>(m_presets[i]);
        const int v = shape ? shape->variant : -1;
        for (int k = 0; !keep && k < variants.Count(); ++k)
            keep = variants[k] == v;
        if (keep) {
            ++i;
            continue;
        }
        DropShape();
        // The next file moves into place i, so i must not advance after a removal.
        DeleteItemInCont(m_files.items, m_files.count, i);
        DeleteItemInCont(m_presets.items, m_presets.count, i);
    }
}

// Makes a preset in memory: 1 is a square, 2 a box and 3 a pyramid; other numbers add nothing. It
// gets no file entry and goes into the preset list that ChangeLibIndex_LOCK has just emptied.
void BShapeLibrary::RefreshPrimitive_LOCK() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_current)
        return;
    const int id = m_current->primitive;
    if (id == 2 || id == 3) {
        auto box = std::make_unique<Shape3D>(m_elements, 2);
        st_UV_OPTIONS uv{};
        if (!_PrimObj::BoxPolysInto(box->polys, id == 3 ? e_BoxPrim_Pyr : e_BoxPrim_Box, 1, 1, 1, false, "",
                                    uv))
            return;
        // The generator centres the base on the origin; shapes live in the
        // unit box.
        for (int i = 0; i < box->polys.pnts.Count(); ++i) {
            // A base from -0.5 to 0.5 becomes one from 0 to 1; z is left alone.
            box->polys.pnts[i].pos.x += 0.5;
            box->polys.pnts[i].pos.y += 0.5;
        }
        // Five points, the last repeating the first, which is the closed form that ShapeM expects
        // of an outline.
        for (const Vec3<double>& p : {Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(1, 1, 0),
                                      Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 0)})
            box->outline.Add(p, 5);
        box->dim = Vec3<double>(1, 1, 1);
        box->valid = true;
        m_presets.Add(box.release(), 16);
    } else if (id == 1) {
        auto square = std::make_unique<Shape2D>(m_elements, 1);
        auto curs = std::make_unique<Curs>();
        VectorArray<Vec3<double>, double> ring;
        // Four points suffice here because AddPolyLine closes the ring. The square keeps a margin
        // of 0.1 on each side, so it is 0.8 wide within the unit square.
        for (const Vec3<double>& p : {Vec3<double>(0.1, 0.1, 0), Vec3<double>(0.9, 0.1, 0),
                                      Vec3<double>(0.9, 0.9, 0), Vec3<double>(0.1, 0.9, 0)})
            ring.Add(p, 4);
        if (curs->AddPolyLine(ring, true, -1, 1) < 0)
            return;
        square->TakeCurves(std::move(curs), Vec3<double>(1, 1, 0));
        m_presets.Add(square.release(), 16);
    }
}

// A number outside the list is ignored here and leaves the current files in place. The file number
// is not reset; GetPresetMP wraps it to the new list.
void BShapeLibrary::ChangeDirIndex_LOCK(int i) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_current || i < 0 || i >= m_folders.Count())
        return;
    m_current->folder = i;
    RefreshLibDirFile_LOCK();
}

// Creates the folder on disk first and adds a list entry only when that worked, so the list names
// no folder that could not be made.
bool BShapeLibrary::AddDir(Container<WDIR>& list, const char* parent, const char* name) {
    if (!name || !name[0] || !parent)
        return false;
    DynamicString<char> path;
    path.SetString(parent);
    path.AddString("/");
    path.AddString(name);
    CutTo(path, kPathMax);
    if (path.Length() >= SYSIO_SCAN_MAX_PATH || !OsSys::MakeDirRecur(path.GetString()))
        return false;
    WDIR* d = new WDIR;
    std::strncpy(d->path, path.GetString(), sizeof d->path - 1);
    std::strncpy(d->name, name, sizeof d->name - 1);
    list.Add(d, list.Count() > 0 ? list.Count() : 1);
    return true;
}

bool BShapeLibrary::AddLibDir_LOCK() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    SysIO* sys = g_sys.GetM();
    if (!m_current || !sys)
        return false;
    DynamicString<char> path;
    LibPath(path);
    const char* name = sys->GetStringDialog(nullptr);
    if (!name || !name[0])
        return false;
    // A typed name must stay one folder below the library.
    if (!IsPlainLibName(name)) {
        Error("Invalid folder name!", "Use no separators and no \"..\".");
        return false;
    }
    if (!AddDir(m_folders, path.GetString(), name)) {
        Error("Folder could not be created!", path.GetString());
        return false;
    }
    // AddDir puts the new folder at the end of the list, so the last index selects it without a
    // new scan.
    m_current->folder = m_folders.Count() - 1;
    RefreshLibDirFile_LOCK();
    return true;
}

// False only means that no slot is current; a folder that could not be deleted is reported by
// message and still gives true.
bool BShapeLibrary::DelLibDir_LOCK() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_current)
        return false;
    const int i = m_current->folder;
    if (i < 0 || i >= m_folders.Count())
        return true;
    if (!SysIO::DelDir(m_folders[i]->path)) {
        Error("Current library in not empty!", nullptr);
        return true;
    }
    DeleteItemInCont(m_folders.items, m_folders.count, i);
    // The last remaining folder becomes the current one. When none is left the number is -1, and
    // the call below just empties the file lists.
    m_current->folder = m_folders.Count() - 1;
    RefreshLibDirFile_LOCK();
    return true;
}

// Asks for a name, saves the preset in the chosen folder and adds it to the lists. On true the
// library owns the preset; on false it has not been taken and stays with the caller.
bool BShapeLibrary::movePreset_LOCK(const char* defaultPath, OldLibFile* file) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    SysIO* sys = g_sys.GetM();
    if (!m_current || !file || !sys || Kind() < 0 || Kind() >= kLibKindCount)
        return false;
    if (m_folders.Count() == 0 || m_current->folder < 0 || m_current->folder >= m_folders.Count()) {
        m_current->folder = 0;
        Error("Library is empty!", "Create a new lib folder.");
        return false;
    }
    // The default name is the path without its extension.
    std::string def = defaultPath ? defaultPath : "";
    const size_t slash = def.rfind('/'), dot = def.rfind('.');
    // A dot counts as the start of an extension only after the last slash: "a/b.s2d" becomes
    // "a/b", while "a.b/c" stays whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        def.resize(dot);
    const char* answer = sys->GetStringDialog(def.empty() ? nullptr : def.c_str());
    if (!answer || !answer[0]) {
        Error("File name missing!", nullptr);
        return false;
    }
    std::string name = answer;
    if (name.size() < 2) {
        Error("File name too short!", nullptr);
        return false;
    }
    // A typed name must stay in the chosen folder.
    if (!IsPlainLibName(answer)) {
        Error("Invalid file name!", "Use no separators and no \"..\".");
        return false;
    }
    std::string dir = m_folders[m_current->folder]->path;
    if (name.size() + dir.size() > size_t(kPathMax)) {
        Error("Name was too long!", "It has been reduced.");
        if (name.size() > 256)
            name.resize(256);
        if (dir.size() > size_t(kPathMax))
            dir.resize(size_t(kPathMax));
    }
    name += kLibDesc[Kind()].ext;
    const std::string path = dir + "/" + name;
    // The path and the name with its extension must fit the fixed arrays of WFILE with their
    // closing zero, so a longer one is refused before anything is written.
    if (path.size() >= SYSIO_SCAN_MAX_PATH || name.size() >= sizeof(WFILE::name))
        return false;
    int replaced = -1;
    for (int i = 0; i < m_files.Count(); ++i)
        if (name == m_files[i]->name)
            replaced = i;
    if (replaced >= 0 && sys->MessageOkCancel("Save Preset.", "Overwrite existing file?") != 1)
        return false;
    // The old file of that name is replaced only by a whole write.
    if (!file->SaveFile(path.c_str())) {
        Error("File could not be saved!", path.c_str());
        return false;
    }
    // The replaced entry leaves both lists and the new one goes to their end, so a file of the
    // same name is listed once.
    if (replaced >= 0) {
        DropShape();
        DeleteItemInCont(m_files.items, m_files.count, replaced);
        DeleteItemInCont(m_presets.items, m_presets.count, replaced);
    }
    WFILE* f = new WFILE;
    std::strncpy(f->path, path.c_str(), sizeof f->path - 1);
    std::strncpy(f->name, name.c_str(), sizeof f->name - 1);
    m_files.Add(f, 16);
    m_presets.Add(file, 16);
    m_current->file = m_files.Count() - 1;
    return true;
}

bool BShapeLibrary::delPreset_LOCK() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_current)
        return false;
    const int i = m_current->file;
    if (m_files.Count() == 0 || i < 0 || i >= m_files.Count()) {
        m_current->file = 0;
        return false;
    }
    // The disk comes first: if the file cannot be deleted, both lists stay as they are.
    if (!SysIO::DelFile(m_files[i]->path))
        return false;
    DeleteItemInCont(m_files.items, m_files.count, i);
    if (i < m_presets.Count()) {
        DropShape();
        DeleteItemInCont(m_presets.items, m_presets.count, i);
    }
    // The choice moves to the file before the deleted one, so 3 becomes 2, and 0 stays 0.
    if (m_current->file > 0)
        --m_current->file;
    return true;
}

// More than a test: it makes and reads the preset on first use. True means that a preset object
// exists at i, not that its content was read well; the preset's own IsPresetValid tells that.
bool BShapeLibrary::IsPresetValid(int i) {
    if (!m_current || Kind() < 0 || Kind() >= kLibKindCount || m_folders.Count() == 0 || i < 0 ||
        m_files.Count() == 0 || i >= m_presets.Count())
        return false;
    if (m_presets[i])
        return true;
    // Every library extension is listed whatever the kind: a file of another
    // extension is read by the class of its own (a ".s3d" in a 2-D
    // library as a 3-D shape of this kind).
    const char* name = m_files[i] ? m_files[i]->name : "";
    const size_t len = std::strlen(name);
    int kind = Kind();
    // Compares the last four characters with each kind's extension; a shorter name keeps the
    // library's kind. If the library's own kind has the matching extension it wins, so an earlier
    // kind with the same extension does not take its place.
    for (int k = 0; len >= 4 && k < kLibKindCount; ++k)
        if (std::strcmp(name + len - 4, kLibDesc[k].ext) == 0) {
            kind = std::strcmp(kLibDesc[kind].ext, kLibDesc[k].ext) == 0 ? kind : k;
            break;
        }
    OldLibFile* f = OldLibFile::FactoryLibFile(m_elements, kind);
    // Read from this kind's folder.
    if (f)
        f->id.kind = Kind();
    if (!f)
        return false;
    // The preset enters the list before it is read, so a file that fails to load is not read again
    // on every call.
    m_presets.Replace(f, i);
    const int d = m_current->folder;
    f->LoadFile(m_root.GetString(), d >= 0 && d < m_folders.Count() ? m_folders[d]->name : "",
                m_files[i]->name);
    return true;
}

OldLibFile* BShapeLibrary::ShapeMP() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return GetPresetMP();
}

// Takes no lock itself; ShapeMP and ShapeM hold it. The wrapped number is written back, so with 5
// files a choice of 7 becomes 2 in the slot too.
OldLibFile* BShapeLibrary::GetPresetMP() {
    const int n = m_files.Count();
    if (!m_current || n == 0)
        return nullptr;
    m_current->file = WrapIndex(m_current->file, n);
    return IsPresetValid(m_current->file) ? m_presets[m_current->file] : nullptr;
}

// Any number is accepted, since GetPresetMP wraps it when the preset is asked for; stepping past
// either end goes round.
void BShapeLibrary::SetPresetIndex(int i) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_current)
        m_current->file = i;
}

// The text belongs to the list entry, so it is good only until the folders are scanned again or
// the entry is deleted.
const char* BShapeLibrary::DirName(int i) const {
    return i >= 0 && i < m_folders.Count() && m_folders[i] ? m_folders[i]->name : nullptr;
}

const char* BShapeLibrary::PresetName(int i) const {
    return i >= 0 && i < m_files.Count() && m_files[i] ? m_files[i]->name : nullptr;
}

LegShapeLibrary::LegShapeLibrary(Elements* elements, int block)
    : m_slot(ReadLegLibSlot(block)), m_block(block) {
    IniElemRootPathNotify(elements, GlobalPresetPath());
    // The library works on the member itself, so choices made later show up in m_slot.
    LibSlot* slots[] = {&m_slot};
    SetSlots(slots, 1);
    // Has to come last: both calls above leave no slot current, and the scan needs the root path.
    ChangeLibIndex_LOCK(0, true);
}

LegShapeLibrary::~LegShapeLibrary() {
    StoreSlot();
}
