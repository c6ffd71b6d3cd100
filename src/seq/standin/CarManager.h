// Stand-in of the race's car manager (replaced by the car-objects issue): one
// car object per entry, drawn in passes 0..2; its translucent and effect
// passes only record. Calls are recorded in the stand-in log.
#pragma once

#include <memory>
#include <vector>

#include "seq/standin/CarObject.h"

class clCarManager {
public:
    struct stCarDrawParam {
        float m_color[3][4];
        float m_position[4];
        float m_factor[3];
    };

    clCarManager();
    ~clCarManager();
    clCarManager(const clCarManager&) = delete;
    clCarManager& operator=(const clCarManager&) = delete;

    int AddCarObject(const clCarConstructParam& param, bool flag);
    void ResetCarObject(int index, const clCarConstructParam& param, bool flag);
    void ResetCarObject(int index, clCarDisp2* display, const clCarConstructParam& param, bool flag);
    bool ResetCarParts(int index, const stCarParts& parts);
    bool ResetCarParts(int index, const clCarConstructParam& param);
    bool SetupParam(int index, const ek::SInfoCarDisp& disp, const ek::SInfoCarEffect& effect,
                    const clCarObject::stNitroInfo& nitro);
    void MergeParts();
    clCarObject* GetCarObject(int index);
    const clCarObject* GetCarObject(int index) const;
    int GetCarObjectMax() const { return static_cast<int>(m_objects.size()); }

    void Update();
    void Draw();
    void DrawAlpha();
    void DrawEffect();
    void DrawEffectFirst();
    void DrawEffectSecond();

    bool m_darkenByShadow = false;
    bool m_blendCourseLight = false;

private:
    std::vector<std::unique_ptr<clCarObject>> m_objects;
    int m_added = 0;
    std::vector<stCarDrawParam> m_drawParams;
};
