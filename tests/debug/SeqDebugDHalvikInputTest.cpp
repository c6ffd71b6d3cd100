// The joystick and keyboard screens: joystick records written into a pipe
// behind a port of the test's own (a real descriptor, so the kill path's
// close can be seen in /proc/self/fd), the console lines they leave, and the
// binding text's tokenizer.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/joystick.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "debug/DebugScreenTestSupport.h"
#include "debug/SeqDebugDHalvikInput.h"
#include "system/Console.h"
#include "system/ProgramEntry.h"
// Xlib last: its macros clash with gtest.
#include <X11/keysym.h>

namespace {

using J = clSeqDebugDHalvikJoystickThread;
constexpr int kQuit = 0x10 | 0x20 | 0x100 | 0x200;

int OpenDescriptors() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

// A joystick on the read end of a pipe; the test writes the records.
struct stPipeStick {
    int fds[2] = {-1, -1};
    unsigned char axes = 3, buttons = 4;
    bool present = true;
    stPipeStick() {
        if (pipe(fds) == 0) fcntl(fds[0], F_SETFL, O_NONBLOCK);
    }
    ~stPipeStick() {
        for (int fd : fds)
            if (fd >= 0) close(fd);
    }
    void Write(const void* bytes, size_t n) { ASSERT_EQ(write(fds[1], bytes, n), long(n)); }
    void Event(int type, int number, int value) {
        js_event e{};
        e.type = uint8_t(type);
        e.number = uint8_t(number);
        e.value = int16_t(value);
        Write(&e, sizeof e);
    }
};

class clPipePort : public clJoyStickPort {
public:
    explicit clPipePort(stPipeStick* s) : m_s(s) {}
    bool Open() override {
        if (!m_s->present) return false;
        m_fd = dup(m_s->fds[0]);
        return m_fd >= 0;
    }
    bool QueryName(char* name, size_t size) override {
        std::strncpy(name, "pipe pad", size);
        return true;
    }
    bool QueryAxes(unsigned char* n) override {
        *n = m_s->axes;
        return true;
    }
    bool QueryButtons(unsigned char* n) override {
        *n = m_s->buttons;
        return true;
    }
    void SetNonBlocking() override {}
    long Read(void* buffer, size_t size) override { return m_fd < 0 ? -1 : read(m_fd, buffer, size); }
    void Close() override {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }

private:
    stPipeStick* m_s;
    int m_fd = -1;
};

// Keeps console rows 1..3 as the sprite pass sees them (the frame loop
// clears the console after drawing).
class clConsoleProbe : public clFiber {
public:
    void Run(void*) {
        for (;;) Yield();
    }
    void Draw() override {
        for (int y = 1; y <= 3; ++y) sm_rows[y] = std::string(clConsole::buffer + y * (clConsole::width + 1));
    }
    static inline std::string sm_rows[4];
};

class SeqDebugDHalvikInputTest : public nsDebugTest::DebugScreenFixture {
protected:
    void SetUp() override {
        nsDebugTest::DebugScreenFixture::SetUp();
        m_w = SCREEN_REAL_W, m_h = SCREEN_REAL_H;
        SCREEN_REAL_W = 1360, SCREEN_REAL_H = 768;
        clConsole::Init();
        clConsole::SetVisible(true);
        J::SetPortFactory(
            [this](const char*) { return std::unique_ptr<clJoyStickPort>(new clPipePort(&m_stick)); });
        for (std::string& r : clConsoleProbe::sm_rows) r.clear();
        clConsoleProbe* probe = app->CreateFiber<clConsoleProbe>();
        ASSERT_NE(probe, nullptr);
        app->RegisterDrawFiber(probe);
    }
    void TearDown() override {
        J::SetPortFactory(nullptr);
        clConsole::SetVisible(false);
        clConsole::Quit();
        SCREEN_REAL_W = m_w, SCREEN_REAL_H = m_h;
        nsDebugTest::DebugScreenFixture::TearDown();
    }
    static std::string Row(int y) { return clConsoleProbe::sm_rows[y]; }

    stPipeStick m_stick;
    int m_w = 0, m_h = 0;
};

// The records fill the tables one per frame, initial-state ones too; numbers
// past the counts and unknown types change nothing but the lines are still
// written; the quit key ends the screen and the descriptor is closed.
TEST_F(SeqDebugDHalvikInputTest, JoystickTablesFollowTheRecords) {
    const int fdsBefore = OpenDescriptors();
    m_stick.Event(JS_EVENT_AXIS | JS_EVENT_INIT, 0, -32767);
    m_stick.Event(JS_EVENT_BUTTON | JS_EVENT_INIT, 3, 1);
    m_stick.Event(JS_EVENT_AXIS, 2, 1234);
    m_stick.Event(JS_EVENT_AXIS, 3, 999);    // past the 3 axes
    m_stick.Event(JS_EVENT_BUTTON, 200, 1);  // past the 4 buttons
    m_stick.Event(0x04, 0, 5);               // no such type
    std::vector<std::string> axesLines;
    std::vector<int> axis0, button3;
    int fdsDuring = 0;
    Script(std::vector<int>(12, 0), [&](int step) {
        if (step == 11) {
            fdsDuring = OpenDescriptors();
            SetPad(kQuit);
        }
        auto* s = nsDebugTest::FindFiber<J>();
        if (!s || !s->Pad().axis) return;
        axis0.push_back(s->Pad().axis[0].value);
        button3.push_back(s->Pad().button[3].value);
        axesLines.push_back(s->Pad().lines[1]);
    });
    // The quit combination holds for the frames after the script.
    m_steps.resize(12, 0);
    for (int i = 0; i < 4; ++i) m_steps.push_back(kQuit);
    EXPECT_EQ(SeqDebugDHalvikJoystick(), 1);
    EXPECT_FALSE(m_timed_out);
    ASSERT_GE(axis0.size(), 7u);
    // Frame by frame: the first record, then the second, ...
    EXPECT_EQ(axis0[0], -32767);
    EXPECT_EQ(button3[0], 0);
    EXPECT_EQ(button3[1], 1);
    EXPECT_EQ(axesLines[2], "Axes:  0:-32767   1:     0   2:  1234  ");
    for (size_t i = 3; i < 6; ++i) EXPECT_EQ(axesLines[i], axesLines[2]);
    EXPECT_EQ(Row(1), "Joystick Test");
    EXPECT_EQ(Row(2), axesLines.back());
    EXPECT_EQ(Row(3).find("Button:  0:     0   1:     0   2:     0   3:     1"), 0u) << Row(3);
    EXPECT_EQ(fdsDuring, fdsBefore + 1);
    EXPECT_EQ(OpenDescriptors(), fdsBefore);
}

// No device: counts 0 and no console line.
TEST_F(SeqDebugDHalvikInputTest, NoDeviceGivesNoLine) {
    m_stick.present = false;
    int axes = -1, buttons = -1;
    std::string row1 = "unset";
    Script({0, 0, 0, kQuit, kQuit, kQuit}, [&](int step) {
        if (auto* s = nsDebugTest::FindFiber<J>()) {
            axes = s->Pad().axes, buttons = s->Pad().buttons;
            if (step == 2) row1 = Row(1);
        }
    });
    EXPECT_EQ(SeqDebugDHalvikJoystick(), 1);
    EXPECT_EQ(axes, 0);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(row1, "");
}

// A record cut short reads as no event.
TEST(JoyPadTest, ShortReadAppliesNothing) {
    stPipeStick stick;
    J::SetPortFactory([&](const char*) { return std::unique_ptr<clJoyStickPort>(new clPipePort(&stick)); });
    JoyPad pad;
    J::initJoyPad(&pad, "pipe");
    J::SetPortFactory(nullptr);
    ASSERT_EQ(pad.axes, 3);
    const unsigned char half[5] = {1, 2, 3, 4, 5};
    stick.Write(half, sizeof half);
    EXPECT_EQ(J::updateJoyPad(&pad), -1);
    EXPECT_EQ(pad.lines[0], "");
    EXPECT_EQ(J::updateJoyPad(&pad), -1);  // nothing more
    pad.port->Close();
}

TEST(JoyPadTest, TokensAndAxisBindings) {
    // gettok: tokens with the cursor after each, then 0.
    const char* text = "  Left Right";
    const char* cursor = nullptr;
    char buf[80];
    ASSERT_EQ(J::gettok(text, buf, sizeof buf, &cursor), 1);
    EXPECT_STREQ(buf, "Left");
    EXPECT_EQ(cursor, text + 6);
    ASSERT_EQ(J::gettok(text, buf, sizeof buf, &cursor), 1);
    EXPECT_STREQ(buf, "Right");
    EXPECT_EQ(cursor, text + 12);
    EXPECT_EQ(J::gettok(text, buf, sizeof buf, &cursor), 0);
    EXPECT_EQ(J::gettok("   ", buf, sizeof buf, nullptr), 0);
    EXPECT_EQ(J::gettok("abcdef", buf, 4, nullptr), 0);  // longer than the buffer

    const std::string name80(80, 'q'), name79(79, 'q');
    struct Case {
        int axes;
        std::string text;
        int result;
        int key2_0, key1_0, key2_1;  // first key of axis 0, second of 0, first of 1
    } cases[] = {
        {2, "a b c", -1, XK_a, XK_b, XK_c},
        {2, "a b c d", 0, XK_a, XK_b, XK_c},
        {2, "a b c d e", -1, XK_a, XK_b, XK_c},
        {1, "Left  Right", 0, XK_Left, XK_Right, 0},
        {1, "nosuchkey Right", 0, 0, XK_Right, 0},
        {0, "", 0, 0, 0, 0},
        {0, "a", -1, 0, 0, 0},
        {1, "a " + name80, -1, XK_a, 0, 0},
        {1, "a b " + name80, 0, XK_a, XK_b, 0},
        {1, name79 + " b", 0, 0, XK_b, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        JoyPad pad;
        pad.axes = c.axes;
        pad.axis.reset(new JoyPad::stAxis[c.axes ? c.axes : 1]());
        EXPECT_EQ(J::bindAxes(&pad, c.text.c_str()), c.result);
        if (c.axes > 0) {
            EXPECT_EQ(pad.axis[0].key2, c.key2_0);
            EXPECT_EQ(pad.axis[0].key1, c.key1_0);
        }
        if (c.axes > 1) {
            EXPECT_EQ(pad.axis[1].key2, c.key2_1);
        }
    }
    JoyPad pad;
    EXPECT_EQ(J::bindButtons(&pad, "x y"), 0);
}

// The keyboard screen counts frames in the console.
TEST_F(SeqDebugDHalvikInputTest, KeyboardCountsFrames) {
    std::string row1, row2;
    Script({0, 0, 0, 0, kQuit, kQuit, kQuit}, [&](int step) {
        if (step == 3) row1 = Row(1), row2 = Row(2);
    });
    EXPECT_EQ(SeqDebugDHalvikKeyboard(), 1);
    EXPECT_EQ(row1, "Joystick Test");
    EXPECT_EQ(row2.find("count="), 0u) << row2;
}

}  // namespace
