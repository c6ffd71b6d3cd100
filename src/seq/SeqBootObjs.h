// A view run over a fixed list of effect, object, car, wheel and course
// models: each is shown from five distances and fifteen directions with its
// motion played to the end, so every model, texture and motion of the list
// is loaded and drawn once. Its own fader stays covered, so the screen shows
// only its two texts. Nothing in the game flow starts it.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "seq/BootObjsList.h"
#include "system/Fiber.h"

class clCourseLight;
class clDrawObject;
class clDrawMotion;
class clCarDisp2;
class clFader;
class clSpriteFont;
class clQVVIEW;

namespace nsBoot {
namespace nsObj {

constexpr int CAMERA_LENGTH_COUNT = 5;
extern const float CAMERA_LENGTH[CAMERA_LENGTH_COUNT];
constexpr int VIEWS_PER_OBJECT = 75;  // 5 distances x 15 directions

}  // namespace nsObj
}  // namespace nsBoot

class clSeqBootObjs : public clFiber {
public:
    clSeqBootObjs();
    ~clSeqBootObjs() override;
    void Draw() override;
    void Run(void*);

    clCourseLight* m_courseLight = nullptr;
    std::unique_ptr<clQVVIEW> m_view;
    bool m_sceneDrawn = false;
    clMatrix44f m_viewMatrix;
    int m_objectIndex = 0;
    int m_viewCounter = 0;
    clDrawObject* m_object = nullptr;
    clDrawMotion* m_motion = nullptr;
    int m_carId = -1;
    clCarDisp2* m_carDisp = nullptr;
    clFader* m_fader = nullptr;
    clSpriteFont* m_text[2] = {};
    // Frames this run has yielded, for tests.
    long m_frames = 0;

private:
    void Step();
    void ShowFrom(const clVector3f& eye);
    bool m_ownLightControl = false;
    bool m_ownEffectManager = false;
};
