#include "options/GlobalOpt.h"

#include "foundation/system/SysIO.h"
#include "foundation/Units.h"
#include "options/library/Lib.h"
#include "options/Opt.h"

OPT_SET_TABLE(DebugOpt, OptVal<IntCell>("ShowFocusChoiceStat", 0), OptVal<IntCell>("FocusPanLeg", 0),
              OptVal<IntCell>("FocusMaterials", 0), OptVal<IntCell>("StatSceneWraps", 0),
              OptVal<IntCell>("DrawSnapBuff", 0), OptVal<IntCell>("DrawDownBuff", 0),
              OptVal<IntCell>("LogSaveOptions", 0), OptVal<IntCell>("LogSceneUndo", 0),
              OptVal<IntCell>("LogSceneCreated", 0), OptVal<IntCell>("LogSceneRefreshWraps", 0),
              OptVal<IntCell>("LogWrap", 0), OptVal<IntCell>("LogNTool_InitFree", 0))

OPT_SET_TABLE(UnitsData, OptItem<ec_DistUnits>("System", 0), OptVal<IntCell>("Digits", 2),
              OptVal<IntCell>("KnotDigits", 2))

OPT_SET_TABLE(PortAxisOpt, OptVal<IntCell>("PortAxis", 1))

OPT_SET_TABLE(GlobalOpt, OptNested<DebugOpt>("Debug"), OptItem<ec_PresetPath>("PresetPathType", 0),
              OptKeep<StringCell>("PresetPath"), OptNested<UnitsData>("Units"),
              OptNested<PortAxisOpt>("PickPortAxis").Opt())

OPT_SET_TABLE(NurbsDebugOpt, OptVal<IntCell>("SegFlagId", 1), OptVal<IntCell>("ShowCurvAnglDer", 0),
              OptVal<IntCell>("Type", 0), OptVal<IntCell>("Axis", 0), OptVal<IntCell>("SampleCnt", 64),
              OptVal<IntCell>("CosDer", 0), OptVal<IntCell>("Numerical", 0), OptVal<DblCell>("Mag0", 500.0),
              OptVal<DblCell>("Mag1", 100.0), OptVal<DblCell>("Mag2", 100.0), OptVal<DblCell>("Mag3", 100.0),
              OptVal<DblCell>("Mag4", 100.0), OptVal<DblCell>("Mag5", 100.0), OptVal<DblCell>("Mag6", 100.0),
              OptVal<IntCell>("ShowIterTests", 0), OptWrapItem<ec_IterTestType>("TestType", 0, 0),
              OptVal<IntCell>("NoisePntCount", 16), OptVal<DblCell>("NoisePntThresh", 0.0),
              OptVal<IntCell>("ShowNoisePnt", 0), OptVal<IntCell>("ShowNoisePntId", 0),
              OptVal<IntCell>("IterSingle", 0), OptVal<IntCell>("IterSingleId", 0),
              OptVal<DblCell>("IterAlpha", 0.5), OptVal<IntCell>("IterMaxCnt", 0),
              OptVal<IntCell>("IterShowDestPnt", 0), OptVal<IntCell>("IterShowDestPath", 0),
              OptVal<IntCell>("IterShowBBTree", 0), OptVal<IntCell>("IterBBTreeLevel", 1))

void GlobalOpt::SetUserPresetPath() {
    SysIO* sys = g_sys.GetM();
    if (!sys)
        return;
    Path<char> chosen;
    if (!sys->SelectFolderDialog(chosen, "Shape Library Directory"))
        return;
    Tag* type = GetTagTM(kPresetPathType);
    Tag* path = GetTagTM(kPresetPath);
    if (type)
        if (int* item = type->IntDirt())
            *item = 1;
    Cell* pc = path ? path->GetM() : nullptr;
    if (pc && pc->CellSKey() == StringCell::kCellKey &&
        !static_cast<StringCell*>(pc)->m_val.IsEqual(chosen)) {
        static_cast<StringCell*>(path->GetDirt())->m_val.SetString(chosen);
        // The new library is built before the old one goes, so the old one is
        // never left half torn down should building fail.
        Lib* lib = new Lib(*path);
        g_lib.MoveObj(lib);
    }
    sys->MessageInfo("Shape Library Directory updated!\nRestart the tool to take effect!", nullptr);
}

GlobalOpt* GlobalOptOfTree() {
    // Global tags are reached by their fixed position, never by name.
    Opt* tree = g_opt.GetM();
    return tree ? tree->At<GlobalOpt>(Opt::kGlobal) : nullptr;
}

const char* GlobalPresetPath() {
    GlobalOpt* g = GlobalOptOfTree();
    const StringCell* s = g ? g->At<StringCell>(GlobalOpt::kPresetPath) : nullptr;
    return s && s->m_val.GetString() ? s->m_val.GetString() : "";
}

void GlobalDistUnits(int& system, int& digits) {
    system = 0;
    digits = 2;
    GlobalOpt* g = GlobalOptOfTree();
    UnitsData* u = g ? g->At<UnitsData>(GlobalOpt::kUnits) : nullptr;
    if (!u)
        return;
    if (EnumICell* s = u->At<EnumICell>(UnitsData::kSystem))
        system = s->Int();
    if (IntCell* d = u->At<IntCell>(UnitsData::kDigits))
        digits = d->m_val;
}

void AddGlobalDistText(DynamicString<char>& name, double v) {
    int system = 0, digits = 2;
    GlobalDistUnits(system, digits);
    if (OsSys* os = g_os_sys.GetM())
        os->PlatfToMeters(v);
    DynamicString<char> text;
    Units::PrintfDist(text, v, system, digits);
    name.AddString(text.GetString());
}
