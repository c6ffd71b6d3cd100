/*
 * Brings the sound library up in two steps, general and then 3D, and creates the slot controller
 * and the music stream only when both succeed, so a non-null audioControl stands for a working
 * layer. Once per frame update passes the elapsed time to the library and then steps those two
 * objects. The volume setters turn levels into decibels and send them to numbered buses; bus 10
 * carries either the master or the attract setting, both read from a table loaded from CSV.
 * GetErrorLog turns library results into text for the log.
 */
#include "audio/clAudio.h"

#include <cstdio>
#include <iostream>

#include "audio/clAudioBank.h"
#include "audio/clAudioControl.h"
#include "audio/clAudioStreamManage.h"
#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/FrameRate.h"
#include "sound/VoSound2.h"
#include "sound/VoSound2Bus.h"
#include "sound/VoSound2Stream.h"
#include "sound/VoSound2_3D.h"
#include "sound/core/KlarCore.h"

namespace nsAudio {

// Static, so they can be tested without an instance. Both stay null when start-up fails and are
// set back to null on destruction.
clAudioControl* clAudio::audioControl = nullptr;
clAudioStreamManage* clAudio::audioStream = nullptr;

namespace {
// Decibels for operator levels 0 to 15, one table per kind of sound. The level that gives 0 dB
// differs: 12 for music, 11 for effects, 13 for engines and 10 for voices; levels above it
// amplify.
const int kBgmDb[16] = {-90, -30, -26, -22, -18, -14, -12, -10, -8, -6, -4, -2, 0, 2, 4, 6};
const int kSeDb[16] = {-90, -30, -26, -22, -18, -14, -10, -8, -6, -4, -2, 0, 2, 4, 6, 8};
const int kEngineDb[16] = {-90, -34, -30, -26, -22, -20, -16, -12, -10, -8, -6, -4, -2, 0, 2, 4};
const int kVoiceDb[16] = {-90, -18, -16, -14, -12, -10, -8, -6, -4, -2, 0, 2, 4, 6, 8, 10};
// Clamps the level before reading, so 20 uses entry 15 and -3 uses entry 0; a table must therefore
// have 16 entries.
int Level(const int* t, int l) { return t[l < 0 ? 0 : l > 15 ? 15 : l]; }
// A library that is already running counts as started, so a repeated start is not a failure.
bool Accepted(voSINT32 r) { return r == VOD_SOUND2_OK || r == VOD_SOUND2_ERROR_ALREADY_INITIALIZED; }
}  // namespace

bool clAudio::InitVOSound2(InitType type, const char* path) {
    std::string image;
    // An unreadable file fails here, before the library is touched.
    if (!ReadWholeFile(path, image)) return false;
    const voSINT32 r = type == INIT_LIBRARY ? voSound2Init(image.data(), image.size())
                                            : voSound2_3DInit(image.data(), image.size());
    // The 3D part has its own "already initialized" code, which is accepted only for the 3D start.
    return Accepted(r) || (type == INIT_3D && r == VOD_SOUND2_ERROR_3D_ALREADY_INITIALIZED);
}

clAudio::clAudio() {
    if (!InitVOSound2(INIT_LIBRARY, "data/sound/jp/sample/config.bin")) {
        std::cout << "[clAudio] failed to init voSount2" << std::endl;
        voSound2Quit();
        std::cout << "[clAudio] quit voSound2" << std::endl;
        // Leaves a constructed object with null pointers: the instance exists, but IsReady()
        // answers false and update() does nothing.
        return;
    }
    if (!InitVOSound2(INIT_3D, "data/sound/jp/sample/config_3d.bin")) {
        std::cout << "[clAudio] failed to init voSount2_3D" << std::endl;
        // The first step did succeed here, so the library has to be shut down again before giving
        // up.
        voSound2Quit();
        std::cout << "[clAudio] quit voSound2" << std::endl;
        return;
    }
    // The card's mixer to full, as on the cabinet.
    for (int slot = 0; slot < 2; ++slot) {
        // A slot whose status reads false is left alone. The maximum is asked per slot, as the two
        // need not share one, and is passed for both volume arguments.
        if (pcmdrv_getHwMixerStatus(slot)) {
            const uint32_t mx = pcmdrv_getHwMixerMaxVol(slot);
            pcmdrv_setHwMixerVol(slot, mx, mx);
        }
    }
    // Both objects exist before either initialize call runs, and the stream is set up last.
    audioControl = new clAudioControl();
    audioStream = new clAudioStreamManage();
    clAudioManage::initialize();
    audioStream->initialize();
}

clAudio::~clAudio() {
    // The objects go before the library they use is shut down. After a failed start-up both
    // pointers are null, and deleting null does nothing.
    delete audioControl;
    audioControl = nullptr;
    delete audioStream;
    audioStream = nullptr;
    // Both find the stream layer shut down already; their answers do not matter.
    voSound2StreamStop(0);
    voSound2StreamQuit();
    voSound2Quit();
}

void clAudio::update() {
    if (!audioControl) return;
    const clFrameRate* fr = clFrameRate::getInstance();
    // Falls back to 60 when there is no frame rate object or its rate is not positive, which also
    // keeps the division below from dividing by zero.
    const int rate = fr && fr->getFrameRate() > 0 ? fr->getFrameRate() : 60;
    // The step is in whole milliseconds with the fraction dropped: 60 frames per second gives 16,
    // and 30 gives 33.
    voSound2Main(voUINT32(1000.0f / float(rate)));
    audioControl->update();
    if (audioStream) audioStream->update();
}

void clAudio::setBgmVolume(int l) { voSound2BusSetVol(1, float(Level(kBgmDb, l))); }
void clAudio::setSeVolume(int l) {
    // Kept for isPlayCoinZeroVolume, which answers true when this level or the master index is 0.
    m_bSeZero = l == 0;
    voSound2BusSetVol(2, float(Level(kSeDb, l)));
    // Effects are sent to two buses, 2 and 7, which must be given the same volume.
    voSound2BusSetVol(7, float(Level(kSeDb, l)));
}
void clAudio::setEngineVolume(int l) { voSound2BusSetVol(5, float(Level(kEngineDb, l))); }
void clAudio::setVoiceVolume(int l) { voSound2BusSetVol(3, float(Level(kVoiceDb, l))); }
void clAudio::setMasterVolume(int i, bool apply) {
    // The index is stored even without apply, so a later switchVolumeType can put it into force.
    m_nMasterIndex = i;
    if (apply) {
        m_eVolumeType = VOLUME_TYPE_MASTER;
        voSound2BusSetVol(10, float(getOutputDecibel(i)));
    }
    // Bus 8 follows the master index whether or not it is applied; only bus 10 waits for apply.
    voSound2BusSetVol(8, float(getOutputDecibel(i)));
}
// Without apply this only stores the index and no bus changes, unlike the master setter, which
// still sets bus 8.
void clAudio::setAttractVolume(int i, bool apply) {
    m_nAttractIndex = i;
    if (apply) {
        m_eVolumeType = VOLUME_TYPE_ATTRACT;
        voSound2BusSetVol(10, float(getOutputDecibel(i)));
    }
}
void clAudio::switchVolumeType(emVolumeType t) {
    m_eVolumeType = t;
    // A type that is neither master nor attract uses table entry 0.
    const int i = t == VOLUME_TYPE_MASTER ? m_nMasterIndex : t == VOLUME_TYPE_ATTRACT ? m_nAttractIndex : 0;
    voSound2BusSetVol(10, float(getOutputDecibel(i)));
}
void clAudio::stopAll() {
    if (audioControl) voSound2KeyAllOff();
}

// Fills the decibel table behind getOutputDecibel. No bus is set here, so new values are heard
// only after the next master, attract or switch call. In this code getColumnNo yields a vertical
// position and getRowNo a horizontal one, as the y and col variables show.
void clAudio::loadVolumeCSVData() {
    const clCSVObjectManager* m = clCSVObjectManager::getInstance();
    const clCSVObject* csv = m ? m->LoadObject("data/csv/sound/total_volume.csv") : nullptr;
    // A missing file, or below a missing start mark, leaves the table as it was: all zeros if
    // nothing was loaded before.
    if (!csv || !csv->isOpen()) return;
    const int y0 = csv->getColumnNo("<<volume>>", 0, 0, 0, 0);
    if (y0 < 0) return;
    const int y1 = csv->getColumnNo("<<end_volume>>", 0, unsigned(y0), 0, 0);
    // Both marker lines are counted: marks at 3 and 20 give 18 lines.
    const unsigned ny = y1 < 0 ? 0 : unsigned(y1 - y0 + 1);
    const int col = csv->getRowNo("decibel", 0, unsigned(y0), 0, ny);
    for (int i = 0; i < 16; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "vol_%d", i);
        const int y = csv->getColumnNo(key, 0, unsigned(y0), 0, ny);
        // Cleared first, so a missing key, column or cell gives 0 dB and not the value of an
        // earlier load.
        m_nOutputDb[i] = 0;
        if (y < 0 || col < 0) continue;
        // Lines may be shorter than the heading line, so the cell's presence is checked before it
        // is read.
        if (unsigned(col) >= csv->getRow(unsigned(y)).size()) continue;
        m_nOutputDb[i] = csv->getCellInt(unsigned(col), unsigned(y));
    }
}

// ---- error list ----
namespace {
struct stErrorRow {
    int code;
    const char* text;
};
// The cast lets the library's constants and the plain 0 share one int field.
#define E(c, t) {int(c), t}
const stErrorRow ErrorList[] = {
    E(0, "成功"),
    E(VOD_SOUND2_NG, "failed."),
    E(VOD_SOUND2_ERROR_BUS_INVALID_ID, "invalid bus id."),
    E(VOD_SOUND2_ERROR_BUS_NOT_FOUND_BUS0, "bus 0 not found."),
    E(VOD_SOUND2_ERROR_BUS_BUS0_OUTPUT_MUST_BE_NONE, "bus 0 must have no output."),
    E(VOD_SOUND2_ERROR_BUS_OUTPUT_NAME_ERROR, "bad bus output name."),
    E(VOD_SOUND2_ERROR_BUS_INVALID_FXBUS_NUM, "invalid effect bus count."),
    E(VOD_SOUND2_ERROR_BUS_INVALID_FXBUS_ID, "invalid effect bus id."),
    E(VOD_SOUND2_ERROR_BUS_INVALID_FXTYPE, "invalid effect type."),
    E(VOD_SOUND2_ERROR_STREAM_NOT_WAIT_GO, "stream not waiting for go."),
    E(VOD_SOUND2_ERROR_STREAM_NOT_READY, "stream not ready."),
    E(VOD_SOUND2_ERROR_STREAM_INVALID_ID, "invalid stream id."),
    E(VOD_SOUND2_ERROR_STREAM_NOT_PLAY, "stream not playing."),
    E(VOD_SOUND2_ERROR_STREAM_FILENAME_LENGTH_OVER, "stream file name too long."),
    E(VOD_SOUND2_ERROR_STREAM_FILE_NOT_OPEN, "stream file not open."),
    E(VOD_SOUND2_ERROR_STREAM_BUFFER_SIZE_ERROR, "stream buffer size error."),
    E(VOD_SOUND2_ERROR_VOICE_INVALID_TONE_NO, "invalid tone number."),
    E(VOD_SOUND2_ERROR_VOICE_NOT_FOUND_SPACE, "no free voice."),
    E(VOD_SOUND2_ERROR_VOICE_GROUP_ZERO, "voice group of zero voices."),
    E(VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID, "invalid request id."),
    E(VOD_SOUND2_ERROR_VOICE_PROBABILITY, "not started by probability."),
    E(VOD_SOUND2_ERROR_VOICE_LIMIT_GROUP, "voice group full."),
    E(VOD_SOUND2_ERROR_VOICE_REQUESTID_NULL, "request id pointer missing."),
    E(VOD_SOUND2_ERROR_VOICE_INVALID_CH, "invalid voice channel."),
    E(VOD_SOUND2_ERROR_VOICE_INVALID_VOL, "invalid volume."),
    E(VOD_SOUND2_ERROR_VOICE_INVALID_FX_VOL, "invalid effect volume."),
    E(VOD_SOUND2_ERROR_VOICE_INVALID_WAVE_CHNUM, "invalid wave channel count."),
    E(VOD_SOUND2_ERROR_BANK_NOT_HANDLESPACE, "no free bank handle."),
    E(VOD_SOUND2_ERROR_BANK_NO_BANK, "no bank."),
    E(VOD_SOUND2_ERROR_BANK_INVALID_VERSION, "invalid bank version."),
    E(VOD_SOUND2_ERROR_BANK_INVALID_HANDLE, "invalid bank handle."),
    E(VOD_SOUND2_ERROR_BANK_NOT_FOUND_ID, "bank id not found."),
    E(VOD_SOUND2_ERROR_BANK_NOT_REGISTERED_HANDLE, "bank handle not registered."),
    E(VOD_SOUND2_ERROR_BANK_USED_HANDLE, "bank handle in use."),
    E(VOD_SOUND2_ERROR_BANK_STATUS_NULL, "bank status pointer missing."),
    E(VOD_SOUND2_ERROR_BANK_ID_NULL, "bank id pointer missing."),
    E(VOD_SOUND2_ERROR_BANK_HEADER_NULL, "bank header missing."),
    E(VOD_SOUND2_ERROR_BANK_BODY_NULL, "bank body missing."),
    E(VOD_SOUND2_ERROR_BANK_MEMMGR_ALLOC_FAILED, "bank memory allocation failed."),
    E(VOD_SOUND2_ERROR_BANK_OVERFLOW_MEMSIZE, "bank memory overflow."),
    E(VOD_SOUND2_ERROR_ALREADY_INITIALIZED, "初期化済み."),
    E(VOD_SOUND2_ERROR_NOT_INITIALIZED, "not initialized."),
    E(VOD_SOUND2_ERROR_INVALID_MASTER_VOL, "invalid master volume."),
    E(VOD_SOUND2_ERROR_INVALID_OUTPUT_MODE, "invalid output mode."),
    E(VOD_SOUND2_ERROR_INVALID_VOLUME, "invalid volume."),
    E(VOD_SOUND2_ERROR_3D_NOT_GET_PARAM, "3D parameters not obtained."),
    E(VOD_SOUND2_ERROR_3D_NOT_INITIALIZED, "3D not initialized."),
    E(VOD_SOUND2_ERROR_3D_INVALID_SPEAKER_CH, "invalid 3D speaker channel."),
    E(VOD_SOUND2_ERROR_3D_ALREADY_INITIALIZED, "3D already initialized."),
    E(VOD_SOUND2_ERROR_3D_POSITION_NULL, "3D position missing."),
    E(VOD_SOUND2_ERROR_3D_VELOCITY_NULL, "3D velocity missing."),
    E(VOD_SOUND2_ERROR_3D_LISTENER_NULL, "3D listener missing."),
    E(VOD_SOUND2_ERROE_3D_PARAMNO_INVALID, "invalid 3D parameter set."),
    E(VOD_SOUND2_ERROE_3D_LENGTH_NULL, "3D length pointer missing."),
    E(VOD_SOUND2_ERROR_3D_CONFIG_INVALID_VERSION, "invalid 3D configuration version."),
    E(VOD_SOUND2_ERROR_3D_CONFIG_DATA_NULL, "3D configuration missing."),
    E(VOD_SOUND2_ERROE_3D_ANGLE_NULL, "3D angle pointer missing."),
    E(VOD_SOUND2_ERROE_3D_DISTANCE_NULL, "3D distance table missing."),
    E(VOD_SOUND2_ERROE_3D_VOLUME_NULL, "3D volume table missing."),
    E(VOD_SOUND2_ERROE_3D_LISTENER_HEAD_ZERO, "3D listener head is zero."),
    E(VOD_SOUND2_ERROE_3D_INVALID_GAME_RANGE, "invalid 3D game range."),
    E(VOD_SOUND2_ERROE_3D_INVALID_SONIC_SPEED, "invalid speed of sound."),
    E(VOD_SOUND2_ERROE_3D_INVALID_DOPPLER_LIMIT, "invalid Doppler limit."),
    E(VOD_SOUND2_ERROE_3D_INVALID_DYNAMICS_RATE, "invalid dynamics rate."),
    E(VOD_SOUND2_ERROR_CONFIG_INVALID_VERSION, "invalid configuration version."),
    E(VOD_SOUND2_ERROR_CONFIG_DATA_NULL, "configuration missing."),
    E(VOD_SOUND2_ERROR_BANK_INVALID_ENDIAN, "invalid bank byte order."),
    E(VOD_SOUND2_ERROR_VOICE_PRIOR_OLDVOICE, "older voice has priority."),
    E(VOD_SOUND2_ERROR_STREAM_READ_FAILED, "stream read failed."),
    E(VOD_SOUND2_ERROR_STREAM_INVALID_TONE_NO, "invalid stream tone number."),
    E(VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT, "invalid stream format."),
    E(VOD_SOUND2_ERROR_STREAM_UNSUPPORTED_FORMAT, "unsupported stream format."),
    E(VOD_SOUND2_ERROR_STREAM_THREAD_CREATE_FAILED, "stream thread not created."),
    E(VOD_SOUND2_ERROR_CONFIG_INVALID_ENDIAN, "invalid configuration byte order."),
    E(VOD_SOUND2_ERROR_3D_CONFIG_INVALID_ENDIAN, "invalid 3D configuration byte order."),
};
#undef E
// Adding or removing a row stops the build until this number is changed to match.
static_assert(sizeof(ErrorList) / sizeof(ErrorList[0]) == 75, "75 rows");
}  // namespace

std::string GetErrorLog(int code, bool bEmptyOk) {
    if (code == 0 && bEmptyOk) return "";
    // The first matching row wins, so a code listed twice would show only its earlier text. Code 0
    // gets here only when bEmptyOk is false.
    for (const auto& r : ErrorList)
        if (r.code == code) return r.text;
    return "unkown error";
}

int clAudio::getTotalPlayNum() const { return audioControl ? audioControl->getTotalPlayNum() : 0; }

void clAudio::setLoopDefaultFreq() {
    // CAR_SOUND_NITRO1 is 9, so the loop ends before the nitro and road loops, whose frequencies
    // stay as set.
    for (int i = 0; i < CAR_SOUND_NITRO1; ++i) clAudioManage::setLoopFrequency(i, 22050);
}

}  // namespace nsAudio
