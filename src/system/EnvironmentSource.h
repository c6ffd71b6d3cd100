// What the graphics object asks for the models' global environment map while
// a scene keeps its own: the effect hub registers itself here while it
// exists (it lives in a library above this one). Without a source the map is
// the graphics object's own main target.
#pragma once

class clEnvironmentSource {
public:
    virtual ~clEnvironmentSource() = default;
    virtual unsigned getEnvironmentTexture() const = 0;  // GL texture, 0 for none
    static const clEnvironmentSource* get() { return sm_current; }
    static void set(const clEnvironmentSource* source) { sm_current = source; }
    // Clears the registration only when it is still this source's.
    static void release(const clEnvironmentSource* source) {
        if (sm_current == source) sm_current = nullptr;
    }

private:
    static inline const clEnvironmentSource* sm_current = nullptr;
};
