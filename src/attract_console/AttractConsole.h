// clAttractConsole: the 2D overlays the replayed attract demo carries besides
// the race console. Its widgets are never drawn; what counts is the images
// and clips they keep loaded, the music fade time read from
// "data/csv/attract/attract2d.csv" and the voice check of Update.
#pragma once

#include <memory>

#include "seq/util/menu/common/2DAnimeBase.h"

// The title background (clip 7) with the attract background variant's picture.
class clAttractMovie2 : public cl2DAnimeBase {
public:
    static constexpr int kImages[2] = {803, 384};  // London, San Francisco
    clAttractMovie2();
    ~clAttractMovie2() override;
    void Update() override;
    void Draw() override;
};

// A rival icon (clip 5) drawn through its own sprite manager.
class clAttractIcon : public cl2DAnimeBase {
public:
    clAttractIcon();
    ~clAttractIcon() override;
    void Update() override;
    void Draw() override;
    bool visible = false;  // set by the demo's icon placement
};

// The title letters (clip 15).
class clAttractProductAnime : public cl2DAnimeBase {
public:
    clAttractProductAnime();
    ~clAttractProductAnime() override;
    void Update() override;
    void Draw() override;
};

// The photo movie (clip 4) with one of eight photo sets; nothing creates it.
class clAttractMovie1 : public cl2DAnimeBase {
public:
    clAttractMovie1();
    ~clAttractMovie1() override;
    void Update() override;
    void Draw() override;
    int photoSet() const { return m_set; }

private:
    int m_set = 0;
};

class clAttractConsole {
public:
    static constexpr const char* kCsvPath = "data/csv/attract/attract2d.csv";
    static constexpr int kVoiceOneshot = 115;

    clAttractConsole();
    ~clAttractConsole();
    clAttractConsole(const clAttractConsole&) = delete;
    clAttractConsole& operator=(const clAttractConsole&) = delete;

    void Update();
    void Draw() {}
    float GetBGMFadeTime() const { return bgmFadeTime; }  // milliseconds
    int GetBGMFadeFrame() const { return bgmFadeFrame; }
    // Restarts the title background over 200 frames, playing once.
    void PlayMovie2();

    float bgmFadeTime = 1000.0f;
    int bgmFadeFrame = 0;
    int voiceFramePlayed = 0;
    int seFrames[7] = {};
    int voiceFrames[4] = {};
    std::unique_ptr<clAttractIcon> icons[2];
    std::unique_ptr<clAttractProductAnime> productAnime;
    std::unique_ptr<clAttractMovie2> movie2;

private:
    void ReadCsv();
};
