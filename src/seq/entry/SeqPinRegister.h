// The PIN registration after the race: a player without PIN chooses a new PIN
// of 4 to 12 digits. It must be neither in the player database nor offered on
// a linked cabinet; every found cabinet has to answer the offer "free" before
// the PIN is taken (a cabinet that stays silent for kAnswerFrames frames
// makes the PIN refused, so two players can never end up sharing one).
// On success the PIN is the own entry's and m_pinPlayer, m_pinRegistered are set.
#pragma once

#include <memory>

#include "seq/entry/PinKeypad.h"
#include "system/Fiber.h"

class clPinPadScreen;

class clSeqPinRegisterThread : public clFiber {
public:
    static constexpr int kStartCount = 10;
    static constexpr int kAnswerFrames = 240;
    static constexpr int kJoinState = 26;

    clSeqPinRegisterThread();
    ~clSeqPinRegisterThread() override;
    void Draw() override;
    void Run(void*);
    void Yield();

    const clPinKeypad& Keypad() const { return m_keypad; }
    const clPinPadScreen& Screen() const { return *m_screen; }

private:
    enum enOffer { OFFER_FREE, OFFER_TAKEN };
    // Offers the typed PIN to the linked cabinets and waits for their answers.
    enOffer Offer();
    void Accept();

    std::unique_ptr<clPinPadScreen> m_screen;
    clPinKeypad m_keypad;
};

namespace nsPinOffer {
enum enAnswer { ANSWER_WAITING, ANSWER_FREE, ANSWER_TAKEN };
// What the link says of this cabinet's offer, per cabinet slot.
struct stCabinet {
    bool found = false;
    int answeredOffer = 0;  // the offer number it has answered
    bool inUse = false;     // its answer
};
// One frame of the wait: taken as soon as one answers in use, free when every
// found cabinet (other than `own`) has answered free; on the last frame a
// cabinet still silent makes the PIN taken.
enAnswer Judge(const stCabinet (&cabinets)[4], int own, int offer, bool lastFrame);
}  // namespace nsPinOffer

// Created suspended; null without a free fiber slot.
clFiber* CreateSeqPinRegister();
int SeqPinRegister();
