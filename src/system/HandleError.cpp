/*
 * Turns a wheel-drive fault into two lines of text. A drive code is looked up to give a 1-based
 * table number; the numbered setError then fills and places both lines and starts the counter that
 * update steps and draw ignores.
 */
#include "system/HandleError.h"

#include <cstring>
#include <string>

#include "system/ProgramEntry.h"

namespace {

struct stHandleEntry {
    const char* drive_code;
    int code;
    const char* message;
};

const stHandleEntry HANDLE_TABLE[13] = {
    {"E02", 2, "Overrun error"},        {"E03", 3, "Framing error"},
    {"E04", 4, "Parity error"},         {"E05", 5, "RAM error"},
    {"E07", 7, "Volume error"},         {"E08", 8, "Over current error"},
    {"E10", 10, "Volume error"},        {"E11", 11, "Over speed error"},
    {"E12", 12, "Motor current error"}, {"E13", 13, "Current Sensor error"},
    {"E14", 14, "Power ON error"},      {"E20", 20, "Link error"},
    {"E60", 60, "Connection error"},
};

}  // namespace

clHandleError::clHandleError() {
    for (int key : {LINE_FAULT, LINE_NOTICE}) {
        clSpriteFont& line = m_lines[key];
        line.setFontType(6);
        line.setDatrums(9);
        line.setString(std::string(), false);
        line.layer = nsSpriteLayer::LAYER_SCREEN;
    }
}

// A null, short or unmatched code keeps number 12, the E20 entry. Only three characters are
// compared, so "E04x" gives number 3.
void clHandleError::setError(const char* code) {
    int number = 12;
    if (code && std::strlen(code) >= 3)
        for (int i = 0; i < 13; ++i)
            if (std::strncmp(code, HANDLE_TABLE[i].drive_code, 3) == 0) number = i + 1;
    setError(number);
}

void clHandleError::setError(int number) {
    std::string fault;
    if (number >= 1 && number <= 13) {
        const stHandleEntry& e = HANDLE_TABLE[number - 1];
        // The code is printed as an integer, so the leading zero goes: E04 shows as "E4 Parity
        // error".
        fault = "E" + std::to_string(e.code) + " " + e.message;
    }
    // A number outside 1..13 leaves this line empty, while the notice below still appears.
    m_lines[LINE_FAULT].setString(fault, false);
    m_lines[LINE_NOTICE].setString(std::string("Wheel error occurred"), false);
    const float x = static_cast<float>(SCREEN_W) / 2.0f;
    const float y[2] = {400.0f, 440.0f};
    for (int key : {LINE_FAULT, LINE_NOTICE}) {
        clSpriteFont& line = m_lines[key];
        line.setModulateColor(1.0f, 0.5f, 0.5f, 1.0f);
        line.setDatrums(4);
        line.setPosition(x, y[key]);
    }
    m_counter = 1;
}

void clHandleError::update() {
    // Zero means no fault and stays zero. The 1 from setError becomes 60 at the first update, then
    // counts down to 1 and wraps to 60 again.
    if (m_counter > 0 && --m_counter == 0) m_counter = 60;
    m_lines.update();
}

void clHandleError::draw() { m_lines.draw(); }
