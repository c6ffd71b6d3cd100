/*
 * Runs the stereo settings menu on a private copy of the settings, the mirror, plus two eye widths
 * held beside it. Initialize fills the copy from the display, Update lets the menu raise an event
 * and passes a changed row to Changed, which writes it into the copy, and Setup pushes the whole
 * copy into a display. Row index, item id and the case numbers in Changed are one and the same
 * number, so they have to be altered together. The nitro and sprite sub-menus are started from
 * here and stop the main menu's input while one is open. Initialize has to run before Setup, or
 * the display receives the copy's defaults.
 */
#include "system/Monitor3DSetting.h"

#include <cmath>
#include <initializer_list>

#include "common/SpriteManager.h"
#include "system/InputDevice.h"
#include "system/Menu.h"

namespace {

// The menu stores only the pointers to these texts, so the tables live as long as the program.
// Each addList call repeats its table's length by hand.
const char* SwitchTypeName[] = {"2D", "3D-Normal", "3D-Max"};
// The chosen index is cast to enMonitorType in Setup, so the order here has to follow that enum.
const char* MonitorTypeName[] = {"Side by Side", "Line by Line", "VMJ RRLLL",  "VMJ RRRLL",
                                 "VMJ RRMLL",    "VMJ R2RMLL2",  "nFV"};
const char* VMJSlopeTypeName[] = {"Deg18", "Deg24"};
const char* VMJDebugTypeName[] = {"0", "1", "2", "3", "4"};
const char* NFVDebugTypeName[] = {"None",
                                  "Base Depth",
                                  "Pass1 Depth",
                                  "Pass1 Depth dfdx",
                                  "RGB Ray",
                                  "Base Color : Base Depth",
                                  "Base Color : Pass1 Depth",
                                  "Base Color : Pass1 Depth dfdx",
                                  "Base Color : RGB Ray",
                                  "Test Shader1"};

constexpr double RAD_TO_DEG = 57.29577951308232;
constexpr double DEG_TO_RAD = 0.017453292519943295;

// The eye widths a parameter set can take; the selected one is the set's.
struct clSwitchWidth {
    // Width() returns a reference into this table, so Initialize and the eye width rows overwrite
    // the selected entry itself: with selected at 3, that is the 65.
    float widths[4] = {0.0f, 25.0f, 50.0f, 65.0f};
    int selected = 3;
    float& Width() { return widths[selected]; }
    float Width() const { return widths[selected]; }
};

// False without an input device, so a locked menu then stays open until Stop.
bool ServiceTrigger() {
    const clInputDevice* in = clInputDevice::getInstance();
    return in && in->getTrigger(2, 255);
}

// Besides halving the colour of the rows it switches m_active, so the look and the reaction to the
// cursor change together.
void Grey(clMenu& menu, int rows, bool locked) {
    const float c = locked ? 0.5f : 1.0f;
    for (int r = 0; r < rows; ++r) menu.setModulateColor(r, c, c, c);
    menu.m_active = !locked;
}

}  // namespace

struct clMonitor3DSetting::stPimpl {
    // Declared first because the menus below take its pointer while they are built; being first,
    // it is also destroyed last.
    std::unique_ptr<clSpriteManager> sprites{new clSpriteManager(512)};
    clMenu menu{"Monitor3D Setting", sprites.get()};
    clMonitor3DSettingNitro nitro1st{true, sprites.get()};
    clMonitor3DSettingNitro nitro3rd{false, sprites.get()};
    clMonitor3DSettingSprite sprite{sprites.get()};
    // wasOpen is the value open had at the end of the last Update. It keeps the press that opens a
    // locked menu from closing it in the same frame.
    bool open = false, wasOpen = false, locked = false;
    clMonitor3D::stSetting mirror;
    // Index 0 is the normal parameter set, 1 the 3DMAX set. Edited eye widths go here and not into
    // the mirror's conf.eyeWidth, and Setup takes them from here.
    clSwitchWidth eye[2];

    void SetItems();
    void Changed(int id);
};

// Builds the rows with the mirror's default values; Initialize later replaces them through
// SetItems.
clMonitor3DSetting::clMonitor3DSetting() : m_p(new stPimpl) {
    clMenu& m = m_p->menu;
    m.m_x = 0;
    m.m_y = 20;
    const clMonitor3D::stSetting& s = m_p->mirror;
    const clMonitor3D::stParallaxParam& n = s.parallax[0];
    const clMonitor3D::stParallaxParam& x = s.parallax[1];
    // The second argument is the id and has to equal the row the call creates. Separators take a
    // row too, which is why the ids skip 20, 28, 37, 48, 50 and 54. A row inserted in the middle
    // shifts all later ones and breaks SetItems, Changed and the ID_ constants.
    m.addSwitch("Use 3D", 0, s.use3D);
    m.addList("Switch Type", 1, 3, SwitchTypeName, s.sw);
    m.addSwitch("L/R Flip", 2, s.flip);
    m.addList("Type", 3, 7, MonitorTypeName, s.type);
    m.addSpinF("Monitor Length", 4, 0, 10000, 4, n.conf.monitorLength);
    m.addSpinF("Monitor Size W", 5, 0, 10000, 1, n.conf.monitorWidth);
    m.addSpinF("Monitor Size H", 6, 0, 10000, 1, n.conf.monitorHeight);
    // Shown in degrees, kept in radians: 0.5236 in the mirror appears as 30.
    m.addSpinF("Fov Y", 7, 10, 120, 0.5f, static_cast<float>(n.fovy * RAD_TO_DEG));
    m.addSpinF("Eye Width", 8, 0, 10000, 0.2f, m_p->eye[0].Width());
    m.addSpinF("Parallax Ratio", 9, 0, 2, 0.01f, n.conf.parallaxRatio);
    m.addSpinF("Game Screen Length", 10, 5, 200, 0.2f, n.gameScreenLength);
    m.addSpinF("2D Ratio", 11, -10, 10, 0.02f, n.ratio2D);
    m.addSpinF("2D BG Ratio", 12, -10, 10, 0.02f, n.layerRatio[0]);
    m.addSpinF("2D CENTER Ratio", 13, -10, 10, 0.02f, n.layerRatio[1]);
    m.addSpinF("2D FG Ratio", 14, -10, 10, 0.02f, n.layerRatio[2]);
    m.addSpinF("Map Render Side Space", 15, 0, 200, 2, s.mapSideSpace);
    m.addSpinF("Map Render Top Space", 16, 0, 200, 2, s.mapTopSpace);
    m.addSpinF("Map Render Bottom Space", 17, 0, 200, 2, s.mapBottomSpace);
    m.addSpinF("3D Change Time", 18, 0, 5, 0.01f, s.changeTime3D);
    m.addSpinF("Scene Change Time", 19, 0, 5, 0.01f, s.sceneChangeTime);
    m.addSeparater();
    m.addSpinF("3DMAX Eye Width", 21, 0, 10000, 0.2f, m_p->eye[1].Width());
    m.addSpinF("3DMAX Parallax Ratio", 22, 0, 2, 0.01f, x.conf.parallaxRatio);
    m.addSpinF("3DMAX Game Screen Length", 23, 5, 200, 0.2f, x.gameScreenLength);
    m.addSpinF("3DMAX 2D Ratio", 24, -10, 10, 0.02f, x.ratio2D);
    m.addSpinF("3DMAX 2D BG Ratio", 25, -10, 10, 0.02f, x.layerRatio[0]);
    m.addSpinF("3DMAX 2D CENTER Ratio", 26, -10, 10, 0.02f, x.layerRatio[1]);
    m.addSpinF("3DMAX 2D FG Ratio", 27, -10, 10, 0.02f, x.layerRatio[2]);
    m.addSeparater();
    m.addList("VMJ Slope Mode", 29, 2, VMJSlopeTypeName, s.vmj.slopeMode);
    m.addSpin("VMJ Shift Pixel", 30, 0, 4, s.vmj.shiftPixel);
    m.addSwitch("VMJ Erase L2", 31, s.vmj.erase[0]);
    m.addSwitch("VMJ Erase L1", 32, s.vmj.erase[1]);
    m.addSwitch("VMJ Erase M", 33, s.vmj.erase[2]);
    m.addSwitch("VMJ Erase R1", 34, s.vmj.erase[3]);
    m.addSwitch("VMJ Erase R2", 35, s.vmj.erase[4]);
    m.addList("VMJ Debug Mode", 36, 5, VMJDebugTypeName, s.vmj.debugMode);
    m.addSeparater();
    m.addSpinF("nFV Depth Focus", 38, -10, 2000, 0.2f, s.nfv.depthFocus);
    m.addSpinF("nFV Depth Max", 39, 0.01f, 2, 0.01f, s.nfv.depthMax);
    m.addSpinF("nFV Depth Level", 40, 0.01f, 10, 0.01f, s.nfv.depthLevel);
    m.addSpin("nFV Calc Loop", 41, 0, 5, s.nfv.calcLoop);
    m.addSwitch("nFV Adjust", 42, s.nfv.adjust);
    m.addSpinF("nFV Lens Slant", 43, -2, 2, 0.001f, s.nfv.lensSlant);
    m.addSpinF("nFV Lens Pitch", 44, 0.8f, 1.2f, 0.0001f, s.nfv.lensPitch);
    m.addSpinF("nFV Lens Shiftx", 45, 0, 1, 0.01f, s.nfv.lensShiftX);
    m.addSpinF("nFV Lens Focus", 46, 0.8f, 1.2f, 0.001f, s.nfv.lensFocus);
    m.addList("nFV Debug Mode", 47, 10, NFVDebugTypeName, s.nfv.debugMode);
    m.addSeparater();
    m.addButton("Save 3D Config File", 49);
    m.addSeparater();
    m.addButton("Setting Nitro 1st View", 51);
    m.addButton("Setting Nitro 3rd View", 52);
    m.addButton("Setting Sprite", 53);
    m.addSeparater();
    m.addButton("Exit", 55);
}

clMonitor3DSetting::~clMonitor3DSetting() = default;

// Copies the mirror and the eye widths into the rows, addressed by row index. Separators and
// buttons carry no value and are left out. The monitor length, size and field of view are shown
// from set 0, as both sets share them once edited.
void clMonitor3DSetting::stPimpl::SetItems() {
    const clMonitor3D::stSetting& s = mirror;
    const clMonitor3D::stParallaxParam& n = s.parallax[0];
    const clMonitor3D::stParallaxParam& x = s.parallax[1];
    clMenu& m = menu;
    m.setValue(0, s.use3D);
    m.setValue(1, s.sw);
    m.setValue(2, s.flip);
    m.setValue(3, s.type);
    m.setValueF(4, n.conf.monitorLength);
    m.setValueF(5, n.conf.monitorWidth);
    m.setValueF(6, n.conf.monitorHeight);
    m.setValueF(7, static_cast<float>(n.fovy * RAD_TO_DEG));
    m.setValueF(8, eye[0].Width());
    m.setValueF(9, n.conf.parallaxRatio);
    m.setValueF(10, n.gameScreenLength);
    m.setValueF(11, n.ratio2D);
    for (int l = 0; l < 3; ++l) m.setValueF(12 + l, n.layerRatio[l]);
    m.setValueF(15, s.mapSideSpace);
    m.setValueF(16, s.mapTopSpace);
    m.setValueF(17, s.mapBottomSpace);
    m.setValueF(18, s.changeTime3D);
    m.setValueF(19, s.sceneChangeTime);
    m.setValueF(21, eye[1].Width());
    m.setValueF(22, x.conf.parallaxRatio);
    m.setValueF(23, x.gameScreenLength);
    m.setValueF(24, x.ratio2D);
    for (int l = 0; l < 3; ++l) m.setValueF(25 + l, x.layerRatio[l]);
    m.setValue(29, s.vmj.slopeMode);
    m.setValue(30, s.vmj.shiftPixel);
    // Rows 31 to 35 are the erase flags in the order L2, L1, M, R1, R2.
    for (int e = 0; e < 5; ++e) m.setValue(31 + e, s.vmj.erase[e]);
    m.setValue(36, s.vmj.debugMode);
    m.setValueF(38, s.nfv.depthFocus);
    m.setValueF(39, s.nfv.depthMax);
    m.setValueF(40, s.nfv.depthLevel);
    m.setValue(41, s.nfv.calcLoop);
    m.setValue(42, s.nfv.adjust);
    m.setValueF(43, s.nfv.lensSlant);
    m.setValueF(44, s.nfv.lensPitch);
    m.setValueF(45, s.nfv.lensShiftX);
    m.setValueF(46, s.nfv.lensFocus);
    m.setValue(47, s.nfv.debugMode);
}

// Reads the display into the mirror, then the rows, then the sub-menus. Calling it again drops
// edits that were not yet passed on by Setup.
void clMonitor3DSetting::Initialize(const clMonitor3D& monitor) {
    stPimpl& p = *m_p;
    p.mirror = monitor.GetSetting();
    for (int i = 0; i < 2; ++i) {
        // The mirror numbers its parameter sets 0 and 1 while the display's getters take a switch
        // id, so each access converts first.
        const int sw = clMonitor3D::ParallaxToSwitchID(i);
        // Replaces the perspective values that came with GetSetting by those the display reports
        // for this switch id.
        p.mirror.parallax[i].conf = *monitor.GetPerspectiveConf(sw);
        p.mirror.parallax[i].fovy = monitor.GetFovy(sw);
        p.eye[i].Width() = p.mirror.parallax[i].conf.eyeWidth;
    }
    // Has to follow the loop, as the rows show the eye widths and field of view set there.
    p.SetItems();
    p.nitro1st.Initialize(monitor);
    p.nitro3rd.Initialize(monitor);
    p.sprite.Initialize(monitor);
}

// Takes the new value of one row into the mirror. The id doubles as the row index for the two
// reads below, and each case uses the one of f and v that fits its row's kind. Ids without a
// value, such as buttons, fall to the default and change nothing.
void clMonitor3DSetting::stPimpl::Changed(int id) {
    clMonitor3D::stSetting& s = mirror;
    clMonitor3D::stParallaxParam& n = s.parallax[0];
    clMonitor3D::stParallaxParam& x = s.parallax[1];
    const clMenu& m = menu;
    const float f = m.getValueF(id);
    const int v = m.getValue(id);
    switch (id) {
        case 0: s.use3D = v > 0; break;
        case 1: s.sw = v; break;
        case 2: s.flip = v > 0; break;
        case 3: s.type = v; break;
        case 4:
        case 5:
        case 6:
        case 7: {
            // Starts from the stored geometry and replaces the one edited value, so the formulas
            // below see the new value beside the old others.
            float length = n.conf.monitorLength, width = n.conf.monitorWidth, height = n.conf.monitorHeight;
            double fov = n.fovy;
            if (id == 4) length = f;
            if (id == 5) width = f;
            if (id == 6) height = f;
            // Height 300 at length 600 gives 2 * atan(0.25), about 0.49 radians, and row 7 then
            // shows about 28.1 degrees. A new width (id 5) leaves the angle alone, since it is the
            // vertical one.
            if (id == 4 || id == 6) {
                // The field of view follows the monitor; lengths of 0 stay finite.
                fov = 2.0 * std::atan(0.5 * height / (length > 0.0f ? length : 1.0f));
                menu.setValueF(7, static_cast<float>(fov * RAD_TO_DEG));
            } else if (id == 7) {
                // The reverse of the formula above, solved for the length: 60 degrees at height
                // 300 gives 0.866 * 300, about 259.8. The row's lower limit of 10 degrees keeps
                // the tangent away from 0. Setup passes on the length but not the angle, so this
                // edit reaches the display through the length.
                fov = f * DEG_TO_RAD;
                length = static_cast<float>(0.5 / std::tan(fov / 2.0) * height);
                menu.setValueF(4, length);
            }
            // Both parameter sets describe the same physical monitor, and the 3DMAX block has no
            // rows of its own for it, so both get the same geometry.
            for (clMonitor3D::stParallaxParam* set : {&n, &x}) {
                set->conf.monitorLength = length;
                set->conf.monitorWidth = width;
                set->conf.monitorHeight = height;
                set->fovy = static_cast<float>(fov);
            }
            break;
        }
        case 8: eye[0].Width() = f; break;
        case 9: n.conf.parallaxRatio = f; break;
        case 10: n.gameScreenLength = f; break;
        case 11: n.ratio2D = f; break;
        case 12:
        case 13:
        // Rows 12, 13 and 14 become layers 0, 1 and 2: BG, CENTER and FG.
        case 14: n.layerRatio[id - 12] = f; break;
        case 15: s.mapSideSpace = f; break;
        case 16: s.mapTopSpace = f; break;
        case 17: s.mapBottomSpace = f; break;
        case 18: s.changeTime3D = f; break;
        case 19: s.sceneChangeTime = f; break;
        case 21: eye[1].Width() = f; break;
        case 22: x.conf.parallaxRatio = f; break;
        case 23: x.gameScreenLength = f; break;
        case 24: x.ratio2D = f; break;
        case 25:
        case 26:
        case 27: x.layerRatio[id - 25] = f; break;
        case 29: s.vmj.slopeMode = v; break;
        case 30: s.vmj.shiftPixel = v; break;
        case 31:
        case 32:
        case 33:
        case 34:
        // Row 33 gives erase[2], the M flag.
        case 35: s.vmj.erase[id - 31] = v > 0; break;
        case 36: s.vmj.debugMode = v; break;
        case 38: s.nfv.depthFocus = f; break;
        case 39: s.nfv.depthMax = f; break;
        case 40: s.nfv.depthLevel = f; break;
        case 41: s.nfv.calcLoop = v; break;
        case 42: s.nfv.adjust = v > 0; break;
        case 43: s.nfv.lensSlant = f; break;
        case 44: s.nfv.lensPitch = f; break;
        case 45: s.nfv.lensShiftX = f; break;
        case 46: s.nfv.lensFocus = f; break;
        case 47: s.nfv.debugMode = v; break;
        default: break;
    }
}

void clMonitor3DSetting::Start() {
    stPimpl& p = *m_p;
    // The opening trigger is also the decide key: never open on a button. The
    // frame loop starts the menu on every such press, so an open menu keeps
    // its cursor and the press decides the row under it.
    if (!p.open) {
        p.menu.m_cursor = 0;
        p.menu.m_top = 0;
    }
    p.open = true;
    // Repeated on every start so that row colours and m_active agree with the current lock state.
    Grey(p.menu, ROWS, p.locked);
}

bool clMonitor3DSetting::IsStart() const { return m_p->open; }

// Closes the sub-menus as well, because Update and Draw go on serving any that is still started.
void clMonitor3DSetting::Stop() {
    m_p->open = false;
    m_p->nitro1st.Stop();
    m_p->nitro3rd.Stop();
    m_p->sprite.Stop();
}

void clMonitor3DSetting::Update() {
    stPimpl& p = *m_p;
    // Taken before anything is updated. A sub-menu started by this frame's decide gets its first
    // Update further down in the same frame, and the main menu pauses from the next one. In the
    // frame a sub-menu closes, the main menu still rests, so the closing press does not also act
    // on its rows.
    const bool subOpen = p.nitro1st.IsStart() || p.nitro3rd.IsStart() || p.sprite.IsStart();
    if (p.open && !subOpen) {
        p.menu.update();
        // Read after update, which may have moved the cursor; the event belongs to the row the
        // cursor stands on now.
        const int id = p.menu.getId(p.menu.m_cursor);
        if (p.menu.m_event == clMenu::EVENT_CHANGE && !p.locked) p.Changed(id);
        if (p.menu.m_event == clMenu::EVENT_DECIDE && !p.locked) {
            switch (id) {
                case ID_SAVE: SaveConfig(); break;
                case ID_NITRO_1ST: p.nitro1st.Start(); break;
                case ID_NITRO_3RD: p.nitro3rd.Start(); break;
                case ID_SPRITE: p.sprite.Start(); break;
                // Clears only the main menu's flag; this branch is reached only when no sub-menu
                // was open at the start of the frame.
                case ID_EXIT: p.open = false; break;
                default: break;
            }
        }
        // The way out of a locked menu, whose Exit row does not react. It needs the menu to have
        // been open at the end of the previous Update.
        if (p.wasOpen && p.locked && ServiceTrigger()) p.open = false;
    }
    if (p.nitro1st.IsStart()) p.nitro1st.Update();
    if (p.nitro3rd.IsStart()) p.nitro3rd.Update();
    if (p.sprite.IsStart()) p.sprite.Update(this);
    p.wasOpen = p.open;
}

// Pushes the whole mirror into the display, not just what changed, so values set on the display by
// others are overwritten at each call. A null monitor is ignored.
void clMonitor3DSetting::Setup(clMonitor3D* monitor) {
    if (!monitor) return;
    stPimpl& p = *m_p;
    const clMonitor3D::stSetting& s = p.mirror;
    for (int i = 0; i < 2; ++i) {
        const int sw = clMonitor3D::ParallaxToSwitchID(i);
        const clMonitor3D::stParallaxParam& m = s.parallax[i];
        // Works on a copy of the display's own record, so fields this menu does not edit keep
        // their values when it is written back.
        clMonitor3D::stPerspectiveConf conf = *monitor->GetPerspectiveConf(sw);
        conf.monitorLength = m.conf.monitorLength;
        conf.monitorWidth = m.conf.monitorWidth;
        conf.monitorHeight = m.conf.monitorHeight;
        conf.parallaxRatio = m.conf.parallaxRatio;
        // Comes from the eye width holder; m.conf.eyeWidth still has the value from Initialize.
        conf.eyeWidth = p.eye[i].Width();
        monitor->SetPerspectiveConf(conf, sw);
        monitor->SetGameScreenLength(m.gameScreenLength, sw);
        monitor->Set2DRatio(m.ratio2D, sw);
        for (int l = 0; l < clMonitor3D::LAYER_MAX; ++l) monitor->Set2DLayerRatio(l, m.layerRatio[l], sw);
    }
    monitor->SetUse3D(s.use3D);
    monitor->SetSwitch(s.sw);
    monitor->SetFlip(s.flip);
    monitor->SetMonitorType(static_cast<clMonitor3D::enMonitorType>(s.type));
    monitor->SetMapRenderSideSpace(s.mapSideSpace);
    monitor->SetMapRenderTopSpace(s.mapTopSpace);
    monitor->SetMapRenderBottomSpace(s.mapBottomSpace);
    monitor->Set3DChangeTime(s.changeTime3D);
    monitor->SetSceneChangeTime(s.sceneChangeTime);
    monitor->SetVMJParam(s.vmj);
    monitor->SetNFVParam(s.nfv);
    p.nitro1st.Setup(monitor);
    p.nitro3rd.Setup(monitor);
    p.sprite.Setup(monitor);
}

// The main menu stays drawn beneath an open sub-menu, since opening one leaves p.open set.
void clMonitor3DSetting::Draw() {
    stPimpl& p = *m_p;
    // A closed menu leaves the frame as it is.
    if (!p.open && !p.nitro1st.IsStart() && !p.nitro3rd.IsStart() && !p.sprite.IsStart()) return;
    p.sprites->begin();
    if (p.open) p.menu.draw();
    p.sprites->end();
    // The sub-menus were given this same sprite manager, so the main menu's sprites are ended and
    // drawn before theirs follow.
    p.sprites->draw(0, 0, 0, 0);
    p.nitro1st.Draw();
    p.nitro3rd.Draw();
    p.sprite.Draw();
}

// Locking does not close an open menu. It stays visible in grey, and Update discards its change
// and decide events.
void clMonitor3DSetting::Lock() {
    m_p->locked = true;
    Grey(m_p->menu, ROWS, true);
    m_p->nitro1st.Lock();
    m_p->nitro3rd.Lock();
    m_p->sprite.Lock();
}

void clMonitor3DSetting::Unlock() {
    m_p->locked = false;
    Grey(m_p->menu, ROWS, false);
    m_p->nitro1st.Unlock();
    m_p->nitro3rd.Unlock();
    m_p->sprite.Unlock();
}

bool clMonitor3DSetting::IsLock() const { return m_p->locked; }

// Update has no display at hand, so the target is the one from GetGraphicsMonitor3D. When locked
// or without a display it returns before touching anything; otherwise the result is that of the
// display's own SaveConfig.
bool clMonitor3DSetting::SaveConfig() {
    clMonitor3D* monitor = GetGraphicsMonitor3D();
    if (m_p->locked || !monitor) return false;
    // Everything shown, also what changed in this very frame, goes into the live settings first.
    Setup(monitor);
    monitor->Apply();
    return monitor->SaveConfig();
}

void clMonitor3DSetting::SetupEffectManager() {
    m_p->nitro1st.SetupEffectManager();
    m_p->nitro3rd.SetupEffectManager();
}

// A value set through this reference changes the row alone. The mirror follows only when update
// raises a change event on that row, and SetItems overwrites it.
clMenu& clMonitor3DSetting::GetMenu() { return m_p->menu; }
clMonitor3DSettingNitro& clMonitor3DSetting::GetNitro(bool firstView) {
    return firstView ? m_p->nitro1st : m_p->nitro3rd;
}
clMonitor3DSettingSprite& clMonitor3DSetting::GetSprite() { return m_p->sprite; }
// The eye widths in here are those of the last Initialize; GetEyeWidth gives the edited ones.
const clMonitor3D::stSetting& clMonitor3DSetting::GetMirror() const { return m_p->mirror; }
// Only 1 selects the 3DMAX set; any other number, negative ones included, gives the normal set and
// so stays inside the array.
float clMonitor3DSetting::GetEyeWidth(int set) const { return m_p->eye[set == 1 ? 1 : 0].Width(); }
