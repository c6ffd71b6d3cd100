// clDressUpTitle: the dress-up screen's title naming the kind of part won and
// showing its picture. clKiraKira: the sparkle over the new part, which the
// screen starts itself on the widget's animation.
#pragma once

#include "seq/util/menu/common/2DAnimeBase.h"
#include "seq/util/menu/dress_up/GetPartsData.h"

class clDressUpTitle : public cl2DAnimeBase {
public:
    // row: the part's row of GetPartsData. A kind or row outside its table
    // leaves the clip's own pictures in place of that kind's or row's.
    clDressUpTitle(enGetPartsType kind, int row);
    ~clDressUpTitle() override;
    void AppearFirst() override;
    void Decide() override;
    void Update() override { anime->update(); }
    void Draw() override { anime->draw(false); }
};

class clKiraKira : public cl2DAnimeBase {
public:
    clKiraKira();
    ~clKiraKira() override;
    void Update() override { anime->update(); }
    void Draw() override { anime->draw(false); }
};
