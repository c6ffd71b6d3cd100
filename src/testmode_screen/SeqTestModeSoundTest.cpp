/*
 * Lets the operator set two volumes and play test sounds. Run() is the frame loop: it handles
 * SERVICE and the editing flag, calls the current state through m_state, then works out colours
 * and advances the playing sounds. selectMain() moves the cursor and hands over to selectNum() or
 * selectSound(), which return to it on ENTER. Volume changes go from stPimpl to the clTestMode
 * store and from there to the sound library, in that order. Draw() only reads what Run() left in
 * stPimpl.
 */
#include "testmode_screen/SeqTestModeSoundTest.h"

#include <algorithm>

#include "audio/SNDApi.h"
#include "common/ScreenSize.h"
#include "system/AppSystem.h"
#include "testmode/TestMode.h"
#include "testmode_screen/SeqTestModeScreens.h"
#include "testmode_screen/TestModeLayout.h"

using namespace nsTestMode;
using namespace nsAudio;

namespace {
// Row numbers of STMenu double as indexes into value[] and valueColour[]. EXIT is row 7 and has no
// value, so those arrays stop at 7 entries and must not be indexed with kExit.
constexpr int kItems = 8, kSong = 6, kExit = 7, kValues = 7;
constexpr int kDefaults[kValues] = {10, 7, 9, 9, 10, 10, 0};
}  // namespace

struct clSeqTestModeSoundTestThread::stPimpl {
    int cursor = kExit;
    stBlink blink;
    // These values stand only when there is no clTestMode store; otherwise the constructor
    // overwrites the volumes.
    int value[kValues] = {10, 7, 10, 9, 9, 10, 0};
    int valueColour[kValues] = {};
    int item[kItems] = {};
    bool editing = false;
    int streamFrames = 0;
    int speaker = 0;  // 0 idle, 1 left, 2 right, 3 both
    bool streamPlaying = false;
    stRepeat repeat;
    stPowerCount power;
};

clSeqTestModeSoundTestThread::clSeqTestModeSoundTestThread()
    : m_p(new stPimpl), m_state(&clSeqTestModeSoundTestThread::selectMain) {
    for (int& c : m_p->item) c = COLOR_WHITE;
    for (int& c : m_p->valueColour) c = COLOR_YELLOW;
    // The store's volumes and value[] are indexed in parallel, so VOLUME_NUM must not exceed
    // kSong, or loading would overwrite the song number.
    if (const clTestMode* store = clTestMode::getInstance())
        for (int i = 0; i < clTestMode::VOLUME_NUM; ++i) m_p->value[i] = store->m_volume[i];
}

// Saves and applies the settings even if the fiber is destroyed before Run() reaches its own end,
// stops the stream, and leaves the attract volume type selected.
clSeqTestModeSoundTestThread::~clSeqTestModeSoundTestThread() {
    if (clTestMode* store = clTestMode::getInstance()) store->SaveSoundParam();
    SetConf();
    SNDStreamStop();
    SNDSwitchVolumeType(VOLUME_TYPE_ATTRACT);
}

// Pushes the volumes held by the store, not those in stPimpl, to the sound library. Edited values
// therefore have to be copied to the store first, as SaveStep() does. Without a store the library
// keeps its current volumes.
void clSeqTestModeSoundTestThread::SetConf() {
    const clTestMode* store = clTestMode::getInstance();
    if (!store) return;
    const int* v = store->m_volume;
    SNDSetBgmVolume(v[clTestMode::VOLUME_BGM]);
    SNDSetSeVolume(v[clTestMode::VOLUME_SE]);
    SNDSetEngineVolume(v[clTestMode::VOLUME_ENGINE]);
    SNDSetVoiceVolume(v[clTestMode::VOLUME_VOICE]);
    SNDSetMasterVolume(v[clTestMode::VOLUME_GAME], true);
    SNDSetAttractVolume(v[clTestMode::VOLUME_ATTRACT], true);
}

void clSeqTestModeSoundTestThread::SaveStep() {
    if (clTestMode* store = clTestMode::getInstance()) {
        for (int i = 0; i < clTestMode::VOLUME_NUM; ++i) store->m_volume[i] = m_p->value[i];
        store->SaveSoundParam();
    }
    SetConf();
}

// Moves the cursor with wrap-around: from row 0, PREVIOUS gives (0 + 7) % 8 = 7. The direction is
// remembered because the hidden rows must be jumped the right way: down from 1 gives 2 and becomes
// 6, up from 6 gives 5 and becomes 1.
void clSeqTestModeSoundTestThread::selectMain() {
    stPimpl& p = *m_p;
    const int old = p.cursor;
    int c = p.cursor;
    const int step = p.repeat.step(20);
    bool next = false, previous = false;
    if (step == stRepeat::NEXT) {
        c = (c + 1) % kItems;
        next = true;
    } else if (step == stRepeat::PREVIOUS) {
        c = (c + kItems - 1) % kItems;
        previous = true;
    }
    if (Pressed(BUTTON_DOWN)) {
        c = (c + 1) % kItems;
        next = true;
        previous = false;
    } else if (Pressed(BUTTON_UP)) {
        c = (c + kItems - 1) % kItems;
        previous = true;
        next = false;
    }
    // BGM, SE, VOICE and ENGINE are shown by no line of this screen.
    if (c >= 2 && c <= 5) c = next ? kSong : previous ? 1 : c;
    if (c != old) {
        p.item[old] = COLOR_WHITE;
        p.item[c] = COLOR_RED;
        p.blink.count = 0;
        p.cursor = c;
    }
    if (Pressed(BUTTON_ENTER)) {
        if (p.cursor == kSong) m_state = &clSeqTestModeSoundTestThread::selectSound;
        if (p.cursor == 0 || p.cursor == 1) m_state = &clSeqTestModeSoundTestThread::selectNum;
    }
}

// Edits the volume under the cursor, which is row 0 or 1 because selectMain() enters this state
// from those rows alone. The directions are reversed against the list: PREVIOUS, like the UP
// button, raises the value. Values stop at 0 and 15 instead of wrapping.
void clSeqTestModeSoundTestThread::selectNum() {
    stPimpl& p = *m_p;
    int& v = p.value[p.cursor];
    const int step = p.repeat.step(20);
    if (step != stRepeat::NONE) {
        v += step == stRepeat::PREVIOUS ? 1 : -1;
        for (int i = 0; i < clTestMode::VOLUME_NUM; ++i) p.value[i] = std::clamp(p.value[i], 0, 15);
        SaveStep();
    }
    v = std::clamp(v, 0, 15);
    if (Pressed(BUTTON_UP)) {
        v = std::min(v + 1, 15);
        SaveStep();
    } else if (Pressed(BUTTON_DOWN)) {
        v = std::max(v - 1, 0);
        SaveStep();
    }
    if (Pressed(BUTTON_ENTER)) m_state = &clSeqTestModeSoundTestThread::selectMain;
}

// Picks the request number 0 to 3 with wrap-around, so 3 goes up to 0 and 0 goes down to 3.
// Nothing is played or saved here; SERVICE in Run() acts on the number.
void clSeqTestModeSoundTestThread::selectSound() {
    stPimpl& p = *m_p;
    int& v = p.value[kSong];
    const int step = p.repeat.step(20);
    if (step == stRepeat::PREVIOUS) ++v;
    if (step == stRepeat::NEXT) --v;
    if (v > 3) v = 0;
    if (v < 0) v = 3;
    if (Pressed(BUTTON_UP)) {
        if (++v > 3) v = 0;
    } else if (Pressed(BUTTON_DOWN)) {
        if (--v < 0) v = 3;
    }
    if (Pressed(BUTTON_ENTER)) m_state = &clSeqTestModeSoundTestThread::selectMain;
}

void clSeqTestModeSoundTestThread::Run(void*) {
    StartScreenLoad();
    stPimpl& p = *m_p;
    const clAppSystem* sys = clAppSystem::getInstance();
    const int rate = sys ? sys->getFrameRate() : 60;
    for (;;) {
        // The volume type follows the cursor so that a sound is heard at the level being set. On
        // EXIT neither test matches and the last type stays.
        if (p.cursor == 0 || p.cursor == kSong) SNDSwitchVolumeType(VOLUME_TYPE_MASTER);
        if (p.cursor == 1) SNDSwitchVolumeType(VOLUME_TYPE_ATTRACT);
        if (Pressed(BUTTON_SERVICE)) {
            switch (p.value[kSong]) {
                case 0:
                    p.editing = false;
                    p.streamFrames = 0;
                    SNDStreamStop();
                    // The state and the editing flag are reset together; if only one were, the
                    // colours would no longer match what the buttons do.
                    m_state = &clSeqTestModeSoundTestThread::selectMain;
                    break;
                case 1:
                    // A request during a running speaker test is ignored, so the sequence is not
                    // restarted halfway.
                    if (p.speaker == 0) {
                        SNDOneshotPlay(ONESHOT_SOUND_TEST_L);
                        SNDStreamStop();
                        p.streamFrames = 0;
                        p.speaker = 1;
                    }
                    break;
                default:
                    SNDOneshotStop(ONESHOT_SOUND_TEST_L);
                    SNDOneshotStop(ONESHOT_SOUND_TEST_R);
                    SNDOneshotStop(ONESHOT_SOUND_TEST);
                    SNDStreamReady(p.value[kSong] == 2 ? 5 : 3, SND_READY_WAIT);
                    SNDStreamGo(0);
                    p.streamFrames = 0;
                    // Going idle matters here: with a step still set, the sequence code below
                    // would find its sound stopped and start the next one.
                    p.speaker = 0;
                    break;
            }
        }
        // ENTER is read before the state runs. The same press switches both the editing flag here
        // and m_state inside the state method, which keeps them in step.
        const bool enter = Pressed(BUTTON_ENTER);
        if (enter) {
            if (!p.editing && p.cursor != kExit)
                p.editing = true;
            else if (p.editing)
                p.editing = false;
        }
        (this->*m_state)();
        p.blink.advance();
        for (int& c : p.item) c = COLOR_WHITE;
        // Outside editing the cursor row blinks, and values are green when they equal the default.
        // While editing, the value itself blinks instead, with green in the mix only at the
        // default.
        if (!p.editing) {
            p.item[p.cursor] = p.blink.on() ? COLOR_RED : COLOR_WHITE;
            for (int i = 0; i < kValues; ++i) p.valueColour[i] = p.value[i] == kDefaults[i] ? COLOR_GREEN : COLOR_YELLOW;
        } else {
            const int i = p.cursor == kSong ? kSong : p.cursor;
            if (i < kValues) {
                if (p.value[i] == kDefaults[i])
                    p.valueColour[i] = p.blink.on() ? COLOR_GREEN : COLOR_RED;
                else
                    p.valueColour[i] = p.blink.on() ? COLOR_RED : COLOR_YELLOW;
            }
        }
        if (SNDStreamIsPlaying()) {
            // Limits a piece to ten seconds of frames, for example 600 at a rate of 60.
            if (++p.streamFrames >= 10 * rate) {
                SNDStreamStop();
                p.streamFrames = 0;
            }
        }
        if (p.cursor == kExit && enter) break;
        // Left, then right, then both: each step starts when the last ended.
        static const emOneshotType kSteps[4] = {ONESHOT_SOUND_TEST, ONESHOT_SOUND_TEST_L, ONESHOT_SOUND_TEST_R,
                                                ONESHOT_SOUND_TEST};
        // Steps run 1, 2, 3 and then (3 + 1) % 4 = 0, which is idle. Step 3 starts no further
        // sound, and entry 0 of kSteps is never looked up because idle is tested first.
        if (p.speaker != 0 && !SNDOneshotIsPlaying(kSteps[p.speaker])) {
            if (p.speaker < 3) SNDOneshotPlay(kSteps[p.speaker + 1]);
            p.speaker = (p.speaker + 1) % 4;
        }
        // Sampled after the time limit above, so the "*" mark goes out in the frame that stops the
        // stream.
        p.streamPlaying = SNDStreamIsPlaying();
        p.power.tick();
        Yield();
    }
    if (clTestMode* store = clTestMode::getInstance()) store->SaveSoundParam();
    SetConf();
    EndScreen();
}

void clSeqTestModeSoundTestThread::Draw() {
    const stPimpl& p = *m_p;
    DrawTitle("SOUND TEST");
    DrawDefaultInGreen();
    const float cx = SCREEN_W / 2.0f;
    DrawFont(clPoint2f(cx - 150, 720), "SELECT SW: CHOOSE", COLOR_WHITE, 4, 5);
    DrawFont(clPoint2f(cx + 150, 720), "ENTER SW: ENTER", COLOR_WHITE, 4, 5);
    DrawFont(clPoint2f(cx, 750), "SERVICE SW：REQUEST ON/OFF", COLOR_WHITE, 4, 5);
    DrawFont(clPoint2f(cx - 400, 130), "VOLUME", COLOR_WHITE, 3, 5);
    for (int i : {0, 1, kSong, kExit})
        DrawFont(clPoint2f(STMenu[i].x, STMenu[i].y), STMenu[i].text, p.item[i], STMenu[i].anchor, 5);
    for (int i = 0; i < 2; ++i)
        DrawFontNum(p.valueColour[i], clPoint2f(STMenu[i].x + 380, STMenu[i].y), 3, "%d", p.value[i]);
    const stMenuEntry& song = STMenu[kSong];
    DrawFontNum(p.valueColour[kSong], clPoint2f(song.x + 380, song.y), 3, "%02d", p.value[kSong]);
    if (p.streamPlaying) DrawFont(clPoint2f(song.x + 420, song.y), "*", p.valueColour[kSong], 3, 5);
    DrawFont(clPoint2f(song.x, song.y + 30), "MESSAGE", COLOR_WHITE, 3, 5);
    static const char* const kMessages[4] = {nullptr, "LEFT", "RIGHT", "LEFT+RIGHT"};
    // The idle entry is null, so no message is drawn when no speaker test runs.
    if (const char* message = kMessages[p.speaker]) DrawFont(clPoint2f(song.x + 380, song.y + 30), message, COLOR_RED, 3, 5);
}

int SeqTestModeSoundTest() { return RunScreen<clSeqTestModeSoundTestThread>("clSeqTestModeSoundTestThread"); }
