// The course preload of the boot: a recorded camera path through each of the
// four cities in the real race scene, so that everything the scene meets on
// the way is loaded and drawn once, while the file cache reads the next city's
// stage files under key 9. clSeqBootRunThread runs the cities in turn;
// clSeqRaceRunBoot is one city's run. Both keep their own fader covered, so
// the screen shows only their texts. Progress survives an interrupted boot.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ekSInfo.h"
#include "game/CarParts.h"
#include "game/GameEnum.h"
#include "seq/BootFiberRef.h"
#include "system/Fiber.h"

class clRaceScene;
class clRaceReadyCamera;
class clRaceCarParam;
class clFader;
class clSpriteFont;

namespace nsBoot {
namespace nsRun {

// One record of a boot record file: the camera's view matrix and the recorded
// car's display record, as stored.
struct stRecord {
    clMatrix44f view;
    ek::SInfoCarDisp disp;
};
static_assert(sizeof(ek::SInfoCarDisp) == 600, "the display record is stored as it lies in memory");
constexpr int RECORD_SIZE = 664;

// "data/boot/boot_run_<city>.bin" for courses 1..4; empty otherwise.
std::string RecordFile(int course);
// Reads a record file: min(count, whole records in the file); no file or a
// damaged header gives none. *error gets one line when the file is damaged.
std::vector<stRecord> ReadRecords(const std::string& path, std::string* error = nullptr);
// The effect record replayed with record index f, from the car's position
// and forward axis.
ek::SInfoCarEffect MakeEffect(int f, const clVector3f& position, const clVector3f& forward);
// A run's expected length in frames, at least 1.
int64_t ExpectedFrames(uint32_t records, int course, int areaCount);
// The car of a race entry 0..10 in the preload.
clCarConstructParam GetCarParam(int entry);

// The first course whose run has not finished (1..4), 5 when all are done.
int GetBootRunCourse();
void SetBootRunCourse(int course);

}  // namespace nsRun
}  // namespace nsBoot

class clSeqRaceRunBoot : public clFiber {
public:
    clSeqRaceRunBoot();
    ~clSeqRaceRunBoot() override;
    void Draw() override;
    void Run(void*);
    void Yield();
    // The first record set up and its scene drawn once into the frame's
    // target, then cleared: the run's first frame then draws nothing new.
    // Its Run goes on from the record without setting it up again.
    void DrawFirstRecord();

    clRaceScene* m_scene = nullptr;
    clRaceReadyCamera* m_readyCamera = nullptr;
    ek::SInfoCarCamera m_camera{};
    int m_frame = 0;
    clFader* m_fader = nullptr;
    clSpriteFont* m_text[3] = {};
    bool m_showTexts = true;
    std::vector<nsBoot::nsRun::stRecord> m_records;
    std::unique_ptr<clRaceCarParam> m_carParam;

    // What the texts show this frame, for tests.
    const std::wstring& GetDots() const { return m_dots; }
    const std::string& GetPercent() const { return m_percent; }

private:
    void UpdateTexts();
    int AreaIndex();
    void SetupRecord(size_t f);
    bool m_firstRecordSet = false;
    int m_firstArea = 0;  // the map's area before the first record's update
    std::wstring m_dots;
    std::string m_percent;
};

class clSeqBootRunThread : public clFiber {
public:
    clSeqBootRunThread();
    ~clSeqBootRunThread() override;
    void Draw() override;
    void Run(void*);

    void Start();
    void Stop();
    // The current run while its slot still holds it, else null.
    clFiber* GetCurrentRun() const { return m_runRef.get(); }

    bool m_nextRunReady = false;
    bool m_texts = true;
    int m_nextCourse = 0;
    clFiber* m_currentRun = nullptr;

private:
    teBootFiberRef<clFiber> m_runRef;  // the current run with its slot
    static void EntryNextStage(int nextCourse);
    static void FreeStageKey();
};

// True when the preload is switched off or all four cities are done.
bool IsFinishBootRun();
// A started run of `course` in a free slot (the game's course set to it for
// 1..4); null when no slot is free.
clFiber* CreateSeqRaceRunBootThread(enGameCourseId course);
clCarConstructParam GetSeqRaceRunBootCarParam(int entry);
// Sets a run's texts on or off; a null run is ignored.
void SetSeqRaceRunBootDrawFont(clFiber* run, bool show);
// The four runs as a foreground sequence; 0.
int SeqRaceRunBoot();
