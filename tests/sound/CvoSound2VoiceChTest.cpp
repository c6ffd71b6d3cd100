// Voice allocation through key-ons on the game's configuration.
#include "LibHarness.h"

using namespace nsSoundFixture;
using nsMkdata::stToneDesc;

// Builds banks whose tones differ only in group and priority, so that a key-on's result depends on
// the allocation rules alone. Tone indexes follow the order of the priorities passed in.
class VoiceAllocation : public clLibTest {
protected:
    // Tones of the given priorities in one group.
    voSINT32 Group(int group, std::vector<int> priors) {
        std::vector<stToneDesc> tones;
        for (int p : priors) {
            stToneDesc t = Tone(441, 4410);
            t.voiceGrp = group;
            t.prior = p;
            tones.push_back(t);
        }
        return Bank(tones);
    }
    // Returns the request id even when the key-on fails, starting from 0, so callers that care
    // about success must pass result.
    voUINT32 On(voSINT32 h, int tone, voSINT32* result = nullptr) {
        voUINT32 id = 0;
        const voSINT32 r = voSound2KeyOnHandle(h, tone, &id);
        if (result) *result = r;
        return id;
    }
};

TEST_F(VoiceAllocation, FullGroupTakesOldestOrRefuses) {
    // Two voices of priority 500 fill the group before the third key-on. In the first group a
    // newcomer of 500 ties and still takes the oldest, as does 600, while 400 is refused. In the
    // second even 900 is refused, with a different code, so there priority does not help.
    const struct {
        int group, prior;
        voSINT32 code;
        bool takesOldest;
    } cases[] = {
        {nsMkdata::kGroupLimit2Ahead0, 500, VOD_SOUND2_OK, true},
        {nsMkdata::kGroupLimit2Ahead0, 600, VOD_SOUND2_OK, true},
        {nsMkdata::kGroupLimit2Ahead0, 400, VOD_SOUND2_ERROR_VOICE_NOT_FOUND_SPACE, false},
        {nsMkdata::kGroupLimit2Ahead1, 900, VOD_SOUND2_ERROR_VOICE_PRIOR_OLDVOICE, false},
    };
    for (const auto& c : cases) {
        StopAll();
        const voSINT32 h = Group(c.group, {500, 500, c.prior});
        const voUINT32 a = On(h, 0), b = On(h, 1);
        // Read before the third key-on, because a may lose its channel to it.
        const int chA = ChOf(a);
        voSINT32 r;
        const voUINT32 n = On(h, 2, &r);
        EXPECT_EQ(r, c.code) << c.group << " " << c.prior;
        if (c.takesOldest) {
            EXPECT_EQ(ChOf(a), -1);
            // The newcomer gets the very channel the oldest voice held, while the younger one of
            // equal priority plays on.
            EXPECT_EQ(ChOf(n), chA);
            EXPECT_GE(ChOf(b), 0);
        } else {
            EXPECT_GE(ChOf(a), 0);
            EXPECT_GE(ChOf(b), 0);
        }
    }
}

TEST_F(VoiceAllocation, ReleasingVoiceIsTakenFirstAndReservedNever) {
    // Group 0 holds 32: fill it, key one off, and the next takes the releasing one.
    std::vector<stToneDesc> tones;
    for (int i = 0; i < 3; ++i) {
        stToneDesc t = Tone(441, 4410);
        // Tone 0 is made the obvious victim, both oldest and lowest in priority, so its survival
        // shows that a releasing voice is preferred over either criterion.
        t.prior = i == 0 ? 100 : 500;
        // A long release keeps the keyed-off voice on its channel, so it is still there to be
        // taken.
        t.rr = 1000;
        tones.push_back(t);
    }
    const voSINT32 h = Bank(tones);
    // Masking reserves a channel, here 0, and takes it out of the search for the 33 key-ons that
    // follow.
    voSINT32 masked = -1;
    ASSERT_GE(_voSound2SetVoiceChMaskOne(&masked), 0);
    EXPECT_EQ(masked, 0);
    std::vector<voUINT32> ids;
    ids.push_back(On(h, 0));  // the lowest priority, oldest
    for (int i = 1; i < 32; ++i) ids.push_back(On(h, 1));
    const voUINT32 releasing = ids[5];
    const int chRel = ChOf(releasing);
    ASSERT_EQ(voSound2KeyOff(releasing), VOD_SOUND2_OK);
    voSINT32 r;
    const voUINT32 n = On(h, 2, &r);
    ASSERT_EQ(r, VOD_SOUND2_OK);
    EXPECT_EQ(ChOf(n), chRel);
    // Priority 100 would lose to the newcomer's 500, but the releasing voice was taken instead.
    EXPECT_GE(ChOf(ids[0]), 0);
    voSINT32 state;
    ASSERT_EQ(voSound2VoiceGetState(0, &state), VOD_SOUND2_OK);
    // 6 is the state of a reserved channel; still reading it here means none of the key-ons took
    // channel 0.
    EXPECT_EQ(state, 6);
    EXPECT_EQ(_voSound2SetVoiceChUnmask(0), VOD_SOUND2_OK);
}

TEST_F(VoiceAllocation, ProbabilityAndThePriorityOf3DVoices) {
    stToneDesc never = Tone(441, 4410), always = Tone(441, 4410);
    never.prob = 0;
    const voSINT32 h = Bank({never, always});
    voSINT32 r;
    On(h, 0, &r);
    EXPECT_EQ(r, VOD_SOUND2_OK);  // a refused tone does not fail the call
    // The counter holds the id just handed out, and no channel carries it because the tone never
    // started.
    EXPECT_EQ(Sys().m_pVoiceCh->SearchVoice(Sys().m_nRequestCnt), -1);
    // Probability 100 draws no random number.
    _voSound2Srand(0);
    On(h, 1, &r);
    ASSERT_EQ(r, VOD_SOUND2_OK);
    // The first number after seeding with 0 is expected to be 0. Had the key-on drawn one, this
    // call would return the second number of the sequence instead.
    EXPECT_EQ(_voSound2Rand(), 0);
    // A 3D key-on fails until the evaluator exists.
    VOS_SOUND2_3D_LISTENER l = {};
    VOS_SOUND2_3D_EMITTER e = {};
    voUINT32 id;
    EXPECT_EQ(_voSound2_3DKeyOnHandleBase(h, 1, -1, 1, 0, 0, 0, 1, 1, &l, &e, &id),
              VOD_SOUND2_ERROR_3D_NOT_GET_PARAM);
}

TEST_F(VoiceAllocation, RequestIdsCountAndWrapToOne) {
    const voSINT32 h = Bank({Tone(441, 4410)});
    const voUINT32 a = On(h, 0), b = On(h, 0);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(voSound2KeyOnHandle(h, 0, nullptr), VOD_SOUND2_ERROR_VOICE_REQUESTID_NULL);
    // The counter holds the last id given, so it stood at b; the call refused for its null pointer
    // still used up a number.
    EXPECT_EQ(Sys().m_nRequestCnt, b + 1);
    Sys().m_nRequestCnt = 0xFFFFFFFFu;
    // Adding one to 0xFFFFFFFF overflows to 0, which is skipped, so the next id is 1.
    EXPECT_EQ(On(h, 0), 1u);
}

// 3D priority factors scale priorities of 999 and less only.
TEST(CvoSound2VoiceCh, PriorityOf3DVoices) {
    // One voice is held with a 3D factor and a normal one then competes for its place. In the last
    // case scaling would give 1000 * 0.1 = 100, which 300 would beat, so the refusal shows the
    // factor was not applied.
    const struct {
        int heldPrior;
        float factor;
        int newPrior;
        voSINT32 expect;
    } cases[] = {
        {500, 0.5f, 300, 0},  // held counts 250: taken
        {500, 1.0f, 300, VOD_SOUND2_ERROR_VOICE_NOT_FOUND_SPACE},
        {1000, 0.1f, 300, VOD_SOUND2_ERROR_VOICE_NOT_FOUND_SPACE},  // 1000 is never scaled
    };
    for (const auto& c : cases) {
        stToneDesc held, next;
        held.samples = next.samples = nsMkdata::SineTone(441, 22050, 100);
        held.prior = c.heldPrior;
        next.prior = c.newPrior;
        const std::string bank = nsMkdata::SoundBankBytes(1, {held, next});
        CvoSound2VoiceCh v;
        // One group with room for one voice: the second tone must either displace the first or be
        // refused.
        const voSINT32 limit[1] = {1}, ahead[1] = {0};
        ASSERT_EQ(v.SetGroupParam(limit, ahead, 1), VOD_SOUND2_OK);
        // Points into bank's bytes, so bank has to stay alive and unchanged while the sheets and
        // attributes are in use.
        const voUINT8* h = reinterpret_cast<const voUINT8*>(bank.data());
        const voSINT32 ch = v.SetParam3D(1, CvoSound2BankInfo::GetVoiceDataSheet(h, 0),
                                         CvoSound2BankInfo::GetVoiceAttr(h, 0), -1, c.factor);
        ASSERT_EQ(ch, 0);
        // The flag and factor are written straight into the channel before the second tone
        // competes, so that the held voice is weighed as a 3D one.
        v.Ch(ch).bFlag3d = 1;
        v.Ch(ch).s3dParam.fPrior = c.factor;
        // On success the return value is a channel index, so 0 means the held voice's own channel
        // was taken over.
        const voSINT32 r = v.SetParamNormal(2, CvoSound2BankInfo::GetVoiceDataSheet(h, 1),
                                            CvoSound2BankInfo::GetVoiceAttr(h, 1));
        if (c.expect == 0)
            EXPECT_EQ(r, 0) << c.heldPrior << " " << c.factor;
        else
            EXPECT_EQ(r, c.expect) << c.heldPrior << " " << c.factor;
    }
}

// The program fields a caller sets on a channel: each read back as written,
// the whole record likewise; a negative volume and a bad channel refused.
TEST(CvoSound2VoiceCh, ProgramFieldsPerChannel) {
    // No group is set up and no voice started: the program fields can be written and read on an
    // idle channel.
    CvoSound2VoiceCh v;
    const voSINT32 ch = 5;
    EXPECT_EQ(v.SetProgVol(ch, 0.5f), VOD_SOUND2_OK);
    // The refusal must leave the stored value alone, which is why 0.5 is still read back below.
    EXPECT_EQ(v.SetProgVol(ch, -0.1f), VOD_SOUND2_ERROR_VOICE_INVALID_VOL);
    EXPECT_EQ(v.SetProgPan(ch, -0.25f), VOD_SOUND2_OK);
    EXPECT_EQ(v.SetProgPitch(ch, -1200), VOD_SOUND2_OK);
    EXPECT_EQ(v.SetProgFxDecibel(ch, -6.0f), VOD_SOUND2_OK);
    EXPECT_EQ(v.SetProgLowPassFilter(ch, 0.3f), VOD_SOUND2_OK);
    EXPECT_EQ(v.SetProgHighPassFilter(ch, 0.7f), VOD_SOUND2_OK);
    voFLOAT f = 0;
    voSINT32 pitch = 0;
    EXPECT_EQ(v.GetProgVol(ch, &f), VOD_SOUND2_OK);
    EXPECT_FLOAT_EQ(f, 0.5f);
    EXPECT_EQ(v.GetProgPan(ch, &f), VOD_SOUND2_OK);
    EXPECT_FLOAT_EQ(f, -0.25f);
    EXPECT_EQ(v.GetProgPitch(ch, &pitch), VOD_SOUND2_OK);
    EXPECT_EQ(pitch, -1200);
    EXPECT_EQ(v.GetProgFxDecibel(ch, &f), VOD_SOUND2_OK);
    EXPECT_FLOAT_EQ(f, -6.0f);
    EXPECT_EQ(v.GetProgLowPassFilter(ch, &f), VOD_SOUND2_OK);
    EXPECT_FLOAT_EQ(f, 0.3f);
    EXPECT_EQ(v.GetProgHighPassFilter(ch, &f), VOD_SOUND2_OK);
    EXPECT_FLOAT_EQ(f, 0.7f);
    VOS_SOUND2_VOICE_CH_PROG_PARAM p;
    ASSERT_EQ(v.GetProgParam(ch, &p), VOD_SOUND2_OK);
    EXPECT_FLOAT_EQ(p.fPan, -0.25f);
    // Copies the whole record from channel 5 to 6; the pitch of -1200 read there was never set on
    // it directly.
    EXPECT_EQ(v.SetProgParam(ch + 1, p), VOD_SOUND2_OK);
    EXPECT_EQ(v.GetProgPitch(ch + 1, &pitch), VOD_SOUND2_OK);
    EXPECT_EQ(pitch, -1200);
    // The neighbours keep their defaults.
    EXPECT_EQ(v.GetProgPan(ch - 1, &f), VOD_SOUND2_OK);
    // f last held 0.7, so this 0 was really read from channel 4.
    EXPECT_FLOAT_EQ(f, 0.0f);
    // The two values just outside the valid range, which runs from 0 to VOD_SOUND2_VOICE_CH_NUM -
    // 1.
    for (voSINT32 bad : {-1, VOD_SOUND2_VOICE_CH_NUM}) {
        EXPECT_EQ(v.SetProgPan(bad, 0), VOD_SOUND2_ERROR_VOICE_INVALID_CH) << bad;
        EXPECT_EQ(v.SetProgPitch(bad, 0), VOD_SOUND2_ERROR_VOICE_INVALID_CH) << bad;
        EXPECT_EQ(v.GetProgFxDecibel(bad, &f), VOD_SOUND2_ERROR_VOICE_INVALID_CH) << bad;
        EXPECT_EQ(v.GetProgParam(bad, &p), VOD_SOUND2_ERROR_VOICE_INVALID_CH) << bad;
        EXPECT_EQ(v.SetProgParam(bad, p), VOD_SOUND2_ERROR_VOICE_INVALID_CH) << bad;
    }
}
