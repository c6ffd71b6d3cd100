// clPixcamImageResourceManager: the 15 player-photo textures behind image ids
// 2326-2340 (120 x 160 RGB each, with a copy of the pixels in memory), and
// the placeholder photo shown for missing or short photo data. Id 2326 is
// this cabinet's own photo: it resolves to 2327 plus the cabinet's link index.
#pragma once

#include <memory>

extern const int PIXCAM_SIZE_W;
extern const int PIXCAM_SIZE_H;
extern const int PIXCAM_BUFFER_SIZE;

class clPixcamImageResourceManager {
public:
    enum { FIRST_ID = 2326, SLOT_COUNT = 15 };

    clPixcamImageResourceManager();  // needs the GL context and the render state
    ~clPixcamImageResourceManager();

    // A photo shorter than PIXCAM_BUFFER_SIZE puts the placeholder in the
    // slot and returns false. Ids outside 2326-2340 give false.
    bool SetBuffer(int id, const unsigned char* data, int length);
    bool GetBuffer(int id, unsigned char* out, int length) const;
    int GetTextureHandle(int id) const;  // -1 outside the photo ids
    bool Clear(int id);
    // The placeholder into every slot, 2326 to 2340, so no earlier player's
    // photo stays up.
    bool ClearAll();

    // The cabinet's own race entry, read from the game object, which sits
    // above this library and installs it while it exists (null: entry 0).
    using tdOwnEntrySource = int (*)();
    static void SetOwnEntrySource(tdOwnEntrySource source);

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
