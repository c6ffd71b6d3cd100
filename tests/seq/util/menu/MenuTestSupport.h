// The menu widgets' test bed: the 2D test bed with the menu animations and
// their pictures written by mkdata, and a default sprite manager of the
// game's size whose entries a test reads after a Draw.
#pragma once

#include <memory>
#include <vector>

#include "common/SpriteManager.h"
#include "common/SpriteTestSupport.h"
#include "mkdata/MenuAnime.h"

namespace nsTest {

class clMenuTest : public clSpriteTest {
protected:
    void SetUp() override {
        clSpriteTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("anime/resource/menu", m_dir.path(), error)) << error;
        m_sprites.reset(new clSpriteManager(512));
        m_oldDefault = clSpriteManager::getDefault();
        clSpriteManager::setDefault(m_sprites.get());
    }
    void TearDown() override {
        clSpriteManager::setDefault(m_oldDefault);
        m_sprites.reset();
        clSpriteTest::TearDown();
    }
    // Draws `draw` into a fresh frame and returns the images entered, in order.
    template <class Fn>
    std::vector<int> Frame(Fn draw) {
        m_sprites->begin();
        draw();
        m_sprites->end();
        std::vector<int> ids;
        for (int i = 0; i < m_sprites->getDrawCount(); ++i) ids.push_back(m_sprites->getDrawEntry(i)->image);
        return ids;
    }
    const clSpriteManager::stDrawEntry* Entry(int image) const {
        for (int i = 0; i < m_sprites->getDrawCount(); ++i)
            if (m_sprites->getDrawEntry(i)->image == image) return m_sprites->getDrawEntry(i);
        return nullptr;
    }

    std::unique_ptr<clSpriteManager> m_sprites;
    clSpriteManager* m_oldDefault = nullptr;
};

}  // namespace nsTest
