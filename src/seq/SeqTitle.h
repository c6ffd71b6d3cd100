// The title: the attract screen on which a play starts. A 3D title model in
// a menu frame buffer over the 2D title layout (background, logo, the cabinet
// serial number, the linked-cabinet indicator), the credit display and the
// emergency notices, for ten seconds after the last coin; linked cabinets keep
// their attract loops in step, and a battle entered on another cabinet ends
// it with 23.
#pragma once

#include <memory>
#include <string>

#include "system/Fiber.h"

class clCreditConsole;
class clEmergency2d;
class clLampPack;
class clPixcamCapture;
class clSpriteAnime;
class clSpriteManager;

class clSeqTitleThread : public clFiber {
public:
    static constexpr int kSerialPlaces = 13;
    static const int img_link_id[4];
    static const int img_id[2];
    static const int img_sn_id[kSerialPlaces];
    static const int sn_val_arr[10];

    // One light as the render state takes it.
    struct stLight {
        float ambient[4], diffuse[4], specular[4];
        float position[4];
        float attenuation[3];  // constant, linear, quadratic
    };

    clSeqTitleThread();
    ~clSeqTitleThread() override;
    void Run(void*);
    void Yield();
    void Draw() override;

    void InitTitleAnime();
    void InitLinkedAnime();
    void UpdateLinkedAnime();
    // Both lights from the lighting table: white and unpositioned when its
    // line and column are there, else black from (0, 0, 1, 0).
    static void LightInit(stLight* lights);

    // The image shown at each serial place for a serial number; -1 where the
    // layout keeps its own image.
    static void SerialImages(const std::string& serial, int* images);
    // The title's two values from the sequence table: hold frames and the
    // fade-in time clamped to 0..1 (0 and 0 when missing).
    static void ReadParam(int* holdFrames, float* fadeTime);

    // The link indicator's picture index for a count of found cabinets (this
    // one included): count - 1 within 0..3.
    static int LinkImageIndex(int found);
    // The console's credit lines: coins left over and plays paid (0 and 0
    // for a cost of 0 or below).
    static void ConsoleCredit(int coins, int cost, int* inserted, int* playable);

    float GetFadeTime() const { return m_fadeTime; }
    int GetHoldFrames() const;
    int GetLinkImageIndex() const;
    int GetTitleTimer() const { return m_titleTimer; }
    bool IsChallengerSeen() const { return m_challenger; }

    struct stPimpl;

private:
    bool BattleEntryCheck();
    void CopyIdleCabinetIds(bool* othersInSync);
    bool FadeWait(int* counter);

    float m_fadeTime = 0.0f;
    std::unique_ptr<stPimpl> m_pimpl;
    std::unique_ptr<clCreditConsole> m_credit;
    std::unique_ptr<clEmergency2d> m_emergency;
    std::unique_ptr<clSpriteManager> m_sprites;
    std::unique_ptr<clLampPack> m_lamps;
    int m_titleTimer = 0;
    int m_lastCoin = 0;
    int m_lowestIdle = 10;
    std::unique_ptr<clPixcamCapture> m_capture;
    bool m_challenger = false;
};

int SeqTitle();
