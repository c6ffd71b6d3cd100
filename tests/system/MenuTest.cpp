/*
 * Drives clMenu through the input hub and checks its values, cursor, events, size and drawing. A
 * key mask becomes joystick events in a fake port, clInputDevice::update reads them, and the
 * menu's update acts on the result. A decision or a changed value stays in m_event until the next
 * update, which hands it over instead of reading input. The drawing tests add a GL context, check
 * shapes by reading pixels back, and check text through a clMenuScreen that records it. Hub,
 * joystick and current screen are global, so they are set up before a menu uses them and taken
 * down afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "system/DebugJoyStick.h"
#include "system/InputDevice.h"
#include "system/InputTestSupport.h"
#include "system/Menu.h"
#include "system/MenuScreen.h"
#include "system/ProgramEntry.h"

namespace {

constexpr uint32_t LEFT = 0x40000000u, RIGHT = 0x80000000u, UP = 0x10000000u, DOWN = 0x20000000u;
// Each of these masks is 1 shifted left by the joypad button number: FAST is 1 << 6 = 0x40, for
// button 6. Hold turns them back into button events.
constexpr uint32_t DECIDE = 0x2, FAST = 0x40, BRAKE = 0x4, BUTTON0 = 0x1;

// Records what the menu hands the font; no stereoscopic view.
class clTextLog : public clMenuScreen {
public:
    // The object is the current screen for just as long as it lives, so a test declares it before
    // drawing.
    clTextLog() { set(this); }
    ~clTextLog() override { set(nullptr); }
    clSpriteManager* getMainSpriteManager() override { return nullptr; }
    bool get2DView(float*, float*, float*) override { return false; }
    void drawText(const stMenuText& t) override { texts.push_back(t); }
    // Returns the first text drawn with exactly this string, or null. The pointer leads into
    // texts, so another draw can leave it dangling when the vector grows.
    const stMenuText* find(const std::string& s) const {
        for (const stMenuText& t : texts) {
            if (t.text == s) return &t;
        }
        return nullptr;
    }
    std::vector<stMenuText> texts;
};

// Keeps each event the menu delivers, so a test can tell an event that is merely pending in
// m_event from one that has been handed over.
class clLoggingMenu : public clMenu {
public:
    using clMenu::clMenu;
    void event(enEvent e, int index, int id) override { events.push_back({e, index, id}); }
    struct stEvent {
        int event, index, id;
    };
    std::vector<stEvent> events;
};

// Menus driven by the joypad: its stick for the directions, its buttons for
// decide (1), brake (2), button 0 and the fast modifier (6).
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No pointer is kept here: TearDown finds the joystick again through getInstance. The port
        // reads m_joy, which as a fixture member outlives it.
        new clDebugJoyStick(std::make_unique<nsTest::clFakeJoyStickPort>(&m_joy));
        clInputDevice::create();
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_JOYPAD);
    }
    void TearDown() override {
        delete clInputDevice::getInstance();
        delete clDebugJoyStick::getInstance();
    }
    // Sends the state of both axes and all four buttons each time, releases included, so a call
    // replaces the previous mask completely. If opposite directions are both set, LEFT wins over
    // RIGHT and UP over DOWN.
    void Hold(uint32_t bits) {
        m_joy.Push(JS_EVENT_AXIS, 0, (bits & LEFT) ? -32767 : (bits & RIGHT) ? 32767 : 0);
        m_joy.Push(JS_EVENT_AXIS, 1, (bits & UP) ? -32767 : (bits & DOWN) ? 32767 : 0);
        m_joy.Push(JS_EVENT_BUTTON, 0, (bits & BUTTON0) ? 1 : 0);
        m_joy.Push(JS_EVENT_BUTTON, 1, (bits & DECIDE) ? 1 : 0);
        m_joy.Push(JS_EVENT_BUTTON, 2, (bits & BRAKE) ? 1 : 0);
        m_joy.Push(JS_EVENT_BUTTON, 6, (bits & FAST) ? 1 : 0);
        clInputDevice::getInstance()->update();
    }
    // One program frame: the hub must read the joystick before the menu updates. Since held bits
    // count as held from frame to frame, tests pass 0 in between when they need a new press.
    void Frame(clMenu& menu, uint32_t bits) {
        Hold(bits);
        menu.update();
    }

    nsTest::stFakeJoyState m_joy;
};

TEST_F(MenuTest, ValuesWrapAtTheirEnds) {
    clMenu menu("wrap", nullptr);
    const char* texts[] = {"a", "b", "c"};
    const int spin = menu.addSpin("spin", 0, 0, 5, 5);
    const int spinF = menu.addSpinF("float", 1, -1.0f, 1.0f, 0.25f, -1.0f);
    const int list = menu.addList("list", 2, 3, texts, 2);
    const int two = menu.addTwoSpin("two", 3, 0, 9, 0, 10, 12, 10);
    // A start value of 7 reads back as 1: a switch holds only off or on.
    const int sw = menu.addSwitch("switch", 4, 7);
    EXPECT_EQ(menu.getValue(sw), 1);

    // Each item starts at the end of its range and is pushed past it: the spin goes from 5 to 0,
    // the float from -1 to 1, the list from 2 to 0. The two-value item appears twice, as LEFT
    // steps its first value down (0 to 9) and BRAKE its second (10 to 12).
    struct stCase {
        int index;
        uint32_t bits;
    } cases[] = {{spin, RIGHT}, {spinF, LEFT}, {list, RIGHT}, {two, LEFT}, {two, BRAKE}};
    for (const stCase& c : cases) {
        menu.setCursor(c.index);
        // The release makes the following press a new one, whatever the case before it held.
        Frame(menu, 0);
        Frame(menu, c.bits);
        EXPECT_EQ(menu.m_event, clMenu::EVENT_CHANGE) << c.index;
        Frame(menu, 0);  // consumes the event
        EXPECT_EQ(menu.m_event, clMenu::EVENT_NONE);
    }
    EXPECT_EQ(menu.getValue(spin), 0);
    EXPECT_EQ(menu.getValueF(spinF), 1.0f);
    EXPECT_EQ(menu.getValue(list), 0);
    EXPECT_EQ(menu.getValue(two), 9);
    EXPECT_EQ(menu.getValue2(two), 12);

    menu.setCursor(two);
    Frame(menu, BUTTON0);  // second value up wraps back to its min
    EXPECT_EQ(menu.getValue2(two), 10);

    // The switch flips on a new press only.
    menu.setCursor(sw);
    Frame(menu, 0);
    Frame(menu, LEFT);
    EXPECT_EQ(menu.getValue(sw), 0);
    for (int i = 0; i < 40; ++i) Frame(menu, LEFT);
    EXPECT_EQ(menu.getValue(sw), 0);
}

TEST_F(MenuTest, HeldDownMovesAtOnceAfter30ThenEvery6OrEvery3WhenFast) {
    for (uint32_t fast : {0u, FAST}) {
        clMenu menu("cursor", nullptr);
        // With 80 rows the cursor cannot wrap in 50 frames, even if it moved on every one, so each
        // move shows as a change of m_cursor.
        for (int i = 0; i < 80; ++i) menu.addButton("b", i);
        std::vector<int> moves;
        int cursor = menu.m_cursor;
        for (int f = 0; f < 50; ++f) {
            Frame(menu, DOWN | fast);
            if (menu.m_cursor != cursor) moves.push_back(f);
            cursor = menu.m_cursor;
        }
        if (fast) {
            // After the first step and the 30-frame wait, the fast modifier halves the interval
            // from 6 frames to 3: 30, 33, 36 and so on up to 48.
            EXPECT_EQ(moves, (std::vector<int>{0, 30, 33, 36, 39, 42, 45, 48}));
        } else {
            EXPECT_EQ(moves, (std::vector<int>{0, 30, 36, 42, 48}));
        }
        Frame(menu, 0);  // released: the repeat starts over
        EXPECT_EQ(menu.m_repeat_dir, 0);
    }
}

TEST_F(MenuTest, CursorWrapsAndSkipsLabelsAndSeparators) {
    clMenu menu("skip", nullptr);
    menu.addLabel("title line");
    const int first = menu.addButton("first", 1);
    menu.addSeparater();
    const int last = menu.addSwitch("last", 3, 0);
    menu.addLabel("footer");
    EXPECT_EQ(menu.m_cursor, first);
    // The rows are label 0, first 1, separator 2, last 3, footer 4. Going down from 1 skips 2 and
    // lands on 3; from 3 it skips 4, wraps, skips 0 and lands on 1.
    const int expect[] = {last, first, last};
    for (int e : expect) {
        Frame(menu, 0);
        Frame(menu, DOWN);
        EXPECT_EQ(menu.m_cursor, e);
        // A move restarts the blink count, so the highlight is visible at once on the new row.
        EXPECT_EQ(menu.m_blink, 0);
    }
    Frame(menu, 0);
    Frame(menu, UP);
    EXPECT_EQ(menu.m_cursor, first);
    menu.setCursor(0);  // a label cannot take the cursor
    EXPECT_EQ(menu.m_cursor, first);

    // With no row that can take the cursor it stays at -1, and update must cope with that index
    // while keys are held.
    clMenu labels("labels only", nullptr);
    labels.addLabel("a");
    labels.addSeparater();
    EXPECT_EQ(labels.m_cursor, -1);
    Frame(labels, DOWN | DECIDE);
    EXPECT_EQ(labels.m_cursor, -1);
    EXPECT_EQ(labels.m_event, clMenu::EVENT_NONE);
}

TEST_F(MenuTest, DecideRaisesAnEventThatTheNextUpdateConsumes) {
    clLoggingMenu menu("decide", nullptr);
    menu.addSpin("spin", 10, 0, 3, 1);
    const int button = menu.addButton("go", 42);
    menu.addButton("other", 43);
    Frame(menu, DECIDE);  // a spin does not decide
    EXPECT_EQ(menu.m_event, clMenu::EVENT_NONE);
    menu.setCursor(button);
    // DECIDE is still down from the spin check, so it has to be released before it can count as a
    // press on the button.
    Frame(menu, 0);
    Frame(menu, DECIDE);
    EXPECT_EQ(menu.m_event, clMenu::EVENT_DECIDE);
    EXPECT_EQ(menu.m_blink, 0);
    Frame(menu, DOWN);  // consumes the event and reads no input
    EXPECT_EQ(menu.m_event, clMenu::EVENT_NONE);
    EXPECT_EQ(menu.m_cursor, button);
    // The press itself delivered nothing; the one entry comes from the update after it.
    ASSERT_EQ(menu.events.size(), 1u);
    EXPECT_EQ(menu.events[0].event, clMenu::EVENT_DECIDE);
    EXPECT_EQ(menu.events[0].index, button);
    EXPECT_EQ(menu.events[0].id, 42);

    menu.m_active = false;  // locked while a sub-menu is open
    // DOWN was held in the last frame. Releasing it first makes the next one a new press, so only
    // the lock can explain a cursor that stays put.
    Frame(menu, 0);
    Frame(menu, DOWN);
    EXPECT_EQ(menu.m_cursor, button);
}

TEST_F(MenuTest, SizeRuleAndCutTexts) {
    const std::string longText(80, 'x');
    clMenu menu(longText.c_str(), nullptr);
    EXPECT_EQ(std::string(menu.getTitle()), std::string(64, 'x'));
    // The title is cut to 64 characters of 8 pixels, plus 2 for the text and 4 for the panel: 518.
    // The height without rows is 13 for the title and 8 more, 21.
    EXPECT_EQ(menu.m_width, 8 * 64 + 2 + 4);
    EXPECT_EQ(menu.m_height, 21);

    // Widths are those of the row alone; the panel adds 4. Kinds with a value have a fixed width
    // here although the label is one letter, while buttons and labels follow their cut text. A
    // separator adds nothing, so the title "ab" decides: 8 * 2 + 2 = 18.
    struct stCase {
        int kind;
        int width;
    } cases[] = {{clMenu::KIND_SPIN, 562},          {clMenu::KIND_TWO_SPIN, 564},
                 {clMenu::KIND_SWITCH, 578},        {clMenu::KIND_SPIN_F, 578},
                 {clMenu::KIND_LIST, 578},          {clMenu::KIND_SEPARATER, 8 * 2 + 2},
                 {clMenu::KIND_BUTTON, 8 * 64 + 2}, {clMenu::KIND_LABEL, 8 * 64 + 2}};
    for (const stCase& c : cases) {
        clMenu m("ab", nullptr);
        switch (c.kind) {
            case clMenu::KIND_SPIN:
                m.addSpin("s", 0, 0, 1, 0);
                break;
            case clMenu::KIND_TWO_SPIN:
                m.addTwoSpinButton("s", 0, 0, 1, 0, 0, 1, 0);
                break;
            case clMenu::KIND_SWITCH:
                m.addSwitch("s", 0, 0);
                break;
            case clMenu::KIND_SPIN_F:
                m.addSpinF("s", 0, 0, 1, 0.1f, 0);
                break;
            case clMenu::KIND_LIST:
                m.addList("s", 0, 0, nullptr, 0);
                break;
            case clMenu::KIND_SEPARATER:
                m.addSeparater();
                break;
            case clMenu::KIND_BUTTON:
                m.addButton(longText.c_str(), 0);
                break;
            case clMenu::KIND_LABEL:
                m.addLabel(longText.c_str());
                break;
        }
        EXPECT_EQ(m.m_width, c.width + 4) << c.kind;
        EXPECT_EQ(m.m_height, 13 + 13 + 8) << c.kind;
    }
    for (int i = 0; i < 25; ++i) menu.addLabel("l");
    // At most 20 rows count towards the height: 25 labels give 13 + 260 + 8 = 281.
    EXPECT_EQ(menu.m_height, 13 + 13 * 20 + 8);
    menu.setTitle("");
    // The width is worked out anew and can shrink: from 518 to 14, which is what a one-letter
    // label needs.
    EXPECT_EQ(menu.m_width, 8 + 2 + 4);
}

TEST_F(MenuTest, AccessorsIgnoreWrongKindsAndIndexes) {
    clMenu menu("values", nullptr);
    const int spin = menu.addSpin("spin", 5, 0, 10, 50);  // not clamped when added
    const int spinF = menu.addSpinF("float", 6, 0.0f, 1.0f, 0.1f, 0.5f);
    const int button = menu.addButton("button", 7);
    EXPECT_EQ(menu.getValue(spin), 50);
    // A new range pulls the present value into it: 50 becomes 20 here, and with the range 2 to 3
    // below, 20 becomes 3.
    menu.setRange(spin, 0, 20);
    EXPECT_EQ(menu.getValue(spin), 20);
    menu.setRange(spin, 2.9f, 3.9f);  // truncated for an int spin
    EXPECT_EQ(menu.getValue(spin), 3);
    menu.setRange(spinF, 2, 4);  // converted for a float spin
    EXPECT_EQ(menu.getValueF(spinF), 2.0f);
    menu.setRange(spin, NAN, INFINITY);  // no undefined conversion
    menu.setValue(button, 9);
    EXPECT_EQ(menu.getValue(button), 0);
    EXPECT_EQ(menu.getValueF(spin), 0.0f);
    // Index 3 is one past the last of the three items. Reads give 0 for all of these, and writes
    // leave the menu as it was.
    for (int bad : {-1, 3, 1000}) {
        EXPECT_EQ(menu.getValue(bad), 0);
        EXPECT_EQ(menu.getId(bad), 0);
        menu.setValue(bad, 1);
        menu.setValueF(bad, 1.0f);
        menu.setRange(bad, 0, 1);
        menu.setModulateColor(bad, 1, 1, 1);
        menu.setCursor(bad);
    }
    EXPECT_EQ(menu.m_cursor, spin);

    float r = -1, g = -1, b = -1;
    menu.setModulateColor(spin, 0.5f, 0.5f, 0.5f);
    menu.getModulateColor(spin, &r, &g, &b);
    // Colours go in as 0 to 1 and come out as 0 to 255, cut to whole numbers: 0.5 * 255 = 127.5
    // gives 127.
    EXPECT_EQ(r, 127.0f);
    EXPECT_EQ(g, 127.0f);
    EXPECT_EQ(b, 127.0f);
    // Out-of-range parts are limited, so 2.0 gives 255, and NAN gives 0. A null pointer below
    // skips a channel the caller does not want.
    menu.setModulateColor(spin, 2.0f, -1.0f, NAN);
    menu.getModulateColor(spin, &r, nullptr, &b);
    EXPECT_EQ(r, 255.0f);
    EXPECT_EQ(b, 0.0f);
}

TEST_F(MenuTest, EraseClosesTheGapAndAStaleCursorReadsNoInput) {
    clMenu menu("erase", nullptr);
    menu.addButton("a", 1);
    menu.addButton("b", 2);
    menu.addButton("c", 2);
    menu.setCursor(2);
    menu.erase(2);  // the first item with the id
    ASSERT_EQ(menu.getCount(), 2);
    EXPECT_EQ(menu.getId(1), 2);
    // Two items remain, so index 2 is now one past the end. Until setCursor picks a valid row,
    // update has to leave such a cursor alone.
    EXPECT_EQ(menu.m_cursor, 2);  // not changed by erase
    Frame(menu, DOWN);
    EXPECT_EQ(menu.m_cursor, 2);
    menu.erase(99);
    EXPECT_EQ(menu.getCount(), 2);
}

TEST_F(MenuTest, RowsScrollToShowTheCursor) {
    clTextLog log;
    clMenu menu("scroll", nullptr);
    for (int i = 0; i < 25; ++i) menu.addButton(("item" + std::to_string(i)).c_str(), i);
    menu.setCursor(24);
    // Twenty rows are visible, so the last one showing 24 puts the top at 24 - 19 = 5. Moving up
    // to 3, above that window, makes 3 itself the top.
    EXPECT_EQ(menu.m_top, 5);
    menu.setCursor(3);
    EXPECT_EQ(menu.m_top, 3);
    menu.setCursor(24);
    Frame(menu, 0);
    Frame(menu, DOWN);  // past the last wraps to the first
    EXPECT_EQ(menu.m_cursor, 0);
    EXPECT_EQ(menu.m_top, 0);
}

// Drawing: the panel, bars, highlights and lines by pixels, the text by what
// the menu hands the font.
class MenuDrawTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The skip leaves SetUp before any GL call is made without a context.
        if (!m_gl.ok()) GTEST_SKIP() << "no X display (DISPLAY unset): GL skipped";
        SCREEN_W = 640;
        SCREEN_H = 480;
        m_ms = std::make_unique<clMatrixStack>();
        m_rs = std::make_unique<clRenderState>();
        glViewport(0, 0, 640, 480);
        glClearColor(200 / 255.0f, 0, 200 / 255.0f, 1);  // apart from every menu colour
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // This also runs after a skip, when both pointers are still null and reset does nothing. Both
    // objects go while m_gl still holds the context.
    void TearDown() override {
        m_rs.reset();
        m_ms.reset();
        MenuTest::TearDown();
    }
    // The pixel at screen position (x, y), y growing downwards.
    std::vector<int> At(int x, int y) { return nsTest::ReadPixel(x, 479 - y); }

    nsTest::clGLTestContext m_gl{640, 480};
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clRenderState> m_rs;
};

TEST_F(MenuDrawTest, PanelTitleBarHighlightAndSeparatorPixels) {
    clTextLog log;
    clMenu menu("Settings", nullptr);
    menu.m_x = 20;
    menu.m_y = 30;
    const int button = menu.addButton("Apply", 0);
    menu.addSeparater();
    menu.addSpin("Spin", 2, 0, 99, 7);
    ASSERT_EQ(menu.m_cursor, button);
    // An odd viewport, unlike the one the menu draws with, shows that draw puts the caller's back.
    glViewport(1, 2, 300, 200);
    menu.draw();
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(std::vector<int>(vp, vp + 4), (std::vector<int>{1, 2, 300, 200}));

    const int w = menu.m_width, h = menu.m_height;
    ASSERT_EQ(w, 566);
    ASSERT_EQ(h, 13 + 39 + 8);
    // Rows start 17 pixels below the panel's top and are 13 high. Offset 50 lies in row 2, and x
    // offset 300 falls between its label and its value column at 484, so bare panel shows there.
    EXPECT_TRUE(nsTest::Near(At(20 + 300, 30 + 50), 32, 32, 32)) << "panel";
    EXPECT_TRUE(nsTest::Near(At(20 + 300, 30 + 8), 0, 0, 255)) << "active title bar";
    // "Apply" is 8 * 5 + 2 = 42 pixels wide: offset 10 is inside the highlight, offset 60 beyond
    // it.
    EXPECT_TRUE(nsTest::Near(At(20 + 10, 30 + 17 + 6), 160, 192, 255)) << "cursor highlight";
    EXPECT_TRUE(nsTest::Near(At(20 + 60, 30 + 17 + 6), 32, 32, 32)) << "past the label's width";
    // Separator row 1: a sunken 2-pixel bar of grey 160 at row + 6.
    EXPECT_TRUE(nsTest::Near(At(20 + 300, 30 + 17 + 13 + 7), 160, 160, 160)) << "separator";
    EXPECT_TRUE(nsTest::Near(At(20 + 300, 30 + 17 + 13 + 3), 32, 32, 32));
    // Raised panel: light (96) on the left and top edges, dark (0) right and bottom.
    // A line on a pixel edge may land on either side of it.
    auto edge = [&](int x, int y, int dx, int dy, int v) {
        return nsTest::Near(At(x, y), v, v, v) || nsTest::Near(At(x + dx, y + dy), v, v, v);
    };
    EXPECT_TRUE(edge(20, 30 + 40, -1, 0, 96)) << "left edge";
    EXPECT_TRUE(edge(20 + 200, 30, 0, -1, 96)) << "top edge";
    EXPECT_TRUE(edge(20 + w, 30 + 40, -1, 0, 0)) << "right edge";
    EXPECT_TRUE(edge(20 + 200, 30 + h, 0, -1, 0)) << "bottom edge";
    EXPECT_TRUE(nsTest::Near(At(20 + w + 2, 30 + 40), 200, 0, 200)) << "outside the panel";
    EXPECT_TRUE(nsTest::Near(At(20 + 200, 30 + h + 2), 200, 0, 200)) << "below the panel";

    // Text as handed to the font: title, labels and the centred value.
    const stMenuText* title = log.find("Settings");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 20 + 2 + 5);
    EXPECT_EQ(title->y, 30 + 2 + 5);
    EXPECT_EQ(title->datum, 3);
    EXPECT_EQ(title->font_type, 0);
    EXPECT_FALSE(title->wide);
    EXPECT_EQ(title->r, 1.0f);
    const stMenuText* value = log.find("7");
    ASSERT_NE(value, nullptr);
    // The value column starts at 484 and is 48 wide. One 8-pixel digit is centred by (48 - 8) / 2
    // = 20, and the 5 is the same text offset as in the title.
    EXPECT_EQ(value->x, 20 + 484 + (48 - 8) / 2 + 5);
    EXPECT_EQ(value->y, 30 + 17 + 26 + 5);
    EXPECT_NE(log.find("Apply"), nullptr);
    // The four are the title, the labels "Apply" and "Spin", and the value "7".
    EXPECT_EQ(log.texts.size(), 4u);  // the separator has no text

    // Inactive and decided states; the highlight blinks off from count 30.
    glClear(GL_COLOR_BUFFER_BIT);
    // The state is set directly and no update runs, since an update would consume the event before
    // it could be drawn.
    menu.m_active = false;
    menu.m_event = clMenu::EVENT_DECIDE;
    menu.draw();
    EXPECT_TRUE(nsTest::Near(At(20 + 300, 30 + 8), 32, 32, 32)) << "inactive title bar";
    EXPECT_TRUE(nsTest::Near(At(20 + 10, 30 + 17 + 6), 255, 255, 0)) << "decided button";
    glClear(GL_COLOR_BUFFER_BIT);
    menu.m_event = clMenu::EVENT_NONE;
    menu.m_blink = 30;
    menu.draw();
    EXPECT_TRUE(nsTest::Near(At(20 + 10, 30 + 17 + 6), 32, 32, 32)) << "blinked off";
    menu.m_visible = false;
    // Without this clear the panel from the previous draw would still be there and a hidden menu
    // would look visible.
    glClear(GL_COLOR_BUFFER_BIT);
    menu.draw();
    EXPECT_TRUE(nsTest::Near(At(20 + 300, 30 + 50), 200, 0, 200)) << "hidden";
}

TEST_F(MenuDrawTest, ValueTextsOfEveryKind) {
    clTextLog log;
    clMenu menu("values", nullptr);
    const char* texts[] = {"first", "second"};
    menu.addSwitch("sw", 0, 1);
    // The value is cut to two decimals, not rounded: -12.3456 shows as -12.34, where rounding
    // would give -12.35.
    menu.addSpinF("f", 1, -20.0f, 20.0f, 0.5f, -12.3456f);
    menu.addTwoSpin("two", 2, 0, 9, 3, 0, 99, 42);
    menu.addList("list", 3, 2, texts, 1);
    menu.addList("bad", 4, 2, texts, 5);  // index outside the texts: no value text
    menu.setModulateColor(0, 1.0f, 0.0f, 0.0f);
    menu.draw();
    // Numbers are centred in their column, 48 pixels wide for the spins' integers and the switch,
    // 64 for the float: "-12.34" takes 48, leaving 8 on each side. The second value's column
    // starts at 516, and list texts start at the left edge, 484.
    const struct {
        const char* text;
        int x;
    } cases[] = {
        {"ON", 484 + (48 - 16) / 2},
        {"-12.34", 484 + (64 - 48) / 2},
        {"3", 484 + 20},
        {"42", 516 + 16},
        {"second", 484},
    };
    for (const auto& c : cases) {
        const stMenuText* t = log.find(c.text);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_EQ(t->x, c.x + 5) << c.text;
    }
    const stMenuText* on = log.find("ON");
    EXPECT_EQ(on->g, 0.0f);  // the item's own colour
    EXPECT_EQ(log.find("sw")->g, 0.0f);
    EXPECT_EQ(log.find("first"), nullptr);
    // One title, five labels and five values: the two-value item gives two, the list with the bad
    // index none.
    EXPECT_EQ(log.texts.size(), 1u + 5u + 5u);
}

}  // namespace

namespace {

// A stereoscopic eye whose view is half the render size, shifted right.
class clHalfView : public clMenuScreen {
public:
    clHalfView() { set(this); }
    ~clHalfView() override { set(nullptr); }
    clSpriteManager* getMainSpriteManager() override { return nullptr; }
    // Returning true makes the menu use the view, so all outputs are filled first; rate points to
    // two floats, for x and y.
    bool get2DView(float* rate, float* tx, float* ty) override {
        rate[0] = rate[1] = 0.5f;
        *tx = shift;
        *ty = 0.0f;
        return true;
    }
    void drawText(const stMenuText&) override {}
    float shift = 0.0f;
};

TEST_F(MenuDrawTest, StereoscopicViewScalesAndShiftsThePanel) {
    clHalfView view;
    clMenu menu("eye", nullptr);
    menu.m_x = 20;
    menu.m_y = 30;
    menu.addSpin("s", 0, 0, 1, 0);  // 566 x 34
    menu.draw();
    // GL's viewport sits at the window's bottom left: the view's top is 240
    // pixels down. Half size from (10, 15): 283 x 17 pixels.
    constexpr int kTop = 240;
    // The halved panel covers x 10 to 293 and, below the view's top, y 15 to 32. So 200 and 280
    // are inside, 300 is to the right of it, and the probe at y 40 is below it.
    EXPECT_TRUE(nsTest::Near(At(200, kTop + 15 + 12), 32, 32, 32));
    EXPECT_TRUE(nsTest::Near(At(280, kTop + 15 + 12), 32, 32, 32));
    EXPECT_TRUE(nsTest::Near(At(300, kTop + 15 + 12), 200, 0, 200));
    EXPECT_TRUE(nsTest::Near(At(150, kTop + 40), 200, 0, 200));

    glClear(GL_COLOR_BUFFER_BIT);
    view.shift = 0.5f;  // a quarter of the 320-pixel view
    menu.draw();
    // A shift of 0.5 moves the panel by 80 pixels, so its left edge goes from 10 to 90, between
    // the two probes.
    EXPECT_TRUE(nsTest::Near(At(85, kTop + 15 + 12), 200, 0, 200));
    EXPECT_TRUE(nsTest::Near(At(100, kTop + 15 + 12), 32, 32, 32));
}

}  // namespace
