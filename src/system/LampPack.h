// clLampPack: the lamp pattern a screen runs once per frame on the cabinet
// lamps (attract waves, menu and race button lamps, the ring lamps' fades).
// It only calls the steering driver's lamp operations; with no driver it still
// advances its phases and sends nothing.
#pragma once

#include <cstdint>

class clLampPack {
public:
    enum enType {
        TYPE_NONE = 0,
        TYPE_ATTRACT_A,
        TYPE_ATTRACT_B,
        TYPE_ATTRACT_C,
        TYPE_GAME_MENU,
        TYPE_GAME_RACE
    };

    clLampPack();
    ~clLampPack();
    void SetType(enType type);
    void Update();
    static void OffAllLamp();

    // Set by the screen: lamps to ask for, and lamps the pattern leaves alone.
    bool requestNitro = false, requestView = false, requestPinKey = false, requestSwitch3D = false;
    bool disableNitro = false, disableView = false, disablePinKey = false, disableSwitch3D = false;

private:
    void Reset();
    void UpdateAttractA();
    void UpdateAttractB();
    void UpdateAttractC();
    void UpdateGameMenu();
    void UpdateGameRace();
    void Send();

    int type = TYPE_NONE;
    uint8_t onMask = 0, blinkSet = 0;
    float ringTarget[3] = {};
    float ringStart[3] = {};
    float fade = 0;
    float phaseB = 0, phaseC1 = 0, phaseC2 = 0, phaseMenu = 0;
    int cycleCounter = 0;
    int lampCounters[5] = {};  // Nitro, View, PinKey, SheetKey, Switch3D
};
