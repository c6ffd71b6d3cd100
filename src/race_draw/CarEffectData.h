// clCarEffectData: one car's effect file: the lamp model and where each of
// its eight tail-light glows sits on the tail-lamp nodes. Read while the
// car's effects are built, then dropped.
#pragma once

#include <memory>
#include <string>

#include "game/CarParts.h"
#include "race_draw/CarLight.h"

class clCSVObject;

class clCarEffectData {
public:
    struct stTailLightParam {
        float RotX = 0, RotY = 0, ScaleX = 1, ScaleY = 1, TransX = 0, TransY = 0, TransZ = 0;
    };

    static constexpr const char* CSV_FILES[8] = {
        "data/csv/effect/car/car_effect_grb.csv",  "data/csv/effect/car/car_effect_fc3s.csv",
        "data/csv/effect/car/car_effect_se3p.csv", "data/csv/effect/car/car_effect_ncec.csv",
        "data/csv/effect/car/car_effect_z34.csv",  "data/csv/effect/car/car_effect_bnr34.csv",
        "data/csv/effect/car/car_effect_fd3s.csv", "data/csv/effect/car/car_effect_cz4a.csv"};

    // Reads the car's file through the CSV cache; without either, the defaults.
    explicit clCarEffectData(const clCarConstructParam& param);
    // Reads the given table instead (fuzzing and fixtures).
    clCarEffectData(const clCarConstructParam& param, const clCSVObject& table);
    ~clCarEffectData();
    clCarEffectData(const clCarEffectData&) = delete;
    clCarEffectData& operator=(const clCarEffectData&) = delete;

    const clCarConstructParam& GetCarParam() const;
    const std::string& GetLightModelPath() const;
    // Nodes outside 0..7 read a neutral placement.
    const stTailLightParam& GetTailLightParam(clCarLight::emTailNodeId node) const;

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_pimpl;
};
