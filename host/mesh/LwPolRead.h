#pragma once
// Where polygon tag texts come from and go to. Reading asks either the
// host's mesh-edit operation (while a layer is read) or the polygon-type
// access a custom polygon's callback receives; writing goes through the
// mesh-edit operation.

#include "sdk/HostSdk.h"

// Asks the text of one tag of a polygon.
class LwPolRead {
public:
    virtual ~LwPolRead();
    // The tag's text, or null when the polygon has no such tag. The text
    // stays valid until the next call.
    virtual const char* GetPolTag(st_GCorePolygon* pol, unsigned id) = 0;
};

// Stores the text of one tag of a polygon; a null text leaves the polygon
// without that tag.
class LwPolWrite {
public:
    virtual ~LwPolWrite();
    virtual void SetPolTag(st_GCorePolygon* pol, unsigned id, const char* text) = 0;
};

// Tags through the host's mesh-edit operation, while a layer is read or
// written. A record without the tag functions reads and stores nothing.
class MeshEditOpLwPol : public LwPolRead, public LwPolWrite {
public:
    explicit MeshEditOpLwPol(st_MeshEditOp* edit) : m_edit(edit) {}
    ~MeshEditOpLwPol() override;
    const char* GetPolTag(st_GCorePolygon* pol, unsigned id) override;
    void SetPolTag(st_GCorePolygon* pol, unsigned id, const char* text) override;
    // True once a tag could not be stored (the host refused it, or the
    // record has no tag function).
    bool Refused() const { return m_refused; }

private:
    st_MeshEditOp* m_edit;
    bool m_refused = false;
};

// Tags through the polygon-type access a custom polygon's callback receives.
class TypeAccessLWPol : public LwPolRead {
public:
    explicit TypeAccessLWPol(const HostPolyTypeAccess* access) : m_access(access) {}
    ~TypeAccessLWPol() override;
    const char* GetPolTag(st_GCorePolygon* pol, unsigned id) override;

private:
    const HostPolyTypeAccess* m_access;
};
