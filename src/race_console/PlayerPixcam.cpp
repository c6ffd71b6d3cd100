/*
 * Runs the player's photo panel: a framed picture whose stereo depth moves when the place changes,
 * with a burst of sparks on a gain. UpRank and DownRank set a clip and a 13-step move towards a
 * target depth; Update walks those steps, then eases the depth back to the centre layer. The
 * sparks live in a fixed pool whose dead entries are reused, so a burst allocates no new entries.
 * Draw puts out the photo first, then the sparks.
 */
#include "race_console/PlayerPixcam.h"

#include <cmath>

#include "common/FastMath.h"
#include "common/Random.h"
#include "common/SpriteEntry.h"
#include "common/SpriteManager.h"
#include "game/Game.h"
#include "race_console/ConsoleCommon.h"

using nsRaceConsole::stReplace;

namespace {

const int kFile = 25, kFrameAtlas = 73, kSpark = 568;
const int kPhotoSpot = 401, kPhoto = 2326, kFrame = 492, kFrameImage = 1268;
const float kOneThirteenth = 0.07692308f;

const stReplace POS_REPLACE_TABLE[] = {{401, 199}, {492, 198}, {1268, 333}, {900, 332}};
const int sprite_frame_tbl[8] = {324, 325, 326, 327, 328, 329, 330, 331};

float Ratio(nsSpriteLayer::em2DLayerId l) { return clSpriteManager::getLayer3DRatio(l); }

}  // namespace

clPlayerPixcam::clPlayerPixcamParticle::clPlayerPixcamParticle() {
    for (stObject& o : objects) o = stObject{0, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, 0, 0};
    nsRaceConsole::LoadImage(kSpark);
}

clPlayerPixcam::clPlayerPixcamParticle::~clPlayerPixcamParticle() { nsRaceConsole::FreeImage(kSpark); }

void clPlayerPixcam::clPlayerPixcamParticle::UpRank(int) {
    // Keeps Update emitting for about eight frames. With FramePer at 1 that is 5 sparks now and 3
    // a frame, about 29 in all, within the pool of 60.
    emitTime = nsRaceConsole::FrameSec() * 8;
    CreateParticle(int(nsRaceConsole::FramePer() * 5));
}

// Fills up to n dead entries; when the pool is full the rest are dropped. The count is tested
// after an entry is filled, so n = 0 still makes one.
void clPlayerPixcam::clPlayerPixcamParticle::CreateParticle(int n) {
    for (stObject& o : objects) {
        if (o.Live()) continue;
        o.age = 0;
        const float angle = float(Rand::GetFloat(20, 130) * 0.017453292519943295);
        const float speed = Rand::GetFloat(12, 20);
        o.x = 180 + Rand::GetFloat(-20, 20);
        o.y = 170 + Rand::GetFloat(-20, 20);
        o.vx = fsin(angle) * speed;
        // The quarter turn makes this the cosine: at 20 degrees vx is 0.34 and vy 0.94 of the
        // speed, at 130 degrees 0.77 and -0.64.
        o.vy = fsin(angle + 1.5707964f) * speed;
        o.damping = Rand::GetFloat(0.96f, 0.975f);
        o.phase = 0;
        o.phaseSpeed = Rand::GetFloat(0.02f, 0.05f);
        o.scale = Rand::GetFloat(0.18f, 0.32f);
        o.scaleSpeed = Rand::GetFloat(0.005f, 0.025f);
        o.alpha = 1.0f;
        o.alphaStep = -0.1f;
        if (--n <= 0) break;
    }
}

void clPlayerPixcam::clPlayerPixcamParticle::Update() {
    const float sec = nsRaceConsole::FrameSec();
    if (emitTime > 0) {
        emitTime -= sec;
        CreateParticle(int(nsRaceConsole::FramePer() * 3));
    }
    for (stObject& o : objects) {
        if (!o.Live()) continue;
        o.age += sec;
        o.x += o.vx;
        o.y += o.vy;
        o.scale += o.scaleSpeed;
        o.vx *= o.damping;
        o.vy += 0.3f;
        // At a steady frame time the fade starts after about 35 updates and takes about ten steps
        // of 0.1, so a spark lives some 45 updates. Scale keeps growing, so alpha is what ends it.
        if (o.age > 35 * sec) o.alpha += o.alphaStep;
        o.phase += o.phaseSpeed;
        if (o.phase > 1.0f) o.phase = 1.0f, o.phaseSpeed = 0;
    }
}

void clPlayerPixcam::clPlayerPixcamParticle::Draw() const {
    clSpriteManager* manager = clSpriteManager::getDefault();
    if (!manager) return;
    const float r1 = Ratio(nsSpriteLayer::LAYER_CENTER), r2 = Ratio(nsSpriteLayer::LAYER_FG);
    for (const stObject& o : objects) {
        if (!o.Live()) continue;
        clSpriteEntry e(kSpark);
        e.setPosition(o.x, o.y);
        e.setCenter(nsSprite::CENTER_MC);
        e.setScale(o.scale, o.scale);
        e.blendMode = nsSprite::BLEND_SUB;
        const float modulate[4] = {0.7f, 0.7f, 0.7f, o.alpha};
        const float offset[4] = {0.9f, 0.3f, 0, 0};
        for (int i = 0; i < 4; ++i) e.modulateColor[i] = modulate[i], e.offsetColor[i] = offset[i];
        // The sine eases the depth from the centre to the front layer: phase 0.5 gives 0.71 of the
        // way, phase 1 the whole.
        e.stereoDepth = r1 + std::sin(o.phase * 1.5707963267948966f) * (r2 - r1);
        manager->entry(e);
    }
}

int clPlayerPixcam::clPlayerPixcamParticle::LiveCount() const {
    int n = 0;
    for (const stObject& o : objects) n += o.Live();
    return n;
}

clPlayerPixcam::clPlayerPixcam(int) : particles(new clPlayerPixcamParticle) {
    anime = nsRaceConsole::NewAnime(kFile, 4, 0, 60);
    nsRaceConsole::ApplyUV(*anime, POS_REPLACE_TABLE);
    anime->loadSprite();
    anime->setLayer(nsSpriteLayer::LAYER_FREE);
    anime->setPosition(45, 0);
    anime->setImageReplace(kPhotoSpot, kPhoto);
    if (const clGame* g = clGame::getInstance()) {
        const int entry = nsRaceConsole::OwnEntry();
        frameImage = g->GetCamFrameImageId(entry, g->m_photoFrame[entry], 0);
        anime->setImageReplace(kFrameImage, frameImage);
        // The destructor makes the same test, so that a load and its free stay paired.
        if (frameImage != 1) nsRaceConsole::LoadImage(frameImage);
    }
    nsRaceConsole::LoadImage(kFrameAtlas);
    skillGrade = nsRaceConsole::OwnSkillGrade();
    if (skillGrade != 0) {
        anime->loadSprite();
        anime->setImageReplaceUV(kFrame, sprite_frame_tbl[skillGrade - 1]);
    }
}

clPlayerPixcam::~clPlayerPixcam() {
    nsRaceConsole::FreeImage(kFrameAtlas);
    if (frameImage != 1) nsRaceConsole::FreeImage(frameImage);
    anime->freeSprite();
    particles.reset();
}

void clPlayerPixcam::UpRank(int) {
    anime->setAnime(4, 121, 28, 1);
    depthSteps = 13;
    const float r1 = Ratio(nsSpriteLayer::LAYER_CENTER) - 1.0f, r2 = Ratio(nsSpriteLayer::LAYER_FG);
    // Measured from the current depth, so a change during a move starts from where the panel
    // stands; 13 steps of a thirteenth reach the target.
    depthStep = ((r2 > r1 ? r2 : r1) - depth) * kOneThirteenth;
    particles->UpRank(0);
}

void clPlayerPixcam::DownRank(int) {
    anime->setAnime(4, 150, 30, 1);
    depthSteps = 13;
    depthStep = (Ratio(nsSpriteLayer::LAYER_CENTER) + 1.5f - depth) * kOneThirteenth;
    particles->DownRank(0);
}

void clPlayerPixcam::Update() {
    if (depthSteps > 0) {
        depth += depthStep;
        if (--depthSteps == 0) depthStep = 0;
    } else {
        const float r = Ratio(nsSpriteLayer::LAYER_CENTER);
        // Closes a fifth of the gap per update and snaps at 0.05: a gap of 1 takes 14 such steps,
        // down to 0.044, and then lands.
        if (std::fabs(r - depth) > 0.05f)
            depth += (r - depth) * 0.2f;
        else
            depth = r;
    }
    anime->setStereoVisualZ(depth);
    anime->update();
    particles->Update();
}

void clPlayerPixcam::Draw() {
    anime->draw(false);
    particles->Draw();
}
