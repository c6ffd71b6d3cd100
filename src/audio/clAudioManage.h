// What the game asked of each sound slot (clAudioManage) and what the slot
// controller derived and started (clAudioDataManage), with the loop, "other"
// and one-shot tables. The slot data is static: one controller per process.
#pragma once

#include <array>

#include "audio/clAudioEngine.h"
#include "common/Vector.h"
#include "sound/VoSound2Types.h"

namespace nsAudio {

// These counts size the slot arrays, the work arrays and the bounds checks alike, so a request and
// its work entry share one index.
constexpr int ENGINE_SLOT_NUM = 8;
constexpr int LOOP_NUM = 18;
// Valid one-shot ids run from 0 to 266. MakeOneshotTable fills the whole range, so a larger count
// gives the new ids the common row.
constexpr int ONESHOT_TABLE_NUM = 267;
constexpr int OTHER_SLOT_NUM = 8;

// A plain aggregate with no default values; initialize fills it by position, so reordering the
// fields changes what its brace lists mean.
struct stAudioSlot {
    float fVolPer;
    int nValue;  // engine: rpm; loops, others: frequency offset in Hz; one-shots: kept for queries
    float fPos[3];
    float fVel[3];
};

// One table row, also filled by position. The wave name points at a string literal and is never
// freed.
struct stSeTable {
    int nFormat;
    int nBaseRate;
    const char* pWave;
    float fVolume;
    int n3D;
};
extern const stSeTable loop_se_table[LOOP_NUM];
extern const stSeTable other_se_table[1];
extern const std::array<stSeTable, ONESHOT_TABLE_NUM> oneshot_se_table;

// The requests are static and shared by every instance, so the setters need no object; only the
// listener is held per object.
class clAudioManage {
public:
    // The listener arrays have no initialisers of their own, so without this call they would hold
    // indeterminate values.
    clAudioManage() { resetListener(); }
    virtual ~clAudioManage() = default;

    // Slot defaults, set once by start-up.
    static void initialize();

    static int setEngineVolPer(int slot, float x);
    // The overload is picked by argument count: (0.5f) sets all eight engines, (3, 0.5f) only slot
    // 3.
    static int setEngineVolPer(float x);
    static int setEngineRpm(int slot, int rpm);
    static int setEnginePosition(int slot, float x, float y, float z);
    static int setEngineVelocity(int slot, float x, float y, float z);
    static float getEngineVolPer(int slot);
    static int getEngineRpm(int slot);
    // Clamps to 0..9000 and can be used without touching a slot.
    static int limitRpm(int rpm) { return rpm < 0 ? 0 : rpm > 9000 ? 9000 : rpm; }

    static int setLoopVolPer(int i, float x);
    static int setLoopFrequency(int i, int hz);
    static int setLoopPosition(int i, float x, float y, float z);
    static int setLoopVelocity(int i, float x, float y, float z);
    static float getLoopVolPer(int i);
    static int getLoopFrequency(int i);

    static int setOtherVolPer(int slot, float x);
    static int setOtherFrequency(int slot, int hz);
    static int setOtherPosition(int slot, float x, float y, float z);
    static int setOtherVelocity(int slot, float x, float y, float z);

    static int setOneshotVolPer(int id, float x);
    static int setOneshotFrequency(int id, int hz);
    static int setOneshotPosition(int id, float x, float y, float z);
    static int setOneshotVelocity(int id, float x, float y, float z);
    static float getOneshotVolPer(int id);
    static int getOneshotFrequency(int id);

    void setListenerPosition(float x, float y, float z);
    void setListenerVelocity(float x, float y, float z);
    void setListenerOrientation(float fx, float fy, float fz, float ux, float uy, float uz);
    void setListenerPosition(const clVector3f& p) { setListenerPosition(p.x, p.y, p.z); }
    void setListenerVelocity(const clVector3f& v) { setListenerVelocity(v.x, v.y, v.z); }
    void setListenerOrientation(const clVector3f& f, const clVector3f& u) {
        setListenerOrientation(f.x, f.y, f.z, u.x, u.y, u.z);
    }
    void resetListener();

    // Public, so code can reach the slots directly, but a direct write skips the range checks and
    // the rpm clamp of the setters.
    static stAudioSlot ms_Engine[ENGINE_SLOT_NUM];
    static stAudioSlot ms_Loop[LOOP_NUM];
    static stAudioSlot ms_Oneshot[ONESHOT_TABLE_NUM];
    static stAudioSlot ms_Other[OTHER_SLOT_NUM];

protected:
    // Protected with no getters: a derived class reads the listener from here.
    float m_fListenerPos[3], m_fListenerVel[3], m_fListenerFront[3], m_fListenerUp[3];
};

// The entries live in static arrays and so start as zeros, the request id included.
struct stAudioWork {
    int nBaseRate;
    float fVolume;
    voUINT32 nReqID;
};
// Holds a single id per sound, so storing the id of a newer voice drops the older one.
struct stAudioOneshotWork {
    voUINT32 nReqID;
};

// Bounds-checked access to the work arrays and the constant tables. Apart from
// GetOtherWaveDescPtr, each accessor returns null for an index out of range, so callers have to
// test the result. The pointers lead into static storage: they stay valid while the program runs
// and must not be freed.
class clAudioDataManage {
public:
    static stAudioWork* GetLoopDescPtr(int n) { return n >= 0 && n < LOOP_NUM ? &ms_workLoop[n] : nullptr; }
    static stAudioWork* GetOtherDescPtr(int n) { return n >= 0 && n < OTHER_SLOT_NUM ? &ms_workOther[n] : nullptr; }
    static stAudioOneshotWork* GetOneshotDescPtr(int n) {
        return n >= 0 && n < ONESHOT_TABLE_NUM ? &ms_workOneshot[n] : nullptr;
    }
    static const stSeTable* GetLoopWaveDescPtr(int n) { return n >= 0 && n < LOOP_NUM ? &loop_se_table[n] : nullptr; }
    static const stSeTable* GetOneshotWaveDescPtr(int n) {
        return n >= 0 && n < ONESHOT_TABLE_NUM ? &oneshot_se_table[n] : nullptr;
    }
    // The slot number is ignored and the result is never null.
    static const stSeTable* GetOtherWaveDescPtr(int) { return &other_se_table[0]; }
    static engine_player* GetPlayerDescPtr(int n) { return n >= 0 && n < ENGINE_SLOT_NUM ? &ms_workPlayer[n] : nullptr; }
    // The engine model's tables: a wave row 0..47, and per engine type 0..5
    // its four engine rows, its four muffler rows and its type row.
    static const stEngineWave* GetWaveDescPtr(int n) {
        return n >= 0 && n < ENGINE_WAVE_NUM ? &wave_eng_table[n] : nullptr;
    }
    static const engine_table* GetEngineDescPtr(int n) {
        // This yields the first of the type's engine rows; the caller indexes the rest, and that
        // second index is not checked here. The muffler accessor works the same way.
        return n >= 0 && n < ENGINE_TYPE_NUM ? engine_table_rows[n] : nullptr;
    }
    static const engine_table* GetMufflerDescPtr(int n) {
        return n >= 0 && n < ENGINE_TYPE_NUM ? muffler_table[n] : nullptr;
    }
    static const int16_t* GetTypeDescPtr(int n) {
        return n >= 0 && n < ENGINE_TYPE_NUM ? engine_type_table[n] : nullptr;
    }

    // These arrays are public too, but indexing them directly gives up the null result for a bad
    // index.
    static stAudioWork ms_workLoop[LOOP_NUM];
    static stAudioWork ms_workOther[OTHER_SLOT_NUM];
    static stAudioOneshotWork ms_workOneshot[ONESHOT_TABLE_NUM];
    static engine_player ms_workPlayer[ENGINE_SLOT_NUM];
};

}  // namespace nsAudio
