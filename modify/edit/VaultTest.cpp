// Replaying a vault record: the operation made again by its class key from
// the stored input, its result compared with the stored one.

#include <chrono>
#include <memory>

#include "modify/edit/NurbsCompare.h"
#include "modify/edit/VaultObj.h"

const EditNurbs<double>* VaultObj::Replayed() const {
    return dynamic_cast<const EditNurbs<double>*>(replayed.Get());
}

VaultTestResult VaultObj::Test() {
    const auto start = std::chrono::steady_clock::now();
    VaultTestResult r;
    replayed.ResetObj();
    // Only edit operations are built from a stored key: any other class
    // named there is not run.
    if (!Cell::IsKeyInherited(classKey, EditNurbs<double>::kCellKey))
        return r;
    std::unique_ptr<Cell> made(Cell::CreateByKey(classKey));
    auto* op = dynamic_cast<EditNurbs<double>*>(made.get());
    if (!op)
        return r;
    replayed.MoveObj(made.release());
    op->tol = tol;
    if (!opt.IsNull())
        op->ProcessObj(*opt).ReleaseFromRef();
    if (!sel.IsNull())
        op->ProcessObj(*sel).ReleaseFromRef();
    if (!sceneIn.IsNull())
        op->ProcessObj(*sceneIn).ReleaseFromRef();
    op->Alloc();
    if (!sceneOut.IsNull()) {
        const Nurbs<double>* out = op->OutNurbs();
        r.code = out ? NurbsCompare::Compare(*out, *sceneOut, r) : e_NurbsCompare_ElemCount;
        r.detail = r.code;
    } else if (!outSel.IsNull()) {
        const Cell* got = op->SelOutCellP();
        r.selEqual = got && got->IsEqual(*outSel);
        r.code = 0;
    }
    testTime = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return r;
}
