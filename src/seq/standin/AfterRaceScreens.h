// Placeholders of the after-race screens (replaced by the player-entry,
// rewards and continue issue): each shows the screen's name and "not built
// yet" for 60 frames and ends with result 0. Returned not yet running; null
// without a free fiber slot.
#pragma once

class clFiber;

clFiber* CreateFinishGetStar();
clFiber* CreateDressUpParts();
clFiber* CreateNitroInfoToPinRegister();
clFiber* CreateUsePixcamLicense();
