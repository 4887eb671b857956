#pragma once
// Test servers kept in their own files (headless_host/tests/TestModule*.cpp):
// each declares its activation and tags here and takes one row of the
// module's table in TestModule.cpp.

#include "host/LwToolRecord.h"
#include "host/ServerTable.h"
#include "host/sdk/HostSdk.h"
#include "tools/framework/EditTool.h"

// An older-style test tool record with one handle, which every down and
// drag step places (Place, after the record's own handling).
class OneHandleRecord : public LwToolRecord {
public:
    explicit OneHandleRecord(LwViewport& downVpt) : LwToolRecord(new EditTool, downVpt) {}
    int Down(const HostToolEvent* e) {
        const int r = LwToolRecord::Down(e);
        Place(true);
        return r;
    }
    int Adjust(const HostToolEvent* e, int handle) {
        const int r = LwToolRecord::Adjust(e, handle);
        Place(false);
        return r;
    }
    int Handle(int index, double pos[3]) const {
        if (index != 0 || !m_placed)
            return 0;
        for (int k = 0; k < 3; ++k)
            pos[k] = m_hnd[k];
        return 1;
    }

protected:
    // down: after a down, else after a drag step; sets m_hnd and m_placed
    // when it places the handle.
    virtual void Place(bool down) = 0;
    Vec3<double> m_hnd;
    bool m_placed = false;
};

// TestModulePickObj.cpp: "TestPickObjTool", object picks through the snap
// engine, each told as a message.
int ActPickObjTool(int v, HostGlobalFunc* g, void* l, void*);
extern const HostTagInfo kPickObjTool[];
