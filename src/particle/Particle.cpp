/*
 * Plays one particle record: a start draws the life and the colour of the keys, and exec() then
 * moves the transform tracks, blends the colour and updates the texture corners until the life is
 * over. Colour and animation keys are placed as percentages of the drawn life, so a longer life
 * stretches them. The drawing side reads the result through getLoaclMatrix() and getDrawParam().
 * The colour table belongs to the caller and must be set before initialize() for the keys to take
 * effect.
 */
#include "particle/Particle.h"

#include <algorithm>

#include "common/Random.h"

namespace {
float R() { return Rand::GetFloat(0.0f, 1.0f); }

// A table colour's byte: truncated, low 8 bits; a float with no integer gives 0.
float LowByte(float v) {
    // NaN fails the comparison as well, so the cast below sees just values that fit an int. 300.7
    // becomes 300 and then 44; -1 becomes 255.
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0.0f;
    return static_cast<float>(static_cast<int>(v) & 255);
}

// A key at 25 in a life of 2 falls at 0.5.
float KeyTime(int32_t percent, float life) { return static_cast<float>(percent) * 0.01f * life; }

float TextureSize(unsigned int v) {
    // As a record's i32: below 1 counts as 1, so corners stay finite.
    const int32_t s = static_cast<int32_t>(v);
    return s < 1 ? 1.0f : static_cast<float>(s);
}
}  // namespace

clParticle::clParticle() {
    // The corner order is the one setCorners() keeps: first along u, then the same pair with v
    // advanced.
    m_TexCoord[0] = clVector2f(0, 0);
    m_TexCoord[1] = clVector2f(1, 0);
    m_TexCoord[2] = clVector2f(0, 1);
    m_TexCoord[3] = clVector2f(1, 1);
}

void clParticle::initialize(const stXCLParticleLoadParam* param, unsigned int width, unsigned int height,
                            const stXCLBinaryData* image) {
    m_pParam = param;
    m_pImage = image;
    // The sizes are set before initializeParam(), which already divides by them when it places the
    // texture rectangle.
    m_TextureWidth = TextureSize(width);
    m_TextureHeight = TextureSize(height);
    initializeParam();
    m_Alive = true;
}

int clParticle::colorKeyCount() const {
    // The smaller of the record's count and the table's size bounds the accesses to both arrays.
    // Without a table no key is used, and the particle stays white.
    return m_pParam ? std::min(m_pParam->colorKeyCount, m_pColorTable ? m_ColorTableSize : 0) : 0;
}

void clParticle::initializeParam() {
    if (!m_pParam) return;
    const stXCLParticleLoadParam& p = *m_pParam;
    m_Life = p.lifeMin + R() * (p.lifeMax - p.lifeMin) + p.lifeOffset;
    m_State = STATE_WAIT;
    m_Elapsed = 0;
    resetTrackState();
    m_ColorKeyIndex = m_AnimKeyIndex = 0;
    m_Wait = p.delay;
    initializeParamTransfer();
    initializeParamScale();
    initializeParamRotate();
    const int keys = colorKeyCount();
    const stXCLColorKey* ck = XclArray<stXCLColorKey>(m_pImage, p.colorKeys);
    for (int j = 0; j < keys; ++j) {
        float c[4];
        // The draw is made separately for the four channels and capped at 255: base 200, range 100
        // and a draw of 0.8 give 280, stored as 255. The result holds for the particle's whole
        // run.
        for (int k = 0; k < 4; ++k) c[k] = std::min(255.0f, ck[j].base[k] + ck[j].range[k] * R());
        // The record stores alpha first, then red, green and blue.
        m_pColorTable[j].a = c[0];
        m_pColorTable[j].r = c[1];
        m_pColorTable[j].g = c[2];
        m_pColorTable[j].b = c[3];
    }
    if (keys > 0) {
        // Needs the filled table and the drawn life, so it comes after both.
        changeColorKeyFrame();
    } else {
        // Without keys the colour stays opaque white, also once it is packed every step.
        m_Color = xclColor(1, 1, 1, 1);
        m_ColorRate = xclColor();
    }
    m_PackedColor = m_Color.packed();
    initializeParamTexture();
}

void clParticle::changeColorKeyFrame() {
    const int count = colorKeyCount();
    if (count == 0) return;
    const stXCLColorKey* ck = XclArray<stXCLColorKey>(m_pImage, m_pParam->colorKeys);
    const int i = m_ColorKeyIndex;
    const xclColor& cur = m_pColorTable[i];
    const bool more = i + 1 <= count - 1;
    // The last key has no successor and is paired with itself, which gives a span of 0 and a
    // colour that stands still.
    const xclColor& next = more ? m_pColorTable[i + 1] : cur;
    const float tCur = static_cast<float>(ck[i].time), tNext = more ? static_cast<float>(ck[i + 1].time) : tCur;
    // The colour is set to the key exactly, which drops the error built up by adding the rate step
    // by step.
    m_Color = xclColor(LowByte(cur.r), LowByte(cur.g), LowByte(cur.b), LowByte(cur.a)) * xclColor::kByte;
    const float span = (tNext - tCur) * 0.01f * m_Life;
    // With keys at 0 and 50 and a life of 2, the span is 50 x 0.01 x 2 = 1, so the whole
    // difference is covered in one second. Two keys at the same time also give 0, and the test
    // avoids dividing by it.
    m_ColorRate = span == 0.0f ? xclColor() : (next - cur) * xclColor::kByte / span;
}

void clParticle::makeColorKeyFrame() {
    const int count = colorKeyCount();
    if (m_ColorKeyIndex + 1 > count - 1) return;
    const stXCLColorKey* ck = XclArray<stXCLColorKey>(m_pImage, m_pParam->colorKeys);
    // A call moves on by one key at most, so keys skipped by a long step are caught up on the
    // following steps.
    if (activeTime() >= KeyTime(ck[m_ColorKeyIndex + 1].time, m_Life)) {
        ++m_ColorKeyIndex;
        changeColorKeyFrame();
    }
}

void clParticle::setRect(float x, float y, float w, float h) {
    // Turns texels into fractions of the texture: x = 64 in a texture 256 wide gives 0.25.
    setCorners(x / m_TextureWidth, y / m_TextureHeight, w / m_TextureWidth, h / m_TextureHeight);
}

void clParticle::setCorners(float u, float v, float du, float dv) {
    m_TexCoord[0] = clVector2f(u, v);
    m_TexCoord[1] = clVector2f(u + du, v);
    m_TexCoord[2] = clVector2f(u, v + dv);
    m_TexCoord[3] = clVector2f(u + du, v + dv);
}

void clParticle::initializeParamTexture() {
    const stXCLParticleLoadParam& p = *m_pParam;
    switch (p.textureMode) {
        case 0:
            setRect(0, 0, m_TextureWidth, m_TextureHeight);
            break;
        case 1:
            setRect(static_cast<float>(p.scrollStartX), static_cast<float>(p.scrollStartY),
                    static_cast<float>(p.textureWidth), static_cast<float>(p.textureHeight));
            break;
        case 2:
            // The check keeps changeAnimKeyFrame() from reading key 0 of an empty list.
            if (p.animKeyCount > 0) changeAnimKeyFrame();
            break;
        default:
            break;
    }
}

void clParticle::changeAnimKeyFrame() {
    const stXCLAnimKey& k = XclArray<stXCLAnimKey>(m_pImage, m_pParam->animKeys)[m_AnimKeyIndex];
    setRect(static_cast<float>(k.x), static_cast<float>(k.y), static_cast<float>(k.width),
            static_cast<float>(k.height));
}

void clParticle::scrollTexture(float dt) {
    const stXCLParticleLoadParam& p = *m_pParam;
    // Corner 0 carries the scroll position, and the other three are rebuilt from it, so the
    // rectangle keeps its size. A speed of 32 texels on a width of 128 moves u by 0.125 in half a
    // second. The position is not wrapped here.
    const float u = m_TexCoord[0].x + static_cast<float>(p.scrollSpeedX) * dt / m_TextureWidth;
    const float v = m_TexCoord[0].y + static_cast<float>(p.scrollSpeedY) * dt / m_TextureHeight;
    setCorners(u, v, static_cast<float>(p.textureWidth) / m_TextureWidth,
               static_cast<float>(p.textureHeight) / m_TextureHeight);
}

void clParticle::makeAnimationKeyFrame() {
    const stXCLParticleLoadParam& p = *m_pParam;
    // The last key's rectangle stays until the particle dies. Rectangles switch at once, with no
    // blending between keys.
    if (m_AnimKeyIndex + 1 > p.animKeyCount - 1) return;
    const stXCLAnimKey* keys = XclArray<stXCLAnimKey>(m_pImage, p.animKeys);
    if (activeTime() >= KeyTime(keys[m_AnimKeyIndex + 1].time, m_Life)) {
        ++m_AnimKeyIndex;
        changeAnimKeyFrame();
    }
}

void clParticle::updateTexture(float dt) {
    if (m_pParam->textureMode == 1)
        scrollTexture(dt);
    else if (m_pParam->textureMode == 2)
        makeAnimationKeyFrame();
}

void clParticle::initializeParamTransfer() { initTrack(m_pParam->translation, m_Transfer, TRACK_TRANSFER); }
void clParticle::initializeParamScale() { initTrack(m_pParam->scale, m_Scale, TRACK_SCALE); }
void clParticle::initializeParamRotate() { initTrack(m_pParam->rotation, m_Rotate, TRACK_ROTATE); }

void clParticle::makeTransformKeyFrame() {
    advanceKeys(m_pParam->translation, m_Transfer, TRACK_TRANSFER, false);
    advanceKeys(m_pParam->scale, m_Scale, TRACK_SCALE, false);
    advanceKeys(m_pParam->rotation, m_Rotate, TRACK_ROTATE, false);
}

void clParticle::makeTransformKeyFrame2() {
    advanceKeys(m_pParam->translation, m_Transfer, TRACK_TRANSFER, true);
    advanceKeys(m_pParam->scale, m_Scale, TRACK_SCALE, true);
    advanceKeys(m_pParam->rotation, m_Rotate, TRACK_ROTATE, true);
}

void clParticle::exec(float dt) {
    if (!m_pParam) return;
    // A dead particle just goes on counting time; its colour, tracks and texture stay as they
    // were.
    if (m_State == STATE_DEAD) {
        m_Elapsed += dt;
        return;
    }
    if (m_State == STATE_WAIT) {
        if (m_Elapsed >= m_Wait) {
            m_State = STATE_ACTIVE;
        } else {
            m_Elapsed += dt;
            return;
        }
    }
    makeTransformKeyFrame();
    makeTransformKeyFrame2();
    integrate(dt);
    m_Color += m_ColorRate * dt;
    // The colour is clamped before it is packed, since adding rate x dt can overshoot the next key
    // on a long step.
    m_Color.a = std::min(1.0f, std::max(0.0f, m_Color.a));
    m_Color.r = std::min(1.0f, std::max(0.0f, m_Color.r));
    m_Color.g = std::min(1.0f, std::max(0.0f, m_Color.g));
    m_Color.b = std::min(1.0f, std::max(0.0f, m_Color.b));
    // Packing comes before the key change, so the colour of a newly reached key shows from the
    // next step on, already moved by one step of its rate.
    m_PackedColor = m_Color.packed();
    makeColorKeyFrame();
    updateTexture(dt);
    m_Elapsed += dt;
    // The life is tested at the end, so even a life shorter than the wait gets one active step.
    // The wait counts towards the life, because m_Elapsed is not reset after it.
    if (m_Elapsed >= m_Life) m_State = STATE_DEAD;
}

void clParticle::getLoaclMatrix(xclMatrix& out, const xclMatrix& parent) {
    if (!m_pParam) {
        out = parent;
        return;
    }
    const stXCLParticleLoadParam& p = *m_pParam;
    stParentTerms t;
    localMatrix(out);
    parentTerms(parent, p.translation.follow != 0, p.scale.inherit != 0, p.scale.inheritOnce != 0,
                p.rotation.inherit != 0, p.rotation.inheritOnce != 0, t);
    if (t.scaled) scaleRows(out, t.scale);
    // The parent's rotation is multiplied after the local matrix, the reverse of clEmitter's
    // order; swapping the factors would change where rotated particles appear.
    if (t.rotated) out *= t.rotation;
    translateBy(out, t.translation);
}

void clParticle::getDrawParam(stXCLParticleDrawParam& out) const {
    for (int i = 0; i < 4; ++i) out.texCoord[i] = m_TexCoord[i];
    // These are the particle's own track values, without the parent's share, which goes into the
    // matrix from getLoaclMatrix().
    out.position = m_Transfer.value;
    out.scale = m_Scale.value;
    out.rotation = m_Rotate.value;
    out.color = m_PackedColor;
}
