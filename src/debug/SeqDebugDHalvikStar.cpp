/*
 * A test screen that plays the star effect through a step machine. In each frame Run calls Frame,
 * which prints the state, reads the buttons and moves the step, and then updates the star and,
 * outside the menu, the title; Draw shows both over a chosen background. The menu rows edit the
 * counts, the move frames and the background, while the first row starts a run: music readied and
 * started, effect set up, start requested, its end awaited. A button press then leads back to the
 * menu with the settings kept.
 */
#include "debug/SeqDebugDHalvikStar.h"

#include "audio/SNDApi.h"
#include "common/Fader.h"
#include "common/SpriteAnime.h"
#include "debug/DebugScreen.h"
#include "graphics/GL.h"
#include "race_console/star/NewDrawStar.h"
#include "system/Console.h"
#include "system/Graphics.h"

using namespace nsDebugScreen;

namespace {

constexpr int kTitleAnime = 20;  // cp_finish_star_title.anm
constexpr int kModeOnce = 4;
constexpr int kWhite = 0;
constexpr int kMusic = 10;
constexpr int kHelp = 80;  // the help texts' column

// A held button's repeat pulse; the keyboard gives none, so its press counts as one.
bool Pulse(int bits) { return Repeat(bits) || Trigger(bits); }

}  // namespace

const char* clSeqDebugDHalvikStarThread::StepName(int step) {
    static const char* const kNames[10] = {"input", "input data", "set",     "init",        "ready",
                                           "wait",  "play",       "playing", "finish wait", "end"};
    return step >= 0 && step < 10 ? kNames[step] : "";
}

int clSeqDebugDHalvikStarThread::GainedOf(int index) {
    // The index is clamped first, so -1 gives 0 and 9 gives 10. Index and count agree up to 5;
    // index 6 jumps to 10.
    static const int kGained[7] = {0, 1, 2, 3, 4, 5, 10};
    return kGained[index < 0 ? 0 : (index > 6 ? 6 : index)];
}

clSeqDebugDHalvikStarThread::clSeqDebugDHalvikStarThread()
    : m_star(new clNewDrawStar), m_p(new stPimpl), m_title(new clSpriteAnime) {
    m_title->setAnime(kTitleAnime, kModeOnce, 0, 0, 1);
    m_title->setLayer(nsSpriteLayer::LAYER_CENTER);
    m_title->loadSprite();
}

clSeqDebugDHalvikStarThread::~clSeqDebugDHalvikStarThread() {
    // The clear colour is GL state that outlives this screen, so the chosen background must not be
    // left in it.
    glClearColor(0, 0, 0, 0);
    m_title->freeSprite();
}

void clSeqDebugDHalvikStarThread::Frame() {
    stPimpl& p = *m_p;
    clConsole::Print(2, 2, kWhite, "Step [ %s ]", StepName(p.step));
    clConsole::Print(2, 3, kWhite, "Star Count [ %d ]", p.held);
    clConsole::Print(2, 4, kWhite, "Star Get Count [ %d ]", p.gained);
    clConsole::Print(2, 5, kWhite, "Move Frame [ %d ]", m_move_frames);
    const char* mark[3] = {" ", " ", " "};
    // 1, 2 and 3 mark R, G and B; 0 means the colour row is not being edited and leaves all three
    // blank.
    if (m_colour_cursor >= 1 && m_colour_cursor <= 3) mark[m_colour_cursor - 1] = ">";
    clConsole::Print(2, 6, kWhite, "Back Color %sR:[ %d ] %sG:[ %d ] %sB:[ %d ]", mark[0], m_colour[0],
                     mark[1], m_colour[1], mark[2], m_colour[2]);
    clConsole::Print(0, m_cursor + 2, kWhite, ">");

    switch (p.step) {
        case STEP_INPUT:
            clConsole::Print(kHelp, 1, kWhite, "MARU: MENU");
            if (Trigger(BUTTON_DECIDE)) {
                // Row 0 starts a run at once; the other rows open their value for editing. The
                // colour row begins on R, as its cursor is 0 outside editing.
                p.step = m_cursor == 0 ? STEP_SET : STEP_INPUT_DATA;
                if (m_cursor == 4) m_colour_cursor = 1;
            } else if (Pulse(BUTTON_UP)) {
                m_cursor = m_cursor > 0 ? m_cursor - 1 : 0;
            } else if (Pulse(BUTTON_DOWN)) {
                m_cursor = m_cursor < 4 ? m_cursor + 1 : 4;
            }
            return;
        case STEP_INPUT_DATA: {
            clConsole::Print(kHelp, 1, kWhite, "BATU: EXIT");
            // Leaves with the edits kept, because each one was applied in the frame of its button
            // press.
            if (Trigger(BUTTON_BACK)) {
                m_colour_cursor = 0;
                p.step = STEP_INPUT;
                return;
            }
            clConsole::Print(kHelp, 2, kWhite, m_cursor == 0 ? "MARU: START" : "MARU: EXIT");
            const bool decide = Trigger(BUTTON_DECIDE);
            switch (m_cursor) {
                case 0:
                    if (decide) p.step = STEP_SET;
                    break;
                // The chain applies one change per frame, the larger steps first: with the 1000
                // and the 1 button pulsing together only the 1000 counts.
                case 1:
                    if (decide)
                        p.step = STEP_INPUT;
                    else if (Pulse(BUTTON_SHARP))
                        p.held += 1000;
                    else if (Pulse(BUTTON_A))
                        p.held -= 1000;
                    else if (Pulse(BUTTON_LEFT))
                        p.held += 100;
                    else if (Pulse(BUTTON_RIGHT))
                        p.held -= 100;
                    else if (Pulse(BUTTON_UP))
                        p.held += 1;
                    else if (Pulse(BUTTON_DOWN))
                        p.held -= 1;
                    break;
                case 2:
                    if (decide)
                        p.step = STEP_INPUT;
                    else if (Pulse(BUTTON_UP))
                        ++p.index;
                    else if (Pulse(BUTTON_DOWN))
                        --p.index;
                    break;
                case 3:
                    if (decide)
                        p.step = STEP_INPUT;
                    else if (Pulse(BUTTON_UP))
                        ++m_move_frames;
                    else if (Pulse(BUTTON_DOWN))
                        --m_move_frames;
                    break;
                default:
                    if (decide) {
                        m_colour_cursor = 0;
                        p.step = STEP_INPUT;
                        break;
                    }
                    // Choosing a channel and changing it are separate chains, so both can happen
                    // in one frame; the change then goes to the newly chosen channel.
                    if (Pulse(BUTTON_LEFT))
                        --m_colour_cursor;
                    else if (Pulse(BUTTON_RIGHT))
                        ++m_colour_cursor;
                    // Wraps R to B and B to R, and keeps the index into m_colour within 0..2.
                    if (m_colour_cursor < 1) m_colour_cursor = 3;
                    if (m_colour_cursor > 3) m_colour_cursor = 1;
                    // uint8_t arithmetic wraps within 0..255.
                    if (Pulse(BUTTON_UP))
                        ++m_colour[m_colour_cursor - 1];
                    else if (Pulse(BUTTON_DOWN))
                        --m_colour[m_colour_cursor - 1];
                    break;
            }
            if (m_move_frames < 0) m_move_frames = 1;
            // Clamped in the same frame as the edit, so holding a button at the limit builds up no
            // excess to undo. For the held count, 9500 + 1000 becomes 9999. The gained count
            // follows from the clamped index.
            p.index = p.index < 0 ? 0 : (p.index > 6 ? 6 : p.index);
            p.gained = GainedOf(p.index);
            p.held = p.held < 0 ? 0 : (p.held > 9999 ? 9999 : p.held);
            return;
        }
        case STEP_SET:
            // The flag spreads this step over two frames: the first visit starts the fade and
            // readies the music, the second goes on. Clearing it there lets the next run begin
            // with the first half again.
            if (!m_go_pending) {
                clGraphics* g = clGraphics::getInstance();
                if (clFader* f = g ? g->getFader() : nullptr) f->setFade(0, 1, 0.5f, true);
                nsAudio::SNDStreamReady(kMusic, nsAudio::SND_READY_WAIT);
                m_go_pending = true;
                return;  // one frame between ready and go
            }
            m_go_pending = false;
            nsAudio::SNDStreamGo(0);
            m_title->setAnime(kModeOnce, 0, 120, 1);
            // END leads back to the menu without leaving Run, so the counters of an earlier run
            // must be cleared here.
            m_wait = m_play = m_finish = 0;
            p.step = STEP_INIT;
            [[fallthrough]];  // init runs in the same frame
        case STEP_INIT:
            m_star->moveFrames = m_move_frames;
            // The gained count is refreshed only in the input data step; a start straight from the
            // menu uses the stored one.
            m_star->setup(static_cast<unsigned>(p.gained), static_cast<unsigned>(p.held));
            p.step = STEP_READY;
            return;
        case STEP_READY:
            // Run updates the star after Frame, so a state reached in that update is seen here one
            // frame later.
            if (m_star->state != 2) return;
            p.step = STEP_WAIT;
            [[fallthrough]];
        case STEP_WAIT:
            // The frame that leaves READY counts as the first, so the start is requested 99 frames
            // after it.
            if (++m_wait < 100) return;
            m_star->startRequested = true;
            p.step = STEP_PLAYING;  // "play" passes within the frame
            [[fallthrough]];
        case STEP_PLAY:
        case STEP_PLAYING:
            // Both steps share this code, so PLAY turns into PLAYING on its first frame.
            p.step = STEP_PLAYING;
            if (m_star->state == 10) p.step = STEP_FINISH_WAIT;
            // The count goes up whether or not the button is held; skipping works from the 51st
            // frame. It moves only the step on, and the star keeps being updated.
            if (++m_play > 50 && Button(BUTTON_SKIP)) p.step = STEP_FINISH_WAIT;
            return;
        case STEP_FINISH_WAIT:
            // Leaves on the 121st visit, giving the effect time to stand before the screen waits
            // for a button.
            if (++m_finish > 120) p.step = STEP_END;
            return;
        case STEP_END:
            // The return keeps this press from also choosing a menu row in the same frame.
            if (Trigger(BUTTON_DECIDE)) p.step = STEP_INPUT;
            return;
        default:
            return;
    }
}

void clSeqDebugDHalvikStarThread::Run(void*) {
    m_colour_cursor = 0;
    m_wait = m_play = m_finish = 0;
    for (;;) {
        Frame();
        m_star->update();
        // The step is read after Frame may have changed it, so the title already advances in the
        // frame that leaves the menu.
        if (m_p->step != STEP_INPUT) m_title->update();
        Yield();
    }
}

void clSeqDebugDHalvikStarThread::Draw() {
    clConsole::Print(0, 1, kWhite, "---- Star Test ----");
    // Maps 0..255 to 0..1, so 51 gives 0.2. The call only stores the colour; the next glClear of
    // the colour buffer uses it.
    glClearColor(m_colour[0] / 255.0f, m_colour[1] / 255.0f, m_colour[2] / 255.0f, 0);
    m_star->draw();
    m_title->draw(false);
}

int SeqDebugDHalvikStar() { return nsDebugScreen::Run<clSeqDebugDHalvikStarThread>(); }
