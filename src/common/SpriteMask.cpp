/*
 * Turns two animated placements into one masked quad per frame. update() steps both animations and
 * draws them, which leaves each one's placement in its receiver box; entry() then reads those
 * boxes, builds a matrix entry with mask coordinates and hands it to a sprite manager. init() must
 * come first, since until then entry() returns false. The boxes are shared by pointer, so the mask
 * sees each update without being told.
 */
#include "common/SpriteMask.h"

#include <cstring>

#include "common/ImageResourceManager.h"
#include "common/SpriteAnimeDummyBox.h"
#include "common/SpriteManager.h"
#include "common/SpriteMaskAnimeSimple.h"
#include "common/SpriteMatrixEntry.h"
#include "graphics/GL.h"
#include "graphics/RenderState.h"

// Scale is taken from the diagonal alone, so a rotated or sheared matrix is fully kept only in
// matrix. The two setters below leave matrix untouched, and clSpriteMask::entry reads matrix, not
// position or scale.
void clSpriteAnimeDummyBox::setMatrix(const float* m) {
    std::memcpy(matrix, m, sizeof matrix);
    position[0] = m[2];
    position[1] = m[5];
    scale[0] = m[0];
    scale[1] = m[4];
}

void clSpriteAnimeDummyBox::setScale(float x, float y) {
    scale[0] = x;
    scale[1] = y;
}

void clSpriteAnimeDummyBox::setPosition(float x, float y) {
    position[0] = x;
    position[1] = y;
}

void clSpriteAnimeDummyBox::setColorTransform(int mulR, int mulG, int mulB, int mulA, int addR, int addG,
                                              int addB, int addA) {
    const int v[8] = {mulR, mulG, mulB, mulA, addR, addG, addB, addA};
    std::memcpy(colorTransform, v, sizeof colorTransform);
}

// Keeps the box pointers without owning them; both boxes must outlive this mask.
void clSpriteMask::init(int image_, int maskImage_, const clSpriteAnimeDummyBox* imageBox_,
                        const clSpriteAnimeDummyBox* maskBox_) {
    image = image_;
    maskImage = maskImage_;
    imageBox = imageBox_;
    maskBox = maskBox_;
    enabled = true;
}

namespace {

const float kNoSize[2] = {0, 0};

// Yields 0 x 0 rather than null, so callers can index the result unchecked.
const float* SizeOf(int id) {
    const clImageResourceManager* m = clImageResourceManager::getInstance();
    const float* s = m ? m->getSize(id) : nullptr;
    return s ? s : kNoSize;
}

// A box's matrix (m00, m01, tx, m10, m11, ty) applied to (x, y).
void Map(const float* m, float x, float y, float* out) {
    out[0] = m[0] * x + m[1] * y + m[2];
    out[1] = m[3] * x + m[4] * y + m[5];
}

}  // namespace

bool clSpriteMask::entry(clSpriteManager* manager) {
    if (!enabled || !imageBox || !maskBox) return false;
    if (!manager) manager = clSpriteManager::getDefault();
    if (!manager) return false;
    clSpriteMatrixEntry e(image);
    e.maskImage = maskImage;
    const float* im = imageBox->matrix;
    // The box stores its translation at 2 and 5, the entry at 4 and 5, hence the reordering.
    const float mat[6] = {im[0], im[1], im[3], im[4], im[2], im[5]};
    std::memcpy(e.matrix, mat, sizeof mat);
    for (int i = 0; i < 4; ++i) {
        // 256 stands for 1.0, so 128 gives 0.5.
        e.modulateColor[i] = imageBox->colorTransform[i] / 256.0f;
        e.offsetColor[i] = imageBox->colorTransform[4 + i] / 256.0f;
    }
    const float* s1 = SizeOf(image);
    const float* s2 = SizeOf(maskImage);
    const float pc[4][2] = {{0, 0}, {s1[0], 0}, {s1[0], s1[1]}, {0, s1[1]}};
    const float qc[4][2] = {{0, 0}, {s2[0], 0}, {s2[0], s2[1]}, {0, s2[1]}};
    const float* mm = maskBox->matrix;
    const float a = mm[0], b = mm[1], c = mm[3], d = mm[4];
    const float extra[4][2] = {{0, 0}, {a, c}, {a + b, c + d}, {b, d}};
    // Mask coordinates come from the distance between matching corners in mask sizes, plus the
    // mask's own unit corner. With a 100 wide picture at x 10 and an unscaled 200 wide mask at x
    // 0, the right corner gives (110 - 200) / 200 + 1 = 0.55.
    for (int i = 0; i < 4; ++i) {
        float p[2], q[2];
        Map(im, pc[i][0], pc[i][1], p);
        Map(mm, qc[i][0], qc[i][1], q);
        // A mask without size places nothing sensible; keep its corners at 0.
        const float dx = s2[0] > 0 ? (p[0] - q[0]) / s2[0] : 0.0f;
        const float dy = s2[1] > 0 ? (p[1] - q[1]) / s2[1] : 0.0f;
        e.maskUv[i][0] = dx + extra[i][0];
        e.maskUv[i][1] = dy + extra[i][1];
    }
    return manager->entry(e);
}

clSpriteMaskAnimeSimple::clSpriteMaskAnimeSimple() : mask(new clSpriteMask) {}

void clSpriteMaskAnimeSimple::init(int imageAnimeIndex, int maskAnimeIndex, int image, int maskImage) {
    enabled = true;
    imageAnime.setAnime(imageAnimeIndex, 6, 0, 0, 1);
    maskAnime.setAnime(maskAnimeIndex, 6, 0, 0, 1);
    imageAnime.setImageReplace(image, &imageBox);
    maskAnime.setImageReplace(maskImage, &maskBox);
    // The mask now points into this object, which must therefore stay at its address.
    mask->init(image, maskImage, &imageBox, &maskBox);
    if (clImageResourceManager* m = clImageResourceManager::getInstance()) {
        m->load(image, false);
        m->load(maskImage, false);
        // Clamping matters because mask coordinates can leave 0 to 1 where the picture reaches
        // past the mask; repeating would show the mask again there.
        const int tex = m->getTextureHandle(maskImage);
        clRenderState* rs = clRenderState::getInstance();
        if (tex > 0 && rs) {
            rs->SetTexParameter(tex, GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            rs->SetTexParameter(tex, GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
    }
}

void clSpriteMaskAnimeSimple::update() {
    imageAnime.update();
    maskAnime.update();
    imageAnime.draw(false);
    maskAnime.draw(false);
}

bool clSpriteMaskAnimeSimple::entry(clSpriteManager* manager) { return enabled && mask->entry(manager); }
