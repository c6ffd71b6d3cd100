// The debug menus' shared screen: a list of rows {id, text} under a title,
// a "->" cursor that wraps, and decide reporting the row's id. Decide is read
// before the moves, so a move pressed on the same frame is not applied.
#pragma once

#include <memory>

#include "debug/DebugScreen.h"
#include "system/Fiber.h"

struct stDebugMenuRow {
    int id;
    const char* text;
};

class clDebugMenuThread : public clFiber {
public:
    // `chosen` receives the decided row's id as the screen ends.
    clDebugMenuThread(const stDebugMenuRow* rows, int count, const char* title, int* chosen);
    ~clDebugMenuThread() override;
    void Draw() override;
    void Run(void*);
    int Cursor() const { return m_p->cursor; }

private:
    struct stPimpl {
        int cursor = 0;
    };
    std::unique_ptr<stPimpl> m_p;
    const stDebugMenuRow* m_rows;
    int m_count;
    const char* m_title;
    int* m_chosen;
};

namespace nsDebugMenu {
// Shows the menu T again after each chosen entry until the exit id is
// decided: 0 then, or at once the non-zero frame-loop result of the menu
// screen itself. `dispatch` runs the chosen id's screen; its result is not
// looked at. With no free fiber slot it returns 0.
template <class T>
int Loop(const int* chosen, int exitId, void (*dispatch)(int id)) {
    for (;;) {
        const int r = nsDebugScreen::Start<T>();
        if (r == nsDebugScreen::NO_SLOT) return 0;
        if (r != 0) return r;
        if (*chosen == exitId) return 0;
        dispatch(*chosen);
    }
}
}  // namespace nsDebugMenu
