// clSpriteFont: one text in a bitmap font, drawn as one sprite entry per
// character. The text is stored decoded (and, on request, in full width);
// it is placed by an anchor and an alignment datum and scaled about the
// anchor. It can also stand in for a picture of an animation.
#pragma once

#include <string>

#include "common/SpriteAnimeReplace.h"
#include "common/SpriteFontTable.h"
#include "common/SpriteManager.h"

template <class T>
struct teRect {
    T leftTop, rightBottom;
};
struct stFontPoint {
    float x, y;
};

class clSpriteFont : public clSpriteAnimeReplace {
public:
    explicit clSpriteFont(clSpriteManager* manager = nullptr);

    void setFontType(FONT_ID font);  // outside 0..7: font 0
    void setString(const std::string& utf8, bool fullWidth);
    void setString(const std::wstring& text, bool fullWidth);
    void setDatrums(DATRUMS_ID d) { datum = d; }
    void setFontPosition(float column, float row);
    void setPosition(float x, float y) override;
    void setZ(float z) override { position[2] = z; }
    void setScale(float x, float y) override;
    void setPitch(int p) { pitch = p; }
    void setModulateColor(float r, float g, float b, float a);
    void setOffsetColor(float r, float g, float b, float a);
    void setColorTransform(int mulR, int mulG, int mulB, int mulA, int addR, int addG, int addB,
                           int addA) override;
    void getStartPosition(float* x, float* y, float* anchorX, float* anchorY) const;
    void updateSize();
    // The page and texture rectangle of one character; false when it has none.
    static bool getUVData(int* image, teRect<stFontPoint>* rect, uint32_t code, FONT_ID font);
    void update() {}
    void draw();

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    const std::u32string& getText() const { return text; }

    clSpriteManager* manager;
    std::u32string text;
    FONT_ID font = 0;
    DATRUMS_ID datum = 0;
    int pitch = 0;
    int width = 0;
    int height = 0;
    float position[3] = {0, 0, 0};
    float scale[2] = {1, 1};
    float modulateColor[4] = {1, 1, 1, 1};
    float offsetColor[4] = {0, 0, 0, 0};
    float stereoVisualZ = 0.0f;
    clSpriteManager::em2DLayerId layer = nsSpriteLayer::LAYER_FREE;

private:
    void append(uint32_t c, bool fullWidth);
};
