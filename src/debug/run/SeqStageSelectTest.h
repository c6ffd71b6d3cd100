// The stand-alone course-select test: the four courses on the city map,
// chosen with the menu cursor input or the keyboard's arrows (London and San
// Francisco are the ends), each with its own picture, silhouette, name and
// icons; the decision writes the course into the game.
#pragma once

#include <memory>

#include "system/Fiber.h"

class clSeqStageSelectTestThread : public clFiber {
public:
    static constexpr int kCourseNum = 4;
    struct stCourse {
        const char* name;
        int picture, silhouette, title, marker, large, small, id, voice;
    };
    static const stCourse Courses[kCourseNum];

    clSeqStageSelectTestThread();
    ~clSeqStageSelectTestThread() override;
    void Run(void*);
    void Draw() override;
    // The animations step one frame, then the fiber yields.
    void Yield();

    void InitStageAnime();
    void UpdateStageAnime();
    void DrawStageAnime();
    void ChangeStage(int from, int to);
    void DecideStage();

    int Selected() const;
    bool Changing() const;

    struct stPimpl;

private:
    void WaitBound(int slot);
    std::unique_ptr<stPimpl> m_p;
};

int SeqStageSelectTest();
