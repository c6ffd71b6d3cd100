/*
 * Counts the stars won in a race up to the new total, and shows a banner when that total lies in a
 * stage not reached before. The object spans the race: its constructor records which of the eight
 * thresholds are already met, and Run later compares the new total with that record. Run calls
 * StarIncentive first, which prepares the banner, then steps a small state machine that drives the
 * counter and sets the flags Draw looks at. Creating the object only after the total has risen
 * would leave no stage to announce.
 */
#include "seq/afterrace/SeqFinishGetStar.h"

#include <GL/gl.h>

#include "audio/SNDApi.h"
#include "common/Fader.h"
#include "common/SpriteAnime.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "race_console/star/NewDrawStar.h"
#include "seq/entry/PinEntryCommon.h"
#include "system/Application.h"
#include "system/InputDevice.h"
#include "system/LampPack.h"

using nsPinEntry::Fader;

namespace {

const int GET_STAR_SOUND_ID[8] = {223, 224, 225, 226, 227, 228, 229, 230};
const int GET_STAR_FONT_REPLACE_ID[8] = {1760, 1761, 1762, 1763, 1764, 1765, 1766, 1767};
const int GET_STAR_FONT_ADD_REPLACE_ID[8] = {2045, 2046, 2047, 2048, 2049, 2050, 2051, 2052};
// Images come in pairs, A and B, for each digit. The first four entries of each table also serve
// in StarIncentive as the ids of the four places to be replaced.
const int GET_STAR_NUM_ID_A[10] = {1916, 1918, 1920, 1922, 1924, 1926, 1928, 1930, 1932, 1934};
const int GET_STAR_NUM_ID_B[10] = {1917, 1919, 1921, 1923, 1925, 1927, 1929, 1931, 1933, 1935};

constexpr int kModeOnce = 4;
constexpr int kBlank = 1;
constexpr int VOICE_STARS = 233, VOICE_BANNER = 232;
constexpr int kStateCreated = 2, kStateDone = 10;
constexpr int kWaitFramesMax = nsPinEntry::kEndFramesMax;
// The counter ends by itself; this keeps a broken one from holding the play.
constexpr int kCountFramesMax = 60 * 120;

void Play(int id) { nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(id)); }

clMonitor3D* Monitor() {
    clMonitor3D* m = GetGraphicsMonitor3D();
    return m && m->Use3D() ? m : nullptr;
}

int Held(const clGame* game) {
    if (!game) return 0;
    const int e = (game->m_pcbId >= 0 && game->m_pcbId < clGame::kPlayerNum) ? game->m_pcbId : 0;
    return game->m_player[e].m_stars;
}

}  // namespace

// A total of 120 with 100 held gives 20. A total below the held count gives 0 instead of wrapping
// round to a huge unsigned number.
unsigned clSeqFinishGetStar::Gained(int total, int held) { return total >= held ? unsigned(total - held) : 0u; }

clSeqFinishGetStar::clSeqFinishGetStar()
    : m_counter(new clNewDrawStar), m_title(new clSpriteAnime), m_stageAnime(new clSpriteAnime),
      m_lamps(new clLampPack) {
    m_title->setAnime(kTitleAnime, kModeOnce, 0, 0, 1);
    m_title->setLayer(nsSpriteLayer::LAYER_CENTER);
    m_title->loadSprite();
    m_stageAnime->setAnime(kStageAnime, kModeOnce, 0, 0, 1);
    m_stageAnime->setLayer(nsSpriteLayer::LAYER_CENTER);
    m_stageAnime->loadSprite();
    m_lamps->SetType(clLampPack::TYPE_GAME_MENU);
    m_lamps->disableNitro = m_lamps->disableView = m_lamps->disableSwitch3D = true;
    // Built before the race: the total the player brings to it.
    if (const clGame* game = clGame::getInstance())
        for (int i = 0; i < 8; ++i) m_reached[i] = game->m_stars >= game->GetStarChCount(i);
}

clSeqFinishGetStar::~clSeqFinishGetStar() {
    m_lamps.reset();
    // Undoes the light grey clear colour that Draw sets on each frame.
    glClearColor(0, 0, 0, 0);
    m_title->freeSprite();
    m_stageAnime->freeSprite();
    m_counter.reset();
}

// Finds the one stage whose threshold is at or below the total while the next is above it; the
// last stage has no upper limit. If a race passes two thresholds, only the higher is announced.
// Below the first threshold, or in a stage already recorded, it returns without preparing a
// banner.
void clSeqFinishGetStar::StarIncentive() {
    const clGame* game = clGame::getInstance();
    if (!game) return;
    const int total = game->m_stars;
    m_stage = -1;
    for (int i = 0; i < 7; ++i)
        if (game->GetStarChCount(i) <= total && total < game->GetStarChCount(i + 1)) {
            m_stage = i;
            break;
        }
    if (m_stage < 0 && total >= game->GetStarChCount(7)) m_stage = 7;
    if (m_stage < 0 || m_reached[m_stage]) return;
    m_reached[m_stage] = true;
    m_reachedNow = true;
    m_stageAnime->setImageReplace(1760, GET_STAR_FONT_REPLACE_ID[m_stage]);
    m_stageAnime->setImageReplace(2045, GET_STAR_FONT_ADD_REPLACE_ID[m_stage]);
    const int t = game->GetStarChCount(m_stage);
    // Splits the threshold into four decimal places: 250 gives 0, 2, 5, 0, and only the first is
    // blank, so the A images become 1, 1920, 1926 and 1916.
    const int d[4] = {(t / 1000) % 10, (t / 100) % 10, (t / 10) % 10, t % 10};
    // Leading zeros are blank; the units always show.
    const bool blank[4] = {d[0] == 0, d[0] == 0 && d[1] == 0, d[0] == 0 && d[1] == 0 && d[2] == 0, false};
    for (int place = 0; place < 4; ++place) {
        const int digit = d[place] < 0 ? 0 : (d[place] > 9 ? 9 : d[place]);
        const int a = blank[place] ? kBlank : GET_STAR_NUM_ID_A[digit];
        const int b = blank[place] ? kBlank : GET_STAR_NUM_ID_B[digit];
        m_stageAnime->setImageReplace(GET_STAR_NUM_ID_A[place], a);
        m_stageAnime->setImageReplace(GET_STAR_NUM_ID_B[place], b);
        m_digits[place] = a;
    }
}

void clSeqFinishGetStar::Yield() {
    m_lamps->Update();
    clFiber::Yield();
}

void clSeqFinishGetStar::Draw() {
    glClearColor(0.9f, 0.9f, 0.9f, 0.0f);
    m_counter->draw();
    if (m_showTitle) m_title->draw(false);
    if (m_showStage) m_stageAnime->draw(false);
}

void clSeqFinishGetStar::Run(void*) {
    clMonitor3D* monitor = Monitor();
    if (monitor) monitor->SceneStartWait();
    StarIncentive();
    if (clFader* f = Fader()) f->setFade(0, 1, 0.5f, true);
    if (monitor) monitor->SceneStartLerp();
    // One frame is yielded between readying the stream and starting it.
    nsAudio::SNDStreamReady(10, nsAudio::SND_READY_WAIT);
    Yield();
    nsAudio::SNDStreamGo(0);
    const clGame* game = clGame::getInstance();
    // The held count comes from the player entry and the total from the game, so the counter
    // starts at the former and adds the difference.
    const int held = Held(game);
    const int total = game ? int(game->m_stars) : 0;
    m_title->setAnime(kTitleAnime, kModeOnce, 0, 120, 1);
    if (held >= 1000) m_showTitle = false;

    const clInputDevice* input = clInputDevice::getInstance();
    int step = 0, count = 0;
    bool voiced = false;
    for (int guard = 0; guard < kCountFramesMax; ++guard) {
        // Needed because a break inside the switch would leave only the switch; the test after it
        // ends the loop.
        bool leave = false;
        switch (step) {
        case 0:
            m_counter->moveFrames = 10;
            m_counter->setup(Gained(total, held), unsigned(held));
            step = 1;
            break;
        case 1:
            if (!voiced) Play(VOICE_STARS), voiced = true;
            if (m_counter->state == kStateCreated) step = 2, count = 1;
            break;
        case 2:
            // The count enters at 1, so the start request goes out on the 99th pass of this step,
            // leaving the opening number readable for a while before it moves.
            if (++count >= 100) m_counter->startRequested = true, step = 4, count = 0;
            break;
        case 4:
            // The counter may finish by itself, or the player may cut it short with the nitro
            // button, but not within the first 50 frames.
            ++count;
            if (m_counter->state == kStateDone ||
                (count > 50 && input && input->getButton(nsPinEntry::kTriggerNitro, 255)))
                step = 5, count = 0;
            break;
        case 5:
            if (++count == 1 && m_reachedNow) {
                m_showStage = true;
                m_stageAnime->setAnime(kStageAnime, kModeOnce, 0, 285, 1);
                Play(GET_STAR_SOUND_ID[m_stage < 0 ? 0 : (m_stage > 7 ? 7 : m_stage)]);
            }
            // Allows 300 frames when a banner plays, enough for its 285, and 150 otherwise.
            leave = count > (m_reachedNow ? 300 : 150);
            break;
        default:
            break;
        }
        if (leave) break;
        m_counter->update();
        if (m_showTitle) m_title->update();
        if (m_showStage) {
            // Checked before the update, so the voice is tied to the banner's own frame 140 and
            // not to the step counter.
            if (m_stageAnime->getFrame() == 140) Play(VOICE_BANNER);
            m_stageAnime->update();
        }
        Yield();
    }
    if (monitor) monitor->SceneEndLerp();
    clFader* f = Fader();
    if (f) f->setFade(1, 0, 1.0f, true);
    // Without a fader there is nothing to wait for and the loop is skipped; otherwise the scene is
    // exited only after the fade ends or the cap is reached.
    for (int i = 0; f && i < kWaitFramesMax && f->getFade() != f->getTarget(); ++i) Yield();
    if (monitor) monitor->SceneEndExit();
}

clFiber* CreateFinishGetStar() {
    clApplication* app = clApplication::getInstance();
    return app ? app->CreateFiber<clSeqFinishGetStar>() : nullptr;
}

int SeqFinishGetStar() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqFinishGetStar>() : 0;
}
