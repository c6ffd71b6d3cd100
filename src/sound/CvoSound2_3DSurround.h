// The surround panner: a direction, a "front" directivity and a centre
// balance become six speaker gains (L, R, C, LFE, Ls, Rs) for the active
// output mode; plus the per-source-channel 6x6 matrices. One static object.
#pragma once

#include "sound/VoSound2Types.h"

struct VOS_SOUND2_3D_SPEAKER_POSITION {
    voFLOAT fAngle;
};
struct VOS_SOUND2_3D_SPEAKER_ZONE {
    voFLOAT fAngleSize, fCenterAngle;
};
// Both arrays have six entries, one for each of the gains L, R, C, LFE, Ls and Rs. This is a
// single layout, while the per-mode angles are kept in tables of their own.
struct VOS_SOUND2_3D_SURROUND {
    VOS_SOUND2_3D_SPEAKER_POSITION speaker[6];
    VOS_SOUND2_3D_SPEAKER_ZONE zone[6];
};

voFLOAT _voSound2GetAngle360(voFLOAT a);
voFLOAT _voSound2GetAngle180(voFLOAT a);

class CvoSound2_3DSurround {
public:
    CvoSound2_3DSurround();
    // The method is const, so panning a sound cannot disturb the speaker layout; the gains leave
    // only through out.
    void CalcSurroundVolume(voFLOAT angle, voFLOAT front, voFLOAT center, VOS_SOUND2_SURROUND_PARAM* out) const;
    // Five angles are taken for six channels, because LFE has none. Ls is therefore the fourth
    // argument here but the fifth channel in the gain order, so an index must not be copied from
    // one to the other.
    void SetSpeakerAngle(voFLOAT l, voFLOAT r, voFLOAT c, voFLOAT ls, voFLOAT rs);
    voSINT32 GetSpeakerAngle(voFLOAT* out) const;
    voSINT32 SetSpeakerAngleMode(voSINT32 mode, voFLOAT l, voFLOAT r, voFLOAT c, voFLOAT ls, voFLOAT rs);
    voSINT32 GetSpeakerAngleMode(voSINT32 mode, voFLOAT* out) const;
    // Changes one channel of one mode, so the caller need not read and pass back the other angles.
    voSINT32 SetSpeakerChAngleMode(voSINT32 mode, voSINT32 ch, voFLOAT angle);
    voSINT32 GetSpeakerChAngleMode(voSINT32 mode, voSINT32 ch, voFLOAT* out) const;
    voSINT32 ResetSpeakerAngleMode(voSINT32 mode);
    // Default angles are whole numbers, unlike the float angles of the other setters, so a
    // fraction such as 22.5 cannot be kept in a default.
    voSINT32 SetDefaultSpeakerAngle(voSINT32 mode, voSINT32 l, voSINT32 r, voSINT32 c, voSINT32 ls, voSINT32 rs);
    voSINT32 GetDefaultSpeakerAngle(voSINT32 mode, voSINT32* out) const;
    voSINT32 UpdateSpeakerAngle(voSINT32 mode);
    voSINT32 GetMode() const { return m_nMode; }

private:
    struct SSpeakerParam {
        voFLOAT fAngle[6];
    };
    static voFLOAT _crossFadeVolume(voFLOAT p);
    static voFLOAT _balanceVolume(voFLOAT v);
    int _getZoneNumber(voFLOAT a) const;
    void _foldRearToFront(voSINT32 mode);
    VOS_SOUND2_3D_SURROUND m_Surround;
    // One row per output mode, so valid mode numbers run from 0 to VOD_SOUND2_OUTPUTMODE_MAX - 1.
    SSpeakerParam m_sSpeakerParam[VOD_SOUND2_OUTPUTMODE_MAX];
    voSINT32 m_nMasterAngle[VOD_SOUND2_OUTPUTMODE_MAX][6];
    voSINT32 m_nMode;
};

// Returns a reference to the shared object, so a change of angles made through it affects every
// later user.
CvoSound2_3DSurround& _voSound2GetSurround();

voSINT32 voSound2_3DGetSurroundVolume(voFLOAT angle, voFLOAT front, voFLOAT center, VOS_SOUND2_SURROUND_PARAM* p);
// Takes a stereo width on top of the direction and fills a matrix instead of a single set of six
// gains, since each source channel needs its own row of speaker gains.
voSINT32 voSound2_3DGetSurroundVolumeStereo(voFLOAT angle, voFLOAT stereoWide, voFLOAT front, voFLOAT center,
                                            VOS_SOUND2_SURROUND_MATRIX_PARAM* m);
voSINT32 voSound2_3DGetSurroundVolumeMatrix(voFLOAT angle, voFLOAT front, voFLOAT center,
                                            VOS_SOUND2_SURROUND_MATRIX_PARAM* m);
voSINT32 voSound2_3DGetSurroundVolumeChNum(voSINT32 waveChannels, voFLOAT angle, voFLOAT stereoWide, voFLOAT front,
                                           voFLOAT center, voFLOAT lfeVolume, VOS_SOUND2_SURROUND_MATRIX_PARAM* m);
voSINT32 voSound2_3DSetSpeakerAngle(voFLOAT l, voFLOAT r, voFLOAT c, voFLOAT ls, voFLOAT rs);
voSINT32 voSound2_3DGetSpeakerAngle(voFLOAT* out);
voSINT32 voSound2_3DSetSpeakerAngleMode(voSINT32 mode, voFLOAT l, voFLOAT r, voFLOAT c, voFLOAT ls, voFLOAT rs);
voSINT32 voSound2_3DGetSpeakerAngleMode(voSINT32 mode, voFLOAT* out);
voSINT32 voSound2_3DSetSpeakerChAngleMode(voSINT32 mode, voSINT32 ch, voFLOAT angle);
voSINT32 voSound2_3DGetSpeakerChAngleMode(voSINT32 mode, voSINT32 ch, voFLOAT* out);
voSINT32 voSound2_3DResetSpeakerAngleMode(voSINT32 mode);
voSINT32 voSound2_3DSetDefaultSpeakerAngleMode(voSINT32 mode, voSINT32 l, voSINT32 r, voSINT32 c, voSINT32 ls,
                                               voSINT32 rs);
voSINT32 voSound2_3DGetDefaultSpeakerAngleMode(voSINT32 mode, voSINT32* out);
voSINT32 voSound2_3DUpdateSpeakerAngle(voSINT32 mode);
