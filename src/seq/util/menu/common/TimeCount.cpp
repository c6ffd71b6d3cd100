/*
 * Shows a number by swapping the digit pictures inside one sprite clip, optionally carried by a
 * second clip for the frame. The constructor loads all digit pictures, and Change, Restart and
 * AppearFirst then pick pictures and clips from the seconds value. When framed, the digit clip is
 * itself a replacement picture of the frame.
 */
#include "seq/util/menu/common/TimeCount.h"

#include <algorithm>

#include "common/ImageResourceManager.h"

namespace {

const int count_list[10] = {112, 113, 114, 115, 116, 117, 118, 119, 120, 121};
const int count_list_fuchi[10] = {469, 470, 471, 472, 473, 474, 475, 476, 477, 478};
const int kDigitFile = 73, kFrameFile = 65;
const int kFrameSpot = 80;  // where the frame carries the digits
const int kEmpty = 1;

// Digit parts of the digit clip, by their digit image's offset in count_list.
enum { P0 = 0, P2 = 2, P3 = 3, P4 = 4, P5 = 5, P6 = 6, P7 = 7 };

void References(bool take) {
    clImageResourceManager* images = clImageResourceManager::getInstance();
    if (!images) return;
    for (int i = 0; i < 10; ++i) {
        if (take) {
            images->load(count_list[i], false);
            images->load(count_list_fuchi[i], false);
        } else {
            images->free(count_list[i], true);
            images->free(count_list_fuchi[i], true);
        }
    }
}

}  // namespace

clTimeCount::clTimeCount(int s, bool f)
    : frameAnime(new clSpriteAnime(clSpriteManager::getDefault())), seconds(s), framed(f) {
    References(true);
    anime->setAnime(kDigitFile, 1, 0, 1, 1);
    InitialDigits();
    anime->loadSprite();
    if (framed) {
        frameAnime->setImageReplace(kFrameSpot, anime.get());
        frameAnime->setAnime(kFrameFile, 4, 0, 90, 1);
        frameAnime->loadSprite();
    }
}

clTimeCount::~clTimeCount() {
    anime->freeSprite();
    if (framed) frameAnime->freeSprite();
    // The frame was given a raw pointer to the digit clip, so it goes first, while that clip still
    // exists.
    frameAnime.reset();
    References(false);
}

// A part is named by the digit it is authored with: SetPart(P4, 7) makes picture 116 show 119 and
// its partner 473 show 476. Digits above 9 become 9.
void clTimeCount::SetPart(int part, int digit) {
    const bool empty = digit < 0;
    digit = std::min(std::max(digit, 0), 9);
    anime->setImageReplace(count_list[part], empty ? kEmpty : count_list[digit]);
    anime->setImageReplace(count_list_fuchi[part], empty ? kEmpty : count_list_fuchi[digit]);
}

void clTimeCount::InitialDigits() {
    // Negative counts show as 0, like Change does.
    const int s = std::max(seconds, 0);
    // Only the last two digits survive: 120 gives units 0 and tens 2.
    const int u = s % 10, t = (s % 100) / 10;
    SetPart(P3, -1);
    SetPart(P4, u);
    SetPart(P5, u);
    SetPart(P0, t);
    SetPart(P2, u != 0 ? -1 : t);
    SetPart(P6, t);
    SetPart(P7, -1);
}

void clTimeCount::Restart() {
    anime->setAnime(1, 0, 1, 1);
    if (framed) frameAnime->setAnime(4, 0, 90, 1);
    InitialDigits();
}

void clTimeCount::AppearFirst() {
    if (seconds > 0)
        anime->setAnime(6, 0, 60, 1);
    else
        anime->setAnime(4, 0, 50, 1);
}

void clTimeCount::Change(int n) {
    if (n <= 0) {
        anime->setAnime(4, 0, 50, 1);
        n = 0;
    }
    seconds = n;
    const int u = n % 10, t = (n % 100) / 10;
    // Both pairs are written each time, since the unused one would otherwise keep old digits: 7
    // fills P4 and P6, 6 fills P3 and P7.
    if (n >= 7) {
        SetPart(P4, u);
        SetPart(P3, -1);
        SetPart(P6, t);
        SetPart(P7, -1);
    } else {
        SetPart(P4, -1);
        SetPart(P3, u);
        SetPart(P6, -1);
        SetPart(P7, t);
    }
    SetPart(P0, t);
    // At zero, P5 and P2 keep the pictures of the previous count.
    if (seconds > 0) {
        SetPart(P5, u);
        SetPart(P2, u != 0 ? -1 : t);
    }
}

void clTimeCount::Decide() {
    if (framed) frameAnime->setAnime(4, 110, 30, 1);
    anime->setAnime(1, 0, 1, 1);
    // A later Restart counts from 20; the digit parts themselves are not touched here.
    seconds = 20;
}

void clTimeCount::Update() {
    if (framed) frameAnime->update();
    anime->update();
}

void clTimeCount::Draw() {
    if (framed) frameAnime->draw(false);
    anime->draw(false);
}
