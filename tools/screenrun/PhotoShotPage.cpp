// The photo shot with the camera simulator's moving test picture in place of
// the cabinet camera (racegame itself never links the simulator). Keys:
// "NITRO" (shoot now), "VIEW" (one second less), "LEFT" and "RIGHT" (frame).
// The page logs the photo slot's first bytes when the screen has ended.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ScreenPage.h"
#include "camsim/CamSim.h"
#include "common/Config.h"
#include "common/ImageResourceManager.h"
#include "game/Game.h"
#include "seq/entry/SeqPixcamShot.h"
#include "system/Application.h"
#include "system/FiberControl.h"
#include "system/InputDevice.h"
#include "system/InputDeviceKey.h"
#include "system/MenuInput.h"
#include "system/UVC/UVCCameraDevice.h"
#include "testmode/TestMode.h"

namespace {

using nsScreenRun::clScreenPage;
using nsScreenRun::stOptions;

class clPhotoShotPage : public clScreenPage {
public:
    explicit clPhotoShotPage(const stOptions&) {
        static clCamSim l_camera;
        l_camera.setMoving(true);
        clUVCCameraDevice::set(&l_camera);
        if (clConfig* cfg = clConfig::getInstance()) cfg->USE_CAMERA_DEVICE = true;
        if (clTestMode* store = clTestMode::getInstance()) store->m_cameraMode = 1;
        if (clGame* game = clGame::getInstance())
            if (game->m_pcbId < 0) game->m_pcbId = 0;
        if (clInputDevice* input = clInputDevice::getInstance()) input->addDevice(clInputDevice::DEVICE_KEY);
        // Built on the main thread, which holds the GL context, as the flow builds it.
        if (clApplication* app = clApplication::getInstance())
            m_fiber = app->CreateFiber<clSeqPixcamShotThread>();
        if (m_fiber) m_control = m_fiber->getFiberControl();
    }
    ~clPhotoShotPage() override {
        if (Live()) m_fiber->Kill();
    }
    void Key(const std::string& k) override {
        if (k == "NITRO") m_keys |= 0x400000;
        if (k == "VIEW") m_keys |= 0x200000;
        if (clMenuInput* menu = clMenuInput::getInstance()) {
            if (k == "LEFT") menu->m_move = -1;
            if (k == "RIGHT") menu->m_move = 1;
        }
    }
    void Update(int frame) override {
        if (frame == 0 && m_fiber) m_fiber->Resume();
        clInputDevice* input = clInputDevice::getInstance();
        if (input && input->m_key) input->m_key->m_trigger |= m_keys;
        m_keys = 0;
        if (!m_reported && m_fiber && !Live()) {
            m_reported = true;
            Report();
        }
    }
    void Draw() override {
        if (Live()) m_fiber->Draw();
    }

private:
    bool Live() const {
        if (!m_control) return false;
        pthread_mutex_lock(&m_control->mutex);
        const bool live = nsFiber::IsLive(m_control->state);
        pthread_mutex_unlock(&m_control->mutex);
        return live;
    }
    // One line the tests read: the frame number, the photo flag and the slot's mean colour.
    static void Report() {
        const clGame* game = clGame::getInstance();
        const clImageResourceManager* images = clImageResourceManager::getInstance();
        std::vector<unsigned char> px(clSeqPixcamShotThread::kPhotoBytes);
        const bool got = images && images->getPixcamBuffer(2326, px.data(), int(px.size()));
        long sum[3] = {0, 0, 0};
        for (size_t i = 0; got && i < px.size(); ++i) sum[i % 3] += px[i];
        const long n = long(px.size() / 3);
        std::printf("photoshot: frame %d taken %d rgb %ld %ld %ld\n",
                    game ? game->m_photoFrame[game->m_pcbId] : -1, game && game->m_photoTaken ? 1 : 0,
                    sum[0] / n, sum[1] / n, sum[2] / n);
        std::fflush(stdout);
    }

    clFiber* m_fiber = nullptr;
    stFiberControl* m_control = nullptr;
    uint32_t m_keys = 0;
    bool m_reported = false;
};

std::unique_ptr<clScreenPage> MakePhotoShot(const stOptions& o) {
    return std::make_unique<clPhotoShotPage>(o);
}

}  // namespace

SCREENRUN_PAGE("photoshot", MakePhotoShot);
