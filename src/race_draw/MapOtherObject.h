// clMapOtherObject: the scripted objects of a city course that move or appear
// as the player drives past (trains, planes, the airship, the Ferris wheel,
// search lights, barricades, lap banners). The course map owns one and
// forwards its frame to it; every object follows the local player's course
// point, lap and half-lap flag.
#pragma once

#include <memory>
#include <vector>

#include "audio/clAudioEnvSoundData.h"
#include "common/Vector.h"
#include "game/GameEnum.h"
#include "race_draw/Map.h"

class clDrawObject;
class clDrawMotion;
class clDrawMaterialEx;

class clMapObjectInterface {
public:
    virtual ~clMapObjectInterface() = default;
    virtual void Update() {}
    virtual void Draw() {}
};

// An animated model: one motion played on one model.
struct clAnimModel {
    bool loop = false;
    std::unique_ptr<clDrawObject> model;
    clDrawMotion* motion = nullptr;  // owned by the model's motion list

    clAnimModel(bool loop, const char* modelPath, const char* motionPath, float frame = 0);
    ~clAnimModel();
    clAnimModel(const clAnimModel&) = delete;
    clAnimModel& operator=(const clAnimModel&) = delete;

    void Step();
    bool AtEnd() const;
};

namespace MapOther {

// The lap banner: its scrolling materials move by one step of their texture
// once per lap, at the lap's half-way point.
class clStartGate {
public:
    clStartGate(const clMap::stModelData* models, int count, const char* textureName);
    void Update(int lap, bool halfLap);
    int GetCount() const { return m_count; }
    const std::vector<clDrawMaterialEx*>& GetMaterials() const { return m_materials; }

private:
    float m_step = -0.313f;
    int m_count = 0;
    std::vector<clDrawMaterialEx*> m_materials;  // not owned
};

}  // namespace MapOther

class clDrawPrimitiveVBO;
class clDrawNode;

class clMapObjectChicago : public clMapObjectInterface {
public:
    clMapObjectChicago();
    ~clMapObjectChicago() override;
    void Update() override;
    void Draw() override;

    bool m_barricadeShown = true;
    bool m_trainActive = false;
    std::unique_ptr<clDrawObject> m_barricade;
    clAnimModel m_train;
};

class clMapObjectSanfrancisco : public clMapObjectInterface {
public:
    struct stTrainObj {
        std::unique_ptr<clDrawObject> model;
        clDrawMotion* motion = nullptr;
        std::vector<clDrawNode*> soundNodes;
        bool reversed = false;
        bool active = false;
        std::vector<std::unique_ptr<nsAudio::clAudioEnvSoundPoint>> sounds;  // one per sound node
    };
    struct stAirPlaneObj {
        std::unique_ptr<clAnimModel> plane;
        clDrawNode* emitter = nullptr;
        bool active = false;
        std::unique_ptr<nsAudio::clAudioEnvSoundPoint> sound;
    };

    clMapObjectSanfrancisco();
    ~clMapObjectSanfrancisco() override;
    void Update() override;
    void Draw() override;

    int m_smokeCountdown = 2;
    stTrainObj m_trains[3];
    stAirPlaneObj m_planes[8];
};

class clMapObjectNewYork : public clMapObjectInterface {
public:
    clMapObjectNewYork(const clMap::stModelData* models, int count);
    ~clMapObjectNewYork() override;
    void Update() override;
    void Draw() override;

    MapOther::clStartGate m_startGate;
    std::unique_ptr<clAnimModel> m_searchLights[2];
    bool m_searchLightActive[2] = {false, false};
};

class clMapObjectLondon : public clMapObjectInterface {
public:
    clMapObjectLondon(const clMap::stModelData* models, int count);
    ~clMapObjectLondon() override;
    void Update() override;
    void Draw() override;

    int m_airshipState = 0;  // 0 hidden, 1 flying
    bool m_lap2Motion = false;
    int m_ferrisArea = 0;  // 0 none, 1..3
    bool m_barricadeShown[2] = {false, false};
    std::unique_ptr<clDrawObject> m_airship;
    clDrawMotion* m_airshipMotion[2] = {nullptr, nullptr};  // lap 1, lap 2 on
    clAnimModel m_ferris;
    clDrawNode* m_gondolaNodes[20] = {};
    std::unique_ptr<clDrawPrimitiveVBO> m_gondolas;
    std::unique_ptr<clDrawObject> m_barricades[2];
    MapOther::clStartGate m_startGate;
    int m_gondolasDrawn = 0;  // instances set in the last Draw
};

class clMapOtherObject {
public:
    clMapOtherObject(enGameCourseId course, const clMap::stModelData* models, int count);
    ~clMapOtherObject();
    clMapOtherObject(const clMapOtherObject&) = delete;
    clMapOtherObject& operator=(const clMapOtherObject&) = delete;

    void Update();
    void Draw();
    void SetOffsetColor(const clVector3f&) {}

    clMapObjectInterface* GetSet() const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
