/*
 * Shows the coins paid in, the game price, the number of linked cabinets and a prompt for the
 * coins still needed. The console polls the coin and network state on each Update and lets the
 * price and link displays take turns: when the clip of one is bound, the other starts. lastCoins
 * and linkCountShown hold what was last handled, so the prompt and the link clip restart on a
 * change and not on each frame. The widgets take references to their digit pictures when built and
 * return them when destroyed.
 */
#include "seq/util/menu/common/CreditConsole.h"

#include <algorithm>

#include "common/ImageResourceManager.h"
#include "network/Net.h"
#include "system/Coin.h"

namespace {

constexpr int kCreditAnime = 76, kPriceAnime = 66, kPromptAnime = 67, kLinkAnime = 68;
constexpr int kEmptyImage = 1;
constexpr int kCreditDigit0 = 722;  // 722..731
constexpr int kPriceDigit0 = 924;   // 924..933
constexpr int kLinkImage2 = 935;    // 935..937: 2, 3, 4 cabinets
const int NEW_CREDIT_IMAGE_REPLACE_ID = 1160;  // 1160..1169 large digits
constexpr auto kLayer = nsSpriteLayer::LAYER_SCREEN;

int Digit(int v) { return std::clamp(v, 0, 9); }

// Each call that takes pictures needs a matching one with the same range that returns them, or the
// reference counts drift.
void Reference(int first, int count, bool take) {
    clImageResourceManager* im = clImageResourceManager::getInstance();
    if (!im) return;
    for (int i = 0; i < count; ++i) {
        if (take)
            im->load(first + i, false);
        else
            im->free(first + i, true);
    }
}

}  // namespace

stCreditCoinState CreditCoinState(int costKind) {
    stCreditCoinState st;
    const clCoin* c = clCoin::getInstance();
    if (!c) return st;
    st.cost = c->getCost(costKind > 0 ? COIN_COST_CONTINUE : COIN_COST_GAME);
    st.coins = c->getCoin(0);
    // No division by a price the operator set to 0: that price is free play.
    st.freePlay = c->isFreePlay() || st.cost <= 0;
    return st;
}

// The count passed in is the previous one and comes back unchanged when no cabinet qualifies, so
// the display does not drop to 0. A total of one machine gives 1; otherwise the cabinets found are
// counted. byFound tells the caller which case applied.
int CountLinkedCabinets(int count, bool* byFound) {
    if (byFound) *byFound = false;
    const clNet* net = clNet::getInstance();
    if (!net) return count;
    int found = 0;
    for (int i = 0; i < 4; ++i) {
        const int join = net->getJoinState(i);
        if (!((join >= 1 && join <= 8) || net->isBattleEntry(i))) continue;
        if (net->getTotalMachine() <= 1) {
            count = 1;
        } else if (net->isFound(i)) {
            count = ++found;
            if (byFound) *byFound = true;
        }
    }
    return count;
}

// ---- credit display ----

clCredit2D::clCredit2D(int kind) : costKind(kind > 0 ? 1 : 0) {
    Reference(kCreditDigit0, 10, true);
    const stCreditCoinState st = CreditCoinState(costKind);
    if (st.freePlay) {
        anime->setAnime(kCreditAnime, 1, 1, 1, 1);
    } else {
        // Frame 1 is used for free play, frame 0 for a price of one digit and frame 2 for a price
        // of two digits.
        anime->setAnime(kCreditAnime, 1, st.cost < 10 ? 0 : 2, 1, 1);
        WriteCoinDigits(st.coins, st.cost, true);
    }
    anime->loadSprite();
    anime->setLayer(kLayer);
}

clCredit2D::~clCredit2D() {
    anime->freeSprite();
    Reference(kCreditDigit0, 10, false);
}

// The numbers 722-727 are placeholders here, though some of them are also digit pictures. With 12
// coins at a price of 3, spots 722 and 723 show 1 and 2, 724 shows 2 and 725 shows 3. The price
// digits are written when all is true, which is the constructor's call.
void clCredit2D::WriteCoinDigits(int c, int cost, bool all) {
    auto put = [this](int placeholder, int digit) {
        anime->setImageReplace(placeholder, kCreditDigit0 + Digit(digit));
    };
    c = std::max(c, 0);
    // Above 99 coins the first two spots are set to 99 at construction and left alone by later
    // updates.
    if (c <= 99) {
        if (c < 10)
            anime->setImageReplace(722, kEmptyImage);
        else
            put(722, c / 10);
        put(723, c % 10);
    } else if (all) {
        put(722, 9);
        put(723, 9);
    }
    put(724, c % 10);
    if (all) put(725, cost % 10);
    if (cost >= 10) {
        put(726, (c % 100) / 10);
        if (all) put(727, (cost % 100) / 10);
    }
}

void clCredit2D::Update() {
    const stCreditCoinState st = CreditCoinState(costKind);
    if (!st.freePlay) WriteCoinDigits(st.coins, st.cost, false);
    anime->update();
}

void clCredit2D::Draw() { anime->draw(false); }

// ---- price display ----

clCoin2D::clCoin2D() {
    Reference(kPriceDigit0, 10, true);
    anime->setAnime(kPriceAnime, 2, 0, 0, 1);
    anime->loadSprite();
    anime->setLayer(kLayer);
}

clCoin2D::~clCoin2D() {
    anime->freeSprite();
    Reference(kPriceDigit0, 10, false);
}

void clCoin2D::Update() {
    const clCoin* c = clCoin::getInstance();
    // The price is cut to two digits and the tens are not blanked: a price of 5 shows pictures 924
    // and 929, which reads 05.
    const int price = std::max(c ? c->getCost(COIN_COST_GAME) : 0, 0) % 100;
    anime->setImageReplace(925, kPriceDigit0 + price % 10);
    anime->setImageReplace(924, kPriceDigit0 + price / 10);
    anime->update();
}

void clCoin2D::Draw() { anime->draw(false); }

// ---- link display ----

clLink2D::clLink2D() {
    Reference(kLinkImage2, 3, true);
    anime->setAnime(kLinkAnime, 2, 0, 0, 1);
    anime->loadSprite();
    anime->setLayer(kLayer);
}

clLink2D::~clLink2D() {
    anime->freeSprite();
    Reference(kLinkImage2, 3, false);
}

void clLink2D::Update() {
    bool byFound = false;
    // The last count goes back in as the fallback. The picture is changed only for a count of
    // found cabinets of 2 or more, so 3 cabinets give 936.
    linkedCount = std::clamp(CountLinkedCabinets(linkedCount, &byFound), 0, 4);
    if (byFound && linkedCount >= 2) anime->setImageReplace(kLinkImage2, kLinkImage2 + linkedCount - 2);
    anime->update();
}

void clLink2D::Draw() { anime->draw(false); }

// ---- console ----

clCreditConsole::clCreditConsole(int costKind)
    : credit(new clCredit2D(costKind)), coin(new clCoin2D), link(new clLink2D) {
    moreCoinsAnime.setAnime(kPromptAnime, 6, 0, 0, 1);
    Reference(NEW_CREDIT_IMAGE_REPLACE_ID, 10, true);
    const stCreditCoinState st = CreditCoinState(0);
    StartPrice(st);
    if (!st.freePlay && st.coins / st.cost < 1) {
        // At a price of 3 with 1 coin in, the prompt asks for 2 more. ShowMoreCoins turns the
        // prompt on by itself, so the flag has to be corrected after the call.
        ShowMoreCoins(st.cost - st.coins % st.cost);
        moreCoinsShown = !(st.cost < 2 || st.coins == 0);
    }
    // Starting from the current values keeps the first Update from taking them for a change.
    lastCoins = st.coins;
    linkCount = linkCountShown = CountLinkedCabinets(0);
    moreCoinsAnime.loadSprite();
    moreCoinsAnime.setLayer(kLayer);
}

clCreditConsole::~clCreditConsole() {
    moreCoinsAnime.freeSprite();
    Reference(NEW_CREDIT_IMAGE_REPLACE_ID, 10, false);
    link.reset();
    coin.reset();
    credit.reset();
}

void clCreditConsole::ShowMoreCoins(int needed) {
    const int d0 = NEW_CREDIT_IMAGE_REPLACE_ID;
    // One digit uses the clip at frame 0 and spot 1161. Two digits use the clip at frame 120: for
    // 12, spot 1160 gets picture 1161 and spot 1161 gets 1162.
    if (needed < 10) {
        moreCoinsAnime.setAnime(kPromptAnime, 6, 0, 120, 1);
        moreCoinsAnime.setImageReplace(1161, d0 + Digit(needed));
    } else {
        moreCoinsAnime.setAnime(kPromptAnime, 6, 120, 120, 1);
        moreCoinsAnime.setImageReplace(1160, d0 + Digit(needed / 10));
        moreCoinsAnime.setImageReplace(1161, d0 + Digit(needed % 10));
    }
    moreCoinsShown = true;
}

void clCreditConsole::StartPrice(const stCreditCoinState& st) {
    // Until the first credit is paid, the clip depends on whether the price has one digit or two;
    // with a credit in, or in free play, the clip at frame 240 runs. The freePlay test also guards
    // the division.
    if (!st.freePlay && st.coins / st.cost < 1)
        coin->anime->setAnime(kPriceAnime, 4, st.cost < 10 ? 0 : 120, 120, 1);
    else
        coin->anime->setAnime(kPriceAnime, 4, 240, 120, 1);
}

void clCreditConsole::StartLink() {
    link->anime->setAnime(kLinkAnime, 4, linkCount > 1 ? 0 : 120, 120, 1);
}

void clCreditConsole::UpdateCoin() {
    const stCreditCoinState st = CreditCoinState(0);
    if (st.freePlay) {
        moreCoinsShown = false;
    } else {
        // This runs on each frame, so the prompt also goes away when the price drops to one coin
        // while the coin count stays the same.
        if (st.cost < 2 || st.coins == 0) moreCoinsShown = false;
        if (st.coins != lastCoins) {
            const int credits = st.coins / st.cost;
            if (credits >= 1) {
                if (credits == 1 && st.coins == st.cost) {
                    // The first credit is complete: the price display takes over.
                    link->anime->setAnime(kLinkAnime, 2, 0, 0, 1);
                    linkTurn = false;
                    moreCoinsShown = false;
                }
            } else {
                ShowMoreCoins(st.cost - st.coins % st.cost);
                // No prompt without a coin in (the price was just taken) or at a one-coin price.
                moreCoinsShown = !(st.cost < 2 || st.coins == 0);
            }
            lastCoins = st.coins;
        }
    }

    linkCount = CountLinkedCabinets(linkCount);
    // A changed cabinet count cuts the current turn short: the link clip restarts for the new
    // count and the price display is set back to frame 0.
    if (linkCount != linkCountShown) {
        linkTurn = true;
        StartLink();
        coin->anime->setAnime(kPriceAnime, 2, 0, 0, 1);
        linkCountShown = linkCount;
    }

    if (linkTurn) {
        if (link->anime->isBound()) {
            linkTurn = false;
            StartPrice(st);
        }
        // Returning here keeps a price clip started just above from being tested in the same
        // frame.
        return;
    }
    if (coin->anime->isBound()) {
        linkTurn = true;
        StartLink();
    }
}

void clCreditConsole::Update() {
    // Coins and links are tracked even while showCoinAndLink is off, so the state is current when
    // the displays come back. Their clips do not advance during that time.
    UpdateCoin();
    credit->Update();
    if (!showCoinAndLink) return;
    if (moreCoinsShown) moreCoinsAnime.update();
    coin->Update();
    link->Update();
}

void clCreditConsole::Draw() {
    credit->Draw();
    if (!showCoinAndLink) return;
    if (moreCoinsShown) moreCoinsAnime.draw(false);
    coin->Draw();
    link->Draw();
}
