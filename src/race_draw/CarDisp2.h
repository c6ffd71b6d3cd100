// clCarDisp2: a displayed car: body, tyre and wheel models for up to three
// levels of detail (a menu car has only the high level), its body and wheel
// textures composed into buffers borrowed from clCarFBOManager, its materials
// re-pointed at them and its part nodes shown or hidden. A race car picks its
// level by view depth each frame; a menu car always draws at the high level
// with environment map and specular.
//
// Every constructor leaves a complete car: missing files give models without
// nodes, an exhausted buffer pool a car without merged textures. GL-context
// thread only.
#pragma once

#include <memory>

#include "race_draw/CarDispInterface.h"

class clCarDisp2 : public clCarDispInterface {
public:
    // Default parts with a chosen wheel (wheelId < 0 keeps wheel 1).
    clCarDisp2(int carId, int wheelId, bool screenEnv, bool menu);
    // The main constructor; slotIndex is the race entry, or -1.
    clCarDisp2(const clCarConstructParam& param, bool menu, int slotIndex);
    // Three model files shown as they are (no merged textures); each level
    // loads the same files. A null path gives no model of that kind.
    clCarDisp2(const char* bodyPath, const char* tirePath, const char* wheelPath, bool screenEnv);
    ~clCarDisp2() override;
    clCarDisp2(const clCarDisp2&) = delete;
    clCarDisp2& operator=(const clCarDisp2&) = delete;

    void Update() override;
    void Draw(emDrawID id) override;
    bool ResetCarParts(const stCarParts& parts) override;
    bool ResetCarParts(const clCarConstructParam& param) override;
    void MergeParts() override;
    // Switches between menu and race presentation without reloading; false
    // when the car already has it.
    bool ResetMenuSet(bool menu);

    void SetMatrix(const clMatrix44f& m) override;
    // Tyre ids outside 0..3 are ignored by the setters; getters give null or
    // the zero vector for them, and for levels outside 0..2.
    void SetTireMatrix(emTireID t, const clMatrix44f& m) override;
    void SetTireLocalMatrix(emTireID t, const clMatrix44f& m) override;
    void SetTireSpeedRotate(emTireID t, float angle) override;
    void SetTireSpeedRotateMatrix(emTireID t, const clMatrix44f& m) override;
    void SetDrawOptimize(bool on) override;
    // Kept within 0..2.
    void SetLodBaseLv(int n) override;

    const clMatrix44f& GetMatrix() const override;
    const clCarConstructParam& GetParam() const override;
    const clVector3f& GetLocalTirePos(emTireID t) const override;
    clDrawObject* GetBodyModel(emLodID l) override;
    const clDrawObject* GetBodyModel(emLodID l) const override;
    const clDrawObject* GetTireModel(emLodID l) const override;
    const clDrawObject* GetWheelModel(emLodID l) const override;
    clDrawObject* GetTireModel(emLodID l);
    clDrawObject* GetWheelModel(emLodID l);
    const clDrawNode* GetVaporNode(emVaporID v) const override;
    int GetLodLv() const override;
    float GetBodyHeight() const override;
    int GetWheelSpork() const override;
    std::pair<float, float> GetShadowScale() const override;
    float GetTireRadius(emTireID t) const override;
    bool GetDrawOptimize() const override;

    void InitializeNode(const clCarData& data) override;
    void InitializeMaterial(const clCarData& data) override;

    // Private part; declared here so the module's files can share it.
    class clPimpl;

private:
    void Build(const clCarData& data, bool screenEnv);
    void ApplyParts(const stCarParts& before, int askedWheel);

    clVector3f m_localTirePos[TIRE_MAX];
    clMatrix44f m_matrix;
    clCarConstructParam m_param;
    bool m_menu = false;
    int m_slotIndex = -1;
    std::unique_ptr<clPimpl> m_pimpl;
};
