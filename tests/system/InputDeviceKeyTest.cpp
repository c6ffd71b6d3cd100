/*
 * Drives the keyboard side of the input hub with synthetic key events and checks the resulting key
 * states, merged button bits, exit flag and ten-key digits. The fixture opens a window on its own
 * X server, and each frame injects complete press and release pairs, syncs the connection and runs
 * one hub update. The hub passes through the window's events, so the tests read results from the
 * hub, the key device or the ten-key device after that update. Edges are measured between updates,
 * which is why an empty frame comes before a press that has to count as new.
 */
#include <gtest/gtest.h>

#include "system/InputDeviceKey.h"
// Xlib after gtest: its macros (None, Bool) clash with gtest names.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <memory>

#include "system/InputDevice.h"
#include "system/InputDevicePinKey.h"
#include "system/InputTestSupport.h"
#include "system/PrivateXServer.h"
#include "system/XSystem.h"

namespace {

// The real window on a private X server; keys go in through XTEST on the
// window's own connection, so they are queued before XSync returns.
class InputDeviceKeyTest : public ::testing::Test {
protected:
    // A skip or fatal assertion here still runs TearDown, so the members tested there start as
    // null. The server has to be up before InitializeXSystem opens a window, and the devices are
    // added last.
    void SetUp() override {
        m_server = std::make_unique<nsTest::clPrivateXServer>();
        if (!m_server->ok()) GTEST_SKIP() << "no private Xvfb";
        // Loading the library at run time turns a machine without libXtst into a skipped test
        // instead of a program that cannot start.
        m_xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!m_xtst) GTEST_SKIP() << "libXtst missing";
        m_fake = reinterpret_cast<tdFakeKey>(dlsym(m_xtst, "XTestFakeKeyEvent"));
        ASSERT_NE(m_fake, nullptr);
        ASSERT_TRUE(InitializeXSystem(stInitializeXSystemData{false, false, true, 0, 320, 240, 16}));
        // InitializeXSystem leaves its GLX context current on this thread, and that is how the
        // fixture gets at the window's own connection and drawable.
        m_dpy = glXGetCurrentDisplay();
        // Auto-repeat would add presses that no test sent, and an empty frame could then see a key
        // held.
        XAutoRepeatOff(m_dpy);
        // Synthetic key events go to the focus window like real ones, so without focus the presses
        // would not reach this window.
        XSetInputFocus(m_dpy, glXGetCurrentDrawable(), RevertToParent, CurrentTime);
        XSync(m_dpy, False);
        stWindowEvent ev;
        // Start-up events are drained here, before the first frame, so that only injected keys
        // count.
        while (PollEvent(&ev)) {
        }
        clInputDevice::create();
        hub = clInputDevice::getInstance();
        hub->addDevice(clInputDevice::DEVICE_KEY | clInputDevice::DEVICE_PINKEY);
        key = hub->m_key;
    }
    // The order matters: the hub goes first, then the window, then the library, and the server
    // last, because the window's connection needs a live server while it is shut down.
    void TearDown() override {
        delete clInputDevice::getInstance();
        if (m_dpy) QuitXSystem();
        if (m_xtst) dlclose(m_xtst);
        m_server.reset();
    }
    // Presses and releases each keysym, then runs one hub update.
    void Frame(std::initializer_list<unsigned> syms) {
        // Both halves of a keystroke are queued before the update, so a key reads as held because
        // its press arrived, not because it is still down.
        for (unsigned sym : syms) {
            const unsigned code = XKeysymToKeycode(m_dpy, sym);
            // XKeysymToKeycode gives 0 for a keysym the keyboard map lacks. The assertion leaves
            // only this helper, without an update, and the calling test goes on.
            ASSERT_NE(code, 0u) << std::hex << sym;
            m_fake(m_dpy, code, True, 0);
            m_fake(m_dpy, code, False, 0);
        }
        XSync(m_dpy, False);
        hub->update();
    }
    // Takes a keycode the caller has already looked up and checked, and otherwise works like a
    // frame with a single key.
    void FrameCode(unsigned code) {
        m_fake(m_dpy, code, True, 0);
        m_fake(m_dpy, code, False, 0);
        XSync(m_dpy, False);
        hub->update();
    }

    using tdFakeKey = int (*)(Display*, unsigned, int, unsigned long);
    std::unique_ptr<nsTest::clPrivateXServer> m_server;
    void* m_xtst = nullptr;
    tdFakeKey m_fake = nullptr;
    // Stays null until the window exists, which tells TearDown whether QuitXSystem is due.
    Display* m_dpy = nullptr;
    clInputDevice* hub = nullptr;
    // Borrowed from the hub and valid only while the hub lives; TearDown deletes the hub alone.
    clInputDeviceKey* key = nullptr;
};

TEST_F(InputDeviceKeyTest, KeysAreHeldOnlyInFramesThatReceivedAPress) {
    Frame({XK_Return});
    EXPECT_EQ(hub->getButtonRaw(4), 0x2u | 0x100u);
    EXPECT_EQ(hub->getTriggerRaw(4), 0x2u | 0x100u);
    // Keys give no repeat bits even on the update that triggers, unlike cabinet switches, whose
    // first press also counts as a repeat.
    EXPECT_EQ(hub->getRepeatRaw(4), 0u);
    EXPECT_TRUE(key->getButtonKey(clInputDeviceKey::KEYID_RETURN));
    EXPECT_TRUE(key->getTriggerKey(clInputDeviceKey::KEYID_RETURN));

    Frame({XK_Return});  // pressed again: held, not a new trigger
    EXPECT_TRUE(key->getButtonKey(clInputDeviceKey::KEYID_RETURN));
    EXPECT_FALSE(key->getTriggerKey(clInputDeviceKey::KEYID_RETURN));
    EXPECT_EQ(hub->getTriggerRaw(4), 0u);

    Frame({});  // no press since the last update
    EXPECT_EQ(hub->getButtonRaw(4), 0u);

    Frame({XK_Up, XK_Down, XK_Left, XK_Right});
    EXPECT_EQ(hub->getButtonRaw(4), 0xF0000000u);
    const clInputDeviceKey::emKeyID arrows[] = {clInputDeviceKey::KEYID_UP, clInputDeviceKey::KEYID_LEFT};
    // The array query asks for all listed keys at once: UP with LEFT passes, UP with RETURN fails
    // below because RETURN was not pressed this frame, and an empty list passes even with a null
    // pointer.
    EXPECT_TRUE(key->getButtonArrayKey(arrows, 2));
    EXPECT_TRUE(key->getButtonArrayKey(nullptr, 0));
    const clInputDeviceKey::emKeyID withReturn[] = {clInputDeviceKey::KEYID_UP,
                                                    clInputDeviceKey::KEYID_RETURN};
    EXPECT_FALSE(key->getButtonArrayKey(withReturn, 2));
}

TEST_F(InputDeviceKeyTest, KeysymsReachTheirKeyIndexes) {
    const struct {
        unsigned sym;
        clInputDeviceKey::emKeyID index;
    } cases[] = {
        {XK_Delete, clInputDeviceKey::KEYID_DELETE},
        {XK_a, clInputDeviceKey::KEYID_A},
        {XK_k, clInputDeviceKey::KEYID_K},
        {XK_l, clInputDeviceKey::KEYID_L},
        {XK_z, clInputDeviceKey::KEYID_Z},
        {XK_space, clInputDeviceKey::KEYID_SPACE},
        {XK_at, clInputDeviceKey::KEYID_2},  // the unshifted symbol of its key
        {XK_grave, clInputDeviceKey::KEYID_GRAVE},
        {XK_5, clInputDeviceKey::KEYID_5},
        {XK_KP_Insert, clInputDeviceKey::KEYID_KP_0},
        {XK_KP_Page_Up, clInputDeviceKey::KEYID_KP_9},
        {XK_KP_Enter, clInputDeviceKey::KEYID_KP_ENTER},
        {XK_KP_Multiply, clInputDeviceKey::KEYID_KP_MULTIPLY},
        {XK_F1, clInputDeviceKey::KEYID_F1},
        {XK_F12, clInputDeviceKey::KEYID_F12},
        {XK_Shift_L, clInputDeviceKey::KEYID_SHIFT_L},
        {XK_Escape, clInputDeviceKey::KEYID_ESCAPE},
        {XK_BackSpace, clInputDeviceKey::KEYID_BACKSPACE},
    };
    for (const auto& c : cases) {
        // The empty frame clears the previous case, so the press that follows is a fresh trigger.
        Frame({});
        Frame({c.sym});
        EXPECT_TRUE(key->getTriggerKey(c.index)) << std::hex << c.sym;
        // Checking every other index catches a keysym that sets two entries or a neighbouring one.
        for (int i = 0; i < clInputDeviceKey::KEYID_MAX; ++i) {
            if (i != c.index) {
                EXPECT_FALSE(key->getButtonKey(static_cast<clInputDeviceKey::emKeyID>(i))) << i;
            }
        }
    }
}

// The hub must take over the key device's exit flag before that device refreshes it. Frame 1 sets
// only the device's flag; frame 2 copies it to the hub and then clears it on the device.
TEST_F(InputDeviceKeyTest, EscapeSetsTheHubExitFlagAtTheNextUpdate) {
    Frame({XK_Escape});
    EXPECT_TRUE(key->isExit());
    EXPECT_FALSE(hub->isExit());
    Frame({});
    EXPECT_TRUE(hub->isExit());
    EXPECT_FALSE(key->isExit());
    Frame({});
    EXPECT_TRUE(hub->isExit());  // never cleared
}

TEST_F(InputDeviceKeyTest, KeysWithoutATableEntryAreDropped) {
    // A keysym above 16 bits (a multimedia key) is outside the flag table.
    const unsigned code = XKeysymToKeycode(m_dpy, 0x1008FF12);  // XF86AudioMute
    // A keyboard map without this key gives 0, and then only the range checks below run.
    if (code != 0) {
        FrameCode(code);
        EXPECT_EQ(hub->getButtonRaw(255), 0u);
        for (int i = 0; i < clInputDeviceKey::KEYID_MAX; ++i) {
            EXPECT_FALSE(key->getButtonKey(static_cast<clInputDeviceKey::emKeyID>(i))) << i;
        }
    }
    // Indexes just outside the table, -1 and KEYID_MAX, read as not pressed, and a negative index
    // has keysym 0.
    EXPECT_FALSE(key->getButtonKey(static_cast<clInputDeviceKey::emKeyID>(-1)));
    EXPECT_FALSE(key->getButtonKey(static_cast<clInputDeviceKey::emKeyID>(clInputDeviceKey::KEYID_MAX)));
    EXPECT_EQ(clInputDeviceKey::getKeySym(-3), 0u);
}

TEST_F(InputDeviceKeyTest, KeypadKeysFeedTheTenKeyWithOneTriggerPerPress) {
    // Replaces the cabinet link for this test only; its destructor removes it before TearDown
    // deletes the hub.
    nsTest::clFakeCabinet cabinet;
    const clInputDevicePinKey* pin = hub->m_pinkey;
    const struct {
        unsigned sym;
        uint32_t bit;
    } pad[] = {
        {XK_KP_Insert, 1 << 0}, {XK_KP_End, 1 << 1},     {XK_KP_Down, 1 << 2},    {XK_KP_Page_Down, 1 << 3},
        {XK_KP_Left, 1 << 4},   {XK_KP_Begin, 1 << 5},   {XK_KP_Right, 1 << 6},   {XK_KP_Home, 1 << 7},
        {XK_KP_Up, 1 << 8},     {XK_KP_Page_Up, 1 << 9}, {XK_KP_Multiply, 0x400}, {XK_KP_Enter, 0x800},
    };
    for (const auto& p : pad) {
        Frame({});
        Frame({p.sym});
        EXPECT_EQ(pin->m_button, p.bit) << std::hex << p.sym;
        EXPECT_EQ(pin->m_trigger, p.bit);
    }
    // The matrix key 5 and the keypad's 5 together: one trigger.
    Frame({});
    // This word stays set through both frames, so the matrix holds the 5 while the keypad presses
    // it twice. The sources are joined before the edge is taken: bit 5 triggers once, then stays
    // only in m_button.
    cabinet.tenkey[1] = 0x4400;
    Frame({XK_KP_Begin});
    EXPECT_EQ(pin->m_trigger, 1u << 5);
    Frame({XK_KP_Begin});
    EXPECT_EQ(pin->m_trigger, 0u);
    EXPECT_EQ(pin->m_button, 1u << 5);
}

}  // namespace

namespace {
// The development keys give their bits only while switched on.
TEST_F(InputDeviceKeyTest, DevelopmentKeysGiveTheirBitsOnlyWhenOn) {
    struct Case {
        unsigned sym;
        uint32_t bits;
    } cases[] = {{XK_BackSpace, 0x4}, {XK_a, 0x1}, {XK_s, 0x8}, {XK_Shift_L, 0x40}, {XK_n, 0x400000},
                 {XK_x, 0x800},        {XK_d, 0x10},  {XK_m, 0x80}};
    // The off pass expects 0 for the same keys that the on pass maps, so BackSpace gives 0 first
    // and 0x4 later.
    for (bool on : {false, true}) {
        clInputDeviceKey::SetDevelopmentKeys(on);
        for (const Case& c : cases) {
            Frame({c.sym});
            EXPECT_EQ(hub->getButtonRaw(4), on ? c.bits : 0u) << std::hex << c.sym << " on " << on;
            Frame({});
        }
    }
    // The switch is static and outlives the hub, so it has to be put back for the tests that run
    // afterwards.
    clInputDeviceKey::SetDevelopmentKeys(false);
}
}  // namespace
