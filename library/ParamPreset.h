#pragma once
// A library preset: a library file that owns its tool list and one held tag
// with its child cell.

#include "data_structures/cell/Tag.h"
#include "foundation/Container.h"
#include "library/LibOpt.h"

class ParamPreset : public LibFile
{
public:
    // Takes ownership of child.
    explicit ParamPreset(const char* tagName = "", Cell* child = nullptr) : m_tag(this, tagName, child) {}
    ParamPreset(const ParamPreset&) = delete;
    ParamPreset& operator=(const ParamPreset&) = delete;
    // The tool list goes first, then the tag, then the library-file part.
    ~ParamPreset() override { m_tools.Reset(); }

    Container<PFile>& Tools() { return m_tools; }
    const Container<PFile>& Tools() const { return m_tools; }
    Tag& HeldTag() { return m_tag; }
    const Tag& HeldTag() const { return m_tag; }

private:
    // Declared before the list, so it is destroyed after it.
    Tag m_tag;
    Container<PFile> m_tools;
};
