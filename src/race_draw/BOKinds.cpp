/*
 * Drives the street objects that fly off in one piece from a table with one stKind row per kind.
 * The constructor looks up the row and loads the after-break models it names. HitMoment reads the
 * row by hit speed to set flags, swap the hit box, tune the flight and pick the sound, then
 * launches the object. From then on Update moves the model that ShownModel selects, and Draw shows
 * it. The caller must set the slow or fast hit flag before HitMoment, because the choices there
 * depend on it.
 */
#include "race_draw/BOKinds.h"

#include <string>

#include "draw/DrawObject.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "race_draw/DestroyEffectManager.h"
#include "race_draw/EffectManager.h"

namespace {

// Says at which hit speed a change applies: FAST needs BO_FLAG_HIT_FAST, ALWAYS accepts a slow hit
// too.
enum emWhen { NEVER, FAST, ALWAYS };
// Shared by the update and draw columns of stKind. BY_HIT changes model on a fast hit only,
// AFTER_BREAK on any hit, and OWN keeps the whole model throughout.
enum emMode { BY_HIT, AFTER_BREAK, OWN, GUIDE_POST, TELEPHONE, LETTER, SHRUB, ALWAYS_OWN };
// Selects which of m_restFaces, m_rollMin and m_rollMax HitMoment changes; TUNE_NONE leaves the
// values as they were.
enum emTune { TUNE_NONE, TUNE_FOUR, TUNE_SIGN, TUNE_PIPE, TUNE_SAN };

// Corners 0 to 3 are the lower side and 4 to 7 the upper. The normals follow the order -z, -x, +z,
// +x, bottom, top, though a leaning shape turns them away from those axes. They are unit length
// and stored, not computed, so a changed corner needs its normals worked out again.
struct stBox {
    float v[8][3];
    float n[6][3];
};

// Hit boxes of the after-break shapes.
const stBox kBoxDust1 = {{{4.2766f, -6.565f, -4.9467f}, {-4.3363f, -6.565f, -4.9467f}, {-4.3363f, -6.565f, 4.9268f},
                          {4.2766f, -6.565f, 4.9268f}, {4.9066f, 6.565f, -4.9467f}, {-5.1654f, 6.565f, -4.9467f},
                          {-5.1654f, 6.565f, 5.7622f}, {4.9066f, 6.565f, 5.7622f}},
                         {{0, 0, -1}, {-0.998012f, -0.06302f, 0}, {0, -0.063496f, 0.997982f}, {0.998851f, -0.047926f, 0},
                          {0, -1, 0}, {0, 1, 0}}};
// The +z face is slanted: from (-4, 11.1649) to (4, 4.3774) in x and z the edge is (8, -6.7875),
// with length 10.4914. Its outward normal is therefore (6.7875, 8) / 10.4914 = (0.646957,
// 0.762527), the third normal below.
const stBox kBoxDust2 = {{{4, -7.5088f, -4}, {-4, -7.5088f, -4}, {-4, -7.5088f, 11.1649f}, {4, -7.5088f, 4.3774f},
                          {4, 7.5088f, -4}, {-4, 7.5088f, -4}, {-4, 7.5088f, 11.1649f}, {4, 7.5088f, 4.3774f}},
                         {{0, 0, -1}, {-1, 0, 0}, {0.646957f, 0, 0.762527f}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}}};
const stBox kBoxBicycle = {{{0.7996f, -6.0127f, -7.4953f}, {-5.5214f, -6.0127f, -7.4953f}, {-5.5214f, -6.0127f, 7.4953f},
                            {5.137f, -6.0127f, 7.4953f}, {0.7996f, 6.0127f, -7.4953f}, {-5.5214f, 6.0127f, -7.4953f},
                            {-5.5214f, 6.0127f, 7.4953f}, {5.137f, 6.0127f, 7.4953f}},
                           {{0, 0, -1}, {-1, 0, 0}, {0, 0, 1}, {0.960598f, 0, -0.277941f}, {0, -1, 0}, {0, 1, 0}}};
const stBox kBoxBusStopSign = {
    {{0.2093f, -4.58f, -6.2196f}, {-2.5331f, -4.58f, -6.2196f}, {-2.5331f, -11.09f, 1.8671f}, {0.2093f, -11.09f, 1.8671f},
     {4.0926f, 12.8087f, 3.9862f}, {-0.1763f, 12.8087f, 3.9862f}, {-0.1763f, 8.024f, 7.7072f}, {4.0926f, 8.024f, 7.7072f}},
    {{0, 0.506178f, -0.862429f}, {-0.993091f, 0.091409f, 0.073587f}, {0, -0.292205f, 0.956356f},
     {0.972916f, -0.141909f, -0.182476f}, {0, -0.778956f, -0.627079f}, {0, 0.613896f, 0.789387f}}};
const stBox kBoxCardBoard = {
    {{5.0409f, -2.8463f, -3.7589f}, {-4.7014f, -2.8463f, -3.7589f}, {-4.7014f, -2.8463f, 4.184f}, {5.0409f, -2.8463f, 4.184f},
     {4.7014f, 2.8803f, -3.7589f}, {-4.6355f, 2.4386f, -3.7589f}, {-4.6355f, 2.4386f, 4.184f}, {4.7014f, 2.8803f, 4.184f}},
    {{0, 0, -1}, {-0.999922f, 0.012468f, 0}, {0, 0, 1}, {0.998247f, 0.05918f, 0}, {0, -1, 0}, {-0.047254f, 0.998883f, 0}}};
// The long faces lean inwards, from z = 1.5316 at the bottom to 0.7302 at the top, which is why
// their normals carry a small upward part of 0.070961.
const stBox kBoxFence = {
    {{9.9877f, -5.6325f, -1.5316f}, {-9.9877f, -5.6325f, -1.5316f}, {-9.9877f, -5.6325f, 1.5316f}, {9.9877f, -5.6325f, 1.5316f},
     {9.9877f, 5.6325f, -0.7302f}, {-9.9877f, 5.6325f, -0.7302f}, {-9.9877f, 5.6325f, 0.7302f}, {9.9877f, 5.6325f, 0.7302f}},
    {{0, 0.070961f, -0.997479f}, {-1, 0, 0}, {0, 0.070961f, 0.997479f}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}}};
const stBox kBoxSign1 = {
    {{1.3923f, -0.0225f, -4.8392f}, {-1.333f, -0.0225f, -4.8392f}, {-1.333f, -10.4909f, 4.2179f}, {1.3923f, -10.4909f, 4.2179f},
     {6.7219f, 17.0151f, 9.0233f}, {-6.9343f, 17.0151f, 9.0233f}, {-6.9343f, 11.1481f, 13.5099f}, {6.7219f, 11.1481f, 13.5099f}},
    {{0, 0.631126f, -0.77568f}, {-0.96807f, -0.164018f, -0.189575f}, {0, -0.39457f, 0.918866f},
     {0.967904f, -0.152665f, -0.199636f}, {0, -0.65429f, -0.756243f}, {0, 0.607456f, 0.794353f}}};
const stBox kBoxSign2 = {
    {{0.899f, -6.5585f, -2.6109f}, {-0.8608f, -6.5585f, -2.6109f}, {-0.8608f, -12.5022f, 4.6375f}, {0.899f, -12.5022f, 4.6375f},
     {0.543f, 11.4083f, -0.0399f}, {-10.5534f, 12.8216f, -0.0399f}, {-10.5534f, 7.9463f, 5.2807f}, {0.543f, 6.5329f, 5.2807f}},
    {{0, 0.141654f, -0.989916f}, {-0.863783f, -0.389621f, -0.31949f}, {0, -0.031439f, 0.999506f},
     {0.999697f, 0.018135f, 0.016617f}, {0, -0.773267f, -0.63408f}, {0.093492f, 0.73405f, 0.672629f}}};
const stBox kBoxSign3 = {
    {{2.7639f, -0.194f, -4.7972f}, {-4.8529f, -0.194f, -4.7972f}, {-4.8529f, -9.8172f, 3.9419f}, {2.7639f, -9.8172f, 3.9419f},
     {6.4228f, 16.1033f, 8.3077f}, {-6.8006f, 16.1033f, 8.3077f}, {-6.8006f, 10.6313f, 13.9264f}, {6.4228f, 10.6313f, 13.9264f}},
    {{0, 0.626648f, -0.779302f}, {-0.995585f, -0.063105f, -0.069489f}, {0, -0.438765f, 0.898602f},
     {0.985974f, -0.119566f, -0.116444f}, {0, -0.672283f, -0.740295f}, {0, 0.716397f, 0.697693f}}};

}  // namespace

// One row of the kind table. The rows are filled by position, so a field added or moved here
// shifts the values in each row below.
struct clBO_Whole::stKind {
    int type;
    const char* after;      // after-break model (the telephone's low-impact one)
    const char* afterHigh;  // telephone only
    // Model row that clBOManager draws once BO_FLAG_BROKEN is set; -1 means there is no separate
    // broken model.
    int brokenModel;
    int groundSound;
    emMode update, draw;
    // broken decides when BO_FLAG_BROKEN is set, box when newBox replaces the hit box. They are
    // separate because a kind may change its model without changing its box.
    emWhen broken, box;
    const stBox* newBox;
    // The tuning for a slow hit comes first, while the sounds on the next line are given fast
    // first.
    emTune slow, fast;
    int soundFast, soundSlow;  // -1: none
    // False for objects that stay where they are: HitMoment then skips SetBlowPower.
    bool blow;
};

namespace {

using K = clBO_Whole::stKind;
// Reading a row: a slow hit on the bicycle keeps model and box, sets m_restFaces to 4 and plays
// 109. A fast hit sets BO_FLAG_BROKEN, takes kBoxBicycle, shows the after-break model, leaves the
// tuning alone and plays 109 as well.
const K kBicycle{3, "bo_bicycle_break", nullptr, 46, 110, BY_HIT, BY_HIT, FAST, FAST, &kBoxBicycle, TUNE_FOUR, TUNE_NONE, 109, 109, true};
// Any hit changes the model here, but only a fast one changes the box, so after a slow hit the
// after-break model still collides with the original box.
const K kBusStopSign{7, "bo_busstopsign_break", nullptr, 49, 93, AFTER_BREAK, AFTER_BREAK, ALWAYS, FAST, &kBoxBusStopSign, TUNE_SIGN, TUNE_NONE, 92, 92, true};
const K kCardBoard{8, "bo_cardboard_break", nullptr, 50, 105, BY_HIT, BY_HIT, FAST, FAST, &kBoxCardBoard, TUNE_NONE, TUNE_NONE, 104, 104, true};
const K kConeSankaku{9, nullptr, nullptr, -1, 71, OWN, OWN, NEVER, NEVER, nullptr, TUNE_FOUR, TUNE_NONE, 70, 70, true};
const K kDust1{10, "bo_dust_box1_break", nullptr, 51, 88, BY_HIT, BY_HIT, FAST, FAST, &kBoxDust1, TUNE_FOUR, TUNE_NONE, 87, 87, true};
const K kDust2{11, "bo_dust_box02_break", nullptr, 52, 91, BY_HIT, BY_HIT, FAST, FAST, &kBoxDust2, TUNE_NONE, TUNE_NONE, 90, 89, true};
const K kFence{13, "bo_fence01_break", nullptr, 53, 78, AFTER_BREAK, AFTER_BREAK, ALWAYS, ALWAYS, &kBoxFence, TUNE_SIGN, TUNE_NONE, 77, 77, true};
const K kGuardPipe{14, nullptr, nullptr, -1, 73, OWN, OWN, NEVER, NEVER, nullptr, TUNE_PIPE, TUNE_PIPE, 72, 72, true};
const K kGuidePost{15, nullptr, nullptr, -1, 73, OWN, GUIDE_POST, NEVER, NEVER, nullptr, TUNE_FOUR, TUNE_NONE, 72, 72, true};
const K kSign1{20, "bo_roadway_sign1_break", nullptr, 58, 93, AFTER_BREAK, AFTER_BREAK, ALWAYS, FAST, &kBoxSign1, TUNE_SIGN, TUNE_NONE, 92, 92, true};
const K kSign2{21, "bo_roadway_sign2_break", nullptr, 59, 93, AFTER_BREAK, AFTER_BREAK, ALWAYS, FAST, &kBoxSign2, TUNE_SIGN, TUNE_NONE, 92, 92, true};
const K kSign3{22, "bo_roadway_sign3_break", nullptr, 60, 93, AFTER_BREAK, AFTER_BREAK, ALWAYS, FAST, &kBoxSign3, TUNE_SIGN, TUNE_NONE, 92, 92, true};
// The San Francisco kit plays 99 on a fast hit and 100 on a slow one.
const K kSan[5] = {{23, nullptr, nullptr, -1, 99, OWN, OWN, NEVER, NEVER, nullptr, TUNE_NONE, TUNE_SAN, 99, 100, true},
                   {24, nullptr, nullptr, -1, 99, OWN, OWN, NEVER, NEVER, nullptr, TUNE_NONE, TUNE_SAN, 99, 100, true},
                   {25, nullptr, nullptr, -1, 99, OWN, OWN, NEVER, NEVER, nullptr, TUNE_NONE, TUNE_SAN, 99, 100, true},
                   {26, nullptr, nullptr, -1, 99, OWN, OWN, NEVER, NEVER, nullptr, TUNE_NONE, TUNE_SAN, 99, 100, true},
                   {27, nullptr, nullptr, -1, 99, OWN, OWN, NEVER, NEVER, nullptr, TUNE_NONE, TUNE_SAN, 99, 100, true}};
// A hit only throws leaves: no sound, no flight, no change of model.
const K kShrub{28, nullptr, nullptr, -1, 0, SHRUB, ALWAYS_OWN, NEVER, NEVER, nullptr, TUNE_NONE, TUNE_NONE, -1, -1, false};
// Both speeds count as broken and each has its own after-break model, but the hit box stays the
// same.
const K kTelephone{30, "bo_telephone_break_low", "bo_telephone_break_high", 61, 108, TELEPHONE, TELEPHONE, ALWAYS, NEVER, nullptr, TUNE_NONE, TUNE_NONE, 107, 106, true};
// Also the fallback row of KindOf. Its type field is not used for the lookup, since the object
// takes its type from the constructor argument.
const K kLetter{31, nullptr, nullptr, -1, 0, LETTER, ALWAYS_OWN, NEVER, NEVER, nullptr, TUNE_NONE, TUNE_NONE, -1, -1, false};

// Returns the address of the table row itself, and HitMoment compares these addresses to recognise
// the bins and the shrub, so a copy would not match. A kind missing from kAll is treated as a
// letter.
const K* KindOf(int type) {
    static const K* const kAll[] = {&kBicycle, &kBusStopSign, &kCardBoard, &kConeSankaku, &kDust1, &kDust2, &kFence,
                                    &kGuardPipe, &kGuidePost, &kSign1, &kSign2, &kSign3, &kSan[0], &kSan[1], &kSan[2],
                                    &kSan[3], &kSan[4], &kShrub, &kTelephone};
    for (const K* k : kAll)
        if (k->type == type) return k;
    return &kLetter;
}

// The caller owns the returned object; the constructor below puts it straight into a unique_ptr.
clDrawObject* LoadAfter(const char* name) {
    const std::string path = std::string("data/model/effect/break_object_after/") + name + ".bin";
    return new clDrawObject(path.c_str(), false, true, false, COURSE_NONE);
}

}  // namespace

clBO_Whole::clBO_Whole(int type, const stEditorObjectInfo& record, const clCSVObject& table)
    : clBO_Base(type, record, table), m_kind(KindOf(type)) {
    m_brokenModel = m_kind->brokenModel;
    m_groundSound = static_cast<nsAudio::emOneshotType>(m_kind->groundSound);
    if (m_kind->after) m_afterModel.reset(LoadAfter(m_kind->after));
    if (m_kind->afterHigh) m_afterModelHigh.reset(LoadAfter(m_kind->afterHigh));
    // Holds for the bus stop sign and the three road signs. Their after-break model is put in
    // place before any hit; the fence, whose box column is ALWAYS, gets its matrix in Update.
    if (m_kind->update == AFTER_BREAK && m_kind->box == FAST && m_afterModel) *m_afterModel->getMatrix() = m_matrix;
    // Which of the two models is needed is known only at the hit, so both are placed now. The
    // matrix is written after update(), so m_matrix is what remains in the model.
    if (m_kind->update == TELEPHONE)
        for (clDrawObject* o : {m_afterModel.get(), m_afterModelHigh.get()})
            if (o) o->update(), *o->getMatrix() = m_matrix;
}

clBO_Whole::~clBO_Whole() = default;

// Applies the kind's row once per hit. Debris, flags, box, tuning and sound come first and
// SetBlowPower last, so the launch starts with the new box and roll limits in place.
void clBO_Whole::HitMoment(const clMatrix44f& carMatrix, const clVector3f& carVelocity) {
    const bool fast = (m_flags & BO_FLAG_HIT_FAST) != 0;
    const K& k = *m_kind;
    // Debris flies only while the effect hub exists.
    if (clEffectManager* hub = clEffectManager::getInstance()) {
        clDestroyEffectManager& d = *hub->GetDestroyEffectManager();
        // The first bin spills at any speed, the second only on a fast hit.
        if (&k == &kDust1 || (&k == &kDust2 && fast)) {
            // The idle trash, bottle and cup members take the bin's matrix,
            // up to the slot in which three have it.
            const clMatrix44f& m = *m_model->getMatrix();
            int given = 0;
            // The limit is tested per slot, not per member, so it can be passed: with two idle
            // members in slot 0 and three in slot 1, five get the matrix.
            for (int j = 0; j < clDestroyEffectManager::INSTANCE_COUNT && given < 3; ++j) {
                if (!d.trashEffects[j].active) d.trashEffects[j].SetMat(m), ++given;
                if (!d.petEffects[j].active) d.petEffects[j].SetMat(m), ++given;
                if (!d.cupEffects[j].active) d.cupEffects[j].SetMat(m), ++given;
            }
            d.SetEffect(clDestroyEffectManager::TYPE_DUST, m_pos, carVelocity, carMatrix, m_lightIndex, 0.0f);
        } else if (&k == &kShrub) {
            d.SetEffect(clDestroyEffectManager::TYPE_LEAF, m_pos, carVelocity, carMatrix, m_lightIndex, 0.0f);
        }
    }
    if (k.broken == ALWAYS || (k.broken == FAST && fast)) m_flags |= BO_FLAG_BROKEN;
    // Overwrites the object's box in place; nothing here keeps the old corners.
    if (k.newBox && (k.box == ALWAYS || (k.box == FAST && fast))) {
        for (int i = 0; i < 8; ++i) m_pimpl->vtx[i] = clVector3f(k.newBox->v[i][0], k.newBox->v[i][1], k.newBox->v[i][2]);
        for (int i = 0; i < 6; ++i) m_pimpl->nml[i] = clVector3f(k.newBox->n[i][0], k.newBox->n[i][1], k.newBox->n[i][2]);
    }
    const emTune t = fast ? k.fast : k.slow;
    switch (t) {
        case TUNE_FOUR: m_restFaces = 4.0f; break;
        case TUNE_SIGN: m_restFaces = 4.0f, m_rollMin = 1.0f, m_rollMax = 1.1f; break;
        case TUNE_PIPE:
            // A fast hit raises only the upper roll limit, while a slow one holds it at 1.01 and
            // sets m_restFaces to 5.
            if (fast) m_rollMax = 3.5f;
            else m_restFaces = 5.0f, m_rollMax = 1.01f;
            break;
        // Scales the values already in the object instead of setting fixed ones, so the result
        // depends on what they were before the hit.
        case TUNE_SAN: m_rollMax *= 3.0f, m_rollMin *= 3.0f; break;
        case TUNE_NONE: break;
    }
    const int sound = fast ? k.soundFast : k.soundSlow;
    if (sound >= 0) PlaySound(sound);
    if (k.blow) SetBlowPower(carMatrix, carVelocity);
}

// Goes by the update column, not the draw column. BY_HIT and AFTER_BREAK fall back to the whole
// model when no after-break model is loaded; the telephone returns its pointer unchecked, so
// callers test the result for null.
clDrawObject* clBO_Whole::ShownModel() const {
    const bool fast = (m_flags & BO_FLAG_HIT_FAST) != 0, hit = (m_flags & BO_FLAG_HIT) != 0;
    switch (m_kind->update) {
        case BY_HIT: return fast && m_afterModel ? m_afterModel.get() : m_model.get();
        case AFTER_BREAK: return hit && m_afterModel ? m_afterModel.get() : m_model.get();
        case TELEPHONE:
            if (!hit) return m_model.get();
            return fast ? m_afterModelHigh.get() : m_afterModel.get();
        default: return m_model.get();
    }
}

void clBO_Whole::Update() {
    const K& k = *m_kind;
    // Letters follow m_matrix every frame without a hit, so a matrix set from outside shows up on
    // the next Update.
    if (k.update == LETTER) {
        m_model->update();
        *m_model->getMatrix() = m_matrix;
        return;
    }
    if (k.update == SHRUB) {
        const clLineManager* line = clLineManager::getInstance();
        const clGame* g = clGame::getInstance();
        // Once this cabinet's car reaches lap 2 the hit flag is cleared, a single time. m_rearmed
        // keeps a later hit from being wiped on each following frame.
        if (line && !m_rearmed) {
            const int entry = g && g->m_pcbId >= 0 && g->m_pcbId <= 10 ? g->m_pcbId : 0;
            if (line->GetPointData(entry)->lap >= 2) {
                m_flags &= ~BO_FLAG_HIT;
                m_rearmed = true;
            }
        }
        return;
    }
    // Before a hit, and once the flight is done, the model keeps the matrix it last received.
    if (!(m_flags & BO_FLAG_HIT) || (m_flags & BO_FLAG_DONE)) return;
    // Runs before the matrix is copied, so the model gets the position this step produced, not the
    // previous one.
    BlowAction();
    // The after-break kinds move their after-break model from the hit on.
    clDrawObject* o = k.update == AFTER_BREAK && m_afterModel ? m_afterModel.get() : ShownModel();
    if (!o) return;
    o->update();
    *o->getMatrix() = m_matrix;
}

void clBO_Whole::Draw() {
    const K& k = *m_kind;
    clDrawObject* o = nullptr;
    switch (k.draw) {
        // Skips the Visible() test, so shrub and letters are drawn whatever it returns.
        case ALWAYS_OWN: o = m_model.get(); break;
        case TELEPHONE:
            // The standing telephone box is drawn without asking Visible(); only after the hit
            // does that decide.
            if (!(m_flags & BO_FLAG_HIT)) o = m_model.get();
            else if (Visible()) o = ShownModel();
            break;
        case GUIDE_POST:
            // Drawn at opacity 0, which shows nothing.
            return;
        default:
            if (Visible()) o = ShownModel();
    }
    if (o) o->draw(true, true, true);
}

// The header uses the same macro name with one parameter and undefines it, which allows this
// two-parameter form. Each number must agree with the type in the kind table and with the case in
// clBOManager::addObject.
#define RG_BO_KIND(name, type) \
    name::name(const stEditorObjectInfo& record, const clCSVObject& table) : clBO_Whole(type, record, table) {}
RG_BO_KIND(clBO_Bicycle, 3)
RG_BO_KIND(clBO_BusStopSign, 7)
RG_BO_KIND(clBO_CardBoard, 8)
RG_BO_KIND(clBO_ConeSankaku, 9)
RG_BO_KIND(clBO_Dust_Box01, 10)
RG_BO_KIND(clBO_Dust_Box02, 11)
RG_BO_KIND(clBO_Fence01, 13)
RG_BO_KIND(clBO_Guard_Pipe, 14)
RG_BO_KIND(clBO_GuidePost, 15)
RG_BO_KIND(clBO_RoadWay_Sign01, 20)
RG_BO_KIND(clBO_RoadWay_Sign02, 21)
RG_BO_KIND(clBO_RoadWay_Sign03, 22)
RG_BO_KIND(clBO_San_SBench, 23)
RG_BO_KIND(clBO_San_SGPipe, 24)
RG_BO_KIND(clBO_San_SGuard, 25)
RG_BO_KIND(clBO_San_SPole, 26)
RG_BO_KIND(clBO_San_SRoof, 27)
RG_BO_KIND(clBO_Shruddery, 28)
RG_BO_KIND(clBO_Telephone_Room, 30)
#undef RG_BO_KIND

clBO_Exclamation::clBO_Exclamation(const stEditorObjectInfo& record, const clCSVObject& table, int type)
    : clBO_Whole(type, record, table) {}
