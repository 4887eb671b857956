/*
 * Adds the UV tag once; a repeated call keeps the existing one.
 */
#include "objects/GObj.h"
#include "options/UvOpt.h"

void GObj::AllocTags() {
    if (FindTag("UV") < 0)
        AddTag("UV", new UVOpt);
}
