#pragma once
// The parametric object with a library preset whose tool list names shape
// files, and one loaded shape per entry. Its preset comes from a preset
// browser (ImportPreset); the shape browser shows the chosen entry's file.
// The shingle roof (architecture/roofs/) is one; others come with their
// objects.

#include "foundation/Container.h"
#include "foundation/SRef.h"
#include "foundation/system/SysIO.h"
#include "library/ParamPreset.h"
#include "library/ShapeLibrary.h"
#include "objects/gobj/GObj.h"

// The tool-side interface of an object with a tool list.
class PToolBase {
public:
    virtual ~PToolBase() = default;
    virtual void SetListIndex(int i) = 0;
    virtual OldLibFile* GetSelListShapeP() = 0;
};

class _ParamObj : public GObj, public PToolBase {
public:
    // Takes ownership of the preset; null makes an empty one. No browsers,
    // no element set (shapes are then made on none).
    explicit _ParamObj(ParamPreset* preset = nullptr);
    // On an element set with its preset and shape browsers (not owned, may
    // be null).
    _ParamObj(Elements& elements, BShapeLibrary* presetLib, BShapeLibrary* shapeLib, ParamPreset* preset);
    _ParamObj(const _ParamObj&) = delete;
    _ParamObj& operator=(const _ParamObj&) = delete;
    ~_ParamObj() override;

    ParamPreset& Preset() { return *m_preset; }
    const ParamPreset& Preset() const { return *m_preset; }
    const Container<OldLibFile>& Shapes() const { return m_shapes; }
    BShapeLibrary* PresetLib() const { return m_presetLib; }
    BShapeLibrary* ShapeLib() const { return m_shapeLib; }

    // Fills no frame: the object sits where its tool puts it.
    bool CalcObjRCSys(CSys<double>& /*out*/) override { return false; }

    // Appends an entry for the file and selects it, refusing a duplicate
    // and a path of fewer than three components; its shape is loaded.
    virtual bool AddListFile(const WFILE& file, int kind);
    // Overwrites the selected entry (refusing a duplicate) and reloads its
    // shape; false without a selection.
    virtual bool ReplaceListFile(const WFILE& file, int kind);
    // Removes the selected entry and selects the one before it (-1 after
    // removing the first), then reloads the shapes; false without one.
    virtual bool RemoveListFile();

    // The preset browser's chosen preset becomes the object's (its copy),
    // the shapes are loaded, and the chosen entry's file is shown in the
    // shape browser. Nothing without a chosen preset.
    void ImportPreset();
    // One shape per entry, in order (an entry that gives none holds null).
    void ReAllocListShapes();
    void AddListShape(int i);
    void ReplaceListShape(int i);
    // The selection becomes i's signed remainder by the entry count (a
    // negative one: none); an existing shape i is shown in the shape browser.
    void SetListIndex(int i) override;
    // The selected entry's shape; null outside the list.
    OldLibFile* GetSelListShapeP() override;

private:
    // The file of shape i shown in the shape browser.
    void ShowShape(int i);

    SObject<ParamPreset> m_preset;
    BShapeLibrary* m_presetLib = nullptr;  // not owned
    BShapeLibrary* m_shapeLib = nullptr;   // not owned
    Container<OldLibFile> m_shapes;        // owned, one slot per entry
};
