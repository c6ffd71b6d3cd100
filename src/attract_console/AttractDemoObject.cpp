/*
 * Plays the attract demo's 3D models with their motions, plus a sprite background. The 3D classes
 * share one scheme: Start rewinds a motion, Update steps it by one interval and poses the model,
 * and Draw uses the motion's frame or a few flags to decide what is visible. The helpers in the
 * unnamed namespace carry that scheme and accept a missing motion, so an object whose motion is
 * null simply does not animate. Motions and flags live in each class's stPimpl, while the models
 * are public members.
 */
#include "attract_console/AttractDemoObject.h"

#include <GL/gl.h>

#include <cstring>

#include "draw/DrawMaterial.h"
#include "draw/DrawMotion.h"
#include "draw/QVTexture.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

namespace {

constexpr int kMaxMaterials = 100;

// The end frame itself counts as finished, and so does a null motion.
bool Running(const clDrawMotion* m) { return m && m->getFrame() < m->getEndFrame(); }

// One step toward the end frame, applied to the model.
void Advance(clDrawObject& model, clDrawMotion* m) {
    // A finished motion is no longer applied, so the model stays in the pose of its last step.
    if (!Running(m)) return;
    m->shiftFrameToEnd();
    model.setMotion(m);
    model.effectMotion();
}

// Only rewinds; the model takes the first pose when Advance next runs. Material animation is
// cleared even without a motion.
void Restart(clDrawObject& model, clDrawMotion* m) {
    if (m) m->setFrameToStart();
    model.clearMaterialAnim();
}

void SetInterval(clDrawMotion* m, float interval) {
    if (m) m->setFrameInterval(interval);
}

}  // namespace

// ---- clAttractDemoObject ----

struct clAttractDemoObject::stPimpl {
    std::unique_ptr<clDrawMotion> motion;
    bool started = false;
};

clAttractDemoObject::clAttractDemoObject()
    : m_pimpl(new stPimpl), model(kModel, true, false, false, COURSE_NONE) {
    m_pimpl->motion.reset(model.createMotion(kMotion, 0.0f, 0.0f));
    SwapLettering();
}

clAttractDemoObject::~clAttractDemoObject() = default;

void clAttractDemoObject::SwapLettering() {
    if (!qv_control_texture) return;
    // Stops at the first missing material, or after 100.
    for (int i = 0; i < kMaxMaterials; ++i) {
        clDrawMaterial* m = model.getMaterial(i);
        if (!m) break;
        const int slot = m->difSlot;
        // A material without a valid texture slot is passed over rather than ending the search,
        // because a later one may still carry the lettering.
        if (slot < 0 || slot >= clQVTEXCTRL::SLOT_COUNT) continue;
        const clQVTEXCTRL& t = qv_control_texture[slot];
        // Matches part of the name, so a leading path does not matter. The replacement
        // "big_cone_moji_jp.dds" does not contain "big_cone_moji.dds", so a swapped material would
        // not match again.
        if (t.refCount <= 0 || t.glTexture == 0 || !std::strstr(t.name, kOwnLettering)) continue;
        // A shared entry only loses this reference; its texture stays.
        clQVTEXCTRL::releaseTexture(slot);
        // Each matching material acquires its own reference, balancing the one just released. Slot
        // and texture are then both rewritten so that they name the same entry.
        const int swapped = clQVTEXCTRL::acquireTexture(kLettering, GL_REPEAT);
        m->difSlot = static_cast<int16_t>(swapped);
        m->difTexture = clQVTEXCTRL::getTexture(swapped);
    }
}

void clAttractDemoObject::Start() {
    Restart(model, m_pimpl->motion.get());
    m_pimpl->started = true;
}

void clAttractDemoObject::SetSlow(float interval) { SetInterval(m_pimpl->motion.get(), interval); }

void clAttractDemoObject::Update() {
    model.update();
    // Until Start the motion stands still, although the model itself is updated on every call.
    if (m_pimpl->started) Advance(model, m_pimpl->motion.get());
}

void clAttractDemoObject::Draw() {
    if (Running(m_pimpl->motion.get())) model.draw(false, true, true);
}

const clDrawMotion* clAttractDemoObject::motion() const { return m_pimpl->motion.get(); }
bool clAttractDemoObject::started() const { return m_pimpl->started; }

// ---- clAttractDemoFont ----

struct clAttractDemoFont::stPimpl {
    std::unique_ptr<clDrawMotion> motion2, motion1;  // motion2 goes first
    // secondPhase selects the motion that Update steps; the show flags select what Draw considers.
    bool secondPhase = false, show2 = false, show1 = false;
};

clAttractDemoFont::clAttractDemoFont()
    : m_pimpl(new stPimpl),
      model1(kModel1, true, false, false, COURSE_NONE),
      model2(kModel2, true, false, false, COURSE_NONE) {
    m_pimpl->motion1.reset(model1.createMotion(kMotion1, 0.0f, 0.0f));
    m_pimpl->motion2.reset(model2.createMotion(kMotion2, 0.0f, 0.0f));
}

clAttractDemoFont::~clAttractDemoFont() = default;

// Belongs before Start2: it leaves secondPhase and show2 alone, so once Start2 has run, Update and
// Draw stay with the second letters.
void clAttractDemoFont::Start1() {
    Restart(model1, m_pimpl->motion1.get());
    m_pimpl->show1 = true;
}

void clAttractDemoFont::Start2() {
    Restart(model2, m_pimpl->motion2.get());
    m_pimpl->secondPhase = m_pimpl->show2 = true;
    m_pimpl->show1 = false;
}

void clAttractDemoFont::SetSlow(float interval) { SetInterval(m_pimpl->motion2.get(), interval); }
void clAttractDemoFont::SetSlow1(float interval) { SetInterval(m_pimpl->motion1.get(), interval); }

void clAttractDemoFont::SetMat(const clMatrix44f& m) {
    *model1.getMatrix() = m;
    *model2.getMatrix() = m;
}

void clAttractDemoFont::SetPos(float x, float y, float z) {
    for (clDrawObject* o : {&model1, &model2}) {
        clMatrix44f& m = *o->getMatrix();
        // Elements 12 to 14 hold the translation, so rotation and scale stay. SetMat overwrites
        // the whole matrix, so a position must be set after it.
        m.m[12] = x, m.m[13] = y, m.m[14] = z;
    }
}

void clAttractDemoFont::Update() {
    model2.update();
    model1.update();
    // Only one motion steps per call. The first one does so even before Start1, which rewinds it.
    if (m_pimpl->secondPhase)
        Advance(model2, m_pimpl->motion2.get());
    else
        Advance(model1, m_pimpl->motion1.get());
}

void clAttractDemoFont::Draw() {
    // Once show2 is set the first letters cannot return, so nothing is drawn after the second
    // motion ends.
    if (m_pimpl->show2) {
        if (Running(m_pimpl->motion2.get())) model2.draw(false, true, true);
    } else if (m_pimpl->show1) {
        model1.draw(false, true, true);  // holds its last pose
    }
}

const clDrawMotion* clAttractDemoFont::motion1() const { return m_pimpl->motion1.get(); }
const clDrawMotion* clAttractDemoFont::motion2() const { return m_pimpl->motion2.get(); }

// ---- clAttractDemoFace ----

struct clAttractDemoFace::stPimpl {
    std::unique_ptr<clDrawMotion> motion;
    bool started = false, changed = false;
};

clAttractDemoFace::clAttractDemoFace(const char* model, const char* motion, const char* second)
    : m_pimpl(new stPimpl),
      model1(model, true, false, false, COURSE_NONE),
      model2(second, true, false, false, COURSE_NONE) {
    // The motion is made from model1 and drives only that model; model2 never gets one.
    m_pimpl->motion.reset(model1.createMotion(motion, 0.0f, 0.0f));
}

clAttractDemoFace::~clAttractDemoFace() = default;

void clAttractDemoFace::Start() {
    Restart(model1, m_pimpl->motion.get());
    m_pimpl->started = true;
}

// Leaves the motion at its frame; a later Start rewinds it.
void clAttractDemoFace::Stop() { m_pimpl->started = false; }

void clAttractDemoFace::Update() {
    if (!m_pimpl->started) return;
    model2.update();
    // model1 is updated only while its motion runs, whereas model2 is updated for as long as the
    // face is started.
    if (!Running(m_pimpl->motion.get())) return;
    model1.update();
    Advance(model1, m_pimpl->motion.get());
}

void clAttractDemoFace::Draw(const clMatrix44f& m) {
    if (!m_pimpl->started) return;
    clMatrixStack* stack = clMatrixStack::getInstance();
    clRenderState* state = clRenderState::getInstance();
    if (stack) {
        stack->PushMatrix(MATRIX_MODEL);
        stack->MultMatrix(MATRIX_MODEL, m);
    }
    if (state) state->Push();
    // The changed face is drawn whether or not the motion has ended; the moving face disappears
    // with its motion.
    if (m_pimpl->changed)
        model2.draw(false, true, true);
    else if (Running(m_pimpl->motion.get()))
        model1.draw(false, true, true);
    // Each pop depends on the same pointer as its push, so both stacks are left balanced.
    if (stack) stack->PopMatrix(MATRIX_MODEL);
    if (state) state->Pop();
}

void clAttractDemoFace::SetChangeFlag(bool on) { m_pimpl->changed = on; }

// Both models get the matrix, so a face change does not move the face.
void clAttractDemoFace::SetMat(const clMatrix44f& m) {
    *model1.getMatrix() = m;
    *model2.getMatrix() = m;
}

const clDrawMotion* clAttractDemoFace::motion() const { return m_pimpl->motion.get(); }
bool clAttractDemoFace::started() const { return m_pimpl->started; }
bool clAttractDemoFace::changed() const { return m_pimpl->changed; }

// ---- clAttractDemoBG ----

clAttractDemoBG::clAttractDemoBG() : manager(new clSpriteManager(kManagerEntries)), anime(manager.get()) {
    anime.setAnime(kFile, 6, 0, 0, 1);
    anime.loadSprite();
}

// Runs before the members are destroyed, so the manager the clip is bound to still exists here.
clAttractDemoBG::~clAttractDemoBG() { anime.freeSprite(); }

void clAttractDemoBG::Update() { anime.update(); }

void clAttractDemoBG::Draw() {
    manager->setViewport = false;
    manager->begin();
    anime.draw(false);
    manager->end();
    manager->draw(0, 0, 0, 0);
}
