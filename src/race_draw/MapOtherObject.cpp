/*
 * Builds and runs the moving scenery of four city courses. clMapOtherObject picks one object set
 * by course and passes Update and Draw on to it. A set's Update reads the local player's line
 * record, turns course point, lap and half-lap flag into on/off flags, and advances the motions of
 * what is on; Draw submits whatever those flags allow. Update therefore has to come first in a
 * frame, or the old poses and flags are drawn. The sets also reach into shared state: materials of
 * the map's loaded models, the texture slots, the effect hub and the sound listener.
 */
#include "race_draw/MapOtherObject.h"

#include <cmath>
#include <cstring>

#include "audio/clAudioEnvSound.h"
#include "common/Random.h"
#include "sound/VoSound2.h"
#include "draw/DrawMaterialEx.h"
#include "draw/DrawMotion.h"
#include "draw/DrawNode.h"
#include "draw/DrawObject.h"
#include "draw/DrawPrimitiveVBO.h"
#include "draw/DrawSwitch.h"
#include "draw/QVTexture.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "race_draw/EffectManager.h"
#include "race_draw/SmokeManager.h"

namespace {

#define STAGE "data/model/stage/"

// The local player's tracking record, or null without a course line.
const clLineManager::stPoint* PlayerRecord() {
    // With no game, or an id outside 0..10, entry 0 is used, so callers have only a null record to
    // handle.
    const clLineManager* line = clLineManager::getInstance();
    if (!line) return nullptr;
    const clGame* game = clGame::getInstance();
    const int entry = game && game->m_pcbId >= 0 && game->m_pcbId <= 10 ? game->m_pcbId : 0;
    return line->GetPointData(entry);
}

// A missing motion counts as being at both ends. The tests use >= and <=, so a frame that steps
// past the limit still counts.
bool MotionAtEnd(const clDrawMotion* m) { return !m || m->getFrame() >= m->getEndFrame(); }
bool MotionAtStart(const clDrawMotion* m) { return !m || m->getFrame() <= m->getStartFrame(); }

// Switches posture-matrix computation on for a scope.
struct stPostureScope {
    // Keeps the value the setter returned and hands it back when the scope ends, so a Draw leaves
    // the switch as its caller had it.
    bool saved = SetCalcPostureMatrix(true);
    ~stPostureScope() { SetCalcPostureMatrix(saved); }
};

const char* TextureName(int slot) {
    // Callers pass the result straight to strcmp and strstr, so a bad slot or an absent texture
    // table must yield a valid string and not null.
    if (!qv_control_texture || slot < 0 || slot >= clQVTEXCTRL::SLOT_COUNT) return "";
    return qv_control_texture[slot].name;
}

}  // namespace

// ---- clAnimModel ----

clAnimModel::clAnimModel(bool loop_, const char* modelPath, const char* motionPath, float frame)
    : loop(loop_), model(new clDrawObject(modelPath, true, true, false, COURSE_NONE)) {
    // Created in the body because the motion is made by the model, which has to exist first.
    motion = model->createMotion(motionPath, frame, 0);
}

// The body runs before the members are destroyed, so the model is still there to take its motion
// back.
clAnimModel::~clAnimModel() { model->destroyMotion(motion); }

bool clAnimModel::AtEnd() const { return MotionAtEnd(motion); }

// Advances first, then poses the model. A looping motion that reaches its end is put back to the
// start before setMotion, so its end pose is not shown; one that does not loop keeps reporting
// AtEnd.
void clAnimModel::Step() {
    motion->shiftFrameToEnd();
    if (AtEnd() && loop) motion->setFrameToStart();
    model->setMotion(motion);
    model->effectMotion();
    model->update();
}

// ---- clStartGate ----

MapOther::clStartGate::clStartGate(const clMap::stModelData* models, int count, const char* textureName) {
    // Collects materials from models that are already loaded. A material needs the scroll flag,
    // exactly this texture name and the extended type that carries a texture matrix. The pointers
    // are borrowed, so the models must outlive the gate.
    for (int i = 0; i < count; ++i) {
        if (!models[i].model) continue;
        for (clDrawMaterial* m : models[i].model->materials) {
            if (!(m->flags & clDrawMaterial::FLAG_UV_SCROLL)) continue;
            if (std::strcmp(TextureName(m->difSlot), textureName) != 0) continue;
            if (clDrawMaterialEx* ex = dynamic_cast<clDrawMaterialEx*>(m)) m_materials.push_back(ex);
        }
    }
}

void MapOther::clStartGate::Update(int lap, bool halfLap) {
    // m_count is the number of laps already handled. On lap 1 the first call past half-way sees 0
    // < 1 and steps; later calls see 1 < 1 and do nothing until lap 2 is half done. If laps were
    // missed, each call makes up one.
    if (!(m_count < lap && halfLap)) return;
    for (clDrawMaterialEx* m : m_materials) {
        float v = m->textureMatrix[13] + m_step;
        // Keeps the offset in 0..1, also for a negative step: from 0, a step of -0.313 gives
        // -0.313, whose floor is -1, so 0.687 is stored; the next lap gives 0.374.
        v -= std::floor(v);
        m->textureMatrix[13] = v;
    }
    ++m_count;
}

// ---- Chicago ----

clMapObjectChicago::clMapObjectChicago()
    : m_barricade(new clDrawObject(STAGE "chicago_other/Barricade.bin", false, true, false, COURSE_BACKGROUND)),
      m_train(false, STAGE "chicago_other/chi_train.bin", STAGE "chicago_other/chi_train_m.bin") {}

clMapObjectChicago::~clMapObjectChicago() = default;

void clMapObjectChicago::Update() {
    if (const clLineManager::stPoint* rec = PlayerRecord()) {
        // An inactive or missing record leaves both flags as they were, so a train already running
        // keeps running.
        if (rec->active) {
            const int p = rec->pointIndex;
            // The flag is only ever cleared here, so the barricade stays away on later laps, when
            // the point is below 23 again. The train's flag is worked out afresh and covers points
            // 224 to 232.
            if (p >= 23) m_barricadeShown = false;
            m_trainActive = p >= 224 && p < 233;
        }
    }
    if (m_barricadeShown) m_barricade->update();
    if (m_trainActive) m_train.Step();
}

void clMapObjectChicago::Draw() {
    if (m_barricadeShown) m_barricade->draw(true, true, true);
    // The scope opens after the barricade, which has no motion and is drawn under the caller's
    // setting.
    stPostureScope posture;
    if (m_trainActive) m_train.model->draw(true, true, true);
}

// ---- San Francisco ----

namespace {
// One row per train. The second node name is null for a train with a single sound source,
// start..end is a half-open range of course points, and reversed gives the first direction of
// travel.
struct stSfTrain {
    const char* model;
    const char* motion;
    const char* nodes[2];
    float frame;
    int start, end;
    bool reversed;
};
// The environment bank's train and plane tones.
constexpr int kTrainTone = 26, kPlaneTone = 14;

const stSfTrain SF_TRAIN_DATA[3] = {
    {STAGE "sanfrancisco_other/san_trainA.bin", STAGE "sanfrancisco_other/san_trainA_m.bin", {"trainA", nullptr},
     580, 64, 114, false},
    {STAGE "sanfrancisco_other/san_trainB.bin", STAGE "sanfrancisco_other/san_trainB_m.bin", {"trainB1", "trainB2"},
     200, 179, 210, false},
    {STAGE "sanfrancisco_other/san_trainC.bin", STAGE "sanfrancisco_other/san_trainC_m.bin", {"trainC", nullptr},
     830, 250, 271, true},
};
// frame is where the plane's motion begins, and trigger is the first course point that sets it
// off.
struct stSfPlane {
    const char* model;
    const char* motion;
    float frame;
    int trigger;
};
const stSfPlane SF_AIRPLANE_DATA[8] = {
    {STAGE "sanfrancisco_other/A_1.bin", STAGE "sanfrancisco_other/A_1_m.bin", 630, 333},
    {STAGE "sanfrancisco_other/B_1.bin", STAGE "sanfrancisco_other/B_1_m.bin", 630, 333},
    {STAGE "sanfrancisco_other/A_2.bin", STAGE "sanfrancisco_other/A_2_m.bin", 550, 337},
    {STAGE "sanfrancisco_other/B_2.bin", STAGE "sanfrancisco_other/B_2_m.bin", 550, 337},
    {STAGE "sanfrancisco_other/A_3.bin", STAGE "sanfrancisco_other/A_3_m.bin", 400, 340},
    {STAGE "sanfrancisco_other/B_3.bin", STAGE "sanfrancisco_other/B_3_m.bin", 400, 340},
    {STAGE "sanfrancisco_other/A_4.bin", STAGE "sanfrancisco_other/A_4_m.bin", 370, 353},
    {STAGE "sanfrancisco_other/B_4.bin", STAGE "sanfrancisco_other/B_4_m.bin", 370, 353},
};
// The constructor tries all eight names on every plane and keeps the first one its model has, so
// the order need not match the plane table.
const char* const SF_AIRPLANE_SMOKE_NODE[8] = {"emitterA1", "emitterA2", "emitterA3", "emitterA4",
                                               "emitterB1", "emitterB2", "emitterB3", "emitterB4"};
}  // namespace

clMapObjectSanfrancisco::clMapObjectSanfrancisco() {
    for (int i = 0; i < 3; ++i) {
        const stSfTrain& d = SF_TRAIN_DATA[i];
        stTrainObj& t = m_trains[i];
        t.model.reset(new clDrawObject(d.model, true, false, false, COURSE_NONE));
        t.motion = t.model->createMotion(d.motion, d.frame, 0);
        for (const char* n : d.nodes)
            if (n) {
                // Nodes and sounds are pushed in pairs because Update uses one index for both. A
                // lookup that gives null keeps its place and is skipped there. The zero position
                // is replaced before the sound is first played.
                t.soundNodes.push_back(t.model->getNamedNode(n));
                t.sounds.emplace_back(new nsAudio::clAudioEnvSoundPoint(clVector3f(), 100.0f, kTrainTone, 1e8f));
            }
        t.reversed = d.reversed;
    }
    for (int i = 0; i < 8; ++i) {
        const stSfPlane& d = SF_AIRPLANE_DATA[i];
        stAirPlaneObj& a = m_planes[i];
        a.plane.reset(new clAnimModel(false, d.model, d.motion, 0));
        // Replaces the start frame of 0 given above, so the first Step continues from the table's
        // frame.
        a.plane->motion->setFrame(d.frame);
        for (const char* n : SF_AIRPLANE_SMOKE_NODE)
            if (!a.emitter) a.emitter = a.plane->model->getNamedNode2(n);
        a.sound.reset(new nsAudio::clAudioEnvSoundPoint(clVector3f(), 100.0f, kPlaneTone, 1e8f));
    }
}

// Sounds are stopped while their objects still exist, and each train's motion is returned while
// its model is alive. The planes' motions are returned by clAnimModel.
clMapObjectSanfrancisco::~clMapObjectSanfrancisco() {
    for (stTrainObj& t : m_trains) {
        for (auto& snd : t.sounds) snd->Stop();
        t.model->destroyMotion(t.motion);
    }
    for (stAirPlaneObj& a : m_planes) a.sound->Stop();
}

// Trains run back and forth inside their point ranges, while planes fly once after their trigger.
// Without a line record the trains are always active and no new plane starts. Both kinds measure
// their distance to the listener, and `over` silences them once time is up or the race has
// finished.
void clMapObjectSanfrancisco::Update() {
    const clGame* game = clGame::getInstance();
    const clLineManager::stPoint* rec = game ? PlayerRecord() : nullptr;
    const int p = rec ? rec->pointIndex : -1;
    const bool over = game && (game->m_timeUp || game->m_raceFinished);
    const nsAudio::clAudioEnvSound* env = nsAudio::clAudioEnvSound::getInstance();
    const VOS_SOUND2_3D_LISTENER listener = env ? env->GetListener() : VOS_SOUND2_3D_LISTENER{};
    const clVector3f L(listener.vPos.x, listener.vPos.y, listener.vPos.z);
    // Without a running sound library a started sound stays silent: the
    // latch is still set, so it does not start again later.
    const bool audible = _voSound2GetCvoSound2System() != nullptr;
    for (int i = 0; i < 3; ++i) {
        stTrainObj& t = m_trains[i];
        t.active = !rec || (SF_TRAIN_DATA[i].start <= p && p < SF_TRAIN_DATA[i].end);
        if (!t.active) {
            // Leaving the range also clears the latch, so the train can be heard again when the
            // player returns on the next lap.
            for (auto& snd : t.sounds) {
                if (snd->isPlay()) snd->Stop();
                snd->SetPlayed(false);
            }
            continue;
        }
        // Back and forth over the motion.
        if (t.reversed) {
            // The direction flips on the update that reaches an end, and the next update moves the
            // other way.
            t.motion->shiftFrameToStart();
            if (MotionAtStart(t.motion)) t.reversed = false;
        } else {
            t.motion->shiftFrameToEnd();
            if (MotionAtEnd(t.motion)) t.reversed = true;
        }
        t.model->setMotion(t.motion);
        t.model->effectMotion();
        for (size_t k = 0; k < t.soundNodes.size(); ++k) {
            if (!t.soundNodes[k]) continue;
            nsAudio::clAudioEnvSoundPoint& snd = *t.sounds[k];
            clVector3f pos;
            t.soundNodes[k]->getModelPosition(&pos);
            // Measured to the node itself, not to the shortened position set below, so the start
            // and stop limits are true distances.
            const float dist = (pos - L).calcLength();
            // Placed a tenth of the way out: the voice keeps the node's
            // direction without the attenuation of the whole distance.
            snd.SetPos(L + (pos - L) * 0.1f);
            // Skipping the rest matters here: the latch has just been cleared, and the test below
            // would otherwise start the sound again.
            if (over) {
                snd.Stop();
                snd.SetPlayed(false);
                continue;
            }
            // Starting below 2500 but stopping only above 3000 keeps the sound from flickering at
            // one limit. At 2600 a playing sound goes on, while a stopped one waits. Stopping
            // clears the latch, so a train that comes back is heard again.
            if (!snd.isPlay() && !snd.IsPlayed() && dist < 2500.0f) {
                if (audible) snd.Play(&listener);
                snd.SetPlayed(true);
            }
            if (snd.isPlay()) {
                snd.UpdatePosition(&listener);
                if (dist > 3000.0f) {
                    snd.Stop();
                    snd.SetPlayed(false);
                }
            }
        }
    }
    // One countdown serves all the planes. From 2 it reaches zero on the second update, and after
    // the reload to 3 on every third one: updates 2, 5, 8 and so on.
    --m_smokeCountdown;
    for (int i = 0; i < 8; ++i) {
        stAirPlaneObj& a = m_planes[i];
        if (!a.active) {
            // A triggered plane takes its first step on the next update. Nothing here clears the
            // flag, so lap after lap it is not launched again.
            if (rec && p >= SF_AIRPLANE_DATA[i].trigger) a.active = true;
            continue;
        }
        a.plane->Step();
        clEffectManager* hub = clEffectManager::getInstance();
        // This skips the sound code below as well as the puff: a plane's sound is placed, started
        // and stopped only on updates where the countdown is zero, and only with an effect hub and
        // an emitter node.
        if (!hub || !a.emitter || m_smokeCountdown != 0) continue;
        {
            // One puff of the trail on the full-size smoke layer.
            const float r = static_cast<float>(Rand::Get(1, 360)) * 0.0027777778f;
            const float pa = static_cast<float>(Rand::Get(0, 100)), pb = static_cast<float>(Rand::Get(0, 100));
            stParticleObject puff;
            puff.Reset();
            puff.age = 0;
            a.emitter->getModelPosition(&puff.position);
            puff.rotation = clVector3f(0.0f, 3.1415927f, 360.0f * r * 3.1415927f / 180.0f);
            puff.scale = clVector3f(50.5f + r, 50.5f + r, 50.5f + r);
            puff.color = clColor4f(1, 1, 1, 1);
            puff.velocity = clVector3f(0.007f * pa, r, 0.007f * pb);
            puff.scaleSpeed = clVector3f(3.0f * r, 3.0f * r, 3.0f * r);
            puff.colorSpeed = clColor4f(0, 0, 0, -0.01f);
            hub->GetSmokeManager()->AddObject(puff, clSmokeManager::LAYER_FULL);
        }
        nsAudio::clAudioEnvSoundPoint& snd = *a.sound;
        // Unlike the trains' branch, this leaves the latch set, so the plane stays silent from
        // here on.
        if (over) {
            if (snd.isPlay()) snd.Stop();
        } else {
            clVector3f pos;
            a.emitter->getModelPosition(&pos);
            const float dist = (pos - L).calcLength();
            // The latch must be clear to start, so a plane that has passed out of reach is not
            // heard a second time. The gap between 3500 and 4000 works like the trains' limits.
            if (!snd.isPlay() && !snd.IsPlayed() && dist < 3500.0f) {
                snd.SetPos(L + (pos - L) * 0.1f);
                if (audible) snd.Play(&listener);
                snd.SetPlayed(true);
            } else if (snd.isPlay()) {
                snd.SetPos(L + (pos - L) * 0.1f);
                snd.UpdatePosition(&listener);
                if (dist > 4000.0f) snd.Stop();  // the latch stays: a plane sounds once
            }
        }
        if (a.plane->AtEnd()) snd.Stop();
    }
    // Reloaded after the loop, so that every plane sees the same zero in this update.
    if (m_smokeCountdown == 0) m_smokeCountdown = 3;
}

void clMapObjectSanfrancisco::Draw() {
    stPostureScope posture;
    for (stTrainObj& t : m_trains)
        if (t.active) t.model->draw(true, true, true);
    // A plane stays active after its flight, so the end of its motion is what hides it.
    for (stAirPlaneObj& a : m_planes)
        if (a.active && !a.plane->AtEnd()) a.plane->model->draw(true, true, true);
}

// ---- New York ----

clMapObjectNewYork::clMapObjectNewYork(const clMap::stModelData* models, int count)
    : m_startGate(models, count, "ny_road_38.dds") {
    m_searchLights[0].reset(
        new clAnimModel(true, STAGE "newyork_other/area7_sl_anim.bin", STAGE "newyork_other/area7_sl_anim_m.bin"));
    m_searchLights[1].reset(
        new clAnimModel(true, STAGE "newyork_other/area9_sl_anim.bin", STAGE "newyork_other/area9_sl_anim_m.bin"));
}

clMapObjectNewYork::~clMapObjectNewYork() = default;

void clMapObjectNewYork::Update() {
    // Without a record the flags keep their last values, and a light that was on goes on turning.
    if (const clLineManager::stPoint* rec = PlayerRecord()) {
        // Repeated on every update from lap 2 on; this set never switches the snow off.
        if (rec->lap >= 2)
            if (clEffectManager* hub = clEffectManager::getInstance()) hub->SetSnow3dEnable(true);
        m_startGate.Update(rec->lap, rec->passedHalf != 0);
        const int p = rec->pointIndex;
        // Both ends count here. The ranges overlap, so on points 79 to 86 both lights are stepped
        // and drawn.
        m_searchLightActive[0] = 38 <= p && p <= 86;
        m_searchLightActive[1] = 79 <= p && p <= 108;
    }
    for (int i = 0; i < 2; ++i)
        if (m_searchLightActive[i]) m_searchLights[i]->Step();
}

void clMapObjectNewYork::Draw() {
    stPostureScope posture;
    for (int i = 0; i < 2; ++i)
        if (m_searchLightActive[i]) m_searchLights[i]->model->draw(true, true, true);
}

// ---- London ----

namespace {
// A point where the airship changes between hidden and flying, and the motion frame to jump to
// there; -1 leaves the frame alone.
struct stAirshipFrame {
    int point;
    int frame;
};
// Row 0 shows the airship and row 1 hides it, so the row index equals the state that is waiting to
// change. The second table runs from 169 across the start line to 10.
const stAirshipFrame AIRSHIP_FRAME_LAP1_DATA[2] = {{107, 2000}, {130, -1}};
const stAirshipFrame AIRSHIP_FRAME_LAP2_DATA[2] = {{169, 970}, {10, -1}};
// Half-open point ranges: the first holds point 0 alone, and 999 stands for the rest of the
// course.
const int FERRIS_WHEEL_AREA[3][2] = {{0, 1}, {104, 149}, {187, 999}};
const char* const BARRICADE_MODEL[2] = {STAGE "london_other/lon_barricade.bin",
                                        STAGE "london_other/lon_barricade_2.bin"};
const char* const AIRSHIP_JP_TEXTURE = STAGE "london_other/jp/lon_alpha_25_jp.dds";
}  // namespace

clMapObjectLondon::clMapObjectLondon(const clMap::stModelData* models, int count)
    : m_airship(new clDrawObject(STAGE "london_other/hikosen_N60.bin", true, true, false, COURSE_NONE)),
      m_ferris(true, STAGE "london_other/lon_frame.bin", STAGE "london_other/lon_frame_m.bin"),
      m_gondolas(new clDrawPrimitiveVBO(STAGE "london_other/gondora.bin", 20, false, true, false)),
      m_startGate(models, count, "lon_other_01.dds") {
    m_airshipMotion[0] = m_airship->createMotion(STAGE "london_other/hikosen_N60_m.bin", 0, 0);
    m_airshipMotion[1] = m_airship->createMotion(STAGE "london_other/hikosen_N60_rev_m.bin", 0, 0);
    // The airship's banner texture is replaced by its local version.
    const size_t n = m_airship->materials.size() < 100 ? m_airship->materials.size() : 100;
    // The name is matched as a part of the path, not as a whole.
    for (size_t i = 0; i < n; ++i) {
        clDrawMaterial* m = m_airship->materials[i];
        if (!std::strstr(TextureName(m->difSlot), "lon_alpha_25.dds")) continue;
        clQVTEXCTRL::releaseTexture(m->difSlot);
        // The material holds both a slot and the texture taken from it, so the two are replaced
        // together after the old slot has been released.
        m->difSlot = static_cast<int16_t>(clQVTEXCTRL::acquireTexture(AIRSHIP_JP_TEXTURE, GL_REPEAT));
        m->difTexture = clQVTEXCTRL::getTexture(m->difSlot);
    }
    for (int i = 0; i < 20; ++i) {
        // Node names count from 1: entry 0 is g_1 and entry 19 is g_20.
        const std::string name = "g_" + std::to_string(i + 1);
        m_gondolaNodes[i] = m_ferris.model->getNamedNode2(name.c_str());
    }
    for (int i = 0; i < 2; ++i) m_barricades[i].reset(new clDrawObject(BARRICADE_MODEL[i], false, false, false, COURSE_NONE));
}

clMapObjectLondon::~clMapObjectLondon() {
    // Both motions belong to the airship, which is still alive while this body runs.
    for (clDrawMotion* m : m_airshipMotion) m_airship->destroyMotion(m);
}

void clMapObjectLondon::Update() {
    const clLineManager::stPoint* rec = PlayerRecord();
    if (rec && rec->active) {
        const int p = rec->pointIndex;
        // Stays null on lap 2 before half-way. The airship then keeps its state and its lap 1
        // motion, so a flight under way is not cut off.
        const stAirshipFrame* table = nullptr;
        if (rec->lap == 1) {
            table = AIRSHIP_FRAME_LAP1_DATA;
            m_lap2Motion = false;
        } else if ((rec->lap == 2 && rec->passedHalf) || rec->lap > 2) {
            table = AIRSHIP_FRAME_LAP2_DATA;
            m_lap2Motion = true;
        }
        if (table) {
            // Tests whether the point lies between this row's point and the other's. Lap 1,
            // hidden: 107..129 sets frame 2000 and shows it. Flying: the row is 130 and the other
            // 107, so a point from 130 up or below 107 hides it.
            const int s = m_airshipState;
            const int c = table[s].point, d = table[1 - s].point;
            // When the first point is the larger, the range crosses the start line: 169 to 10
            // takes in 169 and up, and 0 to 9.
            const bool inside = c <= d ? (c <= p && p < d) : (p >= c || p < d);
            if (inside) {
                if (table[s].frame != -1) m_airshipMotion[m_lap2Motion ? 1 : 0]->setFrame(static_cast<float>(table[s].frame));
                m_airshipState = 1 - s;
            }
        }
        m_ferrisArea = 0;
        for (int i = 0; i < 3 && m_ferrisArea == 0; ++i)
            if (FERRIS_WHEEL_AREA[i][0] <= p && p < FERRIS_WHEEL_AREA[i][1]) m_ferrisArea = i + 1;
        m_barricadeShown[0] = 117 <= p && p <= 131;
        // This range crosses the start line too, hence the "or".
        m_barricadeShown[1] = p >= 188 || p <= 5;
        m_startGate.Update(rec->lap, rec->passedHalf != 0);
    }
    // Runs outside the record check, so a flight continues while the record is inactive or
    // missing.
    if (m_airshipState == 1) {
        clDrawMotion* m = m_airshipMotion[m_lap2Motion ? 1 : 0];
        m->shiftFrameToEnd();
        m_airship->setMotion(m);
        m_airship->effectMotion();
        m_airship->update();
        m_airship->getMatrix()->identity();  // the motion carries it through the world
    }
    if (m_ferrisArea != 0) m_ferris.Step();
    for (int i = 0; i < 2; ++i)
        if (m_barricadeShown[i]) m_barricades[i]->update();
}

void clMapObjectLondon::Draw() {
    stPostureScope posture;
    if (m_airshipState == 1) m_airship->draw(true, true, true);
    if (m_ferrisArea != 0) {
        m_ferris.model->draw(true, true, true);
        // Upright gondolas at the wheel's nodes, packed into the first
        // instances when a node is missing, drawn in one call.
        int k = 0;
        for (clDrawNode* node : m_gondolaNodes) {
            if (!node) continue;
            clVector3f pos;
            node->getModelPosition(&pos);
            clMatrix44f m;
            // Only the position is taken from the node, so the wheel's turning does not tilt the
            // gondola. k cannot pass the 20 instances the primitive was made for, as there are 20
            // nodes.
            m[12] = pos.x;
            m[13] = pos.y;
            m[14] = pos.z;
            m_gondolas->setMatrix(k++, m);
        }
        m_gondolasDrawn = k;
        if (k > 0) m_gondolas->draw(false, k);
    }
    for (int i = 0; i < 2; ++i)
        if (m_barricadeShown[i]) m_barricades[i]->draw(true, true, true);
}

// ---- clMapOtherObject ----

struct clMapOtherObject::stPimpl {
    // Owns the course's set; null for a course without one.
    std::unique_ptr<clMapObjectInterface> set;
};

clMapOtherObject::clMapOtherObject(enGameCourseId course, const clMap::stModelData* models, int count)
    : m_p(new stPimpl) {
    // London and New York get the models because their lap banners keep pointers to materials in
    // them. Any other course leaves the set null, and Update and Draw then do nothing.
    switch (course) {
        case GAME_COURSE_CHICAGO: m_p->set.reset(new clMapObjectChicago()); break;
        case GAME_COURSE_LONDON: m_p->set.reset(new clMapObjectLondon(models, count)); break;
        case GAME_COURSE_SAN_FRANCISCO: m_p->set.reset(new clMapObjectSanfrancisco()); break;
        case GAME_COURSE_NEW_YORK: m_p->set.reset(new clMapObjectNewYork(models, count)); break;
        default: break;
    }
}

clMapOtherObject::~clMapOtherObject() = default;

// The set stays owned by this object, and the result may be null.
clMapObjectInterface* clMapOtherObject::GetSet() const { return m_p->set.get(); }

void clMapOtherObject::Update() {
    if (m_p->set) m_p->set->Update();
}

void clMapOtherObject::Draw() {
    if (m_p->set) m_p->set->Draw();
}
