// data/sound/jp/sample/BGM.vbk: sixteen music pieces, streamed by the game.
// Each is four bars of bass, chords, melody and drums in a key and tempo of
// its own, looping on the bar boundary (piece 1 plays once). Pieces 0-14 are
// 16-bit stereo PCM at 44.1 kHz; piece 15 is IS14 stereo at 48 kbit/s.
#include "mkdata/SoundBgm.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "is14enc/Is14Encoder.h"
#include "mkdata/Mkdata.h"
#include "mkdata/SoundBank.h"

namespace nsMkdata {

namespace {
constexpr int kBars = 4;
constexpr int kBeatsPerBar = 4;
constexpr int kMenuTone = 0;
constexpr float kMenuGainDb = 6;

struct stPiece {
    double root;  // Hz, the bass's first note
    double bpm;
};

stPiece Piece(int n) {
    // Keys walk round a fifth at a time; tempi between 80 and 120 give 8..12 s.
    static const double kTempo[16] = {120, 96,  100, 110, 88, 104, 116, 92,
                                      84,  108, 98,  112, 90, 102, 118, 94};
    const int semis = (n * 7) % 12;
    return {55.0 * std::pow(2.0, semis / 12.0), kTempo[n & 15]};
}

// The piece's stereo samples at the given rate, frames long exactly four bars.
std::vector<int16_t> Synth(int n, uint32_t rate, uint32_t frames) {
    const stPiece p = Piece(n);
    const double beat = 60.0 / p.bpm;
    // I - V - vi - IV, in semitones above the root.
    static const int kProgression[4] = {0, 7, 9, 5};
    static const int kScale[5] = {0, 2, 4, 7, 9};
    std::vector<int16_t> out(size_t(frames) * 2);
    double kSemitone[12];
    for (int k = 0; k < 12; ++k) kSemitone[k] = std::pow(2.0, k / 12.0);
    uint32_t noise = 0x1234567u + uint32_t(n) * 977u;
    double phaseBass = 0, phaseMel = 0, phaseChord[3] = {0, 0, 0};
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double beats = t / beat;
        const int bar = int(beats / kBeatsPerBar) % kBars;
        const double inBeat = beats - std::floor(beats);
        const int chord = kProgression[bar];
        const double bassHz = p.root * kSemitone[chord];
        phaseBass += 2 * M_PI * bassHz / rate;
        const double bass = 0.30 * (std::sin(phaseBass) + 0.3 * std::sin(2 * phaseBass)) *
                            (0.6 + 0.4 * std::exp(-4 * inBeat));
        double chords = 0;
        static const int kTriad[3] = {12, 16, 19};
        for (int k = 0; k < 3; ++k) {
            phaseChord[k] += 2 * M_PI * bassHz * kSemitone[kTriad[k] % 12] * (kTriad[k] >= 12 ? 2 : 1) / rate;
            chords += 0.06 * std::sin(phaseChord[k]);
        }
        // Eighth-note melody over the scale, a pattern of the piece's own.
        const int eighth = int(beats * 2);
        const int degree = kScale[(eighth * (n + 3) + eighth / 3) % 5];
        const double melHz = bassHz * 4 * kSemitone[degree];
        phaseMel += 2 * M_PI * melHz / rate;
        const double inEighth = beats * 2 - eighth;
        const double melody =
            0.12 * (std::sin(phaseMel) + 0.25 * std::sin(3 * phaseMel)) * std::exp(-3 * inEighth);
        // Kick on beats 1 and 3, hat on every eighth.
        const int beatNo = int(beats) % kBeatsPerBar;
        double drums = 0;
        if (beatNo % 2 == 0) {
            const double tb = inBeat * beat;
            drums += 0.45 * std::sin(2 * M_PI * (50 + 80 * std::exp(-tb * 30)) * tb) * std::exp(-tb * 12);
        }
        noise = noise * 1664525u + 1013904223u;
        const double hat =
            (double(noise >> 8) / double(1u << 24) - 0.5) * 0.10 * std::exp(-inEighth * beat * 2 * 60);
        drums += hat;
        // The melody leans left and the hat right, so the stereo image moves.
        const double l = bass + chords + drums + melody * 1.2 + hat * 0.2;
        const double r = bass + chords + drums + melody * 0.8 + hat * 0.6;
        out[2 * i] = int16_t(std::lround(std::max(-1.0, std::min(1.0, l)) * 26000));
        out[2 * i + 1] = int16_t(std::lround(std::max(-1.0, std::min(1.0, r)) * 26000));
    }
    return out;
}

uint32_t PieceFrames(int n, uint32_t rate) {
    return uint32_t(std::lround(kBars * kBeatsPerBar * 60.0 / Piece(n).bpm * rate));
}

bool BgmTones(std::vector<stToneDesc>& tones, std::string& error) {
    for (int n = 0; n < kBgmNum; ++n) {
        stToneDesc t;
        t.outBus = 1;
        t.fxSendVol = -90;
        t.flag = 3;  // music, and pausable
        t.loop = n != 1;
        // The selection screens' piece plays alone, with no engine or crowd
        // under it: raised to the race's level (music and engine together).
        t.vol = n == kMenuTone ? kMenuGainDb : 0;
        if (n != kBgmIs14Tone) {
            t.rate = 44100;
            t.channels = 2;
            t.samples = Synth(n, t.rate, PieceFrames(n, t.rate));
        } else {
            t.format = 7;
            t.rate = 32000;
            t.channels = 2;
            // Whole IS14 frames, so the loop ends on a block boundary.
            const uint32_t frames = PieceFrames(n, 32000) / 640 * 640;
            const std::vector<int16_t> pcm = Synth(n, 32000, frames);
            nsIs14Enc::stKlsfOptions o;
            o.nBitrate = 48000;
            o.blLoop = true;
            o.nLoopStart = 0;
            o.nLoopEnd = frames;
            nsIs14Enc::stKlsf klsf;
            double gainDb = 0;
            if (!nsIs14Enc::EncodeKlsfUnclamped(pcm, 2, o, klsf, gainDb, error)) return false;
            t.vol = t.vol + float(-gainDb);  // as loud as the PCM pieces
            t.is14Header = nsIs14Enc::BankHeader(klsf.sFile);
            t.is14Blocks = klsf.sBlocks;
        }
        tones.push_back(std::move(t));
    }
    return true;
}

bool WriteBgm(const std::string& root, std::string& error) {
    std::string bank;
    return BgmBankBytes(bank, error) && WriteDataFile(root, "data/sound/jp/sample/BGM.vbk", bank, error);
}

}  // namespace

bool BgmBankBytes(std::string& out, std::string& error) {
    std::vector<stToneDesc> tones;
    if (!BgmTones(tones, error)) return false;
    out = SoundBankBytes(kBgmBankId, tones);
    return true;
}

double BgmRootFrequency(int n) { return Piece(n).root; }

}  // namespace nsMkdata

MKDATA_WRITER("sound/bgm", nsMkdata::WriteBgm);
