#pragma once
// The shape-library browser behind a library panel: the folders and files of
// one library kind on disk, the file objects loaded on demand, and the
// selection kept in a library slot of the legacy option record; the canvas
// shows the chosen folder's files as pages of thumbnails.

#include <cstdint>
#include <memory>
#include <mutex>

#include "data_structures/cell/HCell.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/DynamicString.h"
#include "foundation/system/SysIO.h"
#include "sdk/HostSdk.h"
#include "library/OldLibFile.h"

class Elements;
class GObj;

// A library slot: the selection of one library as the option record keeps
// it (library kind, folder index, file index, preview rows).
struct LibSlot {
    // Thumbnail rows a panel or a stored record may ask for.
    static constexpr int kMaxRows = 64;
    // Rows held to 1 to kMaxRows.
    static int32_t RowsInRange(int32_t rows) { return rows < 1 ? 1 : rows > kMaxRows ? kMaxRows : rows; }
    int32_t kind = -1;
    int32_t primitive = -1;  // built-in primitive 1 to 3 of a slot of kind -1
    int32_t folder = 0;
    int32_t file = 0;
    int32_t rows = 1;
};

// The message of a loaded shape: the file index in its folder, -1 for a
// shape not yet stored. Registered for the stored class name; the browser
// sends none.
class BShapeLibrary_ShapeLoaded : public IdxCell {
    CELL_DECLARE_KEYS(IdxCell, "BShapeLibrary_ShapeLoaded")
    static Cell* Create() { return new BShapeLibrary_ShapeLoaded; }
};

// The slot kept in the legacy option record's library block at byte block
// (its kind, primitive, folder, shape and preview rows, 1 to kMaxRows), and its folder,
// shape and rows written back; without a record the default slot, and
// nothing written.
LibSlot ReadLegLibSlot(int block);
void StoreLegLibSlot(const LibSlot& slot, int block);

class BShapeLibrary : public HCell {
    CELL_DECLARE_KEYS(HCell, "BShapeLibrary")
    // Made by class key: the browser with its canvas.
    static Cell* Create();

    // Tags: "DirIndex", "FileIndex" (the indices last set through a
    // panel), "FileNames", "DirNames" (not filled here), "ExLibType" (a
    // forwarding tag, unbound).
    enum : int { kDirIndex, kFileIndex, kFileNames, kDirNames, kExLibType, kTagCount };
    BShapeLibrary();
    void AllocTags() override;
    void DefaultTags() override;
    // Loaded file objects go with the browser.
    ~BShapeLibrary() override;

    // Binds the element set and the root folder; no slot is current until
    // ChangeLibIndex_LOCK.
    void IniElemRootPathNotify(Elements* elements, const char* root);
    // The slots offered (not owned).
    void SetSlots(LibSlot* const* slots, int count);
    // Slot i mod the slot count (i below 1 counts as 0) becomes current; with
    // rescan its folders and files are listed again.
    void ChangeLibIndex_LOCK(int i, bool rescan);
    void RefreshLibDir_LOCK();
    void RefreshLibDirFile_LOCK();
    // A slot of kind -1 offers one built-in shape by its primitive: 3 a
    // unit box, 2 the same with box kind 0, 1 a square outline of 0.1 to 0.9.
    void RefreshPrimitive_LOCK();
    void ChangeDirIndex_LOCK(int i);
    // Chooses the file named file in the folder named folder of the first
    // offered slot of that kind that holds it; that slot's index, or -1
    // (the browser then shows the last library and folder searched).
    int ChangeFileIndex_LOCK(int kind, const char* folder, const char* file);
    // A new folder named through the text dialog; it becomes the chosen one.
    // A name that is not a plain folder name (a separator, "..") is refused
    // and the user told, as is a folder that cannot be made.
    bool AddLibDir_LOCK();
    // Removes the chosen folder when it is empty; whether a slot is current.
    bool DelLibDir_LOCK();
    // Saves file under a name asked through the text dialog (default from
    // defaultPath) in the chosen folder; on success the browser owns file
    // and it becomes the chosen one. A name with a separator or "..", and a
    // file that cannot be written whole, fail with a message; the old file
    // of that name and the lists stay then.
    bool movePreset_LOCK(const char* defaultPath, OldLibFile* file);
    // Deletes the chosen file from disk and from the lists.
    bool delPreset_LOCK();
    // Whether file i has an object, made and read on first use.
    bool IsPresetValid(int i);
    // The chosen file's object: the chosen index is first wrapped into the
    // file count and stored back; null without files or when it cannot be
    // made (a file that does not read gives an object that is not valid).
    OldLibFile* GetPresetMP();
    // The same under the browser's lock.
    OldLibFile* ShapeMP();
    // The chosen preset's shape for editing, made when first asked for a
    // chosen file and kept until another is chosen or the lists change: a
    // 3-D shape's closed outline as a curve and its polygons, in its unit
    // coordinates. Null when the chosen file gives no such shape.
    GObj* ShapeM();
    // Chooses file i of the current slot as it comes (callers wrap it).
    void SetPresetIndex(int i);
    // With variants set, files whose shape is of another variant leave the
    // lists (this loads them); files that cannot be made stay.
    void ApplySubTypeFilter();
    DynamicArray<int> variants;

    const char* Root() const { return m_root.GetString(); }
    const LibSlot* Current() const { return m_current; }
    LibSlot* CurrentM() { return m_current; }
    // The object of entry i as it is, without loading; null when none.
    OldLibFile* Preset(int i) const { return i >= 0 && i < m_presets.Count() ? m_presets[i] : nullptr; }
    int ObjectCount() const { return m_presets.Count(); }
    // -1 without a current slot or for a slot of built-in primitives; a kind
    // read from the legacy record is brought into 0 to 10.
    int Kind() const { return m_current && m_current->kind != -1 ? LibKindInRange(m_current->kind) : -1; }
    int DirIndex() const { return m_current ? m_current->folder : -1; }
    int PresetIndex() const { return m_current ? m_current->file : -1; }
    int DirCount() const { return m_folders.Count(); }
    int PresetCount() const { return m_files.Count(); }
    // Display names; null outside the lists.
    const char* DirName(int i) const;
    const char* PresetName(int i) const;
    const WFILE* PresetFile(int i) const { return i >= 0 && i < m_files.Count() ? m_files[i] : nullptr; }

    // A folder path + "/" + name (cut to 260 characters) made on disk and
    // appended; false for no name or when it cannot be made.
    static bool AddDir(Container<WDIR>& list, const char* parent, const char* name);
    // The shown name of an entry (the file or folder name).
    static bool SameName(const char* a, const char* b);

protected:
    // Root + the kind's folder.
    void LibPath(DynamicString<char>& out) const;
    void ClearFiles();

    Elements* m_elements = nullptr;  // not owned
    DynamicString<char> m_root;
    DynamicArray<LibSlot*> m_slots;  // not owned
    LibSlot* m_current = nullptr;
    Container<WDIR> m_folders;
    Container<WFILE> m_files;
    Container<OldLibFile> m_presets;  // one slot per file, null until loaded
    std::recursive_mutex m_mutex;

private:
    // The file objects changed: the shape made from one of them goes.
    void DropShape();

    std::unique_ptr<Elements> m_shapeElems;  // the shape's set without m_elements
    std::unique_ptr<GObj> m_shape;
    const OldLibFile* m_shapeOf = nullptr;  // the file m_shape was made from
};

class CShapeLibrary : public BShapeLibrary {
public:
    CShapeLibrary() = default;

    // The files of the chosen folder as pages of thumbnails (rows by the
    // slot's preview rows, square cells of height / rows), the chosen one
    // framed, a scroll bar at the right edge from two pages on. Files whose
    // objects cannot be read are left out.
    void drawLib(const HostXPanelDrawFuncs* draw, int width, int height);
    // A click or drag in the last drawn canvas: a thumbnail chooses its file,
    // the scroll bar turns the page. True when the panel must redraw; a
    // second event at the same place is ignored.
    bool mouseEvent(int x, int y);
    // The first file of each page; the page shown is placed on the chosen
    // file at the first layout.
    void refreshStages();
    // "DirIndex" and "FileIndex" set from outside choose the folder and file.
    void Refresh() override;

    int Cell() const { return m_cell; }
    int Page() const { return m_page; }
    const DynamicArray<int>& PageStarts() const { return m_pageStarts; }

private:
    // Whether file k is drawn: made, read and holding a usable shape.
    bool Shown(int k);
    int Rows() const;
    // The page shown among n pages (a page past the last shows modulo n).
    int WrapPage(int n) const;

    int m_width = 0;
    int m_height = 0;
    int m_cell = 0;
    int m_page = -1;
    DynamicArray<int> m_pageStarts;
    int m_lastX = 2147483647;
    int m_lastY = 2147483647;
};

// A browser of one slot kept in a legacy record block: read when made,
// bound to the element set and the global preset folder, its slot made
// current with its folders and files listed; the slot is written back by
// StoreSlot and when the browser goes.
class LegShapeLibrary : public CShapeLibrary {
public:
    LegShapeLibrary(Elements* elements, int block);
    ~LegShapeLibrary() override;
    void StoreSlot() const { StoreLegLibSlot(m_slot, m_block); }
    int Block() const { return m_block; }

private:
    LibSlot m_slot;
    int m_block;
};
