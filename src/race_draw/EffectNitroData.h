// clEffectNitroData: the nitro screen effect's settings file
// (data/csv/effect/nitro.csv) in memory: the depth-of-field values and the
// timelines of the first-person ("<<1stview>>") and third-person
// ("<<3rdview>>") views. Load reads it, Save writes edited values back into
// the cells they came from.
#pragma once

#include <memory>
#include <string>

class clCSVObject;

// Six floats in the order of the file's DOF keys.
struct stDOFEffectParam {
    float NearMax = 0;    // near blur maximum, 0..1
    float FarMax = 0;     // far blur maximum, 0..1
    float FocusNear = 0;  // the sharp span, eye distances
    float FocusFar = 0;
    float MaxNear = 0;  // full near blur at this distance and nearer
    float MaxFar = 0;   // full far blur at this distance and beyond
};

// 35 words; the int words are frames counted from the start of the nitro.
struct stNitroEffectParam {
    int Pattern = 1;  // 1 animates ("3D Style"), any other keeps the screen
    float BlurRate = 0.0f;
    // Stereoscopic screen length: two keys, then the way back.
    float Length1 = 100.0f;
    int LengthStart1 = 0, LengthEnd1 = 50;
    float Length2 = 70.0f;
    int LengthStart2 = 200, LengthEnd2 = 260;
    int LengthRestoreStart = 280, LengthRestoreEnd = 300;
    // The blend towards the nitro depth-of-field set.
    float DofRate1 = 0.0f;
    int DofStart1 = 350, DofEnd1 = 350;
    float DofRate2 = 0.0f;
    int DofStart2 = 350, DofEnd2 = 350;
    int DofRestoreStart = 350, DofRestoreEnd = 350;
    // Speed lines.
    int LineOnStart = 350, LineOnEnd = 350, LineOffStart = 350, LineOffEnd = 350;
    float LineMaxRate = 0.0f;
    // Camera offset along the camera's own axes.
    float Camera1[3] = {0, 0, 0};
    int CameraStart1 = 350, CameraEnd1 = 350;
    float Camera2[3] = {0, 0, 0};
    int CameraStart2 = 350, CameraEnd2 = 350;
    int CameraRestoreStart = 350, CameraRestoreEnd = 350;
};
static_assert(sizeof(stNitroEffectParam) == 140, "the nitro record is 35 words");

class clEffectNitroData {
public:
    static constexpr const char* PATH = "data/csv/effect/nitro.csv";

    clEffectNitroData();
    ~clEffectNitroData();
    clEffectNitroData(const clEffectNitroData&) = delete;
    clEffectNitroData& operator=(const clEffectNitroData&) = delete;

    // A missing or unreadable file leaves every value as it was.
    void Load();
    // Reads the values of a table already parsed; `file` names it in the report.
    void Load(const clCSVObject& csv, const char* file);
    // Writes the nitro and nitro DOF sets into the file's cells. False, with
    // the old file untouched, when it cannot be read, written or replaced.
    bool Save() const;
    // The file's text with the values written in; false when the table has no lines.
    bool SaveText(const clCSVObject& csv, std::string* text) const;

    void SetDOFParam(const stDOFEffectParam& p, bool firstPerson) const;
    const stDOFEffectParam& GetDOFParam(bool firstPerson) const;
    void SetNitroDOFParam(const stDOFEffectParam& p, bool firstPerson) const;
    const stDOFEffectParam& GetNitroDOFParam(bool firstPerson) const;
    void SetNitroParam(const stNitroEffectParam& p, bool firstPerson) const;
    void SetNitroParam(const stNitroEffectParam* p, bool firstPerson) const;  // null: nothing
    const stNitroEffectParam& GetNitroParam(bool firstPerson) const;

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_p;
};
