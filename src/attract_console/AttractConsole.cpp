/*
 * Builds the sprite clips of the attract demo's 2D layer and reads their timing table.
 * Constructing clAttractConsole creates the title letters, the title background and two icons,
 * then fills the fade, voice and sound frames through ReadCsv. Its Update tests the background
 * clip's frame against a voice frame before moving that clip on. The widgets load their sprite in
 * the constructor and free it in the destructor; the hooks of nsAttractConsole are asked only
 * during construction, so a later change of variant or photo set does not reach an existing
 * widget.
 */
#include "attract_console/AttractConsole.h"

#include "attract_console/AttractState.h"
#include "audio/SNDApi.h"
#include "common/CSVObject.h"
#include "common/ImageResourceManager.h"

namespace {

constexpr int kMovie2File = 7, kIconFile = 5, kProductFile = 15, kMovie1File = 4;
constexpr int kModeHide = 2, kModeOnce = 4;
constexpr int kMovie2Frames = 200;

void TakeImages(const int* ids, int n) {
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        for (int i = 0; i < n; ++i) images->load(ids[i], false);
}

// Entry i of each table is photo i + 1: face, blur, small and background pictures.
constexpr int kFadeImages[8] = {1010, 1013, 1015, 1017, 1019, 1021, 1023, 1025};
constexpr int kBlurImages[8] = {1009, 1012, 1014, 1016, 1018, 1020, 1022, 1024};
constexpr int kSmallImages[8] = {654, 655, 656, 657, 658, 659, 660, 661};
constexpr int kBgImages[8] = {806, 807, 808, 809, 810, 811, 812, 813};

// The cells of one table line, read only where the line holds them.
bool CellInt(const clCSVObject& csv, int x, int y, int* out) {
    // Failed lookups arrive as negative numbers and must be rejected before the casts, which would
    // turn -1 into a huge index. On false, *out is untouched, so the caller's default survives.
    if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= csv.getRow(static_cast<unsigned>(y)).size()) return false;
    *out = csv.getCellInt(static_cast<unsigned>(x), static_cast<unsigned>(y));
    return true;
}

bool CellFloat(const clCSVObject& csv, int x, int y, float* out) {
    if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= csv.getRow(static_cast<unsigned>(y)).size()) return false;
    *out = csv.getCellFloat(static_cast<unsigned>(x), static_cast<unsigned>(y));
    return true;
}

}  // namespace

constexpr int clAttractMovie2::kImages[2];

clAttractMovie2::clAttractMovie2() {
    anime->setAnime(kMovie2File, kModeHide, 0, 1, 1);
    TakeImages(kImages, 2);
    int variant = 0;
    // Both the hook and the pointer it returns may be null, which leaves variant 0. Clamping
    // writes through the pointer: a stored 5 becomes 1 for the owner too.
    if (int* v = nsAttractConsole::pBgVariant ? nsAttractConsole::pBgVariant() : nullptr) {
        if (*v < 0) *v = 0;
        if (*v > 1) *v = 1;
        variant = *v;
    }
    // Picture 803 of the clip is exchanged for the variant's: variant 1 gives 384, variant 0 maps
    // 803 to itself.
    anime->setImageReplace(kImages[0], kImages[variant]);
    anime->loadSprite();
    anime->setImageLayer(260, nsSpriteLayer::LAYER_CENTER);
    anime->setImageLayer(820, nsSpriteLayer::LAYER_CENTER);
}

clAttractMovie2::~clAttractMovie2() { anime->freeSprite(); }
void clAttractMovie2::Update() { anime->update(); }
void clAttractMovie2::Draw() { anime->draw(false); }

clAttractIcon::clAttractIcon() {
    // Replaces the animation with one bound to this icon's own sprite manager, which is why Draw
    // has to run the manager's begin, end and draw itself.
    anime.reset(new clSpriteAnime(spriteManager.get()));
    anime->setAnime(kIconFile, kModeHide, 0, 0, 1);
    anime->loadSprite();
}

clAttractIcon::~clAttractIcon() { anime->freeSprite(); }
void clAttractIcon::Update() { anime->update(); }

void clAttractIcon::Draw() {
    spriteManager->begin();
    anime->draw(false);
    spriteManager->end();
    spriteManager->draw(0, 0, 0, 0);
}

clAttractProductAnime::clAttractProductAnime() {
    anime->setAnime(kProductFile, kModeOnce, 0, 0, 1);
    anime->loadSprite();
    anime->setLayer(nsSpriteLayer::LAYER_CENTER);
}

clAttractProductAnime::~clAttractProductAnime() { anime->freeSprite(); }
void clAttractProductAnime::Update() { anime->update(); }
void clAttractProductAnime::Draw() { anime->draw(false); }

clAttractMovie1::clAttractMovie1() {
    int set = nsAttractConsole::pMovieIndex ? nsAttractConsole::pMovieIndex() : 0;
    // Out-of-range values wrap to the other end instead of clamping: -1 gives set 7 and 8 gives
    // set 0.
    if (set < 0) set = 7;
    if (set > 7) set = 0;
    m_set = set;
    for (const int* table : {kFadeImages, kBlurImages, kSmallImages, kBgImages}) TakeImages(table, 8);
    anime->setAnime(kMovie1File, kModeOnce, 0, 0, 1);
    anime->loadSprite();
    // The clip refers to the pictures of entry 0, so those ids are the ones replaced. Set 2 turns
    // 1010 into 1015, 1009 into 1014, 654 into 656 and 806 into 808.
    anime->setImageReplace(kFadeImages[0], kFadeImages[set]);
    anime->setImageReplace(kBlurImages[0], kBlurImages[set]);
    anime->setImageReplace(kSmallImages[0], kSmallImages[set]);
    anime->setImageReplace(kBgImages[0], kBgImages[set]);
}

clAttractMovie1::~clAttractMovie1() { anime->freeSprite(); }
void clAttractMovie1::Update() { anime->update(); }
void clAttractMovie1::Draw() { anime->draw(false); }

clAttractConsole::clAttractConsole() : productAnime(new clAttractProductAnime), movie2(new clAttractMovie2) {
    icons[0].reset(new clAttractIcon);
    icons[1].reset(new clAttractIcon);
    ReadCsv();
}

clAttractConsole::~clAttractConsole() {
    // The explicit resets release the icons first; implicit destruction would release them last.
    icons[0].reset();
    icons[1].reset();
    movie2.reset();
    productAnime.reset();
}

void clAttractConsole::ReadCsv() {
    const clCSVObject csv(kCsvPath);
    if (!csv.isOpen()) return;
    const int start = csv.getColumnNo("<<attract2d>>", 0, 0, 0, 0);
    const int end = csv.getColumnNo("<<end_attract2d>>", 0, 0, 0, 0);
    if (start < 0 || end < 0) return;
    const unsigned y0 = static_cast<unsigned>(start), ny = static_cast<unsigned>(end);
    // As used here, getColumnNo yields a line index (y) and getRowNo a position along the line
    // (x). Both searches are bounded by the two tag lines.
    auto line = [&](const char* key) { return csv.getColumnNo(key, 0, y0, 0, ny); };
    auto position = [&](const char* key) { return csv.getRowNo(key, 0, y0, 0, ny); };

    // A header cell that is missing gives no position: its value keeps the
    // construction value.
    const int param = line("param");
    if (param >= 0) {
        CellInt(csv, position("fade_frame"), param, &bgmFadeFrame);
        float seconds;
        // The table holds seconds and the member milliseconds: 1.5 becomes 1500.
        if (CellFloat(csv, position("fade_time"), param, &seconds)) bgmFadeTime = seconds * 1000.0f;
    }
    const int voice = line("voice_frame"), voiceAt = position("vat_01");
    // The four values sit side by side from "vat_01" on; cells beyond the end of a short line
    // leave their entries at 0.
    if (voice >= 0 && voiceAt >= 0)
        for (int j = 0; j < 4; ++j) CellInt(csv, voiceAt + j, voice, &voiceFrames[j]);
    const int se = line("se_frame"), seAt = position("se_30");
    if (se >= 0 && seAt >= 0)
        for (int j = 0; j < 7; ++j) CellInt(csv, seAt + j, se, &seFrames[j]);
}

void clAttractConsole::Update() {
    const int f = movie2->anime->getFrame();
    const int v = voiceFrames[3];
    // Comparing with >= still fires when the clip jumps past the exact frame, and voiceFramePlayed
    // stops a repeat: with v = 90 the voice plays once, then 90 > 90 fails. A value of 0 never
    // plays, since voiceFramePlayed starts at 0.
    if (f >= v && v > voiceFramePlayed) {
        nsAudio::SNDOneshotPlay(static_cast<nsAudio::emOneshotType>(kVoiceOneshot));
        voiceFramePlayed = v;
    }
    movie2->Update();
}

void clAttractConsole::PlayMovie2() { movie2->anime->setAnime(kModeOnce, 0, kMovie2Frames, 1); }
