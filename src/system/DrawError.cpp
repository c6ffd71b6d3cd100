/*
 * Shows numbered system errors and coin errors on one animated panel, and separately draws the
 * status lines of the test-mode menu. setError() and SetErrorCoin() fill the same lines, texts and
 * animation, so the later call decides what the panel says, while m_disp and m_disp_coin each
 * suffice to keep it visible. update() sways the panel and draw() shows it. TestModeDrawError()
 * uses none of the panel's state and rebuilds its own list on each call.
 */
#include "system/DrawError.h"

#include "system/TestModeFont.h"

#include <cmath>
#include <cstring>

#include "common/Config.h"
#include "system/ApplicationPeers.h"
#include "system/ProgramEntry.h"

// The drive's codes and the displayed codes are separate sets that overlap: drive code "E10"
// selects number 7, shown as "E16", while a displayed "E10" means number 1. Entries with a null
// drive code can be chosen by number only.
const std::vector<clDrawError::stErrorEntry>& clDrawError::Table() {
    static const std::vector<stErrorEntry> table = {
        {1, "E02", "E10", "Overrun error"},
        {2, "E03", "E11", "Framing error"},
        {3, "E04", "E12", "Parity error"},
        {4, "E05", "E13", "RAM error"},
        {5, "E07", "E14", "Volume error"},
        {6, "E08", "E15", "Over current error"},
        {7, "E10", "E16", "Volume error"},
        {8, "E11", "E17", "Over speed error"},
        {9, "E12", "E18", "Motor current error"},
        {10, "E13", "E19", "Current Sensor  error"},
        {11, "E14", "E20", "Power ON error"},
        {12, "E20", "E21", "Link error"},
        {13, "E60", "E30", "Connection error"},
        {14, nullptr, "E50", "Camera error"},
        {16, nullptr, "E01", "Coin error"},
        {17, nullptr, "E02", "Coin error"},
        {18, nullptr, "E03", "Coin error"},
        // The camera-off notice: the message line first, the code line second.
        {19, nullptr, "therefore, game is currently in EMERGENCY MODE.",
         "CAMERA POWER has been manually set to OFF,"},
    };
    return table;
}

void clDrawError::create() {
    if (!getInstance()) new clDrawError;
}

namespace {

enum { PANEL_ANIME = 86, PART_MESSAGE = 76 };  // the panel file; parts 76-78 are the lines

}  // namespace

clDrawError::clDrawError() {
    m_panel.setLayer(nsSpriteLayer::LAYER_SCREEN);
    for (clSpriteFont& t : m_text) t.layer = nsSpriteLayer::LAYER_SCREEN;
    m_panel.setAnime(PANEL_ANIME, 6, 0, 0, 1);
}

// Gives the first `count` lines to their texts and the texts to the panel.
void clDrawError::setTexts(int count) {
    // With a count of 2 the third text keeps what it was last given; SetErrorCoin() passes 3 to
    // set it as well.
    for (int i = 0; i < count; ++i) {
        m_text[i].setFontType(m_font_type);
        m_text[i].setDatrums(4);
        m_text[i].setString(m_line[i], false);
        m_panel.setImageReplace(PART_MESSAGE + i, &m_text[i]);
    }
}
clDrawError::~clDrawError() = default;

void clDrawError::setError(int number, int) {
    m_line[0].clear();
    m_line[1].clear();
    m_error_no = number;
    const stErrorEntry* entry = nullptr;
    for (const stErrorEntry& e : Table())
        if (e.number == number) entry = &e;
    // A number without an entry hides the system panel and leaves its lines empty, but m_disp_coin
    // is not touched.
    m_disp = entry != nullptr;
    m_anime = 6;
    m_anime_arg[0] = 0;
    m_anime_arg[1] = 0;
    m_anime_arg[2] = 1;
    m_font_type = number == 19 ? 5 : 6;
    m_panel.setAnime(PANEL_ANIME, 6, 0, 0, 1);
    if (entry) {
        // Cuts the text to 255 characters at most.
        m_line[0] = std::string(entry->message).substr(0, LINE_SIZE - 1);
        m_line[1] = std::string(entry->code).substr(0, LINE_SIZE - 1);
    }
    setTexts(2);
}

// Only the first three characters count, so "E13-2" selects number 10 and shows "E19". A null,
// shorter or unknown code hides the system panel and leaves the previous number and lines in
// place.
int clDrawError::setError(const char* code, int) {
    m_disp = true;
    if (code && std::strlen(code) >= 3) {
        for (const stErrorEntry& e : Table()) {
            if (e.drive_code && std::strncmp(code, e.drive_code, 3) == 0) {
                setError(e.number, 0);
                return e.number;
            }
        }
    }
    m_disp = false;
    return -1;
}

void clDrawError::SetErrorCoin(int number) {
    m_error_no = number;
    m_line[0].clear();
    m_line[1].clear();
    // Any number outside 16 to 18 hides the coin panel and leaves its first two lines empty;
    // m_disp keeps its value.
    m_disp_coin = number >= 16 && number <= 18;
    if (m_disp_coin) {
        // Maps 16, 17 and 18 to 1, 2 and 3, so 17 gives "COIN ERROR2" and "E02".
        const int n = number - 15;
        m_line[0] = "COIN ERROR" + std::to_string(n);
        m_line[1] = "E0" + std::to_string(n);
    }
    m_anime = 1;
    m_anime_arg[0] = 1;
    m_anime_arg[1] = 0;
    m_anime_arg[2] = 1;
    m_font_type = 6;
    m_line[2] = " ";
    m_panel.setAnime(PANEL_ANIME, 1, 1, 0, 1);
    setTexts(3);
}

void clDrawError::update() {
    if (!m_disp && !m_disp_coin) return;
    // The panel drifts on an ellipse reaching 2 units sideways and 4 up and down; at 0.01 radians
    // a call, one turn takes about 628 updates.
    m_x = 2.0f * std::cos(m_angle);
    m_y = 4.0f * std::sin(m_angle);
    m_angle += 0.01f;
    if (m_angle > 360.0f) m_angle = 0.0f;
    m_panel.setPosition(m_x, m_y, 0.0f);
}

void clDrawError::draw() {
    if (!m_disp && !m_disp_coin) return;
    ++m_draw_count;
    m_panel.setZ(-1.0f);
    m_panel.draw(false);
    for (clSpriteFont& t : m_text) {
        t.setZ(-1.0f);
        t.draw();
    }
}

void clDrawError::TestModeDrawError() {
    // Emptied before the menu check, so no old lines remain after the menu is left.
    m_status_lines.clear();
    clApplicationPeers& peers = clApplicationPeers::get();
    if (!peers.isTestModeMenu()) return;
    const clConfig* cfg = clConfig::getInstance();
    ++m_blink_count;
    // In scene 31 a camera error is reported once, then the watch stays disarmed until the camera
    // is seen working again. As the watch starts disarmed, an error present from the beginning is
    // not reported before the camera has worked once.
    if (peers.getScene() == 31) {
        if (peers.isCameraError()) {
            if (m_camera_watch) {
                peers.setCameraFailure(true);
                m_camera_watch = false;
            }
        } else {
            m_camera_watch = true;
        }
    }
    const float cx = static_cast<float>(SCREEN_W) / 2.0f;
    auto red = [&](float y, const char* text) {
        m_status_lines.push_back({0xff0000ffu, cx + 600.0f, y, 5, text});
    };
    // The red lines blink over 61 calls: shown while the count is 1 to 29, hidden from 30 to 61,
    // where it returns to 0.
    if (m_blink_count < 30) {
        if (peers.getCoinError() == 1) red(50, "COIN ERROR 1");
        if (peers.getServiceError()) red(80, "COIN ERROR 2");
        if (peers.getCoinError() == 2) red(110, "COIN ERROR 3");
        if (cfg && cfg->USE_CAMERA_DEVICE) {
            const bool on = peers.isCameraOn(), autoOn = peers.isCameraAuto();
            // Shown when the camera is neither on nor on automatic, or when a recorded failure
            // coincides with a camera error that is still present.
            if ((!on && !autoOn) || (peers.getCameraFailure() && (on || autoOn) && peers.isCameraError()))
                red(230, "CAMERA / OFF");
        }
        if (cfg && cfg->USE_JAMMA_DEVICE) {
            if (!peers.isSteeringPower()) red(260, "STEERING POWER / OFF");
            if (m_io_error) red(140, "I/O ERROR");
        }
        if (!peers.isEffect3D()) red(290, "3D EFFECT / OFF");
    }
    if (m_blink_count > 60) m_blink_count = 0;
    auto white = [&](float dx, float y, int datum, const std::string& text) {
        m_status_lines.push_back({0xffffffffu, cx + dx, y, datum, text});
    };
    // The white lines stand outside the blink test, so they show on every call in the menu.
    white(-520, 590, 4, "LAST GAME STATUS：\n");
    white(-560, 610, 3, "LEFT CREDIT\n");
    white(-300, 610, 4, std::to_string(peers.getLastLeftCredit()) + "\n");
    white(-560, 630, 3, "SERVICE\n");
    white(-300, 630, 4, std::to_string(peers.getLastServiceCredit()) + "\n");
    white(-560, 650, 3, "USE CREDIT\n");
    white(-300, 650, 4, std::to_string(peers.getLastUseCredit()) + "\n");
    // Both helpers only queue their lines; the drawing happens here, in the order they were added.
    for (const stStatusLine& line : m_status_lines)
        nsTestMode::DrawFont(clPoint2f(line.x, line.y), line.text.c_str(), static_cast<int>(line.colour), line.datum, 5);
}
