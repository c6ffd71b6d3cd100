/*
 * Shows four courses as nine sprite animations, lets the player step between them and writes the
 * decided one into the game. Run picks the frame ranges to play and waits for them, the class's
 * own Yield advances all animations once per wait, and the first Draw sets the sprites up. The
 * selected index and the changing flag tie these together: while a change plays, no input is
 * taken. After decide, the markers play out and the screen fades before the result is set to zero.
 */
#include "debug/run/SeqStageSelectTest.h"

#include "audio/SNDApi.h"
#include "common/Fader.h"
#include "common/ImageResourceManager.h"
#include "common/SpriteAnime.h"
#include "debug/DebugScreen.h"
#include "game/Game.h"
#include "system/Graphics.h"
#include "system/InputDevice.h"
#include "system/MenuInput.h"

namespace {

// Order shared by kFiles and the anime array. The four markers use one file in four slots, so
// MARKER0 plus a course's index in Courses is its marker.
enum { PICTURE, MASK, SILHOUETTE, NAME, MAP, MARKER0, SLOT_NUM = MARKER0 + 4 };
constexpr int kFiles[SLOT_NUM] = {58, 59, 56, 60, 55, 61, 61, 61, 61};
constexpr ANM kOnceHide = ANM(2), kOnce = ANM(4), kLoop = ANM(6), kBackwards = ANM(132);
// The images the generated files carry in each role (the game's course
// select replaces the same ones): picture, silhouette, names (old, new),
// the markers' small and large icons.
constexpr int kPictureImage = 1057, kSilhouetteImage = 1673, kNameFromImage = 921, kNameToImage = 444,
              kSmallIconImage = 1158, kLargeIconImage = 1157;
constexpr int kLeftCursor = 431, kRightCursor = 432, kBlankImage = 1;
constexpr int kStartCourse = 1;  // Chicago

// Null without graphics, so each caller tests it before use.
clFader* Fader() {
    clGraphics* g = clGraphics::getInstance();
    return g ? g->getFader() : nullptr;
}

void MenuEnable(bool on) {
    if (clMenuInput* m = clMenuInput::getInstance()) m->setEnable(on);
}

void Oneshot(int id) { nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(id)); }

// The menu cursor follows the wheel and the pad's stick, which the keyboard
// has not: its arrows step the choice as on every other developer screen.
int KeyboardMove() {
    const clInputDevice* in = clInputDevice::getInstance();
    if (!in) return 0;
    if (in->getTrigger(nsDebugScreen::BUTTON_RIGHT, clInputDevice::DEVICE_KEY)) return 1;
    if (in->getTrigger(nsDebugScreen::BUTTON_LEFT, clInputDevice::DEVICE_KEY)) return -1;
    return 0;
}

}  // namespace

// In screen order from left to right. The selection is an index into this table, while id is the
// number the game uses: New York has index 2 but id 4.
const clSeqStageSelectTestThread::stCourse clSeqStageSelectTestThread::Courses[kCourseNum] = {
    {"London", 920, 1597, 847, 82, 1055, 1056, 2, 154},
    {"Chicago", 1057, 1673, 921, 83, 1157, 1158, 1, 153},
    {"New York", 507, 1058, 444, 84, 593, 595, 4, 151},
    {"San Francisco", 508, 1059, 445, 85, 594, 596, 3, 152},
};

// selected stays within 0..3, ready turns true at the first Draw, and changing holds from
// ChangeStage until the new marker has played in.
struct clSeqStageSelectTestThread::stPimpl {
    clSpriteAnime anime[SLOT_NUM];
    int selected = kStartCourse;
    bool ready = false;
    bool changing = false;
};

clSeqStageSelectTestThread::clSeqStageSelectTestThread() : m_p(std::make_unique<stPimpl>()) {
    if (clFader* f = Fader()) f->setFade(0, 1, 0, true);
}

clSeqStageSelectTestThread::~clSeqStageSelectTestThread() {
    // Sets the fader as the constructor did, because Run ends with it faded the other way.
    if (clFader* f = Fader()) f->setFade(0, 1, 0, true);
    for (clSpriteAnime& a : m_p->anime) a.freeSprite();
}

int clSeqStageSelectTestThread::Selected() const { return m_p->selected; }
bool clSeqStageSelectTestThread::Changing() const { return m_p->changing; }

void clSeqStageSelectTestThread::InitStageAnime() {
    clSpriteAnime* a = m_p->anime;
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) {
        // Images of all courses are loaded up front, since ChangeStage can swap in any of them
        // while the screen runs.
        for (int stCourse::*field : {&stCourse::silhouette, &stCourse::picture, &stCourse::title, &stCourse::marker,
                                     &stCourse::large, &stCourse::small})
            for (const stCourse& c : Courses) images->load(c.*field, false);
    }
    a[PICTURE].setAnime(kFiles[PICTURE], kOnce, 0, 60, 1);
    a[PICTURE].setAnimeSkipFrame(false);
    a[MASK].setAnime(kFiles[MASK], kOnceHide, 0, 0, 1);
    a[SILHOUETTE].setAnime(kFiles[SILHOUETTE], kOnce, 0, 60, 1);
    a[NAME].setAnime(kFiles[NAME], kOnce, 0, 61, 1);
    a[MAP].setAnime(kFiles[MAP], kOnceHide, 0, 0, 1);
    for (int i = 0; i < 4; ++i) a[MARKER0 + i].setAnime(kFiles[MARKER0 + i], kOnceHide, 0, 0, 1);
    const stCourse& start = Courses[m_p->selected];
    a[PICTURE].setImageReplace(kPictureImage, start.picture);
    a[SILHOUETTE].setImageReplace(kSilhouetteImage, start.silhouette);
    a[NAME].setImageReplace(kNameFromImage, start.title);
    a[NAME].setImageReplace(kNameToImage, start.title);
    for (int i = 0; i < 4; ++i) {
        // The map takes a whole marker animation in place of each course's image. The icons inside
        // the marker file are then replaced per course, which is how one file serves all four.
        a[MAP].setImageReplace(Courses[i].marker, &a[MARKER0 + i]);
        a[MARKER0 + i].setImageReplace(kSmallIconImage, Courses[i].small);
        a[MARKER0 + i].setImageReplace(kLargeIconImage, Courses[i].large);
    }
    // The first course has nothing to its left and the last nothing to its right, so those cursor
    // arrows are blanked.
    a[MARKER0].setImageReplace(kLeftCursor, kBlankImage);
    a[MARKER0 + 3].setImageReplace(kRightCursor, kBlankImage);
    for (clSpriteAnime& s : m_p->anime) s.loadSprite();
}

void clSeqStageSelectTestThread::UpdateStageAnime() {
    for (clSpriteAnime& a : m_p->anime) a.update();
}

void clSeqStageSelectTestThread::DrawStageAnime() {
    clSpriteAnime* a = m_p->anime;
    for (int s : {PICTURE, MASK, SILHOUETTE, NAME, MAP}) a[s].draw(false);
    for (int i = 0; i < 4; ++i) {
        // The selected marker gets a depth of its own, apart from the one the other three share.
        a[MARKER0 + i].setZ(i == m_p->selected ? -0.008f : -0.007f);
        a[MARKER0 + i].draw(false);
    }
}

void clSeqStageSelectTestThread::Draw() {
    if (!m_p->ready) {
        InitStageAnime();
        m_p->ready = true;
    }
    clGame::DrawPrint(30, 30, "Seq Stage Select Test", 6, 0);
    DrawStageAnime();
}

// Hides the fiber's Yield so that every wait in this class also advances the animations; calling
// the base version directly would hold them still for that frame.
void clSeqStageSelectTestThread::Yield() {
    UpdateStageAnime();
    clFiber::Yield();
}

void clSeqStageSelectTestThread::WaitBound(int slot) {
    // A file that cannot play ends its part at once.
    while (!m_p->anime[slot].isBound() && m_p->anime[slot]) Yield();
}

// Expects neighbouring courses, as Run moves by one. Their lower index picks the stretch of the
// map in both directions: 1 to 2 plays 13 frames from 20 * 1 + 92 = 112, and 2 to 1 plays
// backwards from 20 * 1 + 91 = 111.
void clSeqStageSelectTestThread::ChangeStage(int from, int to) {
    clSpriteAnime* a = m_p->anime;
    const bool right = from < to;
    if (right) {
        a[SILHOUETTE].setAnime(kOnce, 121, 10, 1);
        a[MAP].setAnime(kOnce, 20 * from + 92, 13, 1);
    } else {
        a[SILHOUETTE].setAnime(kBackwards, 128, 10, 1);
        a[MAP].setAnime(kBackwards, 20 * to + 91, 13, 1);
    }
    a[NAME].setAnime(kOnce, 121, 10, 1);
    a[MASK].setAnime(kOnce, 0, 11, 1);
    a[MARKER0 + from].setAnime(kOnce, 195, 16, 1);
    a[MARKER0 + to].setAnime(kOnce, 60, 16, 1);
    a[PICTURE].setImageReplace(kPictureImage, Courses[to].picture);
    a[SILHOUETTE].setImageReplace(kSilhouetteImage, Courses[to].silhouette);
    // The name animation carries two images, so it needs the title being left as well as the new
    // one.
    a[NAME].setImageReplace(kNameFromImage, Courses[from].title);
    a[NAME].setImageReplace(kNameToImage, Courses[to].title);
    Oneshot(2);
    m_p->changing = true;
}

void clSeqStageSelectTestThread::DecideStage() {
    clSpriteAnime* a = m_p->anime;
    MenuEnable(false);
    a[MASK].setAnime(kOnce, 0, 11, 1);
    // The chosen marker plays 40 frames and the others 14, so Run need only wait for the chosen
    // one.
    for (int i = 0; i < 4; ++i) {
        if (i == m_p->selected)
            a[MARKER0 + i].setAnime(kOnce, 245, 40, 1);
        else
            a[MARKER0 + i].setAnime(kOnce, 221, 14, 1);
    }
    Oneshot(3);
    const stCourse& c = Courses[m_p->selected];
    Oneshot(c.voice);
    // The id is checked before the cast, and the course is stored before the fade begins.
    if (c.id >= 1 && c.id <= 4)
        if (clGame* game = clGame::getInstance()) game->m_course = static_cast<enGameCourseId>(c.id);
}

void clSeqStageSelectTestThread::Run(void*) {
    stPimpl& s = *m_p;
    clSpriteAnime* a = s.anime;
    // Gives the first Draw a frame to set up the sprites; its setup would otherwise overwrite the
    // map and marker animations started below.
    Yield();
    Oneshot(150);
    a[MAP].setAnime(kOnce, 0, 60, 1);
    for (int i = 0; i < 4; ++i) a[MARKER0 + i].setAnime(kOnce, 0, 60, 1);
    WaitBound(SILHOUETTE);
    a[MARKER0 + s.selected].setAnime(kOnce, 60, 16, 1);
    a[PICTURE].setAnime(kLoop, 60, 0, 1);
    WaitBound(MARKER0 + s.selected);
    // The marker's entry plays 16 frames from 60, so it ends on 75, where this loop begins.
    a[MARKER0 + s.selected].setAnime(kLoop, 75, 120, 1);
    MenuEnable(true);

    for (;;) {
        const int before = s.selected;
        if (!s.changing) {
            if (nsDebugScreen::Trigger(nsDebugScreen::BUTTON_DECIDE)) break;
            const clMenuInput* in = clMenuInput::getInstance();
            int move = in ? in->getMoveCursor() : 0;
            // The keyboard is asked only when the menu cursor did not move, so one frame never
            // steps twice.
            if (move == 0) move = KeyboardMove();
            if (move > 0) ++s.selected;
            if (move < 0) --s.selected;
        }
        // Clamped before the comparison with before, so a push past either end leaves the
        // selection equal and starts no change.
        if (s.selected < 0) s.selected = 0;
        if (s.selected > kCourseNum - 1) s.selected = kCourseNum - 1;
        clSpriteAnime& marker = a[MARKER0 + s.selected];
        // During a change the selection is the arriving marker. A marker that cannot play also
        // ends the change, or input would stay blocked.
        if (s.changing && (marker.isBound() || !marker)) {
            marker.setAnime(kLoop, 75, 120, 1);
            s.changing = false;
        }
        // Comes after the test above, so a change just started is not judged until the animations
        // have advanced once.
        if (s.selected != before) ChangeStage(before, s.selected);
        Yield();
    }
    DecideStage();
    WaitBound(MARKER0 + s.selected);
    if (clFader* f = Fader()) f->setFade(1, 0, 0.5f, true);
    // The fader is fetched anew each frame, and without one the wait ends at once.
    while (const clFader* f = Fader()) {
        if (f->getFade() == f->getTarget()) break;
        Yield();
    }
    nsDebugScreen::SetResultZero();
}

int SeqStageSelectTest() { return nsDebugScreen::Start<clSeqStageSelectTestThread>(); }
