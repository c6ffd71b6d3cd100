/*
 * Places image quads above the cars in the 3D scene and keeps their size, opacity and overtaking
 * motion up to date. A manager's Update turns the remaining distances into a lead and a target
 * scale for each marker, and the marker's own Update then eases, clamps and animates. Draw sorts
 * the entries by distance from the camera, builds one camera-facing matrix per entry and stacks
 * the images on it with the depth test off. The race and attract managers share these helpers and
 * the marker class, but only the race one fades markers and adds plates.
 */
#include "race_console/RivalMarkerFront.h"

#include <algorithm>
#include <cmath>

#include "common/FastMath.h"
#include "common/ImageResourceManager.h"
#include "common/PixcamImageResourceManager.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_console/ConsoleCommon.h"
#include "race_draw/EffectManager.h"

namespace {

const char kMarkerFile[] = "data/csv/rival_marker/rival_marker.csv";
const int kCommonFrame = 494;
const float kPixel = 0.045f;  // world units per source pixel

// In the order common frame, photo, chosen frame, plate, which the managers' Draw relies on.
// Before scaling, the common frame spans 0.27 to 0.27 + 98 * 0.045 = 4.68 in height, the photo
// 1.14 to about 4.51 within it, and the plate starts just above at 4.77.
const stPixcamData PixcamData[4] = {
    {0.27f, 80, 98, 0},
    {1.14f, 120 * 0.5f * 0.978f, 160 * 0.5f * 0.935f, 0},
    {0.56f, 76.8f, 101.104f, 0},
    {4.77f, 64, 20, 0},
};
const int rival_img_id[11] = {2327, 2328, 2329, 2330, 2331, 2332, 2333, 2334, 2335, 2336, 2337};
const int attract_img_id[11] = {2327, 2327, 2327, 2327, 2331, 2332, 2333, 2334, 2335, 2336, 2337};
const int rival_camera_frame_id[11] = {1, 1278, 1279, 1280, 1281, 1282, 1283, 1284, 1285, 1286, 1287};
const int attract_rival_camera_frame_id[11] = {1, 1537, 1539, 1544, 1552, 1547, 1543, 1573, 1540, 1580, 1587};
// Indexed by kind - 2: kind 2 gives 143, kind 5 gives 146.
const int PLAYER_NO_REPLACE[4] = {143, 144, 145, 146};

bool Linked(int kind) { return kind >= 2 && kind <= 5; }

// The stereo adjustment's "Change Player" makes every rival count as linked here.
bool ChangePlayer() {
    const clMonitor3D* m = GetGraphicsMonitor3D();
    return m && m->GetSpriteParam().changePlayer;
}

// An entry of -1 means the own one. An index that is still out of range falls back to 0, so
// m_player is not read out of bounds.
int KindOf(const clGame& g, int entry) {
    if (entry == -1) entry = g.m_pcbId;
    if (entry < 0 || entry >= clGame::kPlayerNum) entry = 0;
    return int(clGame::GetStGamePlayer(&g.m_player[entry]));
}

// Entries that carry a marker this frame.
bool Shown(const clGame& g, int i, bool ownToo) {
    const stGamePlayer& p = g.m_player[i];
    return clGame::GetStGamePlayer(&p) != 0 && (ownToo || i != g.m_pcbId) && p.m_carEntered;
}

// Without a line manager or point data the car counts as standing at the origin, so callers need
// no null check.
clVector3f CarPos(int entry) {
    const clLineManager* line = clLineManager::getInstance();
    const clLineManager::stPoint* p = line ? line->GetPointData(entry) : nullptr;
    return p ? p->pos : clVector3f{0, 0, 0};
}

// The scale of a lead on the map distMin -> scaleMin, distMax -> scaleMax;
// a zero span is a step at distMax.
float MapScale(float lead, float scaleMin, float scaleMax, float distMin, float distMax) {
    // With scales 1 to 3 over leads 0 to 100, a lead of 50 gives 1 + 50 * 2 / 100 = 2; a lead of
    // 150 gives 4, which the last line cuts to 3.
    float s;
    if (distMax == distMin)
        s = lead >= distMax ? scaleMax : scaleMin;
    else
        s = scaleMin + (lead - distMin) * (scaleMax - scaleMin) / (distMax - distMin);
    // A NaN would fail both comparisons below and come out as scaleMax, so it is turned into the
    // smallest scale first.
    if (!std::isfinite(s)) s = scaleMin;
    return scaleMin > s ? scaleMin : std::min(scaleMax, s);
}

void TakeImages(const int* ids, int n) {
    for (int i = 0; i < n; ++i) nsRaceConsole::LoadImage(ids[i]);
}

// The markers draw without the depth test, so their program hides them
// behind nearer scenery: it reads the effect hub's scene depth on unit 1.
// Without the hub (or the program) they draw plain.
bool BindSceneDepth(clShader* shader) {
    // Call this inside a Push of the render state: unit 1 stays set until the matching Pop. The
    // result tells the caller whether it has to unbind the shader.
    const clEffectManager* hub = clEffectManager::getInstance();
    const clFrameBufferObject* scene = hub ? hub->GetSceneTarget() : nullptr;
    clRenderState* rs = clRenderState::getInstance();
    if (!scene || !shader || !shader->isOpen() || !rs) return false;
    stTextureState t = rs->GetTextureState();
    t.unit[1].enable = true;
    t.unit[1].bind_type = GL_TEXTURE_2D;
    t.unit[1].bind_id = static_cast<int>(scene->getDepthTexture());
    t.unit[1].tex_env = GL_MODULATE;
    t.unit[1].b.is_gen_s = t.unit[1].b.is_gen_t = t.unit[1].b.is_gen_r = 0;
    rs->SetTextureState(t);
    rs->Setup();
    shader->bind();
    return true;
}

// Uniforms go to the bound program, hence the bind around them: sampler 0 reads the marker image
// on unit 0, sampler 1 the scene depth on unit 1. The result may be null or a shader that did not
// open; BindSceneDepth checks for both.
std::unique_ptr<clShader> MarkerShader() {
    if (!clShaderManager::getInstance()) return nullptr;
    std::unique_ptr<clShader> s(new clShader(SHADER_RIVAL_MARKER));
    if (s->isOpen()) {
        s->bind();
        s->setUniform1i(0, 0);
        s->setUniform1i(1, 1);
        s->unbind();
    }
    return s;
}

// Entries farthest from the camera first; equal distances by descending index.
void DepthOrder(int* order) {
    // The markers are blended and write no depth, so nearer ones must be drawn last to cover the
    // farther ones. Squared distances sort the same way as real ones.
    const clMatrix44f inv = nsRaceConsole::InverseView();
    std::pair<float, int> pairs[11];
    for (int i = 0; i < 11; ++i) {
        const clVector3f p = CarPos(i);
        const float dx = p.x - inv.m[12], dy = p.y - inv.m[13], dz = p.z - inv.m[14];
        float d = dx * dx + dy * dy + dz * dz;
        // A NaN compares false with everything, which would break the strict ordering std::sort
        // requires.
        if (std::isnan(d)) d = 0;
        pairs[i] = {d, i};
    }
    std::sort(pairs, pairs + 11, [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a > b; });
    for (int i = 0; i < 11; ++i) order[i] = pairs[i].second;
}

// The upper 3x3 of the inverse view holds the camera's axes, so a quad built on it faces the
// screen, and k scales it. The camera's position in elements 12 to 14 is replaced by the car's,
// raised by a height that k does not affect.
clMatrix44f MarkerMatrix(float k, const clVector3f& at, float height) {
    clMatrix44f m = nsRaceConsole::InverseView();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) m.m[4 * c + r] *= k;
    m.m[3] = m.m[7] = m.m[11] = 0;
    m.m[12] = at.x, m.m[13] = at.y + height, m.m[14] = at.z, m.m[15] = 1;
    return m;
}

}  // namespace

namespace nsRaceConsole {

int GetRivalMarkPlayerNoImage(enGamePlayer kind) {
    return Linked(int(kind)) ? PLAYER_NO_REPLACE[int(kind) - 2] : 1;
}

bool ReadMarkerValues(const char* item, const char* key, float* values, int count) {
    bool any = false;
    // The |= does not short-circuit, so the remaining columns are still read after a success.
    for (int i = 0; i < count; ++i) any |= ReadFileFloat(kMarkerFile, item, key, &values[i], i);
    return any;
}

clMatrix44f InverseView() {
    const clMatrixStack* ms = clMatrixStack::getInstance();
    const clMatrix44f* view = ms ? ms->GetMatrix(1) : nullptr;
    return view ? view->inverse() : clMatrix44f();
}

}  // namespace nsRaceConsole

clRivalMarkerFront::clRivalMarkerFront(int e, int photoImageId) : entry(e) { nsRaceConsole::LoadImage(photoImageId); }

void clRivalMarkerFront::Update(float rivalRemaining, float ownRemaining) {
    const clGame* g = clGame::getInstance();
    const bool qualifies = g && (Linked(KindOf(*g, entry)) || ChangePlayer());
    // Covers a tenth of the gap per call: a target jumping from 1 to 2 shows as 1.1, 1.19, 1.271
    // and so on. The managers draw with oldScale.
    if (oldScale != scale) oldScale += (scale - oldScale) * 0.1f;
    // The race manager adds and subtracts without limits, so the range is restored here, before
    // the next Draw.
    alpha = std::min(std::max(alpha, 0.0f), 1.0f);
    if (qualifies)
        UpdateRankEffect(rivalRemaining, ownRemaining);
    else
        effectFrame = 0;
}

// Detects a rival passing the player and steps the lift animation. The direction is 1 once the
// rival is more than 4 ahead and 2 once it is more than 3 behind; in between it is kept, so cars
// running side by side do not retrigger the effect. Only the change from 2 to 1 starts it, and the
// max keeps a running effect from starting over. The attract manager passes 0 twice, which leaves
// the direction alone.
void clRivalMarkerFront::UpdateRankEffect(float rivalRemaining, float ownRemaining) {
    const float d = rivalRemaining - ownRemaining;
    if (d < -4) {
        if (direction == 2) effectFrame = std::max(effectFrame, 0);
        direction = 1;
    } else if (d > 3) {
        direction = 2;
    }
    if (effectFrame < 0) return;
    // The lift rises in two quarter-sine stages and falls in a straight line. Steps 1 to 4 climb
    // towards 7 (step 1 gives 7 * sin 18° = 2.16), 5 to 8 hold it, 9 to 13 climb towards 14, 14 to
    // 16 hold that, 17 to 32 fall to 0.875, and step 33 stores -1, the idle mark.
    const int n = effectFrame, next = n + 1;
    const float halfPi = 1.5707964f;
    if (next < 5)
        effectFrame = next, lift = 7 * fsin(0.2f * float(next) * halfPi);
    else if (next < 9)
        effectFrame = next, lift = 7;
    else if (next < 14)
        effectFrame = next, lift = 7 + 7 * fsin(0.2f * float(n - 8) * halfPi);
    else if (next < 17)
        effectFrame = next, lift = 14;
    else if (next < 33)
        effectFrame = next, lift = 14 - 14 * float(n - 16) * 0.0625f;
    else
        effectFrame = -1, lift = 0;
}

void clRivalMarkerFront::Draw(int imageId, const stPixcamData& place, const clMatrix44f& markerMatrix) const {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    const clImageResourceManager* images = clImageResourceManager::getInstance();
    if (!rs || !ms) return;
    const int texture = images ? images->getTextureHandle(imageId) : 0;
    ms->PushMatrix(2);
    const float a = 0.5f * kPixel * place.width, y0 = place.bottom, y1 = y0 + kPixel * place.height, z = place.depth;
    // Corners in triangle strip order, centred on x: an 80 pixel wide image runs from -1.8 to 1.8.
    const float v[4][5] = {{-a, y1, z, 0, 1}, {-a, y0, z, 0, 0}, {a, y1, z, 1, 1}, {a, y0, z, 1, 0}};

    rs->Push();
    stWriteState w = rs->GetWriteState();
    // Fully transparent texels are dropped, and depth is not written, so a marker cannot hide what
    // is drawn after it.
    w.b.is_cull = 1, w.b.is_alpha_test = 1, w.alpha_func = GL_NOTEQUAL, w.alpha_clamp = 0, w.b.is_depth_mask = 0;
    rs->SetWriteState(w);
    stColorState c = rs->GetColorState();
    c.b.is_color_blend = 1, c.blend_func_src = GL_SRC_ALPHA, c.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
    rs->SetColorState(c);
    rs->Push();
    // w and c are the copies edited above, so this inner level keeps the alpha test and blending
    // and adds to them.
    w.b.is_cull = 0, w.b.is_depth_test = 0, w.shade_model = GL_FLAT;
    rs->SetWriteState(w);
    stLightState l = rs->GetLightState();
    l.b.is_lighting = 0;
    rs->SetLightState(l);
    c.b.is_color_material = 0;
    c.color[0] = c.color[1] = c.color[2] = 1, c.color[3] = alpha;
    rs->SetColorState(c);
    if (texture != 0) {
        // Only unit 0 of the current state is changed, which keeps the scene depth that
        // BindSceneDepth put on unit 1.
        stTextureState t = rs->GetTextureState();
        t.unit[0].enable = true, t.unit[0].bind_type = GL_TEXTURE_2D, t.unit[0].bind_id = texture;
        t.unit[0].tex_env = GL_MODULATE;
        rs->SetTextureState(t);
    }
    rs->Setup();

    // Pulled towards the camera by the overtaking effect.
    const clMatrix44f inv = nsRaceConsole::InverseView();
    // The level direction to the camera is normalised, given a downward part of 0.05 and
    // normalised again (0.0025 is 0.05 squared). At a lift of 14 the marker moves 4 * 14 = 56
    // units, about 2.8 of them downwards. With the camera straight above or below, len is 0 and
    // the direction is plain down.
    float dx = inv.m[12] - markerMatrix.m[12], dz = inv.m[14] - markerMatrix.m[14];
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len > 0) dx /= len, dz /= len;
    const float t = std::sqrt(dx * dx + 0.0025f + dz * dz);
    const float dir[3] = {t > 0 ? dx / t : dx, t > 0 ? -0.05f / t : -0.05f, t > 0 ? dz / t : dz};
    clMatrix44f model = markerMatrix;
    for (int i = 0; i < 3; ++i) model.m[12 + i] += 4 * lift * dir[i];
    ms->MultMatrix(2, model);
    ms->SetRenderMatrix();
    glColor4f(1, 1, 1, alpha);
    glBegin(GL_TRIANGLE_STRIP);
    for (const auto& p : v) {
        if (texture != 0) glTexCoord2f(p[3], p[4]);
        glVertex3f(p[0], p[1], p[2]);
    }
    glEnd();
    rs->Pop();
    ms->PopMatrix(2);
    rs->Pop();
    rs->Setup();
}

clRivalMarkerFrontManager::clRivalMarkerFrontManager() {
    nsRaceConsole::LoadImage(kCommonFrame);
    shader = MarkerShader();
    for (int i = 0; i < kEntryNum; ++i) markers[i] = new clRivalMarkerFront(i, rival_img_id[i]);
    TakeImages(rival_camera_frame_id + 1, 10);
    TakeImages(attract_rival_camera_frame_id + 1, 10);
    // Filled with the current members first, so a value the file lacks keeps its default. The
    // order has to match the file's columns, with each maximum before its minimum.
    float v[7] = {scaleMax, scaleMin, distMax, distMin, markerHeight, fadeDistance, linkedScale};
    nsRaceConsole::ReadMarkerValues("Front", "fscale_max", v, 7);
    scaleMax = v[0], scaleMin = v[1], distMax = v[2], distMin = v[3], markerHeight = v[4], fadeDistance = v[5];
    linkedScale = v[6];
    const int course = nsRaceConsole::CourseId();
    lapCourse = course == 2 || course == 4;
}

clRivalMarkerFrontManager::~clRivalMarkerFrontManager() {
    // The manager owns the markers through raw pointers; its copy operations are deleted, so each
    // is freed once.
    for (clRivalMarkerFront*& m : markers) delete m, m = nullptr;
    shader.reset();
}

float clRivalMarkerFrontManager::Lead(float e, float g, float previous) const {
    const float d = e - g;
    if (!lapCourse) return d;
    // A positive lead means the rival is ahead. With a courseLength of 2000, H is 1000: e = 1950
    // and g = 1050 lie in the same half, and since 900 is not below 500 the lead becomes 900 -
    // 1000 = -100.
    const float H = courseLength / 2, X = H - 6;
    if ((e > H && g > H) || (e < H && g < H)) return std::fabs(d) < H / 2 ? d : (g > e ? e + H - g : e - g - H);
    // Across the halves the shift is X, 994 in the same example: e = 1100 and g = 900 give 200
    // unchanged, while e = 1500 and g = 600 give 900 - 994 = -94.
    if (e > H && H > g) {
        if (d < X / 2 || d < 10) return d;
        return d == X / 2 ? previous : d - X;
    }
    if (g > H && H > e) {
        if (std::fabs(d) < X / 2) return d;
        return d == X / 2 ? previous : d + X;
    }
    // Reached when a distance is exactly H; the last lead is kept.
    return previous;
}

float clRivalMarkerFrontManager::ScaleOf(float lead) const { return MapScale(lead, scaleMin, scaleMax, distMin, distMax); }

void clRivalMarkerFrontManager::Update() {
    const clGame* g = clGame::getInstance();
    if (!g) return;
    const float e = nsRaceConsole::MetresLeft();
    // Lead wraps by this length, so it must be set before the loop.
    if (firstUpdate) courseLength = e, firstUpdate = false;
    for (int i = 0; i < kEntryNum; ++i) {
        clRivalMarkerFront* m = markers[i];
        if (!m || !Shown(*g, i, false)) continue;
        const float r = nsRaceConsole::Finite(g->m_info2DPlay.fDistance[i]);
        m->restDiff = Lead(e, r, m->restDiff);
        // Steps of a half make a full fade take two updates; m->Update below clamps the result.
        if (fadeDistance > m->restDiff)
            m->SubAlpha(0.5f);
        else
            m->AddAlpha(0.5f);
        m->SetScale(ScaleOf(m->restDiff));
        m->Update(r, e);
    }
}

void clRivalMarkerFrontManager::Draw() {
    const clGame* g = clGame::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    if (!g || !rs) return;
    int order[kEntryNum];
    DepthOrder(order);
    rs->Push();
    const bool depth = BindSceneDepth(shader.get());
    for (int i : order) {
        clRivalMarkerFront* m = markers[i];
        if (!m || !Shown(*g, i, false)) continue;
        const int kind = KindOf(*g, i);
        // Applied only when drawing, so linkedScale is neither eased nor held within scaleMin and
        // scaleMax.
        const float k = m->GetOldScale() * (Linked(kind) || ChangePlayer() ? linkedScale : 1.0f);
        const clMatrix44f at = MarkerMatrix(k, CarPos(i), markerHeight);
        // Without a depth test the call order is the stacking order, from the photo at the bottom
        // to the plate on top.
        m->Draw(nsRaceConsole::FrontMarkerPhoto(i, rival_img_id[i], false, g->m_pcbId), PixcamData[1], at);
        m->Draw(kCommonFrame, PixcamData[0], at);
        // Clamped because it indexes tables of 11 entries.
        const int col = std::min(std::max(int(g->m_photoFrame[i]), 0), 10);
        const int frame = g->m_attractDemo ? attract_rival_camera_frame_id[col] : g->GetCamFrameImageId(i, col, 1);
        if (frame != 0) m->Draw(frame, PixcamData[2], at);
        const int plate = nsRaceConsole::GetRivalMarkPlayerNoImage(enGamePlayer(kind));
        if (plate != 1) m->Draw(plate, PixcamData[3], at);
    }
    if (depth) shader->unbind();
    rs->Pop();
    rs->Setup();
}

clAttractRivalMarkerFrontManager::clAttractRivalMarkerFrontManager() {
    nsRaceConsole::LoadImage(kCommonFrame);
    shader = MarkerShader();
    for (int i = 0; i < kEntryNum; ++i) markers[i] = new clRivalMarkerFront(i, attract_img_id[i]);
    TakeImages(attract_rival_camera_frame_id + 1, 10);
    // The first four entries of attract_img_id are all 2327, so the markers' constructors do not
    // load these.
    static const int kSwapPhotos[3] = {2328, 2329, 2330};  // shown while the demo swaps the photos
    TakeImages(kSwapPhotos, 3);
    float v[5] = {scaleMax, scaleMin, distMax, distMin, markerHeight};
    nsRaceConsole::ReadMarkerValues("Front", "fscale_max", v, 5);
    scaleMax = v[0], scaleMin = v[1], distMax = v[2], distMin = v[3], markerHeight = v[4];
}

clAttractRivalMarkerFrontManager::~clAttractRivalMarkerFrontManager() {
    for (clRivalMarkerFront*& m : markers) delete m, m = nullptr;
    shader.reset();
}

void clAttractRivalMarkerFrontManager::Update() {
    const clGame* g = clGame::getInstance();
    if (!g) return;
    const float e = nsRaceConsole::MetresLeft();
    for (int i = 0; i < kEntryNum; ++i) {
        clRivalMarkerFront* m = markers[i];
        if (!m || clGame::GetStGamePlayer(&g->m_player[i]) == 0) continue;
        // The absolute gap sizes a car the same whether it is ahead or behind. Alpha is not
        // changed here and stays at its initial 1.
        m->restDiff = std::fabs(e - nsRaceConsole::Finite(g->m_info2DPlay.fDistance[i]));
        const float own = 3.0f;  // the attract player's own marker
        // The own marker ignores the gap: it aims for 3, held within the scale limits, so a
        // scaleMax of 2 gives 2.
        const float target = i == g->m_pcbId ? (scaleMin > own ? scaleMin : std::min(scaleMax, own))
                                             : MapScale(m->restDiff, scaleMin, scaleMax, distMin, distMax);
        m->SetScale(target);
        m->Update(0, 0);
    }
}

void clAttractRivalMarkerFrontManager::Draw() {
    const clGame* g = clGame::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    if (!g || !rs) return;
    int order[kEntryNum];
    DepthOrder(order);
    rs->Push();
    const bool depth = BindSceneDepth(shader.get());
    for (int i : order) {
        clRivalMarkerFront* m = markers[i];
        // Unlike in the race, the own entry is drawn as well.
        if (!m || !Shown(*g, i, true)) continue;
        const clMatrix44f at = MarkerMatrix(m->GetOldScale(), CarPos(i), markerHeight);
        m->Draw(nsRaceConsole::FrontMarkerPhoto(i, attract_img_id[i], true, g->m_pcbId), PixcamData[1], at);
        m->Draw(kCommonFrame, PixcamData[0], at);
        const int col = i == g->m_pcbId ? 3 : std::min(std::max(int(g->m_photoFrame[i]), 0), 10);
        m->Draw(attract_rival_camera_frame_id[col], PixcamData[2], at);
    }
    if (depth) shader->unbind();
    rs->Pop();
    rs->Setup();
}
