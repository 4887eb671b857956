// The vault record's construction.

#include "modify/edit/VaultObj.h"

VaultObj::VaultObj(double tolerance, uint64_t key, Cell* options, Cell* s, Cell* o, Cell* in, Cell* out)
    : tol(tolerance), classKey(key) {
    optKey = options ? options->CellSKey() : 0;
    selKey = s ? s->CellSKey() : 0;
    outSelKey = o ? o->CellSKey() : 0;
    opt.MoveObj(options);
    sel.MoveObj(s);
    outSel.MoveObj(o);
    sceneIn.MoveObj(in);
    sceneOut.MoveObj(out);
}
