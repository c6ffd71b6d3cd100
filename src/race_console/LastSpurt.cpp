/*
 * Builds the two last-spurt banners from one shared setup that remaps their images and leaves them
 * parked in mode 2 at frame 0 until a caller sets a real clip.
 */
#include "race_console/LastSpurt.h"

#include "race_console/ConsoleCommon.h"

using nsRaceConsole::stReplace;

namespace {

const stReplace KEEP_REPLACE_TABLE[] = {
    {139, 283}, {185, 299}, {183, 297}, {187, 301}, {188, 302},
    {184, 298}, {186, 300}, {181, 295}, {182, 296}, {237, 291},
};
const stReplace PUSH_REPLACE_TABLE[] = {
    {142, 294}, {193, 284}, {195, 285}, {194, 286}, {192, 287}, {189, 288}, {191, 289}, {190, 290}, {237, 291},
};

// N is deduced from the table, so both tables, of 10 and 9 pairs, pass without a separate count.
template <int N>
void Start(clSpriteAnime& a, int file, const stReplace (&table)[N]) {
    a.setAnime(file, 2, 0, 0, 1);
    nsRaceConsole::ApplyUV(a, table);
    a.loadSprite();
}

}  // namespace

clLastSpurtKeep::clLastSpurtKeep() { Start(*anime, 22, KEEP_REPLACE_TABLE); }
clLastSpurtKeep::~clLastSpurtKeep() { anime->freeSprite(); }

clLastSpurtPush::clLastSpurtPush() { Start(*anime, 31, PUSH_REPLACE_TABLE); }
clLastSpurtPush::~clLastSpurtPush() { anime->freeSprite(); }
