#include "system/HandleError.h"

#include <cstring>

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

clHandleError::clHandleError() : m_font_type(6), m_datum(9) {}

void clHandleError::setError(const char* code) {
    int number = 12;
    if (code && std::strlen(code) >= 3)
        for (int i = 0; i < 13; ++i)
            if (std::strncmp(code, HANDLE_TABLE[i].drive_code, 3) == 0) number = i + 1;
    setError(number);
}

void clHandleError::setError(int number) {
    m_line[0].clear();
    if (number >= 1 && number <= 13) {
        const stHandleEntry& e = HANDLE_TABLE[number - 1];
        m_line[0] = "E" + std::to_string(e.code) + " " + e.message;
    }
    m_line[1] = "Wheel error occurred";
    m_datum = 4;
    m_x[0] = m_x[1] = static_cast<float>(SCREEN_W) / 2.0f;
    m_y[0] = 400.0f;
    m_y[1] = 440.0f;
    m_counter = 1;
}

void clHandleError::update() {
    if (m_counter > 0 && --m_counter == 0) m_counter = 60;
}

void clHandleError::draw() { ++m_draw_count; }
