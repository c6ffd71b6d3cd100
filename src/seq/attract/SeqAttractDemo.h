// The attract demo: a London race replayed frame by frame from recordings of
// the race engine's records, with scripted slow motion, camera cuts, a
// repeated passage seen from a second camera, timed voices and the music.
// Nothing is simulated. Linked cabinets start the replay together; a battle
// entered on another cabinet ends it with 23, a complete run with 0.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "seq/attract/AttractDemoData.h"
#include "system/Fiber.h"

class clRaceScene;
class clLampPack;
class clAttractConsole;
class clAttractNitroCaution;
class clAttractDemoObject;
class clAttractDemoFont;
class clAttractDemoFace;
class clAttractDemoBG;
class clCreditConsole;
class clEmergency2d;
class clNitroObj;
class cl2DAnimeBase;
class clPlayerMarker;
class clShader;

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
    // The marker shader and the marker with its images.
    void InitPlayerMarker();
    // The camera-facing sign above the player's car, after the race scene.
    void DrawPlayerMarker();
    // The two DEMOFACE faces as billboards above their cars (draw hook).
    void DemoFaceSetting();
    // The attract console's two rival icons over the nearest rivals ahead.
    void SetRivalIconNearCar();

    const clAttractDemoData& Data() const { return m_data; }
    clRaceScene* Scene() const { return m_raceScene.get(); }
    // Read by tests and tools.
    int DemoFrame() const;
    bool SlowActive() const;
    float SlowRate() const;  // replay steps per frame while slow
    bool ReplayDone() const;
    int DataIndex() const;  // the recorded index the next replay frame shows
    bool DemoObjectShown() const;
    // The demo car (0..7) shown for a car entry, -1 for an entry without a car.
    int DemoCarOfEntry(int entry) const;
    bool NitroShown() const;
    bool MarkerHidden() const;
    // The face matrix DemoFaceSetting gives face i (0 A, 1 B) for the camera in force.
    clMatrix44f FaceMatrix(int i, const clMatrix44f& view) const;
    // Screen place of rival icon m (0..1) as SetRivalIconNearCar left it.
    void IconScreenPos(int m, float* x, float* y) const;
    clAttractConsole& AttractConsole() const { return *m_attractConsole; }
    clAttractNitroCaution& NitroCaution() const { return *m_nitroCaution; }
    clAttractDemoObject& DemoObject() const { return *m_demoObject; }
    clAttractDemoFont& DemoFont() const { return *m_demoFont; }
    clAttractDemoFace& Face(int i) const { return i == 0 ? *m_faceA : *m_faceB; }
    clNitroObj& NitroBottle() const { return *m_nitroBottle; }

private:
    void ReplayLoop();
    // The showcase of one car and the flying street objects; false when a
    // linked cabinet's battle entry ended it.
    bool ProductDemo();
    void FeedCar(int entry, stRunData& run, int tyreStep, bool slow);
    void RestoreSwitches();
    void UpdateCredit();
    void SaveSwitches();

    std::unique_ptr<clAttractConsole> m_attractConsole;
    clAttractDemoData m_data;
    std::unique_ptr<clRaceScene> m_raceScene;
    std::unique_ptr<clPlayerMarker> m_playerMarker;
    std::unique_ptr<clShader> m_markerShader;
    std::unique_ptr<clCreditConsole> m_creditConsole;
    std::unique_ptr<clEmergency2d> m_emergency;
    clLampPack* m_lampPack = nullptr;  // deleted by the destructor
    std::unique_ptr<stPimpl> m_pimpl;
    std::unique_ptr<clNitroObj> m_nitroBottle;
    std::unique_ptr<cl2DAnimeBase> m_nitroWidget;
    std::unique_ptr<clAttractNitroCaution> m_nitroCaution;
    std::unique_ptr<clAttractDemoObject> m_demoObject;
    std::unique_ptr<clAttractDemoFont> m_demoFont;
    std::unique_ptr<clAttractDemoFace> m_faceA, m_faceB;
    std::unique_ptr<clAttractDemoBG> m_demoBG;
};

// Starts the demo as a sequence fiber; the application's pending code when it ends.
int SeqAttractDemo();
// The race scene's draw hook: the demo's layer of the fiber passed as `demo`.
void SeqAttractCallback(void* demo);
// The stereoscopic screen length for course frames: 3.0 over London's
// frames 3055..3336 and San Francisco's 3300..3445; false (length untouched)
// elsewhere.
bool GetMonitor3DScreenLength(float* length, int course, int frame);

namespace nsAttractDemo {
// The rivals of the n slots (present ones only) sorted by distance from p
// into `order`; the first two ahead of p along d go to `ahead`. Returns how
// many went there (0..2).
int NearestAhead(const clVector3f& p, const clVector3f& d, const clVector3f* rivals, const bool* present, int n,
                 int* order, int* ahead);
}  // namespace nsAttractDemo
