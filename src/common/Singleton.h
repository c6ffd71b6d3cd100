// teSingleton: one static instance pointer per singleton class, set by the
// class's constructor and cleared by its destructor. Singletons are created in
// start-up order and destroyed in reverse, so nothing here allocates.
#pragma once

template <class T>
class teSingleton {
public:
    static T* getInstance() { return sm_instance; }

protected:
    teSingleton() { sm_instance = static_cast<T*>(this); }
    ~teSingleton() {
        if (sm_instance == static_cast<T*>(this)) sm_instance = nullptr;
    }
    teSingleton(const teSingleton&) = delete;
    teSingleton& operator=(const teSingleton&) = delete;

private:
    static inline T* sm_instance = nullptr;
};
