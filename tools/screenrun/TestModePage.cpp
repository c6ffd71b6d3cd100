// The operator test mode as the TEST switch opens it: the real menu and its
// screens run by the test mode's own loop, the cabinet's switches pressed by
// the --keys script, one frame each. Keys: enter, service, up, down, view,
// nitro, 3d, joined by '+' for a press together ("nitro+service+enter");
// "test-off" turns the TEST switch off. The page's last frame turns it off
// too, so that the run ends through the test mode's own way out.
#include <memory>
#include <sstream>
#include <string>

#include "screenrun/ScreenPage.h"
#include "seq/SeqGhostMergeThread.h"
#include "system/ApplicationPeers.h"
#include "system/InputCabinetSource.h"
#include "system/InputDevice.h"
#include "testmode_screen/SeqTestMode.h"
#include "testmode_screen/SeqTestModeScreens.h"

namespace {

using nsScreenRun::clScreenPage;
using nsScreenRun::stOptions;

// The board's player switch word as the cabinet wires it.
uint16_t SwitchBit(const std::string& name) {
    static const struct {
        const char* name;
        uint16_t bit;
    } kSwitches[] = {{"enter", 0x200}, {"service", 0x4000}, {"up", 0x2000}, {"down", 0x1000},
                     {"nitro", 0x40},  {"view", 0x20},      {"3d", 0x1}};
    for (const auto& s : kSwitches)
        if (name == s.name) return s.bit;
    return 0;
}

class clScriptedCabinet : public clInputCabinetSource {
public:
    bool isCabinet() const override { return true; }
    bool isReady() const override { return true; }
    bool isError() const override { return false; }
    stCabinetRawInput read() const override { return raw; }
    uint16_t getTenKeySW(int) const override { return 0; }
    stCabinetRawInput raw;
};

class clTestModePage : public clScreenPage {
public:
    explicit clTestModePage(const stOptions& o) : m_frames(o.frames) {
        m_cabinet.raw.steering = 0x8000;
        clInputCabinetSource::set(&m_cabinet);
        if (clInputDevice* in = clInputDevice::getInstance()) in->addDevice(clInputDevice::DEVICE_JAMMA);
    }
    ~clTestModePage() override { clInputCabinetSource::set(nullptr); }
    // The page's fiber steps after the frame's input was read: the switches
    // set here are read at the next frame and released at the one after.
    void Update(int frame) override {
        m_cabinet.raw.switches = m_pressed;
        m_pressed = 0;
        if (m_off || (m_frames > 0 && frame + 1 >= m_frames)) clApplicationPeers::get().setExitRequest(true);
    }
    void Draw() override {}
    void Key(const std::string& key) override {
        if (key == "test-off") m_off = true;
        std::istringstream in(key);
        std::string part;
        while (std::getline(in, part, '+')) m_pressed |= SwitchBit(part);
    }

private:
    int m_frames;
    bool m_off = false;
    uint16_t m_pressed = 0;
    clScriptedCabinet m_cabinet;
};

std::unique_ptr<clScreenPage> Make(const stOptions& o) { return std::make_unique<clTestModePage>(o); }

int TestModeFlow() {
    nsTestMode::SetClearMergeSetting(&clSeqGhostMergeThread::ClearMergeSetting);
    return SeqTestMode();
}

}  // namespace

SCREENRUN_FLOW_PAGE("testmode", Make, TestModeFlow);
