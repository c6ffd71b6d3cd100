// Test bed of the menu widgets: the sprite layer on a GL context with a
// default sprite manager, and animation files written per test. Frame f of a
// written file shows the listed pictures side by side, each at x = 100 * its
// place and y = f, so a test reads both the frame and what replaced each
// picture from the entries of the default manager.
#pragma once

#include <string>
#include <vector>

#include "common/SpriteAnimeHeader.h"
#include "common/SpriteManager.h"
#include "common/SpriteTestSupport.h"
#include "mkdata/AnimeResource.h"
#include "mkdata/Mkdata.h"

namespace nsTest {

class clMenuWidgetTest : public clSpriteTest {
protected:
    clMenuWidgetTest() : clSpriteTest(64, 64), m_sprites(512) {}
    void SetUp() override {
        clSpriteTest::SetUp();
        m_sprites.sortEntries = false;
        clSpriteManager::setDefault(&m_sprites);
    }
    void TearDown() override {
        clSpriteManager::setDefault(nullptr);
        clSpriteTest::TearDown();
    }

    void Anime(int index, int frames, const std::vector<int>& pictures) {
        std::vector<std::vector<nsMkdata::stAnmPart>> all(frames);
        for (int f = 0; f < frames; ++f)
            for (size_t i = 0; i < pictures.size(); ++i) {
                nsMkdata::stAnmPart p;
                p.image = pictures[i];
                p.tx = 100.0f * static_cast<float>(i);
                p.ty = static_cast<float>(f);
                all[f].push_back(p);
            }
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), sprite_anime_data_file[index],
                                            nsMkdata::WriteAnm(all), error))
            << error;
    }

    // The pictures one Draw puts into a manager, in entry order.
    template <class Fn>
    std::vector<int> Drawn(Fn draw, clSpriteManager* manager = nullptr) {
        clSpriteManager& m = manager ? *manager : m_sprites;
        m.begin();
        draw();
        m.end();
        std::vector<int> images;
        for (int i = 0; i < m.getDrawCount(); ++i) images.push_back(m.getDrawEntry(i)->image);
        return images;
    }

    clSpriteManager m_sprites;
};

}  // namespace nsTest
