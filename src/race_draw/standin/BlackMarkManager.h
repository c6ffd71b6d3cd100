// Stand-in of the tyre-mark manager (replaced by the effects issue): owned by
// the effect hub, records its drawing and draws nothing.
#pragma once

class clBlackMarkManager {
public:
    void Draw();
};
