// The 3D explanation: what the stereoscopic display does. An explanation
// movie first, then a licensed car on a turntable in a small 3D scene while a
// 2D layer shows the 2D, 3D and 3D-MAX pictures; the stereo strength follows
// the layer. Linked cabinets start it together at a barrier; another
// cabinet's battle entry ends it with 23.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "system/Fiber.h"

class clCarDisp2;
class clMenuModelScene;
class clQVVIEW;
class clShadowHandle;

namespace nsDrawMenuCar {

// One light as the render state takes it.
struct stLight {
    float ambient[4], diffuse[4], specular[4];
    float position[4];
    float attenuation[3];
};

// The turntable car.
class clDrawMenuCar {
public:
    clDrawMenuCar();
    ~clDrawMenuCar();
    clDrawMenuCar(const clDrawMenuCar&) = delete;
    clDrawMenuCar& operator=(const clDrawMenuCar&) = delete;

    // The pose from scale, angles and position, handed to the car and its shadow.
    void Update();
    void Draw();
    const clMatrix44f& GetWorld() const { return world; }

    std::unique_ptr<clCarDisp2> car;
    std::unique_ptr<clShadowHandle> shadow;
    float scale = 1.01f;
    clVector3f position{2.89f, 11.9f, -1.89f};
    float angle[3] = {0.0f, -0.4f, 0.0f};  // about X, Y (the turntable), Z
    clMatrix44f scaleMatrix;
    clMatrix44f world;
};

// The car's small 3D scene in its own frame buffer.
class clDrawMenuCarScene {
public:
    clDrawMenuCarScene();
    ~clDrawMenuCarScene();
    clDrawMenuCarScene(const clDrawMenuCarScene&) = delete;
    clDrawMenuCarScene& operator=(const clDrawMenuCarScene&) = delete;

    // Copies both lights into lights 0 and 1 of the current light set.
    void SetLights();
    void Draw();

    std::unique_ptr<clMenuModelScene> scene;
    std::unique_ptr<clQVVIEW> view;
    clMatrix44f viewMatrix;
    std::unique_ptr<clDrawMenuCar> car;
    stLight light[2];
    clVector3f eye{95.0f, 18.8f, 50.0f};
    clVector3f target{95.0f, 0.0f, 0.0f};
    float eyeHeight = 0.0f;

private:
    bool m_ownLights = false;
    bool m_ownShadows = false;
};

}  // namespace nsDrawMenuCar

class clSeq3dExplanationThread : public clFiber {
public:
    static constexpr int kScene = 8;
    static constexpr int kMovieFrames = 933;
    static const int VISOR_SOUND_BOX_1[3];
    static const int VISOR_SOUND_LIST_1[3];
    static const int VISOR_SOUND_BOX_2[4];
    static const int VISOR_SOUND_LIST_2[4];
    static const int attract_car_data[8][8];

    clSeq3dExplanationThread();
    ~clSeq3dExplanationThread() override;
    void Run(void*);
    void Draw() override;
    void Yield();

    // One explanation step; false once the explanation is over.
    bool Proc();
    void CarRot();
    void Sync();
    // Another found cabinet's battle entry (stays seen), with the frame count.
    void CheckBattleEntry(bool* seen, int* frames);
    static void LightInit(nsDrawMenuCar::stLight* lights);
    // The six turn speeds from the rotation table (0 where it lacks them).
    static void ReadTurnSpeeds(float* speeds);
    void Draw2D();
    void DebugCamera() {}

    float GetZoom() const;
    float GetTurnAngle() const;  // the car's angle about Y
    float GetEyeX() const;
    bool InMoviePhase() const;
    int GetMovieFrame() const;
    int GetCarLayerFrame() const;
    int GetTurnSegment() const;
    bool IsTurning() const;
    clVector3f GetCarPosition() const;
    float GetCarScale() const;

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_pimpl;
};

int Seq3dExplanation();
