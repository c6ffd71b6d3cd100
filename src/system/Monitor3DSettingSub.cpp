// The stereo menu's nitro camera and sprite sub-menus.
#include <cstring>

#include "common/SpriteManager.h"
#include "draw/Monitor3DPeers.h"
#include "system/InputDevice.h"
#include "system/Menu.h"
#include "system/Monitor3DSetting.h"

namespace {

const char* PatternTypeName[] = {"Old Style", "3D Style"};

// A press of the service input counts only when an input device exists; without one this is false,
// so a locked menu stays open.
bool ServiceTrigger() {
    const clInputDevice* in = clInputDevice::getInstance();
    return in && in->getTrigger(2, 255);
}

// Halves the colour of the first rows entries when locked, sets it back to full when not, and
// switches the menu's active flag to match. Start, Lock and Unlock all go through here, so look
// and flag cannot drift apart. Pass the menu's full row count, or the rows past it keep their old
// shade.
void Grey(clMenu& menu, int rows, bool locked) {
    const float c = locked ? 0.5f : 1.0f;
    for (int r = 0; r < rows; ++r) menu.setModulateColor(r, c, c, c);
    menu.m_active = !locked;
}

// The nitro record as its 35 words.
float WordF(const stNitroEffectParam& p, int w) {
    // Word w begins at byte 4 * w, so word 24 is read from byte 96. The copy through memcpy avoids
    // reading the record through a pointer of the wrong type. A field added to or moved within the
    // record shifts the words after it, and the item table must follow.
    float v;
    std::memcpy(&v, reinterpret_cast<const char*>(&p) + 4 * w, 4);
    return v;
}
int WordI(const stNitroEffectParam& p, int w) {
    int v;
    std::memcpy(&v, reinterpret_cast<const char*>(&p) + 4 * w, 4);
    return v;
}
// The type of the value picks the overload: getValueF() stores float bits and getValue() stores
// int bits. An item's isFloat must therefore agree with the type of the field behind its word.
void SetWord(stNitroEffectParam& p, int w, float v) { std::memcpy(reinterpret_cast<char*>(&p) + 4 * w, &v, 4); }
void SetWord(stNitroEffectParam& p, int w, int v) { std::memcpy(reinterpret_cast<char*>(&p) + 4 * w, &v, 4); }

// Gives a pointer into the caller's record, so the same call serves for reading and for writing.
// The index is not checked and must be 0 to 5. Word -3 in the item table gives -1 - (-3) = 2,
// which is FocusNear. The order here must match the negative words of the table.
float* DofField(stDOFEffectParam& d, int i) {
    float* f[6] = {&d.NearMax, &d.FarMax, &d.FocusNear, &d.FocusFar, &d.MaxNear, &d.MaxFar};
    return f[i];
}

// The nitro items: id, word (or -1 - DOF field), float or frame count.
struct stNitroItem {
    // Both the row number in the menu and the key for its value; the constructor looks items up by
    // row, so the two must stay equal.
    int id;
    const char* label;
    int word;  // >= 0 nitro word, < 0: DOF field -1 - word
    bool isFloat;
    float min, max, step;
};
// Words 0, 23 and 28 have no entry, so SetWord() does not touch them; they keep what was loaded
// and still go out with the whole record. The pattern is handled apart from this table, as id 1.
const stNitroItem kNitroItems[] = {
    {2, "  Blur Rate", 1, true, 0, 1, 0.02f},
    {5, "  Length", 2, true, -200, 200, 1},
    {6, "  Start Frame", 3, false, 0, 350, 0},
    {7, "  End Frame", 4, false, 0, 350, 0},
    {9, "  Length", 5, true, -200, 200, 1},
    {10, "  Start Frame", 6, false, 0, 350, 0},
    {11, "  End Frame", 7, false, 0, 350, 0},
    {13, "  Start Frame", 8, false, 0, 350, 0},
    {14, "  End Frame", 9, false, 0, 350, 0},
    {17, "  Rate", 10, true, 0, 1, 0.01f},
    {18, "  Start Frame", 11, false, 0, 350, 0},
    {19, "  End Frame", 12, false, 0, 350, 0},
    {21, "  Rate", 13, true, 0, 1, 0.01f},
    {22, "  Start Frame", 14, false, 0, 350, 0},
    {23, "  End Frame", 15, false, 0, 350, 0},
    {25, "  Start Frame", 16, false, 0, 350, 0},
    {26, "  End Frame", 17, false, 0, 350, 0},
    {29, "  On Start", 18, false, 0, 350, 0},
    {30, "  On End", 19, false, 0, 350, 0},
    {31, "  Off Start", 20, false, 0, 350, 0},
    {32, "  Off End", 21, false, 0, 350, 0},
    {33, "  Max Rate", 22, true, 0, 1, 0.02f},
    {36, "  Pos Y", 24, true, -200, 200, 1},
    {37, "  Pos Z", 25, true, -200, 200, 1},
    {38, "  Start Frame", 26, false, 0, 350, 0},
    {39, "  End Frame", 27, false, 0, 350, 0},
    {41, "  Pos Y", 29, true, -200, 200, 1},
    {42, "  Pos Z", 30, true, -200, 200, 1},
    {43, "  Start Frame", 31, false, 0, 350, 0},
    {44, "  End Frame", 32, false, 0, 350, 0},
    {46, "  Start Frame", 33, false, 0, 350, 0},
    {47, "  End Frame", 34, false, 0, 350, 0},
    {50, "  DOF Near Max", -1, true, 0, 1, 0.01f},
    {51, "  DOF Far Max", -2, true, 0, 1, 0.01f},
    {52, "  DOF Focus Near", -3, true, 0, 100000, 2},
    {53, "  DOF Focus Far", -4, true, 0, 100000, 20},
    {54, "  DOF Max Near", -5, true, 0, 100000, 2},
    {55, "  DOF Max Far", -6, true, 0, 100000, 20},
};

// Null means that the id has no entry here: a label, a separator, a button or the pattern row. The
// constructor and Update() rely on that to handle those rows separately.
const stNitroItem* NitroItem(int id) {
    for (const stNitroItem& i : kNitroItems)
        if (i.id == id) return &i;
    return nullptr;
}

}  // namespace

// --- nitro ----------------------------------------------------------------------

struct clMonitor3DSettingNitro::stPimpl {
    // In these initializers sprites and first name the parameters. The menu is declared first and
    // so built first, and it does not read the member sprites before that is set.
    stPimpl(bool first, clSpriteManager* sprites)
        : menu(first ? "Nitro Setting 1st View" : "Nitro Setting 3rd View", sprites),
          sprites(sprites),
          firstView(first) {}
    clMenu menu;
    clSpriteManager* sprites;
    bool firstView;
    // wasOpen is the open state at the end of the previous Update(). locked stops edits and
    // buttons, but the menu is still updated and drawn.
    bool open = false, wasOpen = false, locked = false;
    // Working copies that the rows edit. A change stays here until SetupEffectManager() hands both
    // records on or the save button is decided.
    stDOFEffectParam dof;
    stNitroEffectParam nitro;

    // Copies the records into the rows, the reverse of what Update() does. A pattern other than 1
    // is shown as the first list entry, while the record keeps its number until the list is
    // changed.
    void SetItems() {
        menu.setValue(1, nitro.Pattern == 1 ? 1 : 0);
        for (const stNitroItem& i : kNitroItems) {
            // This test must come before isFloat: the DOF items are floats too, and their negative
            // word would address memory in front of the nitro record.
            if (i.word < 0)
                menu.setValueF(i.id, *DofField(dof, -1 - i.word));
            else if (i.isFloat)
                menu.setValueF(i.id, WordF(nitro, i.word));
            else
                menu.setValue(i.id, WordI(nitro, i.word));
        }
    }
};

clMonitor3DSettingNitro::clMonitor3DSettingNitro(bool firstView, clSpriteManager* sprites)
    : m_p(new stPimpl(firstView, sprites)) {
    stPimpl& p = *m_p;
    // Load before any row is added, because each row takes its starting value from these records.
    clMonitor3DPeers::get().LoadNitro(firstView, &p.nitro, &p.dof);
    clMenu& m = p.menu;
    m.m_x = 20;
    m.m_y = 40;
    // One row per id: the labels and separators fill the ids between the items.
    const char* labels[ROWS] = {};
    labels[0] = "SYSTEM";
    labels[4] = "Screen Length 1ST";
    labels[8] = "Screen Length 2ND";
    labels[12] = "Screen Length RESTORE";
    labels[16] = "Depth Of Field 1ST";
    labels[20] = "Depth Of Field 2ND";
    labels[24] = "Depth Of Field RESTORE";
    labels[28] = "Dash Line";
    labels[35] = "Camera Pos 1ST";
    labels[40] = "Camera Pos 2ND";
    labels[45] = "Camera Pos RESTORE";
    labels[49] = "Effect";
    // Every pass adds exactly one entry, which keeps row number and id equal. Row 3, for example,
    // has neither an item nor a label and becomes a separator. Leaving a row out would shift the
    // ids of all later ones against their rows.
    for (int row = 0; row < ROWS; ++row) {
        const stNitroItem* item = NitroItem(row);
        if (row == 1) {
            m.addList("  Pattern", 1, 2, PatternTypeName, p.nitro.Pattern == 1 ? 1 : 0);
        } else if (item && item->word < 0) {
            m.addSpinF(item->label, row, item->min, item->max, item->step, *DofField(p.dof, -1 - item->word));
        } else if (item && item->isFloat) {
            m.addSpinF(item->label, row, item->min, item->max, item->step, WordF(p.nitro, item->word));
        } else if (item) {
            // The whole-number rows get their range here, 0 to 350; min, max and step of the table
            // go to the float rows.
            m.addSpin(item->label, row, 0, 350, WordI(p.nitro, item->word));
        } else if (row == 57) {
            m.addButton("Save Nitro", 57);
        } else if (row == 59) {
            m.addButton("Exit", 59);
        } else if (labels[row]) {
            m.addLabel(labels[row]);
        } else {
            m.addSeparater();
        }
    }
}

clMonitor3DSettingNitro::~clMonitor3DSettingNitro() = default;

// Row 0 is a label, so the cursor starts on row 1, the pattern. wasOpen is left alone, so the
// first Update() after opening can tell that the menu has only just appeared.
void clMonitor3DSettingNitro::Start() {
    m_p->open = true;
    m_p->menu.m_cursor = 1;
    m_p->menu.m_top = 0;
    Grey(m_p->menu, ROWS, m_p->locked);
}
bool clMonitor3DSettingNitro::IsStart() const { return m_p->open; }
void clMonitor3DSettingNitro::Stop() { m_p->open = false; }

void clMonitor3DSettingNitro::Update() {
    stPimpl& p = *m_p;
    if (p.open) {
        // Runs before the event and the cursor are read, so that both belong to this frame.
        p.menu.update();
        const int id = p.menu.getId(p.menu.m_cursor);
        // The changed row is the one under the cursor. Its new value goes into the working record
        // only.
        if (p.menu.m_event == clMenu::EVENT_CHANGE && !p.locked) {
            if (id == 1) {
                p.nitro.Pattern = p.menu.getValue(1);
            } else if (const stNitroItem* i = NitroItem(id)) {
                if (i->word < 0)
                    *DofField(p.dof, -1 - i->word) = p.menu.getValueF(id);
                else if (i->isFloat)
                    SetWord(p.nitro, i->word, p.menu.getValueF(id));
                else
                    SetWord(p.nitro, i->word, p.menu.getValue(id));
            }
        }
        // The ids are those given to the buttons in the constructor. Exit is blocked by the lock
        // as well, which leaves the service input below as the way out from inside a locked menu.
        if (p.menu.m_event == clMenu::EVENT_DECIDE && !p.locked) {
            if (id == 57) clMonitor3DPeers::get().SaveNitro(p.firstView, p.nitro, p.dof);
            if (id == 59) p.open = false;
        }
        // Needs wasOpen from the previous Update(), so a press that opened the menu does not close
        // it again in its first update. It must stay ahead of the assignment below.
        if (p.wasOpen && p.locked && ServiceTrigger()) p.open = false;
    }
    p.wasOpen = p.open;
}

void clMonitor3DSettingNitro::Draw() {
    clSpriteManager* sprites = m_p->sprites;
    // The batch is opened, closed and drawn even when the menu is closed; the menu may add to it
    // only between begin() and end().
    if (sprites) sprites->begin();
    if (m_p->open) m_p->menu.draw();
    if (sprites) {
        sprites->end();
        sprites->draw(0, 0, 0, 0);
    }
}

void clMonitor3DSettingNitro::Lock() {
    m_p->locked = true;
    Grey(m_p->menu, ROWS, true);
}
void clMonitor3DSettingNitro::Unlock() {
    m_p->locked = false;
    Grey(m_p->menu, ROWS, false);
}
bool clMonitor3DSettingNitro::IsLock() const { return m_p->locked; }
// The monitor is not read: the records were loaded in the constructor, and only the rows are
// refreshed from them.
void clMonitor3DSettingNitro::Initialize(const clMonitor3D&) { m_p->SetItems(); }
// The monitor is not used here either; the records go out through clMonitor3DPeers.
void clMonitor3DSettingNitro::Setup(clMonitor3D*) { SetupEffectManager(); }
void clMonitor3DSettingNitro::SetupEffectManager() {
    clMonitor3DPeers::get().SetNitro(m_p->firstView, m_p->nitro, m_p->dof);
}
clMenu& clMonitor3DSettingNitro::GetMenu() { return m_p->menu; }
const stNitroEffectParam& clMonitor3DSettingNitro::GetNitroParam() const { return m_p->nitro; }
const stDOFEffectParam& clMonitor3DSettingNitro::GetDOFParam() const { return m_p->dof; }

// --- sprite ---------------------------------------------------------------------------

struct clMonitor3DSettingSprite::stPimpl {
    explicit stPimpl(clSpriteManager* s) : menu("Sprite Setting", s), sprites(s) {}
    clMenu menu;
    clSpriteManager* sprites;
    bool open = false, wasOpen = false, locked = false;
    clMonitor3D::stSpriteParam sprite;
};

// Labels and separators take up rows 0, 2, 6 and 8, so the ids 1, 3, 4, 5, 7 and 9 equal the row
// numbers. A row inserted in between means renumbering here and in Update() and Initialize(). The
// values shown are the record's defaults until Initialize() runs.
clMonitor3DSettingSprite::clMonitor3DSettingSprite(clSpriteManager* sprites) : m_p(new stPimpl(sprites)) {
    clMenu& m = m_p->menu;
    const clMonitor3D::stSpriteParam& s = m_p->sprite;
    m.m_x = 20;
    m.m_y = 40;
    m.addLabel("Rival Marker");
    m.addSwitch("  Change Player", 1, s.changePlayer);
    m.addLabel("Back Rival Marker");
    m.addSwitch("  Use Scaling", 3, s.useBackMarkerScale);
    m.addSpinF("  3D Ratio", 4, 0, 3, 0.02f, s.backMarkerRatio);
    m.addSpinF("  3D Function", 5, 0.1f, 10, 0.02f, s.backMarkerFunction);
    m.addSeparater();
    m.addButton("Save Sprite", 7);
    m.addSeparater();
    m.addButton("Exit", 9);
}

clMonitor3DSettingSprite::~clMonitor3DSettingSprite() = default;

void clMonitor3DSettingSprite::Start() {
    m_p->open = true;
    m_p->menu.m_cursor = 1;
    m_p->menu.m_top = 0;
    Grey(m_p->menu, ROWS, m_p->locked);
}
bool clMonitor3DSettingSprite::IsStart() const { return m_p->open; }
void clMonitor3DSettingSprite::Stop() { m_p->open = false; }

void clMonitor3DSettingSprite::Update(clMonitor3DSetting* parent) {
    stPimpl& p = *m_p;
    if (p.open) {
        p.menu.update();
        const int id = p.menu.getId(p.menu.m_cursor);
        clMonitor3D::stSpriteParam& s = p.sprite;
        if (p.menu.m_event == clMenu::EVENT_CHANGE && !p.locked) {
            // Switch values are numbers, and anything above 0 counts as on.
            if (id == 1) s.changePlayer = p.menu.getValue(1) > 0;
            if (id == 3) s.useBackMarkerScale = p.menu.getValue(3) > 0;
            if (id == 4) s.backMarkerRatio = p.menu.getValueF(4);
            if (id == 5) s.backMarkerFunction = p.menu.getValueF(5);
        }
        if (p.menu.m_event == clMenu::EVENT_DECIDE && !p.locked) {
            // Saving goes through the parent's SaveConfig(); with a null parent the button does
            // nothing.
            if (id == 7 && parent) parent->SaveConfig();
            if (id == 9) p.open = false;
        }
        // Same rule as in the nitro menu: only a locked menu that was already open at the last
        // update closes on the service input.
        if (p.wasOpen && p.locked && ServiceTrigger()) p.open = false;
    }
    p.wasOpen = p.open;
}

void clMonitor3DSettingSprite::Draw() {
    clSpriteManager* sprites = m_p->sprites;
    if (sprites) sprites->begin();
    if (m_p->open) m_p->menu.draw();
    if (sprites) {
        sprites->end();
        sprites->draw(0, 0, 0, 0);
    }
}

void clMonitor3DSettingSprite::Lock() {
    m_p->locked = true;
    Grey(m_p->menu, ROWS, true);
}
void clMonitor3DSettingSprite::Unlock() {
    m_p->locked = false;
    Grey(m_p->menu, ROWS, false);
}
bool clMonitor3DSettingSprite::IsLock() const { return m_p->locked; }

// Takes over the monitor's record first and then fills the rows from that copy, so both agree.
// Edits not yet passed on by Setup() are overwritten.
void clMonitor3DSettingSprite::Initialize(const clMonitor3D& monitor) {
    stPimpl& p = *m_p;
    p.sprite = monitor.GetSpriteParam();
    p.menu.setValue(1, p.sprite.changePlayer);
    p.menu.setValue(3, p.sprite.useBackMarkerScale);
    p.menu.setValueF(4, p.sprite.backMarkerRatio);
    p.menu.setValueF(5, p.sprite.backMarkerFunction);
}

// Hands the edited record to the monitor; a null monitor is ignored.
void clMonitor3DSettingSprite::Setup(clMonitor3D* monitor) {
    if (monitor) monitor->SetSpriteParam(m_p->sprite);
}

clMenu& clMonitor3DSettingSprite::GetMenu() { return m_p->menu; }
const clMonitor3D::stSpriteParam& clMonitor3DSettingSprite::GetSpriteParam() const { return m_p->sprite; }
