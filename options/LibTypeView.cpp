#include "options/LibTypeView.h"

#include "data_structures/cell/ValueCells.h"

LibTypeView::LibTypeView() {
    AllocTags();
}

void LibTypeView::AllocTags() {
    for (int i = TagCount(); i < kTagCount; ++i) {
        switch (i) {
            case kOptI:
                AddTag("OptI", new IntCell(0));
                break;
            case kSubType:
                AddTag("SubType", new IntCell(-1));
                break;
            case kSubType2:
                AddTag("SubType2", new IntCell(-1));
                break;
            case kPointer:
                AddExTag("Pointer");
                break;
            default:
                AddTag("LOpt", LibOpt::Create());
                break;
        }
    }
    // The forwarding tag follows the view's own choice.
    BTag* p = TagCount() > kPointer ? GetTagM(kPointer) : nullptr;
    Tag* choice = GetTagTM(kLOpt);
    if (p && p->IsExTag() && choice)
        static_cast<ExTag*>(p)->SetForward(*choice);
}

void LibTypeView::SetInt(int tag, int v) {
    if (IntCell* c = At<IntCell>(tag)) {
        c->Ini(v);
        GetTagTM(tag)->Dirty();
    }
}

void LibTypeView::DefaultTags() {
    if (LibOpt* choice = Choice())
        choice->DefaultTags();
    SetInt(kSubType2, -1);
    SetInt(kSubType, -1);
    SetInt(kOptI, 0);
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
    const EnumICell* k = choice ? choice->At<EnumICell>(LibOpt::kLType) : nullptr;
    return k ? k->m_val : -1;
}
