// clFiberManager: the 16 fiber slots and the pass that steps them. Once per
// frame Run() hands control to each live fiber in slot order and waits until it
// yields, so exactly one of the main thread and the fiber threads runs game code
// at a time. Ended fibers are marked in the next pass and reaped in the one after.
// CreateFiber<T>() is the start pattern every sequence start function uses.
#pragma once

#include <pthread.h>

#include <new>
#include <typeinfo>
#include <utility>

#include "common/Singleton.h"
#include "system/AppSystem.h"
#include "system/Fiber.h"
#include "system/FiberControl.h"

class clFiberManager : public teSingleton<clFiberManager> {
public:
    clFiberManager();
    // Reaps every slot still in use (live fibers are killed first).
    ~clFiberManager();

    void Run();
    void KillAll();
    int SearchFiberControl() const;  // first free slot, or -1
    void DestructFiber(int index);
    // Tear-down: every fiber still live is ended (as a kill from the main
    // thread would) and then reaped, in slot order; their draw entries go.
    void EndAllFibers();
    int GetMember() const;  // slots in use

    // Builds T in a free slot, starts its thread and returns once the thread is
    // parked before its first step. Null when no slot is free or the thread
    // cannot be started.
    template <class T, class... tArgs>
    T* CreateFiber(tArgs&&... args);

    template <class T>
    static void* Caller(void* slot);

    // Times a thread took over game code while another still ran it; stays 0.
    static int getOverlapCount();

    stFiberControl m_fiber[nsFiber::FIBER_MAX];
    clFiber* m_draw_fiber[nsFiber::FIBER_MAX];

private:
    bool prepareSlot(int index);
    bool startThread(stFiberControl& c, void* (*entry)(void*));
    void releaseSlot(stFiberControl& c);
    // Tells the device log, when there is one, which sequence is starting or ending.
    static void logSeqName(const char* typeName, const char* event);
    static bool threadCheckIn(stFiberControl* c);
    static void threadFinish(stFiberControl* c, bool ran);
    static clFiber* fiberOf(stFiberControl* c) {
        return std::launder(reinterpret_cast<clFiber*>(c->storage));
    }
};

template <class T, class... tArgs>
T* clFiberManager::CreateFiber(tArgs&&... args) {
    static_assert(sizeof(T) <= nsFiber::FIBER_STORAGE_SIZE, "sequence class does not fit a fiber slot");
    static_assert(alignof(T) <= nsFiber::FIBER_STORAGE_ALIGN,
                  "sequence class is over-aligned for a fiber slot");
    const int index = SearchFiberControl();
    if (index < 0 || !prepareSlot(index)) return nullptr;
    stFiberControl& c = m_fiber[index];
    logSeqName(typeid(T*).name(), "construct");
    T* fiber;
    try {
        fiber = new (c.storage) T(std::forward<tArgs>(args)...);
    } catch (...) {
        releaseSlot(c);
        throw;
    }
    // The slot's storage is read back as a clFiber: the base must sit at its start.
    static_cast<clFiber*>(fiber)->m_control = &c;
    if (static_cast<void*>(static_cast<clFiber*>(fiber)) != static_cast<void*>(c.storage) ||
        !startThread(c, &clFiberManager::Caller<T>)) {
        fiber->~T();
        releaseSlot(c);
        return nullptr;
    }
    return fiber;
}

template <class T>
void* clFiberManager::Caller(void* slot) {
    auto* c = static_cast<stFiberControl*>(slot);
    unsigned long id = static_cast<unsigned long>(pthread_self());
    nsThreadConf::SetThreadAffinity(nsThreadConf::THREAD_FIBER, &id);
    const bool run = threadCheckIn(c);
    if (run) std::launder(reinterpret_cast<T*>(c->storage))->Run(c->arg);
    threadFinish(c, run);
    return nullptr;
}
