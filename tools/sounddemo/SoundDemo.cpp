/*
 * Plays a text script of sound commands in real time at 60 frames a second and prints a
 * time-stamped log. RunText splits the script into lines of words, enters the data directory,
 * starts the audio layer and hands each line to clDemo::Command twice: a dry pass that only
 * checks, then, if no line was bad, a pass that acts. Commands either call the sound functions at
 * once or store a motion for later. Time moves only in the wait command, which runs Frame; Frame
 * advances the stored motions, updates the audio and logs what changed. The environment sounds
 * read the race through stScriptRace, which the commands fill in.
 */
#include "sounddemo/SoundDemo.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "audio/SNDApi.h"
#include "audio/clAudio.h"
#include "audio/clAudioEnvSound.h"
#include "audio/clAudioEnvSoundPeers.h"
#include "common/CSVObjectManager.h"
#include "sound/VoSound2.h"
#include "sound/VoSound2Stream.h"
#include "sound/VoSound2_3D.h"

namespace nsSoundDemo {

namespace {

// One sixtieth of a second in microseconds, rounded up from 16666.67. Log and the motions divide
// by 60 instead, so a change of frame rate has to touch those places too.
constexpr int kFrameUs = 16667;
constexpr int kOtherBankId = 16;  // OTHER.vbk: tone 0 is a distant car, looping
constexpr float kDegToRad = 3.14159265f / 180.0f;

// The music's loop passes, counted on the mixing thread by the library's loop
// callback and logged by the next frame on the main thread.
std::atomic<int> s_musicLoops{0};
void OnMusicLoop(voSINT32, void*) { s_musicLoops.fetch_add(1, std::memory_order_relaxed); }

// The race the environment sounds see: what the script set.
struct stScriptRace : nsAudio::clAudioEnvSoundPeers {
    // Zero means no race: hasLine() is false until the course command stores a nonzero scene here.
    int scene = 0;
    bool finished = false;
    // Set by the speed command alone. A drive moves the car without changing this value, so a
    // script that wants both must give both.
    float speed = 0;
    int lap = 1, point = 0;
    clVector3f pos, heading{0, 0, -1};
    // Inclusive point ranges, one for each reverb command. They add up over the whole script, and
    // a later course command keeps them.
    std::vector<std::pair<int, int>> reverb;

    bool isRaceFinished() const override { return finished; }
    int getScene() const override { return scene; }
    float getSpeed() const override { return speed; }
    bool hasLine() const override { return scene != 0; }
    bool getOwnTrack(stTrack& t) const override {
        t.pos = pos;
        t.point = point;
        t.lap = lap;
        return true;
    }
    // Both ends of a range count: after "reverb 10 20" points 10 and 20 give 1, while 9 and 21
    // give 0. Overlapping ranges are harmless because the first match returns.
    unsigned getAttribute(int p) const override {
        for (const auto& r : reverb)
            if (p >= r.first && p <= r.second) return 1;
        return 0;
    }
    void getCarMatrix(float m[16]) const override {
        for (int i = 0; i < 16; ++i) m[i] = 0;
        // The listener's head is (-m2, m6, m10): the car's heading.
        m[2] = -heading.x;
        m[6] = heading.y;
        m[10] = heading.z;
    }
};

using tdWords = std::vector<std::string>;

// Carries out the script's commands and keeps the state that lasts between them. It holds
// references to the stream, the audio layer and the environment sounds, so all three must outlive
// it. It owns the race object, so whoever is given Race() must let go of it before the demo is
// destroyed.
class clDemo {
public:
    clDemo(std::ostream& out, nsAudio::clAudio& audio, nsAudio::clAudioEnvSound& env)
        : m_out(out), m_audio(audio), m_env(env) {}

    // With dry set only checks the command; false for a bad one.
    bool Command(const tdWords& w, bool dry);
    void Finish();
    stScriptRace& Race() { return m_race; }

private:
    void Frame();
    // The stamp is script time, counted in frames, not the wall clock: frame 90 prints as 1.500
    // even when the machine ran late. Commands between two waits all get the same stamp.
    void Log(const std::string& what) {
        char t[32];
        std::snprintf(t, sizeof t, "t=%8.3f ", double(m_frame) / 60.0);
        m_out << t << what << std::endl;
    }
    // Rounds up, so any positive time gives at least one frame: 1 ms is (60 + 999) / 1000 = 1, 50
    // ms is 3999 / 1000 = 3, and 1000 ms is exactly 60. Zero and negative times give none.
    static int Frames(int ms) { return ms <= 0 ? 0 : (ms * 60 + 999) / 1000; }

    std::ostream& m_out;
    nsAudio::clAudio& m_audio;
    nsAudio::clAudioEnvSound& m_env;
    stScriptRace m_race;
    long m_frame = 0;
    // The deadline of the current frame. It starts at construction and moves on by a fixed step,
    // so time spent before the first wait counts against the first frames.
    std::chrono::steady_clock::time_point m_next = std::chrono::steady_clock::now();

    // The motions share one scheme: n counts the frames done out of frames, and a motion is idle
    // once n reaches frames. Each kind has a single slot, so a new command of the same kind
    // replaces the one under way.
    struct {
        int n = 0, frames = 0;
        clVector3f from, to;
    } m_drive;
    struct {
        int n = 0, frames = 0, slot = 0, from = 0, to = 0;
    } m_sweep;
    // The quarter last logged is kept so that each is reported once; -1 makes the very first frame
    // log 0 degrees.
    struct {
        int n = 0, frames = 0, id = 0, quarter = -1;
        float dist = 0;
    } m_orbit;
    struct {
        int n = 0, frames = 0, slot = 0;
        float dist = 0, speed = 0;
    } m_enginePass;
    // Unlike the other motions this one is active while req is nonzero, because the sound it
    // started must be keyed off at the end.
    struct {
        int n = 0, frames = 0;
        float dist = 0, speed = 0;
        voUINT32 req = 0;
    } m_pass;
    std::vector<bool> m_envPlaying;
    int m_envCounted = 0;
    // Starts from the current count, not zero, because the counter is global and an earlier run in
    // the same process may have raised it.
    int m_musicLoops = s_musicLoops.load();
};

// Accepts a word only if the whole of it is a number: "12" passes, "12x" fails because input is
// left over, and a missing word fails too. Fractions pass, and callers that cast to int drop them.
bool Num(const tdWords& w, size_t i, double& v) {
    if (i >= w.size()) return false;
    std::istringstream s(w[i]);
    s >> v;
    return !s.fail() && s.eof();
}

// Each branch checks its arguments first and returns before any effect when dry is set, an order
// new commands must keep, since the dry pass runs over the whole script before anything plays. It
// reads w[0] unchecked, so w must not be empty; Lines drops empty lines for that reason. An
// unknown command falls through to false.
bool clDemo::Command(const tdWords& w, bool dry) {
    const std::string& c = w[0];
    const std::string sub = w.size() > 1 ? w[1] : "";
    double a = 0, b = 0, d = 0, e = 0;
    auto args = [&](size_t n) { return w.size() == n; };
    if (c == "wait") {
        if (!args(2) || !Num(w, 1, a)) return false;
        if (dry) return true;
        // The one place where frames run. Motions started by earlier commands advance here
        // together, so a sweep or drive needs a wait at least as long as itself to finish.
        for (int i = Frames(int(a)); i > 0; --i) Frame();
        return true;
    }
    if (c == "volume") {
        if (!args(2) || !Num(w, 1, a) || a < 0 || a > 15) return false;
        if (dry) return true;
        const int l = int(a);
        nsAudio::SNDSetBgmVolume(l);
        nsAudio::SNDSetSeVolume(l);
        nsAudio::SNDSetEngineVolume(l);
        nsAudio::SNDSetVoiceVolume(l);
        nsAudio::SNDSetMasterVolume(l, false);
        nsAudio::SNDSetAttractVolume(l, true);
        Log("volume " + w[1]);
        return true;
    }
    if (c == "music") {
        // Besides checking, this test fills a and b as it goes. For go without an ID nothing is
        // parsed, and 0 is passed below.
        const bool ok = (sub == "ready" && args(3) && Num(w, 2, a)) ||
                        (sub == "go" && (args(2) || (args(3) && Num(w, 2, a)))) ||
                        (sub == "play" && (args(3) || args(4)) && Num(w, 2, a) && (args(3) || Num(w, 3, b))) ||
                        (sub == "fadeout" && args(3) && Num(w, 2, a)) || (sub == "stop" && args(2));
        if (!ok || dry) return ok;
        if (sub == "stop") {
            nsAudio::SNDStreamStop();
        } else if (sub == "ready") {
            nsAudio::SNDStreamReady(int(a), nsAudio::SND_READY_WAIT);
        } else if (sub == "go") {
            nsAudio::SNDStreamGo(w.size() > 2 ? int(a) : 0);
        } else if (sub == "play") {
            const auto bgm = static_cast<nsAudio::emBgmType>(int(a));
            if (w.size() > 3)
                nsAudio::SNDStreamPlay(bgm, int(b), nsAudio::SND_CTRL_NONE);
            else
                nsAudio::SNDStreamPlay(bgm, nsAudio::SND_CTRL_NONE);
        } else {
            nsAudio::SNDStreamFadeOut(int(a));
        }
        std::string line = "music " + sub;
        for (size_t i = 2; i < w.size(); ++i) line += " " + w[i];
        Log(line);
        return true;
    }
    if (c == "engine") {
        bool ok = false;
        if (sub == "load") ok = args(4) && Num(w, 2, a) && Num(w, 3, b);
        if (sub == "play" || sub == "shiftup" || sub == "shiftdown") ok = args(3) && Num(w, 2, a);
        if (sub == "rpm") ok = args(4) && Num(w, 2, a) && Num(w, 3, b);
        if (sub == "sweep") ok = args(6) && Num(w, 2, a) && Num(w, 3, b) && Num(w, 4, d) && Num(w, 5, e);
        if (sub == "accel") ok = args(4) && Num(w, 2, a) && (w[3] == "on" || w[3] == "off");
        if (sub == "release") ok = args(2);
        if (sub == "passby") ok = args(6) && Num(w, 2, a) && Num(w, 3, b) && Num(w, 4, d) && Num(w, 5, e);
        if (!ok || dry) return ok;
        const int slot = int(a);
        // Only stores the motion; Frame moves the engine. The slot's engine is neither loaded nor
        // started here, so the script has to do that with load and play.
        if (sub == "passby") {
            m_enginePass.slot = slot;
            m_enginePass.dist = float(b);
            m_enginePass.speed = float(d);
            m_enginePass.frames = Frames(int(e));
            m_enginePass.n = 0;
        }
        if (sub == "load") nsAudio::SNDEngineInitialize(slot, int(b), 0);
        if (sub == "play") nsAudio::SNDEnginePlay(slot);
        if (sub == "shiftup") nsAudio::SNDEngineShiftUp(slot);
        if (sub == "shiftdown") nsAudio::SNDEngineShiftDown(slot);
        if (sub == "rpm") nsAudio::SNDEngineSetRpm(slot, int(b));
        if (sub == "accel") (w[3] == "on" ? nsAudio::SNDEngineAccelOn : nsAudio::SNDEngineAccelOff)(slot);
        if (sub == "release")
            for (int s = 0; s < 8; ++s) nsAudio::SNDEngineRelease(s);
        if (sub == "sweep") {
            m_sweep.slot = slot;
            m_sweep.from = int(b);
            m_sweep.to = int(d);
            m_sweep.frames = Frames(int(e));
            m_sweep.n = 0;
        }
        std::string line = "engine";
        for (size_t i = 1; i < w.size(); ++i) line += " " + w[i];
        Log(line);
        return true;
    }
    if (c == "loop") {
        bool ok = false;
        if (sub == "init" || sub == "release") ok = args(2);
        // The range test comes before the cast to the enum below, so a bad type number stops the
        // script in the dry pass and never reaches the sound functions.
        if (sub == "play" || sub == "stop") ok = args(3) && Num(w, 2, a) && a >= 0 && a < nsAudio::CAR_SOUND_NUM;
        if (sub == "volume") ok = args(4) && Num(w, 2, a) && a >= 0 && a < nsAudio::CAR_SOUND_NUM && Num(w, 3, b);
        if (!ok || dry) return ok;
        const nsAudio::emCarSoundType t = nsAudio::emCarSoundType(int(a));
        if (sub == "init") nsAudio::SNDLoopInitialize(0, 0, 0);
        if (sub == "release") nsAudio::SNDLoopRelease();
        if (sub == "play") nsAudio::SNDLoopPlay(t);
        if (sub == "stop") nsAudio::SNDLoopStop(t);
        if (sub == "volume") nsAudio::SNDLoopSetVolPer(t, float(b));
        std::string line = "loop";
        for (size_t i = 1; i < w.size(); ++i) line += " " + w[i];
        Log(line);
        return true;
    }
    if (c == "oneshot") {
        const bool ok = (args(2) || args(4)) && Num(w, 1, a) && a >= 0 && a < nsAudio::ONESHOT_NUM &&
                        (args(2) || (Num(w, 2, b) && Num(w, 3, d)));
        if (!ok || dry) return ok;
        const nsAudio::emOneshotType id = nsAudio::emOneshotType(int(a));
        const int req = args(2) ? nsAudio::SNDOneshotPlay(id) : nsAudio::SNDOneshotPlay(id, float(b), int(d));
        Log("oneshot " + w[1] + (req ? "" : " (not started)"));
        return true;
    }
    if (c == "oneshot3d") {
        const bool ok = args(4) && Num(w, 1, a) && a >= 0 && a < nsAudio::ONESHOT_NUM && Num(w, 2, b) && Num(w, 3, d);
        if (!ok || dry) return ok;
        const nsAudio::emOneshotType id = nsAudio::emOneshotType(int(a));
        // Azimuth 0 lies along -z and 90 along +x. With distance 10, 0 degrees gives (0, 0, -10)
        // and 90 degrees gives (10, 0, 0).
        const float az = float(b) * kDegToRad, r = float(d);
        // The position is set before the play call so that the sound starts from there.
        nsAudio::SNDOneshotSetPos(id, r * std::sin(az), 0, -r * std::cos(az));
        const int req = nsAudio::SNDOneshotPlay(id);
        Log("oneshot3d " + w[1] + " at " + w[2] + " deg" + (req ? "" : " (not started)"));
        return true;
    }
    if (c == "orbit") {
        const bool ok = args(4) && Num(w, 1, a) && a >= 0 && a < nsAudio::ONESHOT_NUM && Num(w, 2, b) && Num(w, 3, d);
        if (!ok || dry) return ok;
        m_orbit.id = int(a);
        m_orbit.dist = float(b);
        m_orbit.frames = Frames(int(d));
        m_orbit.n = 0;
        m_orbit.quarter = -1;
        Log("orbit " + w[1]);
        return true;
    }
    if (c == "passby") {
        const bool ok = args(4) && Num(w, 1, a) && Num(w, 2, b) && Num(w, 3, d);
        if (!ok || dry) return ok;
        // A pass still sounding is keyed off first; its handle is about to be overwritten, and
        // without it the looping tone could no longer be stopped from here.
        if (m_pass.req) voSound2_3DKeyOff(m_pass.req);
        m_pass.dist = float(a);
        m_pass.speed = float(b);
        m_pass.frames = Frames(int(d));
        m_pass.n = 0;
        m_pass.req = 0;
        VOS_SOUND2_3D_LISTENER l = {{0, 0, 0}, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, -1};
        // Half the path to the left, so that the middle of the time falls straight ahead. At speed
        // 30 for 2000 ms there are 120 frames and x0 is -30 * 120 / 60 / 2 = -30; Frame then ends
        // the path at +30.
        const float x0 = -m_pass.speed * float(m_pass.frames) / 60.0f / 2.0f;
        const voVECTOR3 p = {x0, 0, -m_pass.dist}, v = {m_pass.speed / 60.0f, 0, 0};
        voUINT32 req = 0;
        // A failed start leaves req at 0, which makes Frame skip the pass and the log line say so.
        if (voSound2_3DKeyOnID(kOtherBankId, 0, &l, &p, &v, 0, &req) == VOD_SOUND2_OK) m_pass.req = req;
        Log("passby " + w[1] + " " + w[2] + (m_pass.req ? "" : " (not started)"));
        return true;
    }
    if (c == "course") {
        if (!args(2) || !Num(w, 1, a) || a < 0 || a >= nsAudio::ENV_COURSE_NUM) return false;
        if (dry) return true;
        m_race.scene = 21;
        // Undoes an earlier finish, so one script can run several races in a row.
        m_race.finished = false;
        m_env.SetStage(int(a));
        // All emitters count as silent again, so those that play on the new course each log a
        // start.
        m_envPlaying.assign(m_env.GetEmitters().size(), false);
        m_envCounted = 0;
        Log("course " + w[1] + ": " + std::to_string(m_env.GetEmitters().size()) + " emitters");
        return true;
    }
    if (c == "car") {
        if (!args(4) || !Num(w, 1, a) || !Num(w, 2, b) || !Num(w, 3, d)) return false;
        if (dry) return true;
        m_race.pos = clVector3f(float(a), float(b), float(d));
        // Cancels a drive under way, which would otherwise pull the car back onto its line in the
        // next frame.
        m_drive.frames = 0;
        Log("car at " + w[1] + " " + w[2] + " " + w[3]);
        return true;
    }
    if (c == "speed" || c == "lap" || c == "point") {
        if (!args(2) || !Num(w, 1, a)) return false;
        if (dry) return true;
        if (c == "speed") m_race.speed = float(a);
        if (c == "lap") m_race.lap = int(a);
        if (c == "point") m_race.point = int(a);
        Log(c + " " + w[1]);
        return true;
    }
    if (c == "drive") {
        if (!args(4) || !Num(w, 1, a) || !Num(w, 2, b) || !Num(w, 3, d)) return false;
        if (dry) return true;
        m_drive.from = m_race.pos;
        // The height is kept from the current position, as the command takes only X and Z.
        m_drive.to = clVector3f(float(a), m_race.pos.y, float(b));
        m_drive.frames = Frames(int(d));
        m_drive.n = 0;
        clVector3f h = m_drive.to - m_drive.from;
        // A drive to the place where the car already stands has no direction, so the old heading
        // stays.
        if (h.calcLength() > 0) m_race.heading = h.normalize();
        Log("drive to " + w[1] + " " + w[2]);
        return true;
    }
    if (c == "reverb") {
        if (!args(3) || !Num(w, 1, a) || !Num(w, 2, b)) return false;
        if (dry) return true;
        m_race.reverb.push_back({int(a), int(b)});
        Log("reverb points " + w[1] + ".." + w[2]);
        return true;
    }
    if (c == "finish") {
        if (!args(1)) return false;
        if (dry) return true;
        m_race.finished = true;
        Log("finish");
        return true;
    }
    return false;
}

// Runs one frame: it advances the stored motions, passes the positions on, updates the audio and
// then the environment sounds, logs changes and sleeps until the deadline. The motions come first
// so that the updates see this frame's positions. The frame count goes up last, so everything
// logged here carries the frame's starting time.
void clDemo::Frame() {
    if (m_drive.n < m_drive.frames) {
        ++m_drive.n;
        // Counting before dividing makes the last frame reach t = 1, so the drive ends on its
        // target.
        const float t = float(m_drive.n) / float(m_drive.frames);
        m_race.pos = m_drive.from + (m_drive.to - m_drive.from) * t;
    }
    if (m_sweep.n < m_sweep.frames) {
        ++m_sweep.n;
        // Multiplies before dividing, since n / frames alone would be 0 in whole numbers until the
        // end. From 1000 to 5000 in 60 frames, frame 15 gives 1000 + 4000 * 15 / 60 = 2000, and
        // frame 60 gives exactly 5000.
        const int rpm = m_sweep.from + (m_sweep.to - m_sweep.from) * m_sweep.n / m_sweep.frames;
        nsAudio::SNDEngineSetRpm(m_sweep.slot, rpm);
    }
    if (m_enginePass.n < m_enginePass.frames) {
        ++m_enginePass.n;
        const float x =
            m_enginePass.speed * (float(m_enginePass.n) / 60.0f - float(m_enginePass.frames) / 120.0f);
        // On the last frame the velocity goes to zero, because the position is no longer moved
        // afterwards and the engine should not go on counting as moving.
        const bool gone = m_enginePass.n >= m_enginePass.frames;
        nsAudio::SNDEngineSetPos(m_enginePass.slot, x, 0, -m_enginePass.dist);
        // The library takes velocities in units per frame.
        nsAudio::SNDEngineSetVel(m_enginePass.slot, gone ? 0.0f : m_enginePass.speed / 60.0f, 0, 0);
        if (m_enginePass.n * 2 == m_enginePass.frames) Log("engine passby in front");
        if (gone) Log("engine passby gone");
    }
    if (m_orbit.n < m_orbit.frames) {
        // The count goes up at the end of this block, so the circle starts at 0 degrees and stops
        // one step short of 360. With 120 frames, frame 30 is at 90 degrees and the last at 357,
        // which keeps the quarter within 0 to 3.
        const float deg = 360.0f * float(m_orbit.n) / float(m_orbit.frames);
        const nsAudio::emOneshotType id = nsAudio::emOneshotType(m_orbit.id);
        nsAudio::SNDOneshotSetPos(id, m_orbit.dist * std::sin(deg * kDegToRad), 0,
                                  -m_orbit.dist * std::cos(deg * kDegToRad));
        // Restarts a sound that ends before the circle is complete, so that short ones are heard
        // all the way round.
        if (!nsAudio::SNDOneshotIsPlaying(id)) nsAudio::SNDOneshotPlay(id);
        if (int(deg / 90) != m_orbit.quarter) {
            m_orbit.quarter = int(deg / 90);
            Log("orbit at " + std::to_string(m_orbit.quarter * 90) + " deg");
        }
        ++m_orbit.n;
    }
    if (m_pass.req) {
        ++m_pass.n;
        // This listener is fixed at the origin looking along -z, so the pass sounds the same
        // wherever the script has put the car.
        const VOS_SOUND2_3D_LISTENER l = {{0, 0, 0}, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, -1};
        const float x = m_pass.speed * (float(m_pass.n) / 60.0f - float(m_pass.frames) / 120.0f);
        // The library takes velocities in units per frame.
        const voVECTOR3 p = {x, 0, -m_pass.dist}, v = {m_pass.speed / 60.0f, 0, 0};
        if (m_pass.n * 2 == m_pass.frames) Log("passby in front");
        if (m_pass.n >= m_pass.frames) {
            voSound2_3DKeyOff(m_pass.req);
            m_pass.req = 0;
            Log("passby gone");
        } else {
            voSound2_3DUpdate(m_pass.req, &l, &p, &v, 0);
        }
    }
    // The listener and the engine in slot 0 both sit at the car's position.
    nsAudio::SNDListenerSetPos(m_race.pos.x, m_race.pos.y, m_race.pos.z);
    nsAudio::SNDEngineSetPos(0, m_race.pos.x, m_race.pos.y, m_race.pos.z);
    m_audio.update();
    m_env.Update();
    const std::vector<nsAudio::clAudioEnvSoundData*>& em = m_env.GetEmitters();
    // The list of emitters can differ in length from the flags, for instance before a course is
    // chosen; the flags must match it before they are indexed below.
    if (m_envPlaying.size() != em.size()) m_envPlaying.assign(em.size(), false);
    for (size_t i = 0; i < em.size(); ++i) {
        const bool on = em[i]->isPlay();
        if (on == m_envPlaying[i]) continue;
        m_envPlaying[i] = on;
        Log(std::string("env ") + (on ? "start" : "stop") + " #" + std::to_string(i) + " tone " +
            std::to_string(em[i]->GetTone()));
    }
    const int loops = s_musicLoops.load(std::memory_order_relaxed);
    // Compares for a difference only, so several loop passes within one frame give a single log
    // line.
    if (loops != m_musicLoops) {
        m_musicLoops = loops;
        Log("music loop");
    }
    if (nsAudio::play_max != m_envCounted) {
        m_envCounted = nsAudio::play_max;
        Log("env counted " + std::to_string(m_envCounted));
    }
    ++m_frame;
    m_next += std::chrono::microseconds(kFrameUs);
    // Sleeping until a fixed deadline rather than for a fixed time keeps small delays from adding
    // up. After a slow frame the deadline may already be past; the call then returns at once and
    // the following frames catch up.
    std::this_thread::sleep_until(m_next);
}

// Keys off a distant car whose pass outlasted the script's last wait, since no further frame will
// do it.
void clDemo::Finish() {
    if (m_pass.req) voSound2_3DKeyOff(m_pass.req);
    m_pass.req = 0;
    Log("end");
}

// The script's lines as words, blank lines and comments dropped; the line
// numbers kept for messages.
std::vector<std::pair<int, tdWords>> Lines(const std::string& script) {
    std::vector<std::pair<int, tdWords>> out;
    std::istringstream in(script);
    std::string line;
    // Counts every line from 1, blank ones included, so that the number matches what an editor
    // shows.
    for (int n = 1; std::getline(in, line); ++n) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream ws(line);
        tdWords w;
        for (std::string x; ws >> x;) w.push_back(x);
        if (!w.empty()) out.push_back({n, w});
    }
    return out;
}

// Restores the working directory when the demo ends.
class clCwd {
public:
    clCwd() {
        char buf[4096];
        // If the directory cannot be read, m_old stays empty and the destructor leaves the working
        // directory alone.
        if (getcwd(buf, sizeof buf)) m_old = buf;
    }
    ~clCwd() {
        if (!m_old.empty() && chdir(m_old.c_str()) != 0) std::perror("sounddemo: chdir");
    }

private:
    std::string m_old;
};

}  // namespace

int RunText(const std::string& dir, const std::string& script, std::ostream& out) {
    const std::vector<std::pair<int, tdWords>> lines = Lines(script);
    // Made before chdir so that it saves the caller's directory, and before the audio objects so
    // that it is destroyed after them: they are torn down while still inside the data tree.
    clCwd cwd;
    if (chdir(dir.c_str()) != 0) {
        out << "sounddemo: cannot enter " << dir << std::endl;
        return 2;
    }
    clCSVObjectManager csv(64);
    nsAudio::clAudio audio;
    if (!nsAudio::clAudio::IsReady()) {
        out << "sounddemo: the sound layer did not start" << std::endl;
        return 1;
    }
    audio.loadVolumeCSVData();
    // The music manager plays on stream 0; set before any piece starts.
    voSound2StreamSetLoopCallback(0, &OnMusicLoop, nullptr);
    stScriptRace* race = nullptr;
    int status = 0;
    {
        nsAudio::clAudioEnvSound env;
        clDemo demo(out, audio, env);
        race = &demo.Race();
        nsAudio::clAudioEnvSoundPeers::set(race);
        // The dry pass does not stop at the first bad line, so one run reports them all, and
        // nothing is played if there is one.
        for (const auto& l : lines)
            if (!demo.Command(l.second, true)) {
                out << "sounddemo: line " << l.first << ": bad command: " << l.second[0] << std::endl;
                status = 2;
            }
        if (status == 0) {
            demo.Command({"volume", "15"}, false);
            audio.update();
            for (const auto& l : lines) demo.Command(l.second, false);
            demo.Finish();
        }
        // Must come before the end of this block, where the demo and the race object inside it are
        // destroyed. The demo goes first, then env, while audio is still alive.
        nsAudio::clAudioEnvSoundPeers::set(nullptr);
    }
    return status;
}

int Run(const std::string& dir, const std::string& scriptPath, std::ostream& out) {
    // Opened before RunText changes directory, so a relative script path counts from the caller's
    // directory, not from dir.
    std::ifstream f(scriptPath);
    if (!f) {
        out << "sounddemo: cannot read " << scriptPath << std::endl;
        return 2;
    }
    std::ostringstream text;
    text << f.rdbuf();
    return RunText(dir, text.str(), out);
}

}  // namespace nsSoundDemo
