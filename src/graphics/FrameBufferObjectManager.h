// The table of the game's 17 render targets (FBOParam, indexed by
// emFrameBufferID) and clFrameBufferObjectManager, which creates one target
// per entry at start-up and from then on freezes the table.
#pragma once

#include <vector>

#include "common/Singleton.h"
#include "graphics/FrameBufferObject.h"

extern stFrameBufferObjectParam FBOParam[FBO_MAX];

// Only while no manager exists: false afterwards and for an id outside the table.
bool SetFramBufferObjectParam(emFrameBufferID id, const stFrameBufferObjectParam& param);
// The entry while no manager exists, null afterwards (and for an id outside the table).
stFrameBufferObjectParam* GetFramBufferObjectParam(emFrameBufferID id);

// The start-up sizes of the screen-sized entries (0, 1, 2, 3, 11, 12, 13, 14),
// run after the configuration is read and before the manager exists. A row
// with a zero size is skipped with a line on standard output; returns the
// number of rows applied.
int ApplyFrameBufferObjectOverrides(int screenW, int screenH, int renderW, int renderH, bool renderStencil,
                                    int fsaa);

class clFrameBufferObjectManager : public teSingleton<clFrameBufferObjectManager> {
public:
    clFrameBufferObjectManager();  // needs the GL context
    ~clFrameBufferObjectManager();

    int getCount() const { return static_cast<int>(m_targets.size()); }
    clFrameBufferObject* get(emFrameBufferID id) const;  // throws std::out_of_range

private:
    std::vector<clFrameBufferObject*> m_targets;
};
