// The active tool's cycle beyond its mouse events: its panel shown after the
// activation, test codes, builds on a mesh edit of the current layer (each
// build replaces the one before; an error drops it), event codes, handles,
// and end and release when the script ends the tool, another server is
// activated or the module unloads.

#include <cstdlib>
#include <sstream>

#include "headless_host/HeadlessHost.h"
#include "headless_host/HostText.h"
#include "headless_host/Mesh.h"
#include "headless_host/PanelForms.h"

using headless::NumText;
using headless::ParseNumber;
using headless::Show;

// Runs once m_tool and m_toolFuncs hold the new tool, since both are read here. The live flag goes
// up before the panel callback runs, and without that callback nothing is printed and the tool
// simply has no panel.
void HeadlessHost::StartTool() {
    m_toolLive = true;
    m_toolPanel = nullptr;
    // A snapshot still held here would make the first ToolBuild restore that older mesh instead of
    // saving the current one.
    m_mesh->DropSnapshot();
    if (!m_toolFuncs.panel)
        return;
    m_toolPanel = static_cast<HostXPanelID>(m_toolFuncs.panel(m_tool.instance));
    Panel* p = m_toolPanel ? FindPanel(m_toolPanel) : nullptr;
    // A handle that FindPanel does not know counts as no panel. Clearing m_toolPanel then makes
    // ToolPanelAction pass on the panel commands.
    if (!p) {
        m_out << "tool panel: none\n";
        m_toolPanel = nullptr;
        return;
    }
    m_out << "tool panel:";
    for (const Panel::Control& c : p->controls)
        m_out << " " << Show(c.label.c_str());
    m_out << "\n";
}

// Decides by the command word whether the next build still replaces the last one. Words listed
// here leave the snapshot alone; for any other word, such as "viewport", it is dropped, so the
// builds so far become part of the mesh and the next build starts on top of them. A new command
// that must not settle the builds has to be added to the list.
void HeadlessHost::KeepToolBuilds(const std::string& word) {
    static const char* const kReading[] = {"tool", "panel", "echo", "dump", "obj",      "draw",
                                           "mesh", "types", "key",  "list", "argument", "answer"};
    for (const char* w : kReading)
        if (word == w)
            return;
    m_mesh->DropSnapshot();
}

// Ends the active tool in a fixed order: its end callback, the mesh restored on a drop, its done
// callback, then the tables cleared. Without a live tool it does nothing, so calling it twice is
// harmless.
void HeadlessHost::EndTool(bool keep) {
    if (!m_toolLive)
        return;
    // Cleared before the callbacks run, so a call that comes back here from end or done returns at
    // once.
    m_toolLive = false;
    HostToolInstance inst = m_tool.instance;
    if (m_tool.end) {
        m_tool.end(inst, keep ? 1 : 0);
        m_out << "tool end " << (keep ? "keep" : "drop") << "\n";
    }
    // A drop goes back to the mesh as it was before the first build since the last snapshot was
    // taken. Builds already settled by a clone, an accept or another command stay.
    if (!keep && m_mesh->RestoreSnapshot())
        m_out << "tool edits dropped\n";
    m_mesh->DropSnapshot();
    if (m_toolFuncs.done) {
        m_toolFuncs.done(inst);
        m_out << "tool done\n";
    }
    m_toolPanel = nullptr;
    // The down, drag, up, help and draw commands test only these pointers and not m_toolLive, so
    // emptying the table is what makes them refuse once the tool has ended.
    m_toolFuncs = LWToolFuncs{};
    m_tool = LWMeshEditTool{};
}

// Runs one build of the tool inside a mesh edit of its own. The result is true even when the tool
// reports an error, which is only printed; only m_failed makes the command fail.
bool HeadlessHost::ToolBuild() {
    if (!m_toolLive || !m_tool.build)
        return Fail("tool build: no active tool builds");
    // Checked before the snapshot is touched, so a refused build leaves the mesh and the earlier
    // build as they were.
    if (m_mesh->EditOpen())
        return Fail("tool build: an edit is open");
    // The tool's builds replace each other: each starts from the mesh as it
    // was before the first.
    if (m_mesh->HasSnapshot())
        m_mesh->RestoreSnapshot();
    else
        m_mesh->SaveSnapshot();
    // The edit opens only after the restore, so it works on the mesh the snapshot gave back.
    headless::HostMesh::EditState* state = m_mesh->BeginEdit();
    m_editOp = st_MeshEditOp{};
    m_editOp.done = EditDone;
    headless::FillMeshEditOp(m_editOp, state, m_mesh->CurrentLayer());
    m_editOpen = true;
    const char* error = m_tool.build(m_tool.instance, &m_editOp);
    // A build reports its error as text; the host drops its edit then.
    const std::string text = error ? error : "";
    // The edit may already be closed when the callback returns, so it is ended only if still open.
    // The pointer decides, not the text: an empty error string still drops the edit. As the
    // earlier build was undone above, an error leaves the mesh without either build.
    if (m_mesh->EditOpen())
        m_mesh->EndEdit(error == nullptr);
    m_editOpen = false;
    if (error)
        m_out << "tool build error " << Show(text.c_str()) << ": edit dropped\n";
    else
        m_out << "tool build ok\n";
    return !m_failed;
}

// Takes the tool words that the "tool" command does not handle itself; a must not be empty. A
// known word with a wrong count or value matches no branch and ends at the last Fail.
bool HeadlessHost::ToolCycle(const std::vector<std::string>& a) {
    const std::string& w = a[0];
    HostToolInstance inst = m_tool.instance;
    // A callback also counts as missing when no tool is live.
    auto missing = [&](bool has) { return !m_toolLive || !has; };
    if (w == "test" && a.size() == 1) {
        if (missing(m_tool.test != nullptr))
            return Fail("tool test: the active tool has no such callback");
        // With codes other than clone and accept the snapshot stays, so the next build still
        // replaces the last one.
        const int code = m_tool.test(inst);
        m_out << "tool test " << code << "\n";
        // A clone or an accept keeps what the builds made and starts afresh.
        if (code == HOST_TOOL_TEST_CLONE || code == HOST_TOOL_TEST_ACCEPT)
            m_mesh->DropSnapshot();
        return !m_failed;
    }
    if (w == "build" && a.size() == 1)
        return ToolBuild();
    uint32_t n = 0;
    // Event codes from -99 to 99: a host may send codes a tool does not know.
    char* end = nullptr;
    // For other words end stays null; the same word and count tests come first in the next
    // condition, so it is never read then. "12x" stops at the x and "100" is out of range, and
    // both fall through to the last Fail.
    const long code = w == "event" && a.size() == 2 ? std::strtol(a[1].c_str(), &end, 10) : 0;
    if (w == "event" && a.size() == 2 && !a[1].empty() && *end == 0 && code > -100 && code < 100) {
        if (missing(m_toolFuncs.event != nullptr))
            return Fail("tool event: the active tool has no such callback");
        m_toolFuncs.event(inst, static_cast<int>(code));
        m_out << "tool event " << code << "\n";
        return !m_failed;
    }
    if (w == "dirty" && a.size() == 1) {
        if (missing(m_toolFuncs.dirty != nullptr))
            return Fail("tool dirty: the active tool has no such callback");
        m_out << "tool dirty " << m_toolFuncs.dirty(inst) << "\n";
        return !m_failed;
    }
    if (w == "count" && a.size() == 1) {
        if (missing(m_toolFuncs.count != nullptr))
            return Fail("tool count: the active tool has no such callback");
        // The callback gets the event of the last down or drag that was read without error, or the
        // starting top view before any.
        m_out << "tool count " << m_toolFuncs.count(inst, &m_toolEvent) << "\n";
        return !m_failed;
    }
    if (w == "handle" && a.size() == 2 && ParseNumber(a[1], n) && n < 1000) {
        if (missing(m_toolFuncs.handle != nullptr))
            return Fail("tool handle: the active tool has no such callback");
        // Zeroed so that the line below prints defined numbers even if the callback leaves pos
        // alone.
        double pos[3] = {0, 0, 0};
        const int r = m_toolFuncs.handle(inst, &m_toolEvent, static_cast<int>(n), pos);
        m_out << "tool handle " << r << " " << NumText(pos[0]) << " " << NumText(pos[1]) << " "
              << NumText(pos[2]) << "\n";
        return !m_failed;
    }
    if (w == "end" && (a.size() == 1 || (a.size() == 2 && (a[1] == "keep" || a[1] == "drop")))) {
        if (!m_toolLive)
            return Fail("tool end: no active tool");
        // A bare "end" keeps the edits.
        EndTool(a.size() == 1 || a[1] == "keep");
        return !m_failed;
    }
    return Fail("tool: down, drag, up, draw, test, build, event, dirty, count, handle or end expected");
}

// Returns 1 when done, 0 when refused or failed, and -1 when the command is not for this panel and
// the caller must deal with it. That includes the time while m_panelActions still holds actions.
// The word count must be checked before the call: a[1] is read for all but "show", and a[2] for
// "set".
int HeadlessHost::ToolPanelAction(const std::vector<std::string>& a) {
    Panel* p = m_toolPanel ? FindPanel(m_toolPanel) : nullptr;
    if (!p || !m_panelActions.empty())
        return -1;
    if (a[0] == "show") {
        ShowToolPanel(*p);
        return 1;
    }
    if (a[0] != "set" && a[0] != "press" && a[0] != "items" && a[0] != "click" && a[0] != "draw")
        return -1;
    // Controls the tool's panel lacks are for the next form.
    Panel::Control* c = p->FindByName(a[1]);
    if (!c)
        return -1;
    const HostXPanelID id = m_toolPanel;
    auto refuse = [&](const std::string& what) {
        Fail(what);
        return 0;
    };
    if (a[0] == "items" || a[0] == "click" || a[0] == "draw") {
        // An empty text means the action ran, but a callback may have set m_failed on the way, so
        // both are looked at.
        const std::string err = PanelCanvasAction(id, *p, a);
        return err.empty() ? (m_failed ? 0 : 1) : refuse(err);
    }
    if (a[0] == "press") {
        const std::string err = PressButton(m_out, id, *c);
        return err.empty() ? (m_failed ? 0 : 1) : refuse(err);
    }
    // Also covers a panel without a set callback, so the calls to p->set below need no test.
    if (c->kind == HOST_XCTL_INFO || c->kind == HOST_XCTL_BUTTON || c->kind == HOST_XCTL_THUMBNAIL || !p->set)
        return refuse("panel: cannot set " + Show(c->label.c_str()));
    const bool three =
        c->kind == HOST_XCTL_DISTANCE3 || c->kind == HOST_XCTL_COLOR || c->kind == HOST_XCTL_ANGLE3;
    if (a.size() == 5 && !three)
        return refuse("panel: " + Show(c->label.c_str()) + " takes one value");
    // A control the tool shows off takes no value.
    if (p->get && !p->get(p->inst, c->cid))
        return refuse("panel: " + Show(c->label.c_str()) + " is off");
    const std::string& v = a[2];
    char* end = nullptr;
    int r = HOST_XSET_REFUSED;
    // The whole word must be a number, so "3mm" is refused. The range test also turns away
    // infinities and NaN, since a comparison with NaN is false.
    auto parseDist = [&](const std::string& w, double& out) {
        char* e = nullptr;
        out = std::strtod(w.c_str(), &e);
        return !w.empty() && *e == 0 && out > -1e15 && out < 1e15;
    };
    if (c->kind == HOST_XCTL_DISTANCE || c->kind == HOST_XCTL_FLOAT || c->kind == HOST_XCTL_PERCENT) {
        // Percentages are typed in percent and passed as fractions.
        double d = 0;
        if (!parseDist(v, d))
            return refuse("panel: not a number " + Show(v.c_str()));
        // 50 typed becomes 0.5.
        if (c->kind == HOST_XCTL_PERCENT)
            d /= 100;
        r = p->set(p->inst, c->cid, &d);
    } else if (three) {
        // Three numbers: set "<label>" <x> <y> <z>, or one quoted "<x> <y> <z>"
        // (a colour's red, green and blue).
        std::vector<std::string> words(a.begin() + 2, a.end());
        // One quoted word "1 2 3" is split at the blanks into the three words the unquoted form
        // gives, so the count test below serves both.
        if (words.size() == 1) {
            std::istringstream in(v);
            words.clear();
            for (std::string w3; in >> w3;)
                words.push_back(w3);
        }
        double xyz[3] = {};
        if (words.size() != 3)
            return refuse("panel: " + Show(c->label.c_str()) + " takes three numbers");
        // All three numbers are checked before set is called, so a bad third one leaves the
        // control unchanged.
        for (int k = 0; k < 3; ++k)
            if (!parseDist(words[k], xyz[k]))
                return refuse("panel: not a number " + Show(words[k].c_str()));
            else if (c->kind == HOST_XCTL_COLOR && !(xyz[k] >= 0 && xyz[k] <= 1))
                return refuse("panel: " + Show(c->label.c_str()) + " takes red, green and blue from 0 to 1");
        // Three angles are typed in degrees.
        if (c->kind == HOST_XCTL_ANGLE3)
            for (double& d : xyz)
                d *= 0.017453292519943295;
        r = p->set(p->inst, c->cid, xyz);
    } else if (c->kind == HOST_XCTL_ANGLE) {
        // Angles are typed in degrees and passed in radians.
        const double deg = std::strtod(v.c_str(), &end);
        if (v.empty() || *end != 0 || !(deg > -1e9 && deg < 1e9))
            return refuse("panel: not a number " + Show(v.c_str()));
        // 90 typed becomes about 1.5708.
        double rad = deg * 0.017453292519943295;
        r = p->set(p->inst, c->cid, &rad);
    } else if (c->IsText()) {
        // Copied because set takes a writable pointer and the script's words are const.
        std::string text = v;
        r = p->set(p->inst, c->cid, text.data());
    } else {
        // A number is tried first: for an item named "2", typing 2 passes the index 2 and does not
        // look up the name. Among items of the same name the first one wins.
        long n = std::strtol(v.c_str(), &end, 10);
        // A choice or popup also takes one of its items by name.
        if ((v.empty() || *end != 0) && c->ItemCount() >= 0) {
            const int items = c->ItemCount();
            int k = 0;
            while (k < items && c->Item(k) != v)
                ++k;
            n = k;
            if (k == items)
                return refuse("panel: no item " + Show(v.c_str()) + " in " + Show(c->label.c_str()));
        } else if (v.empty() || *end != 0 || n < -2147483647L || n > 2147483647L)
            return refuse("panel: not a number " + Show(v.c_str()));
        if (c->kind == HOST_XCTL_BOOLEAN && n != 0 && n != 1)
            return refuse("panel: " + Show(c->label.c_str()) + " is 0 or 1");
        // Both ways here give an n that fits an int: an item index, or a number held to the range
        // above.
        int value = static_cast<int>(n);
        r = p->set(p->inst, c->cid, &value);
    }
    // The code set returned is printed for the script to see, not judged: a refusal by the tool
    // still returns 1 here.
    m_out << "panel set " << Show(c->label.c_str()) << " refresh " << r << "\n";
    return m_failed ? 0 : 1;
}

// Prints the values read afresh through the tool's get callback, in the units ToolPanelAction
// takes them, so a stored fraction of 0.5 shows as 50 %.
void HeadlessHost::ShowToolPanel(Panel& p) {
    // One control's line (none for a button).
    auto show = [&](const Panel::Control& c) {
        if (c.kind == HOST_XCTL_BUTTON)
            return;
        m_out << "  " << Show(c.label.c_str()) << " = ";
        // A thumbnail has no value: "panel draw" shows it.
        if (c.kind == HOST_XCTL_THUMBNAIL) {
            m_out << "(thumbnail)\n";
            return;
        }
        // The kind alone tells what v points at, and the casts below must match what
        // ToolPanelAction hands to set: doubles, text or an int. Null, or no get callback, shows
        // as off.
        const void* v = p.get ? p.get(p.inst, c.cid) : nullptr;
        if (!v)
            m_out << "(off)";
        else if (c.kind == HOST_XCTL_ANGLE)
            m_out << NumText(*static_cast<const double*>(v) / 0.017453292519943295) << " deg";
        else if (c.kind == HOST_XCTL_DISTANCE || c.kind == HOST_XCTL_FLOAT)
            m_out << NumText(*static_cast<const double*>(v));
        else if (c.kind == HOST_XCTL_PERCENT)
            m_out << NumText(*static_cast<const double*>(v) * 100) << " %";
        else if (c.kind == HOST_XCTL_DISTANCE3 || c.kind == HOST_XCTL_COLOR) {
            const auto* d = static_cast<const double*>(v);
            m_out << NumText(d[0]) << " " << NumText(d[1]) << " " << NumText(d[2]);
        } else if (c.kind == HOST_XCTL_ANGLE3) {
            const auto* d = static_cast<const double*>(v);
            const double k = 0.017453292519943295;
            m_out << NumText(d[0] / k) << " " << NumText(d[1] / k) << " " << NumText(d[2] / k) << " deg";
        } else if (c.IsText())
            m_out << Show(static_cast<const char*>(v));
        else {
            // The remaining kinds hold an int; one with items is followed by the name of the item
            // at that index.
            const int n = *static_cast<const int*>(v);
            m_out << n;
            if (c.ItemCount() >= 0)
                m_out << " " << Show(c.Item(n).c_str());
        }
        m_out << "\n";
    };
    m_out << "panel values:\n";
    for (const Panel::Control& c : p.controls) {
        show(c);
        // Tested outside show, so a divider is printed even after a button, which has no line of
        // its own.
        if (c.divider)
            m_out << "  ----\n";
    }
}
