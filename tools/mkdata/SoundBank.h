// Writers of the sound library's files: the configuration (config.bin),
// banks (.vbk) from tone descriptions, bank string tables and tone name
// tables. The game's sample data and the tests' fixtures are built with
// these. Test tones are synthesised so each is known by its frequency.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nsMkdata {

struct stSoundConfigDesc {
    float headRoom = 12, zeroLevel = -90, downmixRearVolOfs = -3, targetGain = -45, targetPoint = 0.1f,
          controllerGain = 0;
    struct stBus {
        int32_t next;
        float vol, pan;
        int32_t pitch;
    };
    struct stFxBus {
        int32_t next;
        float vol;
        int32_t fxType;
    };
    struct stGroup {
        int32_t voices, ahead;
    };
    struct stComp {
        int32_t inputBus, compBus;
        float threshold, attack, release, gain;
    };
    struct stMic {
        float angleVol[7];
        float gain;
    };
    std::vector<stBus> buses;
    std::vector<stFxBus> fxBuses;
    std::vector<int32_t> fxTypePresets;
    std::vector<stGroup> groups;
    std::vector<std::vector<int32_t>> outputModes;  // 8 angles each
    std::vector<stComp> comps;
    std::vector<stMic> mics;
};

// The game's configuration: buses 0..15 (1 music, 2 and 7 effects, 3
// voices, 5 engine into 8, 8 into 10, 10 into 0), four effect buses (0 the
// reverb), the voice groups, three output modes (0 stereo, 1 5.1, 2 mono),
// one compressor (voices duck the music) and one microphone table.
stSoundConfigDesc GameSoundConfig();
// Voice groups of the game's configuration used by the allocation tests.
constexpr int kGroupLimit2Ahead0 = 14;
constexpr int kGroupLimit2Ahead1 = 15;

std::string SoundConfigBytes(const stSoundConfigDesc& desc);

struct stToneDesc {
    int32_t format = 1;  // 1 PCM (big-endian samples), 2 VAG, 7 IS14 (is14Header, is14Blocks), other codes get no wave
    uint32_t rate = 22050;
    uint16_t channels = 1;
    std::vector<int16_t> samples;  // interleaved
    uint32_t loopStartFrame = 0, loopFrames = 0;
    bool loop = false;  // nAttrFlag bit 0 and a loop over loopStartFrame..+loopFrames (all when 0)
    int32_t linkNum = 0, linkNo = -1, linkFlag = 0, delayTime = 0;
    float vol = 0, lfeVol = -90, pan = 0, stereoWide = 0, spDist = 1, centerBalance = 0;
    int32_t pitch = 0, type3D = 0;
    float lowPass = 1, highPass = 1;
    int32_t outBus = 3, voiceGrp = 0, fxSendBus = 0;
    float fxSendVol = -90;
    int32_t prior = 500, prob = 100, flag = 0, ar = 0, rr = 0;
    float offsetVol = 0;
    int32_t randPitch = 0, randFlag = 0;
    float randVol = 0, randPan = 0, randSpDist = 0, adjustPitch = -1;
    int32_t user[4] = {0, 0, 0, 0};
    std::string formatBlock;  // replaces the written block when not empty (damaged fixtures)
    std::string is14Header, is14Blocks;  // format 7: the 64-byte KLSF header and its frame blocks
};

std::string SoundBankBytes(int32_t bankId, const std::vector<stToneDesc>& tones);

// Offsets inside a written bank, for fixtures that damage one field.
constexpr uint32_t kBankTablePos = 32;
uint32_t SoundBankRecordPos(const std::string& bank, int tone);

struct stBankString {
    int32_t bankId;
    std::string name;
};
std::string BankStringTableBytes(const std::vector<stBankString>& banks);
struct stToneName {
    std::string tone, wave;
};
std::string ToneNameTableBytes(int32_t bankId, const std::string& bankName, const std::vector<stToneName>& names,
                               uint32_t toneNameLength = 32, uint32_t waveNameLength = 32);

// Mono sine (or a harmonic tone of the given partials) at a level in dB
// full scale, frames long.
std::vector<int16_t> SineTone(double freq, uint32_t rate, uint32_t frames, double dbfs = -6.0,
                              int harmonics = 1);
// VAG blocks of the samples (predictor 0, shift fitted per block); the
// last block carries the end flag, or loop flags over a loop of whole blocks.
std::string VagEncode(const std::vector<int16_t>& samples, bool loop = false);

}  // namespace nsMkdata
