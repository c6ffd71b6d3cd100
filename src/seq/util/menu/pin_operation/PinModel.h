// clPinModel: the 3D ten-key pad of the PIN screens, one model with one
// looping motion, drawn inside the screen's menu model scene. At load time
// the model's own key-face texture is replaced by the regional one.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "draw/DrawObject.h"

class clPinModel {
public:
    clPinModel();
    ~clPinModel();
    clPinModel(const clPinModel&) = delete;
    clPinModel& operator=(const clPinModel&) = delete;

    void SetMat(clMatrix44f& m);  // every frame, before Update
    // The motion rewinds in the update that reaches its end, so it never
    // rests there; a motion whose start is its end counts as ended.
    void Update();
    void Draw();   // between the model scene's Begin and End
    void Start();  // back to the motion's start
    const clDrawMotion* getMotion() const;
    const clDrawObject& getModel() const { return model; }

private:
    struct stPimpl;
    bool MotionEnded() const;
    void SwapKeyTexture();

    std::unique_ptr<stPimpl> m_pimpl;
    clDrawObject model;
};
