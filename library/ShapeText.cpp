/*
 * Measures an opened file by seeking to its end and back, so the header check then reads from the
 * first byte.
 */
#include "library/ShapeText.h"

#include <cstring>

bool OpenShapeFile(BFile& f, const char* path, long& size) {
    if (!path || !f.Open(path, e_RWRead))
        return false;
    if (std::fseek(f.file, 0, SEEK_END) != 0)
        return false;
    size = std::ftell(f.file);
    return size >= 0 && std::fseek(f.file, 0, SEEK_SET) == 0;
}

bool ReadShapeHeader(FILE* f, const char* dims, int& version) {
    char line[80];
    if (!std::fgets(line, sizeof line, f))
        return false;
    char fmt[48];
    std::snprintf(fmt, sizeof fmt, "shape library %s version %%d%%c", dims);
    int v = 0;
    char rest = 0;
    // "version 3x" leaves 'x' in rest and is refused; a line ending right after the number leaves
    // rest 0 and passes.
    if (std::sscanf(line, fmt, &v, &rest) < 1 || (rest != 0 && rest != '\n' && rest != '\r'))
        return false;
    version = v;
    return true;
}
