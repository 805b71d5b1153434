#pragma once

/// \file
/// The platform's owning pointer and its deleters.

#include "zavo/HostBuildCheck.h"

#include "zavo/HeaderPortability.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace zavo
{

ZAVO_BEGIN_INLINE_VTABLES
/// Destroys or forgets the object of one owning pointer. Code of whichever library made the
/// deleter, so that an object goes back through the release of the library that allocated it.
/// Its special members are protected, for the concrete deleters; DestroySelf() frees a
/// deleter, which is never destroyed through this interface.
class DeleterBase
{
public:
    /// Forgets the held object without destroying it.
    virtual void ReleaseObject() = 0;
    /// Destroys the held object, if any, with `delete`; then holds none.
    virtual void DestroyObject() = 0;
    /// Frees this deleter when it lives on the heap; otherwise does nothing.
    virtual void DestroySelf() = 0;
    /// Returns a new heap deleter for the same object type, holding no object.
    virtual DeleterBase* CreateEmpty() = 0;
    /// Returns true for a heap deleter, false for the shared static deleter.
    virtual bool IsHeapAllocated() const = 0;

protected:
    constexpr DeleterBase() noexcept = default;
    DeleterBase(const DeleterBase&) = default;
    DeleterBase& operator=(const DeleterBase&) = default;
    ~DeleterBase() = default;
};
ZAVO_END_INLINE_VTABLES

template <class T, class OnStaticStorage> class OwnerPtrDeleter;

/// With `OnStatic` false: a heap deleter, one per owned object. With `OnStatic` true: the
/// shared static deleter, which holds no object and is never freed. Made from nothing, a
/// deleter holds no object.
template <class T, bool OnStatic>
class OwnerPtrDeleter<T, std::integral_constant<bool, OnStatic>> final : public DeleterBase
{
public:
    constexpr OwnerPtrDeleter() noexcept = default;
    /// Makes a deleter that will destroy `object`.
    constexpr explicit OwnerPtrDeleter(T* object) noexcept : m_object(object) {}

    void ReleaseObject() override
    {
        // A host may call this on the shared static deleter from many threads at once; it
        // holds no object, so this never writes to it.
        if (m_object != nullptr)
        {
            m_object = nullptr;
        }
    }

    void DestroyObject() override
    {
        if (m_object != nullptr)
        {
            delete m_object;
            m_object = nullptr;
        }
    }

    void DestroySelf() override
    {
        if constexpr (!OnStatic)
        {
            delete this;
        }
    }

    DeleterBase* CreateEmpty() override
    {
        return new OwnerPtrDeleter<T, std::integral_constant<bool, false>>();
    }

    bool IsHeapAllocated() const override { return !OnStatic; }

    /// Returns the held object, or null.
    T* GetObject() const noexcept { return m_object; }

private:
    T* m_object = nullptr;
};

/// The type of the shared static deleter.
using SharedStaticDeleter = OwnerPtrDeleter<std::nullptr_t, std::integral_constant<bool, true>>;

namespace owner_ptr_detail
{
// One per library or program that uses owning pointers; constant-initialised, so it is
// usable before any dynamic initialisation runs and needs no teardown. Its constexpr
// constructor makes it so at every language level (a test checks that the constructor stays
// constexpr); constinit would say the same from C++20 on only, and clang warns of it there.
inline SharedStaticDeleter s_sharedStaticDeleter{};
} // namespace owner_ptr_detail

/// Returns the deleter of every owning pointer that holds no object.
inline DeleterBase* GetSharedStaticDeleter() noexcept
{
    return &owner_ptr_detail::s_sharedStaticDeleter;
}

/// Owning pointer: the object, then the deleter that destroys it. Made from nothing, it holds
/// no object, with the shared static deleter. Move-only, one owner per object: a move takes
/// the source's object and deleter and leaves the source holding none (assignment destroys the
/// held object first; moving a pointer onto itself changes nothing). Destroying it destroys
/// the held object, if any, through its deleter, which then frees itself.
template <class T> class OwnerPtr
{
public:
    OwnerPtr() noexcept = default;
    /// Makes a pointer that holds no object, as the default constructor does.
    OwnerPtr(std::nullptr_t) noexcept {} // NOLINT(google-explicit-constructor)

    /// Takes ownership of `object` with a new heap deleter of T. Should that allocation
    /// fail, `object` is destroyed and the exception passes on.
    explicit OwnerPtr(std::unique_ptr<T> object)
    {
        if (object != nullptr)
        {
            m_deleter = new OwnerPtrDeleter<T, std::integral_constant<bool, false>>(object.get());
            m_object = object.release();
        }
    }

    /// Takes ownership of `object` as the unique_ptr form does, from the call on, even if it
    /// throws.
    explicit OwnerPtr(T* object) : OwnerPtr(std::unique_ptr<T>(object)) {}

    /// Adopts `object` together with the deleter that will destroy it. Without an object it
    /// frees `deleter` at once (DestroySelf) and holds the shared static one, as after Reset.
    OwnerPtr(T* object, DeleterBase* deleter) noexcept : m_object(object), m_deleter(deleter)
    {
        if (object == nullptr)
        {
            if (deleter != nullptr)
            {
                deleter->DestroySelf();
            }
            m_deleter = GetSharedStaticDeleter();
        }
    }

    OwnerPtr(OwnerPtr&& source) noexcept { TakeFrom(source); }

    /// Converting move: takes the object, converted to T*, and its deleter; the source is
    /// left with no object and the shared static deleter.
    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    OwnerPtr(OwnerPtr<U>&& source) noexcept // NOLINT(google-explicit-constructor)
    {
        TakeFrom(source);
    }

    OwnerPtr& operator=(OwnerPtr&& source) noexcept
    {
        if (this != &source)
        {
            Reset();
            TakeFrom(source);
        }
        return *this;
    }

    OwnerPtr(const OwnerPtr&) = delete;
    OwnerPtr& operator=(const OwnerPtr&) = delete;
    ~OwnerPtr() { Destroy(); }

    /// Destroys the held object, if any, and holds none.
    void Reset() noexcept
    {
        Destroy();
        m_deleter = GetSharedStaticDeleter();
    }

    /// Returns the held object, or null; ownership stays here.
    T* Get() const noexcept { return m_object; }
    /// Returns the held object, which must not be null.
    T* operator->() const noexcept { return m_object; }
    /// Returns the held object, which must not be null.
    T& operator*() const noexcept { return *m_object; }
    /// Returns whether an object is held.
    explicit operator bool() const noexcept { return m_object != nullptr; }

    /// Returns the deleter: the object's own, or the shared static one when none is held; never
    /// null except after destruction.
    DeleterBase* GetDeleter() const noexcept { return m_deleter; }

private:
    template <class> friend class OwnerPtr;

    template <class U> void TakeFrom(OwnerPtr<U>& source) noexcept
    {
        m_object = source.m_object;
        m_deleter = source.m_deleter;
        source.m_object = nullptr;
        source.m_deleter = GetSharedStaticDeleter();
    }

    void Destroy() noexcept
    {
        if (m_object != nullptr)
        {
            m_deleter->DestroyObject();
            m_deleter->DestroySelf();
            m_object = nullptr;
            m_deleter = nullptr;
        }
    }

    T* m_object = nullptr;
    DeleterBase* m_deleter = GetSharedStaticDeleter();
};

} // namespace zavo
