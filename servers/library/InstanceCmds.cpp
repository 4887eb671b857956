// What the instance commands share.

#include "servers/library/InstanceCmds.h"

#include "host/mesh/LwElements.h"
#include "geometry/polys/Polys.h"

// Sorts instances by shape, reads them from the host and lists their names for messages. distinct
// and members stay parallel: group g holds a clone of the first instance of its shape and the
// indices of its instances in list, null entries skipped. The indices mean something only beside
// that list, so one InstanceGroups suits one list.
void InstanceGroups::Add(const Container<ShpInst>& list) {
    for (int i = 0; i < list.Count(); ++i) {
        const ShpInst* s = list[i];
        if (!s)
            continue;
        int g = distinct.Count() - 1;
        while (g >= 0 && !distinct[g]->IsEqual(*s))
            --g;
        if (g < 0) {
            distinct.Add(s->Clone(), 16);
            members.Add(new DynamicArray<int>, 16);
            g = distinct.Count() - 1;
        }
        members[g]->Add(i, 16);
    }
}

void ReadHostInstances(Container<ShpInst>& out, LwElements& es, st_MeshEditOp* op, bool selectedPrimary) {
    es.AddLwMesh(selectedPrimary ? LwElements::kSelSelected : 0, HOST_ID_SHP3,
                 selectedPrimary ? HOST_LAYER_PRIMARY : HOST_LAYER_ALL, op);
    Polys read(es);
    read.AddFromElem(false, false, false, true, selectedPrimary);
    MoveContToCont(out, read.shpInsts);
}

void InstanceNames::Add(const ShpInst& inst) {
    constexpr size_t kMaxText = 400;
    ++m_count;
    // The last name is added whole; passing the limit appends the dots once, and later calls only
    // count.
    if (m_text.size() > kMaxText)
        return;
    if (!m_text.empty())
        m_text += ", ";
    const char* folder = inst.folder.GetString();
    const char* part = inst.part.GetString();
    if (folder && folder[0]) {
        m_text += folder;
        m_text += "/";
    }
    m_text += part && part[0] ? part : "(no name)";
    if (m_text.size() > kMaxText)
        m_text += "...";
}
