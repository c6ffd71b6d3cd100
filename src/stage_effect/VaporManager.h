// clVaporManager: up to 16 vapour ribbons streaming behind fast cars, each a
// ring of points fed with cross-sections every frame, aged once per frame
// and drawn additively in one triangle strip after the tyre marks. Owners
// hold a ribbon through a handle that every operation checks first.
#pragma once

#include <memory>
#include <vector>

#include "common/Matrix.h"
#include "common/Vector.h"

class clCarDispInterface;

class clVapor {
public:
    struct stVertexData {
        float position[3] = {0, 0, 0};
        float u = 0, v = 0;
        float alpha = 0, alphaTarget = 0;
        bool live = false;
        int age = 0;
    };

    clVapor(int count, const clCarDispInterface* car, bool thin, int entry);
    void AddData(float opacity, const clMatrix44f& m, float side, float angle, float fade);
    bool Update();
    void Draw();  // into the strip the manager has begun

    const stVertexData& At(int offset) const;  // offset 0: the newest point
    stVertexData& At(int offset);

    int count;
    bool added = true;
    bool drawFlag = true;
    bool thin;
    std::vector<stVertexData> points;
    int cursor = 0;
    int lastIndex = 0;
    float halfWidth;
    bool cullFlag = false;
    float color[3];
    std::vector<float> fadeSteps;
    unsigned serial = 0;  // its creation's number, told apart from a later ribbon at the same address
};

struct clVaporHandle {
    clVaporHandle() = default;
    clVaporHandle(clVapor* o, int s, unsigned k = 0) : object(o), slot(s), serial(k) {}

    void SetDrawFlag(bool on) const;
    // Only opacity, m, side, angle and fade are used.
    void AddData(float opacity, const clMatrix44f& m, const clMatrix44f& m2, int index, const clVector3f& position,
                 float side, float angle, float fade) const;

    clVapor* object = nullptr;
    int slot = -1;
    unsigned serial = 0;  // 0: the pointer alone is compared
};

class clVaporManager {
public:
    enum { SLOT_COUNT = 16 };
    static constexpr const char* TEXTURE_FILE = "data/model/effect/vapor/ef_smoke_w_uvs01.dds";

    clVaporManager();
    ~clVaporManager();
    clVaporManager(const clVaporManager&) = delete;
    clVaporManager& operator=(const clVaporManager&) = delete;

    // A ring needs room for a pair: a count below 2 gives the empty handle.
    clVaporHandle CreateVapor(int count, const clCarDispInterface* car, bool thin, int entry);
    // Frees the ribbon only while the handle is live.
    void ReleaseVapor(clVaporHandle* handle);
    bool IsLive(const clVaporHandle& handle) const;
    void Update();
    void Draw();

    int GetTextureSlot() const;
    clVapor* GetVapor(int slot) const;

    bool cullFlag = false;
    bool drawEnabled = true;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
