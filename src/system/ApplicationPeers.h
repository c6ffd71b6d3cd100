// clApplicationPeers: what the frame loop asks of the game object, the coin
// counter, the sound layer, the operator store, the fader, the steering drive
// and the link. Each question goes through this one table so that a subsystem
// that joins later is wired in one place; until then the default answers are
// those of a cabinet without that part (no coin, no game, scene 0). Tests
// install a table of their own to script the neighbours.
#pragma once

#include <string>

class clApplicationPeers {
public:
    virtual ~clApplicationPeers();

    // The installed table, or the default one. The caller keeps an installed
    // table alive; null restores the default.
    static clApplicationPeers& get();
    static void set(clApplicationPeers* peers);

    // --- game object (the default answers from the game object when it exists) ---
    virtual bool hasGame() const;
    virtual int getScene() const;
    virtual int getMode() const;
    virtual int getClearMode() const;
    virtual void setClearMode(int mode) { m_clear_mode = mode; }
    virtual int getLinkIndex() const;
    // The game's link-group agreement flag.
    virtual bool isBattleEntryPermit() const;
    virtual bool getMember(int j) const;
    virtual void setMember(int j, bool on);
    // The game's coin-start flag; clearTitleCredit clears its first-attract flag.
    virtual bool isAttractFlag() const;
    virtual void clearTitleCredit();
    virtual void clearBattleFlag();
    virtual void gameUpdate();
    virtual void gameDraw();
    virtual void clearAll(int mode, int course);
    virtual void updateNewPinCode();

    // --- coin counter (the default is the cabinet's coin unit when it exists) ---
    virtual bool hasCoin() const;
    virtual int getCoin() const;
    virtual int getCost() const;
    virtual bool isFreePlay() const;
    virtual bool enoughCoin();
    virtual void setcheckCoinFlag(bool on);
    virtual void coinUpdate();
    virtual int getCoinError() const;  // 0 none, 1 fault 1, 2 fault 3
    virtual bool getServiceError() const;
    virtual void addCoin(int n);
    virtual void addService(int n);
    virtual bool isCoinTestOrBootMode() const;

    // --- sound layer (the default is the game's sound layer, silent until it starts) ---
    virtual void audioUpdate();
    virtual void envSoundUpdate();
    virtual void streamStop();
    virtual void oneshotPlay(int id);
    virtual void oneshotStop(int id);
    virtual void setAttractVolume(int volume, bool attract);
    virtual bool isPlayCoinZeroVolume() const;

    // --- operator store (the default reads the store when it exists) ---
    virtual bool isSteeringPower() const;
    virtual bool isEffect3D() const;
    virtual bool getExitRequest() const;
    virtual void setExitRequest(bool on);
    virtual int getAttractVolume() const;
    virtual void saveCoin();
    virtual void countCoin();
    virtual void countService();
    // The test-mode menu is up and no monitor test covers it.
    virtual bool isTestModeMenu() const;
    virtual bool isCameraOn() const;
    virtual bool isCameraAuto() const;
    virtual bool getCameraFailure() const;
    virtual void setCameraFailure(bool on);
    virtual int getLastLeftCredit() const;
    virtual int getLastServiceCredit() const;
    virtual int getLastUseCredit() const;
    // The power-on time count starts again from now.
    virtual void resetPowerOnStamps();

    // --- screen fader (the default is the presentation's fader) ---
    // `black` covers with black; 0 seconds sets the level at once.
    virtual void setFade(float from, float to, float seconds, bool black);
    virtual float getFade() const;

    // --- attract demo state ---
    // The attract state's start-ready flag and the reset of its loop count,
    // through the game hooks (false and nothing while none is installed).
    virtual bool isAttractStartReady() const;
    virtual void clearAttractLoop();

    // --- steering drive and camera ---
    virtual bool isIOBoardError() const;  // the JVS link is in error
    virtual bool hasKickback() const;
    virtual std::string getKickbackError() const;
    // The steering drive's presence word, status word and state value of the
    // I/O record; false while there is no drive.
    virtual bool readSteeringState(int* presence, int* status, int* state) const {
        (void)presence;
        (void)status;
        (void)state;
        return false;
    }
    virtual void cameraUpdate();
    virtual bool isCameraError() const { return false; }

    // --- player database ---
    // The default answers are the store's, through the game hooks.
    virtual bool hasGhostManager() const;
    virtual bool dumpGhostManager(const char* path);

    // --- link (the default forwards to the link object when it exists) ---
    virtual bool hasNet() const;
    virtual void netUpdate();
    virtual bool checkAgreeLinkGroupId() const;
    virtual bool CheckFound(int j) const;
    virtual bool isFound(int j) const;
    virtual bool isPlay(int j) const;
    virtual bool isSingle(int j) const;
    virtual bool isBattle(int j) const;
    virtual bool isBattleEntry(int j) const;
    virtual int getJoinState(int j) const;
    // A battle entry that never reaches the rules (clNet::isBattleEntryStalled
    // at the frame rate).
    virtual bool isBattleEntryStalled(int j) const;
    virtual bool isJoinState(int j, int state) const;
    virtual bool getConnectError(int j) const;
    virtual void setConnectError(bool on);
    virtual void setBattleEntry(bool on);
    virtual void setBattlePcbBitOld(int mask);
    // Leaves link play on this cabinet's own record (the clears of a coin
    // fault; `full` adds the attract live-camera, title and logo syncs).
    virtual void clearLinkPlay(bool full);

protected:
    int m_clear_mode = 0;
    bool m_member[4] = {};
    bool m_exit_request = false;
    bool m_camera_failure = false;
    float m_fade = 1.0f;
};
