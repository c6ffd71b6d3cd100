// clParticle: one particle of a particle record in time: its start wait and
// life, its three transform tracks, its colour along the record's colour keys
// and its quad's texture corners (fixed, scrolling or stepped by animation
// keys). A particle object reuses one for many particles.
//
// Each particle draws its colour keys into a block of its own (setColorTable),
// so particles of different records keep their own colours. A start leaves
// nothing of the previous use: mode-0 corners cover the whole texture, the
// packed colour is the first key's (opaque white without keys) and keyed
// tracks start without acceleration.
#pragma once

#include <cstdint>

#include "particle/XclTrack.h"

// What the renderer reads of a particle.
struct stXCLParticleDrawParam {
    clVector2f texCoord[4];
    xclVector3 position;
    xclVector3 scale;
    xclVector3 rotation;  // degrees
    uint32_t color;       // 0xAARRGGBB
};

class clParticle : public clXclTrackSet {
public:
    enum { STATE_WAIT = 0, STATE_ACTIVE = 1, STATE_DEAD = 2 };

    clParticle();
    ~clParticle() { m_Alive = false; }

    // The particle's colour block: room for `capacity` keys; keys beyond it are not drawn.
    void setColorTable(xclColor* table, int capacity) {
        m_pColorTable = table;
        m_ColorTableSize = capacity;
    }
    // image: the fixed-up image that holds the record's arrays.
    void initialize(const stXCLParticleLoadParam* param, unsigned int width, unsigned int height,
                    const stXCLBinaryData* image);
    void initializeParam();
    void cleanup() { m_Alive = false; }
    void exec(float dt);
    int getState() const { return m_State; }
    bool isAlive() const { return m_Alive; }
    // out = (S_p x Lm) x R_p x T_p.
    void getLoaclMatrix(xclMatrix& out, const xclMatrix& parent);
    void getDrawParam(stXCLParticleDrawParam& out) const;

    void makeColorKeyFrame();
    void changeColorKeyFrame();
    void initializeParamTexture();
    void updateTexture(float dt);
    void scrollTexture(float dt);
    void makeAnimationKeyFrame();
    void changeAnimKeyFrame();

    void initializeParamTransfer();
    void initializeParamScale();
    void initializeParamRotate();
    void makeTransformKeyFrame();
    void makeTransformKeyFrame2();

    clVector2f m_TexCoord[4];
    uint32_t m_PackedColor = 0xFFFFFFFFu;
    xclColor m_Color;
    xclColor m_ColorRate;
    float m_TextureWidth = 1, m_TextureHeight = 1;  // pixels, at least 1
    int32_t m_State = 0;
    int32_t m_ColorKeyIndex = 0;
    int32_t m_AnimKeyIndex = 0;
    const stXCLParticleLoadParam* m_pParam = nullptr;

private:
    void setRect(float x, float y, float w, float h);  // pixels
    void setCorners(float u, float v, float du, float dv);
    int colorKeyCount() const;

    xclColor* m_pColorTable = nullptr;
    int m_ColorTableSize = 0;
    bool m_Alive = false;
};
