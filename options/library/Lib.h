#pragma once
// The global shape library: its folder tree lives under the preset folder,
// which it follows through a forwarding tag "PresetPath". The tree holds one
// kind folder per library kind; library folders and files enter it as
// choices are resolved against the disk (options/library/LibTree.cpp).

#include "data_structures/cell/HCell.h"
#include "foundation/Container.h"
#include "foundation/DynamicString.h"
#include "foundation/SRef.h"
#include "options/library/LibOpt.h"

class LibView;

class Lib : public HCell {
    CELL_DECLARE_KEYS(HCell, "Lib")
    // Made by class key: an unbound library with its tag and no folder tree.
    static Lib* Create() { return new Lib; }

    // The tag "PresetPath", following nothing; the folder tree stays unbuilt.
    Lib();
    // Builds the tags, follows presetPath and builds the kind folders under it.
    explicit Lib(Tag& presetPath);
    ~Lib() override = default;

    // Points the forwarding tag "PresetPath" at tag.
    void SetPresetPath(Tag& tag);
    // (Re)builds the kind folders under the preset path (made on disk when
    // missing); none when the path is empty.
    void Alloc();
    // The tree was built for the preset path the tag now gives.
    bool IsPath() const;
    // Rebuilds the tree when the preset path changed.
    void Refresh() override;

    // The preset folder the library follows; empty when the tag is gone.
    const DynamicString<char>& PresetPath() const;
    // The folder the library was last built under.
    const Path<char>& Root() const { return m_root; }
    LibDir* KindDir(int kind) const;

    // Resolves a choice against the disk: rescans its kind's folders and the
    // chosen folder's files, repairs a folder or file that has gone (the
    // first folder, the first file accepted by the variant filters a and b,
    // -1 none), and links the choice to what it names.
    void RefreshLibView(LibOpt& choice, int a, int b, bool scanFiles, bool fixFile);
    void RefreshLibView(LibView& view);
    // The choice's links from its names, without a scan; false when its
    // kind, folder or file is not in the tree.
    bool FindFileItem(LibOpt& choice);
    // The chosen file's shape, loaded when first asked for; null without a
    // linked file.
    Cell* ShapeDeferMP(LibOpt& choice);
    // The shape of the choice, resolving it first when its links do not
    // give one; null when none.
    Cell* FindShapeDefer(LibOpt& choice, int a, int b);

    Container<LibDir> dirs;  // one kind folder per kind, in kind order, once built

private:
    Path<char> m_root;
};

// The one global shape library.
extern SObject<Lib> g_lib;
