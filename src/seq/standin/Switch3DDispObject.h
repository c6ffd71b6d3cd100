// Stand-in of the menu 3D-switch display object (replaced by the menu-widgets
// issue): the scene and draw flag are recorded.
#pragma once

class clSwitch3DDispObject {
public:
    enum enScene : int { SCENE_0 = 0, SCENE_1, SCENE_RACE_READY, SCENE_3, SCENE_4 };
    void SetScene(int scene);  // 0..4; others ignored
    int GetScene() const { return m_scene; }
    void SetDrawFlag(bool on);

private:
    int m_scene = 0;
};
