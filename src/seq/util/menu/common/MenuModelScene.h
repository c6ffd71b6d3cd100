// clMenuModelScene: lets a menu screen draw 3D models into an off-screen
// target of its own (multisampled when the configuration's FSAA asks for it)
// and lay them over the 2D picture already in the current target. When the
// stereoscopic monitor needs depth, the models' depth reaches the current
// target too.
//
// Per frame, in the owner's draw: Begin(true); clear GetTargetBuffer() with
// its buffer bits; draw the models; End(); Flip() with the outer target
// bound; 2D widgets after. Flip uses the values of the last Begin.
#pragma once

#include <memory>

class clFrameBufferObject;

class clMenuModelScene {
public:
    clMenuModelScene();
    ~clMenuModelScene();
    clMenuModelScene(const clMenuModelScene&) = delete;
    clMenuModelScene& operator=(const clMenuModelScene&) = delete;

    void Begin(bool useActiveView);
    void End();
    void Flip();
    clFrameBufferObject* GetTargetBuffer() const;
    void SetupViewport();

    bool IsMultisampled() const;
    bool IsActiveView() const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
