// Start-up, level settings, banks and damaged images on the hand-stepped core.
#include <cmath>
#include <cstring>

#include "LibHarness.h"
#include "sound/core/KlarCoreSystem.h"

using namespace nsSoundFixture;
using nsMkdata::stToneDesc;

namespace {
// Writes the value low byte first whatever the host's byte order. There is no bounds check, so off
// + 3 must lie inside the string.
void Put32(std::string& s, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[off + i] = char((v >> (8 * i)) & 0xFF);
}
// Copies the float's bit pattern through memcpy, which avoids a cast that would break the aliasing
// rules.
void PutF(std::string& s, size_t off, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Put32(s, off, u);
}
}  // namespace

class VoSound2Start : public clLibTest {};

TEST_F(VoSound2Start, InitTwiceQuitTwiceAndImageFreedAfterInit) {
    // The fixture has already initialised the library, so this is the second Init and must be
    // turned down.
    EXPECT_EQ(voSound2Init(m_config.data(), m_config.size()), VOD_SOUND2_ERROR_ALREADY_INITIALIZED);
    // The reverb sits in core effect bus 0, slot 0.
    EXPECT_EQ(g_klarCoreSystem.m_pFxBusParam[0].nFxID[0], KlarFourCC("FRVB"));
    EXPECT_EQ(g_klarCoreSystem.m_pFxBusParam[0].pFxParam[0], _voSound2GetvoSnd2()->m_pFRVBBuffer);
    // The caller's image may go at once: the library works from its copy.
    std::memset(&m_config[0], 0xEE, m_config.size());
    // The bytes were overwritten before the storage is released, so a pointer still kept into the
    // image would yield 0xEE values rather than the old, right-looking ones.
    m_config.clear();
    m_config.shrink_to_fit();
    EXPECT_EQ(voSound2GetConfigBusNum(), 16);
    EXPECT_FLOAT_EQ(voSound2BusGetResultVol(1), 0);
    EXPECT_EQ(voSound2GetOutputMode(), 1);
    EXPECT_EQ(Quit(), VOD_SOUND2_OK);
    EXPECT_EQ(voSound2Quit(), VOD_SOUND2_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(voSound2BankFreeAll(), VOD_SOUND2_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(voSound2Main(16), VOD_SOUND2_ERROR_NOT_INITIALIZED);
    // A key-on by bank id before Init finds no bank instead of crashing.
    EXPECT_EQ(voSound2BankSearchHandle(2), VOD_SOUND2_ERROR_NOT_INITIALIZED);
    // The level and the two limits below can still be read after Quit; they do not return the
    // not-initialized error.
    EXPECT_FLOAT_EQ(voSound2GetVolZeroDecibel(), -90);
    EXPECT_EQ(voSound2BankGetMax(), 64);
    EXPECT_EQ(voSound2BankGetToneMax(), 2048);
    // Start again for the fixture's tear-down.
    ASSERT_TRUE(klarCoreInitWithoutDevice());
    // A new image is built because m_config was emptied above. The core has to be running again
    // before the library is initialised on it.
    const std::string cfg = nsMkdata::SoundConfigBytes(nsMkdata::GameSoundConfig());
    EXPECT_EQ(voSound2Init(cfg.data(), cfg.size()), VOD_SOUND2_OK);
}

TEST_F(VoSound2Start, DecibelVolumeMappingAndRefusals) {
    // The mapping is two straight lines that meet at -45 dB and volume 0.1. Above that point each
    // dB adds 0.9 / 45 = 0.02, and everything at or below -90 dB is 0.
    const struct {
        float db, vol;
    } map[] = {{-45, 0.1f}, {-90, 0}, {-120, 0}, {0, 1.0f}};
    for (const auto& m : map) EXPECT_NEAR(voSound2DecibelsToVolume(m.db), m.vol, 1e-6f) << m.db;
    EXPECT_NEAR(voSound2VolumeToDecibels(0.1f), -45, 1e-4f);
    EXPECT_FLOAT_EQ(voSound2VolumeToDecibels(0), -90);
    EXPECT_NEAR(voSound2VolumeToDecibels(1.0f), 0, 1e-5f);
    // The upper line continues past 0 dB without a clamp: 1 + 6 * 0.02 = 1.12.
    EXPECT_NEAR(voSound2DecibelsToVolume(6), 1.12f, 1e-5f);

    // The rows sit on the edges of what is accepted. The target point must lie strictly between 0
    // and 1, the target level strictly between the zero level (-90) and 0, and the zero level
    // below the target level (-45). Any equality would flatten one of the two lines of the
    // mapping.
    const struct {
        voSINT32 (*set)(voFLOAT);
        voFLOAT (*get)();
        float bad;
    } refusals[] = {
        {voSound2SetVolTargetPoint, voSound2GetVolTargetPoint, 1.5f},
        {voSound2SetVolTargetPoint, voSound2GetVolTargetPoint, 1.0f},
        {voSound2SetVolTargetPoint, voSound2GetVolTargetPoint, -0.1f},
        {voSound2SetHeadRoom, voSound2GetHeadRoom, -1},
        {voSound2SetVolTargetDecibel, voSound2GetVolTargetDecibel, -90},
        {voSound2SetVolTargetDecibel, voSound2GetVolTargetDecibel, 0},
        {voSound2SetVolZeroDecibel, voSound2GetVolZeroDecibel, -45},
        {voSound2SetVolZeroDecibel, voSound2GetVolZeroDecibel, -10},
    };
    for (const auto& r : refusals) {
        // Reading the value before and after shows that a refused setter leaves the old setting in
        // force.
        const float before = r.get();
        EXPECT_EQ(r.set(r.bad), VOD_SOUND2_ERROR_INVALID_VOLUME) << r.bad;
        EXPECT_FLOAT_EQ(r.get(), before);
    }
    EXPECT_EQ(voSound2SetOutputMode(3), VOD_SOUND2_ERROR_INVALID_OUTPUT_MODE);
    EXPECT_EQ(voSound2SetMasterVolume(-0.1f), VOD_SOUND2_ERROR_INVALID_MASTER_VOL);
    EXPECT_EQ(voSound2DebugSetConfigText(nullptr), VOD_SOUND2_NG);
}

TEST_F(VoSound2Start, BusChainsFadesAndMutes) {
    ASSERT_EQ(voSound2BusSetVol(1, -3), VOD_SOUND2_OK);
    ASSERT_EQ(voSound2BusSetVol(8, -4), VOD_SOUND2_OK);
    ASSERT_EQ(voSound2BusSetVol(10, -5), VOD_SOUND2_OK);
    // Bus 1 feeds bus 8, which feeds bus 10, and the levels add up in dB along the chain: -3 - 4 -
    // 5 = -12.
    EXPECT_FLOAT_EQ(voSound2BusGetResultVol(1), -12);
    EXPECT_EQ(voSound2BusSetVol(40, 0), VOD_SOUND2_ERROR_BUS_INVALID_ID);
    // A 1000 ms fade to -20 dB over 16 ms frames.
    ASSERT_EQ(voSound2BusSetVol(2, 0), VOD_SOUND2_OK);
    ASSERT_EQ(voSound2BusFade(2, -20, 1000), VOD_SOUND2_OK);
    // 62 frames make 992 ms, so the fade stands at -20 * 0.992 = -19.84. The next frame brings
    // 1008 ms, past the end, and the level must stop at exactly -20.
    for (int i = 0; i < 62; ++i) voSound2Main(16);
    EXPECT_NEAR(voSound2BusGetVol(2), -19.84f, 1e-3f);
    voSound2Main(16);
    EXPECT_FLOAT_EQ(voSound2BusGetVol(2), -20);
    // A 500 ms mute ramp counts as muted only when it has run.
    ASSERT_EQ(voSound2BusMuteOn(5, 500), VOD_SOUND2_OK);
    // 31 frames make 496 ms, just short of the 500 ms ramp; the 32nd reaches 512 ms and completes
    // it.
    for (int i = 0; i < 31; ++i) voSound2Main(16);
    EXPECT_FALSE(voSound2BusIsMute(5));
    voSound2Main(16);
    EXPECT_TRUE(voSound2BusIsMute(5));
    // The muted bus counts as -90 dB, and the -4 and -5 set above on buses 8 and 10 are still
    // added to it.
    EXPECT_FLOAT_EQ(voSound2BusGetResultVol(5), -90 - 4 - 5);
    EXPECT_EQ(voSound2FxBusSetFxType(0, 32), VOD_SOUND2_ERROR_BUS_INVALID_FXTYPE);
    // Only the upper bound is enforced for the effect type: 32 is refused, while a negative value
    // is accepted.
    EXPECT_EQ(voSound2FxBusSetFxType(0, -5), VOD_SOUND2_OK);
    EXPECT_EQ(voSound2BusSetFxBusNum(4), VOD_SOUND2_ERROR_BUS_INVALID_FXBUS_NUM);
}

// ---------------------------------------------------------------- damaged images

TEST_F(VoSound2Start, DamagedConfigurationsAreRefusedAndChangeNothing) {
    const std::string good = m_config;
    // Each damaged image starts from a new copy of the good one, so a row carries only its own
    // damage and the refusal can be traced to it.
    auto edit = [&](auto f) {
        std::string s = good;
        f(s);
        return s;
    };
    // The header takes 80 bytes, so 79 is the longest image that cannot hold one. The rows that
    // write at 80 + n change the common block, which follows the header here. Version and endian
    // faults have their own codes, and the other rows share the general one.
    const struct {
        const char* name;
        std::string image;
        voSINT32 code;
    } cases[] = {
        {"truncated header", good.substr(0, 79), VOD_SOUND2_NG},
        {"truncated table", good.substr(0, good.size() - 4), VOD_SOUND2_NG},
        {"bus count 65", edit([](std::string& s) { Put32(s, 16, 65); }), VOD_SOUND2_NG},
        {"negative group count", edit([](std::string& s) { Put32(s, 40, uint32_t(-1)); }), VOD_SOUND2_NG},
        {"output modes 11", edit([](std::string& s) { Put32(s, 48, 11); }), VOD_SOUND2_NG},
        {"offset past end", edit([](std::string& s) { Put32(s, 60, 0xFFFFFFF0u); }), VOD_SOUND2_NG},
        {"common past end", edit([](std::string& s) { Put32(s, 12, uint32_t(s.size() - 8)); }), VOD_SOUND2_NG},
        {"zero level at target", edit([](std::string& s) { PutF(s, 80 + 4, -45); }), VOD_SOUND2_NG},
        {"target gain 0", edit([](std::string& s) { PutF(s, 80 + 12, 0); }), VOD_SOUND2_NG},
        {"target point 1", edit([](std::string& s) { PutF(s, 80 + 16, 1); }), VOD_SOUND2_NG},
        {"version 2.2", edit([](std::string& s) { s[6] = 2; }), VOD_SOUND2_ERROR_CONFIG_INVALID_VERSION},
        {"endian 0", edit([](std::string& s) { s[4] = 0; }), VOD_SOUND2_ERROR_CONFIG_INVALID_ENDIAN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(voSound2SetConfig(c.image.data(), c.image.size()), c.code) << c.name;
        // The bus count and the zero level still come from the configuration loaded before, so a
        // refused image has not been applied even in part.
        EXPECT_EQ(voSound2GetConfigBusNum(), 16) << c.name;
        EXPECT_FLOAT_EQ(voSound2GetVolZeroDecibel(), -90) << c.name;
    }
    EXPECT_EQ(voSound2SetConfig(nullptr, 0), VOD_SOUND2_ERROR_CONFIG_DATA_NULL);
    // A cycle in the bus chain is found when walked.
    std::string cyc = good;
    // The chain becomes 1, 8, 10 and back to 1. Loading does not follow the links, so this image
    // is accepted.
    Put32(cyc, 80 + 32 + 16 * 10, 1);  // bus 10 feeds bus 1
    ASSERT_EQ(voSound2SetConfig(cyc.data(), cyc.size()), VOD_SOUND2_OK);
    // The level and mute queries have no way to return an error, so they fall back to 0 and false;
    // the walk itself reports the invalid id.
    EXPECT_FLOAT_EQ(voSound2BusGetResultVol(1), 0);
    VOS_SOUND_BUS_RETURN r;
    EXPECT_EQ(_voSoundBusExec(1, &r), VOD_SOUND2_ERROR_BUS_INVALID_ID);
    EXPECT_FALSE(voSound2BusIsMute(1));
    ASSERT_EQ(voSound2SetConfig(good.data(), good.size()), VOD_SOUND2_OK);
}

TEST_F(VoSound2Start, DamagedBanksRegisterNothing) {
    // The first tone loops so that the bad loop value has something to act on, and the second uses
    // format 2 so that the zero rate hits that format's own header.
    stToneDesc pcm = Tone();
    pcm.loop = true;
    stToneDesc vag = Tone();
    vag.format = 2;
    const std::string good = nsMkdata::SoundBankBytes(7, {pcm, vag});
    const uint32_t rec0 = nsMkdata::SoundBankRecordPos(good, 0), rec1 = nsMkdata::SoundBankRecordPos(good, 1);
    // Reads the header size, stored low byte first, from three bytes, which is enough below 16
    // MiB. The masks matter because char may be signed and would otherwise spread its sign bit.
    // The body begins at this offset, which the split form below relies on.
    const uint32_t hd = uint32_t(good[16] & 0xFF) | uint32_t(good[17] & 0xFF) << 8 | uint32_t(good[18] & 0xFF) << 16;
    auto edit = [&](auto f) {
        std::string s = good;
        f(s);
        return s;
    };
    // Where two fields depend on each other, both are changed. The nine-channel row also raises
    // the block align to 18, two bytes for each channel, so that the channel count is the only
    // thing left to refuse.
    const struct {
        const char* name;
        std::string image;
        voSINT32 code;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 1), VOD_SOUND2_NG},
        {"header only", good.substr(0, 20), VOD_SOUND2_NG},
        {"tone count 2049", edit([](std::string& s) { Put32(s, 12, 2049); }), VOD_SOUND2_NG},
        {"header size past image", edit([&](std::string& s) { Put32(s, 16, uint32_t(s.size())); }), VOD_SOUND2_NG},
        {"table past header", edit([&](std::string& s) { Put32(s, 24, hd - 4); }), VOD_SOUND2_NG},
        {"record past header", edit([&](std::string& s) { Put32(s, 36, hd - 100); }), VOD_SOUND2_NG},
        {"wave past body", edit([&](std::string& s) { Put32(s, rec1 + 24, 0x7FFFFFF0u); }), VOD_SOUND2_NG},
        {"loop beyond wave", edit([&](std::string& s) { Put32(s, rec0 + 32, 8); }), VOD_SOUND2_NG},
        {"short format block", edit([&](std::string& s) { Put32(s, rec0 + 28, 16); }), VOD_SOUND2_NG},
        {"block align", edit([&](std::string& s) { s[rec0 + 188 + 12] = 4; }), VOD_SOUND2_NG},
        {"nine channels", edit([&](std::string& s) { s[rec0 + 188 + 2] = 9; s[rec0 + 188 + 12] = 18; }),
         VOD_SOUND2_NG},
        {"vag rate 0", edit([&](std::string& s) { Put32(s, rec1 + 188, 0); }), VOD_SOUND2_NG},
        {"link count 5000", edit([&](std::string& s) { Put32(s, rec0 + 44, 5000); }), VOD_SOUND2_NG},
        {"version 2.0", edit([](std::string& s) { s[2] = 0; }), VOD_SOUND2_ERROR_BANK_INVALID_VERSION},
        {"version 3.1", edit([](std::string& s) { s[1] = 3; }), VOD_SOUND2_ERROR_BANK_INVALID_VERSION},
        {"endian 0", edit([](std::string& s) { s[0] = 0; }), VOD_SOUND2_ERROR_BANK_INVALID_ENDIAN},
    };
    // Taken once before the loop, so a block lost by any single row would show up in that row and
    // in the ones after it.
    const voSINT32 freeBefore = _voSound2GetvoSnd2()->MemMgr().GetFreeNum();
    for (const auto& c : cases) {
        // A value that is no valid handle: if it is still there after the call, the refused
        // registration did not write to the output.
        voSINT32 h = -5;
        EXPECT_EQ(voSound2BankRegister(c.image.data(), c.image.size(), &h), c.code) << c.name;
        EXPECT_EQ(h, -5) << c.name;
        EXPECT_EQ(voSound2BankGetRegisteredNum(), 0) << c.name;
        EXPECT_EQ(_voSound2GetvoSnd2()->MemMgr().GetFreeNum(), freeBefore) << c.name;
        EXPECT_EQ(_voSound2GetvoSnd2()->MemMgr().GetTotalMem(), 0) << c.name;
    }
    // Split form: each part is checked against its own size.
    voSINT32 h = -1;
    // The header part is complete and the body is one byte short, so the refusal must come from
    // the body's own size.
    EXPECT_EQ(voSound2SplitBankRegister(good.data(), hd, good.data() + hd, good.size() - hd - 1, &h), VOD_SOUND2_NG);
    EXPECT_EQ(voSound2SplitBankRegister(good.data(), hd, good.data() + hd, good.size() - hd, &h), VOD_SOUND2_OK);
    // The first bank to be accepted gets handle 0, so the refused ones before it have not used up
    // a slot.
    EXPECT_EQ(h, 0);
    voSINT32 state = 0;
    EXPECT_EQ(voSound2BankGetState(h, &state), VOD_SOUND2_OK);
    EXPECT_EQ(state, 3);
    // Declared before the free so that it is alive during that call; it goes at the end of the
    // scope.
    clBlockPump pump;
    EXPECT_EQ(voSound2BankFree(h), VOD_SOUND2_OK);
}

TEST_F(VoSound2Start, WaveChannelsBeyondTheMatrixAreRefusedAtKeyOn) {
    stToneDesc t = Tone();
    t.channels = 8;
    // Eight channels of 1000 samples make whole frames, which leaves the channel count as the only
    // obstacle. The bank registers without complaint and the refusal comes at key-on.
    t.samples.resize(8 * 1000);
    const voSINT32 h = Bank({t});
    voUINT32 id = 0;
    EXPECT_EQ(voSound2KeyOnHandle(h, 0, &id), VOD_SOUND2_ERROR_VOICE_INVALID_WAVE_CHNUM);
    // A refused key-on must not leave a channel taken for the request.
    EXPECT_EQ(ChOf(id), -1);
    stToneDesc bad = Tone();
    bad.format = 5;  // does not play
    const voSINT32 h2 = Bank({bad});
    EXPECT_EQ(voSound2KeyOnHandle(h2, 0, &id), VOD_SOUND2_ERROR_VOICE_INVALID_FORMAT);
}

// Rows found by the fuzz targets: values a bank or configuration may hold
// that once overflowed the arithmetic.
TEST_F(VoSound2Start, ExtremeValuesStayDefined) {
    stToneDesc t = Tone();
    t.pan = -5.48282e+32f;
    // The lowest 32-bit integer has no positive counterpart, so negating it overflows. The pitch
    // below is the highest one, so adding anything positive to it overflows as well.
    t.randPitch = int32_t(0x80000000u);
    t.pitch = 0x7FFFFFFF;
    stToneDesc nanPan = Tone();
    // Every ordered comparison with NaN is false, so a range check made only of < and > lets it
    // through.
    nanPan.pan = std::nanf("");
    const voSINT32 h = Bank({t, nanPan});
    voUINT32 id;
    EXPECT_EQ(voSound2KeyOnHandle(h, 0, &id), VOD_SOUND2_OK);
    EXPECT_EQ(voSound2KeyOnHandle(h, 1, &id), VOD_SOUND2_OK);
    voSound2Main(16);
    nsMkdata::stSoundConfigDesc d = nsMkdata::GameSoundConfig();
    // Together the two pitches give 2818572288, more than the 32-bit limit of 2147483647, so a
    // plain signed sum of them would overflow.
    d.buses[3].pitch = 2113929216;
    d.buses[8].pitch = 704643072;
    const std::string cfg = nsMkdata::SoundConfigBytes(d);
    ASSERT_EQ(voSound2SetConfig(cfg.data(), cfg.size()), VOD_SOUND2_OK);
    // No value is compared here: the test asks only that the call and the following frame
    // complete.
    voSound2BusGetResultPitch(3);
    voSound2Main(16);
}

TEST_F(VoSound2Start, BankStringTables) {
    // Id 3 appears twice on purpose. The count includes both records, and a lookup by id returns
    // the first, "common".
    const std::string t = nsMkdata::BankStringTableBytes({{3, "common"}, {5, "engine"}, {3, "twice"}});
    EXPECT_EQ(voSound2BankStringGetBankNum(t.data(), t.size()), 3);
    EXPECT_EQ(voSound2BankStringGetBankID(t.data(), t.size(), 1), 5);
    EXPECT_STREQ(voSound2BankStringGetBankNameID(t.data(), t.size(), 3), "common");
    // Valid indices are 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(voSound2BankStringGetBankNameIndex(t.data(), t.size(), 3), nullptr);
    // A table cut inside its last record hands that record out no more.
    EXPECT_EQ(voSound2BankStringGetBankNameIndex(t.data(), t.size() - 1, 2), nullptr);
    EXPECT_EQ(voSound2BankStringGetBankID(t.data(), t.size() - 1, 2), -1);
    const std::string empty = nsMkdata::BankStringTableBytes({});
    // With no records even index 0 is out of range, and the answer is -1 rather than a read past
    // the header.
    EXPECT_EQ(voSound2BankStringGetBankID(empty.data(), empty.size(), 0), -1);
}
