// The global library's tree against the disk: kind folders hold library
// folders and files in byte order of their names, kept in step with scans;
// choices are resolved against it and their shapes loaded on demand.

#include <cstring>
#include <string>

#include "foundation/Sort.h"
#include "foundation/system/SysIO.h"
#include "options/library/Lib.h"
#include "options/building/WinDoorView.h"

namespace {

// Only the pointer is kept, so the installed table must outlive its use; null turns loading off.
const LibFileMaker* s_maker = nullptr;

// Merges a sorted scan into a sorted list in one pass, so that items still on disk keep their
// loaded objects. With items a, c, d and scan a, b, d: a stays, b is inserted before c, c is
// deleted because it sorts before d, and d stays. Both sides must be in strcmp order, otherwise
// items that still exist would be deleted and made anew.
template <class Item, class Entry>
void SyncItems(Container<Item>& items, const Container<Entry>& scan, int kind) {
    int j = 0;
    for (; j < scan.Count(); ++j) {
        const char* name = scan[j]->name;
        for (;;) {
            if (j >= items.Count()) {
                Item* n = new Item;
                n->kind = kind;
                n->name.SetString(name);
                items.Add(n, 16);
                break;
            }
            const Item* c = items[j];
            const char* have = c ? c->name.GetString() : "";
            const int cmp = std::strcmp(have, name);
            if (c && have[0] && cmp == 0)
                break;
            if (!c || !have[0] || cmp < 0) {
                // Deleting moves the next item to index j, so the same scan name is compared
                // again. Null and unnamed items go the same way.
                DeleteItemInCont(items.items, items.count, j);
                continue;
            }
            Item* n = new Item;
            n->kind = kind;
            n->name.SetString(name);
            items.items = InsertItemToCont(items.items, items.count, items.capacity, n, j, 16);
            break;
        }
    }
    // What is left sorts after the last scanned name; an empty scan removes everything here.
    while (items.Count() > scan.Count())
        DeleteItemInCont(items.items, items.count, items.Count() - 1);
}

template <class Item, class Entry>
bool IsEqualItems(const Container<Item>& items, const Container<Entry>& scan) {
    if (items.Count() != scan.Count())
        return false;
    for (int j = 0; j < scan.Count(); ++j) {
        const char* have = items[j] ? items[j]->name.GetString() : "";
        // A null or unnamed item counts as a difference, so the sync that follows replaces it.
        if (!have[0] || std::strcmp(have, scan[j]->name) != 0)
            return false;
    }
    return true;
}

template <class Entry>
void SortScan(Container<Entry>& scan) {
    if (scan.Count() > 1)
        SortCont(scan.items, 0, scan.Count() - 1);
}

// A file passes the variant filters when none is set or its shape's variant
// is one of them.
bool Accepted(const LibFile& f, int a, int b) {
    if (a == -1 && b == -1)
        return true;
    // ShapeP does not load, so a file whose shape has not been loaded yet is rejected when a
    // filter is set.
    const Cell* shape = f.ShapeP();
    if (!shape || !s_maker || !s_maker->variant)
        return false;
    const int v = s_maker->variant(*shape);
    // The test against -1 is needed when one filter is unset: with a = 4 and b = -1, a shape
    // without a variant would otherwise match b.
    return v != -1 && (v == a || v == b);
}

}  // namespace

void SetLibFileMaker(const LibFileMaker* maker) {
    s_maker = maker;
}

const LibFileMaker* GetLibFileMaker() {
    return s_maker;
}

Cell* LibFile::ShapeDeferMP(const char* root, const char* folder, const char* file) {
    // Once a shape is held, the arguments are ignored. If loadShape gave null, nothing is held and
    // the next call asks again.
    if (!m_shape.IsNull())
        return m_shape.GetM();
    if (s_maker && s_maker->loadShape)
        m_shape.MoveObj(s_maker->loadShape(LibKindInRange(kind), root, folder, file));
    return m_shape.GetM();
}

Cell* LibFile::PresetDeferMP(const char* root, const char* folder, const char* file) {
    if (!m_preset.IsNull())
        return m_preset.GetM();
    if (s_maker && s_maker->loadPreset)
        m_preset.MoveObj(s_maker->loadPreset(root, folder, file));
    return m_preset.GetM();
}

void LibDir::SyncDirs(const Container<WDIR>& scan) {
    SyncItems(dirs, scan, kind);
}

void LibDir::SyncFiles(const Container<WFILE>& scan) {
    SyncItems(files, scan, kind);
}

bool LibDir::IsEqualDirs(const Container<WDIR>& scan) const {
    return IsEqualItems(dirs, scan);
}

bool LibDir::IsEqualFiles(const Container<WFILE>& scan) const {
    return IsEqualItems(files, scan);
}

bool LibDir::FindDir(LibOpt& choice) {
    const char* want = choice.DirName();
    for (int i = 0; i < dirs.Count(); ++i)
        if (dirs[i] && std::strcmp(dirs[i]->name.GetString(), want) == 0) {
            choice.m_dir = dirs[i];
            choice.m_dirIndex = i;
            return true;
        }
    // A miss clears the index but leaves m_dir as it was, so callers go by the return value;
    // FindFile releases its link as well.
    choice.m_dirIndex = -1;
    return false;
}

bool LibDir::FindFile(LibOpt& choice) {
    choice.m_fileIndex = -1;
    const char* want = choice.FileName();
    for (int i = 0; i < files.Count(); ++i)
        if (files[i] && std::strcmp(files[i]->name.GetString(), want) == 0) {
            choice.m_file = files[i];
            choice.m_fileIndex = i;
            return true;
        }
    choice.m_file = nullptr;
    return false;
}

// One pass looks for the named file and remembers the first accepted one as a fallback. A file
// with the right name that the filters reject is passed over, so the choice can move to another
// file.
bool LibDir::FindFileFix(LibOpt& choice, int a, int b) {
    const char* want = choice.FileName();
    int first = -1;
    for (int i = 0; i < files.Count(); ++i) {
        if (!files[i] || !Accepted(*files[i], a, b))
            continue;
        if (std::strcmp(files[i]->name.GetString(), want) == 0) {
            choice.m_file = files[i];
            choice.m_fileIndex = i;
            return true;
        }
        if (first < 0)
            first = i;
    }
    if (first >= 0) {
        choice.m_file = files[first];
        choice.m_fileIndex = first;
        choice.SetFileName(files[first]->name.GetString());
        return true;
    }
    choice.m_fileIndex = -1;
    choice.m_file = nullptr;
    return false;
}

// The folder part of the path comes from the choice, so its "Dir" must already name this folder.
void LibDir::RefreshShapes(const char* root, LibOpt& choice) {
    for (int i = 0; i < files.Count(); ++i)
        if (files[i] && !files[i]->ShapeP())
            files[i]->ShapeDeferMP(root, choice.DirName(), files[i]->name.GetString());
}

void Lib::RefreshLibView(LibOpt& choice, int a, int b, bool scanFiles, bool fixFile) {
    // With a stale tree the choice is left untouched, names and cache alike; Lib::Refresh brings
    // the tree up to date.
    if (!IsPath())
        return;
    // The old links go before anything is looked up, so the early returns below leave none of them
    // behind.
    choice.Reset();
    const int kind = choice.Kind();
    LibDir* kd = KindDir(kind);
    if (!kd)
        return;
    choice.m_typeDir = kd;
    Path<char> kindPath(m_root.GetString());
    kindPath.JoinPath(kLibDesc[kind].folder);
    Container<WDIR> found;
    SysIO::ScanDirectories(found, kindPath.GetString(), "*", false);
    SortScan(found);
    if (!kd->IsEqualDirs(found))
        kd->SyncDirs(found);
    // Without a file scan, or without any library folder, the choice keeps its kind but loses both
    // names.
    if (!scanFiles || kd->dirs.Count() == 0) {
        choice.SetDirName("");
        choice.SetFileName("");
        return;
    }
    // A folder that has gone is replaced by the first in name order; the list is not empty at this
    // point.
    if (!kd->FindDir(choice)) {
        choice.m_dir = kd->dirs[0];
        choice.m_dirIndex = 0;
        choice.SetDirName(kd->dirs[0]->name.GetString());
    }
    LibDir* dir = choice.m_dir.Get();
    if (!dir)
        return;
    Path<char> dirPath(kindPath.GetString());
    dirPath.JoinPath(choice.DirName());
    Container<WFILE> files;
    // Kind 1, for example, gives the mask "*.s2d".
    const std::string mask = std::string("*") + kLibDesc[kind].ext;
    SysIO::ScanFiles(files, dirPath.GetString(), mask.c_str(), false);
    SortScan(files);
    if (!dir->IsEqualFiles(files))
        dir->SyncFiles(files);
    // This must come before FindFileFix, which judges files by shapes already loaded. Without
    // filters no shape is loaded here.
    if (a != -1 || b != -1)
        dir->RefreshShapes(m_root.GetString(), choice);
    if (fixFile && dir->FindFileFix(choice, a, b))
        return;
    // Reached when fixFile is false or no file is accepted: the folder stays chosen, the file name
    // is emptied.
    choice.SetFileName("");
}

void Lib::RefreshLibView(LibView& view) {
    if (LibOpt* choice = view.PointerChoice())
        RefreshLibView(*choice, view.SubType(), view.SubType2(), true, true);
}

// Links are set step by step, so a false result can still leave the kind or the folder linked.
bool Lib::FindFileItem(LibOpt& choice) {
    LibDir* kd = KindDir(choice.Kind());
    if (!kd)
        return false;
    choice.m_typeDir = kd;
    if (!kd->FindDir(choice))
        return false;
    LibDir* dir = choice.m_dir.Get();
    return dir && dir->FindFile(choice);
}

Cell* Lib::ShapeDeferMP(LibOpt& choice) {
    LibFile* f = choice.m_file.Get();
    return f ? f->ShapeDeferMP(m_root.GetString(), choice.DirName(), choice.FileName()) : nullptr;
}

Cell* Lib::FindShapeDefer(LibOpt& choice, int a, int b) {
    // The tree is tried first, without touching the folders on disk; the filters a and b take part
    // only in the rescan below, which may also rewrite the names in the choice.
    if (FindFileItem(choice))
        if (Cell* s = ShapeDeferMP(choice))
            return s;
    RefreshLibView(choice, a, b, true, true);
    return choice.m_file.IsNull() ? nullptr : ShapeDeferMP(choice);
}
