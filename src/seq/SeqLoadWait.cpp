/*
 * Runs two small sequences. One plays an animation while the fader comes up and then asks for
 * sequence 0; the other holds the error panel on screen until test mode is entered. Both entry
 * functions return 0 when there is no application.
 */
#include "seq/SeqLoadWait.h"

#include "common/Fader.h"
#include "common/SpriteAnime.h"
#include "system/Application.h"
#include "system/DrawError.h"
#include "system/Graphics.h"

namespace {

clFader* Fader() {
    const clGraphics* g = clGraphics::getInstance();
    return g ? g->getFader() : nullptr;
}

}  // namespace

clSeqLoadWaitThread::clSeqLoadWaitThread() : m_anime(new clSpriteAnime(nullptr)) {
    m_anime->setAnime(138, 1, 0, 0, 1);
    m_anime->loadSprite();
}

clSeqLoadWaitThread::~clSeqLoadWaitThread() {
    m_anime->freeSprite();
    // Completes the fade at once, even if the thread is destroyed partway through it.
    if (clFader* f = Fader()) f->setFade(0, 1, 0, true);
}

void clSeqLoadWaitThread::Yield() {
    m_anime->update();
    clFiber::Yield();
}

void clSeqLoadWaitThread::Run(void*) {
    clFader* fader = Fader();
    if (fader) fader->setFade(0, 1, 0.1f, true);
    while (fader && fader->getFade() != fader->getTarget()) Yield();
    // Gives the screen at least one frame when there is no fader and the wait above is skipped.
    Yield();
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

void clSeqLoadWaitThread::Draw() { m_anime->draw(false); }

// Element 1 counts the pictures drawn; Draw raises it and Run clears it on leaving.
clSeqErrorModeThread::clSeqErrorModeThread() : m_pimpl(new int[2]{0, 0}) {}
clSeqErrorModeThread::~clSeqErrorModeThread() = default;

void clSeqErrorModeThread::Run(void*) {
    clApplication* app = clApplication::getInstance();
    while (!app || !app->m_test_mode) {
        if (clDrawError* panel = clDrawError::getInstance()) {
            // Set again on each pass, so the panel comes back if something else hides it.
            panel->m_disp = true;
            panel->update();
        }
        Yield();
    }
    m_pimpl[1] = 0;
    if (clDrawError* panel = clDrawError::getInstance()) panel->m_disp = false;
    // The loop above ends only with a non-null app, so no test is needed here.
    app->m_error_mode = false;
    app->m_next_seq = 0;
}

void clSeqErrorModeThread::Draw() {
    if (clDrawError* panel = clDrawError::getInstance()) panel->draw();
    // From the third frame on the panel stays over the last picture.
    const clApplication* app = clApplication::getInstance();
    // Counts the first view only, so a picture drawn in several views adds one.
    if (!app || app->IsFirstDrawView()) ++m_pimpl[1];
    if (m_pimpl[1] > 2)
        if (clGraphics* g = clGraphics::getInstance()) g->stoppedBuffer(true);
}

int SeqLoadWait() {
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    return app->RunSequence<clSeqLoadWaitThread>();
}

int SeqErrorModeThread() {
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    return app->RunSequence<clSeqErrorModeThread>();
}
