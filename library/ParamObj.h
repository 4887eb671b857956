#pragma once
// The parametric object with a library preset whose tool list names shape
// files. Least: the object model's parametric objects (and the shingle roof,
// which also rebuilds its shapes when the list changes) come later; this is
// the tool-list part the library panels call.

#include "foundation/SRef.h"
#include "foundation/SysIO.h"
#include "library/ParamPreset.h"

class _ParamObj {
public:
    // Takes ownership of the preset; null makes an empty one.
    explicit _ParamObj(ParamPreset* preset = nullptr);
    _ParamObj(const _ParamObj&) = delete;
    _ParamObj& operator=(const _ParamObj&) = delete;
    virtual ~_ParamObj() = default;

    ParamPreset& Preset() { return *m_preset; }
    const ParamPreset& Preset() const { return *m_preset; }

    // Appends an entry for the file and selects it, refusing a duplicate
    // and a path of fewer than three components.
    virtual bool AddListFile(const WFILE& file, int kind);
    // Overwrites the selected entry (refusing a duplicate); false without a
    // selection.
    virtual bool ReplaceListFile(const WFILE& file, int kind);
    // Removes the selected entry and selects the one before it (-1 after
    // removing the first); false without a selection.
    virtual bool RemoveListFile();

private:
    SObject<ParamPreset> m_preset;
};
