/*
 * Animates the nitro gauge, its bottles, the fire burst and the caution banner. The manager owns
 * up to three bottles and counts down the unused ones; StartNitro and EndNitro give a bottle its
 * clip state from its place relative to that count, and Goal switches to closing clips. A change
 * starts a one-shot clip, and a later Update that finds it bound swaps in the matching loop. The
 * caution banner is separate and runs between its own Start and Stop.
 */
#include "race_console/Nitro.h"

#include <algorithm>

#include "game/Game.h"
#include "race_console/ConsoleCommon.h"

using nsRaceConsole::stReplace;

namespace {

const int kGaugeFile = 26, kFireFile = 28, kBottleFile = 29, kCautionFile = 27;
const float kBottleStep = 60.0f;

const stReplace NITRO_LAYOUT_REPLACE_TABLE[] = {
    {178, 191}, {148, 183}, {293, 182}, {221, 184}, {668, 192}, {669, 193}, {670, 194},
    {671, 195}, {672, 196}, {673, 197}, {220, 185}, {224, 186}, {223, 187}, {222, 188},
};
const stReplace NITRO_PART_REPLACE_TABLE[] = {
    {293, 182}, {668, 192}, {669, 193}, {670, 194}, {671, 195}, {672, 196}, {673, 197}, {292, 181},
};
const stReplace NITRO_CAUTION_REPLACE_TABLE[] = {{402, 292}, {824, 293}};

// Bottle clips by state: the one-shot's first frame and length, the loop's first frame.
struct stBottleClip {
    int first, count, loop;
};
// The row is the state given to Change: StartNitro sends 0 to 2 (bottle in use, still full,
// already spent), EndNitro 3 to 5 in the same order. State 0 plays 30 frames from 180, then loops
// from 210.
const stBottleClip kBottleClip[6] = {
    {180, 30, 210}, {480, 30, 510}, {330, 30, 360}, {270, 20, 120}, {570, 30, 60}, {420, 30, 120},
};

bool Burning() {
    const clGame* g = clGame::getInstance();
    return g && g->m_info2DMeter.bNitroOn != 0;
}

}  // namespace

clNitro::clNitro(float x) {
    anime->setAnime(kBottleFile, 4, 0, 120, 1);
    nsRaceConsole::ApplyUV(*anime, NITRO_PART_REPLACE_TABLE);
    anime->setPosition(x, 0);
    anime->loadSprite();
    anime->setLayer(nsSpriteLayer::LAYER_CENTER);
}

clNitro::~clNitro() { anime->freeSprite(); }

void clNitro::Change(int state) {
    index = std::min(std::max(state, 0), 5);
    anime->setAnime(4, kBottleClip[index].first, kBottleClip[index].count, 1);
    changePending = true;
}

void clNitro::Update() {
    index = std::min(std::max(index, 0), 5);
    // Tested before update(), so it sees the state the previous frame left; the flag makes the
    // swap happen once per Change.
    if (changePending && anime->isBound()) {
        changePending = false;
        anime->setAnime(6, kBottleClip[index].loop, 60, 1);
    }
    anime->update();
}

clNitroManager::clNitroManager() {
    const clGame* g = clGame::getInstance();
    // The gauge has three slots; a larger count of the race shows three.
    count = std::min(std::max(g ? int(g->m_configPlay.MyCar.nNitroSwitch) : 0, 0), kBottleNum);
    remaining = count;
    gauge = nsRaceConsole::NewAnime(kGaugeFile, 4, 0, 60);
    fire = nsRaceConsole::NewAnime(kFireFile, 2, 0, 0);
    nsRaceConsole::ApplyUV(*gauge, NITRO_LAYOUT_REPLACE_TABLE);
    fire->setImageReplaceUV(241, 323);
    for (int id = 303; id <= 321; ++id) fire->setImageReplaceUV(id, id);
    fire->setImageReplaceUV(242, 322);
    for (int i = 0; i < count; ++i) bottles[i] = new clNitro(kBottleStep * float(i));
    gauge->loadSprite();
    fire->loadSprite();
    gauge->setLayer(nsSpriteLayer::LAYER_CENTER);
    fire->setLayer(nsSpriteLayer::LAYER_CENTER);
}

clNitroManager::~clNitroManager() {
    gauge->freeSprite();
    fire->freeSprite();
    for (clNitro*& b : bottles) {
        delete b;
        b = nullptr;
    }
    fire.reset();
    gauge.reset();
}

void clNitroManager::StartNitro() {
    if (remaining < 1 || goal) return;
    gauge->setAnime(4, 180, 30, 1);
    for (int i = 0; i < kBottleNum; ++i) {
        if (!bottles[i]) continue;
        // With remaining = 2, bottle 1 is the one in use and gets 0, bottle 0 gets 1, and bottle
        // 2, used earlier, gets 2.
        bottles[i]->Change(i == remaining - 1 ? 0 : (i < remaining - 1 ? 1 : 2));
    }
    // Bottles stand 60 apart, so with three left the fire goes to 120, over bottle 2.
    fire->setPosition(kBottleStep * float(remaining - 1), 0);
    fire->setAnime(4, 0, 0, 1);
}

void clNitroManager::EndNitro() {
    const int r = remaining - 1;
    if (remaining > 0) {
        gauge->setAnime(4, 270, 30, 1);
        for (int i = 0; i < kBottleNum; ++i) {
            if (!bottles[i]) continue;
            bottles[i]->Change(i == r ? 3 : (i < r ? 4 : 5));
        }
    }
    // With none left r is -1, and the clamp holds the count at 0.
    remaining = std::min(std::max(r, 0), count);
}

void clNitroManager::Goal() {
    goal = true;
    gauge->setAnime(5, 300, 30, 1);
    fire->setAnime(2, 0, 0, 1);
    for (int i = 0; i < kBottleNum; ++i) {
        if (!bottles[i]) continue;
        // Without this a pending swap in clNitro::Update would replace the goal clip with a loop.
        bottles[i]->changePending = false;
        bottles[i]->anime->setAnime(5, i < remaining ? 300 : 450, 30, 1);
    }
}

void clNitroManager::Update() {
    if (!appeared && gauge->isBound()) {
        appeared = true;
        gauge->setAnime(6, 60, 60, 1);
        for (clNitro* b : bottles)
            if (b) b->anime->setAnime(6, 60, 60, 1);
    }
    const bool burning = Burning();
    // Waits for the start or end clip to bind before changing loops, 210 while burning and 60
    // otherwise. After the last nitro remaining is 0, so the gauge keeps its end clip.
    if (!goal && remaining >= 1 && burning != burningSeen && gauge->isBound()) {
        if (burningSeen)
            gauge->setAnime(6, 60, 60, 1);
        else
            gauge->setAnime(6, 210, 60, 1);
        burningSeen = burning;
    }
    // The goal clip has played out; Draw stops drawing the gauge under the same condition.
    if (goal && gauge->isBound()) remaining = 0;
    gauge->update();
    fire->update();
    for (clNitro* b : bottles)
        if (b) b->Update();
}

void clNitroManager::Draw() {
    if (!(goal && gauge->isBound())) gauge->draw(false);
    for (clNitro* b : bottles)
        if (b) b->Draw();
    fire->draw(false);
}

clNitroCaution::clNitroCaution() : anime(clSpriteManager::getDefault()) {
    anime.setAnime(kCautionFile, 2, 0, 0, 1);
    nsRaceConsole::ApplyUV(anime, NITRO_CAUTION_REPLACE_TABLE);
    anime.loadSprite();
}

clNitroCaution::~clNitroCaution() { anime.freeSprite(); }

void clNitroCaution::Start() {
    started = true;
    anime.setAnime(4, 0, 120, 1);
}

void clNitroCaution::Stop() {
    started = false;
    anime.setAnime(2, 0, 0, 1);
}

void clNitroCaution::Update() {
    if (!started) return;
    anime.update();
    // The 120-frame entry runs on into a loop over its second half, from 61.
    if (anime.isBound()) anime.setAnime(6, 61, 60, 1);
}

void clNitroCaution::Draw() {
    if (started) anime.draw(false);
}
