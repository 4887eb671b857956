// Shared pointers and per-thread scratch buffers.
//
// A shared pointer group lists its members in one holder instead of counting
// them, so that any member can reach all the others; the last member to
// leave deletes the object or hands it out. Members are free-standing
// pointers or slots of a shared-pointer container.
//
// A scratch buffer is a reusable work buffer with its own link. Kernel
// classes reach theirs through static accessors that keep one buffer per
// accessor and thread (thread_local), so worker threads never share scratch
// state, and hand out a weak link to it.
#pragma once

#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"

template <class T>
class SPointer;
template <class T>
class SContainer;

// A member of a group that is a slot of a shared-pointer container.
template <class T>
struct SContainerObjRef {
    SContainer<T>* container = nullptr;
    int32_t index = -1;

    SPointer<T>* Slot() const { return container->data[index]; }
};

// The member list of one group.
template <class T>
class SRefHolder {
public:
    // Removes p from the group; returns the number of members left.
    int32_t Release(SPointer<T>* p) {
        for (int i = 0; i < members.count;) {
            if (members.data[i] == p) {
                members.data[i] = members.data[members.count - 1];
                --members.count;
            } else {
                ++i;
            }
        }
        for (int i = 0; i < refs.count;) {
            if (refs.items[i]->Slot() == p)
                DeleteItemInContFast(refs.items, refs.count, i);
            else
                ++i;
        }
        return Size();
    }

    int32_t Size() const { return members.count + refs.count; }

    // The reference naming slot index of container c, or null.
    SContainerObjRef<T>* FindRef(const SContainer<T>* c, int index) const {
        for (int i = 0; i < refs.count; ++i) {
            SContainerObjRef<T>* r = refs.items[i];
            if (r->container == c && r->index == index)
                return r;
        }
        return nullptr;
    }

    DynamicArray<SPointer<T>*> members;   // free-standing members
    Container<SContainerObjRef<T>> refs;  // members that are container slots
};

template <class T>
class SPointer {
public:
    SPointer() = default;
    // A member joins a group only through JoinGroup.
    SPointer(const SPointer&) = delete;
    SPointer& operator=(const SPointer&) = delete;
    virtual ~SPointer() { ReleaseObj(); }

    // Starts a new group of this one free-standing member. An empty pointer
    // only: a member leaves its group first.
    virtual void MoveObj(T* obj) {
        ReleaseObj();
        m_holder = new SRefHolder<T>;
        AddItemToArray(m_holder->members.data, m_holder->members.count, m_holder->members.capacity, this, 4u);
        m_obj = obj;
    }

    // Starts a new group in which this pointer is slot index of container c.
    virtual void MoveObj(T* obj, SContainer<T>* c, int index) {
        ReleaseObj();
        m_holder = new SRefHolder<T>;
        AddRef(c, index);
        m_obj = obj;
    }

    // Leaves the group; true when this was the last member and the object was
    // deleted. The pointer is empty afterwards.
    virtual bool ReleaseObj() {
        T* obj = Leave();
        if (obj == nullptr)
            return false;
        delete obj;
        return true;
    }

    // Leaves the group; when this was the last member the object is handed to
    // the caller undeleted, otherwise the result is null.
    virtual T* ExcludeObj() { return Leave(); }

    // Makes every other member leave, so that this one remains the group's
    // only member and keeps the object. swapLast chooses how containers close
    // the gaps of the slots they delete.
    virtual void ReleaseObjAll(bool swapLast) {
        SRefHolder<T>* h = m_holder;
        if (h == nullptr)
            return;
        Container<SContainerObjRef<T>>& refs = h->refs;
        for (int i = 0; i < refs.count;) {
            SContainerObjRef<T>* r = refs.items[i];
            if (r->Slot() == this) {
                ++i;
                continue;
            }
            // Destroys the slot's member, which removes its reference; another
            // reference moves into position i.
            r->container->Delete(r->index, swapLast);
        }
        // This pointer stays a member throughout, so the holder lives on.
        DynamicArray<SPointer<T>*>& members = h->members;
        for (int i = 0; i < members.count;) {
            SPointer<T>* m = members.data[i];
            if (m == this)
                ++i;
            else
                m->ReleaseObj();
        }
    }

    // Deletes the group's object and points every member to obj. On an empty
    // pointer it starts a group; the current object itself is kept.
    virtual void ReplaceObj(T* obj) {
        if (obj == m_obj)
            return;
        if (m_holder == nullptr) {
            MoveObj(obj);
            return;
        }
        SRefHolder<T>* h = m_holder;
        delete m_obj;
        for (int i = 0; i < h->members.count; ++i)
            h->members.data[i]->SetObj(obj);
        for (int i = 0; i < h->refs.count; ++i)
            h->refs.items[i]->Slot()->SetObj(obj);
    }

    virtual bool IsListItem() const { return true; }

    // Stores obj as this pointer's object and nothing else.
    virtual void SetObj(T* obj) { m_obj = obj; }

    // Joins member's group as a free-standing member (or, with a container,
    // as its slot index), pointing to the same object. An empty member leaves
    // this pointer empty.
    void JoinGroup(const SPointer& member) {
        if (!LeaveToJoin(member))
            return;
        AddItemToArray(m_holder->members.data, m_holder->members.count, m_holder->members.capacity, this, 4u);
        m_obj = member.m_obj;
    }
    void JoinGroup(const SPointer& member, SContainer<T>* c, int index) {
        if (!LeaveToJoin(member))
            return;
        AddRef(c, index);
        m_obj = member.m_obj;
    }

    T* Get() const { return m_obj; }
    T* operator->() const { return m_obj; }
    T& operator*() const { return *m_obj; }
    bool IsNull() const { return m_obj == nullptr; }
    SRefHolder<T>* Holder() const { return m_holder; }

private:
    // Leaves the group and takes member's holder; false (nothing to join)
    // for member itself or an empty member.
    bool LeaveToJoin(const SPointer& member) {
        if (&member == this)
            return false;
        ReleaseObj();
        if (member.m_holder == nullptr)
            return false;
        m_holder = member.m_holder;
        return true;
    }

    void AddRef(SContainer<T>* c, int index) {
        auto* r = new SContainerObjRef<T>;
        r->container = c;
        r->index = index;
        m_holder->refs.items =
            MoveItemToCont(m_holder->refs.items, m_holder->refs.count, m_holder->refs.capacity, r, 4);
    }

    // Leaves the group and empties this pointer; returns the object when this
    // was the last member (the holder is freed then), otherwise null.
    T* Leave() {
        SRefHolder<T>* h = m_holder;
        T* obj = m_obj;
        m_holder = nullptr;
        m_obj = nullptr;
        if (h == nullptr)
            return nullptr;
        if (h->Release(this) != 0)
            return nullptr;
        delete h;
        return obj;
    }

    T* m_obj = nullptr;
    SRefHolder<T>* m_holder = nullptr;
};

// Shared-pointer container: an array of owned shared pointers, each one a
// slot member of its group.
template <class T>
class SContainer : public DynamicArray<SPointer<T>*> {
public:
    SContainer() = default;
    SContainer(const SContainer&) = delete;
    SContainer& operator=(const SContainer&) = delete;
    ~SContainer() override { SContainer::Reset(); }

    // Deletes every member (each leaves its group) and empties the container.
    void Reset() override {
        for (int i = 0; i < this->count; ++i) {
            delete this->data[i];  // leaves its group while the slot still names it
            this->data[i] = nullptr;
        }
        this->count = 0;
    }

    // The slots own their members, so they are never copied or read from a
    // stream as raw pointer values.
    DynamicArray<SPointer<T>*>& operator=(const DynamicArray<SPointer<T>*>&) override { return *this; }
    bool Import(MemBlockR& /*r*/, double /*version*/) override { return false; }
    bool Export(MemBlockW& /*w*/) const override { return false; }

    // Appends a new slot member that starts a group with obj.
    SPointer<T>* AddObj(T* obj, int step) {
        auto* p = new SPointer<T>;
        AddItemToArray(this->data, this->count, this->capacity, p, step);
        p->MoveObj(obj, this, this->count - 1);
        return p;
    }

    // Deletes the member in slot i and closes the gap: with swapLast the last
    // slot moves into it, otherwise every later slot moves down by one. The
    // references of moved slots follow them.
    void Delete(int i, bool swapLast) {
        auto*& data = this->data;
        int& count = this->count;
        delete data[i];
        data[i] = nullptr;
        if (count > 1 && i < count - 1) {
            if (swapLast) {
                Move(count - 1, i);
            } else {
                for (int j = i + 1; j < count; ++j)
                    Move(j, j - 1);
            }
        }
        --count;
    }

private:
    void Move(int from, int to) {
        SPointer<T>* p = this->data[from];
        this->data[to] = p;
        this->data[from] = nullptr;
        if (p == nullptr || p->Holder() == nullptr)
            return;
        if (SContainerObjRef<T>* r = p->Holder()->FindRef(this, from))
            r->index = to;
    }
};

// A reusable work buffer with its own link. Never deleted through a base.
template <class T>
class SMBuff final {
public:
    SMBuff() = default;
    SMBuff(const SMBuff&) = delete;
    SMBuff& operator=(const SMBuff&) = delete;

    virtual const SMaster<SMBuff>* ThisSLC() const { return &m_this; }
    virtual SMaster<SMBuff>* ThisSL() { return &m_this; }

    T& Buff() { return buff; }
    const T& Buff() const { return buff; }

private:
    // Declared before the buffer, so the buffer goes first and then the own
    // link, after which every weak link to the buffer reads null.
    SMaster<SMBuff> m_this{kThisLink, this};

public:
    T buff;
};

// A new weak link to buff (one more holder of its block).
template <class T>
SSlave<SMBuff<T>> SMBuffScopeSL(SMBuff<T>& buff) {
    return SSlave<SMBuff<T>>(*buff.ThisSL());
}

// Declares a scratch-buffer accessor: a static member function Name that
// returns a weak link to the calling thread's buffer of type Type, built on
// the thread's first call and destroyed when the thread ends.
#define SMBUFF_SCOPE_SL(Name, ...)                  \
    static SSlave<SMBuff<__VA_ARGS__>> Name() {     \
        thread_local SMBuff<__VA_ARGS__> s_sm_buff; \
        return SMBuffScopeSL(s_sm_buff);            \
    }
