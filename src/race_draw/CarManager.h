// clCarManager: the race's car objects, one slot per race entry. It gives the
// own car and the three nearest visible other cars full detail, lights each
// car by how deep it stands in shadow, and runs the display's passes for all
// cars in a fixed order.
#pragma once

#include <cstdint>
#include <vector>

#include "race_draw/CarObject.h"

class clCarManager {
public:
    enum { SLOT_COUNT = 11 };

    // One light of the light control's sets.
    struct stCarDrawParam {
        float m_color[3][4];
        float m_position[4];
        float m_factor[3];
    };

    clCarManager();
    ~clCarManager();
    // Deletes every car object (and its effects, which hold pool slots of the effect hub).
    void ReleaseCarObjects();
    clCarManager(const clCarManager&) = delete;
    clCarManager& operator=(const clCarManager&) = delete;

    // The lowest empty slot, or -1 when all are taken.
    int AddCarObject(const clCarConstructParam& param, bool unused);
    // False (and nothing made) for a negative index; an index beyond the
    // list grows it.
    bool ResetCarObject(int index, const clCarConstructParam& param, bool unused);
    bool ResetCarObject(int index, clCarDisp2* display, const clCarConstructParam& param, bool unused);
    // False for an index outside the list or an empty slot.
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
    // Both effect passes car by car; the race frame runs each pass over all cars instead.
    void DrawEffect();
    void DrawEffectFirst();
    void DrawEffectSecond();

    static stCarDrawParam NeutralLight();

    bool m_darkenByShadow = false;
    bool m_blendCourseLight = false;
    std::vector<clCarObject*> m_objects;
    int32_t m_added = 0;
    std::vector<stCarDrawParam> m_drawParams;

private:
    int OwnSlot() const;
    bool PerCarLighting() const { return m_darkenByShadow || m_blendCourseLight; }
    void ComputeLights(const stCarDrawParam& saved);
    void ChooseLevels(int own);
    void InstallLight(const stCarDrawParam& light);
    clCarObject* Slot(int index) const;
};
