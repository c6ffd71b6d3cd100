// The attract bed of one cabinet of a linked group, in the cabinet's own
// process: GL, the named sample files, the link's site scripts and the
// interface configured for real.
#pragma once

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "network/NetTestSupport.h"
#include "seq/AttractFixture.h"

namespace nsTest {

class clAttractLinkedBed : public clAttractTest {
public:
    // False when a step fails (no display, a file not written). `prepare`
    // may change the written tree before it becomes the working directory.
    bool Up(int id, const std::vector<const char*>& writers, const std::function<bool()>& prepare = nullptr) {
        m_gl = std::make_unique<clGLTestContext>();
        if (!m_gl->ok()) return false;
        // From the run's tree cache: the demo's recording alone takes a
        // quarter of a minute to write in a sanitizer build.
        std::string error;
        if (!writers.empty() &&
            !WriteDataTreeOf(std::vector<std::string>(writers.begin(), writers.end()), m_dir.path(), error))
            return false;
        if (prepare && !prepare()) return false;
        m_cwd = std::make_unique<clScopedCwd>(m_dir.path());
        std::ostringstream quiet;
        nsProgramEntry::CreateSaveDirectories(quiet);
        m_config = std::make_unique<clConfig>();
        m_config->USE_SYNC_CONTROL = false;
        m_config->USE_CAMERA_DEVICE = false;
        m_rs = std::make_unique<clRenderState>();
        m_ms = std::make_unique<clMatrixStack>();
        if (qvCreateTextureControler() != 1) return false;
        clModel::initPool(64);
        clMotion::initPool(16);
        m_csv = std::make_unique<clCSVObjectManager>(16u);
        clAppSystem::create();
        m_store = std::make_unique<clTestMode>();
        m_game = std::make_unique<clGame>();
        m_attract = std::make_unique<clAtractGame>();
        m_app = std::make_unique<clApplication>();
        nsNetTest::MakeCabinetDir(m_dir.path());  // the link's site scripts
        clCommandRunner::getInstance().setRecord(false);
        m_store->m_pcbId = id + 1;
        m_game->m_pcbId = id;
        return true;
    }
    void Down() { TearDown(); }
    void TestBody() override {}
    using clAttractTest::KillAll;
    using clAttractTest::LiveFibers;
    using clAttractTest::m_app;
    using clAttractTest::m_attract;
    using clAttractTest::m_dir;
    using clAttractTest::Step;
};

}  // namespace nsTest
