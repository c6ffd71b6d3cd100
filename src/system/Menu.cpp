/*
 * Runs a scrolling text menu: it holds a list of items, changes them from the input device and
 * paints them with immediate-mode OpenGL and the menu screen's text. The add methods fill the list
 * and size the window. Each frame update() reads input, edits the item under the cursor and notes
 * an event, which the following update() hands to event(). draw() shows the result and changes no
 * item. Indexes are positions in the list, ids are numbers chosen by the caller, and the cursor,
 * scroll offset and blink counter link input to drawing.
 */
#include "system/Menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/MatrixBuilder.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/PixelScale.h"
#include "graphics/RenderState.h"
#include "system/InputDevice.h"
#include "system/MenuScreen.h"
#include "system/ProgramEntry.h"

const clMenu::stMenuColor MENU_COLOR_WHITE = {255, 255, 255};
const clMenu::stMenuColor MENU_COLOR_BLACK = {0, 0, 0};
const clMenu::stMenuColor MENU_COLOR_BACK = {160, 192, 255};
const clMenu::stMenuColor MENU_COLOR_GRAY = {32, 32, 32};
const clMenu::stMenuColor MENU_COLOR_GRAY2 = {160, 160, 160};
const clMenu::stMenuColor MENU_COLOR_YELLOW = {255, 255, 0};
const clMenu::stMenuColor MENU_COLOR_BLUE = {0, 0, 255};
const clMenu::stMenuColor MENU_COLOR_RED = {255, 0, 0};
const clMenu::stMenuColor MENU_COLOR_GREEN = {0, 128, 0};
const clMenu::stMenuColor MENU_COLOR_LIME = {0, 255, 0};

// One record serves all kinds, and kind decides which fields count. value is 0 or 1 for a switch,
// the number for an integer spin and the chosen index for a list; the second set belongs to the
// two-value spins and the float set to KIND_SPIN_F.
struct clMenu::clMenuItem {
    int kind = KIND_LABEL;
    char label[LABEL_MAX + 1] = {};
    int id = 0;
    stMenuColor color = {255, 255, 255};
    int min = 0, max = 0, value = 0;
    int min2 = 0, max2 = 0, value2 = 0;
    float fmin = 0, fmax = 0, fstep = 0, fvalue = 0;
    int count = 0;
    // Only the pointer is kept, so the caller's array and its strings must outlive the item.
    const char** texts = nullptr;

    clMenuItem(int k, const char* text, int itemId) : kind(k), id(itemId) {
        // At most LABEL_MAX bytes go into a zeroed buffer one byte longer, so a label that is too
        // long is cut but still terminated.
        if (text) std::strncpy(label, text, LABEL_MAX);
    }
    bool selectable() const { return kind != KIND_LABEL && kind != KIND_SEPARATER; }
    bool intSpin() const {
        return kind == KIND_SPIN || kind == KIND_TWO_SPIN || kind == KIND_SPIN_BUTTON ||
               kind == KIND_TWO_SPIN_BUTTON;
    }
    bool twoSpin() const { return kind == KIND_TWO_SPIN || kind == KIND_TWO_SPIN_BUTTON; }
};

struct clMenu::stPimpl {
    char title[LABEL_MAX + 1] = {};
    std::vector<clMenuItem*> items;
    clSpriteManager* manager = nullptr;

    // Gives null for any index outside the list, including the cursor's -1 while nothing is
    // selectable. The public methods that take an index rely on this and then do nothing or return
    // a default.
    clMenuItem* at(int index) const {
        if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
        return items[index];
    }
};

namespace {

uint8_t ColorByte(float v) {
    // Out-of-range and non-finite inputs saturate instead of overflowing.
    if (!(v > 0.0f)) return 0;
    // The fraction is dropped: 0.5 gives 127.5 and is stored as 127.
    const float b = v * 255.0f;
    return b >= 255.0f ? 255 : static_cast<uint8_t>(b);
}

// Assumes a fixed-pitch font with one byte per glyph.
int TextWidth(const char* s) { return clMenu::GLYPH_W * static_cast<int>(std::strlen(s)); }

}  // namespace

clMenu::clMenu(const char* title, clSpriteManager* manager) : m_p(new stPimpl) {
    if (title) std::strncpy(m_p->title, title, LABEL_MAX);
    m_p->manager = manager;
    // A manager passed in wins; otherwise the menu screen's main one is used, if the screen
    // already exists at this point.
    if (!m_p->manager) {
        if (clMenuScreen* screen = clMenuScreen::get()) m_p->manager = screen->getMainSpriteManager();
    }
    adjustSize();
}

clMenu::~clMenu() {
    // The list owns its items: add() takes over the pointer, and erase() or this loop frees it.
    for (clMenuItem* item : m_p->items) delete item;
}

void clMenu::event(enEvent, int, int) {}

void clMenu::setTitle(const char* title) {
    // Clearing the whole buffer keeps its last byte zero, which strncpy does not write, and leaves
    // an empty title when null is passed.
    std::memset(m_p->title, 0, sizeof m_p->title);
    if (title) std::strncpy(m_p->title, title, LABEL_MAX);
    adjustSize();
}

const char* clMenu::getTitle() const { return m_p->title; }

// Recomputes the window from the title and all items, so whatever changes either must call it.
// Kinds with a value column ask for a fixed width whatever their label; for a two-value spin 564
// is the right end of its second field, 516 + 48. Only buttons and labels are measured by their
// text.
void clMenu::adjustSize() {
    int w = TextWidth(m_p->title) + 2;
    for (const clMenuItem* item : m_p->items) {
        switch (item->kind) {
            case KIND_SPIN:
            case KIND_SPIN_BUTTON:
                w = std::max(w, 562);
                break;
            case KIND_TWO_SPIN:
            case KIND_TWO_SPIN_BUTTON:
                w = std::max(w, 564);
                break;
            case KIND_SWITCH:
            case KIND_SPIN_F:
            case KIND_LIST:
                w = std::max(w, 578);
                break;
            case KIND_BUTTON:
            case KIND_LABEL:
                w = std::max(w, TextWidth(item->label) + 2);
                break;
            default:
                break;
        }
    }
    m_width = w + 4;
    // The height stops growing at ROWS items; beyond that the list scrolls.
    m_height = 13 + ROW_H * std::min(static_cast<int>(m_p->items.size()), static_cast<int>(ROWS)) + 8;
}

int clMenu::add(clMenuItem* item) {
    const int index = static_cast<int>(m_p->items.size());
    m_p->items.push_back(item);
    // The first selectable item added takes the cursor; later ones leave it where it is.
    if (m_cursor == -1 && item->selectable()) m_cursor = index;
    adjustSize();
    return index;
}

int clMenu::addSwitch(const char* label, int id, int value) {
    clMenuItem* item = new clMenuItem(KIND_SWITCH, label, id);
    // Any non-zero value becomes 1, matching the 0 or 1 that the toggle in update() produces.
    item->value = value != 0;
    return add(item);
}

int clMenu::addSpin(const char* label, int id, int min, int max, int value) {
    clMenuItem* item = new clMenuItem(KIND_SPIN, label, id);
    // The start value is not fitted to the range. With range 0 to 10 and value 20, the first step
    // either way gives 19 or 21, both above 10, and so lands on 0.
    item->min = min, item->max = max, item->value = value;
    return add(item);
}

int clMenu::addSpinF(const char* label, int id, float min, float max, float step, float value) {
    clMenuItem* item = new clMenuItem(KIND_SPIN_F, label, id);
    item->fmin = min, item->fmax = max, item->fstep = step, item->fvalue = value;
    return add(item);
}

int clMenu::addTwoSpin(const char* label, int id, int min1, int max1, int value1, int min2, int max2,
                       int value2) {
    clMenuItem* item = new clMenuItem(KIND_TWO_SPIN, label, id);
    item->min = min1, item->max = max1, item->value = value1;
    item->min2 = min2, item->max2 = max2, item->value2 = value2;
    return add(item);
}

int clMenu::addButton(const char* label, int id) { return add(new clMenuItem(KIND_BUTTON, label, id)); }

int clMenu::addSpinButton(const char* label, int id, int min, int max, int value) {
    clMenuItem* item = new clMenuItem(KIND_SPIN_BUTTON, label, id);
    item->min = min, item->max = max, item->value = value;
    return add(item);
}

int clMenu::addTwoSpinButton(const char* label, int id, int min1, int max1, int value1, int min2, int max2,
                             int value2) {
    clMenuItem* item = new clMenuItem(KIND_TWO_SPIN_BUTTON, label, id);
    item->min = min1, item->max = max1, item->value = value1;
    item->min2 = min2, item->max2 = max2, item->value2 = value2;
    return add(item);
}

int clMenu::addList(const char* label, int id, int count, const char** texts, int index) {
    clMenuItem* item = new clMenuItem(KIND_LIST, label, id);
    item->count = count, item->texts = texts, item->value = index;
    return add(item);
}

int clMenu::addLabel(const char* label) { return add(new clMenuItem(KIND_LABEL, label, 0)); }

int clMenu::addSeparater() { return add(new clMenuItem(KIND_SEPARATER, "", 0)); }

// Removes only the first item with this id. Labels and separators are all added with id 0, so
// erase(0) takes whichever id 0 item comes first. Items behind the erased one move down by one
// index, so indexes kept by a caller must be looked up again.
void clMenu::erase(int id) {
    auto& items = m_p->items;
    for (auto it = items.begin(); it != items.end(); ++it) {
        if ((*it)->id == id) {
            delete *it;
            items.erase(it);
            // Erasing invalidates the iterator, so the loop has to end here.
            break;
        }
    }
    adjustSize();
}

int clMenu::getCount() const { return static_cast<int>(m_p->items.size()); }

int clMenu::getKind(int index) const {
    const clMenuItem* item = m_p->at(index);
    return item ? item->kind : -1;
}

int clMenu::getId(int index) const {
    const clMenuItem* item = m_p->at(index);
    // 0 is also the id of labels and separators; getKind() tells a bad index apart by returning
    // -1.
    return item ? item->id : 0;
}

int clMenu::getValue(int index) const {
    const clMenuItem* item = m_p->at(index);
    if (!item) return 0;
    if (item->kind == KIND_SWITCH || item->kind == KIND_LIST || item->intSpin()) return item->value;
    // Float spins, buttons, labels and separators have no integer value and read as 0.
    return 0;
}

void clMenu::setValue(int index, int value) {
    clMenuItem* item = m_p->at(index);
    if (!item) return;
    // Stored without a range check and without raising an event; setRange() is what pulls an
    // integer spin's value into its limits.
    if (item->kind == KIND_SWITCH || item->kind == KIND_LIST || item->intSpin()) item->value = value;
}

int clMenu::getValue2(int index) const {
    const clMenuItem* item = m_p->at(index);
    return item && item->twoSpin() ? item->value2 : 0;
}

float clMenu::getValueF(int index) const {
    const clMenuItem* item = m_p->at(index);
    return item && item->kind == KIND_SPIN_F ? item->fvalue : 0.0f;
}

void clMenu::setValueF(int index, float value) {
    clMenuItem* item = m_p->at(index);
    if (item && item->kind == KIND_SPIN_F) item->fvalue = value;
}

void clMenu::setRange(int index, int min, int max) {
    clMenuItem* item = m_p->at(index);
    if (item && item->kind == KIND_SPIN_F) {
        // The two overloads hand over to each other by kind: a float spin always ends in the float
        // version, an integer spin in this one. The kind never changes, so the call passes across
        // at most once.
        setRange(index, static_cast<float>(min), static_cast<float>(max));
        return;
    }
    if (!item || !item->intSpin()) return;
    // For a two-value spin this changes the first value's limits only; min2 and max2 stay as they
    // were added.
    item->min = min, item->max = max;
    if (item->value < min) item->value = min;
    if (item->value > max) item->value = max;
}

void clMenu::setRange(int index, float min, float max) {
    clMenuItem* item = m_p->at(index);
    if (!item) return;
    if (item->intSpin()) {
        auto toInt = [](float v) {
            if (!std::isfinite(v)) return 0;
            // 2147483520 is the largest float below 2^31. Converting anything beyond the int range
            // would be undefined, so 3e9 becomes 2147483520; NaN and infinities were already
            // turned into 0.
            return static_cast<int>(std::fmax(-2147483520.0f, std::fmin(2147483520.0f, v)));
        };
        setRange(index, toInt(min), toInt(max));
        return;
    }
    if (item->kind != KIND_SPIN_F) return;
    item->fmin = min, item->fmax = max;
    // The maximum is applied last, so it decides if the limits are passed in reverse order.
    if (item->fvalue < min) item->fvalue = min;
    if (item->fvalue > max) item->fvalue = max;
}

void clMenu::setModulateColor(int index, float r, float g, float b) {
    clMenuItem* item = m_p->at(index);
    if (!item) return;
    item->color = {ColorByte(r), ColorByte(g), ColorByte(b)};
}

void clMenu::getModulateColor(int index, float* r, float* g, float* b) const {
    const clMenuItem* item = m_p->at(index);
    if (!item) return;
    if (r) *r = item->color.r;
    if (g) *g = item->color.g;
    if (b) *b = item->color.b;
}

// Scrolls no further than needed. A cursor one row below the window moves m_top by one and lands
// on the last visible row; a cursor above the window becomes the first row.
void clMenu::showCursor() {
    if (m_cursor < m_top) m_top = m_cursor;
    if (m_cursor >= m_top + ROWS) m_top = m_cursor - (ROWS - 1);
}

void clMenu::setCursor(int index) {
    const clMenuItem* item = m_p->at(index);
    // Labels, separators and bad indexes leave the cursor alone, so it does not rest on a row that
    // takes no input.
    if (!item || !item->selectable()) return;
    m_cursor = index;
    showCursor();
}

// Turns a held button into steps. A new direction code fires at once, the same code fires again on
// the 30th further call, and after that every back calls. With back 4 the counter restarts at 26
// and reaches 30 on the fourth call. Codes are 1 and 2 for the value, 3 and 4 for the cursor, 5
// and 6 for the second value; 0 means nothing held.
bool clMenu::checkRepeat(int direction, int back) {
    if (direction != m_repeat_dir) {
        m_repeat_dir = direction;
        m_repeat_count = 0;
        return true;
    }
    if (++m_repeat_count >= 30) {
        m_repeat_count = 30 - back;
        return true;
    }
    return false;
}

// One step up (-1) or down (+1), wrapping and skipping labels and separators;
// stays put when nothing else is selectable.
void clMenu::moveCursor(int step) {
    const int count = getCount();
    int index = m_cursor;
    // At most count steps are tried, and the last one is back at the start, so the loop ends even
    // if no other row is selectable. From row 4 of 5, a step down gives 5, which wraps to 0.
    for (int n = 0; n < count; ++n) {
        index += step;
        if (index < 0) index = count - 1;
        if (index >= count) index = 0;
        if (m_p->items[index]->selectable()) {
            m_cursor = index;
            return;
        }
    }
}

void clMenu::update() {
    // An event noted in one update is delivered in the next, which leaves a frame in which draw()
    // can show the pressed button. That update reads no input.
    if (m_event != EVENT_NONE) {
        // The item may have been erased in between; then the event is dropped. m_event is cleared
        // after the handler returns, so the handler must not destroy this menu.
        if (m_p->at(m_cursor)) event(static_cast<enEvent>(m_event), m_cursor, getId(m_cursor));
        m_event = EVENT_NONE;
        return;
    }
    // A cursor left past the end by erase reads no input.
    clMenuItem* item = m_p->at(m_cursor);
    if (!m_visible || !m_active || !item) return;
    const clInputDevice* in = clInputDevice::getInstance();
    if (!in) return;
    auto held = [in](uint32_t bit) { return in->getButton(static_cast<int>(bit), 255); };
    auto trig = [in](uint32_t bit) { return in->getTrigger(static_cast<int>(bit), 255); };
    constexpr uint32_t LEFT = 0x40000000u, RIGHT = 0x80000000u, UP = 0x10000000u, DOWN = 0x20000000u;

    // Uses the trigger, not the held state, so keeping the button down does not decide again.
    // Returning here also skips any value or cursor change in the same frame.
    if (trig(0x2) &&
        (item->kind == KIND_BUTTON || item->kind == KIND_SPIN_BUTTON || item->kind == KIND_TWO_SPIN_BUTTON)) {
        m_event = EVENT_DECIDE;
        m_blink = 0;
        return;
    }
    // Shortens the repeat, not the first delay: values step every frame instead of every 4th, the
    // cursor every 3rd instead of every 6th.
    const bool fast = held(0x40);
    const int valueBack = fast ? 1 : 4;
    const int cursorBack = fast ? 3 : 6;
    // Set whenever a direction is held, even in frames where no step is due; otherwise the reset
    // further down would restart the repeat each frame.
    bool any = false;

    if (item->kind == KIND_SWITCH && (trig(LEFT) || trig(RIGHT))) {
        item->value = !item->value;
        m_event = EVENT_CHANGE;
        any = true;
    }
    if (item->intSpin() || item->kind == KIND_LIST) {
        const bool list = item->kind == KIND_LIST;
        // A list runs through the same stepping as a spin, with its indexes 0 to count - 1 as the
        // range.
        const int lo = list ? 0 : item->min;
        const int hi = list ? item->count - 1 : item->max;
        auto stepValue = [&](int dir, int delta) {
            any = true;
            if (!checkRepeat(dir, valueBack)) return;
            const int old = item->value;
            // Wide ranges must not overflow on the step.
            const long next = static_cast<long>(old) + delta;
            // Passing one end continues at the other: in 0 to 10, a step up from 10 gives 11 and
            // wraps to 0, a step down from 0 gives -1 and wraps to 10.
            item->value = next > hi ? lo : next < lo ? hi : static_cast<int>(next);
            // A range with a single value wraps onto itself and raises no event.
            if (item->value != old) m_event = EVENT_CHANGE;
        };
        if (held(LEFT)) stepValue(1, -1);
        if (held(RIGHT)) stepValue(2, +1);
    }
    if (item->kind == KIND_SPIN_F) {
        auto stepValue = [&](int dir, float delta) {
            any = true;
            // checkRepeat() stands first so that the repeat is counted even for an item whose step
            // is 0.
            if (!checkRepeat(dir, valueBack) || delta == 0.0f) return;
            const float v = item->fvalue + delta;
            // An overshoot goes to the other end and its remainder is lost: with limits 0 to 1 and
            // step 0.3, a step up from 0.9 gives 1.2 and so 0. Unlike the integer spins, each step
            // raises the event without comparing old and new.
            item->fvalue = v > item->fmax ? item->fmin : v < item->fmin ? item->fmax : v;
            m_event = EVENT_CHANGE;
        };
        if (held(LEFT)) stepValue(1, -item->fstep);
        if (held(RIGHT)) stepValue(2, item->fstep);
    }
    // The second value has its own buttons and limits but raises the same event as the first, so a
    // handler that needs to know which one changed has to compare both.
    if (item->twoSpin()) {
        auto stepValue2 = [&](int dir, int delta) {
            any = true;
            if (!checkRepeat(dir, valueBack)) return;
            const int old = item->value2;
            const long next = static_cast<long>(old) + delta;
            item->value2 = next > item->max2   ? item->min2
                           : next < item->min2 ? item->max2
                                               : static_cast<int>(next);
            if (item->value2 != old) m_event = EVENT_CHANGE;
        };
        if (held(0x4)) stepValue2(5, -1);
        if (held(0x1)) stepValue2(6, +1);
    }

    const int before = m_cursor;
    if (held(UP)) {
        any = true;
        if (checkRepeat(3, cursorBack)) moveCursor(-1);
    }
    if (held(DOWN)) {
        any = true;
        if (checkRepeat(4, cursorBack)) moveCursor(+1);
    }
    // Letting go clears the direction code, so the next press acts at once even in the same
    // direction.
    if (!any) m_repeat_dir = m_repeat_count = 0;
    // The blink runs over 60 updates, with the bar visible for counts 0 to 29. A moved cursor
    // restarts it at 0 so that the new row is marked immediately.
    if (m_cursor == before) {
        m_blink = (m_blink + 1) % 60;
    } else {
        m_blink = 0;
        showCursor();
    }
}

void clMenu::drawString(int x, int y, const stMenuColor& color, const char* text, bool) {
    // Empty text is dropped here, which covers an untitled menu and blank labels.
    if (!text || !*text) return;
    clMenuScreen* screen = clMenuScreen::get();
    if (!screen) return;
    stMenuText t;
    t.manager = m_p->manager;
    t.font_type = 0;
    // Text sits 5 units right of and below the given point: the title, passed m_x + 2, is placed
    // at m_x + 7.
    t.x = static_cast<float>(x + 5);
    t.y = static_cast<float>(y + 5);
    t.datum = 3;
    t.text = text;
    t.wide = false;
    t.r = color.r / 255.0f, t.g = color.g / 255.0f, t.b = color.b / 255.0f, t.a = 1.0f;
    screen->drawText(t);
}

namespace {

// The flat, untextured, unlit state of the menu's quads and lines.
void BeginFlat(clRenderState* rs, const clMenu::stMenuColor& c) {
    // This Push() is left open on purpose: each caller draws its vertices and then calls Pop()
    // itself.
    rs->Push();
    stTextureState tex = rs->GetTextureState();
    tex[0].enable = false;
    rs->SetTextureState(tex);
    stWriteState w = rs->GetWriteState();
    w.b.is_cull = 0;
    // Without a depth test, paint order alone decides what is on top.
    w.b.is_depth_test = 0;
    w.shade_model = GL_FLAT;
    rs->SetWriteState(w);
    stColorState col = rs->GetColorState();
    col.b.is_color_material = 0;
    col.color[0] = c.r / 255.0f, col.color[1] = c.g / 255.0f, col.color[2] = c.b / 255.0f,
    col.color[3] = 1.0f;
    rs->SetColorState(col);
    rs->SetLighting(false);
    // Must come before the caller's glBegin(), since OpenGL does not accept state changes between
    // glBegin() and glEnd().
    rs->Setup();
    if (clMatrixStack* ms = clMatrixStack::getInstance()) ms->SetRenderMatrix();
}

}  // namespace

void clMenu::drawRect(int x, int y, int w, int h, const stMenuColor& color) {
    clRenderState* rs = clRenderState::getInstance();
    if (!rs) return;
    BeginFlat(rs, color);
    glBegin(GL_QUADS);
    glVertex2i(x, y);
    glVertex2i(x, y + h);
    glVertex2i(x + w, y + h);
    glVertex2i(x + w, y);
    glEnd();
    rs->Pop();
}

// Fills the rectangle, then draws the left and top edges in one shade and the right and bottom
// edges in the other. Raised means light at the top left; sunken swaps the two.
void clMenu::drawRect3D(int x, int y, int w, int h, const stMenuColor& color, bool sunken) {
    clRenderState* rs = clRenderState::getInstance();
    if (!rs) return;
    drawRect(x, y, w, h, color);
    // Clamped before the cast, because a byte would wrap: 255 + 64 = 319 would turn into 63.
    // MENU_COLOR_GRAY, 32, gives a light edge of 96 and a dark edge of 0.
    const stMenuColor light = {static_cast<uint8_t>(std::min(255, color.r + 64)),
                               static_cast<uint8_t>(std::min(255, color.g + 64)),
                               static_cast<uint8_t>(std::min(255, color.b + 64))};
    const stMenuColor dark = {static_cast<uint8_t>(std::max(0, color.r - 64)),
                              static_cast<uint8_t>(std::max(0, color.g - 64)),
                              static_cast<uint8_t>(std::max(0, color.b - 64))};
    BeginFlat(rs, sunken ? dark : light);
    glBegin(GL_LINES);
    glVertex2i(x, y);
    glVertex2i(x, y + h);
    glVertex2i(x, y);
    glVertex2i(x + w, y);
    glEnd();
    rs->Pop();
    BeginFlat(rs, sunken ? light : dark);
    glBegin(GL_LINES);
    glVertex2i(x + w, y + h);
    glVertex2i(x, y + h);
    glVertex2i(x + w, y + h);
    glVertex2i(x + w, y);
    glEnd();
    rs->Pop();
}

void clMenu::drawCursor(int x, int y, int w, int h, const stMenuColor& color) {
    clRenderState* rs = clRenderState::getInstance();
    if (!rs) return;
    BeginFlat(rs, color);
    glBegin(GL_LINES);
    glVertex2i(x, y), glVertex2i(x + w, y);
    glVertex2i(x + w, y), glVertex2i(x + w, y + h);
    glVertex2i(x + w, y + h), glVertex2i(x, y + h);
    glVertex2i(x, y + h), glVertex2i(x, y);
    glEnd();
    rs->Pop();
}

void clMenu::draw() {
    if (!m_visible) return;
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (!rs || !ms) return;

    // The viewport is changed through GL below and is put back by hand at the end.
    GLint saved[4];
    glGetIntegerv(GL_VIEWPORT, saved);
    float w = static_cast<float>(SCREEN_W), h = static_cast<float>(SCREEN_H);
    clMatrix44f t;  // identity
    // The screen's 2D view is split in two: its scale shrinks or grows the viewport, its shift
    // goes into the projection. Without a screen or a view, the full SCREEN_W by SCREEN_H is used
    // unshifted.
    if (clMenuScreen* screen = clMenuScreen::get()) {
        float rate[2] = {1.0f, 1.0f};
        float tx = 0.0f, ty = 0.0f;
        if (screen->get2DView(rate, &tx, &ty)) {
            w *= rate[0];
            h *= rate[1];
            t.data()[12] = tx;
            t.data()[13] = ty;
        }
    }
    LayoutViewport(0, 0, static_cast<int>(w), static_cast<int>(h));

    const float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
    // These two stay after the menu is drawn.
    stWriteState ws = rs->GetWriteState();
    ws.shade_model = GL_SMOOTH;
    rs->SetWriteState(ws);
    stColorState cs = rs->GetColorState();
    cs.b.is_color_blend = 0;
    rs->SetColorState(cs);
    // State set from here on is dropped by the matching Pop() at the end.
    rs->Push();
    stTextureState tex = rs->GetTextureState();
    tex[0].enable = false;
    rs->SetTextureState(tex);
    ws = rs->GetWriteState();
    ws.b.is_alpha_test = 0;
    ws.b.is_depth_test = 0;
    rs->SetWriteState(ws);
    rs->SetLighting(false);

    ms->PushAll();
    clMatrix44f ortho;
    // Bottom is SCREEN_H and top is 0, so y grows downwards and the menu can be laid out in units
    // of its own screen size.
    CreateOrthoMatrix(&ortho, 0.0f, static_cast<float>(SCREEN_W), static_cast<float>(SCREEN_H), 0.0f, -1.0f,
                      1.0f);
    ms->LoadMatrix(MATRIX_PROJECTION, t);
    ms->MultMatrix(MATRIX_PROJECTION, ortho);
    ms->LoadIdentity(MATRIX_VIEW);
    ms->LoadIdentity(MATRIX_MODEL);

    // Painted from back to front: panel, title bar, then for each row the bar and its text.
    drawRect3D(m_x, m_y, m_width, m_height, MENU_COLOR_GRAY, false);
    drawRect(m_x + 2, m_y + 2, m_width - 4, 13, m_active ? MENU_COLOR_BLUE : MENU_COLOR_GRAY);
    drawString(m_x + 2, m_y + 2, MENU_COLOR_WHITE, m_p->title);

    const int count = getCount();
    const int left = m_x + 2;
    const int valueX = m_x + 484;
    char text[64];
    for (int r = 0; r < ROWS && m_top + r < count; ++r) {
        const int index = m_top + r;
        if (index < 0) continue;
        const clMenuItem* item = m_p->items[index];
        // The first row starts 17 below the window's top: 2 of border, 13 of title bar and 2 of
        // gap.
        const int row = m_y + 17 + ROW_H * r;
        const stMenuColor& c = item->color;
        if (item->kind == KIND_SEPARATER) {
            drawRect3D(m_x + 4, row + 6, m_width - 8, 2, MENU_COLOR_GRAY2, true);
            continue;
        }
        // The bar is only as wide as the label, so the value column stays unmarked.
        if (item->kind != KIND_LABEL && index == m_cursor) {
            const int hw = TextWidth(item->label) + 2;
            // Yellow shows from the update that noted the decision until the next one delivers it,
            // and it ignores the blink.
            if (item->kind == KIND_BUTTON && m_event == EVENT_DECIDE) {
                drawRect(left, row, hw, ROW_H, MENU_COLOR_YELLOW);
            } else if (m_blink <= 29) {
                drawRect(left, row, hw, ROW_H, MENU_COLOR_BACK);
            }
        }
        drawString(left, row, c, item->label);
        // Centres a string in a field: half of the width left over goes before it. A string wider
        // than its field sticks out on both sides.
        auto at = [&](int fieldX, int field, const char* s) {
            drawString(fieldX + (field - TextWidth(s)) / 2, row, c, s);
        };
        switch (item->kind) {
            case KIND_SWITCH:
                at(valueX, 48, item->value ? "ON" : "OFF");
                break;
            case KIND_SPIN:
            case KIND_SPIN_BUTTON:
                std::snprintf(text, sizeof text, "%d", item->value);
                at(valueX, 48, text);
                break;
            case KIND_SPIN_F:
                std::snprintf(text, sizeof text, "%0.4f", static_cast<double>(item->fvalue));
                // Keeps six characters, so larger numbers lose decimals: 1.5 shows as 1.5000, 12.5
                // as 12.500 and -1.5 as -1.500.
                text[6] = '\0';
                at(valueX, 64, text);
                break;
            case KIND_TWO_SPIN:
            case KIND_TWO_SPIN_BUTTON:
                std::snprintf(text, sizeof text, "%d", item->value);
                at(valueX, 48, text);
                std::snprintf(text, sizeof text, "%d", item->value2);
                // This field starts 32 to the right of the first, so the centres of the two
                // numbers are 32 apart.
                at(m_x + 516, 48, text);
                break;
            case KIND_LIST:
                // Neither addList() nor setValue() checks the index, so it is tested here; a bad
                // index, a null table or a null entry leaves the value blank.
                if (item->texts && item->value >= 0 && item->value < item->count &&
                    item->texts[item->value]) {
                    drawString(valueX, row, c, item->texts[item->value]);
                }
                break;
            default:
                break;
        }
    }

    // Matrices, render state and viewport are all restored here, so nothing above may return once
    // they have been pushed.
    ms->PopAll();
    rs->Pop();
    glViewport(saved[0], saved[1], saved[2], saved[3]);
}
