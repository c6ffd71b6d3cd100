/*
 * Shows the position of the 3D switch with one of three sprite clips, chosen by the current scene.
 * SetScene starts or hides the clips, Update compares the effective switch position with that of
 * the previous update and plays a transition when they differ, and Draw submits the clip of the
 * scene. Pictures that need their own layer or stereo depth are replaced in the clip by a dummy
 * box, and EnterFromBox enters them separately with the box's matrix and colours.
 */
#include "seq/util/menu/common/Switch3DDispObject.h"

#include <algorithm>

#include "common/ImageResourceManager.h"
#include "common/SpriteManager.h"
#include "common/SpriteMatrixEntry.h"
#include "draw/Monitor3D.h"

namespace {

using nsSpriteLayer::em2DLayerId;

// {animation file, 2D, 3D, 3D-MAX, 3D-MAX caption}
const int IconData[2][5] = {{63, 601, 602, 923, 1599}, {62, 599, 600, 922, 1598}};
const int AttractImage3DMaxList[3] = {922, 1061, 1598};

constexpr int kBadgeAnime = 64;
constexpr int kEmptyImage = 1;
constexpr int kBadgeCaption = 1598;
constexpr float kMaxStereoBeyondCenter = 0.45f;  // keeps the badge readable in 3D-MAX

// Both tables are indexed by switch position; kSwitchFrame holds the first frame of the five-frame
// clip that arrives there.
const int kStillFrame[3] = {1, 16, 31};
const int kSwitchFrame[3] = {41, 11, 26};
constexpr int kSwitchFrom3DTo2D = 55;

clImageResourceManager* Images() { return clImageResourceManager::getInstance(); }

em2DLayerId Layer(int l) { return static_cast<em2DLayerId>(l); }

// A matrix entry placed where the clip put the box.
void EnterFromBox(const clSpriteAnimeDummyBox& box, int image, em2DLayerId layer, float stereo,
                  bool after) {
    clSpriteManager* sm = clSpriteManager::getDefault();
    if (!sm) return;
    clSpriteMatrixEntry e(image);
    // The box keeps three values per row, while the entry takes the four 2x2 values first and the
    // third column last, hence the order 0, 1, 3, 4, 2, 5.
    const float m[6] = {box.matrix[0], box.matrix[1], box.matrix[3],
                        box.matrix[4], box.matrix[2], box.matrix[5]};
    std::copy(m, m + 6, e.matrix);
    for (int i = 0; i < 4; ++i) {
        // 256 in the box means 1.0, so 128 becomes 0.5; the first four values multiply the colour
        // and the last four are added.
        e.modulateColor[i] = box.colorTransform[i] / 256.0f;
        e.offsetColor[i] = box.colorTransform[4 + i] / 256.0f;
    }
    e.depth = box.z;
    e.layer = layer;
    e.stereoDepth = stereo;
    if (after)
        sm->entryAfter(e);
    else
        sm->entry(e);
}

// Out-of-range values fall back to 2D instead of the nearest end: 3 gives 0, not 2.
int ClampSwitch(int s) { return s < 0 || s > 2 ? 0 : s; }

}  // namespace

// ---- attract icon ----

clSwitch3DAttractAnim::clSwitch3DAttractAnim() {
    const int* row = IconData[iconSet];
    anime.setAnime(row[0], 2, 0, 0, 1);
    // The clip's 2D picture becomes the box and its 3D picture the empty image, so the clip only
    // supplies the placement and Draw chooses the picture by state.
    anime.setImageReplace(row[1], &box);
    anime.setImageReplace(row[2], kEmptyImage);
    anime.loadSprite();
    if (clImageResourceManager* im = Images())
        for (int i = 1; i < 5; ++i) im->load(row[i], false);
}

clSwitch3DAttractAnim::~clSwitch3DAttractAnim() {
    anime.freeSprite();
    // Releases what the constructor loaded, looked up through iconSet again; iconSet must
    // therefore keep its value for the object's lifetime or loads and frees no longer match.
    if (clImageResourceManager* im = Images())
        for (int i = 1; i < 5; ++i) im->free(IconData[iconSet][i], true);
}

// ---- badges ----

clSwitch3DMenuAnim::clSwitch3DMenuAnim() {
    anime.setAnime(kBadgeAnime, 2, 0, 0, 1);
    anime.loadSprite();
    // The caption is taken out of the clip so that Draw can enter it at stereo depth 0, apart from
    // the badge.
    anime.setImageReplace(kBadgeCaption, &box);
}

clSwitch3DMenuAnim::~clSwitch3DMenuAnim() { anime.freeSprite(); }

void clSwitch3DMenuAnim::Hide() { anime.setAnime(kBadgeAnime, 2, 0, 0, 1); }

void clSwitch3DMenuAnim::SetLayers(int state) {
    anime.setImageLayer(599, Layer(state == 0 ? 1 : 3));
    anime.setImageLayer(600, Layer(state == 1 ? 1 : 3));
    // 922 stays in layer 3 in every state; at state 2 only 1061 and 1598 move to layer 1.
    for (int id : AttractImage3DMaxList) anime.setImageLayer(id, Layer(state == 2 && id != 922 ? 1 : 3));
}

void clSwitch3DMenuAnim::ShowStill(int state) {
    state = ClampSwitch(state);
    anime.setAnime(kBadgeAnime, 1, kStillFrame[state], 1, 1);
    SetLayers(state);
    shownState = state;
}

void clSwitch3DMenuAnim::PlaySwitch(int state) {
    state = ClampSwitch(state);
    // Must be read before shownState is overwritten: going from 3D to 2D has its own clip at 55,
    // while reaching 2D from 3D-MAX starts at 41.
    const int first = state == 0 && shownState == 1 ? kSwitchFrom3DTo2D : kSwitchFrame[state];
    anime.setAnime(kBadgeAnime, 4, first, 5, 1);
    SetLayers(state);
    shownState = state;
}

void clSwitch3DMenuAnim::Draw() {
    const float d0 = clSpriteManager::getLayer3DRatio(nsSpriteLayer::LAYER_BG);
    const float d1 = clSpriteManager::getLayer3DRatio(nsSpriteLayer::LAYER_CENTER);
    // With layer ratios of 0.8 and 0.2 the badge gets min(0.8, 0.65) = 0.65.
    anime.setStereoVisualZ(std::min(d0, d1 + kMaxStereoBeyondCenter));
    const bool caption = shownState == 2;
    if (drawAfter) {
        if (caption) EnterFromBox(box, kBadgeCaption, nsSpriteLayer::LAYER_CENTER, 0.0f, true);
        anime.draw(true);
    } else {
        anime.draw(false);
        if (caption) EnterFromBox(box, kBadgeCaption, nsSpriteLayer::LAYER_CENTER, 0.0f, false);
    }
}

// ---- indicator ----

int clSwitch3DDispObject::EffectiveSwitch() {
    const clMonitor3D* m = GetGraphicsMonitor3D();
    if (!m || !m->UseSetting() || !m->Use3D()) return 0;
    return ClampSwitch(m->GetSwitch());
}

clSwitch3DDispObject::clSwitch3DDispObject() : m_p(new stPimpl) {
    stPimpl& p = *m_p;
    // The raw position, without the setting test: the first update corrects it.
    const clMonitor3D* m = GetGraphicsMonitor3D();
    p.switchState = m ? ClampSwitch(m->GetSwitch()) : 0;
    p.attract.shownState = p.attract.pendingState = p.switchState;
    p.menuBadge.PlaySwitch(p.switchState);
    p.raceBadge.drawAfter = true;
}

clSwitch3DDispObject::~clSwitch3DDispObject() = default;

void clSwitch3DDispObject::SetScene(int n) {
    stPimpl& p = *m_p;
    // Returning on the current scene lets the flow repeat the call without restarting a running
    // clip.
    if (n < SCENE_NONE || n > SCENE_MENU || n == p.scene) return;
    const int s = EffectiveSwitch();
    clSwitch3DAttractAnim& icon = p.attract;
    auto hideIcon = [&icon] {
        icon.anime.setAnime(IconData[icon.iconSet][0], 2, 0, 0, 1);
        icon.phase = 0;
    };
    switch (n) {
    case SCENE_NONE:
        hideIcon();
        p.menuBadge.Hide();
        p.raceBadge.Hide();
        break;
    case SCENE_RACE_START:
        hideIcon();
        p.menuBadge.Hide();
        p.raceBadge.ShowStill(s);
        break;
    case SCENE_RACE_SIGNAL:
        p.raceBadge.ShowStill(s);
        break;
    case SCENE_ATTRACT:
        icon.anime.setAnime(IconData[icon.iconSet][0], 6, 0, 9, 1);
        icon.anime.setPosition(0, 0, 0);
        icon.phase = 1;
        icon.shownState = s;
        p.menuBadge.Hide();
        p.raceBadge.Hide();
        break;
    case SCENE_MENU:
        hideIcon();
        p.menuBadge.ShowStill(s);
        p.raceBadge.Hide();
        break;
    }
    p.scene = n;
}

int clSwitch3DDispObject::GetScene() const { return m_p->scene; }

void clSwitch3DDispObject::Update() {
    stPimpl& p = *m_p;
    const int s = EffectiveSwitch();
    // The comparison is with the previous update, so one move of the switch starts one transition.
    const bool changed = s != p.switchState;
    switch (p.scene) {
    case SCENE_RACE_START:
    case SCENE_RACE_SIGNAL:
    case SCENE_MENU: {
        clSwitch3DMenuAnim& badge = p.scene == SCENE_MENU ? p.menuBadge : p.raceBadge;
        if (changed) badge.PlaySwitch(s);
        badge.anime.update();
        break;
    }
    case SCENE_ATTRACT: {
        clSwitch3DAttractAnim& icon = p.attract;
        const int file = IconData[icon.iconSet][0];
        if (changed) {
            // A change during the transition restarts it from frame 11, and the phase stays 2
            // until the clip has ended.
            if (icon.phase == 1 || icon.phase == 2) {
                icon.anime.setAnime(file, 4, 11, 13, 1);
                icon.anime.setPosition(0, 0, 0);
                icon.phase = 2;
            }
            icon.shownState = icon.pendingState = s;
        }
        if (icon.phase == 2 && icon.anime.isBound()) {
            icon.phase = 1;
            icon.anime.setAnime(file, 6, 0, 9, 1);
            icon.shownState = icon.pendingState;
        }
        const float step = 0.05f;
        // The depth follows the state by 0.05 per update, so a full move between 0 and 1 takes
        // about 20 updates.
        icon.maxBlend = icon.shownState == 2 ? std::min(1.0f, icon.maxBlend + step)
                                             : std::max(0.0f, icon.maxBlend - step);
        icon.anime.update();
        break;
    }
    default:
        break;
    }
    // Stored in every scene, SCENE_NONE included, so a switch moved while nothing is shown does
    // not play a late transition in the next scene.
    p.switchState = s;
}

void clSwitch3DDispObject::Draw() {
    stPimpl& p = *m_p;
    if (!p.drawFlag) return;
    switch (p.scene) {
    case SCENE_RACE_START:
    case SCENE_RACE_SIGNAL:
        p.raceBadge.Draw();
        break;
    case SCENE_MENU:
        p.menuBadge.Draw();
        break;
    case SCENE_ATTRACT: {
        clSwitch3DAttractAnim& icon = p.attract;
        if (icon.phase == 0) break;
        icon.anime.draw(false);
        const float d0 = clSpriteManager::getLayer3DRatio(nsSpriteLayer::LAYER_BG);
        const float d1 = clSpriteManager::getLayer3DRatio(nsSpriteLayer::LAYER_CENTER);
        // maxBlend 0 gives d1 and 1 gives d0. The cap is absolute here, unlike the badge's: ratios
        // 0.8 and 0.2 at blend 0.5 give 0.5, cut to 0.45.
        const float d = std::min(kMaxStereoBeyondCenter, d1 + (d0 - d1) * icon.maxBlend);
        const int* row = IconData[icon.iconSet];
        EnterFromBox(icon.box, row[1 + ClampSwitch(icon.shownState)], nsSpriteLayer::LAYER_FREE, d, false);
        if (icon.shownState == 2) EnterFromBox(icon.box, row[4], nsSpriteLayer::LAYER_CENTER, d, false);
        break;
    }
    default:
        break;
    }
}

// Separate from the manager's flag; the indicator the manager owns is drawn only when both are on.
void clSwitch3DDispObject::SetDrawFlag(bool on) { m_p->drawFlag = on ? 1 : 0; }
bool clSwitch3DDispObject::GetDrawFlag() const { return m_p->drawFlag != 0; }
