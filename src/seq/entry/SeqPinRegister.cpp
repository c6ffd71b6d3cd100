/*
 * Lets a player choose a new PIN and claims it once neither the ghost store nor a linked cabinet
 * holds it. Run feeds the keypad and, on a confirm or a timeout, checks the digits in the store
 * and then through Offer, which sends them over the link and has nsPinOffer::Judge weigh the
 * answers frame by frame. A free PIN goes to Accept, which writes it to the own player entry. A
 * refused one leads to another try or to the end, depending on the time left and on whether the
 * extension has been used.
 */
#include "seq/entry/SeqPinRegister.h"

#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "network/Net.h"
#include "seq/entry/PinEntryCommon.h"
#include "seq/entry/PinPadScreen.h"
#include "seq/util/menu/pin_operation/Pin2DManager.h"
#include "seq/util/menu/pin_operation/PinDataSaveMessage.h"
#include "system/Application.h"
#include "testmode/TestMode.h"

using namespace nsPinSound;
using namespace nsPinEntry;

clSeqPinRegisterThread::clSeqPinRegisterThread()
    : m_screen(new clPinPadScreen(true, kStartCount)),
      m_keypad(clPinKeypad::MODE_REGISTER, kStartCount, m_screen.get()) {
    // Set on construction, so the join state changes while the fiber is still suspended.
    SetJoinState(kJoinState);
}

clSeqPinRegisterThread::~clSeqPinRegisterThread() {
    // Undoes the SetCheckNewConnect(false) of Run, also when the fiber is destroyed before Run has
    // ended.
    if (clNet* net = clNet::getInstance()) net->SetCheckNewConnect(true);
    m_screen.reset();
}

void clSeqPinRegisterThread::Yield() {
    m_screen->Step();
    clFiber::Yield();
}

void clSeqPinRegisterThread::Draw() { m_screen->Draw(); }

// With own 0 and offer 5: if cabinet 1 has answered 5 as free and cabinet 2 still stands at 4, the
// result is ANSWER_WAITING, or ANSWER_TAKEN on the last frame. If cabinet 3 has answered 5 as in
// use, it is ANSWER_TAKEN at once, whatever cabinet 2 does.
nsPinOffer::enAnswer nsPinOffer::Judge(const stCabinet (&cabinets)[4], int own, int offer, bool lastFrame) {
    bool waiting = false;
    for (int i = 0; i < 4; ++i) {
        // A cabinet that dropped off the link stops counting.
        if (i == own || !cabinets[i].found) continue;
        // An answer with another offer number belongs to a different PIN, so its inUse must not be
        // looked at; the cabinet counts as silent.
        if (cabinets[i].answeredOffer != offer) {
            waiting = true;
            continue;
        }
        if (cabinets[i].inUse) return ANSWER_TAKEN;
    }
    if (!waiting) return ANSWER_FREE;
    // Still unanswered at the end of the wait: the PIN may be held there.
    return lastFrame ? ANSWER_TAKEN : ANSWER_WAITING;
}

clSeqPinRegisterThread::enOffer clSeqPinRegisterThread::Offer() {
    clGame* game = clGame::getInstance();
    clNet* net = clNet::getInstance();
    if (!game) return OFFER_FREE;
    // Has to come before m_newPinCounter is read, so that `offer` is the number belonging to these
    // digits.
    game->SetNewPinCode(reinterpret_cast<const char*>(m_keypad.Digits()));
    const int own = game->m_pcbId;
    const int offer = game->m_newPinCounter;
    auto read = [&](nsPinOffer::stCabinet (&c)[4]) {
        for (int i = 0; i < 4; ++i) {
            // `found` is false without clNet, and the two reads below depend on it, so net is not
            // dereferenced when null.
            c[i].found = i != own && net && net->CheckFound(i);
            c[i].answeredOffer = c[i].found ? net->getCheckNewPinCodeNum(i) : 0;
            c[i].inUse = c[i].found && net->getCheckNewPinCode(i) != 0;
        }
    };
    nsPinOffer::stCabinet cabinets[4];
    read(cabinets);
    bool anyFound = false;
    for (const auto& c : cabinets) anyFound = anyFound || c.found;
    // With no other cabinet on the link the PIN is free at once, without the waiting message and
    // without giving up a frame.
    if (!anyFound) return OFFER_FREE;
    m_screen->Message(10);
    // Yield comes before the read, so each pass judges newly read answers. In pass 240 lastFrame
    // is true and Judge no longer returns ANSWER_WAITING, so the loop ends there at the latest.
    for (int frame = 1; frame <= kAnswerFrames; ++frame) {
        Yield();
        read(cabinets);
        const nsPinOffer::enAnswer a = nsPinOffer::Judge(cabinets, own, offer, frame == kAnswerFrames);
        if (a == nsPinOffer::ANSWER_FREE) return OFFER_FREE;
        if (a == nsPinOffer::ANSWER_TAKEN) return OFFER_TAKEN;
    }
    return OFFER_TAKEN;
}

void clSeqPinRegisterThread::Accept() {
    clGame* game = clGame::getInstance();
    Play(SE_DECISION);
    if (game && game->m_pcbId >= 0 && game->m_pcbId < clGame::kPlayerNum)
        clGame::SetStGamePlayerPinCode(&game->m_player[game->m_pcbId], m_keypad.Digits());
    m_screen->Decide();
    if (game) {
        game->m_pinPlayer = true;
        game->m_pinRegistered = true;
    }
    if (clTestMode* store = clTestMode::getInstance()) clTestMode::AddCount(store->m_bookKeeping2[clTestMode::BK2_PIN_ID_COUNT]);
}

void clSeqPinRegisterThread::Run(void*) {
    clGame* game = clGame::getInstance();
    // Waits until the panel's opening has come to frame 29; a panel that is missing or has no
    // frames does not hold this up.
    for (int guard = 0; guard < kEndFramesMax; ++guard) {
        const cl2DAnimeBase* panel = m_screen->Widgets().pinParts[clPin2DManager::PART_PANEL].get();
        if (!panel || !panel->anime || panel->anime->getFrames() == 0 || panel->anime->getFrame() >= 29) break;
        Yield();
    }
    m_screen->AppearWidgets();
    Play(VOICE_REGISTER_START);
    if (clNet* net = clNet::getInstance()) net->SetCheckNewConnect(false);
    RecoverSteeringDrive();
    m_screen->Message(8);
    m_screen->AppearCount();

    bool registered = false;
    for (;;) {
        m_keypad.Frame(ReadKeys(false), FrameSeconds());
        Yield();
        if (game) game->m_pinDigitCount = m_keypad.DigitCount();
        // A timeout is handled like a confirm: a player who has typed at least DIGIT_MIN digits
        // without pressing enter can still get the PIN.
        if (m_keypad.TimedOut() || m_keypad.Confirm()) {
            const clGhostManager* store = clGhostManager::getInstance();
            const bool enough = m_keypad.DigitCount() >= clPinKeypad::DIGIT_MIN;
            // The order matters: Offer is reached after the digit count and the store have passed,
            // since it publishes the PIN and can take 240 frames.
            const bool free = enough && !(store && store->has(m_keypad.Digits())) && Offer() == OFFER_FREE;
            if (free) {
                Accept();
                registered = true;
                break;
            }
            m_keypad.ClearConfirm();
            // Refused with time left: the digits go and the keypad's time is extended.
            if (!m_keypad.TimedOut()) {
                m_screen->ShowError(-1, 3);
                m_keypad.ClearDigits();
                Restart(VOICE_IN_USE);
                m_keypad.Extend();
            } else if (m_keypad.ExtensionUsed()) {
                // The time has run out again after an extension, so this refusal ends the
                // registration.
                m_screen->Message(11);
                if (game) game->m_pinRegistered = false;
                Play(VOICE_TIME_UP);
                break;
            } else {
                m_screen->Widgets().Change(-1);
                // First timeout. Six digits that turn out to be taken earn a fresh count of 10,
                // marked as the extension so that the next timeout is final; too few digits end
                // the registration straight away.
                if (enough) {
                    m_screen->Message(3);
                    m_keypad.ClearDigits();
                    Restart(VOICE_IN_USE);
                    m_keypad.RestartCount(kStartCount);
                    m_keypad.MarkExtended();
                } else {
                    m_screen->Message(11);
                    m_keypad.ClearDigits();
                    if (IsPlaying(VOICE_TOO_FEW)) Stop(VOICE_TOO_FEW);
                    Play(VOICE_TIME_UP);
                    break;
                }
            }
        }
        m_screen->UpdateCount();
    }

    m_screen->DecideCount();
    for (int guard = 0; !m_screen->MessageEnded() && guard < kEndFramesMax; ++guard) {
        m_screen->UpdateCount();
        Yield();
    }
    // Lets the time-up voice finish after a failure; a registered PIN skips this wait.
    for (int guard = 0; !registered && IsPlaying(VOICE_TIME_UP) && guard < kEndFramesMax; ++guard) {
        m_screen->UpdateCount();
        Yield();
    }
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

clFiber* CreateSeqPinRegister() {
    clApplication* app = clApplication::getInstance();
    clFiber* fiber = app ? app->CreateFiber<clSeqPinRegisterThread>() : nullptr;
    if (fiber) fiber->Suspend();
    return fiber;
}

int SeqPinRegister() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqPinRegisterThread>() : 0;
}
