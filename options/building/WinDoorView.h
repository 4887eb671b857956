#pragma once
// Library views: the choice of a shape-library item shown in a panel, with
// two variant filters and the folder and file commands of a library panel.
// The door-and-window view chooses a window or a door for one placement.

#include "options/library/Lib.h"
#include "options/library/LibOpt.h"
#include "options/OptSet.h"

// The base of the library views. Tags in order: "OptI" (the choice in use,
// for views that hold several), "SubType", "SubType2" (the variant filters,
// -1 for none) and "Pointer", a forwarding tag to the choice in use that
// the kinds bind (never stored). Only its kinds are made by class key.
class LibView : public OptSet {
    CELL_DECLARE_KEYS(HCell, "LibView")
    static Cell* Create() { return nullptr; }
    enum : int { kOptI, kSubType, kSubType2, kPointer, kViewTagCount };

    // The four tags; the global library when there is one then.
    LibView();
    const OptTable& Table() const override {
        static const OptTable kNone{nullptr, 0};
        return kNone;
    }
    OptSet* NewBlank() const override { return new LibView; }
    // Creates the view's tags it lacks; kinds append theirs after them.
    void AllocTags() override;
    // "SubType2" and "SubType" back to -1, "OptI" to 0.
    void DefaultTags() override;
    // With the view dirty: the choice resolved against the library (without
    // one, no folder and no file), then the tags refreshed.
    void Refresh() override;

    // "Pointer" follows tag (a LibOpt tag), or nothing.
    void SetPointer(Tag& tag);
    void ReleasePointer();
    // The choice "Pointer" leads to; null when none.
    LibOpt* PointerChoice();
    int SubType() const { return IntAt(kSubType, -1); }
    int SubType2() const { return IntAt(kSubType2, -1); }
    Lib* LibP() const { return m_lib.Get(); }

    // The choice's folder (file) becomes folder (file) i of the tree; an
    // index outside the list, or the one chosen, changes nothing.
    bool ChangeDirI(int i);
    bool ChangeFileI(int i);
    // A folder of that plain name (no separator, not "..") made in the
    // kind folder and chosen; false without a library or when it cannot be.
    bool NewDir(const char* name);
    // Removes the chosen folder when it is empty and chooses the one before.
    bool DelDir();
    // Asks a name (the chosen file's offered), cuts any extension, adds the
    // file object's own and writes it into the chosen folder, asking before
    // it overwrites; "File" becomes the name. False when cancelled, for a
    // name that leaves the folder, or when the write fails (told).
    bool SaveFile(const Cell& file);
    // Deletes the chosen file from disk; the next refresh repairs "File".
    bool DelFile();
    // The chosen file's shape: held (ShapeP), or loaded when first asked.
    Cell* ShapeP();
    // The chosen file's preset as held, without loading.
    Cell* PresetP();
    Cell* ShapeDeferMP();
    Cell* PresetDeferMP();

protected:
    int IntAt(int tag, int none) const;
    void SetIntAt(int tag, int v);
    // Root + the kind's folder (+ "Dir"); false without a library or kind.
    bool KindPath(Path<char>& out, bool withDir);

    SSlave<Lib> m_lib;
};

// One opening's choice: tag 4 ("OptI" too, told apart by position) is 0 for
// a window, 1 for a door; "WindowOpt" (kind 3) and "DoorOpt" (kind 4) are the
// two choices, and "Pointer" follows the one tag 4 names. Views stored
// before the base tags existed (three records: "OptI", "WindowOpt",
// "DoorOpt") read by name into tags 4 to 6.
class WinDoorView : public LibView {
    CELL_DECLARE_KEYS(LibView, "WinDoorView")
    static WinDoorView* Create() { return new WinDoorView; }
    enum : int { kWinDoor = kViewTagCount, kWindowOpt, kDoorOpt, kTagCount };
    // The library kinds of the window and the door library.
    static constexpr int kWindowLib = 3;
    static constexpr int kDoorLib = 4;
    // The layout with the base tags; older data has no version of its own.
    double DataVer() const override { return 2026.0; }

    WinDoorView();
    OptSet* NewBlank() const override { return new WinDoorView; }
    void AllocTags() override;
    // "DoorOpt" kind 4 and its defaults, "WindowOpt" kind 3 and its
    // defaults, tag 4 to 0, then the base's.
    void DefaultTags() override;
    // Tag 4 changed: "Pointer" follows the window (0) or the door (1)
    // choice; other values leave it. Then the base's refresh.
    void Refresh() override;
    bool Import(MemBlockR& in, double version) override;

    LibOpt* WindowChoice() { return At<LibOpt>(kWindowOpt); }
    LibOpt* DoorChoice() { return At<LibOpt>(kDoorOpt); }

private:
    void PointAtChoice();
};
