#include "options/library/LibTypeView.h"

#include "data_structures/cell/ValueCells.h"

LibTypeView::LibTypeView() {
    AllocTags();
}

void LibTypeView::AllocTags() {
    LibView::AllocTags();
    if (TagCount() == kLOpt)
        AddTag("LOpt", LibOpt::Create());
    // The forwarding tag follows the view's own choice.
    if (Tag* choice = TagCount() > kLOpt ? GetTagTM(kLOpt) : nullptr)
        SetPointer(*choice);
}

void LibTypeView::DefaultTags() {
    if (LibOpt* choice = Choice())
        choice->DefaultTags();
    LibView::DefaultTags();
}

void LibTypeView::Ini(int kind, int subType, int subType2) {
    if (LibOpt* choice = Choice()) {
        if (EnumICell* k = choice->At<EnumICell>(LibOpt::kLType))
            k->m_val = kind;
        // The cached folder and file belong to the old kind: none is chosen
        // until the library looks them up again.
        choice->Reset();
    }
    if (IntCell* a = At<IntCell>(kSubType))
        a->m_val = subType;
    if (IntCell* b = At<IntCell>(kSubType2))
        b->m_val = subType2;
}

int LibTypeView::Kind() const {
    const LibOpt* choice = Choice();
    return choice ? choice->Kind() : -1;
}
