// One cabinet of a battle, in the cabinet's own process: the linked attract
// bed with the image table (the photos), the render targets and the ghost
// chooser that the battle screens use.
#pragma once

#include <boost/filesystem.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/ScreenSize.h"
#include "game/ghost/Ghost.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/PixelScale.h"
#include "seq/AttractLinkedBed.h"

namespace nsTest {

class clBattleBed : public clAttractLinkedBed {
public:
    // A divisor above 1 draws the screen targets at that fraction of the
    // layout each way, for the cabinets of tests that check the flow, not
    // the pixels (the setting is the process's: a cabinet's own).
    explicit clBattleBed(int pixelDivisor = 1) : m_pixelDivisor(pixelDivisor) {}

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

    // The rule screen's files written once, for every cabinet of a test to
    // link: the default players' runs alone take seconds to write.
    struct stSampleTree {
        std::string root;
        std::vector<std::string> files;  // relative to root
    };
    static bool WriteSampleTree(const std::string& root, stSampleTree* tree, std::string& error) {
        namespace fs = boost::filesystem;
        for (const char* w : RuleScreenWriters())
            if (!nsMkdata::Write(w, root, error)) return false;
        tree->root = root;
        tree->files.clear();
        boost::system::error_code ec;
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
            if (fs::is_regular_file(it->path()))
                tree->files.push_back(fs::relative(it->path(), root).string());
        if (ec) error = root + ": " + ec.message();
        return !ec;
    }
    // The sample tree in `dir`, file by file as hard links (copies across
    // file systems), from the list alone: the cabinet opens nothing of the
    // shared tree, and what it opens keeps a path in its own tree, where a
    // symbolic link would lead the open out of it.
    static bool LinkSampleTree(const stSampleTree& tree, const std::string& dir) {
        namespace fs = boost::filesystem;
        boost::system::error_code ec;
        for (const std::string& rel : tree.files) {
            const fs::path from = fs::path(tree.root) / rel, to = fs::path(dir) / rel;
            fs::create_directories(to.parent_path(), ec);
            if (!ec) fs::create_hard_link(from, to, ec);
            if (ec) fs::copy_file(from, to, ec);
            if (ec) return false;
        }
        return true;
    }

    bool Up(int id, const std::vector<const char*>& writers = RuleScreenWriters(),
            const std::function<bool()>& prepare = nullptr) {
        nsPixelScale::SetDivisor(m_pixelDivisor);
        if (!clAttractLinkedBed::Up(id, writers, prepare)) return false;
        m_images.reset(clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
        using nsPixelScale::ToPixels;
        ApplyFrameBufferObjectOverrides(ToPixels(SCREEN_W), ToPixels(SCREEN_H), ToPixels(SCREEN_W),
                                        ToPixels(SCREEN_H), false, 0);
        m_targets = std::make_unique<clFrameBufferObjectManager>();
        m_ghost = std::make_unique<clGhost>();
        return true;
    }
    // Up on a tree that WriteSampleTree wrote.
    bool UpLinked(int id, const stSampleTree& tree) {
        return Up(id, {}, [&] { return LinkSampleTree(tree, m_dir.path()); });
    }
    void Down() {
        KillAll();
        m_app.reset();
        m_ghost.reset();
        m_targets.reset();
        m_images.reset();
        TearDown();
        nsPixelScale::SetDivisor(1);
    }
    using clAttractTest::m_game;

    std::unique_ptr<clImageResourceManager> m_images;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    std::unique_ptr<clGhost> m_ghost;

private:
    int m_pixelDivisor;
};

}  // namespace nsTest
