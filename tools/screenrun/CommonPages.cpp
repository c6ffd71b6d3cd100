// The pages of the corner, notice and indicator widgets.
#include <memory>

#include "draw/Monitor3D.h"
#include "screenrun/ScreenPage.h"
#include "seq/util/menu/common/CreditConsole.h"
#include "seq/util/menu/common/Emergency2d.h"
#include "seq/util/menu/common/MenuObjectManager.h"
#include "seq/util/menu/common/Switch3DDispObject.h"
#include "system/Coin.h"

namespace {

using nsScreenRun::clScreenPage;
using nsScreenRun::stOptions;

// Without --cost the page plays: price 3 with 0, 1 and 3 coins, then price 12
// with 5 coins, then price 0 (free play). The console is made again when the
// price changes, as a new screen would (in Draw: pictures load on the main thread).
class clCreditPage : public clScreenPage {
public:
    explicit clCreditPage(const stOptions& o) : m_script(o.cost < 0) {
        if (m_script) Set(3, 0);
        m_console.reset(new clCreditConsole(0));
    }
    void Update(int frame) override {
        if (m_script) {
            if (frame == 60) Set(3, 1);
            if (frame == 120) Set(3, 3);
            if (frame == 400) Set(12, 5), m_rebuild = true;
            if (frame == 460) Set(0, 5), m_rebuild = true;
        }
        if (!m_rebuild) m_console->Update();
    }
    void Draw() override {
        if (m_rebuild) {
            m_console.reset(new clCreditConsole(0));
            m_console->Update();
            m_rebuild = false;
        }
        m_console->Draw();
    }

private:
    static void Set(int cost, int coins) {
        clCoin* c = clCoin::getInstance();
        c->setCost(COIN_COST_GAME, cost);
        c->setServiceOnly(coins, 0);
    }
    bool m_script;
    bool m_rebuild = false;
    std::unique_ptr<clCreditConsole> m_console;
};

class clEmergencyPage : public clScreenPage {
public:
    void Update(int) override {
        m_notices.Update();
        m_notices.Not3dUpdate();
    }
    void Draw() override {
        m_notices.Draw();
        m_notices.Not3dDraw();
    }

private:
    clEmergency2d m_notices;
};

// The application's indicator over the graphics' own stereoscopic display:
// stereo on at 3D-NORMAL, the menu badge switched 3D -> 2D at frame 50
// (frames 55-59 of its clip), then the attract icon from frame 120, switched
// to 3D-MAX at frame 130. The display's settings are put back at the end.
class clIndicatorPage : public clScreenPage {
public:
    clIndicatorPage() {
        if (clMonitor3D* m = GetGraphicsMonitor3D()) {
            m_saved = m->GetSetting();
            m->SetUse3D(true);
            m->SetUseSetting(true);
            m->SetSwitch(1);
        }
        clMenuObjectManager::GetSwitch3DDispObject()->SetScene(clSwitch3DDispObject::SCENE_MENU);
    }
    ~clIndicatorPage() override {
        clMenuObjectManager::GetSwitch3DDispObject()->SetScene(clSwitch3DDispObject::SCENE_NONE);
        if (clMonitor3D* m = GetGraphicsMonitor3D()) {
            m->SetUse3D(m_saved.use3D);
            m->SetSwitch(m_saved.sw);
        }
    }
    void Update(int frame) override {
        clMonitor3D* m = GetGraphicsMonitor3D();
        if (frame == 50 && m) m->SetSwitch(0);
        if (frame == 120) clMenuObjectManager::GetSwitch3DDispObject()->SetScene(clSwitch3DDispObject::SCENE_ATTRACT);
        if (frame == 130 && m) m->SetSwitch(2);
    }
    void Draw() override {}  // the application draws the indicator after the fibers

private:
    clMonitor3D::stSetting m_saved;
};

template <class T>
std::unique_ptr<clScreenPage> Make(const stOptions&) {
    return std::make_unique<T>();
}

std::unique_ptr<clScreenPage> MakeCredit(const stOptions& o) { return std::make_unique<clCreditPage>(o); }

}  // namespace

SCREENRUN_PAGE("credit", MakeCredit);
SCREENRUN_PAGE("emergency", Make<clEmergencyPage>);
SCREENRUN_PAGE("indicator", Make<clIndicatorPage>);
