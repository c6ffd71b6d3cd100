// What drawing needs of the layers above it. Each interface is implemented up
// there and registered by its owner while it exists, so this library links
// nothing above it:
// - clDrawLights: the light sets (the system's light control). Without one,
//   light set 0 and no light state.
// - clDrawEnvironment: the global environment map (the system's graphics).
//   Without one, none.
// - clDrawKeepAlive: what a long model or texture load keeps served (the
//   application: coins, sound, the link). Without one, nothing.
// - clDrawShadowBind: the shadow-map binding of shadow-receiving materials
//   (the car shadow manager). Without one, identity matrices.
#pragma once

#include "common/Matrix.h"

class clDrawLights {
public:
    enum { SET_COUNT = 4 };
    virtual ~clDrawLights() = default;
    virtual int getCurrent() const = 0;
    virtual void setCurrent(int set) = 0;  // ignored outside 0..SET_COUNT-1
    virtual void setup() = 0;              // the current set into the render state
    static clDrawLights* get() { return sm_current; }
    static void set(clDrawLights* lights) { sm_current = lights; }

private:
    static inline clDrawLights* sm_current = nullptr;
};

class clDrawEnvironment {
public:
    virtual ~clDrawEnvironment() = default;
    virtual unsigned getEnvironmentTexture() const = 0;  // GL texture, 0 for none
    static const clDrawEnvironment* get() { return sm_current; }
    static void set(const clDrawEnvironment* env) { sm_current = env; }

private:
    static inline const clDrawEnvironment* sm_current = nullptr;
};

class clDrawKeepAlive {
public:
    virtual ~clDrawKeepAlive() = default;
    virtual void SyncSystems() = 0;
    static clDrawKeepAlive* get() { return sm_current; }
    static void set(clDrawKeepAlive* keep) { sm_current = keep; }

private:
    static inline clDrawKeepAlive* sm_current = nullptr;
};

class clDrawShadowBind {
public:
    virtual ~clDrawShadowBind() = default;
    // Each output is skipped when null.
    virtual void GetBindData(int* texture, clMatrix44f* textureMatrix, clMatrix44f* lightMatrix) const = 0;
    static const clDrawShadowBind* get() { return sm_current; }
    static void set(const clDrawShadowBind* bind) { sm_current = bind; }

private:
    static inline const clDrawShadowBind* sm_current = nullptr;
};
