// clSpriteAnimeReplace: what an animation places instead of one of its
// pictures (a text, a receiver box, another animation). The animation only
// reports where the picture would be; the object draws itself.
#pragma once

class clSpriteAnimeReplace {
public:
    virtual bool isMatrixType() const { return false; }
    // m00, m01, tx, m10, m11, ty
    virtual void setMatrix(const float*) {}
    virtual void setScale(float x, float y) = 0;
    virtual void setPosition(float x, float y) = 0;
    virtual void setZ(float z) = 0;
    virtual void setColorTransform(int mulR, int mulG, int mulB, int mulA, int addR, int addG, int addB,
                                   int addA) = 0;

protected:
    // Virtual so that an owner may delete an animation through any base it holds.
    virtual ~clSpriteAnimeReplace() = default;
};
