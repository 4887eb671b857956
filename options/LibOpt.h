#pragma once
// A chosen item of the global shape library (kind, folder, file) with a
// cache of its place in the library; the entries of a library preset's tool
// list and their container cell.

#include <cstdint>
#include <cstring>

#include "data_structures/cell/HCell.h"
#include "foundation/Container.h"
#include "foundation/DynamicString.h"
#include "foundation/SRef.h"
#include "options/OptSet.h"

// Folder and file items of the global shape library; the library code fills
// them in. Option sets only keep weak links to them. They are registered with
// the factory of HCell: made by class key they are plain tagless HCells.
class LibItem : public HCell {
    CELL_DECLARE_KEYS(HCell, "LibItem")
};

class LibDir : public LibItem {
    CELL_DECLARE_KEYS(LibItem, "LibDir")
};

class LibFile : public LibItem {
    CELL_DECLARE_KEYS(LibItem, "LibFile")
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

    int64_t m_pos = -1;
    SSlave<LibDir> m_typeDir;
    SSlave<LibDir> m_dir;
    SSlave<LibFile> m_file;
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
