/*
 * Plays an animation file: it gets the bytes, steps a frame counter through a range and turns the
 * shown frame's parts into sprite entries. The setAnime forms that take a file or bytes check the
 * frame table before start sets up range and clock; anime then moves the frame as the timer runs
 * out, and draw combines each part with the object's own transform and colours. A set bit among
 * the low eight flags makes anime, draw and the picture walk return at once. File bytes are either
 * locked in the file cache or owned by the object, and ownsData tells which release applies.
 */
#include "common/SpriteAnime.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/FileCacheManager.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/SpriteMatrixEntry.h"
#include "common/FrameRate.h"

float clSpriteAnime::default_stereo_visual_z_ = 0.0f;

namespace {

// Ids outside this range, 0 and 1 included, make draw skip the part.
bool DrawableImage(int id) { return id >= 2 && id <= 2340; }
// A part's id names a rectangle row as minus the row; tested before negating,
// so that a damaged id such as INT_MIN is never negated.
bool DrawableUvId(int id) { return id <= -2 && id >= -406; }

// The file's colour values combined in a wider type and clamped to the int
// range: a damaged value gives an extreme colour, never an overflow.
int ClampToInt(double v) {
    // Written as a negated test so that NaN, which fails every comparison, ends here and never
    // reaches the cast.
    if (!(v >= INT_MIN)) return INT_MIN;
    if (v > INT_MAX) return INT_MAX;
    return static_cast<int>(v);
}
// Both factors count 256 as 1.0, so 128 and 128 give 128 * 0.5 = 64.
int ColorMul(int32_t partMul, int transformMul) {
    return ClampToInt(
        static_cast<double>(static_cast<float>(partMul) * (static_cast<float>(transformMul) / 256.0f)));
}
int ColorAdd(int32_t partAdd, int transformAdd) {
    return ClampToInt(static_cast<double>(static_cast<int64_t>(partAdd) + transformAdd));
}

}  // namespace

// The default stereo depth is copied at construction, so changing the default later leaves
// existing animations as they are.
clSpriteAnime::clSpriteAnime(clSpriteManager* m)
    : manager(m ? m : clSpriteManager::getDefault()), stereoVisualZ(default_stereo_visual_z_) {}

clSpriteAnime::clSpriteAnime(const clSpriteAnime& o) = default;

clSpriteAnime::~clSpriteAnime() {
    // fileIndex starts at 0, so an animation that never took a file has no lock to give back.
    if (fileIndex > 0 && !ownsData) {
        if (clFileCacheManager* cache = clFileCacheManager::getInstance())
            cache->unlock(sprite_anime_data_file[fileIndex]);
    }
    if (ownsData) delete[] data;
}

// Makes data and headerSize describe the file, preferring the cached bytes in place over a read
// from disk. The index must already be inside the table, which setAnime checks.
bool clSpriteAnime::acquire(int index) {
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    // The pointers are cleared with the lock, so a load that fails below doesn't leave them on
    // bytes the cache may drop.
    if (fileIndex > 0 && !ownsData) {
        if (cache) cache->unlock(sprite_anime_data_file[fileIndex]);
        fileIndex = 0;
        data = nullptr;
        header = nullptr;
    }
    const char* path = sprite_anime_data_file[index];
    char* cached = nullptr;
    unsigned size = 0;
    // The frame table starts at byte 8, so a file of 8 bytes or less has no frame to play.
    if (cache && cache->isLoad(path) && cache->getData(path, &cached, &size) && cached && size > 8) {
        if (ownsData) delete[] data;
        if (cache->lock(path)) {
            data = cached;
            ownsData = false;
        } else {
            // Without a lock the cache may drop its bytes, so the animation keeps a private copy.
            data = new char[size];
            std::memcpy(data, cached, size);
            ownsData = true;
        }
        headerSize = size;
    } else {
        std::FILE* f = *path ? std::fopen(path, "rb") : nullptr;
        if (!f) return false;
        clFileCacheManager::noteMiss(path);
        // A failed seek leaves -1 here and so takes the same exit as a file that is too short.
        long end = -1;
        if (std::fseek(f, 0, SEEK_END) == 0) end = std::ftell(f);
        if (end <= 8) {
            std::fclose(f);
            return false;
        }
        // An owned buffer is freed only now, when the file is open and its size known; the earlier
        // exits leave it alone.
        if (ownsData) delete[] data;
        data = new char[end];
        ownsData = true;
        std::rewind(f);
        const size_t got = std::fread(data, 1, static_cast<size_t>(end), f);
        std::fclose(f);
        headerSize = static_cast<unsigned>(end);
        // After a short read the new buffer stays owned, so the next successful acquire or the
        // destructor frees it.
        if (got < static_cast<size_t>(end)) return false;
    }
    fileIndex = index;
    header = reinterpret_cast<const stSpriteAnimeHeader*>(data);
    return true;
}

// Steps 5 to 8 of a start: the frame count, then the range.
bool clSpriteAnime::start(int first, int count, int interval_) {
    const int frames = getFrames();
    // A count of 0 means up to the last frame: first 3 of 10 frames gives 7. If first is at or
    // past the end, the count falls below 1 and the range is refused.
    if (count == 0) count = frames - first;
    if (first < 0 || count < 1 || first + count > frames) {
        flags |= FLAG_RANGE_ERROR;
        return false;
    }
    flags &= ~(FLAG_RANGE_ERROR | FLAG_BOUND | FLAG_HIDDEN);
    runCount = count;
    rangeFirst = first;
    // Backward modes begin at the top of the range: first 4 and count 3 play 6, 5, 4.
    runStart = (mode & 128) ? first + count - 1 : first;
    // drawFrame is set as well, so a draw before the first update shows the start frame.
    frame = drawFrame = runStart;
    remaining = count;
    // A step of less than one tick would never end the catch-up loop.
    interval = interval_ < 1 ? 1 : interval_;
    timer = static_cast<float>(interval);
    // Mode 2 is hidden from the start, but its clock still runs, because anime doesn't test
    // FLAG_HIDDEN.
    if (mode == 2) flags |= FLAG_HIDDEN;
    return true;
}

namespace {

// 1..65535 frames, and the whole frame table inside the bytes.
bool FramesOk(const stSpriteAnimeHeader* h, unsigned size) {
    // The size is tested before getFrames reads the count from the bytes. Ten frames need 8 + 80 =
    // 88 bytes; part records are checked later, frame by frame, in parts.
    if (!h || size < 8) return false;
    const int f = h->getFrames();
    return f >= 1 && f <= 65535 && 8ull + 8ull * static_cast<unsigned>(f) <= size;
}

}  // namespace

void clSpriteAnime::setAnime(int index, ANM mode_, int first, int count, int interval_) {
    flags &= ~FLAG_BOUND;
    // The index test comes first because acquire uses the index on the file table unchecked.
    if (index < 0 || index >= SPRITE_ANIME_FILE_COUNT || !acquire(index)) {
        flags |= FLAG_NOT_LOADED;
        return;
    }
    if (mode_ == 1) flags |= FLAG_BOUND;
    if (!FramesOk(header, headerSize)) {
        flags |= FLAG_NOT_LOADED;
        return;
    }
    // Must come before start, because getFrames answers 0 while this flag is set and every range
    // would be refused.
    flags &= ~FLAG_NOT_LOADED;
    mode = mode_;
    start(first, count, interval_);
}

void clSpriteAnime::setAnime(ANM mode_, int first, int count, int interval_) {
    // Restarts what is already loaded. A range error also stops here, so only the forms that take
    // a file or bytes can recover from one.
    if (flags & 0xFFu) return;
    mode = mode_;
    if (mode_ == 1) flags |= FLAG_BOUND;
    start(first, count, interval_);
}

// The bytes remain the caller's: they are read in place and not freed here, so they must outlive
// their use by this animation.
void clSpriteAnime::setAnime(const void* bytes, int size, ANM mode_, int first, int count, int interval_) {
    if (mode_ == 1) flags |= FLAG_BOUND;
    header = static_cast<const stSpriteAnimeHeader*>(bytes);
    headerSize = size > 0 ? static_cast<unsigned>(size) : 0;
    if (!FramesOk(header, headerSize)) {
        flags |= FLAG_NOT_LOADED;
        return;
    }
    flags &= ~FLAG_NOT_LOADED;
    mode = mode_;
    start(first, count, interval_);
}

int clSpriteAnime::getFrames() const {
    return header && !(flags & FLAG_NOT_LOADED) ? header->getFrames() : 0;
}
int clSpriteAnime::getFrame() const { return (flags & 0xFFu) ? 0 : frame; }

void clSpriteAnime::update() {
    // Taken before the clock moves: from frame 0 with interval 1 and a one-tick step, the first
    // update still shows 0 while frame goes on to 1. Calling anime alone doesn't change what draw
    // shows.
    drawFrame = frame;
    anime();
}

void clSpriteAnime::anime() {
    if (flags & 0xFFu) return;
    const clFrameRate* app = clFrameRate::getInstance();
    // With skipFrame off, or without a frame-rate object, a call counts as one tick.
    timer -= skipFrame && app ? app->getFramePer() : 1.0f;
    // Whatever the mode does, the frame stays inside the range.
    const int rangeLo = rangeFirst, rangeHi = rangeFirst + runCount - 1;
    // A long step can pass several frames: with interval 2 and timer 1, a step of 4 gives -3,
    // moves twice and ends at 1.
    while (timer <= 0.0f) {
        timer += static_cast<float>(interval);
        // The start frame counts too, so a count of 3 moves twice and the third expiry runs the
        // end action.
        if (--remaining <= 0) {
            switch (mode) {
                // Holds the last frame. remaining stays at or below 0, so later expiries come back
                // here and set FLAG_BOUND again even after clrBound.
                case 1:
                    flags |= FLAG_BOUND;
                    return;
                case 2:
                case 5:
                case 133:
                    flags |= FLAG_BOUND | FLAG_HIDDEN;
                    return;
                // Returns to the start frame and holds it there as mode 1.
                case 3:
                case 131:
                    frame = runStart;
                    flags |= FLAG_BOUND;
                    mode = 1;
                    return;
                case 4:
                case 132:
                    flags |= FLAG_BOUND;
                    mode = 1;
                    return;
                // Loops. Returning skips the step below, which would pass over the start frame;
                // time still owed stays in timer for the next call.
                case 6:
                case 134:
                    frame = runStart;
                    remaining = runCount;
                    flags |= FLAG_BOUND;
                    return;
                // Turns round by flipping the direction bit. The end frame has had its turn, so
                // one less remains: three frames play 0 1 2 1 0 1.
                case 7:
                case 135:
                    flags |= FLAG_BOUND;
                    mode ^= 128;
                    remaining = runCount - 1;
                    if (runCount <= 1) return;  // a single frame has nowhere to turn to
                    break;
                default:
                    return;  // no end action: hold
            }
        }
        // Read after the switch, so a turn moves the frame the new way within the same expiry.
        frame += (mode & 128) ? -1 : 1;
        if (frame < rangeLo) frame = rangeLo;
        if (frame > rangeHi) frame = rangeHi;
    }
}

void clSpriteAnime::stop() {
    flags |= FLAG_BOUND;
    mode = 1;
}

void clSpriteAnime::setPosition(float x, float y) {
    position[0] = x;
    position[1] = y;
}

void clSpriteAnime::setPosition(float x, float y, float z) {
    position[0] = x;
    position[1] = y;
    position[2] = z;
}

void clSpriteAnime::setScale(float x, float y) {
    scale[0] = x;
    scale[1] = y;
}

void clSpriteAnime::setColorTransform(int mulR, int mulG, int mulB, int mulA, int addR, int addG, int addB,
                                      int addA) {
    // Multipliers come first, then offsets; draw pairs entry i with entry 4 + i.
    const int v[8] = {mulR, mulG, mulB, mulA, addR, addG, addB, addA};
    std::memcpy(colorTransform, v, sizeof colorTransform);
}

void clSpriteAnime::setImageReplace(int id, int imageId) {
    if (id == 0) {
        imageReplace.clear();
        objectReplace.clear();
        return;
    }
    // A picture is replaced by a number or by an object, not both, so each setter erases the other
    // map's entry.
    objectReplace.erase(id);
    if (imageId == 0)
        imageReplace.erase(id);
    else
        imageReplace[id] = imageId;
}

// Rows are stored negated, as in the file: row 12 becomes -12. Row 0 removes the replacement.
void clSpriteAnime::setImageReplaceUV(int id, int uvRow) { setImageReplace(id, -uvRow); }

// The object is not owned. It must stay alive until its entry is removed, because draw calls into
// every stored object, even one whose picture is not in the frame.
void clSpriteAnime::setImageReplace(int id, clSpriteAnimeReplace* object) {
    if (id == 0) {
        imageReplace.clear();
        objectReplace.clear();
        return;
    }
    imageReplace.erase(id);
    if (object)
        objectReplace[id] = object;
    else
        objectReplace.erase(id);
}

// Keyed by the image id in the file, so the layer still applies when the picture is replaced.
void clSpriteAnime::setImageLayer(int id, clSpriteManager::em2DLayerId l) {
    if (id != 0) imageLayer[id] = l;
}
void clSpriteAnime::clearImageLayer(int id) { imageLayer.erase(id); }
// draw uses this value only for parts on LAYER_FREE; other layers take the animation's own depth.
void clSpriteAnime::setImageStereoVisualZ(int id, float z) {
    if (id != 0) imageStereoVisualZ[id] = z;
}
void clSpriteAnime::clearImageStereoVisualZ(int id) { imageStereoVisualZ.erase(id); }

// The frame's part records, or null when they reach past the file.
const stSpriteAnimePart* clSpriteAnime::parts(int f, int* count) const {
    *count = 0;
    if (!header || f < 0 || f >= header->getFrames()) return nullptr;
    const stSpriteAnimeFrame* entry = header->getIndex(f);
    if (entry->partCount <= 0) return nullptr;
    if (entry->firstPart < 0) return nullptr;
    // Summed in 64 bits so damaged counts can't wrap past the test. Two frames with first part 3
    // and count 4 need 8 + 16 + 64 * 7 = 472 bytes.
    const unsigned long long end = 8ull + 8ull * static_cast<unsigned>(header->getFrames()) +
                                   64ull * (static_cast<unsigned long long>(entry->firstPart) +
                                            static_cast<unsigned long long>(entry->partCount));
    if (end > headerSize) return nullptr;
    *count = entry->partCount;
    return header->getData(f);
}

template <class Fn>
void clSpriteAnime::forEachPictureId(Fn fn) const {
    if (flags & 0xFFu) return;
    const int frames = header->getFrames();
    for (int f = 0; f < frames; ++f) {
        int n = 0;
        const stSpriteAnimePart* p = parts(f, &n);
        for (int k = 0; k < n; ++k) {
            // Applies the number replacements as they are now, so changing them between loadSprite
            // and freeSprite changes which ids are freed.
            const auto r = imageReplace.find(p[k].image);
            int id = r != imageReplace.end() ? r->second : p[k].image;
            if (id < 0) {
                if (!DrawableUvId(id)) continue;
                // A rectangle stands for the image it is cut from.
                id = ImageUVList[-id].imageId;
            }
            fn(id);
        }
    }
}

void clSpriteAnime::loadSprite() {
    clImageResourceManager* m = clImageResourceManager::getInstance();
    if (!m) return;
    forEachPictureId([m](int id) {
        if (id >= 2) m->load(id, true);
    });
}

void clSpriteAnime::freeSprite() {
    clImageResourceManager* m = clImageResourceManager::getInstance();
    if (!m) return;
    forEachPictureId([m](int id) { m->free(id, true); });
}

void clSpriteAnime::draw(bool after) {
    if ((flags & 0xFFu) || (flags & FLAG_HIDDEN)) return;
    const float s = std::sin(rotate), c = std::cos(rotate);
    // The animation's own matrix scales first, then rotates.
    const float A00 = scale[0] * c, A01 = -scale[1] * s, A10 = scale[0] * s, A11 = scale[1] * c;
    // Shrinks all replacement objects to nothing, so one whose picture is missing from this frame
    // vanishes; the loop below places the others again.
    for (auto& o : objectReplace) o.second->setScale(0, 0);
    int n = 0;
    const stSpriteAnimePart* p = parts(drawFrame, &n);
    for (int k = 0; k < n; ++k) {
        const stSpriteAnimePart& part = p[k];
        const int key = part.image;
        const auto r = imageReplace.find(key);
        const int e = r != imageReplace.end() ? r->second : key;
        clSpriteAnimeReplace* object = nullptr;
        if (e == key) {
            const auto o = objectReplace.find(key);
            if (o != objectReplace.end()) object = o->second;
        }
        const auto il = imageLayer.find(key);
        const clSpriteManager::em2DLayerId partLayer = il != imageLayer.end() ? il->second : layer;
        float stereo = stereoVisualZ;
        if (partLayer == nsSpriteLayer::LAYER_FREE) {
            const auto z = imageStereoVisualZ.find(key);
            if (z != imageStereoVisualZ.end()) stereo = z->second;
        }
        // The part's matrix acts first, then the animation's: with scale 2 and no rotation, a part
        // at tx 10 and position 100 lands at 120.
        const float m00 = A00 * part.a + A01 * part.b, m01 = A00 * part.c + A01 * part.d;
        const float m10 = A10 * part.a + A11 * part.b, m11 = A10 * part.c + A11 * part.d;
        const float tx = A00 * part.tx + A01 * part.ty + position[0];
        const float ty = A10 * part.tx + A11 * part.ty + position[1];
        int mul[4], add[4];
        for (int i = 0; i < 4; ++i) {
            mul[i] = ColorMul(part.mul[i], colorTransform[i]);
            add[i] = ColorAdd(part.add[i], colorTransform[4 + i]);
        }
        clSpriteMatrixEntryUV uvEntry;
        clSpriteMatrixEntry matrixEntry;
        clSpriteMatrixEntry* out = nullptr;
        if (DrawableUvId(e)) {
            const stImageUVData& row = ImageUVList[-e];
            uvEntry.image = row.imageId;
            // Corner order must match the one applyUser builds: left top, right top, right bottom,
            // left bottom.
            const float u[4][2] = {{row.uv[0], row.uv[1]},
                                   {row.uv[2], row.uv[1]},
                                   {row.uv[2], row.uv[3]},
                                   {row.uv[0], row.uv[3]}};
            std::memcpy(uvEntry.uv, u, sizeof u);
            uvEntry.rectScale[0] = row.uvSize[0];
            uvEntry.rectScale[1] = row.uvSize[1];
            uvEntry.depth = 0.0f;
            out = &uvEntry;
        } else if (DrawableImage(e) && object) {
            if (object->isMatrixType()) {
                const float m[6] = {m00, m01, tx, m10, m11, ty};
                object->setMatrix(m);
            } else {
                // These objects take no matrix, so only the diagonal reaches them and the rotation
                // and skew terms are dropped.
                object->setScale(m00, m11);
                object->setPosition(tx, ty);
            }
            object->setZ(position[2]);
            object->setColorTransform(mul[0], mul[1], mul[2], mul[3], add[0], add[1], add[2], add[3]);
            continue;
        } else if (DrawableImage(e)) {
            matrixEntry.image = e;
            matrixEntry.depth = position[2];
            out = &matrixEntry;
        } else {
            continue;
        }
        // Entries keep the translation last, unlike the row order setMatrix takes above.
        const float mat[6] = {m00, m01, m10, m11, tx, ty};
        std::memcpy(out->matrix, mat, sizeof mat);
        for (int i = 0; i < 4; ++i) {
            out->modulateColor[i] = mul[i] / 256.0f;
            out->offsetColor[i] = add[i] / 256.0f;
        }
        out->blendMode = part.blend == 8 ? nsSprite::BLEND_ADD
                                         : (part.blend == 9 ? nsSprite::BLEND_SUB : nsSprite::BLEND_AUTO);
        out->stereoDepth = stereo;
        out->layer = partLayer;
        out->maskImage = -1;
        // Tested only here, so replacement objects are placed even without a manager.
        if (!manager) continue;
        if (after)
            manager->entryAfter(*out);
        else
            manager->entry(*out);
    }
}
