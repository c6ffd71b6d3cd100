// clCoinPeers: the coin unit's calls into the sound layer, the application's
// coin-heard flag, the game's scene and the operator's bookkeeping. The default
// reads the scene through the game object's hook and counts and saves through clTestMode when they
// exist; sound and the coin-heard flag wait for their areas. Tests install a
// recorder.
#pragma once

class clCoinPeers {
public:
    virtual ~clCoinPeers() = default;

    // nsAudio.
    // The game's sound layer (silent until it starts).
    virtual void SNDOneshotPlay(int id);
    virtual bool SNDIsPlayCoinZeroVolume();
    // clApplication: a coin was heard during the attract scenes.
    virtual void SetCoinInAttract() {}
    // clGame: the current scene number, 0 without a game object.
    virtual int GetSceneNumber();
    // clTestMode: the bookkeeping's totals and the coin file.
    virtual void AddBookKeepingCoin(int count);
    virtual void AddBookKeepingService(int count);
    virtual void SaveCoin();

    static clCoinPeers& get();
    // Null restores the default.
    static void set(clCoinPeers* peers);
};
