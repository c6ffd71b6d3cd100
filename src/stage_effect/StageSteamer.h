// clStageSteamer: steam plumes rising from manholes of New York's course
// while the player is between course-line points 20 and 50. The places are
// the named nodes of two null models; each plume turns about the vertical
// to face the camera and thins out while the player's car stands on it.
#pragma once

#include <memory>
#include <vector>

#include "common/Matrix.h"
#include "common/Vector.h"

class clDrawObject;

class clStageSteamer {
public:
    static constexpr const char* NULL_MODEL_FILE[2] = {"data/model/effect/steamer/area4_ef_null.bin",
                                                       "data/model/effect/steamer/area5_ef_null.bin"};
    static constexpr const char* NULL_NODE_FORMAT[2] = {"area4_ef_%d", "area5_ef_%d"};
    static constexpr const char* PLUME_MODEL_FILE[2] = {"data/model/effect/steamer/ef_steamer_uv01.bin",
                                                        "data/model/effect/steamer/ef_steamer_uv02.bin"};

    struct stSteParam {
        clVector3f position;
        clVector3f scale{1, 1, 1};
        bool visible = true;
        bool covered = false;
        float intensity = 1.0f;
        int model = 0;
    };

    clStageSteamer();
    ~clStageSteamer();
    clStageSteamer(const clStageSteamer&) = delete;
    clStageSteamer& operator=(const clStageSteamer&) = delete;

    void Update();
    void Draw();

    // Appends one emitter per node "format" 1, 2, ... up to the first missing one.
    static void CollectEmitters(const clDrawObject& nullModel, const char* format, std::vector<stSteParam>* out);

    const std::vector<stSteParam>& GetEmitters() const;
    std::vector<stSteParam>& GetEmitters();
    bool HasNullModels() const { return m_null[0] != nullptr; }
    int GetDrawnCount() const { return m_drawn; }  // plumes drawn by the last Draw

private:
    bool Running() const;

    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
    std::unique_ptr<clDrawObject> m_null[2];
    int m_drawn = 0;
};
