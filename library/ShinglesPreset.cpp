#include "library/ShinglesPreset.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "options/building/RoofOpt.h"

static_assert(ShinglesPresetCell::kInnerOffset - ShinglesPresetCell::kOverlayX + 1 ==
                  ShinglesPreset::kNumberCount,
              "one number per tag from OverlayX on");

ShinglesPreset::ShinglesPreset() {
    Reset();
    id.kind = 10;
}

void ShinglesPreset::Reset() {
    ResetToolList();
    flags = 0;
    for (double& v : numbers)
        v = 0.0;
}

bool ShinglesPreset::Copy(const ParamPreset& other) {
    if (&other == this)
        return true;
    CopyToolList(other);
    if (other.CellSKey() == kCellKey) {
        const ShinglesPreset& o = static_cast<const ShinglesPreset&>(other);
        flags = o.flags;
        std::memcpy(numbers, o.numbers, sizeof numbers);
    }
    return true;
}

namespace {

// The "version %d" line; false when the file has none.
bool ReadVersion(FILE* f, int& version) {
    char line[64];
    if (!std::fgets(line, sizeof line, f))
        return false;
    int v = 0;
    char rest = 0;
    // One number and nothing else but the line end.
    if (std::sscanf(line, "version %d%c", &v, &rest) < 1 || (rest != 0 && rest != '\n' && rest != '\r'))
        return false;
    version = v;
    return true;
}

// Whether the last byte read was a line end (the read stands at the end of
// the number's line).
bool EndsWithLineEnd(FILE* f) {
    const long at = std::ftell(f);
    if (at <= 0 || std::fseek(f, at - 1, SEEK_SET) != 0)
        return false;
    const int c = std::fgetc(f);
    return c == '\n';
}

}  // namespace

bool ShinglesPreset::ReadBody(BFile& f, int version) {
    if (!LoadToolList(f, version))
        return false;
    if (version == 2) {
        int v = 0;
        if (!f.ReadINT(v))
            return false;
        flags = v & (kScaling | kOverlayYFix);
    }
    for (int i = 0; i < kNumberCount; ++i) {
        double v = 0.0;
        if (!(i == kDriftX ? f.ReadDBL(v) : f.ReadDBLuni(v)) || !std::isfinite(v))
            return false;
        numbers[i] = v;
    }
    // Every line ends with its line end: a file cut inside its last number
    // reads a number, but not the one written.
    return EndsWithLineEnd(f.file);
}

bool ShinglesPreset::LoadPath(const char* path) {
    BFile f;
    if (!path || !f.Open(path, e_RWRead))
        return false;
    int version = 0;
    // Neither a file without a version nor one of a later version is read:
    // the preset keeps what it holds.
    if (!ReadVersion(f.file, version) || (version != 1 && version != 2))
        return false;
    // Read into a copy, so that the preset takes only a whole file.
    ShinglesPreset read;
    read.Copy(*this);
    if (!read.ReadBody(f, version)) {
        Reset();
        return false;
    }
    Copy(read);
    state = 1;
    valid = true;
    return true;
}

bool ShinglesPreset::LoadFile(const char* root, const char* folder, const char* file) {
    DynamicString<char> path;
    SetIdentity(path, root, folder, file);
    return LoadPath(path.GetString());
}

bool ShinglesPreset::SaveFile(const char* path) const {
    BFile f;
    if (!f.OpenReplacing(path))
        return false;
    bool ok = std::fprintf(f.file, "version %d\n", kVersion) > 0 && SaveToolList(f) && f.WriteINT(flags);
    for (int i = 0; i < kNumberCount && ok; ++i)
        ok = i == kDriftX ? f.WriteDBL(numbers[i]) : f.WriteDBLuni(numbers[i]);
    return f.Commit(ok);
}

bool ShinglesPreset::ToCell(ShinglesPresetCell& cell) const {
    // Checked before writing, so a set missing tags is left as it was.
    BoolCell* scaling = cell.At<BoolCell>(ShinglesPresetCell::kScaling);
    BoolCell* fix = cell.At<BoolCell>(ShinglesPresetCell::kOverlayYFix);
    DblCell* values[kNumberCount];
    for (int i = 0; i < kNumberCount; ++i) {
        values[i] = cell.At<DblCell>(ShinglesPresetCell::kOverlayX + i);
        if (!values[i])
            return false;
    }
    if (!scaling || !fix)
        return false;
    scaling->m_val = IsScaling() ? 1 : 0;
    fix->m_val = IsOverlayYFix() ? 1 : 0;
    for (int i = 0; i < kNumberCount; ++i)
        values[i]->m_val = numbers[i];
    for (int i = 0; i < cell.TagCount(); ++i)
        cell.GetTagTM(i)->Dirty();
    return true;
}

bool ShinglesPreset::FromCell(const ShinglesPresetCell& cell) {
    const BoolCell* scaling = cell.At<BoolCell>(ShinglesPresetCell::kScaling);
    const BoolCell* fix = cell.At<BoolCell>(ShinglesPresetCell::kOverlayYFix);
    if (!scaling || !fix)
        return false;
    double values[kNumberCount];
    for (int i = 0; i < kNumberCount; ++i) {
        const DblCell* c = cell.At<DblCell>(ShinglesPresetCell::kOverlayX + i);
        if (!c)
            return false;
        values[i] = c->m_val;
    }
    // Any non-zero switch counts as on, so the flags keep to their two bits.
    flags = (scaling->IsOn() ? kScaling : 0) | (fix->IsOn() ? kOverlayYFix : 0);
    std::memcpy(numbers, values, sizeof numbers);
    return true;
}
