/*
 * Ties a library file object to its place on disk. SetIdentity stores the root, folder and name
 * and has RenderAbsPath join them with the kind's folder, while the factory picks the class for a
 * kind from the same kLibDesc table.
 */
#include "library/OldLibFile.h"

#include <cstring>

#include "geometry/polys/ShpInst.h"
#include "library/Shape1D.h"
#include "library/Shape2D.h"
#include "library/Shape3D.h"
#include "library/ShinglesPreset.h"

namespace {

// Appends part to out with exactly one "/" between them when both have text.
void JoinPart(DynamicString<char>& out, const char* part) {
    if (!part || !part[0])
        return;
    const int n = out.Length();
    if (n > 0) {
        const bool endSlash = out.GetString()[n - 1] == '/';
        const bool startSlash = part[0] == '/';
        if (endSlash && startSlash) {
            // The source is out's own buffer, so a copy is taken before SetString rewrites it.
            // "lib/" and "/walls" become "lib" and then "lib/walls".
            const DynamicString<char> whole = out;
            out.SetString(whole.GetString(), n - 1);
        } else if (!endSlash && !startSlash) {
            out.AddString("/");
        }
    }
    out.AddString(part);
}

}  // namespace

void st_FileIdentifier::RenderAbsPath(DynamicString<char>& out, const char* root) const {
    // Text is appended, so the caller passes an empty out to get the path alone.
    out.AddString(root ? root : "");
    if (kind >= 0 && kind < kLibKindCount)
        JoinPart(out, kLibDesc[kind].folder);
    JoinPart(out, folder.GetString());
    JoinPart(out, name.GetString());
}

bool OldLibFile::IsEqualPresetPath(const ShpInst& inst) const {
    // strcmp needs real strings; an unset text counts as an empty one.
    const auto text = [](const DynamicString<char>& t) { return t.GetString() ? t.GetString() : ""; };
    return id.kind == inst.kind && std::strcmp(text(id.folder), text(inst.folder)) == 0 &&
           std::strcmp(text(id.name), text(inst.part)) == 0;
}

void OldLibFile::SetIdentity(DynamicString<char>& path, const char* root, const char* folder,
                             const char* file) {
    this->root.SetString(root ? root : "");
    id.folder.SetString(folder ? folder : "");
    id.name.SetString(file ? file : "");
    id.RenderAbsPath(path, this->root.GetString());
}

OldLibFile* OldLibFile::FactoryLibFile(Elements* elements, int kind) {
    if (kind < 0 || kind >= kLibKindCount)
        return nullptr;
    // Several kinds share a class, so the switch goes by the table's class number, not by kind.
    switch (kLibDesc[kind].fileClass) {
        case 0:
            return new Shape1D(elements, kind);
        case 1:
            return new Shape2D(elements, kind);
        case 2:
            return new Shape3D(elements, kind);
        case 3:
            return new ShinglesPreset;
        default:
            return nullptr;
    }
}
