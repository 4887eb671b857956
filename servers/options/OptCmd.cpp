/*
 * Runs the options command: loads the two option stores from their files, shows them in a host
 * form, and saves them once the form is accepted. The activation hands OptionsWork to the host;
 * OptionsWork loads, opens the form through Paneloptions, and saves only on a nonzero result.
 * Values live in g_opt_leg (a flat record) and g_opt (a tree of tags), and both must exist before
 * the form opens. SetOptionsPanel carries them into the form and ApplyForm carries them back,
 * while the button and change callbacks work on the same form through the file's static state,
 * which is set only while the form is open.
 */
#include "servers/options/OptCmd.h"

#include <cstring>
#include <vector>

#include "data_structures/cell/CellFormat.h"
#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/system/EntryGuard.h"
#include "foundation/MemBlock.h"
#include "foundation/system/SysIO.h"
#include "host/adapters/Activation.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwSysIO.h"
#include "host/adapters/OptTags.h"
#include "options/GlobalOpt.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"
#include "options/OptSet.h"
#include "options/drawing/SnapOpt.h"
#include "options/drawing/VaultOpt.h"

namespace {

// The form and the host's form functions while the command runs.
HostXPanelID s_panel = nullptr;
const HostXPanelFuncs* s_xp = nullptr;
// Set by "Default Settings", so that a cancel can put the options back.
bool s_defaulted = false;

constexpr int kDistUnitCount = ec_DistUnits::kCnt;

// --- the option tree, every tag reached by its position ---

Tag* VaultTag(int tag) {
    // A missing tree or branch becomes a null record for TagAt, so callers need no check of their
    // own before asking for a tag.
    Opt* o = g_opt.GetM();
    return TagAt(o ? o->At<VaultOpt>(Opt::kVault) : nullptr, tag);
}

Tag* GlobalTag(int tag) {
    return TagAt(GlobalOptOfTree(), tag);
}

Tag* UnitsTag(int tag) {
    GlobalOpt* g = GlobalOptOfTree();
    return TagAt(g ? g->At<UnitsData>(GlobalOpt::kUnits) : nullptr, tag);
}

// Reads text from either a string cell or a path cell, told apart by the cell key before the cast.
// A null tag, an empty tag or another kind of cell reads as "". The pointer comes from the cell's
// own value, not from a copy made here, so use it before the cell is written again.
const char* ReadText(Tag* t) {
    const Cell* c = t ? t->GetM() : nullptr;
    if (c && c->CellSKey() == StringCell::kCellKey)
        return static_cast<const StringCell*>(c)->m_val.GetString();
    if (c && c->CellSKey() == PathCell::kCellKey)
        return static_cast<const PathCell*>(c)->m_val.GetString();
    return "";
}

void WriteText(Tag* t, const char* text) {
    // GetM is tested first so that GetDirt is asked only of a tag that has a cell; the write goes
    // through GetDirt, not GetM. A cell of another kind keeps its value.
    Cell* c = t && t->GetM() ? t->GetDirt() : nullptr;
    if (c && c->CellSKey() == StringCell::kCellKey)
        static_cast<StringCell*>(c)->m_val.SetString(text);
    else if (c && c->CellSKey() == PathCell::kCellKey)
        static_cast<PathCell*>(c)->m_val.SetString(text);
}

int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
int ClampDigits(int v) {
    return Clamp(v, 0, 9);
}
// Knot digits: 1 or less become 2, above 9 becomes 9.
int ClampKnotDigits(int v) {
    return v <= 1 ? 2 : (v > 9 ? 9 : v);
}

// --- form values ---

void FormSetInt(HostXPanelID panel, uint32_t cid, int v) {
    // The host gets the address of this function's parameter, which is valid only during the call.
    // With no form open the write is silently dropped.
    if (s_xp && s_xp->formSet && panel)
        s_xp->formSet(panel, cid, &v);
}

void FormSetText(HostXPanelID panel, uint32_t cid, const char* text) {
    if (s_xp && s_xp->formSet && panel)
        s_xp->formSet(panel, cid, text ? text : "");
}

// Returns false and leaves v as it was when there is no form or the host has no value, so a caller
// may use v only after a true result. The cast relies on the control being declared as an integer
// in kData.
bool FormGetInt(HostXPanelID panel, uint32_t cid, int& v) {
    const void* p = s_xp && s_xp->formGet && panel ? s_xp->formGet(panel, cid) : nullptr;
    if (!p)
        return false;
    v = *static_cast<const int*>(p);
    return true;
}

// Null means that no value could be read, which differs from an empty text: ApplyForm skips a null
// but stores an empty string.
const char* FormGetText(HostXPanelID panel, uint32_t cid) {
    const void* p = s_xp && s_xp->formGet && panel ? s_xp->formGet(panel, cid) : nullptr;
    return p ? static_cast<const char*>(p) : nullptr;
}

HostXPanelHint Hint(int kind, uint32_t cid) {
    HostXPanelHint h;
    // Each hint kind fills only some of the fields; zeroing first leaves the unused pointers null.
    std::memset(&h, 0, sizeof h);
    h.kind = kind;
    h.cid = cid;
    return h;
}

// Writes the accepted form into the tree and the record.
void ApplyForm(HostXPanelID panel) {
    SysIO* sys = SysM();
    // The form's text is read here while the panel still exists; Paneloptions destroys it only
    // after this function returns.
    if (const char* vault = FormGetText(panel, e_OptCmdVaultPath)) {
        // A longer folder would not fit the path buffers: it is dropped.
        if (std::strlen(vault) <= size_t(kOptCmdMaxPath))
            WriteText(VaultTag(VaultOpt::kPath), vault);
    }
    if (const char* preset = FormGetText(panel, e_OptCmdPresetPath)) {
        if (std::strlen(preset) <= size_t(kOptCmdMaxPath)) {
            // The path and its type change together: an accepted path sets the type to 1. One that
            // is too long sets it to 0 and leaves the old path text in place.
            WriteText(GlobalTag(GlobalOpt::kPresetPath), preset);
            WriteInt(GlobalTag(GlobalOpt::kPresetPathType), 1);
        } else {
            if (sys)
                sys->MessageError("Preset path too long!", nullptr);
            WriteInt(GlobalTag(GlobalOpt::kPresetPathType), 0);
        }
    }
    int v = 0;
    // The remainder is taken twice because it can be negative in C++: -1 ends up as the last unit,
    // and a value equal to the count wraps to 0.
    if (FormGetInt(panel, e_OptCmdUnits, v))
        WriteInt(UnitsTag(UnitsData::kSystem), ((v % kDistUnitCount) + kDistUnitCount) % kDistUnitCount);
    if (FormGetInt(panel, e_OptCmdDigits, v))
        WriteInt(UnitsTag(UnitsData::kDigits), ClampDigits(v));
    if (FormGetInt(panel, e_OptCmdKnotDigits, v))
        WriteInt(UnitsTag(UnitsData::kKnotDigits), ClampKnotDigits(v));
    // The stored number is the position in the choice list, which is also the count of decimals: 0
    // is a step of 1, 2 is a step of 0.01. The angle step below works the same way.
    if (FormGetInt(panel, e_OptCmdWeightStep, v))
        WriteInt(SnapTag(SnapOpt::kDeltaWeightPrec), Clamp(v, 0, 9));
    if (FormGetInt(panel, e_OptCmdAngleStep, v))
        WriteInt(SnapTag(SnapOpt::kDeltaAnglePrec), Clamp(v, 0, 9));
    OptLeg* leg = g_opt_leg.GetM();
    if (leg && FormGetInt(panel, e_OptCmdSnapPixels, v))
        leg->SetInt(OptLeg::kSnapPixels, OptLeg::ClampSnapPixels(v));
    // The display samples this many steps per span: the form's range holds
    // here too, so no value typed past the change callback can blow it up.
    if (leg && FormGetInt(panel, e_OptCmdNurbsDiv, v))
        leg->SetInt(OptLeg::kNurbsDivisions, OptLeg::ClampNurbsDivisions(v));
}

// The options as they were before the form, for a cancel after "Default
// Settings".
struct OptSnapshot {
    bool haveLeg = false;
    uint8_t leg[OptLeg::kSize];
    MemBlock tree{1024};
    bool haveTree = false;

    // Must run before the form can change anything. The flat record is copied byte for byte and
    // the tree is exported to a memory block; each has its own flag, so a part that could not be
    // taken is never put back.
    void Take() {
        if (const OptLeg* l = g_opt_leg.Get()) {
            std::memcpy(leg, l->bytes, sizeof leg);
            haveLeg = true;
        }
        if (const Opt* o = g_opt.Get()) {
            MemBlockW w(tree);
            haveTree = o->Export(w);
        }
    }
    void Restore() {
        if (OptLeg* l = g_opt_leg.GetM(); l && haveLeg)
            std::memcpy(l->bytes, leg, sizeof leg);
        if (Opt* o = g_opt.GetM(); o && haveTree) {
            // The tree is read back into the existing object, so pointers to the Opt itself stay
            // valid.
            MemBlockR r(tree);
            o->Import(r, kCellDataVersion);
        }
    }
};

void OptionsWork(HostModCommand* /*local*/) {
    if (g_opt_leg.IsNull() || g_opt.IsNull())
        return;
    // On every run: the files are the truth, whatever was loaded before.
    LoadOptions(g_opt_leg, g_opt);
    // A zero result covers a cancel as well as a form that could not be opened; in both cases
    // nothing is written to the files.
    if (!Paneloptions())
        return;
    SysIO* sys = SysM();
    if (SaveOptions(g_opt_leg, g_opt)) {
        if (sys)
            sys->MessageInfo("Kemdo options saved.", nullptr);
    } else if (sys) {
        sys->MessageError("Cannot write to cfg file!", nullptr);
    }
}

}  // namespace

int Activate_q_KemdoOptions(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    // The local record is kept with the global function, as every command
    // that may issue host commands later does.
    return ActivateCommand(version, global, local, e_CommandKeepLocal, OptionsWork);
}

// Fills the form from the current options, both on opening and again after "Default Settings". It
// uses s_panel, so that must be set first; without it each write does nothing. The numbers given
// to ReadInt and after the colons are fallbacks for a missing tag or record.
void SetOptionsPanel() {
    HostXPanelID p = s_panel;
    FormSetText(p, e_OptCmdVersion, kOptCmdVersionText);
    FormSetText(p, e_OptCmdVaultPath, ReadText(VaultTag(VaultOpt::kPath)));
    FormSetText(p, e_OptCmdPresetPath, ReadText(GlobalTag(GlobalOpt::kPresetPath)));
    FormSetInt(p, e_OptCmdUnits, ReadInt(UnitsTag(UnitsData::kSystem), 0));
    FormSetInt(p, e_OptCmdDigits, ReadInt(UnitsTag(UnitsData::kDigits), 2));
    FormSetInt(p, e_OptCmdKnotDigits, ReadInt(UnitsTag(UnitsData::kKnotDigits), 2));
    FormSetInt(p, e_OptCmdWeightStep, ReadInt(SnapTag(SnapOpt::kDeltaWeightPrec), 2));
    FormSetInt(p, e_OptCmdAngleStep, ReadInt(SnapTag(SnapOpt::kDeltaAnglePrec), 0));
    const OptLeg* leg = g_opt_leg.Get();
    FormSetInt(p, e_OptCmdSnapPixels, leg ? leg->GetInt(OptLeg::kSnapPixels) : 1);
    FormSetInt(p, e_OptCmdNurbsDiv, leg ? leg->GetInt(OptLeg::kNurbsDivisions) : 16);
}

// Builds the form, runs it and applies or undoes the result. Returns the host's post result, or 0
// when the panel service or the panel itself is missing.
int Paneloptions() {
    const auto* xp = static_cast<const HostXPanelFuncs*>(HostGlobal(HOST_SVC_XPANEL));
    if (!xp || !xp->create || !xp->post)
        return 0;
    static const HostXPanelControl kControls[] = {
        {e_OptCmdAbout, "about", HOST_XCTL_BUTTON, nullptr},
        {e_OptCmdHelp, "online help", HOST_XCTL_BUTTON, nullptr},
        {e_OptCmdVersion, "", HOST_XCTL_INFO, nullptr},
        {e_OptCmdVaultPath, "Vault path", HOST_XCTL_FILENAME, nullptr},
        {e_OptCmdPresetPath, "preset path", HOST_XCTL_FILENAME, nullptr},
        {e_OptCmdUnits, "Dimension Unit", HOST_XCTL_CHOICE, nullptr},
        {e_OptCmdDigits, "Distance Precision [digit]", HOST_XCTL_INTEGER, nullptr},
        {e_OptCmdKnotDigits, "Knot Precision [digit]", HOST_XCTL_INTEGER, nullptr},
        {e_OptCmdWeightStep, "Mouse Weight Step", HOST_XCTL_CHOICE, nullptr},
        {e_OptCmdAngleStep, "Mouse Angle Step", HOST_XCTL_CHOICE, nullptr},
        {e_OptCmdSnapPixels, "Snap Threshold [pix]", HOST_XCTL_INTEGER, nullptr},
        {e_OptCmdNurbsDiv, "Nurbs Divisions", HOST_XCTL_INTEGER, nullptr},
        {e_OptCmdDefaults, "Default Settings", HOST_XCTL_BUTTON, nullptr},
        {0, nullptr, nullptr, nullptr},
    };
    // Pairs with kControls by control id, so a new control needs a row in both tables. The value
    // type decides which getter fits: choices and integers are read with FormGetInt, file names
    // with FormGetText. A zero id ends each table.
    static const HostXPanelData kData[] = {
        {e_OptCmdAbout, "about", HOST_XCTL_INTEGER},
        {e_OptCmdHelp, "online help", HOST_XCTL_INTEGER},
        {e_OptCmdVersion, "", HOST_XCTL_INFO},
        {e_OptCmdVaultPath, "Vault path", HOST_XCTL_STRING},
        {e_OptCmdPresetPath, "preset path", HOST_XCTL_STRING},
        {e_OptCmdUnits, "Dimension Unit", HOST_XCTL_INTEGER},
        {e_OptCmdDigits, "Distance Precision [digit]", HOST_XCTL_INTEGER},
        {e_OptCmdKnotDigits, "Knot Precision [digit]", HOST_XCTL_INTEGER},
        {e_OptCmdWeightStep, "Mouse Weight Step", HOST_XCTL_INTEGER},
        {e_OptCmdAngleStep, "Mouse Angle Step", HOST_XCTL_INTEGER},
        {e_OptCmdSnapPixels, "Snap Threshold [pix]", HOST_XCTL_INTEGER},
        {e_OptCmdNurbsDiv, "Nurbs Divisions", HOST_XCTL_INTEGER},
        {e_OptCmdDefaults, "Default Settings", HOST_XCTL_INTEGER},
        {0, nullptr, nullptr},
    };
    // These lists end with a null pointer instead of carrying a count, and their order fixes the
    // stored numbers: reordering them would change the meaning of saved options.
    static const char* const kUnits[] = {"SI", "English", nullptr};
    static const char* const kWeightSteps[] = {"1", "0.1", "0.01", "0.001", nullptr};
    static const char* const kAngleSteps[] = {"1[deg]", "0.1[deg]", "0.01[deg]", nullptr};

    std::vector<HostXPanelHint> hints;
    HostXPanelHint h = Hint(HOST_XHINT_FOLDER, e_OptCmdVaultPath);
    h.text = "Choose vault directory.";
    hints.push_back(h);
    h = Hint(HOST_XHINT_FOLDER, e_OptCmdPresetPath);
    h.text = "Choose preset directory.";
    hints.push_back(h);
    const std::pair<uint32_t, const char* const*> choices[] = {
        {e_OptCmdUnits, kUnits}, {e_OptCmdWeightStep, kWeightSteps}, {e_OptCmdAngleStep, kAngleSteps}};
    for (const auto& c : choices) {
        h = Hint(HOST_XHINT_CHOICES, c.first);
        h.items = c.second;
        hints.push_back(h);
    }
    const std::pair<uint32_t, HostXPanelButtonFunc*> buttons[] = {
        {e_OptCmdAbout, BtnAboutFunc}, {e_OptCmdHelp, BtnHelpFunc}, {e_OptCmdDefaults, BtnDefaultFunc}};
    for (const auto& b : buttons) {
        h = Hint(HOST_XHINT_BUTTON, b.first);
        h.button = b.second;
        hints.push_back(h);
    }
    // Registered under id 0 rather than for one control; ChgFunc picks out the fields it handles
    // by the id it receives.
    h = Hint(HOST_XHINT_CHANGE, 0);
    h.change = ChgFunc;
    hints.push_back(h);
    for (uint32_t cid : {uint32_t(e_OptCmdVersion), uint32_t(e_OptCmdPresetPath), uint32_t(e_OptCmdNurbsDiv)})
        hints.push_back(Hint(HOST_XHINT_DIVIDER, cid));
    // The list is passed as a bare pointer with no length, so this end mark must stay last.
    hints.push_back(Hint(HOST_XHINT_END, 0));

    HostXPanelID panel = xp->create(HOST_XPANEL_FORM, kControls);
    if (!panel)
        return 0;
    // Set before the form is filled, since the FormSet and FormGet helpers go through s_xp and
    // SetOptionsPanel through s_panel. The flag is cleared so that an earlier run cannot trigger a
    // restore.
    s_xp = xp;
    s_panel = panel;
    s_defaulted = false;
    if (xp->describe)
        xp->describe(panel, kData);
    if (xp->hint)
        xp->hint(panel, hints.data());

    // Taken after the load and before post, as "Default Settings" changes the live options while
    // the form is still open.
    OptSnapshot before;
    before.Take();
    SetOptionsPanel();
    const int result = xp->post(panel);
    if (result)
        ApplyForm(panel);
    else if (s_defaulted)
        // The user's cancel covers "Default Settings" too.
        before.Restore();
    if (xp->destroy)
        xp->destroy(panel);
    // Cleared once the panel is gone, so a later SetOptionsPanel call does nothing instead of
    // using a destroyed panel.
    s_panel = nullptr;
    s_xp = nullptr;
    s_defaulted = false;
    return result;
}

// Keeps the integer fields within range while the user edits. For example, 12 distance digits
// become 9 and 0 knot digits become 2. Other controls and other events are ignored.
void ChgFunc(HostXPanelID panel, uint32_t cid, uint32_t /*vid*/, int event) {
    GuardEntry([&] {
        if (event != HOST_XEVENT_TRACK && event != HOST_XEVENT_VALUE)
            return;
        int (*clamp)(int) = nullptr;
        switch (cid) {
            case e_OptCmdDigits:
                clamp = ClampDigits;
                break;
            case e_OptCmdKnotDigits:
                clamp = ClampKnotDigits;
                break;
            case e_OptCmdSnapPixels:
                clamp = OptLeg::ClampSnapPixels;
                break;
            case e_OptCmdNurbsDiv:
                clamp = OptLeg::ClampNurbsDivisions;
                break;
            default:
                return;
        }
        int v = 0;
        if (!FormGetInt(panel, cid, v))
            return;
        const int c = clamp(v);
        // Writes back only a value that the clamp changed. The digit clamps leave their own
        // results alone, so if the write raises another change event, that one ends here.
        if (c != v)
            FormSetInt(panel, cid, c);
    });
}

void BtnAboutFunc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    GuardEntry([&] {
        const auto* m = static_cast<const HostMessageFuncs*>(HostGlobal(HOST_SVC_MESSAGES));
        if (m && m->okCancel)
            m->okCancel("About Stavora-Kemdo.", kOptCmdVersionText,
                        "Stavora team - https://www.stavora.example");
    });
}

void BtnHelpFunc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    GuardEntry([&] {
        if (SysIO* sys = SysM())
            sys->GetWeb().OpenWebPage(kOptCmdHelpPage);
    });
}

// Changes the live options at once, not just the form, which is why the snapshot in Paneloptions
// is needed. Nothing reaches the files until the form is accepted.
void BtnDefaultFunc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    GuardEntry([&] {
        if (OptLeg* leg = g_opt_leg.GetM())
            leg->DefaultOptions();
        if (Opt* o = g_opt.GetM()) {
            SObject<Cell> msg(Opt_SetDefault::Create());
            // The tree gets its defaults through a message object that it processes, while the
            // flat record has a direct call.
            o->ProcessObj(*msg.Get());
        }
        s_defaulted = true;
        if (SysIO* sys = SysM())
            sys->MessageInfo("Default (legacy) options loaded!", nullptr);
        // Must come after both stores are reset, because it reads the form's new values from them.
        // Without it the form would keep the old values, and accepting it would write them over
        // the defaults.
        SetOptionsPanel();
    });
}
