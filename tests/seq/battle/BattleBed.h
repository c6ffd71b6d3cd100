// One cabinet of a battle, in the cabinet's own process: the linked attract
// bed with the image table (the photos), the render targets and the ghost
// chooser that the battle screens use.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/ScreenSize.h"
#include "game/ghost/Ghost.h"
#include "graphics/FrameBufferObjectManager.h"
#include "seq/AttractLinkedBed.h"

namespace nsTest {

class clBattleBed : public clAttractLinkedBed {
public:
    // The rule screen's files.
    static std::vector<const char*> RuleScreenWriters() {
        return {"csv/config",
                "csv/platform",
                "csv/menu_param",
                "csv/load_csv/seq_param",
                "csv/load_csv/seq_lighting",
                "csv/load_csv/seq_car_mat",
                "csv/load_csv/seq_camera",
                "csv/car",
                "model/car",
                "anime/resource",
                "anime/resource/menu_widgets",
                "anime/resource/select_screens",
                "anime/resource/entry_list",
                "ghost/default_trail",
                "ghost/default_face"};
    }

    bool Up(int id, const std::vector<const char*>& writers = RuleScreenWriters(),
            const std::function<bool()>& prepare = nullptr) {
        if (!clAttractLinkedBed::Up(id, writers, prepare)) return false;
        m_images.reset(clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
        ApplyFrameBufferObjectOverrides(SCREEN_W, SCREEN_H, SCREEN_W, SCREEN_H, false, 0);
        m_targets = std::make_unique<clFrameBufferObjectManager>();
        m_ghost = std::make_unique<clGhost>();
        return true;
    }
    void Down() {
        KillAll();
        m_app.reset();
        m_ghost.reset();
        m_targets.reset();
        m_images.reset();
        TearDown();
    }
    using clAttractTest::m_game;

    std::unique_ptr<clImageResourceManager> m_images;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    std::unique_ptr<clGhost> m_ghost;
};

}  // namespace nsTest
