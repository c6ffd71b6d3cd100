/*
 * Plays the fixed sounds placed around a course, such as crowds and traffic. The constructor reads
 * the placement files of all courses into memory, SetStage turns the records of one course into
 * emitters, and Update then places the listener, switches the reverb and lets each emitter decide
 * for itself every frame. When the race ends or time runs out the emitters are stopped once, and
 * Update does nothing more until Reset.
 */
#include "audio/clAudioEnvSound.h"

#include <cstring>

#include "audio/SNDApi.h"
#include "audio/clAudioEnvSoundPeers.h"
#include "sound/VoSound2.h"

namespace nsAudio {

// The index is the course number, and the name is also that of the placement file.
const char* const COURSE_LIST[ENV_COURSE_NUM] = {"-----", "chicago", "london", "sanfrancisco", "newyork"};
const char* const ENV_PLACEMENT_DIR = "data/editor/sound_bin_file/ajust_game/";

namespace {

const char* const kEnvBankPath = "data/sound/jp/sample/SE_ENVIRONMENT.vbk";
// The race scenes: the only ones in which the emitters sound.
constexpr int kSceneRaceFirst = 21, kSceneRaceLast = 23;
// At this speed and above the emitters that need speed may start.
constexpr float kAirSpeed = 50.0f;

// Copies the bytes because a record need not be aligned in the string; the value is taken in the
// machine's own byte order.
uint32_t U32(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
float F32(const char* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

// A tone not listed here keeps the flags its emitter was built with.
void ApplyToneFlags(clAudioEnvSoundData& e) {
    switch (e.GetTone()) {
        case 1:
        case 2:
        case 3:
        case 6:  // crowds, traffic, birds, the fountain: heard facing away
            e.SetFlags(true, false, true, false, true);
            break;
        case 10:  // the bell
            e.SetFlags(false, false, false, true, true);
            break;
        case 11:
        case 17:
        case 18:
        case 28:  // the rush of speed: only when fast, plays out
            e.SetFlags(false, true, false, false, false);
            break;
        case 19:  // the start-line cheer
            e.SetFlags(false, false, false, true, false);
            break;
        case 27:  // the siren
            e.SetFlags(false, false, false, false, false);
            break;
        default:
            break;
    }
}

}  // namespace

std::vector<stEnvSoundRecord> ReadEnvSoundRecords(const std::string& file) {
    std::vector<stEnvSoundRecord> out;
    if (file.size() < 4) return out;
    const int32_t count = int32_t(U32(file.data()));
    // Leaves before the subtraction below, which is unsigned and would wrap for a file shorter
    // than the header. A negative count would turn into a huge one and take in all the records.
    if (count <= 0 || file.size() < ENV_PLACEMENT_HEADER) return out;
    const size_t whole = (file.size() - ENV_PLACEMENT_HEADER) / ENV_PLACEMENT_RECORD;
    // A count larger than the file holds is cut to the whole records present: a count of 10 with
    // bytes for seven and a half gives 7.
    const size_t n = size_t(count) < whole ? size_t(count) : whole;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const char* p = file.data() + ENV_PLACEMENT_HEADER + i * ENV_PLACEMENT_RECORD;
        stEnvSoundRecord r;
        r.tone = U32(p);
        r.kind = U32(p + 4);
        for (int k = 0; k < 3; ++k) {
            r.start[k] = F32(p + 8 + 4 * k);
            r.end[k] = F32(p + 20 + 4 * k);
        }
        // The fields read here end at byte 44, so ENV_PLACEMENT_RECORD must not be smaller, or the
        // last record would be read past the end of the file.
        r.radius = F32(p + 32);
        r.height = F32(p + 36);
        r.volume = F32(p + 40);
        out.push_back(r);
    }
    return out;
}

// The caller owns the emitter. An unknown kind gives null, which LoadSetData leaves out of its
// list; a point emitter ignores the end position.
clAudioEnvSoundData* MakeEnvSoundEmitter(const stEnvSoundRecord& r) {
    const clVector3f a(r.start[0], r.start[1], r.start[2]);
    const clVector3f b(r.end[0], r.end[1], r.end[2]);
    clAudioEnvSoundData* e = nullptr;
    if (r.kind == 0)
        e = new clAudioEnvSoundPoint(a, r.radius, int(r.tone), r.height);
    else if (r.kind == 1)
        e = new clAudioEnvSoundLine(a, b, r.radius, int(r.tone), r.height);
    else
        return nullptr;
    e->SetDecibel(r.volume);
    ApplyToneFlags(*e);
    return e;
}

clAudioEnvSound::clAudioEnvSound() {
    // Without a running library (the sound start failed) there is nothing to
    // register the bank with, and nothing to report.
    if (_voSound2GetCvoSound2System()) m_bank.LoadBank(kEnvBankPath);
    m_sListener.vPos = {0, 0, 0};
    m_sListener.vVec = {0, 0, 0};
    m_sListener.vHead = {1, 0, 0};
    m_sListener.vUp = {0, 1, 0};
    m_sListener.nMicType = -1;
    for (int c = 0; c < ENV_COURSE_NUM; ++c) {
        const std::string path = std::string(ENV_PLACEMENT_DIR) + COURSE_LIST[c] + ".bin";
        // A file that cannot be read whole gives a course without environment sounds.
        if (!ReadWholeFile(path.c_str(), m_placements[c])) m_placements[c].clear();
    }
}

clAudioEnvSound::~clAudioEnvSound() {
    // Swapping with an empty string gives the memory back at once, where clear() may keep it.
    for (std::string& p : m_placements) std::string().swap(p);
    DeleteEmitters();
    play_max = 0;
    m_bank.FreeBank();
}

void clAudioEnvSound::DeleteEmitters() {
    for (clAudioEnvSoundData* e : m_emitters) delete e;
    m_emitters.clear();
}

// The reverb state is not touched, since m_bReverbApplied records what was last sent through
// SNDEnvReverbSwitch.
void clAudioEnvSound::Reset() {
    DeleteEmitters();
    play_max = 0;
    m_nLap = 0;
    m_bStopped = false;
}

void clAudioEnvSound::SetStage(int course) {
    Reset();
    if (!clAudioEnvSoundPeers::get().isAttractDemo()) LoadSetData(course);
}

// Adds to the list without clearing it, so a second call without Reset would double the emitters.
// Returns true once the course has data, even when no record gives an emitter.
bool clAudioEnvSound::LoadSetData(int course) {
    if (course < 0 || course >= ENV_COURSE_NUM || m_placements[course].empty()) return false;
    for (const stEnvSoundRecord& r : ReadEnvSoundRecords(m_placements[course]))
        if (clAudioEnvSoundData* e = MakeEnvSoundEmitter(r)) m_emitters.push_back(e);
    return true;
}

void clAudioEnvSound::StopAll() {
    for (clAudioEnvSoundData* e : m_emitters) e->Stop();
}

void clAudioEnvSound::Update() {
    const clAudioEnvSoundPeers& peers = clAudioEnvSoundPeers::get();
    if (peers.isAttractDemo() || m_bStopped) return;
    if (peers.isRaceFinished() || peers.isTimeUp()) {
        StopAll();
        // Set so that the stop is sent once and not on each later frame.
        m_bStopped = true;
        return;
    }
    const int scene = peers.getScene();
    if (scene < kSceneRaceFirst || scene > kSceneRaceLast || !peers.hasLine()) return;

    clAudioEnvSoundPeers::stTrack track;
    const bool tracked = peers.getOwnTrack(track);
    float m[16];
    peers.getCarMatrix(m);
    m_sListener.vPos = {track.pos.x, track.pos.y, track.pos.z};
    m_sListener.vVec = {0, 0, 0};
    m_sListener.vHead = {-m[2], m[6], m[10]};
    // A zero vector gives no direction, so the listener falls back to the heading set in the
    // constructor.
    if (m[2] == 0.0f && m[6] == 0.0f && m[10] == 0.0f) m_sListener.vHead = {1, 0, 0};
    m_sListener.vUp = {0, 1, 0};

    if (tracked) {
        // Bit 0 of the attribute at the car's track point asks for reverb. The switch is sent only
        // when that answer changes, not on every frame.
        m_bReverbWanted = (peers.getAttribute(track.point) & 1u) != 0;
        if (m_bReverbWanted != m_bReverbApplied) {
            SNDEnvReverbSwitch(m_bReverbWanted);
            m_bReverbApplied = m_bReverbWanted;
        }
        if (track.lap != m_nLap) {
            m_nLap = track.lap;
            m_bLapChanged = true;
        }
    }
    // Set ahead of the loop so that the emitters see this frame's speed.
    play_air = peers.getSpeed() >= kAirSpeed;
    for (clAudioEnvSoundData* e : m_emitters) {
        // A new lap lets the once-per-lap emitters sound again. The flag is cleared after the
        // loop, when all of them have seen it.
        if (m_bLapChanged && e->IsOncePerLap()) e->SetPlayed(false);
        e->Update(track.pos, &m_sListener);
    }
    m_bLapChanged = false;
}

}  // namespace nsAudio
