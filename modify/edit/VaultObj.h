#pragma once
// A vault record: one recorded case of an operation, in the least form the
// freeze tool needs. It owns the cells it is given (any may be null) and
// keeps the class keys of the option set and the two selections, so that a
// store can name them. Storing a record into a case folder is the vault's,
// which this platform does not have.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "foundation/SRef.h"

class VaultObj : public Cell {
public:
    // Takes ownership of every cell given.
    VaultObj(double tolerance, uint64_t classKey, Cell* options, Cell* sel, Cell* outSel, Cell* sceneIn,
             Cell* sceneOut);
    VaultObj(const VaultObj&) = delete;
    VaultObj& operator=(const VaultObj&) = delete;
    ~VaultObj() override = default;

    double tol = 0;
    uint64_t classKey = 0;  // the operation's class
    uint64_t optKey = 0;    // 0 for a missing cell
    uint64_t selKey = 0;
    uint64_t outSelKey = 0;
    SObject<Cell> opt;
    SObject<Cell> sel;
    SObject<Cell> outSel;
    SObject<Cell> sceneIn;
    SObject<Cell> sceneOut;
};
