// clBlackMarkManager: the dark marks tyres leave on the road. Each mark is a
// ring of vertex pairs that grows by one pair per frame while a tyre slides,
// drawn as textured triangle strips subtracted from the picture. 32 normal
// strips stay until their ring overwrites them; 32 nitro strips fade by
// themselves. Owners hold a strip through a handle that every operation
// checks first, so a handle whose strip is gone does nothing.
#pragma once

#include <memory>
#include <vector>

#include "common/Matrix.h"
#include "common/Vector.h"

extern const char* const TEXTURE_FILE;
extern const char* const NITRO_TEXTURE_FILE;

enum emBlackMarkAttr { BLACK_MARK_NORMAL = 0, BLACK_MARK_NITRO = 1 };

class clBlackMark {
public:
    struct stVertexData {
        float x = 0, y = 0, z = 0, u = 0, v = 0;
        float alpha = 0;  // 0 or below: invisible
    };

    explicit clBlackMark(int vertexCount);
    void AddData(float intensity, const clVector3f& position, const clMatrix44f& carMatrix, emBlackMarkAttr attr);
    void Update(float fade);
    void Draw() const;

    int vertexCount;
    bool drawFlag = true;
    std::vector<stVertexData> vertices;
    int writeIndex = 0;
    bool broken = true;
    unsigned serial = 0;  // its creation's number, told apart from a later strip at the same address
};

class clBlackMarkManager;

struct clBlackMarkHandle {
    clBlackMarkHandle() = default;
    clBlackMarkHandle(clBlackMark* s, int n, unsigned k = 0) : strip(s), slot(n), serial(k) {}
    void AddData(float intensity, const clVector3f& position, const clMatrix44f& carMatrix) const;
    void SetDrawFlag(bool on) const;

    clBlackMark* strip = nullptr;
    int slot = -1;
    unsigned serial = 0;  // 0: the pointer alone is compared
};

struct clNitroBlackMarkHandle {
    clNitroBlackMarkHandle() = default;
    clNitroBlackMarkHandle(clBlackMark* s, int n, unsigned k = 0) : strip(s), slot(n), serial(k) {}
    void AddData(float intensity, const clVector3f& position, const clMatrix44f& carMatrix) const;
    void SetDrawFlag(bool on) const;

    clBlackMark* strip = nullptr;
    int slot = -1;
    unsigned serial = 0;  // 0: the pointer alone is compared
};

class clBlackMarkManager {
public:
    enum { SLOT_COUNT = 32 };

    clBlackMarkManager();
    ~clBlackMarkManager();
    clBlackMarkManager(const clBlackMarkManager&) = delete;
    clBlackMarkManager& operator=(const clBlackMarkManager&) = delete;

    // A ring needs room for a pair: a count below 2 gives the empty handle.
    clBlackMarkHandle CreateBlackMark(int vertexCount);
    clNitroBlackMarkHandle CreateNitroBlackMark(int vertexCount);
    // Frees the strip only while the handle is live, so an old handle never
    // deletes another owner's strip.
    void ReleaseBlackMark(clBlackMarkHandle* handle);
    void ReleaseNitroBlackMark(clNitroBlackMarkHandle* handle);
    bool IsLive(const clBlackMarkHandle& handle) const;
    bool IsLive(const clNitroBlackMarkHandle& handle) const;

    void Update();
    void Draw();

    int GetTextureSlot(bool nitro) const;
    const clBlackMark* GetStrip(bool nitro, int slot) const;

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_pimpl;
};
