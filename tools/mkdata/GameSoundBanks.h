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

}  // namespace nsMkdata
