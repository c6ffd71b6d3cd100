// The music bank's pieces, for tests that recognise them in a capture.
#pragma once

#include <string>

namespace nsMkdata {

constexpr int kBgmBankId = 40;
constexpr int kBgmNum = 16;
constexpr int kBgmIs14Tone = 15;
// The bass's first note of piece n (Hz).
double BgmRootFrequency(int n);
// The whole bank, as BGM.vbk holds it.
bool BgmBankBytes(std::string& out, std::string& error);

}  // namespace nsMkdata
