// clMenu: a small immediate-mode settings menu over the game: a titled panel
// of buttons, switches, int and float spinners, lists, labels and separators,
// walked with the cursor buttons and changed with left and right. It keeps
// the values; the owner calls update and draw each frame, reacts to the event
// update raised and reads the values back by item index.
#pragma once

#include <cstdint>
#include <memory>

class clSpriteManager;

class clMenu {
public:
    struct stMenuColor {
        uint8_t r, g, b;
    };
    enum enEvent { EVENT_NONE = 0, EVENT_DECIDE = 1, EVENT_CHANGE = 2 };
    enum enKind {
        KIND_SWITCH = 0,
        KIND_SPIN = 1,
        KIND_SPIN_F = 2,
        KIND_TWO_SPIN = 3,
        KIND_BUTTON = 4,
        KIND_SPIN_BUTTON = 5,
        KIND_TWO_SPIN_BUTTON = 7,
        KIND_LIST = 8,
        KIND_LABEL = 9,
        KIND_SEPARATER = 10,
    };
    enum { LABEL_MAX = 64, ROWS = 20, ROW_H = 13, GLYPH_W = 8 };
    struct clMenuItem;

    clMenu(const char* title, clSpriteManager* manager);
    virtual ~clMenu();
    clMenu(const clMenu&) = delete;
    clMenu& operator=(const clMenu&) = delete;

    virtual void event(enEvent event, int index, int id);

    void setTitle(const char* title);
    const char* getTitle() const;

    int addSwitch(const char* label, int id, int value);
    int addSpin(const char* label, int id, int min, int max, int value);
    int addSpinF(const char* label, int id, float min, float max, float step, float value);
    int addTwoSpin(const char* label, int id, int min1, int max1, int value1, int min2, int max2, int value2);
    int addButton(const char* label, int id);
    int addSpinButton(const char* label, int id, int min, int max, int value);
    int addTwoSpinButton(const char* label, int id, int min1, int max1, int value1, int min2, int max2,
                         int value2);
    // The texts are not copied: the owner keeps them alive.
    int addList(const char* label, int id, int count, const char** texts, int index);
    int addLabel(const char* label);
    int addSeparater();
    void erase(int id);

    int getCount() const;
    int getKind(int index) const;  // -1 outside the items
    int getId(int index) const;
    int getValue(int index) const;
    void setValue(int index, int value);
    int getValue2(int index) const;
    float getValueF(int index) const;
    void setValueF(int index, float value);
    void setRange(int index, int min, int max);
    void setRange(int index, float min, float max);
    void setModulateColor(int index, float r, float g, float b);
    void getModulateColor(int index, float* r, float* g, float* b) const;
    void setCursor(int index);
    bool checkRepeat(int direction, int back);

    void update();
    void draw();

    void drawString(int x, int y, const stMenuColor& color, const char* text, bool = false);
    void drawRect(int x, int y, int w, int h, const stMenuColor& color);
    void drawRect3D(int x, int y, int w, int h, const stMenuColor& color, bool sunken);
    void drawCursor(int x, int y, int w, int h, const stMenuColor& color);

    bool m_visible = true;
    bool m_active = true;
    int m_x = 0, m_y = 0;
    int m_width = 0, m_height = 0;  // from the title and items
    int m_cursor = -1;              // -1 while no selectable item exists
    int m_top = 0;
    int m_blink = 0;  // 0..59
    int m_repeat_dir = 0;
    int m_repeat_count = 0;
    int m_event = EVENT_NONE;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
    void adjustSize();
    int add(clMenuItem* item);
    void moveCursor(int step);
    void showCursor();
};

extern const clMenu::stMenuColor MENU_COLOR_WHITE;
extern const clMenu::stMenuColor MENU_COLOR_BLACK;
extern const clMenu::stMenuColor MENU_COLOR_BACK;
extern const clMenu::stMenuColor MENU_COLOR_GRAY;
extern const clMenu::stMenuColor MENU_COLOR_GRAY2;
extern const clMenu::stMenuColor MENU_COLOR_YELLOW;
extern const clMenu::stMenuColor MENU_COLOR_BLUE;
extern const clMenu::stMenuColor MENU_COLOR_RED;
extern const clMenu::stMenuColor MENU_COLOR_GREEN;
extern const clMenu::stMenuColor MENU_COLOR_LIME;
