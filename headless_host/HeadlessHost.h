#pragma once
// A host without a screen: loads a plug-in module, starts it up, lists its
// servers and drives them from a line-based script. Everything the plug-in
// asks of the host (messages, requesters, forms, values) is answered from
// the script and recorded on the output.
//
// A script error of any kind (bad text, an unknown command, a refused value,
// an answer nothing took) is written as "<script>:<line>: error: ..." and
// ends the run. The work is split by responsibility: HeadlessHost.cpp loads
// the module and activates servers, ScriptRun.cpp reads and runs scripts,
// ScriptCommands.cpp holds the command words, PanelForms.cpp the forms,
// Requesters.cpp messages and file requests, MeshEdit.cpp host commands and
// mesh edits; the mesh itself is Mesh.h, its script commands MeshScript.cpp,
// the module's polygon types PolygonTypes.h; surfaces, classic panels and
// held keys HostServices.h, tool events and their drawing ToolEvents.cpp,
// the script's named viewports Viewports.cpp.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sdk/HostSdk.h"

namespace headless {
class HostMesh;
class PolygonTypes;
}  // namespace headless

class HeadlessHost {
public:
    explicit HeadlessHost(std::ostream& out);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Loads the module, checks its descriptor and runs start-up; false (with
    // the reason on the output) when any of that fails.
    bool Load(const char* modulePath);
    // Checks every line (text, quotes, command words), then runs them; false
    // at the first error (the rest is not run). name is what error lines
    // call the script. Shutdown runs at the end either way.
    bool RunScript(const std::string& text, const std::string& name = "script");
    // Shutdown, once.
    void Unload();

    // Reads a script file into text; false with the error line on out when
    // it is a folder, cannot be read or is too large.
    static bool ReadScript(const std::string& path, std::string& text, std::ostream& out);
    // Words of a script line: blanks separate, "..." keeps blanks.
    static bool SplitWords(const std::string& line, std::vector<std::string>& words);
    // A path the script or a requester answer may name: not empty, shorter
    // than 260 characters, no control characters and no ".." component.
    static bool IsSafePath(const std::string& path);
    // Largest script file read.
    static constexpr size_t kMaxScriptBytes = 4u << 20;

    // The host's global-service function (one host per process).
    static void* Global(const char* service, int useMode);

    // A script command: the words after the command word. Later script
    // commands register here.
    using Command = std::function<bool(const std::vector<std::string>& args)>;
    void AddCommand(const std::string& word, Command command);

    std::ostream& Out() { return m_out; }

    struct Panel;

private:
    // A queued answer and the script line that queued it.
    struct Answer {
        bool cancel = true;
        std::string text;
        int line = 0;
    };
    // Panel actions: {"set", label, value}, {"press", label}, {"show"},
    // {"ok"}, {"cancel"}.
    struct PanelAction {
        std::vector<std::string> words;
        int line = 0;
    };

    // Writes the error line for the script line given (the current one when
    // 0), drops the queued answers and marks the run failed; false.
    bool Fail(const std::string& what, int line = 0);
    // A failure outside any script line (the module, start-up).
    bool FailModule(const std::string& what);
    void AddScriptCommands();
    void AddMeshCommands();
    void AddToolCommands();
    // Fills the tool event from "tool down|drag" words; false with the
    // script error written.
    bool ReadToolEvent(const std::vector<std::string>& a, bool down);

    // A view the script named ("viewport"): one of the six axis views or a
    // perspective from an eye, with its pixel vectors at the centre and,
    // when it has a window, the window tool events and drawing carry.
    struct NamedView {
        HostViewWindow win{};  // box all zero without a window
        bool windowed = false;
    };
    void AddViewportCommands();
    bool DefineViewport(const std::vector<std::string>& a);
    // The event's view from a named view. In a window the cursor's pixel is
    // the position's picture; with atPixel the position is the picture's
    // point on the view's centre plane instead. False when the position
    // has no picture (behind a perspective eye).
    static bool ViewEvent(HostToolEvent& e, const NamedView& v, bool atPixel);
    bool RunLine(const std::vector<std::string>& words, const std::string& line);
    // The active tool's life beyond its mouse events (ToolCycle.cpp): its
    // panel after the activation, test, build on a mesh edit of the current
    // layer, event codes, handles, end and release.
    // A script line that may change the mesh keeps what the tool's builds
    // made: later builds no longer replace them.
    void KeepToolBuilds(const std::string& word);
    void StartTool();
    void EndTool(bool keep);
    bool ToolCycle(const std::vector<std::string>& a);
    bool ToolBuild();
    // A panel line for the active tool's panel: -1 when it is not one (the
    // line is queued for the next form), else 1 done or 0 failed.
    int ToolPanelAction(const std::vector<std::string>& a);
    void ShowToolPanel(Panel& panel);
    // "panel items|click|draw <control> ..." on a tool panel or a form: an
    // error text, or empty.
    std::string PanelCanvasAction(HostXPanelID id, Panel& p, const std::vector<std::string>& a);
    // After an activation, and at the end: an answer left in a queue is an
    // error at the line that queued it.
    bool CheckUnusedAnswers(const std::string& after);
    void DropAnswers();

    void ListServers();
    bool Activate(const std::vector<std::string>& args);
    const HostServerRecord* FindServer(const std::string& name) const;

    // Host services.
    static void MsgInfo(const char* text, const char* text2);
    static void MsgError(const char* text, const char* text2);
    static void MsgWarning(const char* text, const char* text2);
    static int MsgOkCancel(const char* title, const char* text, const char* text2);
    static int FileRequest(int version, HostFileRequest* request);
    static const char* DirInfo(const char* type);
    static HostXPanelID PanelCreate(int type, const HostXPanelControl* controls);
    static void PanelDestroy(HostXPanelID panel);
    static void PanelSet(HostXPanelID panel, uint32_t cid, const void* value);
    static const void* PanelGet(HostXPanelID panel, uint32_t cid);
    static int PanelPost(HostXPanelID panel);
    static void PanelDescribe(HostXPanelID panel, const HostXPanelData* data);
    static void PanelHint(HostXPanelID panel, const HostXPanelHint* hints);
    static void PanelDescribeView(HostXPanelID panel, const HostXPanelData* data, HostXPanelGetFunc* get,
                                  HostXPanelSetFunc* set);
    static void PanelViewInst(HostXPanelID panel, void* inst);
    static void* PanelControlData(HostXPanelID panel, uint32_t cid);
    // Applies one queued action to a posted form: 1 ok, 0 cancel or failed,
    // -1 go on with the next action.
    int PanelApply(HostXPanelID id, Panel& panel, const PanelAction& action);
    // Prints the values of a posted form ("panel show").
    void ShowPanel(Panel& panel);
    Panel* FindPanel(HostXPanelID id);
    static int CmdLookup(void* data, const char* name);
    static int CmdExecute(void* data, int code, int argc, const char* const* argv, int* result);
    static st_MeshEditOp* CmdEditBegin(void* data, int pointBuf, int polyBuf, int mode);
    // "NEW" sets the object aside for a new empty one; "SAVE\"<path>\""
    // writes the object at a safe path as OBJ text. Anything else, an open
    // edit or an unsafe path is refused (1).
    static int CmdEvaluate(void* data, const char* command);
    static void EditDone(void* state, int error, int selm);

    // The host the plug-in's calls reach.
    static HeadlessHost* s_current;

    std::ostream& m_out;
    void* m_module = nullptr;
    const HostModuleDescriptor* m_desc = nullptr;
    void* m_startValue = nullptr;
    bool m_started = false;

    std::map<std::string, Command> m_commands;
    std::string m_scriptName = "script";
    int m_line = 0;
    // Set by the first error; requesters and forms are cancelled from then on.
    bool m_failed = false;
    std::deque<Answer> m_fileAnswers;
    std::deque<Answer> m_okCancelAnswers;
    std::deque<PanelAction> m_panelActions;
    std::vector<std::unique_ptr<Panel>> m_panels;

    std::string m_pluginsDir;
    uint32_t m_systemId = 0;
    uint32_t m_product = 0;
    uint32_t m_locale = 0;
    std::string m_argument;
    HostModCommand m_command{};
    // The active tool's local record and callback table (tool events of the
    // script drive them).
    LWMeshEditTool m_tool{};
    LWToolFuncs m_toolFuncs{};
    st_MeshEditOp m_editOp{};
    bool m_editOpen = false;
    // The last tool event the script sent and the keys it holds (bit k:
    // key k).
    bool m_toolLive = false;
    HostXPanelID m_toolPanel = nullptr;
    HostToolEvent m_toolEvent{};
    double m_toolDownPos[3] = {0, 0, 0};
    // The named views; the one the last down was sent in (empty: the down
    // took its view from its own options).
    std::map<std::string, NamedView> m_views;
    std::string m_toolView;
    unsigned m_keysDown = 0;
    std::unique_ptr<headless::HostMesh> m_mesh;
    std::unique_ptr<headless::PolygonTypes> m_polyTypes;
};
