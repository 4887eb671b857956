// Chains of picked edges: picked edges meeting at a point (through the marked
// corners of the source's corner table) belong to one chain.

#include "geometry/mesh/nurbs/EditNurbs.h"

// A flood fill with an explicit stack: each pick still without a chain starts one, which spreads
// through marked corners at shared points. With picks 0 and 2 meeting and 1 apart, the ids end as
// 0, 1, 0 and the count as 2. Without corner marks nothing spreads and each pick is its own chain.
template <class T>
void EtpNurbs<T>::AllocSelEtpGrp() {
    const int n = pickEtp.Count();
    chainIds.ReAlloc(n);
    for (int j = 0; j < n; ++j)
        chainIds[j] = -1;
    chainCount = 0;
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return;
    const Points<T>& table = src->pnts;
    DynamicArray<int> stack;
    for (int j0 = 0; j0 < n; ++j0) {
        if (chainIds[j0] >= 0)
            continue;
        const int chain = chainCount++;
        chainIds[j0] = chain;
        stack.Reset();
        stack.Add(j0, 16);
        while (stack.Count() > 0) {
            const int j = stack[stack.Count() - 1];
            stack.Delete(stack.Count() - 1);
            const EdgTopo& e = pickEtp[j];
            const Element<T>* el = src->ElemAt(e.elem);
            // A pick that does not resolve, or has no points, keeps the id it was given but
            // spreads no further.
            if (!el || !el->IsEtpValid(e) || el->EdgPntCount(e) < 1)
                continue;
            PntTopo pt = el->EdgPT(e, 0);
            do {
                const Interval run = table.CornerRun(el->Pnt(pt));
                for (int k = run.start; k < run.start + run.count; ++k) {
                    if (k >= cornMarks.Count() || !cornMarks[k])
                        continue;
                    const ShaEtpI* rec = EdgEtpI(table.topo[k]);
                    if (!rec || rec->pick < 0 || rec->pick >= n || chainIds[rec->pick] >= 0)
                        continue;
                    // The id is set before the push, so a pick reached from several corners enters
                    // the stack once.
                    chainIds[rec->pick] = chain;
                    stack.Add(rec->pick, 16);
                }
            } while (el->IterTpEdgPnt(pt));
        }
    }
}

template void EtpNurbs<double>::AllocSelEtpGrp();
