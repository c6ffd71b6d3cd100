// The attract demo's recorded race and its cue list, loaded once before the
// demo's first frame. Every file is raw little-endian engine records without a
// header; a missing or short file never stops the game: the lists keep what
// could be read (short records read as default records), and the demo plays
// only when the recordings it needs are there (Playable).
//
// Paths are relative to the game's working directory; a test may set a root
// folder in front of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Matrix.h"
#include "engine/ekS2DInfo.h"
#include "engine/ekSInfo.h"
#include "engine/ekSPlay.h"

class clCSVObject;

// The display record a frame starts from: all nine matrices identity, every
// flag, byte and float 0, so a default record is a hidden car.
ek::SInfoCarDisp DefaultCarDisp();

// One recorded car (924 bytes a frame: display, effect, hit).
struct stRunData {
    std::vector<ek::SInfoCarDisp> disp;
    std::vector<ek::SInfoCarEffect> effect;
    std::vector<ek::SInfoCarHit> hit;
    int32_t readPos = 0;
};

struct stSlowParam {
    int32_t start, end;
    float startRate, riseStep, fallStep, lowestRate;
    int32_t fallFrom, riseFrom, cameraMode;
};

struct stAttractNitroParam {
    int32_t first, second;
};

struct stAttractDemoObjParam {
    int32_t slowStart, slowEnd;
    float startRate, riseStep, fallStep, lowestRate;
    int32_t fallFrom, riseFrom, startFrame;
};

struct stAttractFaceCue {
    int32_t start = 0, end = 0;
    int32_t carA = 0;
    float scaleA = 0;  // multiplies the camera orientation
    int32_t carB = 0;
    float scaleB = 0;
};

// The cue list ("data/atract/save_run/london/london.csv").
struct stAttractCueList {
    std::vector<stSlowParam> slowList;
    std::vector<stAttractNitroParam> frameCuts, nitroRanges, nitroCautionRanges;
    std::vector<stAttractDemoObjParam> demoObjectCues;
    int32_t goalFrame = 0, pixcamFrame = 0;
    stAttractFaceCue faceCue;
    int32_t changeFace[4] = {};  // stored only: nothing switches the face change on
    int32_t stopFrom = 0, stopTo = 0;
    int32_t hiddenBreakFrom = 0, hiddenBreakTo = 0;

    // Lines in file order until the first line without cells; unknown names are
    // skipped, missing values read 0. Single-valued cues keep their last line.
    void Read(const clCSVObject& csv);
    int32_t StopLength() const { return stopTo - stopFrom; }
};

class clAttractDemoData {
public:
    static constexpr int kRivalSlots = 11;
    static constexpr int kShownRivals = 7;  // slots 0..6 become entries 4..10
    static constexpr int kBreakObjects = 13;
    static constexpr int kBreakFrameBytes = kBreakObjects * 64;  // one matrix per object
    static constexpr int kDemoCars = 8;
    static constexpr int kCarRecordBytes = 600 + 212 + 112;
    static constexpr int kHudRecordBytes = 8 + 84 + 36 + 8 + 64;
    static constexpr int kCameraRecordBytes = 92 + 1;  // the record and the marker flag byte

    struct stProductParam {
        float fov = 0;  // radians
        float eye[3] = {}, target[3] = {};
        int32_t breakFirstFrame = 0, breakLastFrame = 0, productKeyFrame = 0;
    };

    explicit clAttractDemoData(std::string root = std::string());

    // Every file of the course folder and the showcase, in the constructor's
    // order. False when the recording window is empty (nothing else is read).
    bool LoadAll(const char* course);

    // The recording window; false (both 0) unless first > 0, last > 0, last > first.
    bool LoadFrameParam(const char* course);
    // Frames the longest of the course's recordings holds (a cut-short last
    // one counted): no window reads past it.
    long RecordedFrames(const char* course) const;
    void RunLoad(const char* course, int n);
    void RunLoadRival(const char* course, int n);
    void s2DInfoPlayLoad(const char* course, int n);
    void RunUseCameraLoad(const char* course, int n);
    void RunLoadTireMat(const char* course);
    // The older eight-record tyre file; nothing in the game reads it.
    void LoadTireMat();
    void LoadProductRunParam();
    void LoadProductParamCsv();
    void LoadBreakObjectMat();
    bool ReadCueList();

    // The replay needs the player, the camera and seven rivals.
    bool Playable() const;
    // The showcase needs product records from breakFirstFrame to breakLastFrame.
    bool ShowcasePlayable() const;

    // Wheel matrices of demo car k (0..7) written into a display record.
    void ApplyWheels(ek::SInfoCarDisp& disp, int k) const;

    // The break-object matrix of object i at frame f; the last entry holds for
    // frames past the list, false for an empty list.
    bool BreakObjectMat(int i, int f, clMatrix44f* out) const;

    std::string Path(const std::string& rel) const { return m_root + rel; }

    int32_t frame = 0, endFrame = 0;  // the recording window
    bool runFileOpen = false, productFileOpen = false, cameraFileOpen = false, rivalsComplete = false;
    stRunData playerRun;
    stRunData rivalRuns[kRivalSlots];
    bool rivalPresent[kRivalSlots] = {};
    struct {
        std::vector<ek::SPlayState> playState;
        std::vector<ek::S2DInfoPlay> play;
        std::vector<ek::S2DInfoMeter> meter;
        std::vector<ek::S2DInfoSign> sign;
        std::vector<ek::S2DInfoRival> rival;
    } hudRun;
    std::vector<ek::SInfoCarCamera> cameraRun, replayCameraRun;
    std::vector<bool> cameraFlags;
    std::vector<clMatrix44f> wheelMats[4];
    stRunData productRun;
    uint32_t productFrameCount = 0;
    stProductParam product;
    std::vector<clMatrix44f> breakObjectMats[kBreakObjects];
    stAttractCueList cues;

private:
    std::string m_root;
};

// Slow motion: the record between i and i + 1 at position p (t = p - i, no
// clamping, so p beyond i + 1 extrapolates). Without a record i + 1 record i
// is taken alone. Matrices are blended element by element.
namespace nsAttractSlow {
void SlowMoitonBody(ek::SInfoCarDisp& out, const std::vector<ek::SInfoCarDisp>& frames, int i, float p);
void SlowEffect(ek::SInfoCarEffect& out, const std::vector<ek::SInfoCarEffect>& frames, int i, float p);
void SlowHit(ek::SInfoCarHit& out, const std::vector<ek::SInfoCarHit>& frames, int i, float p);
void SlowMotionCameraMat(clMatrix44f& out, const std::vector<ek::SInfoCarCamera>& frames, int i, float p);
void SlowMotionBreakObjectMat(clMatrix44f& out, const std::vector<clMatrix44f>& list, int k, float t);
}  // namespace nsAttractSlow
