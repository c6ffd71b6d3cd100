// clPinPadScreen: what the PIN entry and the PIN registration show alike: the
// PIN widgets, the button guide, the message balloon, the countdown and the 3D
// ten-key pad drawn into its own model scene. It is the keypad's sink.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "seq/entry/PinKeypad.h"

class clQVVIEW;
class clPin2DManager;
class clPinManual;
class clPinDataSaveMessage;
class clTimeCount;
class clPinModel;
class clMenuModelScene;

class clPinPadScreen : public clPinKeypad::clSink {
public:
    clPinPadScreen(bool registration, int startCount);
    ~clPinPadScreen() override;

    void ShowCount(int count, bool appear) override;
    void ShowDigits(int digits) override;
    void ShowError(int widgets, int message) override;

    // Appear animations of the PIN widgets and the guide.
    void AppearWidgets();
    void AppearCount();
    void Message(int n);
    // Decide animations of the PIN widgets, the balloon and the guide.
    void Decide();
    void DecideCount();
    bool MessageEnded() const;
    // Frame step of the widgets and the pad (the fiber yields after it).
    void Step();
    void UpdateCount();
    void Draw();

    // The pad's world matrix: T · Rz · Ry · Rx · S of the pad pose.
    static clMatrix44f PadMatrix();

    clPin2DManager& Widgets() { return *m_widgets; }
    clTimeCount& Count() { return *m_count; }
    clPinDataSaveMessage& Balloon() { return *m_message; }
    int LastMessage() const { return m_lastMessage; }

private:
    std::unique_ptr<clQVVIEW> m_view;
    std::unique_ptr<clPin2DManager> m_widgets;
    std::unique_ptr<clPinManual> m_guide;
    std::unique_ptr<clPinDataSaveMessage> m_message;
    std::unique_ptr<clTimeCount> m_count;
    std::unique_ptr<clPinModel> m_pad;
    std::unique_ptr<clMenuModelScene> m_scene;
    int m_lastMessage = -1;
};
