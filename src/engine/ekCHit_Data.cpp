/*
 * Defines the hit polygons and the table that selects them. Corners start at high z on the
 * negative x side and run so that the hit code's inward normals point to the middle; reversing
 * them would turn inside into outside. Equal masses make two cars share an impulse evenly.
 */
#include "engine/ekCHit.h"

namespace ek {

// Needs exactly eight points, since nNum is fixed at 8 and absent ones would become (0, 0). The
// radius must cover the farthest corner, here about 2280 from the origin at (2200, 600), or the
// circle test would reject real overlaps.
#define EK_BOX(...) \
    { {__VA_ARGS__}, 8, 3000.0f, 0.5f }
const SHitBoxData HitBoxDefault = EK_BOX({390, -240}, {540, -180}, {540, 180}, {390, 240}, {-450, 240},
                                         {-600, 120}, {-600, -120}, {-450, -240});
const SHitBoxData HitBoxGRB = EK_BOX({1800, -900}, {2200, -500}, {2200, 500}, {1800, 900}, {-1700, 900},
                                     {-2200, 300}, {-2200, -300}, {-1700, -900});
const SHitBoxData HitBoxFC3S = EK_BOX({1700, -800}, {2100, -600}, {2100, 600}, {1700, 800}, {-1600, 800},
                                      {-2000, 400}, {-2000, -400}, {-1600, -800});
const SHitBoxData HitBoxSE3P = EK_BOX({1700, -800}, {2100, -600}, {2100, 600}, {1700, 800}, {-1700, 800},
                                      {-2000, 300}, {-2000, -300}, {-1700, -800});
const SHitBoxData HitBoxNCEC = EK_BOX({1400, -850}, {1950, -500}, {1950, 500}, {1400, 850}, {-1600, 850},
                                      {-2000, 300}, {-2000, -300}, {-1600, -850});
const SHitBoxData HitBoxZ34 = EK_BOX({1700, -900}, {2100, -500}, {2100, 500}, {1700, 900}, {-1700, 800},
                                     {-2000, 500}, {-2000, -500}, {-1700, -800});
const SHitBoxData HitBoxR34 = EK_BOX({2100, -800}, {2200, -600}, {2200, 600}, {2100, 800}, {-1900, 800},
                                     {-2200, 400}, {-2200, -400}, {-1900, -800});
const SHitBoxData HitBoxRX7 = EK_BOX({1400, -800}, {1900, -600}, {1900, 600}, {1400, 800}, {-1600, 800},
                                     {-2000, 500}, {-2000, -500}, {-1600, -800});
const SHitBoxData HitBoxEvoX = EK_BOX({1600, -900}, {2200, -500}, {2200, 500}, {1600, 900}, {-1700, 900},
                                      {-2200, 500}, {-2200, -500}, {-1700, -900});
#undef EK_BOX

// Slots 0 and 9 to 12 share the default box.
const SHitBoxData* const pHitBox[13] = {
    &HitBoxDefault, &HitBoxGRB,  &HitBoxFC3S,    &HitBoxSE3P,    &HitBoxNCEC,    &HitBoxZ34,    &HitBoxR34,
    &HitBoxRX7,     &HitBoxEvoX, &HitBoxDefault, &HitBoxDefault, &HitBoxDefault, &HitBoxDefault};

}  // namespace ek
