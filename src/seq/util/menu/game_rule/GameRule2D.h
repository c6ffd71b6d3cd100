// The three rule pages of the single and battle rule screens: the general
// page, and the page for a player with a PIN or without one. Each plays frame
// ranges of its own animation at its owner's calls.
#pragma once

#include "seq/util/menu/common/2DAnimeBase.h"

// Page 0: intro, a held frame, the exit.
class clGameRule1_2D : public cl2DAnimeBase {
public:
    clGameRule1_2D();
    ~clGameRule1_2D() override;
    void AppearFirst() override;
    void Decide() override;
    void Update() override;
    void Draw() override;
};

// Pages 1 and 2 share their frame ranges; they differ in file and pictures.
class clGameRuleTextPage_2D : public cl2DAnimeBase {
public:
    clGameRuleTextPage_2D(int file, const int (&images)[4]);
    ~clGameRuleTextPage_2D() override;
    void AppearFirst() override;
    void LoopAnime() override;
    void Decide() override;
    void Update() override;
    void Draw() override;

private:
    int m_file;
};

// Page 1: the PIN player's page.
class clGameRule2_2D : public clGameRuleTextPage_2D {
public:
    clGameRule2_2D();
};

// Page 2: the page of a player without a PIN.
class clGameRule3_2D : public clGameRuleTextPage_2D {
public:
    clGameRule3_2D();
};
