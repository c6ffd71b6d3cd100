// clCarData: one car's display data, read from its car table and the shared
// wheel table under data/csv/car/: model files for the three levels of detail,
// texture names and paths, part node names, tyre placement, wheel spork, body
// height and shadow scale. Screens and preload lists build one on its own to
// learn which files a car needs. It does not change after construction.
//
// A missing file, section, row, column or cell leaves the fields it would fill
// at their defaults; construction always succeeds. Lookups stay inside their
// section and cells outside the table read as empty.
#pragma once

#include <memory>
#include <utility>

#include "common/Vector.h"
#include "game/CarParts.h"

class clCarData {
public:
    // The part node names in the body model, also the row keys of "<<parts>>".
    enum enPartsNull : int {
        PARTS_NULL_FIN = 0,
        PARTS_NULL_NORMAL_WING,
        PARTS_NULL_GT_WING_STRAIGHT,
        PARTS_NULL_GT_WING_3D,
        PARTS_NULL_NORMAL_BONNET,
        PARTS_NULL_AERO_BONNET,
        PARTS_NULL_CARBON_BONNET,
        PARTS_NULL_E_BONNET_BODY_COLOR,
        PARTS_NULL_E_BONNET_CARBON,
        PARTS_NULL_REAR_LAMP_HALF,
        PARTS_NULL_REAR_LAMP_OFF,
        PARTS_NULL_LIGHT_ON,
        PARTS_NULL_LIGHT_OFF,
        PARTS_NULL_MAX
    };

    clCarData(const clCarConstructParam& param, bool menu);
    ~clCarData();
    clCarData(const clCarData&) = delete;
    clCarData& operator=(const clCarData&) = delete;

    const clCarConstructParam& GetParam() const;
    bool IsMenu() const;
    const char* GetModelDirectory() const;
    const char* GetWheelDirectory() const;
    // lod 0 high, 1 middle, 2 low; null for any other level.
    const char* GetBodyModelPath(int lod) const;
    const char* GetWheelModelPath(int lod) const;
    const char* GetTireModelPath(int lod) const;
    // Null when empty.
    const char* GetBaseTexName() const;
    const char* GetBaseSpecularTexName() const;
    const char* GetShadowTexName() const;
    const char* GetSpecularTexName() const;
    // The car's own body colour, or a given one; null outside 1..8 or when empty.
    const char* GetColorTexName() const;
    const char* GetVinylTexName() const;
    const char* GetColorTexName(enCarPartsBodyColorId color) const;
    const char* GetVinylTexName(enCarPartsBodyColorId color) const;
    // Null outside 0..12.
    const char* GetPartsNullName(enPartsNull part) const;
    const char* GetDropShadowTexName() const;
    // "" when not filled.
    const char* GetWheelHighBaseTexture() const;
    const char* GetWheelHighColorTexture() const;
    const char* GetWheelLowBaseTexture() const;
    const char* GetWheelLowColorTexture() const;
    const char* GetWheelDefaultLowBaseTexture() const;
    const char* GetWheelHighBaseSpecularMap() const;
    const char* GetWheelHighSpecularMap() const;
    const char* GetWheelLowBaseSpecularMap() const;
    const char* GetWheelLowSpecularMap() const;
    float GetFrontTireScaling() const;
    float GetRearTireScaling() const;
    const clVector3f& GetFrontTireTranslate() const;
    const clVector3f& GetRearTireTranslate() const;
    int GetWheelSpork() const;
    float GetBodyHeight() const;
    std::pair<float, float> GetShadowScale() const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
