#pragma once
// The global shape library: its folder tree lives under the preset folder,
// which it follows through a forwarding tag "PresetPath".

#include "data_structures/cell/HCell.h"
#include "foundation/DynamicString.h"
#include "foundation/SRef.h"

class Lib : public HCell {
    CELL_DECLARE_KEYS(HCell, "Lib")
    // Made by class key: an unbound library with its tag and no folder tree.
    static Lib* Create() { return new Lib; }

    // The tag "PresetPath", following nothing; the folder tree stays unbuilt.
    Lib();
    // Builds the tags, follows presetPath and reads the folder tree under it.
    explicit Lib(Tag& presetPath);
    ~Lib() override = default;

    // Points the forwarding tag "PresetPath" at tag.
    void SetPresetPath(Tag& tag);
    // (Re)reads the library's folder tree under the preset path.
    void Alloc();

    // The preset folder the library follows; empty when the tag is gone.
    const DynamicString<char>& PresetPath() const;
    // The folder the library was last built under.
    const Path<char>& Root() const { return m_root; }

private:
    Path<char> m_root;
};

// The one global shape library.
extern SObject<Lib> g_lib;
