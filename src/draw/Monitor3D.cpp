/*
 * Turns the monitor settings into the parameters a frame is drawn with, easing between 3D
 * strengths and across scene changes. Setters change the pending settings, getters read the live
 * ones or the blend, and Push and Pop keep a copy of pending aside. Apply, meant to run once a
 * frame, steps the blend and then copies pending to live, so a value just set is not returned by
 * its getter until Apply succeeds. The switch and scene methods act on the blend at once, fading
 * the eye width to or from zero.
 */
#include "draw/Monitor3D.h"

#include <cmath>

#include "common/Config.h"
#include "common/FrameRate.h"
#include "draw/Monitor3DFile.h"
#include "draw/Monitor3DPeers.h"
#include "draw/Monitor3DPimpl.h"

namespace {
// Only borrowed: the setter stores the pointer, and the monitor's destructor clears it if it still
// points to that monitor.
clMonitor3D* s_monitor = nullptr;

// Which pending set a setter addresses: 0, 1 the 3D-NORMAL set, 2 the 3D-MAX
// set, 4 the set of the strength in force; anything else none (-1).
int SetterSet(int sw, int liveSwitch) {
    if (sw == 0 || sw == 1) return clMonitor3D::PARALLAX_NORMAL;
    if (sw == 2) return clMonitor3D::PARALLAX_MAX;
    // In 2D the live switch is 0, so this addresses the normal set.
    if (sw == 4) return liveSwitch == 2 ? clMonitor3D::PARALLAX_MAX : clMonitor3D::PARALLAX_NORMAL;
    return -1;
}

// Falls back to 60 frames a second when there is no frame rate object or its rate is not positive,
// which also avoids dividing by zero.
float FrameSec() {
    const clFrameRate* rate = clFrameRate::getInstance();
    const int r = rate ? rate->getFrameRate() : 60;
    return 1.0f / static_cast<float>(r > 0 ? r : 60);
}

// Fixed programs and field of view from a settings record's monitor size.
void StoreFovy(clMonitor3D::stParallaxParam& p) {
    // The angle that half the height spans at the viewing length, doubled. Sizes of 300 and 600
    // give 2 * atan(0.25), about 0.49 radians.
    p.fovy = 2.0f * std::atan(nsMonitor3D::Size(p.conf.monitorHeight) * 0.5f /
                              nsMonitor3D::Size(p.conf.monitorLength));
}
}  // namespace

clMonitor3D* GetGraphicsMonitor3D() { return s_monitor; }
void SetGraphicsMonitor3D(clMonitor3D* monitor) { s_monitor = monitor; }

// --- blend -------------------------------------------------------------------

void clMonitor3DInterporate::Step(float frameSec) {
    // With the settings switched off the picture jumps to the target without eye separation.
    // elapsed stands still, so a blend that was running continues when they are switched on again.
    if (!enabled) {
        current = target;
        current.conf.eyeWidth = 0.0f;
        return;
    }
    // Waiting holds the start values and does not advance elapsed, so the lerp that follows runs
    // its full length.
    if (mode == 1) {
        current = from;
        return;
    }
    const float duration = mode == 2 ? sceneChangeTime : changeTime;
    // The test is strict, so a zero duration first passes below with t = 1 and ends on the next
    // step. A finished scene blend falls back to mode 0.
    if (elapsed > duration) {
        current = target;
        if (mode == 2) mode = 0;
        return;
    }
    const float t = duration > 0.0f ? elapsed / duration : 1.0f;
    // Walks the whole record as an array from its first member, so stParallaxParam must hold
    // nothing but floats and begin with conf.offsetX. The assert catches only a change of size.
    const float* a = &from.conf.offsetX;
    const float* b = &target.conf.offsetX;
    float* c = &current.conf.offsetX;
    static_assert(sizeof(clMonitor3D::stParallaxParam) == 17 * sizeof(float), "17 floats");
    // Going from 2 to 6 with elapsed 0.5 of a duration of 2, t is 0.25 and the value is 3.
    for (int i = 0; i < 17; ++i) c[i] = a[i] + (b[i] - a[i]) * t;
    elapsed += frameSec;
}

bool clMonitor3D::stPimpl::Flat() const {
    // Switching to 2D counts as flat only after changeTime, so that the eye width can fade out
    // while stereo is still drawn.
    return !blend.enabled || (live.sw == SWITCH_2D && blend.elapsed >= blend.changeTime);
}

// --- construction ----------------------------------------------------------------

clMonitor3D::clMonitor3D() : clMonitor3D(PATH) {}

clMonitor3D::clMonitor3D(const char* path) : m_p(new stPimpl(*this)) {
    stPimpl& p = *m_p;
    p.path = path ? path : "";
    p.BuildPrograms();
    // Copied to live only when the read succeeds, so a missing or bad file leaves live as it was.
    stSetting file;  // the built-in defaults
    if (nsMonitor3DFile::ReadFile(p.path.c_str(), &file)) {
        for (stParallaxParam& set : file.parallax) set.fovy = 0.0f;  // never from the file
        file.sprite.changePlayer = false;
        p.live = file;
    }
    const clConfig* cfg = clConfig::getInstance();
    // The configuration decides the flip, even over a value read from the file.
    p.live.flip = cfg && cfg->VISOR_OLD;
    // The field of view first, so that the first frame already has one.
    for (stParallaxParam& set : p.live.parallax) StoreFovy(set);
    // All copies start equal; otherwise the first Apply would overwrite what was just loaded with
    // the old pending values.
    p.pending = p.saved = p.live;
    p.pushed = false;
    p.sideParallaxLine = true;
    clMonitor3DInterporate& b = p.blend;
    b.current = b.target = b.from = b.base = p.LiveSetOfSwitch();
    b.changeTime = p.live.changeTime3D;
    b.sceneChangeTime = p.live.sceneChangeTime;
    // Starts at the end of the blend, so that no fade plays at startup.
    b.elapsed = b.changeTime;
    b.mode = 0;
    b.sceneEnded = false;
    b.enabled = true;
    p.CalcPerspectiveMatrix();
    p.BuildTargets();
}

clMonitor3D::~clMonitor3D() {
    stPimpl& p = *m_p;
    // Both global pointers are cleared only if they still refer to this object, so that another
    // monitor registered since then keeps its place.
    if (s_monitor == this) s_monitor = nullptr;
    if (clSpriteStereo::get() == &p.spriteStereo) clSpriteStereo::set(nullptr);
    for (int i = stPimpl::PROGRAM_COUNT - 1; i >= 0; --i) p.program[i].reset();
    p.full.reset();
    p.DeleteTargets();
}

const clSpriteStereo* clMonitor3D::GetSpriteStereo() const { return &m_p->spriteStereo; }

int clMonitor3D::GetScreenMax(enMonitorType type) {
    // Indexed by the monitor type. A type added without an entry here would read as 0 views.
    static const int views[TYPE_MAX] = {2, 2, 2, 2, 3, 5, 1};
    return type >= 0 && type < TYPE_MAX ? views[type] : 0;
}

int clMonitor3D::ParallaxToSwitchID(int parallax) { return parallax == 0 ? 1 : parallax == 1 ? 2 : 3; }

// --- settings ----------------------------------------------------------------------

bool clMonitor3D::Use3D() const { return m_p->live.use3D; }
void clMonitor3D::SetUse3D(bool on) { m_p->pending.use3D = on; }
bool clMonitor3D::IsFlip() const { return m_p->live.flip; }
void clMonitor3D::SetFlip(bool on) { m_p->pending.flip = on; }
clMonitor3D::enMonitorType clMonitor3D::GetMonitorType() const {
    return static_cast<enMonitorType>(m_p->live.type);
}
void clMonitor3D::SetMonitorType(enMonitorType type) {
    if (type >= 0 && type < TYPE_MAX) m_p->pending.type = type;
}

const clMonitor3D::stPerspectiveConf* clMonitor3D::GetPerspectiveConf(int sw) const {
    const stPimpl& p = *m_p;
    // SWITCH_CURRENT gives the blended values, which change during a fade. The pointer leads into
    // the monitor's own state, so a later Apply changes what it shows.
    if (sw == SWITCH_CURRENT) return &p.blend.current.conf;
    if (sw == 0 || sw == 1) return &p.live.parallax[PARALLAX_NORMAL].conf;
    if (sw == 2) return &p.live.parallax[PARALLAX_MAX].conf;
    return &p.LiveSetOfSwitch().conf;
}

namespace {
const clMonitor3D::stParallaxParam& SetOf(const clMonitor3D::stPimpl& p, int sw) {
    if (sw == clMonitor3D::SWITCH_CURRENT) return p.blend.current;
    if (sw == 0 || sw == 1) return p.live.parallax[clMonitor3D::PARALLAX_NORMAL];
    if (sw == 2) return p.live.parallax[clMonitor3D::PARALLAX_MAX];
    return p.LiveSetOfSwitch();
}
clMonitor3D::stParallaxParam* PendingSet(clMonitor3D::stPimpl& p, int sw) {
    // The strength is taken from live: after SetSwitch but before Apply, switch 4 still addresses
    // the set of the old strength. Unknown switches give null, and the setters then do nothing.
    const int i = SetterSet(sw, p.live.sw);
    return i < 0 ? nullptr : &p.pending.parallax[i];
}
}  // namespace

void clMonitor3D::SetPerspectiveConf(const stPerspectiveConf& conf, int sw) {
    if (stParallaxParam* s = PendingSet(*m_p, sw)) s->conf = conf;
}
float clMonitor3D::GetFovy(int sw) const { return SetOf(*m_p, sw).fovy; }
float clMonitor3D::GetGameScreenLength(int sw) const { return SetOf(*m_p, sw).gameScreenLength; }
void clMonitor3D::SetGameScreenLength(float length, int sw) {
    if (stParallaxParam* s = PendingSet(*m_p, sw)) s->gameScreenLength = length;
}
float clMonitor3D::Get2DRatio(int sw) const { return SetOf(*m_p, sw).ratio2D; }
void clMonitor3D::Set2DRatio(float ratio, int sw) {
    if (stParallaxParam* s = PendingSet(*m_p, sw)) s->ratio2D = ratio;
}
float clMonitor3D::Get2DLayerRatio(int layer, int sw) const {
    return layer >= 0 && layer < LAYER_MAX ? SetOf(*m_p, sw).layerRatio[layer] : 0.0f;
}
void clMonitor3D::Set2DLayerRatio(int layer, float ratio, int sw) {
    if (layer < 0 || layer >= LAYER_MAX) return;
    if (stParallaxParam* s = PendingSet(*m_p, sw)) s->layerRatio[layer] = ratio;
}
float clMonitor3D::GetRealToGameScale(int sw) const {
    const stParallaxParam& s = SetOf(*m_p, sw);
    // A gameScreenLength of 3 and a monitor length of 600 give 3 / 0.6 = 5.
    return s.gameScreenLength / (nsMonitor3D::Size(s.conf.monitorLength) * 0.001f);
}
const clMonitor3D::stVMJParam& clMonitor3D::GetVMJParam() const { return m_p->live.vmj; }
void clMonitor3D::SetVMJParam(const stVMJParam& v) { m_p->pending.vmj = v; }
const clMonitor3D::stNFVParam& clMonitor3D::GetNFVParam() const { return m_p->live.nfv; }
void clMonitor3D::SetNFVParam(const stNFVParam& v) { m_p->pending.nfv = v; }
const clMonitor3D::stSpriteParam& clMonitor3D::GetSpriteParam() const { return m_p->live.sprite; }
void clMonitor3D::SetSpriteParam(const stSpriteParam& v) { m_p->pending.sprite = v; }
float clMonitor3D::GetMapRenderSideSpace() const { return m_p->live.mapSideSpace; }
float clMonitor3D::GetMapRenderTopSpace() const { return m_p->live.mapTopSpace; }
float clMonitor3D::GetMapRenderBottomSpace() const { return m_p->live.mapBottomSpace; }
void clMonitor3D::SetMapRenderSideSpace(float v) { m_p->pending.mapSideSpace = v; }
void clMonitor3D::SetMapRenderTopSpace(float v) { m_p->pending.mapTopSpace = v; }
void clMonitor3D::SetMapRenderBottomSpace(float v) { m_p->pending.mapBottomSpace = v; }
float clMonitor3D::Get3DChangeTime() const { return m_p->live.changeTime3D; }
void clMonitor3D::Set3DChangeTime(float s) { m_p->pending.changeTime3D = s; }
float clMonitor3D::GetSceneChangeTime() const { return m_p->live.sceneChangeTime; }
void clMonitor3D::SetSceneChangeTime(float s) { m_p->pending.sceneChangeTime = s; }
const clMonitor3D::stSetting& clMonitor3D::GetSetting() const { return m_p->live; }

bool clMonitor3D::Push() {
    // There is only one level: a second Push is refused and the first copy stays. Pending is saved
    // and not live, so changes still waiting for Apply are included.
    if (m_p->pushed) return false;
    m_p->saved = m_p->pending;
    m_p->pushed = true;
    return true;
}

bool clMonitor3D::Pop() {
    if (!m_p->pushed) return false;
    // The restored settings take effect at the next Apply.
    m_p->pending = m_p->saved;
    m_p->pushed = false;
    return true;
}

bool clMonitor3D::IsPush() const { return m_p->pushed; }

bool clMonitor3D::SaveConfig() const {
    std::string error;
    // Writes the live settings; a change made since the last Apply is not saved yet.
    if (nsMonitor3DFile::WriteFile(m_p->path.c_str(), nsMonitor3DFile::Text(m_p->live), &error)) return true;
    std::fprintf(stderr, "monitor 3d: settings not saved: %s\n", error.c_str());
    return false;
}

void clMonitor3D::SetDrawSideParallaxLine(bool on) { m_p->sideParallaxLine = on; }
bool clMonitor3D::IsDrawSideParallaxLine() const { return m_p->sideParallaxLine; }

// --- strength and scenes -------------------------------------------------------------

int clMonitor3D::GetSwitch() const { return m_p->live.sw; }

void clMonitor3D::SetSwitch(int sw) {
    stPimpl& p = *m_p;
    // Compared with pending, so asking again for a strength already requested does not restart its
    // fade.
    if (sw == p.pending.sw || sw < 0 || sw > 2) return;
    clMonitor3DInterporate& b = p.blend;
    // Starting from what is shown now lets a switch in mid-fade go on without a jump.
    b.from = b.current;
    if (sw == 0) {
        b.target = b.current;
        b.target.conf.eyeWidth = 0.0f;
    } else {
        b.target = p.pending.parallax[sw == 1 ? PARALLAX_NORMAL : PARALLAX_MAX];
    }
    b.base = b.target;
    b.elapsed = 0.0f;
    b.mode = 0;
    p.pending.sw = sw;
}

void clMonitor3D::SetNextSwitch() {
    // Counts from live in the order 0, 1, 2, 0. A second call before Apply gives the same switch
    // and does nothing.
    const int sw = (m_p->live.sw + 1) % 3;
    if (sw != m_p->pending.sw) SetSwitch(sw);
}

void clMonitor3D::SceneStartWait() {
    clMonitor3DInterporate& b = m_p->blend;
    b.from = b.current;
    // The scene opens flat. Its target comes from base, which still has the eye width that
    // SceneEndWait removes from target.
    b.from.conf.eyeWidth = 0.0f;
    b.target = b.base;
    b.elapsed = 0.0f;
    b.mode = 1;
    b.sceneEnded = false;
}

void clMonitor3D::SceneStartLerp() {
    m_p->blend.mode = 2;
    m_p->blend.sceneEnded = false;
}

bool clMonitor3D::IsSceneStartWait() const { return m_p->blend.mode == 1; }
// Both waits share mode 1; sceneEnded in the blend state tells them apart.
bool clMonitor3D::IsSceneEndWait() const { return m_p->blend.mode == 1; }

void clMonitor3D::SceneEndWait() {
    clMonitor3DInterporate& b = m_p->blend;
    b.from = b.current;
    b.target.conf.eyeWidth = 0.0f;
    b.elapsed = 0.0f;
    b.mode = 1;
    // Makes Apply keep the target's eye width at zero each frame until a scene start clears the
    // flag.
    b.sceneEnded = true;
}

void clMonitor3D::SceneEndLerp() {
    // The same setup as the wait, but mode 2 sets the blend moving at once.
    SceneEndWait();
    m_p->blend.mode = 2;
}

void clMonitor3D::SceneStartExit() {
    m_p->blend.mode = 0;
    // Continues as a strength blend one second in: already over for a changeTime of 0.5, halfway
    // for 2.
    m_p->blend.elapsed = 1.0f;
    m_p->blend.sceneEnded = false;
}

void clMonitor3D::SceneEndExit() {
    m_p->blend.mode = 0;
    m_p->blend.elapsed = 1.0f;
    m_p->blend.sceneEnded = true;
}

bool clMonitor3D::GetUseSetting() const { return m_p->blend.enabled; }
void clMonitor3D::SetUseSetting(bool on) { m_p->blend.enabled = on; }
// GetUseSetting returns just the enabled flag; this one is also false once a switch to 2D has
// finished fading.
bool clMonitor3D::UseSetting() const { return !m_p->Flat(); }

clMonitor3D::stBlendState clMonitor3D::GetBlendState() const {
    stBlendState s;
    s.mode = m_p->blend.mode;
    s.elapsed = m_p->blend.elapsed;
    s.sceneEnded = m_p->blend.sceneEnded;
    return s;
}

// --- the frame's preparation --------------------------------------------------------------

bool clMonitor3D::Apply() {
    stPimpl& p = *m_p;
    // The targets may be deleted and rebuilt below, so nothing is done while a framebuffer is
    // bound. The blend does not advance and pending waits for the next call.
    if (IsBindAnyFBO()) return false;
    clMonitor3DInterporate& b = p.blend;
    // Runs before pending is copied, so this step still uses the target and times of the previous
    // Apply or of a switch or scene call since.
    b.Step(FrameSec());

    const int typeBefore = p.live.type;
    p.live = p.pending;
    b.changeTime = p.live.changeTime3D;
    b.sceneChangeTime = p.live.sceneChangeTime;
    // The sets' field of view before the target copies one of them.
    for (int i = 0; i < 2; ++i) {
        StoreFovy(p.live.parallax[i]);
        // Written back so that the next copy of pending, or a Push, does not carry an outdated
        // angle.
        p.pending.parallax[i].fovy = p.live.parallax[i].fovy;
    }
    if (p.live.sw == SWITCH_2D) {
        // 2D aims at the 3D-MAX set with no eye separation, replacing the target SetSwitch made
        // from the current values.
        b.target = p.live.parallax[PARALLAX_MAX];
        b.target.conf.eyeWidth = 0.0f;
    } else {
        b.target = p.live.parallax[p.live.sw == SWITCH_3D_MAX ? PARALLAX_MAX : PARALLAX_NORMAL];
    }
    // Taken before the eye width is cleared, so that SceneStartWait can fade back to full depth.
    b.base = b.target;
    if (b.sceneEnded) b.target.conf.eyeWidth = 0.0f;
    // Worked out again from the blended monitor size, because an interpolated angle would not
    // match that size exactly.
    StoreFovy(b.current);
    p.CalcPerspectiveMatrix();

    // Compared with the type noted before the copy, so the targets are rebuilt only when it
    // changes.
    if (p.live.type != typeBefore) {
        p.DeleteTargets();
        p.BuildTargets();
        if (p.view[0]) {
            // A flat picture needs one view whatever the monitor type.
            const int count = p.Flat() ? 1 : p.TypeViews();
            clMonitor3DPeers::get().ResetMultiBuffer(count, p.view[0]->getWidth(), p.view[0]->getHeight());
        }
    }
    return true;
}
