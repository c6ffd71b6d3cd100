/*
 * Plays the rule pages, each a single clip whose frame ranges stand for appearing, staying and
 * leaving. The two text pages share one class and differ only in clip file and in the pictures
 * moved to the centre layer.
 */
#include "seq/util/menu/game_rule/GameRule2D.h"

namespace {

constexpr int kRule1 = 134, kRule2 = 136, kRule3 = 137;
constexpr int kPinImages[4] = {381, 797, 382, 798};
constexpr int kGuestImages[4] = {382, 798, 383, 799};

}  // namespace

clGameRule1_2D::clGameRule1_2D() {
    anime->setAnime(kRule1, 1, 0, 120, 1);
    anime->setLayer(static_cast<clSpriteManager::em2DLayerId>(4));
    anime->loadSprite();
}

clGameRule1_2D::~clGameRule1_2D() { anime->freeSprite(); }

// Frame 120 alone is held, and Decide continues from that same frame.
void clGameRule1_2D::AppearFirst() { anime->setAnime(kRule1, 6, 120, 1, 1); }
void clGameRule1_2D::Decide() { anime->setAnime(kRule1, 1, 120, 20, 1); }
void clGameRule1_2D::Update() { anime->update(); }
void clGameRule1_2D::Draw() { anime->draw(false); }

clGameRuleTextPage_2D::clGameRuleTextPage_2D(int file, const int (&images)[4]) : m_file(file) {
    anime->setAnime(file, 1, 0, 35, 1);
    for (int id : images) anime->setImageLayer(id, nsSpriteLayer::LAYER_CENTER);
    anime->loadSprite();
}

clGameRuleTextPage_2D::~clGameRuleTextPage_2D() { anime->freeSprite(); }

// The ranges join up: 0-34 on construction, 35-209 here, 210-224 in Decide. LoopAnime repeats
// 48-79 within the middle one.
void clGameRuleTextPage_2D::AppearFirst() { anime->setAnime(m_file, 6, 35, 175, 1); }
void clGameRuleTextPage_2D::LoopAnime() { anime->setAnime(m_file, 6, 48, 32, 1); }
void clGameRuleTextPage_2D::Decide() { anime->setAnime(m_file, 1, 210, 15, 1); }
void clGameRuleTextPage_2D::Update() { anime->update(); }
void clGameRuleTextPage_2D::Draw() { anime->draw(false); }

// Class and constant numbers cross: this page plays file 137, the next one 136.
clGameRule2_2D::clGameRule2_2D() : clGameRuleTextPage_2D(kRule3, kPinImages) {}
clGameRule3_2D::clGameRule3_2D() : clGameRuleTextPage_2D(kRule2, kGuestImages) {}
