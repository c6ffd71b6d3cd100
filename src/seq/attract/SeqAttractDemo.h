// The attract demo: a London race replayed frame by frame from recordings of
// the race engine's records, with scripted slow motion, camera cuts, a
// repeated passage seen from a second camera, timed voices and the music.
// Nothing is simulated. Linked cabinets start the replay together; a battle
// entered on another cabinet ends it with 23, a complete run with 0.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "seq/attract/AttractDemoData.h"
#include "system/Fiber.h"

class clRaceScene;
class clLampPack;

class clSeqAttractDemoThread : public clFiber {
public:
    struct stPimpl;

    // Loads everything the demo shows; `root` prefixes the data paths (tests).
    explicit clSeqAttractDemoThread(const char* root = "");
    ~clSeqAttractDemoThread() override;
    clSeqAttractDemoThread(const clSeqAttractDemoThread&) = delete;
    clSeqAttractDemoThread& operator=(const clSeqAttractDemoThread&) = delete;

    void Run(void*);
    void Yield();
    void Draw() override;
    // The demo's layer inside the scene's 3D pass, between shadows and cars.
    void NitroDraw();
    // The stereoscopic strength cue of the current frame.
    void Chnage3DShow();
    // Hands the first record of every recording to the scene and finishes the frame.
    void PreUpdate();
    void InitImpl();

    const clAttractDemoData& Data() const { return m_data; }
    clRaceScene* Scene() const { return m_raceScene.get(); }
    // Read by tests and tools.
    int DemoFrame() const;
    bool SlowActive() const;
    bool ReplayDone() const;
    // The demo car (0..7) shown for a car entry, -1 for an entry without a car.
    int DemoCarOfEntry(int entry) const;

private:
    void ReplayLoop();
    // The showcase of one car and the flying street objects; false when a
    // linked cabinet's battle entry ended it.
    bool ProductDemo();
    void FeedCar(int entry, stRunData& run, int tyreStep, bool slow);
    void RestoreSwitches();
    void SaveSwitches();

    clAttractDemoData m_data;
    std::unique_ptr<clRaceScene> m_raceScene;
    std::unique_ptr<stPimpl> m_pimpl;
    clLampPack* m_lampPack = nullptr;  // deleted by the destructor
};

// Starts the demo as a sequence fiber; the application's pending code when it ends.
int SeqAttractDemo();
// The race scene's draw hook: the demo's layer of the fiber passed as `demo`.
void SeqAttractCallback(void* demo);
