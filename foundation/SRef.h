// Ownership primitives: counter blocks, owning and weak links, sole owners,
// and the chain functions for elements that own their neighbours.
//
// A link reaches its object only through a counter block shared by every
// link to that object. The block outlives the object for as long as any link
// holds it, so a link whose object has gone reads null and never dangles.
//
// Nothing here is atomic: a block, its links and its object are used by one
// thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

template <class T>
class SRefCounter;
template <class T>
class ThisRefCounter;
template <class T>
class SSlave;
template <class T>
class SMaster;
template <class T>
class SObject;

// The type-independent part of a counter block. Links of every class of one
// single-inheritance chain may share one block (a link declared for a derived
// class made from the own link of its base), so links hold the block through
// this base; the object pointer is the same address for every class of such a
// chain.
class SRefCounterBase {
public:
    SRefCounterBase(const SRefCounterBase&) = delete;
    SRefCounterBase& operator=(const SRefCounterBase&) = delete;
    virtual ~SRefCounterBase() = default;

    // Takes the object away from the block: a this-block only forgets it, a
    // plain block clears its pointer first and then deletes the object, so a
    // weak link reached by the object's destructor already reads null.
    void ResetObj() {
        if (m_obj == nullptr)
            return;
        if (IsThisObj()) {
            m_obj = nullptr;
            return;
        }
        void* obj = m_obj;
        m_obj = nullptr;
        DestroyObj(obj);
    }
    virtual bool IsThisObj() const = 0;

    // Holders beyond the first: 0 means exactly one holder.
    int32_t Count() const { return m_count; }
    void* ObjRaw() const { return m_obj; }
    // Stores the object without deleting a previous one or touching the count.
    void AllocObjRaw(void* obj) { m_obj = obj; }

    // A new holder attaches.
    void AddHolder() { ++m_count; }
    // A holder lets go; deletes the block when it was the last one.
    void DropHolder() {
        if (m_count > 0)
            --m_count;
        else
            delete this;
    }

protected:
    SRefCounterBase(void* obj, int32_t count) : m_count(count), m_obj(obj) {}
    virtual void DestroyObj(void* obj) = 0;

    int32_t m_count;
    void* m_obj;
};

// Plain block: the object belongs to the block. It is deleted when an owning
// link resets the block, or else when the block itself is destroyed.
template <class T>
class SRefCounter : public SRefCounterBase {
public:
    explicit SRefCounter(T* obj = nullptr, int32_t count = 0) : SRefCounterBase(ToRaw(obj), count) {}
    ~SRefCounter() override {
        if (m_obj != nullptr) {
            T* obj = static_cast<T*>(m_obj);
            m_obj = nullptr;
            delete obj;
        }
    }

    void AllocObj(T* obj) { m_obj = ToRaw(obj); }
    T* Obj() const { return static_cast<T*>(m_obj); }
    bool IsThisObj() const override { return false; }

    static void* ToRaw(T* obj) { return const_cast<void*>(static_cast<const void*>(obj)); }

protected:
    void DestroyObj(void* obj) override { delete static_cast<T*>(obj); }
};

// Block of an object that carries its own link: it names the object and never
// deletes it; whoever owns the object deletes it.
template <class T>
class ThisRefCounter : public SRefCounter<T> {
public:
    explicit ThisRefCounter(T* self) : SRefCounter<T>(self, 0) {}
    // The own link has reset the block before it lets go; forget anything left
    // so that the plain block's destructor deletes nothing.
    ~ThisRefCounter() override { this->m_obj = nullptr; }
    bool IsThisObj() const override { return true; }
};

namespace sref_detail {
// Link types of one chain of single inheritance may share blocks.
template <class To, class From>
inline constexpr bool kUpcast = std::is_base_of_v<std::remove_cv_t<To>, std::remove_cv_t<From>> &&
                                (std::is_const_v<To> || !std::is_const_v<From>);
}  // namespace sref_detail

// Tag for the constructor of an own link.
struct SThisLinkTag {
    explicit SThisLinkTag() = default;
};
inline constexpr SThisLinkTag kThisLink{};

// Weak link. Empty, or one holder of a block; reads the block's object.
template <class T>
class SSlave {
    template <class U>
    friend class SSlave;

public:
    SSlave() noexcept = default;
    SSlave(const SSlave& src) : m_ref(src.m_ref) {
        if (m_ref != nullptr)
            m_ref->AddHolder();
    }
    template <class U, std::enable_if_t<sref_detail::kUpcast<T, U>, int> = 0>
    SSlave(const SSlave<U>& src) : m_ref(src.m_ref) {
        if (m_ref != nullptr)
            m_ref->AddHolder();
    }
    // A weak link to the object, made from its own link.
    explicit SSlave(const T& obj) { *this = obj; }
    explicit SSlave(const T* obj) { *this = obj; }

    virtual ~SSlave() { SSlave::ReleaseFromRef(); }

    // Weak release in the weak link, owning release in the owning link;
    // afterwards the link is empty.
    virtual void ReleaseFromRef() {
        if (SRefCounterBase* ref = Detach())
            ref->DropHolder();
    }

    SSlave& operator=(const SSlave& src) {
        AssignRef(src.m_ref);
        return *this;
    }
    template <class U, std::enable_if_t<sref_detail::kUpcast<T, U>, int> = 0>
    SSlave& operator=(const SSlave<U>& src) {
        AssignRef(src.m_ref);
        return *this;
    }
    // Takes the object's own link (its ThisSLC); an object without one leaves
    // this link empty.
    SSlave& operator=(const T& obj) {
        AssignRef(OwnRef(obj));
        return *this;
    }
    SSlave& operator=(const T* obj) {
        if (obj == nullptr)
            ReleaseFromRef();
        else
            AssignRef(OwnRef(*obj));
        return *this;
    }
    SSlave& operator=(std::nullptr_t) {
        ReleaseFromRef();
        return *this;
    }
    template <class U>
    SSlave& operator=(const SObject<U>& owner) {
        return *this = static_cast<const T*>(owner.Get());
    }

    // Puts an object into the link: into its block when it has one (a previous
    // object is not deleted and every link on the block sees the new one), or
    // into a new plain block. A null object on an empty link gives an empty
    // block that other links can share before an object is put in.
    void MoveObj(T* obj) {
        if (m_ref != nullptr)
            m_ref->AllocObjRaw(SRefCounter<T>::ToRaw(obj));
        else
            m_ref = new SRefCounter<T>(obj, 0);
    }

    // Points two links at one block; a live target wins, else a's block.
    // False only when both have different live targets (nothing changes then).
    static bool UnifyLegacy(SSlave& a, SSlave& b) {
        if (a.m_ref == nullptr && b.m_ref == nullptr) {
            SRefCounterBase* ref = new SRefCounter<T>(nullptr, 1);
            a.m_ref = ref;
            b.m_ref = ref;
            return true;
        }
        const bool liveA = a.Get() != nullptr;
        const bool liveB = b.Get() != nullptr;
        if (liveA && liveB)
            return a.Get() == b.Get();
        if (liveB) {
            a = b;
            return true;
        }
        if (a.m_ref != nullptr) {
            b = a;
            return true;
        }
        a = b;
        return true;
    }

    T* Get() const { return m_ref != nullptr ? static_cast<T*>(m_ref->ObjRaw()) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // No live target.
    bool IsNull() const { return Get() == nullptr; }
    // No block.
    bool IsEmpty() const { return m_ref == nullptr; }

    // The shared block; two links are the same link when they share it.
    SRefCounterBase* Ref() const { return m_ref; }
    bool IsSameRef(const SRefCounterBase* ref) const { return m_ref == ref; }
    template <class U>
    bool operator==(const SSlave<U>& other) const {
        return m_ref == other.m_ref;
    }

    // Shares src's block although src is declared for a base class: the
    // caller knows that the target is of this link's class.
    template <class U>
    void AssignCast(const SSlave<U>& src) {
        static_assert(std::is_base_of_v<std::remove_cv_t<U>, std::remove_cv_t<T>> ||
                          std::is_base_of_v<std::remove_cv_t<T>, std::remove_cv_t<U>>,
                      "links share blocks only along one chain of inheritance");
        AssignRef(src.m_ref);
    }

    // Exchanges the raw blocks of two links without touching any count.
    void SwapRef(SSlave& other) noexcept { std::swap(m_ref, other.m_ref); }

protected:
    template <class O>
    static SRefCounterBase* OwnRef(const O& obj) {
        const auto* own = obj.ThisSLC();
        return own != nullptr ? own->Ref() : nullptr;
    }

    // Empties the link and hands its block to the caller, who still counts as
    // its holder until it lets go.
    SRefCounterBase* Detach() {
        SRefCounterBase* ref = m_ref;
        m_ref = nullptr;
        return ref;
    }

    // Lets go of a detached block as this kind of link does.
    virtual void ReleaseDetached(SRefCounterBase* ref) { ref->DropHolder(); }

    // Makes this link a holder of ref and then lets go of its old block the
    // way its kind does (an owning link destroys its old target). The link is
    // rewritten before the old target goes, so nothing touches the link after
    // a destruction that may have taken the link with it.
    void AssignRef(SRefCounterBase* ref) {
        if (ref == m_ref)
            return;
        if (ref != nullptr)
            ref->AddHolder();
        SRefCounterBase* old = m_ref;
        m_ref = ref;
        if (old != nullptr)
            ReleaseDetached(old);
    }

    SRefCounterBase* m_ref = nullptr;
};

// Weak link to a class further down the chain than the link it is made from.
// The caller knows that the target is of that class.
template <class T, class U>
SSlave<T> SlaveCast(const SSlave<U>& src) {
    SSlave<T> out;
    out.AssignCast(src);
    return out;
}

// Owning link. Its release destroys the target of a plain block and only
// forgets the target of a this-block; other links on the block then read null.
template <class T>
class SMaster : public SSlave<T> {
public:
    SMaster() noexcept = default;
    // The own link of the object under construction: a fresh this-block.
    SMaster(SThisLinkTag, T* self) { AllocThis(self); }
    // Owning links are made empty or as own links and get their target through
    // MoveObj or assignment; a copied own link would follow its source.
    SMaster(const SMaster&) = delete;

    ~SMaster() override { SMaster::ReleaseFromRef(); }

    // The link is emptied before the target goes but stays a holder of the
    // block until the destruction is over, so the block survives whatever
    // links the destruction drops. The link itself is not touched again: in a
    // chain it may belong to an element that the destruction takes along.
    void ReleaseFromRef() override {
        if (SRefCounterBase* ref = this->Detach())
            ReleaseDetached(ref);
    }

    // Sets up the own link of self: releases what the link held, then makes a
    // new this-block whose only holder is this link.
    void AllocThis(T* self) {
        ReleaseFromRef();
        this->m_ref = new ThisRefCounter<T>(self);
    }

    SMaster& operator=(const SMaster& src) {
        this->AssignRef(src.m_ref);
        return *this;
    }

protected:
    void ReleaseDetached(SRefCounterBase* ref) override {
        ref->ResetObj();
        ref->DropHolder();
    }

public:
    template <class U>
    SMaster& operator=(U&& src) {
        SSlave<T>::operator=(std::forward<U>(src));
        return *this;
    }
};

// Sole owner: the one and only owner of its object; copies build a new object.
template <class T>
class SObject {
public:
    SObject() noexcept = default;
    explicit SObject(T* obj) noexcept : m_obj(obj) {}
    SObject(const SObject& src) { CopyObj(src); }
    SObject(SObject&& src) noexcept : m_obj(src.m_obj) { src.m_obj = nullptr; }
    virtual ~SObject() { ResetObj(); }

    SObject& operator=(const SObject& src) {
        if (&src != this)
            CopyObj(src);
        return *this;
    }
    SObject& operator=(SObject&& src) noexcept {
        if (&src != this) {
            ResetObj();
            m_obj = src.m_obj;
            src.m_obj = nullptr;
        }
        return *this;
    }

    // Hands an object over; the owner owns it from then on. An object held
    // before is deleted.
    void MoveObj(T* obj) {
        if (obj == m_obj)
            return;
        ResetObj();
        m_obj = obj;
    }
    // Gives the object up without deleting it; the caller owns it.
    T* ExcludeObj() noexcept {
        T* obj = m_obj;
        m_obj = nullptr;
        return obj;
    }
    // Deletes the object, then clears the pointer.
    void ResetObj() {
        if (m_obj != nullptr) {
            delete m_obj;
            m_obj = nullptr;
        }
    }
    // Replaces the object by a copy of src's, built with T's copy constructor.
    void CopyObj(const SObject& src) {
        ResetObj();
        if (src.m_obj != nullptr)
            m_obj = new T(*src.m_obj);
    }

    const T* Get() const { return m_obj; }
    T* GetM() { return m_obj; }
    T* GetM() const { return m_obj; }
    T* operator->() const { return m_obj; }
    T& operator*() const { return *m_obj; }
    bool IsNull() const { return m_obj == nullptr; }

private:
    T* m_obj = nullptr;
};

// Chains of elements that own their neighbours. T provides two owning links,
// prev and next. Each element has one plain block, shared by its
// predecessor's next, its successor's prev and, for the first element, the
// head. Re-pointing a chain link uses the weak release first, so that the
// old target survives.

template <class T>
inline void PREV_NEXT_WeakRelease(SMaster<T>& link) {
    link.SSlave<T>::ReleaseFromRef();
}

// Makes obj the first element of the chain held by first; a closed chain
// becomes a ring of one. The head has no live target and obj's links are
// empty.
template <class T>
SMaster<T>& PREV_NEXT_ConnectFirst(SMaster<T>& first, T* obj, bool closed) {
    first.MoveObj(obj);
    if (closed) {
        obj->prev = first;
        obj->next = first;
    }
    return first;
}

// Inserts obj directly after at's target; returns the link that now holds
// obj (the target's next).
template <class T>
SMaster<T>& PREV_NEXT_ConnectNext(const SSlave<T>& at, T* obj) {
    const SSlave<T> cur(at);  // at may be one of the links rewritten below
    SMaster<T>& cn = cur.Get()->next;
    if (!cn.IsEmpty())
        cn.SwapRef(obj->next);
    cn.MoveObj(obj);
    obj->prev = cur;
    T* n = obj->next.Get();
    if (n != nullptr && !(n->prev == cn)) {
        PREV_NEXT_WeakRelease(n->prev);
        n->prev = cn;
    }
    return cn;
}

// Mirror of PREV_NEXT_ConnectNext: inserts obj directly before at's target
// and returns the target's prev. Before the first element of an open chain
// obj becomes the new first element; moving the head is the caller's.
template <class T>
SMaster<T>& PREV_NEXT_ConnectPrev(const SSlave<T>& at, T* obj) {
    const SSlave<T> cur(at);
    SMaster<T>& cp = cur.Get()->prev;
    if (!cp.IsEmpty())
        cp.SwapRef(obj->prev);
    cp.MoveObj(obj);
    obj->next = cur;
    T* p = obj->prev.Get();
    if (p != nullptr && !(p->next == cp)) {
        PREV_NEXT_WeakRelease(p->next);
        p->next = cp;
    }
    return cp;
}

// Destroys link's target alone and joins its neighbours. link keeps the dead
// block unless it was a neighbour's link re-pointed here; in an open chain
// the caller keeps a link to the successor of a removed first element.
template <class T>
void PREV_NEXT_RemoveObj(const SSlave<T>& link) {
    SSlave<T> holdObj(link);
    T* obj = holdObj.Get();
    if (obj == nullptr)
        return;
    SSlave<T> holdP, holdN;
    T* p = obj->prev.Get();
    T* n = obj->next.Get();
    if (p != nullptr)
        holdP = obj->prev;
    if (n != nullptr)
        holdN = obj->next;
    if (p != nullptr)
        PREV_NEXT_WeakRelease(p->next);
    if (n != nullptr)
        PREV_NEXT_WeakRelease(n->prev);
    if (p != nullptr && n != nullptr) {
        p->next = holdN;
        n->prev = holdP;
    }
    PREV_NEXT_WeakRelease(obj->prev);
    PREV_NEXT_WeakRelease(obj->next);
    holdObj.Ref()->ResetObj();
    holdN.ReleaseFromRef();
    holdP.ReleaseFromRef();
    holdObj.ReleaseFromRef();
}
