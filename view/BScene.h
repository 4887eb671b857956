#pragma once
// The scene the tools work in, independent of the host. The host adapter
// derives its scene from it. Only the slots a host binding answers are here
// so far: the scene's cell tree, wrap list, focus and clipboard operations
// come with the object model.

#include <cstdint>

#include "foundation/CSys.h"
#include "foundation/DynamicString.h"
#include "foundation/SRef.h"

class BUcs;
class BWrap;
template <class T>
class Event;

class BScene {
public:
    BScene() = default;
    BScene(const BScene&) = delete;
    BScene& operator=(const BScene&) = delete;
    virtual ~BScene() = default;

    // A host object of the class key named name under parent; an empty link
    // when the host makes none.
    virtual SSlave<BWrap> CreatePlatfObj(uint64_t /*key*/, const char* /*name*/, const CSys<double>& /*cs*/,
                                         BWrap* /*parent*/, int /*flag*/) {
        return SSlave<BWrap>();
    }
    virtual bool IsUndoActive() { return false; }
    virtual bool IsSelNObjM() { return false; }
    virtual bool IsSel2dNObjM() { return false; }
    // -1: the host keeps no selection mode.
    virtual int GetSelMode() { return -1; }
    virtual void SetSelMode(int /*mode*/) {}
    virtual void ReadGridCSys(CSys<double>& /*out*/) {}
    virtual void ReadGridRCSys(CSys<double>& /*out*/) {}
    virtual void WriteGridRSys(const CSys<double>& /*cs*/) {}
    virtual void SetNTool(uint64_t /*key*/) {}
    virtual void SetPlatfTool(uint64_t /*key*/) {}
    virtual SSlave<BWrap> GetSelWrap() { return SSlave<BWrap>(); }
    virtual bool GetSelWraps(int /*flag*/) { return false; }
    virtual bool DeleteNode(const SSlave<BWrap>& /*link*/, int /*flag*/) { return false; }
    virtual void UndoBegin(const char* /*name*/, const char* /*text*/) {}
    virtual void UndoEnd(const char* /*name*/, const char* /*text*/) {}
    virtual void UndoCancel() {}
    virtual void UndoObjDeleted(BWrap& /*wrap*/) {}
    virtual void UndoFullChange(BWrap& /*wrap*/) {}

    // The scene's current UCS; null for a scene that keeps none.
    virtual BUcs* SceneUcsM() { return nullptr; }
    // A face under the cursor for ucs through the scene's snap engine; false
    // when the scene has no engine or the engine finds none.
    virtual bool PickUcs(BUcs& /*ucs*/, const Event<double>& /*event*/) { return false; }
    // Snaps the event's point (its snapped output) through the scene's snap
    // engine on the work plane (null for none); false, the event untouched,
    // when the scene has no engine.
    virtual bool SnapEvent(Event<double>& /*event*/, const CSys<double>* /*plane*/) { return false; }
};
