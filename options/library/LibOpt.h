#pragma once
// A chosen item of the global shape library (kind, folder, file) with a
// cache of its place in the library; the entries of a library preset's tool
// list and their container cell.

#include <cstdint>
#include <cstring>

#include "data_structures/cell/ContCells.h"
#include "data_structures/cell/HCell.h"
#include "foundation/Container.h"
#include "foundation/DynamicString.h"
#include "foundation/SRef.h"
#include "options/OptSet.h"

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

// A folder or file name typed or read from outside: not empty, no "/" or
// "\\", not "." or "..", no control character. Such a name stays inside its
// parent folder.
bool IsPlainLibName(const char* name);

class LibOpt;
struct WDIR;
struct WFILE;

// How the library tree makes, reads and writes its file objects, which are
// classes of the library layer above: it installs these (library/
// LibraryCells.cpp). Without them the tree finds files but loads nothing.
struct LibFileMaker {
    // A new object of the kind, read from root, folder and file (its valid
    // flag tells whether the read succeeded); null for a kind without a
    // file class. Owned by the caller.
    Cell* (*loadShape)(int kind, const char* root, const char* folder, const char* file);
    // A new shingle preset read the same way.
    Cell* (*loadPreset)(const char* root, const char* folder, const char* file);
    // The shape's variant, -1 for none.
    int (*variant)(const Cell& shape);
    // The file object's extension and its write to a path.
    const char* (*ext)(const Cell& file);
    bool (*save)(const Cell& file, const char* path);
};
void SetLibFileMaker(const LibFileMaker* maker);
const LibFileMaker* GetLibFileMaker();

// Folder and file items of the global shape library (options/library/LibTree.cpp): a
// kind folder holds library folders, a library folder its files, each file
// its object once asked for. Option sets keep only weak links to them. They
// are registered with the factory of HCell: made by class key they are plain
// tagless items.
class LibItem : public HCell {
    CELL_DECLARE_KEYS(HCell, "LibItem")
    // The loaded shape or preset, without loading; null here.
    virtual Cell* ShapeP() const { return nullptr; }
    virtual Cell* PresetP() const { return nullptr; }
    // Loaded when first asked for.
    virtual Cell* ShapeDeferMP(const char* /*root*/, const char* /*folder*/, const char* /*file*/) {
        return nullptr;
    }
    virtual Cell* PresetDeferMP(const char* /*root*/, const char* /*folder*/, const char* /*file*/) {
        return nullptr;
    }

    int32_t kind = -1;
    DynamicString<char> name;
};

class LibFile : public LibItem {
    CELL_DECLARE_KEYS(LibItem, "LibFile")
    Cell* ShapeP() const override { return m_shape.GetM(); }
    Cell* PresetP() const override { return m_preset.GetM(); }
    // Made and read once: a file that fails to read is kept (not valid) and
    // not read again until the item goes.
    Cell* ShapeDeferMP(const char* root, const char* folder, const char* file) override;
    Cell* PresetDeferMP(const char* root, const char* folder, const char* file) override;

private:
    SObject<Cell> m_shape;
    SObject<Cell> m_preset;
};

class LibDir : public LibItem {
    CELL_DECLARE_KEYS(LibItem, "LibDir")
    // Makes a child list equal to a scan sorted by name: kept children keep
    // what they hold, missing ones are made with this item's kind.
    void SyncDirs(const Container<WDIR>& scan);
    void SyncFiles(const Container<WFILE>& scan);
    bool IsEqualDirs(const Container<WDIR>& scan) const;
    bool IsEqualFiles(const Container<WFILE>& scan) const;
    // The first library folder named as the choice's "Dir" becomes its
    // folder; false (the index -1) when none is.
    bool FindDir(LibOpt& choice);
    // The first file named as the choice's "File" becomes its file; false
    // when none is (the link released).
    bool FindFile(LibOpt& choice);
    // The file under the variant filters a and b (-1 none): the one named,
    // else the first accepted (then "File" is rewritten); false when none.
    bool FindFileFix(LibOpt& choice, int a, int b);
    // Every file without a shape yet gets its shape.
    void RefreshShapes(const char* root, LibOpt& choice);

    Container<LibDir> dirs;
    Container<LibFile> files;
};

#define LIBOPT_TAGS(F) F(LType) F(Dir) F(File)

class LibOpt : public OptSet {
    OPT_SET_BODY(LibOpt, LIBOPT_TAGS)
    // The tags, then the item and the cache of src.
    LibOpt(const LibOpt& src) : LibOpt() { CopyLib(src); }

    // Kind item, folder and file texts, and the cache (position and links);
    // marks nothing dirty.
    void CopyLib(const LibOpt& src);
    // Forgets the cached place.
    void Reset();

    // "LType" is a kind, "Dir" a non-empty text.
    bool IsDir() const;
    // IsDir, and "File" a non-empty text.
    bool IsFile() const;
    int Kind() const;
    const char* DirName() const;
    const char* FileName() const;
    void SetDirName(const char* name);
    void SetFileName(const char* name);
    LibOpt* Clone() const { return new LibOpt(*this); }

    int64_t m_pos = -1;
    int32_t m_dirIndex = -1;
    int32_t m_fileIndex = -1;
    SSlave<LibDir> m_typeDir;
    SSlave<LibDir> m_dir;
    SSlave<LibFile> m_file;
};

// An owned list of choices, stored in the container form: an int32 count,
// then per entry a byte, 1 when a choice follows.
class LibOptContCell : public ClassContCell {
    CELL_DECLARE_KEYS(ClassContCell, "LibOptContCell")
    static Cell* Create() { return new LibOptContCell; }
    LibOptContCell() = default;
    LibOptContCell(const LibOptContCell&) = delete;
    LibOptContCell& operator=(const LibOptContCell&) = delete;

    int Count() const override { return m_list.Count(); }
    // The choice's "File"; "" for an empty entry or one outside the list.
    const char* Name(int i) const override;
    SSlave<Cell> ProcessObj(const Cell& message) override;
    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
    // A negative count, one above the bytes left and an entry that does not
    // read fail.
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;
    // Replaces the list by clones of list's choices.
    void Ini(const Container<LibOpt>& list);

    Container<LibOpt> m_list;
};

// One entry of a library preset's tool list: folder, file name and kind.
// It reports the class of HCell and has no tags.
class PFile : public HCell {
public:
    PFile() = default;
    PFile(const char* dir, const char* file, int type) : m_dir(dir), m_file(file), m_type(type) {}
    PFile(const PFile& src) : HCell(), m_dir(src.m_dir), m_file(src.m_file), m_type(src.m_type) {}

    bool operator==(const PFile& o) const {
        // A text never set and "" count alike: an entry stored with an empty
        // folder reads back without storage and is still the same entry.
        return m_type == o.m_type && std::strcmp(m_dir.GetString(), o.m_dir.GetString()) == 0 &&
               std::strcmp(m_file.GetString(), o.m_file.GetString()) == 0;
    }
    // The three fields as the records "Dir", "File" and "LType" of a
    // hierarchical cell. Entries stored without them (a bare tag count of 0)
    // read back empty.
    bool Export(MemBlockW& out) const override;
    bool Import(MemBlockR& in, double version) override;

    DynamicString<char> m_dir;
    DynamicString<char> m_file;
    int32_t m_type = -1;
};

// An owned list of tool-list entries; entries may be null.
class PFileContCell : public Cell {
    CELL_DECLARE_KEYS(Cell, "PFileContCell")
    static Cell* Create() { return new PFileContCell; }
    PFileContCell() = default;
    PFileContCell(const PFileContCell&) = delete;
    PFileContCell& operator=(const PFileContCell&) = delete;

    SSlave<Cell> ProcessObj(const Cell& message) override;
    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;

    // Replaces the list by copies of list's entries.
    virtual void Ini(const Container<PFile>& list);
    virtual void Reset() { m_list.Reset(); }

    Container<PFile> m_list;
};
