// The game's sample banks, synthesised: one-shots (SE_ONESHOT.vbk), car loops
// (LOOP.vbk and LOOP_REV.vbk with an echo tail baked in), the "other" loop
// (OTHER.vbk), and the output level table total_volume.csv. Each tone's
// dominant frequency is exported so tests can tell from a capture which
// tone sounds.
#pragma once

#include <string>
#include <vector>

#include "mkdata/SoundBank.h"

namespace nsMkdata {

constexpr int kOneshotBankId = 1;
constexpr int kLoopBankId = 15;
constexpr int kOtherBankId = 16;
constexpr int kLoopRevBankId = 17;
constexpr int kOneshotNum = 267;
constexpr int kLoopNum = 18;

// The dominant frequency (Hz) of one-shot n, and of loop n.
double OneshotFrequency(int n);
double LoopFrequency(int n);
std::vector<stToneDesc> GameOneshotTones();
std::vector<stToneDesc> GameLoopTones(bool reverb);
std::string TotalVolumeCsv();
// Engine type t's eight layers (0-3 engine, 4-7 muffler) on bus 5: harmonic
// series of the firing frequency at each layer's pivot speed; the muffler
// layers lower and noisier. The firing frequency of layer k (Hz at its base rate):
double EngineLayerFrequency(int type, int layer);
std::vector<stToneDesc> GameEngineTones(int type, bool reverb);

}  // namespace nsMkdata
