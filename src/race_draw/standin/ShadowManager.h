// Stand-in of the car shadow manager (replaced by the effects issue): records
// what it is asked and draws nothing.
#pragma once

#include "common/Matrix.h"
#include "common/Singleton.h"
#include "common/Vector.h"

// Pairs a manager that numbers shadows with small handles that name one by manager pointer and
// slot. CreateShadow fills in both, while a default handle has a null manager and slot -1, which
// IsEmpty reports as empty. Copying a handle copies only these two values.
class clShadowManager;

class clShadowHandle {
public:
    clShadowHandle() = default;
    clShadowHandle(clShadowManager* manager, int slot) : m_manager(manager), m_slot(slot) {}

    void SetDrawFlag(bool on);
    void SetMatrix(const clMatrix44f& m);
    void SetPolygonDraw(bool on);
    void SetPolyScale(float x, float y);
    void SetStencilDraw(bool on);
    bool IsEmpty() const { return m_slot < 0; }
    clShadowManager* GetManager() const { return m_manager; }

private:
    // Not owned, and not cleared when the manager is deleted, so the pointer must not be followed
    // after that.
    clShadowManager* m_manager = nullptr;
    int m_slot = -1;
};

enum emShadowType : int { SHADOW_TYPE_0 = 0 };

class clShadowManager : public teSingleton<clShadowManager> {
public:
    clShadowManager(emShadowType type, unsigned int size, bool flag);
    ~clShadowManager();
    clShadowManager(const clShadowManager&) = delete;
    clShadowManager& operator=(const clShadowManager&) = delete;

    clShadowHandle CreateShadow(const char* name);
    void ReleaseShadowAll();
    void SetLightVector(int index, const clVector3f& v);  // the index is ignored
    const clVector3f& GetLightVector() const { return m_light; }
    void Draw();

private:
    clVector3f m_light;
    int m_next = 0;
};
