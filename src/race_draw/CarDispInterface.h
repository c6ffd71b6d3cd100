// clCarDispInterface: a displayed car as every other subsystem sees it: place
// it (car matrix, tyre matrices, tyre spin), update and draw it pass by pass,
// change its parts, and read back the geometry the race engine, the effects
// and the menus need. clCarDisp2 is its one implementation.
#pragma once

#include <utility>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "game/CarParts.h"

class clCarData;
class clDrawNode;
class clDrawObject;

class clCarDispInterface {
public:
    // Fixed to int: an id out of range from a caller is refused, not undefined.
    // In the order of the tyre nodes "TIRE_FL", "TIRE_FR", "TIRE_RL", "TIRE_RR".
    enum emTireID : int { TIRE_FL = 0, TIRE_FR, TIRE_RL, TIRE_RR, TIRE_MAX };
    enum emLodID : int { LOD_HIGH = 0, LOD_MIDDLE, LOD_LOW, LOD_MAX };
    // Any other value draws nothing.
    enum emDrawID : int { DRAW_BODY = 0, DRAW_TIRE, DRAW_WHEEL, DRAW_BODY_ALPHA };
    enum emVaporID : int { VAPOR_LEFT = 0, VAPOR_RIGHT, VAPOR_MAX };

    virtual ~clCarDispInterface() {}
    virtual void Update() = 0;
    virtual void Draw(emDrawID id) = 0;
    virtual bool ResetCarParts(const stCarParts& parts) = 0;
    virtual bool ResetCarParts(const clCarConstructParam& param) = 0;
    virtual void MergeParts() {}
    virtual void SetMatrix(const clMatrix44f& m) = 0;
    virtual void SetTireMatrix(emTireID t, const clMatrix44f& m) = 0;
    virtual void SetTireLocalMatrix(emTireID t, const clMatrix44f& m) = 0;
    virtual void SetTireSpeedRotate(emTireID t, float angle) = 0;
    virtual void SetTireSpeedRotateMatrix(emTireID t, const clMatrix44f& m) = 0;
    virtual void SetDrawOptimize(bool on) = 0;
    virtual const clMatrix44f& GetMatrix() const = 0;
    virtual const clCarConstructParam& GetParam() const = 0;
    virtual const clVector3f& GetLocalTirePos(emTireID t) const = 0;
    virtual clDrawObject* GetBodyModel(emLodID l) = 0;
    virtual const clDrawObject* GetBodyModel(emLodID l) const = 0;
    virtual const clDrawObject* GetTireModel(emLodID l) const = 0;
    virtual const clDrawObject* GetWheelModel(emLodID l) const = 0;
    virtual const clDrawNode* GetVaporNode(emVaporID v) const = 0;
    virtual void SetLodBaseLv(int) {}
    virtual int GetLodLv() const { return 1; }
    virtual float GetBodyHeight() const { return 0.0f; }
    virtual int GetWheelSpork() const { return 5; }
    virtual std::pair<float, float> GetShadowScale() const { return {1.0f, 1.0f}; }
    virtual float GetTireRadius(emTireID) const { return 3.14f; }
    virtual bool GetDrawOptimize() const { return false; }
    // The implementation's own set-up steps after building its models.
    virtual void InitializeNode(const clCarData& data) = 0;
    virtual void InitializeMaterial(const clCarData& data) = 0;
};
