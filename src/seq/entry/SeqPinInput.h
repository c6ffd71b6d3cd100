// The PIN entry: a returning player types a PIN of 4 to 12 digits on the
// ten-key pad inside the select menu. A PIN that the player database holds
// and that no linked cabinet is typing at the same moment becomes this
// cabinet's PIN and is published on the link; a countdown gives up.
//
// The select menu builds it suspended with CreateSeqPinInput, hands the
// pressed key over with setPinChar (-1 for correction and enter), resumes it,
// registers it for drawing and waits for it to end. Results are in clGame:
// m_pinAccepted, m_pinRegisteredEntered, m_pinPlayer, m_pinEntryDone,
// m_pinDigitCount.
#pragma once

#include <memory>

#include "seq/entry/PinKeypad.h"
#include "system/Fiber.h"

class clLampPack;
class clPinPadScreen;

class clSeqPinInputThread : public clFiber {
public:
    static constexpr int kStartCount = 10;
    static constexpr int kPublishFrames = 10;
    static constexpr int kJoinState = 13;

    clSeqPinInputThread();
    ~clSeqPinInputThread() override;
    void Draw() override;
    void Run(void*);
    void Yield();

    const clPinKeypad& Keypad() const { return m_keypad; }
    const clPinPadScreen& Screen() const { return *m_screen; }
    bool Accepted() const { return m_accepted; }

private:
    enum enConfirm { CONFIRM_NONE, CONFIRM_ACCEPTED, CONFIRM_IN_USE, CONFIRM_NOT_REGISTERED };
    enConfirm Confirm();
    void Error(int message, int voice);

    std::unique_ptr<clPinPadScreen> m_screen;
    clPinKeypad m_keypad;
    std::unique_ptr<clLampPack> m_lamps;
    bool m_accepted = false;
};

// Created suspended; null without a free fiber slot.
clFiber* CreateSeqPinInput();
int SeqPinInput();
// The digit (0..9) the entry starts with, or -1 for none.
void setPinChar(char digit);
