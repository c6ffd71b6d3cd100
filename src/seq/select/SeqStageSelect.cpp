/*
 * Runs the city choice as a fiber with nine sprite slots, a countdown, a key guide and lamps. The
 * constructor loads and starts the widgets; Run then plays the intro, reads input until a key or
 * the countdown ends the choice, and stores the course. Each wait in Run goes through this class's
 * Yield, which advances the widgets before handing control back. Draw only shows the state the
 * fiber left. The position in the pimpl links them: it picks the chip in front, the voice and the
 * course. While the game's PIN entry is active, the sprites, countdown and guide stand still and
 * are not drawn.
 */
#include "seq/select/SeqStageSelect.h"

#include "common/ImageResourceManager.h"
#include "common/SpriteAnime.h"
#include "game/Game.h"
#include "seq/select/SelectCommon.h"
#include "seq/select/SelectInput.h"
#include "seq/select/SelectTables.h"
#include "seq/util/menu/common/OperationManual.h"
#include "seq/util/menu/common/TimeCount.h"
#include "system/Application.h"
#include "system/LampPack.h"
#include "system/MenuInput.h"

using namespace nsSeqSelect;

namespace {

// Slots 0 to 4 are single layers in draw order and 5 to 8 the four city chips, so SLOT_NUM is 5 +
// 4 = 9. DrawStageAnime loops from IMAGE to ROW, so a new single layer belongs before CHIP0.
enum { IMAGE, MASK, BG, NAME, ROW, CHIP0, SLOT_NUM = CHIP0 + 4 };
constexpr int kImageFile = 58, kMaskFile = 59, kBgFile = 56, kNameFile = 60, kRowFile = 55, kChipFile = 61;
constexpr int kGuideLayout = 44;

void MenuEnable(bool on) {
    if (clMenuInput* m = clMenuInput::getInstance()) m->setEnable(on);
}

}  // namespace

struct clSeqStageSelectThread::stPimpl {
    clSpriteAnime slot[SLOT_NUM];
    std::unique_ptr<clOperationManual> guide;
    std::unique_ptr<clTimeCount> count;
    std::unique_ptr<clLampPack> lamps;
    int position = 0;
    bool firstRun = true;
};

clSeqStageSelectThread::clSeqStageSelectThread() : m_pimpl(std::make_unique<stPimpl>()) {
    stPimpl& s = *m_pimpl;
    s.guide = std::make_unique<clOperationManual>(kGuideLayout);
    s.count = std::make_unique<clTimeCount>(7, true);
    s.position = 0;
    InitStageAnime();
    s.lamps = std::make_unique<clLampPack>();
    s.lamps->SetType(clLampPack::TYPE_GAME_MENU);
    s.lamps->requestNitro = s.lamps->requestView = s.lamps->requestSwitch3D = false;
    const clGame* g = clGame::getInstance();
    // The PIN key lamp is asked for only while no PIN player is set and no entry has been done;
    // without a game it stays off.
    s.lamps->requestPinKey = g && !g->m_pinPlayer && !g->m_pinEntryDone;
    s.guide->Start();
}

clSeqStageSelectThread::~clSeqStageSelectThread() {
    for (clSpriteAnime& a : m_pimpl->slot) a.freeSprite();
}

// Images are requested first, then each slot gets its animation and image replacements, and
// loadSprite comes last for all slots. All replacements start at city 0, matching the starting
// position.
void clSeqStageSelectThread::InitStageAnime() {
    stPimpl& s = *m_pimpl;
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        for (const int* table : {img_bg, img_scroll, img_name, img_city_dot, img_parts_l, img_parts_s})
            for (int k = 0; k < 4; ++k) images->load(table[k], false);
    s.slot[IMAGE].setAnime(kImageFile, 1, 0, 60, 1);
    s.slot[IMAGE].setAnimeSkipFrame(false);  // one frame per update at any rate
    s.slot[MASK].setAnime(kMaskFile, 2, 0, 0, 1);
    s.slot[BG].setAnime(kBgFile, 1, 0, 60, 1);
    s.slot[NAME].setAnime(kNameFile, 1, 0, 61, 1);
    s.slot[ROW].setAnime(kRowFile, 2, 0, 0, 1);
    s.slot[IMAGE].setImageReplace(1057, img_scroll[0]);
    s.slot[BG].setImageReplace(1673, img_bg[0]);
    s.slot[NAME].setImageReplace(921, img_name[0]);
    s.slot[NAME].setImageReplace(444, img_name[0]);
    for (int k = 0; k < 4; ++k) {
        clSpriteAnime& chip = s.slot[CHIP0 + k];
        chip.setAnime(kChipFile, 2, 0, 0, 1);
        // The row shows chip k in place of its dot image k, so the chip slot itself is the
        // replacement, not a plain image.
        s.slot[ROW].setImageReplace(img_city_dot[k], &chip);
        chip.setImageReplace(1158, img_parts_s[k]);
        chip.setImageReplace(1157, img_parts_l[k]);
    }
    for (clSpriteAnime& a : s.slot) a.loadSprite();
}

void clSeqStageSelectThread::UpdateStageAnime() {
    for (clSpriteAnime& a : m_pimpl->slot) a.update();
}

void clSeqStageSelectThread::DrawStageAnime() {
    stPimpl& s = *m_pimpl;
    for (int i = IMAGE; i <= ROW; ++i) s.slot[i].draw(false);
    for (int k = 0; k < 4; ++k) {
        // The chips are drawn in index order, so the z value, not the order, sets the chosen one
        // apart from its neighbours.
        s.slot[CHIP0 + k].setZ(k == s.position ? -0.002f : -0.001f);
        s.slot[CHIP0 + k].draw(false);
    }
}

void clSeqStageSelectThread::Yield() {
    stPimpl& s = *m_pimpl;
    const clGame* g = clGame::getInstance();
    // The lamps are updated outside this test and go on working during PIN entry.
    if (!(g && g->m_pinEntryActive)) {
        UpdateStageAnime();
        s.count->Update();
        s.guide->Update();
    }
    s.lamps->Update();
    clFiber::Yield();
}

// Expects two different positions. The direction comes from comparing them alone: a step from 3 to
// 0 takes the same branch as one from 1 to 0.
void clSeqStageSelectThread::ChangeStage(int from, int to) {
    stPimpl& s = *m_pimpl;
    s.guide->Change(from > to ? 200 : 220);
    if (from < to)
        s.slot[BG].setAnime(kBgFile, 1, 121, 10, 1);
    else
        s.slot[BG].setAnime(kBgFile, 132, 119, 10, 1);
    const stRange r = CourseRowMove(from, to);
    s.slot[ROW].setAnime(kRowFile, r.mode, r.first, r.count, 1);
    s.slot[NAME].setAnime(kNameFile, 1, 121, 10, 1);
    s.slot[MASK].setAnime(kMaskFile, 1, 0, 11, 1);
    s.slot[CHIP0 + from].setAnime(kChipFile, 1, 195, 16, 1);
    s.slot[CHIP0 + from].setLayer(nsSpriteLayer::LAYER_BG);
    s.slot[CHIP0 + to].setAnime(kChipFile, 1, 60, 16, 1);
    s.slot[CHIP0 + to].setLayer(nsSpriteLayer::LAYER_FG);
    s.slot[IMAGE].setImageReplace(1057, img_scroll[to]);
    s.slot[BG].setImageReplace(1673, img_bg[to]);
    // The name animation holds two images at once, the city being left and the one arriving, so
    // both must be replaced on each change.
    s.slot[NAME].setImageReplace(921, img_name[from]);
    s.slot[NAME].setImageReplace(444, img_name[to]);
    Oneshot(2);
}

void clSeqStageSelectThread::DecideStage() {
    stPimpl& s = *m_pimpl;
    MenuEnable(false);
    s.slot[MASK].setAnime(kMaskFile, 2, 20, 0, 1);
    // The chosen chip plays 40 frames from 245, the other three 14 frames from 221. Run waits
    // afterwards for the chosen one, the longer of the two.
    for (int k = 0; k < 4; ++k)
        s.slot[CHIP0 + k].setAnime(kChipFile, 1, k == s.position ? 245 : 221, k == s.position ? 40 : 14, 1);
    s.count->Decide();
    s.guide->Decide();
    Oneshot(3);
    Oneshot(course_voice_id[s.position]);
    const int course = courseId[s.position];
    // A table value outside 1 to 4 leaves the game's course as it was.
    if (clGame* g = clGame::getInstance())
        if (course >= 1 && course <= 4) g->m_course = static_cast<enGameCourseId>(course);
}

void clSeqStageSelectThread::Run(void*) {
    stPimpl& s = *m_pimpl;
    clGame* g = clGame::getInstance();
    if (g) g->m_mergeIdleScreen = false;
    if (s.firstRun) {
        SetJoinState(12);
        s.firstRun = false;
    }
    Oneshot(150);
    s.slot[ROW].setAnime(kRowFile, 1, 0, 60, 1);
    for (int k = 0; k < 4; ++k) s.slot[CHIP0 + k].setAnime(kChipFile, 1, 0, 60, 1);
    // The background's opening was set in InitStageAnime and has the same 60 frames as the row and
    // chips, so one wait covers them. The limit keeps an animation that never ends from holding
    // the fiber for good.
    for (int i = 0; i < kWidgetWaitLimit && !Ended(s.slot[BG]); ++i) Yield();
    clSpriteAnime& first = s.slot[CHIP0 + s.position];
    first.setAnime(kChipFile, 1, 60, 16, 1);
    first.setLayer(nsSpriteLayer::LAYER_FG);
    s.slot[IMAGE].setAnime(kImageFile, 6, 60, 0, 1);
    for (int i = 0; i < kWidgetWaitLimit && !Ended(first); ++i) Yield();
    first.setAnime(kChipFile, 6, 75, 120, 1);
    s.count->AppearFirst();
    MenuEnable(true);
    s.guide->SetAnime(6, 80, 120);
    s.lamps->requestNitro = false;

    stCountdown cd;
    cd.n = 7;
    // The chip whose growing animation is still running, or -1. When that ends, the chip gets its
    // lasting animation from frame 75.
    int grown = -1;
    for (;;) {
        // The countdown is stepped before input is read, so on the frame it falls below 0 the city
        // already highlighted is taken. The tick sounds for 5 down to 0.
        if (cd.Step(FramePer())) {
            if (cd.n >= 0 && cd.n <= 5) Oneshot(37);
            s.count->Change(cd.n);
            if (cd.n < 0) break;
        }
        const stInput in = ReadInput();
        // A decision leaves the loop before the move is applied: accel and a move on the same
        // frame choose the old city.
        if (in.accel || in.nitro) break;
        const int old = s.position;
        if (in.move != 0) s.position = WrapMove(old, in.move, 4);
        if (grown >= 0 && Ended(s.slot[CHIP0 + grown])) {
            s.slot[CHIP0 + grown].setAnime(kChipFile, 6, 75, 120, 1);
            grown = -1;
        }
        if (s.position != old) {
            ChangeStage(old, s.position);
            // A quick second move replaces the chip being watched. The earlier one needs no more
            // care, as ChangeStage has already given it the shrinking animation.
            grown = s.position;
        }
        Yield();
    }
    DecideStage();
    for (int i = 0; i < kWidgetWaitLimit && !Ended(s.slot[CHIP0 + s.position]); ++i) Yield();
    if (g) g->m_mergeIdleScreen = false;
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

void clSeqStageSelectThread::Draw() {
    const clGame* g = clGame::getInstance();
    if (g && g->m_pinEntryActive) return;
    DrawStageAnime();
    m_pimpl->count->Draw();
    m_pimpl->guide->Draw();
}

clFiber* CreateSeqStageSelect() {
    clApplication* app = clApplication::getInstance();
    return app ? app->CreateFiber<clSeqStageSelectThread>() : nullptr;
}

int SeqStageSelect() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqStageSelectThread>() : 0;
}
