/*
 * Runs a debug menu: Run moves the cursor or, on decide, stores the chosen row's id and ends,
 * while Draw shows that cursor beside the rows.
 */
#include "debug/DebugMenu.h"

using namespace nsDebugScreen;

// Keeps pointers only, so the rows and chosen must outlive the screen.
clDebugMenuThread::clDebugMenuThread(const stDebugMenuRow* rows, int count, const char* title, int* chosen)
    : m_p(new stPimpl), m_rows(rows), m_count(count), m_title(title), m_chosen(chosen) {}

clDebugMenuThread::~clDebugMenuThread() = default;

void clDebugMenuThread::Run(void*) {
    for (;;) {
        if (Trigger(BUTTON_DECIDE)) {
            *m_chosen = m_rows[m_p->cursor].id;
            SetResultZero();
            return;
        }
        // Moves are made on a copy: with 5 rows, up from 0 stores 4 without storing -1 first.
        int cursor = m_p->cursor;
        if (Trigger(BUTTON_UP) && --cursor < 0) cursor = m_count - 1;
        if (Trigger(BUTTON_DOWN) && ++cursor >= m_count) cursor = 0;
        m_p->cursor = cursor;
        Yield();
    }
}

void clDebugMenuThread::Draw() {
    for (int i = 0; i < m_count; ++i) Text(1, 100, 100 + 18 * i, 3, m_rows[i].text);
    Text(1, 70, 100 + 18 * m_p->cursor, 3, "->");
    Text(6, 30, 30, 3, m_title);
}
