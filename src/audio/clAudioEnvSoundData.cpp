/*
 * Decides each frame whether an emitter's 3D voice should start, follow its source or stop, and
 * passes that on to the VoSound2 library. The base class Update is the state machine: request id 0
 * means silent, and the zone tests, key-on and key-off are virtual calls that the point and line
 * classes answer with their own geometry. All emitters share two globals, the count of counted
 * voices and a speed gate that is only read here. Update has to keep running while a voice plays,
 * because it notices a voice that ended by itself and gives back its place in the count.
 */
#include "audio/clAudioEnvSoundData.h"

#include <cmath>

#include "sound/VoSound2.h"
#include "sound/VoSound2_3D.h"

namespace nsAudio {

int play_max = 0;
bool play_air = false;

namespace {
void CountDown() {
    // The count is a global that other code can write, so it is held at zero or above; at -1 five
    // counted emitters could start instead of four.
    if (play_max > 0) --play_max;
}
// Without a started library (a program or test that links the layer but
// starts no sound) a key-on has nothing to call: it fails as with no bank.
bool LibraryRunning() { return _voSound2GetCvoSound2System() != nullptr; }
}  // namespace

clAudioEnvSoundData::clAudioEnvSoundData(int tone, float radius, float height)
    : m_nTone(tone), m_fRadius(radius), m_fHeight(height) {}

bool clAudioEnvSoundData::isPlay() const { return m_nReqId != 0 && voSound2VoiceIsPlaying(m_nReqId); }

void clAudioEnvSoundData::SetFlags(bool stopOnLeave, bool needsSpeed, bool counted, bool oncePerLap,
                                   bool reverseListener) {
    m_bStopOnLeave = stopOnLeave;
    m_bNeedsSpeed = needsSpeed;
    m_bCounted = counted;
    m_bOncePerLap = oncePerLap;
    m_bReverseListener = reverseListener;
}

void clAudioEnvSoundData::Update(const clVector3f& position, const VOS_SOUND2_3D_LISTENER* listener) {
    if (m_nReqId != 0) {
        // A voice that ended by itself gives up its id and its place here. The return at the end
        // of this block still closes the frame, so the emitter can restart on the next one at the
        // earliest.
        if (!voSound2VoiceIsPlaying(m_nReqId)) {
            m_nReqId = 0;
            if (m_bCounted) CountDown();
        }
        // The voice that just ended is not counted down a second time here.
        if (m_bStopOnLeave && m_nReqId != 0 && CheckEnd(position, m_fRadius, m_fHeight)) {
            Stop();
            if (m_bCounted) CountDown();
        }
        // Tested again because either step above may have cleared the id, and there is then no
        // voice left to move.
        if (m_nReqId != 0) UpdatePosition(position, listener);
        return;
    }
    if (m_bNeedsSpeed && !play_air) return;
    // The mark stays set until SetPlayed(false) is called from outside; nothing in this class
    // clears it.
    if (m_bOncePerLap && m_bPlayed) return;
    // With three counted voices playing a fourth may start and raises the count to 4; the next
    // counted emitter is then turned away, while uncounted ones still pass.
    if (m_bCounted && play_max >= ENV_SOUND_PLAY_MAX) return;
    if (!CheckStart(position, m_fRadius, m_fHeight)) return;
    Play(position, listener);
    // A key-on that failed (no bank, no free channel) neither uses up the
    // lap's one play nor takes a place among the four: the emitter tries
    // again next frame while the car is in its zone.
    if (m_nReqId == 0) return;
    m_bPlayed = true;
    if (m_bCounted) ++play_max;
}

// Changes the caller's struct in place. Negating x and z turns the vector half a turn about the
// vertical axis, so (0.6, 0.1, 0.8) becomes (-0.6, 0.1, -0.8).
void clAudioEnvSoundData::ReverseListener(VOS_SOUND2_3D_LISTENER& listener) {
    listener.vHead.x = -listener.vHead.x;
    listener.vHead.z = -listener.vHead.z;
}

float clAudioEnvSoundData::CalcDistance(const clVector3f& a, const clVector3f& b) { return (a - b).calcLength(); }

// Works on a copy, because the same listener is handed to other emitters that may not want it
// reversed. The pointer is dereferenced unchecked, so it must not be null.
VOS_SOUND2_3D_LISTENER clAudioEnvSoundData::ListenerFor(const VOS_SOUND2_3D_LISTENER* listener) const {
    VOS_SOUND2_3D_LISTENER l = *listener;
    if (m_bReverseListener) ReverseListener(l);
    return l;
}

// ---- point ----

clAudioEnvSoundPoint::clAudioEnvSoundPoint(const clVector3f& centre, float radius, int tone, float height)
    : clAudioEnvSoundData(tone, radius, height), m_vCentre(centre) {}

// Each derived class stops its voice in its own destructor; by the time the base destructor runs,
// Stop is pure virtual again and could not be called.
clAudioEnvSoundPoint::~clAudioEnvSoundPoint() { Stop(); }

void clAudioEnvSoundPoint::Play(const clVector3f& position, const VOS_SOUND2_3D_LISTENER* listener) {
    // Cleared first so that every failure path leaves 0, which Update reads as a failed start.
    // Call this only while silent: the id of a voice still playing would be lost and could not be
    // keyed off.
    m_nReqId = 0;
    if (!LibraryRunning()) return;
    const VOS_SOUND2_3D_LISTENER l = ListenerFor(listener);
    const voVECTOR3 pos = {m_vCentre.x, position.y, m_vCentre.z};
    const voVECTOR3 vel = Vo(m_vVelocity);
    voUINT32 id = 0;
    if (voSound2_3DKeySetOnID(ENV_SOUND_BANK_ID, m_nTone, m_fVolume, m_nCent, &l, &pos, &vel, 0.0f, &id) !=
        VOD_SOUND2_OK)
        id = 0;
    m_nReqId = id;
}

// Passing the centre as the car's position makes the voice start at the centre's own height.
void clAudioEnvSoundPoint::Play(const VOS_SOUND2_3D_LISTENER* listener) { Play(m_vCentre, listener); }

void clAudioEnvSoundPoint::Stop() {
    // If the voice has already ended, the old id is left in place until Update or the next Play
    // clears it.
    if (!isPlay()) return;
    voSound2_3DKeyOff(m_nReqId);
    m_nReqId = 0;
}

void clAudioEnvSoundPoint::UpdatePosition(const clVector3f& position, const VOS_SOUND2_3D_LISTENER* listener) {
    (void)position;
    UpdatePosition(listener);
}

void clAudioEnvSoundPoint::UpdatePosition(const VOS_SOUND2_3D_LISTENER* listener) {
    const VOS_SOUND2_3D_LISTENER l = ListenerFor(listener);
    const voVECTOR3 pos = Vo(m_vCentre);
    const voVECTOR3 vel = Vo(m_vVelocity);
    voSound2_3DUpdate(m_nReqId, &l, &pos, &vel, 0.0f);
}

// Height is ignored and the edge counts as inside: with the centre at x 0, z 0, a car at x 3, z 4
// is 5 away and passes for radius 5.
bool clAudioEnvSoundPoint::CheckIsInRadius(const clVector3f& position, float radius) const {
    const float dx = m_vCentre.x - position.x, dz = m_vCentre.z - position.z;
    return std::sqrt(dx * dx + dz * dz) <= radius;
}

// For a centre at y 10 and a height of 5, the car passes from about 9.9 up to 15.
bool clAudioEnvSoundPoint::CheckIsInHeight(const clVector3f& position, float height) const {
    return m_vCentre.y - 0.1f <= position.y && position.y <= m_vCentre.y + height;
}

bool clAudioEnvSoundPoint::CheckStart(const clVector3f& position, float radius, float height) {
    return CheckIsInHeight(position, height) && CheckIsInRadius(position, radius);
}

// The exact opposite of CheckStart, so entering and leaving share one boundary with no margin
// between them.
bool clAudioEnvSoundPoint::CheckEnd(const clVector3f& position, float radius, float height) {
    return !CheckStart(position, radius, height);
}

// ---- line ----

clAudioEnvSoundLine::clAudioEnvSoundLine(const clVector3f& start, const clVector3f& end, float radius, int tone,
                                         float height)
    : clAudioEnvSoundData(tone, radius, height), m_vStart(start), m_vEnd(end) {}

clAudioEnvSoundLine::~clAudioEnvSoundLine() { Stop(); }

void clAudioEnvSoundLine::Play(const clVector3f& position, const VOS_SOUND2_3D_LISTENER* listener) {
    m_nReqId = 0;
    if (!LibraryRunning()) return;
    const VOS_SOUND2_3D_LISTENER l = ListenerFor(listener);
    const voVECTOR3 p0 = {m_vStart.x, position.y, m_vStart.z};
    const voVECTOR3 p1 = {m_vEnd.x, position.y, m_vEnd.z};
    const voVECTOR3 vel = Vo(m_vVelocity);
    voUINT32 id = 0;
    if (voSound2_3DLineKeySetOnID(ENV_SOUND_BANK_ID, m_nTone, m_fVolume, m_nCent, &l, &p0, &p1, &vel, 0.0f, &id) !=
        VOD_SOUND2_OK)
        id = 0;
    m_nReqId = id;
}

void clAudioEnvSoundLine::Play(const VOS_SOUND2_3D_LISTENER* listener) {
    m_nReqId = 0;
    if (!LibraryRunning()) return;
    const VOS_SOUND2_3D_LISTENER l = ListenerFor(listener);
    const voVECTOR3 p0 = Vo(m_vStart), p1 = Vo(m_vEnd), vel = Vo(m_vVelocity);
    voUINT32 id = 0;
    if (voSound2_3DLineKeySetOnID(ENV_SOUND_BANK_ID, m_nTone, m_fVolume, m_nCent, &l, &p0, &p1, &vel, 0.0f, &id) !=
        VOD_SOUND2_OK)
        id = 0;
    m_nReqId = id;
}

void clAudioEnvSoundLine::Stop() {
    if (m_nReqId == 0) return;
    voSound2_3DLineKeyOff(m_nReqId);
    m_nReqId = 0;
}

void clAudioEnvSoundLine::UpdatePosition(const clVector3f& position, const VOS_SOUND2_3D_LISTENER* listener) {
    (void)position;
    const VOS_SOUND2_3D_LISTENER l = ListenerFor(listener);
    const voVECTOR3 p0 = Vo(m_vStart), p1 = Vo(m_vEnd), vel = Vo(m_vVelocity);
    voSound2_3DLineUpdate(m_nReqId, &l, &p0, &p1, &vel, 0.0f);
}

// Projects the car onto the segment in the xz plane and measures to the nearest point. For a line
// from (0, 0) to (10, 0), a car at (4, 3) gives t = 40 / 100 = 0.4, nearest point (4, 0), distance
// 3. A car at (13, 4) gives t = 1.3, so the end is used and the distance is 5.
float clAudioEnvSoundLine::HorizontalDistance(const clVector3f& position) const {
    const float dx = m_vEnd.x - m_vStart.x, dz = m_vEnd.z - m_vStart.z;
    const float vx = position.x - m_vStart.x, vz = position.z - m_vStart.z;
    const float dd = dx * dx + dz * dz;
    float qx = m_vStart.x, qz = m_vStart.z;
    // A segment with no horizontal length would divide by zero; the start point is kept instead
    // and the band becomes a circle. A negative t also keeps the start.
    if (dd != 0.0f) {
        const float t = (dx * vx + dz * vz) / dd;
        if (t > 1.0f) {
            qx = m_vEnd.x;
            qz = m_vEnd.z;
        } else if (t >= 0.0f) {
            qx += t * dx;
            qz += t * dz;
        }
    }
    const float ex = position.x - qx, ez = position.z - qz;
    return std::sqrt(ex * ex + ez * ez);
}

// The same projection with height included, so its result can exceed HorizontalDistance for the
// same segment. The length test comes first because t divides by the squared length.
float clAudioEnvSoundLine::CalcLineLength(const clVector3f& position, const clVector3f& a, const clVector3f& b) {
    const clVector3f d = b - a;
    const float dd = d.dot(d);
    if (dd == 0.0f) return CalcDistance(position, a);
    const float t = d.dot(position - a) / dd;
    if (t < 0.0f) return CalcDistance(position, a);
    if (t > 1.0f) return CalcDistance(position, b);
    return CalcDistance(position, clVector3f(a.x + t * d.x, a.y + t * d.y, a.z + t * d.z));
}

bool clAudioEnvSoundLine::CheckStart(const clVector3f& position, float radius, float height) {
    (void)height;
    return HorizontalDistance(position) <= radius;
}

bool clAudioEnvSoundLine::CheckEnd(const clVector3f& position, float radius, float height) {
    (void)height;
    return HorizontalDistance(position) > radius;
}

}  // namespace nsAudio
