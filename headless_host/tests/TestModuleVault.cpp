// "TestVault": the vault's round trip over the layer. The Join and the
// Explode of the layer's model are written as cases of a fresh vault under
// the options' vault path, the vault is loaded and every case replayed
// ("ValutLoad.log" and "ValutTest.log" in the current folder); the counts
// are told as information. The mesh is not changed.

#include <memory>
#include <string>

#include "foundation/system/Log.h"
#include "foundation/system/SysIO.h"
#include "geometry/mesh/nurbs/NurbsLog.h"
#include "host/adapters/Activation.h"
#include "host/mesh/LwElements.h"
#include "host/mesh/LwNurbs.h"
#include "host/shell/VaultHook.h"
#include "headless_host/tests/TestModuleTools.h"
#include "modify/edit/ExplodeNurbs.h"
#include "modify/edit/JoinNurbs.h"
#include "modify/edit/VaultBench.h"
#include "options/drawing/NurbsOpt.h"

namespace {

bool SaveTestCase(const BaseNurbs<double>& op, const std::string& root) {
    std::unique_ptr<const VaultObj> rec(dynamic_cast<const VaultObj*>(op.Vault()));
    return rec && rec->SaveCase(VaultCasePath(root.c_str(), rec->classKey, "layer").c_str()) ==
                      VaultObj::SaveResult::kSaved;
}

void VaultWork(HostModCommand* local) {
    SysIO* sys = SysM();
    const std::string root = VaultRootPath();
    if (!sys || root.empty())
        return;
    CommandMeshEdit edit(local, LwElements::kSelSelected);
    st_MeshEditOp* op = edit.Op();
    if (!op)
        return;
    LwNurbs model(op, globalm, HOST_LAYER_PRIMARY, false);
    model.AllocPntTopo();
    SysIO::DelDirRecursive(root.c_str(), nullptr);
    const JoinOpt join;
    const ExplodeOpt explode;
    const bool saved = SaveTestCase(JoinNurbs<double>(model, join), root) &&
                       SaveTestCase(ExplodeNurbs<double>(model, explode, double(float(1e-5))), root);
    edit.End(0);
    VaultBench& b = VaultBench::Get();
    std::string why;
    if (!saved || !b.Load(root.c_str(), why)) {
        sys->MessageError("vault: the cases could not be written or read", why.c_str());
        return;
    }
    const std::string log = SceneLogPath(kVaultTestLog);
    LogNew(log.c_str());
    int cases = 0, same = 0;
    for (int g = 0; g < b.groups.Count(); ++g)
        for (int i = 0; b.groups[g] && i < b.groups[g]->cases.Count(); ++i) {
            ++cases;
            same += TestVaultCase(*b.groups[g]->cases[i], log.c_str()).IsDifferent() ? 0 : 1;
        }
    const std::string text = "vault: " + std::to_string(b.groups.Count()) + " groups, " +
                             std::to_string(cases) + " cases, " + std::to_string(same) + " identical";
    sys->MessageInfo(text.c_str(), nullptr);
}

}  // namespace

int ActTestVault(int v, HostGlobalFunc* g, void* l, void*) {
    return ActivateCommand(v, g, l, e_CommandLoadOptions, VaultWork);
}
