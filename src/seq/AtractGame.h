// clAtractGame: the attract state that outlives the attract screens. The
// attract loop, the title and the attract demo read and change it; the start-up
// stage creates it (after the coin-error handler) and the tear-down deletes it
// first. Ids taken from a linked cabinet go through StoreLinkIds and
// StoreLoopCount, which keep every value inside its range.
#pragma once

#include <cstdint>
#include <vector>

#include "common/Singleton.h"

class clAtractGame : public teSingleton<clAtractGame> {
public:
    static constexpr const char* kProductParamPath = "data/atract/product_param.csv";
    static constexpr int kBgNum = 2;      // 0 London, 1 San Francisco
    static constexpr int kCarNum = 8;     // demo cars 0..7
    static constexpr int kCameraNum = 8;  // demo cameras 0..7
    static constexpr int kLoopNum = 4;    // attract loop count 0..3

    // Loads images 273 and 488 and, when the product table opens, its floats.
    clAtractGame();
    ~clAtractGame();
    // The product background's nine values from the product table; a table
    // that does not open, or a missing cell, changes nothing.
    void LoadProductBgCsv();

    // Copies attract ids announced by a linked cabinet; a value outside its
    // range stores 0.
    void StoreLinkIds(int bg, int car, int camera);
    void StoreLoopCount(int count);
    // The background id clamped to 0..1 and stored back.
    int ClampBg();
    // The title's flip for the next title: 0 -> 1, 1 -> 0, negative -> 0,
    // above 1 -> 1.
    void FlipBg();

    // Start-up and tear-down steps (installed as game hooks).
    static void Create();
    static void Destroy();
    // Installs its set-up and tear-down steps as game hooks.
    static void InstallHooks();

    int m_bgId = 1;  // attract background: 0 London, 1 San Francisco
    // Flags and counters (19 bytes).
    int8_t m_carId = 0;         // demo car 0..7
    int8_t m_cameraId = 0;      // demo camera 0..7
    int8_t m_loopCount = 0;     // the link's loop count 0..3
    uint8_t m_photoIndex = 0;   // the demo's photo rotation starts one after it
    bool m_attractRun = false;  // set while the attract loop runs
    bool m_waitReturn = false;  // back from the waiting-challengers screen
    bool m_startCheck = false;  // the frame loop may start a game from the attract
    bool m_playerPhotoSwap = false;
    bool m_rivalPhotoSwap = false;
    bool m_demoBg = false;        // the showcase background is drawn
    bool m_productDemo = false;   // the product showcase runs
    bool m_productDrift = false;  // blown objects drift without gravity
    bool m_playerMarkerStyle = false;
    bool m_rivalMarkerStyle = false;
    bool m_drawBlock[2] = {false, false};  // the demo draws nothing while set
    uint8_t m_spare[3] = {0, 0, 0};
    uint8_t m_buffer[256] = {};
    std::vector<int> m_list;
    int m_values[5] = {};
    int m_attractInt = 0;  // cleared at the start of every attract
    bool m_flag = false;
    int m_musicChoice = 0;  // attract music: 0 or 1
    bool m_musicFlag = false;
    // Product background values: three floats, four 1.0 floats, two floats.
    float m_productBg[9] = {0, 0, 0, 1, 1, 1, 1, 0, 0};
    uint16_t m_counter = 0;
    int m_imageId = 273;
    uint16_t m_value = 0;
    bool m_valueFlag = false;
    // Where the developer test race's finish camera looks (x, y, z).
    float m_cameraTarget[3] = {0, 0, 0};
};
