// Encoder to decoder over 10 s at 32 kHz: the quality the sample data gets.
#include <gtest/gtest.h>

#include <iostream>

#include "Is14Fixtures.h"
#include "is14enc/Is14Signals.h"

using namespace nsSoundFixture;

namespace {

// Measures how much of a signal survives encoding and decoding, as a signal-to-noise ratio in dB
// for each bitrate. RoundTrip encodes one channel, decodes it with the delay removed so that
// samples line up, and hands back the clamp count beside the ratio. Speech-like input is used at a
// fixed level, while tones first go through a search for the loudest level that does not clamp.
double RoundTrip(const std::vector<int16_t>& x, uint32_t rate, uint32_t* clamps) {
    nsIs14Enc::stKlsfOptions o;
    o.nBitrate = rate;
    nsIs14Enc::stKlsf klsf;
    std::string error;
    EXPECT_TRUE(nsIs14Enc::EncodeKlsf(x, 1, o, klsf, error)) << error;
    *clamps = klsf.nClamps;
    return SnrDb(x, DecodeChannel(klsf.sBlocks, rate));
}

// The loudest level, from -12 dBFS down in 1 dB steps, at which nothing clamps.
std::vector<int16_t> LoudestUnclamped(const std::vector<double>& freqs, uint32_t rate, double* dbfs) {
    // The last level tried is -39 dB, as the bound itself is excluded.
    for (double db = -12.0; db > -40.0; db -= 1.0) {
        // The amplitude is shared among the tones so their sum stays within the level: -12 dB is
        // about 8231, or 2744 for each of three.
        const auto x = nsIs14Enc::Tones(10.0, 32767.0 * std::pow(10.0, db / 20.0) / double(freqs.size()), freqs);
        nsIs14Enc::stKlsfOptions o;
        o.nBitrate = rate;
        nsIs14Enc::stKlsf klsf;
        std::string error;
        nsIs14Enc::EncodeKlsf(x, 1, o, klsf, error);
        if (klsf.nClamps == 0) {
            *dbfs = db;
            return x;
        }
    }
    // Fails the calling test, which carries on with an empty signal.
    ADD_FAILURE() << "every level clamps";
    return {};
}

}  // namespace

TEST(Is14RoundTrip, SpeechLikeSignalMeetsItsGoals) {
    const auto x = nsIs14Enc::SpeechLike(10.0, 16000.0);
    struct stGoal {
        uint32_t rate;
        double db;
    } goals[] = {{24000, 8.0}, {32000, 10.0}, {48000, 13.0}};
    for (const stGoal& g : goals) {
        uint32_t clamps = 0;
        const double snr = RoundTrip(x, g.rate, &clamps);
        std::cout << "speech-like, " << g.rate << " bit/s: SNR " << snr << " dB\n";
        EXPECT_EQ(clamps, 0u);
        EXPECT_GE(snr, g.db) << g.rate;
    }
}

TEST(Is14RoundTrip, TonalSignalsMeetTheirGoals) {
    const std::vector<std::vector<double>> signals = {{1000.0}, {660.0, 1250.0, 1875.0}};
    for (const auto& freqs : signals) {
        for (uint32_t rate : {24000u, 32000u, 48000u}) {
            double dbfs = 0.0;
            // Searched anew for each bitrate, because whether a level clamps can depend on the
            // rate.
            const auto x = LoudestUnclamped(freqs, rate, &dbfs);
            uint32_t clamps = 0;
            const double snr = RoundTrip(x, rate, &clamps);
            std::cout << freqs.size() << " tone(s) at " << dbfs << " dBFS, " << rate << " bit/s: SNR " << snr
                      << " dB\n";
            EXPECT_EQ(clamps, 0u);
            EXPECT_GE(snr, 20.0) << rate;
        }
    }
}
