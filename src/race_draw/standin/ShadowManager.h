// Stand-in for the car shadows until they exist: each handle's settings are
// kept in the manager and every call is logged; nothing is drawn.
#pragma once

#include <string>
#include <vector>

#include "common/Matrix.h"
#include "common/Singleton.h"

class clShadowManager;

class clShadowHandle {
public:
    clShadowHandle() = default;
    void SetDrawFlag(bool on);
    void SetMatrix(const clMatrix44f& m);
    void SetPolygonDraw(bool on);
    void SetPolyScale(float x, float y);
    void SetStencilDraw(bool on);
    bool IsValid() const { return m_index >= 0; }
    int GetIndex() const { return m_index; }

private:
    friend class clShadowManager;
    explicit clShadowHandle(int index) : m_index(index) {}
    int m_index = -1;
};

class clShadowManager : public teSingleton<clShadowManager> {
public:
    struct stShadow {
        bool draw = false, polygon = false, stencil = false;
        float scaleX = 1.0f, scaleY = 1.0f;
        clMatrix44f matrix;
    };

    clShadowManager(int type = 0, unsigned size = 512, bool flag = true);
    ~clShadowManager();

    clShadowHandle CreateShadow(const char* name);
    void Draw() {}
    void ReleaseShadowAll();

    // Null for a handle of no shadow.
    stShadow* Get(const clShadowHandle& h);
    std::vector<stShadow> m_shadows;
    std::vector<std::string> m_log;  // "SetDrawFlag 0 1": call, handle, values
};
