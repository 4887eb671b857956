#pragma once
// The wrap of an edited object over a scene, independent of the host: the
// slots a host binding answers. The wrap list, the focus and snap buffers and
// the NURBS cache come with the object model; until then the buffer slots
// answer null, as a wrap without buffers does.

#include <string>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/DynamicString.h"
#include "foundation/SRef.h"
#include "view/Wrap.h"

class BScene;
class GObj;
template <class T>
class Nurbs;
template <class T>
class NurbsCache;

class BWrap : public Wrap<double> {
public:
    explicit BWrap(BScene* scene) : m_scene(scene) {}
    BWrap(const BWrap&) = delete;
    BWrap& operator=(const BWrap&) = delete;
    ~BWrap() override = default;

    BScene* Scene() const { return m_scene; }
    void SetScene(BScene* scene) { m_scene = scene; }

    // The object's name; false (out unchanged) when the host gives none.
    virtual bool CalcName(DynamicString<char>& /*out*/) { return false; }
    virtual bool CalcName(std::string& /*out*/) { return false; }
    virtual bool CalcBoxWorld(Box3<double>& /*out*/) { return false; }
    virtual bool IsValidGeom() const { return false; }
    virtual bool ReadNurbsCacheDefer() { return false; }
    virtual CSys<double> GetPlatfObjCSys() const { return CSys<double>(); }
    virtual void SetPlatfObjCSys(const CSys<double>& /*cs*/, bool /*flag*/) {}
    virtual void SetPlatfObjTopRCSys(const CSys<double>& /*cs*/, bool /*flag*/) {}
    virtual void SetNodeName(const DynamicString<char>& /*name*/) {}
    virtual void SelectNodeNew() {}
    virtual void SelectNodeAdd() {}
    virtual void SelectNodeSub() {}
    virtual void SelectParent() {}
    // Links to the parent and a child; false, links untouched, without.
    virtual bool ParentSL(SSlave<BWrap>& /*out*/) const { return false; }
    virtual bool ChildSL(SSlave<BWrap>& /*out*/) const { return false; }
    // The focus buffer's down cache and down model; null without a buffer.
    virtual const NurbsCache<double>* FocusDownCacheP() const { return nullptr; }
    virtual const Nurbs<double>* FocusDownNurbsP() const { return nullptr; }
    // A new model of the wrapped object in cs (or its own frame); the
    // caller owns it. Null when none can be made.
    virtual Nurbs<double>* CalcNurbsFromBaseObj(const CSys<double>* /*cs*/) { return nullptr; }
    virtual bool IsHidden() const { return false; }
    virtual bool AttachChild(BWrap& /*child*/) { return false; }
    virtual bool DetachFromParent() { return false; }
    virtual int DirtyDataCnt() const { return 0; }
    virtual int DirtySelCnt() const { return 0; }
    virtual const GObj* WrapNObjC() const { return nullptr; }
    virtual GObj* WrapNObjM() { return nullptr; }

private:
    BScene* m_scene;  // not owned
};
