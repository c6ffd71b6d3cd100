// teSingleton: one static instance pointer per singleton class, set by the
// class's constructor and cleared by its destructor. Singletons are created in
// start-up order and destroyed in reverse, so nothing here allocates.
//
// The base keeps a pointer to itself: while the base is being constructed or
// destroyed the object is not yet (or no longer) a T, so it is converted to T
// only when a caller asks for it.
#pragma once

template <class T>
class teSingleton {
public:
    static T* getInstance() { return sm_instance ? static_cast<T*>(sm_instance) : nullptr; }
    // Whether one exists, for callers that see only a declaration of T.
    static bool hasInstance() { return sm_instance != nullptr; }

protected:
    teSingleton() { sm_instance = this; }
    ~teSingleton() {
        if (sm_instance == this) sm_instance = nullptr;
    }
    teSingleton(const teSingleton&) = delete;
    teSingleton& operator=(const teSingleton&) = delete;

private:
    static inline teSingleton* sm_instance = nullptr;
};
