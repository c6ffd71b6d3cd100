// The car strip's pictures and clips, by slot 0-7 (the car's place in the
// strip, not its car id).
#pragma once

namespace nsCarSelect {

extern const int icon_l_after[8];
extern const int icon_s_after[8];
extern const int icon_tune_l_car[8];
extern const int icon_tune_s_car[8];
extern const int list_logo_id[8];
extern const int img_dot_id[8];

constexpr int kStripFile = 47, kIconFile = 53, kLogoFile = 51;
// Placeholders authored into the icon and logo clips.
constexpr int kSmallSpot = 442, kLargeSpot = 433;
constexpr int kLeavingLogo = 1051, kArrivingLogo = 843;

}  // namespace nsCarSelect
