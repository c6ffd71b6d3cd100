// Stand-in of the 3D snow (replaced by the smoke, spark, debris and weather
// effects issue): owned by the effect hub; keeps its shown flag, draws nothing.
#pragma once

class clSnowEffect3DManager {
public:
    clSnowEffect3DManager();
    void Update();
    void Draw();
    void SetVisibFlag(bool on) { m_visible = on; }
    bool GetVisibFlag() const { return m_visible; }

private:
    bool m_visible = true;
};
