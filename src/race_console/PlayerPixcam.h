// clPlayerPixcam: the player's photo in its frame. A gain of places springs
// the panel towards the viewer and throws sparks from a fixed pool of 60; a
// loss sinks it back.
#pragma once

#include <memory>

#include "common/SpriteAnime.h"

class clPlayerPixcam {
public:
    class clPlayerPixcamParticle {
    public:
        struct stObject {
            float age, x, y, vx, vy, damping, phase, phaseSpeed, scale, scaleSpeed, alpha, alphaStep;
            bool Live() const { return alpha > 0 && scale > 0; }
        };
        static constexpr int kObjectNum = 60;

        clPlayerPixcamParticle();
        ~clPlayerPixcamParticle();
        clPlayerPixcamParticle(const clPlayerPixcamParticle&) = delete;
        clPlayerPixcamParticle& operator=(const clPlayerPixcamParticle&) = delete;

        void UpRank(int);
        void DownRank(int) { emitTime = 0; }
        void CreateParticle(int n);
        void Update();
        void Draw() const;
        int LiveCount() const;

        float emitTime = 0;
        stObject objects[kObjectNum];
    };

    explicit clPlayerPixcam(int position);
    ~clPlayerPixcam();
    clPlayerPixcam(const clPlayerPixcam&) = delete;
    clPlayerPixcam& operator=(const clPlayerPixcam&) = delete;

    void UpRank(int);
    void DownRank(int);
    void Goal() { anime->setAnime(5, 180, 20, 1); }
    void ReadyReplaceImage(int) {}
    void ReplaceRankImage(int, int) {}
    void SetAnime(ANM mode, int start, int count) { anime->setAnime(mode, start, count, 1); }
    void Update();
    void Draw();

    std::unique_ptr<clSpriteAnime> anime;
    std::unique_ptr<clPlayerPixcamParticle> particles;
    int depthSteps = 0;
    float depth = 0;
    float depthStep = 0;
    int frameImage = 1;  // the chosen photo frame's picture, 1 = none
    int skillGrade = 0;
};
