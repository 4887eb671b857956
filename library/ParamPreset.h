#pragma once
// A library preset: a library file that owns its tool list (shape files of
// the shape libraries, in order) and one held tag whose index cell is the
// selected entry. The preset kind writes the rest of its text file around
// the tool-list section read and written here.

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/Container.h"
#include "foundation/DynamicString.h"
#include "foundation/system/SysIO.h"
#include "library/OldLibFile.h"
#include "options/library/LibOpt.h"

class ParamPreset : public OldLibFile {
public:
    // Longest folder and file name of an entry.
    static constexpr int kMaxDir = 259;
    static constexpr int kMaxName = 255;
    // Most entries a stored list may announce.
    static constexpr int kMaxEntries = 1 << 20;
    // The library kind of every entry read back from a file.
    static constexpr int kReadKind = 7;

    // Takes ownership of child; by default the selection, an index of none.
    // A preset of library kind 10 on no element set.
    explicit ParamPreset(const char* tagName = "", Cell* child = new IdxCell);
    ParamPreset(const ParamPreset&) = delete;
    ParamPreset& operator=(const ParamPreset&) = delete;
    // The tool list goes first, then the tag, then the library-file part.
    ~ParamPreset() override { m_tools.Reset(); }

    Container<PFile>& Tools() { return m_tools; }
    const Container<PFile>& Tools() const { return m_tools; }
    Tag& HeldTag() { return m_tag; }
    const Tag& HeldTag() const { return m_tag; }

    // The preset kind's file; the base has none.
    bool LoadFile(const char* /*root*/, const char* /*folder*/, const char* /*file*/) override {
        return false;
    }
    bool SaveFile(const char* /*path*/) const override { return false; }
    bool IsPresetValid() const override { return true; }
    const char* Ext() const override { return ".psr"; }
    // The preset kind's reset and copy; the base handles its tool list.
    virtual void Reset() { ResetToolList(); }
    const ParamPreset* AsPreset() const override { return this; }
    using OldLibFile::Copy;
    bool Copy(const ParamPreset& other) override {
        CopyToolList(other);
        return true;
    }

    // The selected entry; -1 for none (or when the held cell is no index).
    int Selection() const;
    void SetSelection(int i);
    // Keeps the selection inside the list: an index outside it becomes 0,
    // or -1 when the list is empty.
    void FixListIndex();

    // Deletes every entry; no selection.
    void ResetToolList();
    // Copies of other's entries and its selection; the selection is marked
    // dirty.
    void CopyToolList(const ParamPreset& other);
    // Reads the tool-list section of list version 1 or 2 and appends its
    // entries (kind 7); other versions read nothing. A missing kind, value or
    // selection line of version 2 resets the preset; a folder or name that
    // is missing or too long stops the read with the entries so far.
    bool LoadToolList(BFile& file, int version);
    // Writes the section in list version 2; false when a write failed.
    bool SaveToolList(BFile& file) const;

    // A new shape of entry i's library kind over elements, read from root,
    // the entry's folder and its file (its valid flag tells whether the read
    // succeeded); owned by the caller. Null for an index outside the list or
    // a kind with no shape class.
    OldLibFile* AllocShapeFromList(int i, const char* root, Elements* elements) const;

    // The components of path: every separator ends one (a leading one gives
    // an empty first component, a trailing one none).
    static void DecomposePath(Container<DynamicString<char>>& out, const char* path);
    // The caller holds the shape library's lock. Appends the found file
    // (its last folder and its name) with kind and selects it; false for a
    // path of fewer than 3 components, a folder or name too long, or, with
    // unique, an entry already listed.
    bool _AddListFile_unsafe(const WFILE& found, int kind, bool unique);
    // The same, but overwrites the selected entry; false without one.
    bool _ReplaceListFile_unsafe(const WFILE& found, int kind, bool unique);

private:
    // The entry of a found file; null when its path does not make one.
    static PFile* EntryOf(const WFILE& found, int kind);
    bool IsListed(const PFile& entry) const;

    // Declared before the list, so it is destroyed after it.
    Tag m_tag;
    Container<PFile> m_tools;
};
