/*
 * Lets a tester drive the sound library by hand from small menu screens. A Run loop makes one pass
 * per Yield: it reads the buttons, changes the screen's state and calls the library, while Draw
 * turns the same state into text. The cursor row decides what left and right change and what
 * decide does, so the row numbers in Run and the line order in Draw belong together. Several
 * destructors silence what still sounds; the loop and other screens stop and release in their exit
 * row instead. The functions at the end start the screens, and the track-per-fiber loop keeps its
 * progress in two file-level counters because each fiber lasts one track.
 */
#include "debug/DebugSound.h"

#include <algorithm>
#include <iostream>

#include "audio/SNDApi.h"
#include "audio/SNDCallLog.h"
#include "debug/DebugScreen.h"
#include "game/Game.h"
#include "game/GameNames.h"
#include "sound/VoSound2.h"
#include "sound/VoSound2_3D.h"
#include "system/AppSystem.h"
#include "testmode/TestMode.h"

using namespace nsAudio;
using namespace nsDebugScreen;

namespace {

// The highest valid numbers, not counts: they are used inclusively, so one-shots run from 0 to 266
// and a table indexed by such a number needs max + 1 rows.
constexpr int kOneshotMax = 266;
constexpr int kBgmMax = 11;
constexpr int kLoopMax = 17;
constexpr int kOtherMax = 7;
constexpr int kEnvMax = 34;
constexpr int kEnvBank = 2;             // the environment sound bank
constexpr float kTrackSeconds = 25.0f;  // per track of the endurance loops

// The library's own calls go into the test log beside the SND ones.
void KeyAllOff() {
    nsSNDCallLog::Record("voSound2KeyAllOff");
    voSound2KeyAllOff();
}

// Steps a number through 0..max. Going past one end lands exactly on the other, whatever the
// overshoot: with max 11, 11 + 1 gives 0 and 0 - 1 gives 11. Step 0 leaves a value in range
// unchanged, so callers can pass Pressed() untested.
int WrapStep(int v, int step, int max) {
    v += step;
    if (v < 0) return max;
    if (v > max) return 0;
    return v;
}
// Limits v to lo..hi, both ends included. The three arguments must have one type, so callers
// convert first, as in 0.1f * float(Pressed()).
template <class T>
T Clamp(T v, T lo, T hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
// Up and down over `rows` rows, wrapping.
int MoveCursor(int cursor, int rows) {
    // Up is handled before down, so both in one pass cancel out: with 4 rows, 0 goes to 3 and back
    // to 0. The cursor must already lie in 0..rows - 1, since only the two exact ends wrap.
    if (Trigger(BUTTON_UP)) cursor = cursor == 0 ? rows - 1 : cursor - 1;
    if (Trigger(BUTTON_DOWN)) cursor = cursor == rows - 1 ? 0 : cursor + 1;
    return cursor;
}
// -1, 0 or +1 from left and right, pressed or held.
int Pressed() { return (Trigger(BUTTON_RIGHT) ? 1 : 0) - (Trigger(BUTTON_LEFT) ? 1 : 0); }
// Counts in every pass while the button is down, which suits wide ranges such as the frequency;
// Pressed suits single steps. Left and right together give 0 in both.
int Held() { return (Button(BUTTON_RIGHT) ? 1 : 0) - (Button(BUTTON_LEFT) ? 1 : 0); }

// Feeds the endurance timers; without the application system 1/60 s stands in, so they still
// advance.
float FrameSec() {
    const clAppSystem* sys = clAppSystem::getInstance();
    return sys ? sys->getFrameSec() : 1.0f / 60.0f;
}

// Title, value block and the "->" mark, as the value screens lay them out.
void DrawValues(const char* title, const std::string& block, int cursor) {
    Text(6, 30, 30, 3, title);
    Text(1, 100, 100, 0, block);
    // A row is 18 pixels high, so the mark for cursor 3 lies at 105 + 54 = 159. The block must
    // therefore begin with the selectable rows in cursor order, with any status text below them.
    Text(1, 70, 105 + 18 * cursor, 3, "->");
}

// One car loop's calls, so that the loop screen can drive a loop by its number. The macro below
// fills a row from four functions with the same ending: Air gives SNDPlayAir, SNDStopAir,
// SNDFrequencyAir and SNDVolumeAir.
struct stLoopFuncs {
    void (*play)();
    void (*stop)();
    void (*frequency)(int);
    void (*volume)(float);
};
#define LOOP_ROW(Name) \
    { &SNDPlay##Name, &SNDStop##Name, &SNDFrequency##Name, &SNDVolume##Name }
// Indexed by the loop number, and Run relies on the order: rows 9 to 13 are nitro and 14 to 17
// road, and it subtracts 9 or 14 to get their type. A row left out would still compile and leave
// null pointers at the end of the table.
const stLoopFuncs FUNC_LIST[kLoopMax + 1] = {
    LOOP_ROW(Air),       LOOP_ROW(Turbin),   LOOP_ROW(Roter),    LOOP_ROW(Brake),  LOOP_ROW(Slip),
    LOOP_ROW(WheelSpin), LOOP_ROW(RubCar),   LOOP_ROW(Spark),    LOOP_ROW(Wall),   LOOP_ROW(Nitro1),
    LOOP_ROW(Nitro2),    LOOP_ROW(Nitro3),   LOOP_ROW(Nitro4),   LOOP_ROW(Nitro5), LOOP_ROW(RoadConcrete),
    LOOP_ROW(RoadLeaf),  LOOP_ROW(RoadIron), LOOP_ROW(RoadSnow),
};
#undef LOOP_ROW

// Draw indexes this with the selected number unchecked, so each of 0..kOtherMax needs a row.
const char* const OTHER_LIST[kOtherMax + 1][2] = {
    {"OTHER AIR", "  other1.wav "}, {"OTHER AIR", "  other1.wav "}, {"OTHER AIR", "  other1.wav "},
    {"OTHER AIR", "  other1.wav "}, {"OTHER AIR", "  other1.wav "}, {"OTHER AIR", "  other1.wav "},
    {"OTHER AIR", "  other1.wav "}, {"OTHER AIR", "  other1.wav "},
};

const char* const MENU_LIST[2] = {"DELETE", "EXIT"};  // the listener screen's rows

int s_bgm_type = 0;    // the loop fibers' next music
int s_loop_count = 0;  // the loop fibers' tracks played

}  // namespace

// ---- one-shots ------------------------------------------------------------

clDebugSoundOneshotThread::~clDebugSoundOneshotThread() { KeyAllOff(); }

// Rows: 0 number, 1 volume, 2 frequency offset, 3 exit. Decide plays from every row but the last,
// so a changed value can be heard without moving the cursor back.
void clDebugSoundOneshotThread::Run(void*) {
    stPimpl& s = *m_p;
    for (;;) {
        s.cursor = MoveCursor(s.cursor, 4);
        if (s.cursor == 0) s.id = WrapStep(s.id, Pressed(), kOneshotMax);
        // The floor is 0 but there is no ceiling, so the volume can go above 1.0.
        if (s.cursor == 1) s.volume = std::max(0.0f, s.volume + 0.1f * float(Pressed()));
        // Near a limit the step is cut: 22000 + 100 becomes 22050, and the next step down gives
        // 21950, no longer a multiple of 100.
        if (s.cursor == 2) s.frequency = Clamp(s.frequency + 100 * Held(), -22050, 22050);
        if (Trigger(BUTTON_DECIDE)) {
            if (s.cursor == 3) {
                KeyAllOff();
                return;
            }
            SNDOneshotPlay(emOneshotType(s.id), s.volume, s.frequency);
        }
        // Back acts on the number now shown: after playing 5 and moving on to 6, it asks for 6 to
        // stop.
        if (Trigger(BUTTON_BACK)) SNDOneshotStop(emOneshotType(s.id));
        Yield();
    }
}

void clDebugSoundOneshotThread::Draw() {
    const stPimpl& s = *m_p;
    // The empty lines after EXIT put the playing state four lines below it, clear of the rows the
    // mark can reach.
    std::string block = Format("ONESHOT      %02d / %02d \n", s.id, kOneshotMax) +
                        Format("VOLUME       %f \n", s.volume) + Format("FREQUENCY    %d \n", s.frequency) +
                        "EXIT\n\n\n\n";
    block += SNDOneshotIsPlaying(emOneshotType(s.id)) ? "PLAYING\n" : "STOPING\n";
    DrawValues("Debug MEROW sound ONESHOT", block, s.cursor);
}

// ---- music ----------------------------------------------------------------

clDebugSoundBgmThread::clDebugSoundBgmThread() {
    // Begins with the stored test mode volume; without a store the state's initial 0 remains.
    if (const clTestMode* store = clTestMode::getInstance())
        m_p->volume = store->m_volume[clTestMode::VOLUME_BGM];
}
clDebugSoundBgmThread::~clDebugSoundBgmThread() { SNDStreamStop(); }

// Rows: 0 track, 1 fade time, 2 volume, 3 exit. The stream buttons work from every row: decide
// readies the track, A plays it with the fade time, sharp fades out and back stops. Track and fade
// time reach the library only through these buttons, while a new volume is sent at once.
void clDebugSoundBgmThread::Run(void*) {
    stPimpl& s = *m_p;
    for (;;) {
        s.cursor = MoveCursor(s.cursor, 4);
        if (s.cursor == 0) s.number = WrapStep(s.number, Pressed(), kBgmMax);
        if (s.cursor == 1) s.fade = std::max(0, s.fade + 100 * Held());
        if (s.cursor == 2) {
            const int step = Pressed();
            // Keeps the library call to real changes instead of one per pass on this row. The
            // volume wraps, so 15 + 1 gives 0.
            if (step != 0) {
                s.volume = WrapStep(s.volume, step, 15);
                SNDSetBgmVolume(s.volume);
            }
        }
        if (Trigger(BUTTON_DECIDE)) {
            // Stopping comes first for both outcomes, so leaving and readying another track each
            // follow a stop of the old one.
            SNDStreamStop();
            if (s.cursor == 3) return;
            SNDStreamReady(s.number, SND_READY_AUTO);
        }
        if (Trigger(BUTTON_BACK)) SNDStreamStop();
        if (Trigger(BUTTON_A)) SNDStreamPlay(emBgmType(s.number), s.fade, SND_CTRL_NONE);
        if (Trigger(BUTTON_SHARP)) SNDStreamFadeOut(s.fade);
        Yield();
    }
}

void clDebugSoundBgmThread::Draw() {
    const stPimpl& s = *m_p;
    Text(6, 30, 30, 3, "Debug MEROW sound BGM");
    Text(1, 100, 100, 0,
         Format("BGM          %02d / %02d \n", s.number, kBgmMax) + Format("FADE_TIME    %d msec\n", s.fade) +
             Format("TESTMODE VOL %d \n", s.volume) + "EXIT\n");
    Text(1, 100, 300, 0,
         std::string(" o : play \n x : stop \n A : fade in\n # : fade out\n") +
             (SNDStreamIsPlaying() ? "play" : "stop"));
    Text(1, 70, 100 + 18 * s.cursor, 0, "->");
}

// ---- engine ---------------------------------------------------------------

clDebugSoundEngineThread::~clDebugSoundEngineThread() { SNDEngineRelease(0); }

// Rows: 0 car, 1 engine, 2 rpm, 3 accelerator, 4 shift, 5 volume, 6 exit. On rows 3 and 4 decide
// and back form a pair, on and off or up and down; on the other rows back stops the engine.
void clDebugSoundEngineThread::Run(void*) {
    stPimpl& s = *m_p;
    for (;;) {
        s.cursor = MoveCursor(s.cursor, 7);
        // Cars run from 1 to 8 and stop at the ends instead of wrapping. The choice reaches the
        // library only when decide initializes the engine again.
        if (s.cursor == 0) s.car = Clamp(s.car + Pressed(), 1, 8);
        if (s.cursor == 2) s.rpm = Clamp(s.rpm + 100 * Pressed(), 0, 9000);
        if (s.cursor == 5) s.volume = Clamp(s.volume + 0.1f * float(Pressed()), 0.0f, 1.0f);
        if (Trigger(BUTTON_DECIDE)) {
            if (s.cursor == 0 || s.cursor == 1) {
                // The release makes a repeated play set the engine up anew, perhaps with another
                // car, rather than on top of the one before.
                SNDEngineRelease(0);
                SNDEngineInitialize(0, s.car, 0);
                SNDEnginePlay(0);
                std::cout << "[ENGINE TEST] play" << std::endl;
            } else if (s.cursor == 3) {
                SNDEngineAccelOn(0);
            } else if (s.cursor == 4) {
                SNDEngineShiftUp(0);
            } else if (s.cursor == 6) {
                SNDEngineStop(0);
                return;
            }
        }
        if (Trigger(BUTTON_BACK)) {
            if (s.cursor == 3)
                SNDEngineAccelOff(0);
            else if (s.cursor == 4)
                SNDEngineShiftDown(0);
            else
                SNDEngineStop(0);
        }
        // Sent in every pass, changed or not, so an engine initialized a few lines above has the
        // current volume and rpm before the Yield.
        SNDListenerSetPos(s.listener_x, 0, 0);
        SNDEngineSetVolPer(0, s.volume);
        SNDEngineSetRpm(0, s.rpm);
        SNDEngineSetPos(0, s.engine_x, 0, 0);
        Yield();
    }
}

void clDebugSoundEngineThread::Draw() {
    const stPimpl& s = *m_p;
    DrawValues("Debug MEROW sound ENGINE",
               Format("CAR        %s\n", clGame::GetCarIdName(enGameCarId(s.car))) +
                   "ENGINE     o : PLAY \n" + Format("RPM           %d \n", s.rpm) +
                   "ACCEL      o : ON  x : OFF   \n" + "SHIFT      o : UP  x : DOWN   \n" +
                   Format("VOL         %f \n", s.volume) + "EXIT\n\n\n",
               s.cursor);
}

// ---- car loops ------------------------------------------------------------

clDebugSoundLoopThread::~clDebugSoundLoopThread() = default;

// Rows: 0 loop, 1 volume, 2 frequency, 3 exit. The number is the selection, and playing is the
// loop last started or -1 for none. They differ as soon as row 0 moves, which is why stopping goes
// by playing.
void clDebugSoundLoopThread::Run(void*) {
    stPimpl& s = *m_p;
    // Only a loop that plays has a row to stop it through.
    auto stopPlaying = [&s] {
        if (s.playing >= 0 && s.playing <= kLoopMax) FUNC_LIST[s.playing].stop();
        // With -1 the range check above fails, so a second stop does nothing and the table is not
        // read out of bounds.
        s.playing = -1;
    };
    for (;;) {
        s.cursor = MoveCursor(s.cursor, 4);
        if (s.cursor == 0) s.number = WrapStep(s.number, Pressed(), kLoopMax);
        if (s.cursor == 1) {
            s.volume = Clamp(s.volume + 0.1f * float(Pressed()), 0.0f, 1.0f);
            // Goes to the selected loop in every pass on this row, changed or not.
            FUNC_LIST[s.number].volume(s.volume);
        }
        if (s.cursor == 2) {
            s.frequency = Clamp(s.frequency + 100 * Held(), -44100, 44100);
            FUNC_LIST[s.number].frequency(s.frequency);
        }
        if (Trigger(BUTTON_DECIDE)) {
            if (s.cursor == 0) {
                // The old loop is stopped before the new one starts. Nitro and road loops use the
                // calls that take a type: 11 is nitro type 2 and 16 is road type 2, while 0 to 8
                // go through the table.
                if (s.playing >= 9 && s.playing <= 13)
                    SNDStopNitro(emNitroType(s.playing - 9));
                else if (s.playing >= 14 && s.playing <= 17)
                    SNDStopRoad(emRoadType(s.playing - 14));
                else if (s.playing >= 0 && s.playing <= 8)
                    FUNC_LIST[s.playing].stop();
                // Frequency and volume follow each play call at once, because rows 1 and 2 send
                // them only while the cursor is there; the new loop would otherwise not be given
                // the values on screen.
                if (s.number >= 9 && s.number <= 13) {
                    const emNitroType t = emNitroType(s.number - 9);
                    SNDPlayNitro(t);
                    SNDFrequencyNitro(t, s.frequency);
                    SNDVolumeNitro(t, s.volume);
                } else if (s.number >= 14) {
                    const emRoadType t = emRoadType(s.number - 14);
                    SNDPlayRoad(t);
                    SNDFrequencyRoad(t, s.frequency);
                    SNDVolumeRoad(t, s.volume);
                } else {
                    FUNC_LIST[s.number].play();
                    FUNC_LIST[s.number].frequency(s.frequency);
                    FUNC_LIST[s.number].volume(s.volume);
                }
                s.playing = s.number;
            } else if (s.cursor == 3) {
                // Both steps have to happen here, since the destructor does neither. The release
                // pairs with the SNDLoopInitialize made before the screen starts.
                stopPlaying();
                SNDLoopRelease();
                return;
            }
        }
        if (Trigger(BUTTON_BACK)) stopPlaying();
        Yield();
    }
}

void clDebugSoundLoopThread::Draw() {
    const stPimpl& s = *m_p;
    std::string block = Format("LOOP      %02d / %02d\n", s.number, kLoopMax) +
                        Format("VOL         %f \n", s.volume) + Format("FREQUENCY   %d \n", s.frequency) +
                        "EXIT\n\n\n\n\n\n";
    block += SNDLoopIsPlaying(emCarSoundType(s.number)) ? "PLAYING\n" : "STOPING\n";
    DrawValues("Debug MEROW sound LOOP", block, s.cursor);
}

// ---- other ----------------------------------------------------------------

clDebugSoundOtherThread::~clDebugSoundOtherThread() = default;

// Rows: 0 sound, 1 volume, 2 frequency, 3 position, 4 exit. Selection and playing sound are kept
// apart as in the loop screen, but the calls take the sound's number, so no function table is
// needed.
void clDebugSoundOtherThread::Run(void*) {
    stPimpl& s = *m_p;
    auto stopPlaying = [&s] {
        if (s.playing >= 0) SNDOtherStop(emOtherType(s.playing));
        s.playing = -1;
    };
    for (;;) {
        s.cursor = MoveCursor(s.cursor, 5);
        // Taken before row 0 can change the number. Rows 1 and 2 may use it because the cursor is
        // then not on row 0, so the selection cannot have moved in this pass.
        const emOtherType number = emOtherType(s.number);
        if (s.cursor == 0) s.number = WrapStep(s.number, Pressed(), kOtherMax);
        if (s.cursor == 1) {
            s.volume = Clamp(s.volume + 0.1f * float(Pressed()), 0.0f, 1.0f);
            SNDOtherSetVolPer(number, s.volume);
        }
        if (s.cursor == 2) {
            s.frequency = Clamp(s.frequency + 100 * Held(), -22050, 22050);
            SNDOtherSetFrequency(number, s.frequency);
        }
        // The position has no limits and moves by 1 per pass while a button is held.
        if (s.cursor == 3) s.position += float(Held());
        if (Trigger(BUTTON_DECIDE)) {
            if (s.cursor == 0) {
                stopPlaying();
                std::cout << "[OTHER TEST] play" << std::endl;
                const emOtherType chosen = emOtherType(s.number);
                SNDOtherPlay(chosen);
                SNDOtherSetVolPer(chosen, s.volume);
                SNDOtherSetFrequency(chosen, s.frequency);
                s.playing = s.number;
            } else if (s.cursor == 4) {
                stopPlaying();
                SNDOtherRelease();
                return;
            }
        }
        if (Trigger(BUTTON_BACK)) stopPlaying();
        // Converts the number again, as row 0 may have changed it in this pass.
        SNDOtherSetPos(emOtherType(s.number), s.position, 0, 0);
        Yield();
    }
}

void clDebugSoundOtherThread::Draw() {
    const stPimpl& s = *m_p;
    std::string block = Format("OTHER      %02d / %02d  %s : %s \n", s.number, kOtherMax,
                               OTHER_LIST[s.number][0], OTHER_LIST[s.number][1]) +
                        Format("VOL         %f \n", s.volume) + Format("FREQUENCY   %d \n", s.frequency) +
                        Format("POS         %f \n", s.position) + "EXIT\n\n\n\n";
    block += SNDOtherIsPlaying(emOtherType(s.number)) ? "PLAYING\n" : "STOPING\n";
    DrawValues("Debug MEROW sound OTHER", block, s.cursor);
}

// ---- environment ----------------------------------------------------------

clDebugSoundEnvThread::~clDebugSoundEnvThread() { KeyAllOff(); }

void clDebugSoundEnvThread::Run(void*) {
    stPimpl& s = *m_p;
    for (;;) {
        s.cursor = MoveCursor(s.cursor, 2);
        if (s.cursor == 0) s.tone = WrapStep(s.tone, Pressed(), kEnvMax);
        if (Trigger(BUTTON_DECIDE)) {
            // Silences the previous tone before the next one is keyed on, and makes the exit on
            // row 1 silent too.
            KeyAllOff();
            if (s.cursor == 1) return;
            // Zero position and velocity place the tone at the origin, at rest.
            const voVECTOR3 pos = {0, 0, 0}, vel = {0, 0, 0};
            voUINT32 request = 0;
            nsSNDCallLog::Record("voSound2_3DKeySetOnID", kEnvBank, s.tone);
            voSound2_3DKeySetOnID(kEnvBank, s.tone, 1.0f, 0, &s.listener, &pos, &vel, 0.0f, &request);
        }
        if (Trigger(BUTTON_BACK)) KeyAllOff();
        Yield();
    }
}

void clDebugSoundEnvThread::Draw() {
    DrawValues("Debug MEROW sound Env",
               Format("Env      %02d / %02d \n", m_p->tone, kEnvMax) + "EXIT\n\n\n\n", m_p->cursor);
}

// ---- listener -------------------------------------------------------------

void clDebugSoundListener::Run(void*) {
    // The cursor stops at both ends instead of wrapping, and back leaves from either row.
    for (;;) {
        if (Trigger(BUTTON_UP) && m_cursor > 0) --m_cursor;
        if (Trigger(BUTTON_DOWN) && m_cursor < 1) ++m_cursor;
        if (Trigger(BUTTON_BACK)) return;
        Yield();
    }
}

void clDebugSoundListener::Draw() {
    Text(6, 30, 30, 3, "Debug MEROW Sound Listener");
    for (int i = 0; i < 2; ++i) Text(1, 100, 100 + 18 * i, 3, MENU_LIST[i]);
    Text(1, 70, 100 + 18 * m_cursor, 3, "->");
}

// ---- music endurance loop -------------------------------------------------

clDebugSoundBgmLoopThread::~clDebugSoundBgmLoopThread() { SNDStreamStop(); }

// Waits for decide, then changes the track every 25 seconds. The loop has no return, so the end
// has to come from outside; the destructor then stops the stream.
void clDebugSoundBgmLoopThread::Run(void*) {
    stPimpl& s = *m_p;
    const float frame = FrameSec();
    for (;;) {
        // The flag lets decide count once, so later presses restart neither the track nor the
        // timer.
        if (Trigger(BUTTON_DECIDE) && !s.started) {
            s.started = true;
            SNDStreamPlay(emBgmType(s.number), 1, SND_CTRL_NONE);
        }
        if (s.started) {
            // Time is a sum of one frame length read at the start: at 1/60 s a track lasts about
            // 1500 passes. The timer is set to 0 rather than reduced by 25, so the small overshoot
            // is dropped.
            s.seconds += frame;
            if (s.seconds >= kTrackSeconds) {
                s.seconds = 0.0f;
                s.number = WrapStep(s.number, 1, kBgmMax);
                SNDStreamStop();
                SNDStreamReady(s.number, SND_READY_AUTO);
                // Counts finished tracks; the one now running is not included.
                ++s.tracks;
            }
        }
        Yield();
    }
}

void clDebugSoundBgmLoopThread::Draw() {
    const stPimpl& s = *m_p;
    Text(6, 30, 30, 3, "Debug MEROW sound loop BGM");
    Text(1, 100, 100, 0, Format("BGM          %02d / %02d \n", s.number, kBgmMax));
    Text(1, 100, 300, 0, Format(SNDStreamIsPlaying() ? "play %d" : "stop %d", s.tracks));
    Text(1, 70, 100, 0, "->");
}

// ---- music loop, one fiber per track --------------------------------------

clDebugSoundBgmLoopFiberThread::~clDebugSoundBgmLoopFiberThread() { SNDStreamStop(); }
int clDebugSoundBgmLoopFiberThread::BgmType() { return s_bgm_type; }
int clDebugSoundBgmLoopFiberThread::LoopCount() { return s_loop_count; }
// The loop's entry function does not reset the counters, so without this call a second run
// continues at the track where the last one ended.
void clDebugSoundBgmLoopFiberThread::ResetCounters() { s_bgm_type = s_loop_count = 0; }

// Handles one track and ends, after 25 seconds or as soon as the stream is not playing. Both ways
// advance the shared counters, so the next fiber readies the next track: from a reset, track 11
// ends with a count of 12 and track 0 follows.
void clDebugSoundBgmLoopFiberThread::Run(void*) {
    const float frame = FrameSec();
    SNDStreamReady(s_bgm_type, SND_READY_AUTO);
    for (;;) {
        m_seconds += frame;
        if (m_seconds >= kTrackSeconds || !SNDStreamIsPlaying()) break;
        Yield();
    }
    s_bgm_type = WrapStep(s_bgm_type, 1, kBgmMax);
    ++s_loop_count;
}

void clDebugSoundBgmLoopFiberThread::Draw() {
    Text(6, 30, 30, 3, "Debug MEROW sound loop BGM fiber");
    Text(1, 100, 100, 0, Format("BGM          %02d / %02d \n", s_bgm_type, kBgmMax));
    Text(1, 100, 300, 0, Format("loop %d", s_loop_count));
}

// ---- mixer ----------------------------------------------------------------

clDebugSoundMixerTestThread::~clDebugSoundMixerTestThread() { KeyAllOff(); }

// The one-shot is fixed, as nothing here changes m_id, and it is played by number alone, without
// the volume and frequency of the one-shot screen.
void clDebugSoundMixerTestThread::Run(void*) {
    for (;;) {
        m_cursor = MoveCursor(m_cursor, 2);
        if (Trigger(BUTTON_DECIDE)) {
            if (m_cursor == 1) {
                KeyAllOff();
                return;
            }
            SNDOneshotPlay(emOneshotType(m_id));
        }
        if (Trigger(BUTTON_BACK)) SNDOneshotStop(emOneshotType(m_id));
        Yield();
    }
}

void clDebugSoundMixerTestThread::Draw() {
    std::string block = Format("ONESHOT      %02d / %02d \n", m_id, kOneshotMax) + "EXIT\n\n\n\n";
    block += SNDOneshotIsPlaying(emOneshotType(m_id)) ? "PLAYING\n" : "STOPING\n";
    DrawValues("Debug MEROW sound ONESHOT", block, m_cursor);
}

// ---- entries --------------------------------------------------------------

int SeqDebugFMerowSoundBgm(int) { return Run<clDebugSoundBgmThread>(); }
int SeqDebugFMerowSoundOneshot(int) { return Run<clDebugSoundOneshotThread>(); }
int SeqDebugFMerowSoundEngine(int) { return Run<clDebugSoundEngineThread>(); }
int SeqDebugFMerowSoundLoop(int) {
    // Comes before the start because the screen's first pass can already call loop functions.
    SNDLoopInitialize(0, 0, 0);
    return Run<clDebugSoundLoopThread>();
}
int SeqDebugFMerowSoundOther(int) {
    SNDOtherInitialize();
    return Run<clDebugSoundOtherThread>();
}
int SeqDebugFMerowSoundEnv(int) { return Run<clDebugSoundEnvThread>(); }
int SeqDebugFMerowSoundListener(int) { return Run<clDebugSoundListener>(); }
int SeqDebugFMerowSoundBgmLoop(int) { return Run<clDebugSoundBgmLoopThread>(); }
int SeqDebugFMerowSoundBgmLoopFiber(int) {
    for (;;) {
        // Uses Start because Run would turn NO_SLOT into 0, which here means go on with the next
        // track; with no free slot this loop would then spin for ever.
        const int r = Start<clDebugSoundBgmLoopFiberThread>();
        if (r == NO_SLOT) return 0;
        if (r == 1) return r;
    }
}
int SeqDebugFMerowSoundMixerTest(int) { return Run<clDebugSoundMixerTestThread>(); }
