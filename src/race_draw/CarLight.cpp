/*
 * Shows a car's lamps by switching nodes of a lamp model and by feeding head and tail light
 * matrices to a shared light manager. The constructor picks the day or night node set once and
 * looks up the nodes; Update turns the frame's flags into node flags and matrices; DrawFirst draws
 * the model without its alpha node, which DrawSecond then draws alone. Both passes use what Update
 * left, so Update comes first. Matrices act on row vectors, so products read from local to world.
 */
#include "race_draw/CarLight.h"

#include <cmath>

#include "draw/DrawNode.h"
#include "draw/DrawObject.h"
#include "game/Game.h"
#include "graphics/MatrixStack.h"
#include "race_draw/CarEffectData.h"
#include "race_draw/EffectManager.h"

// Row 0 serves day, row 1 night; the column is the slot number used for clLamp::node. A null name
// gives a null node, which Show ignores.
const char* const clCarLight::NODE_CONTROL_LIST[2][LAMP_SLOT_NUM] = {
    {"ef_brake_m", nullptr, "ef_position_off_m", "ef_position_m", "ef_headlight", "ef_alpha_posi_m", "ef_brake_nw_m",
     nullptr},
    {"ef_brake_n", "ef_brakegrow", "ef_position_off_n", "ef_position_n", "ef_headlight", "ef_alpha_posi_n",
     "ef_brake_nw_n", "ef_brakegrow_nw"}};
const char* const clCarLight::HEAD_LIGHT_NODE_LIST[HEAD_NODE_NUM] = {
    "HL_NULL_L1", "HL_NULL_L2", "HL_NULL_L3", "HL_NULL_L4", "HL_NULL_L5",
    "HL_NULL_R1", "HL_NULL_R2", "HL_NULL_R3", "HL_NULL_R4", "HL_NULL_R5"};
const char* const clCarLight::TAIL_LIGHT_NODE_LIST[TAIL_NODE_NUM] = {"TR_L1", "TR_L2", "TR_L3", "TR_L4",
                                                                    "TR_R1", "TR_R2", "TR_R3", "TR_R4"};

namespace {

constexpr uint32_t kShown = clDrawNode::FLAG_SUBTREE;
constexpr uint32_t kBoth = clDrawNode::FLAG_SHOWN | clDrawNode::FLAG_SUBTREE;

void Show(clDrawNode* n, bool on) {
    if (!n) return;
    if (on)
        n->flags |= kShown;
    else
        n->flags &= ~kShown;
}

bool IsNight() {
    const clGame* game = clGame::getInstance();
    return game && game->GetGameTime() == GAME_TIME_NIGHT;
}

// A horizontal pair normalised; a zero pair stays zero.
void Normalise2(float& x, float& z) {
    const float len = std::sqrt(x * x + z * z);
    if (len > 0.0f) {
        x /= len;
        z /= len;
    }
}

}  // namespace

class clCarLight::clLamp {
public:
    bool drawn = true;
    bool day = true;
    clCarConstructParam param;
    std::unique_ptr<clDrawObject> model;
    clDrawNode* node[LAMP_SLOT_NUM] = {};  // slot 3 is shown once and not kept
};

class clCarLight::clHeadLight {
public:
    bool on = true;
    bool hidden = false;
    bool own = false;
    // These nodes belong to the body model, which must outlive this object, since Update reads
    // them every frame.
    const clDrawNode* node[HEAD_NODE_NUM] = {};
    clMatrix44f matrix[HEAD_NODE_NUM];
};

class clCarLight::clTailLight {
public:
    bool nightNotOwn = false;
    bool hidden = false;
    bool own = false;
    const clDrawNode* node[TAIL_NODE_NUM] = {};
    clMatrix44f placement[TAIL_NODE_NUM];
};

// Scales, turns about Y, then about X, and translates last, so the offset is neither scaled nor
// turned. Angles are in degrees: rotY = 90 with sx = 2 and rotX = 0 gives a first row of (0, 0,
// 2), so the glow's x axis lies along z at length 2.
clMatrix44f clCarLight::TailPlacement(float rotX, float rotY, float sx, float sy, float tx, float ty, float tz) {
    const float a = rotX * 0.017453292519943295f, b = rotY * 0.017453292519943295f;
    const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    return clMatrix44f(sx * cb, sx * sa * sb, sx * ca * sb, 0, 0, sy * ca, -sy * sa, 0, -sb, sa * cb, ca * cb, 0, tx, ty,
                       tz, 1);
}

clCarLight::clCarLight(const clCarEffectData& data, const clDrawObject* bodyModel, bool ownCar)
    : m_lamp(new clLamp), m_head(new clHeadLight), m_tail(new clTailLight) {
    const bool night = IsNight();
    clLamp& lamp = *m_lamp;
    lamp.day = !night;
    // Copied, because data does not outlive the building of the effects.
    lamp.param = data.GetCarParam();
    if (!data.GetLightModelPath().empty())
        lamp.model.reset(new clDrawObject(data.GetLightModelPath().c_str(), false, false, false, COURSE_NONE));
    const int row = night ? 1 : 0;
    if (lamp.model) {
        // Hides the nodes of the set not in use, before the start state below shows the chosen
        // ones.
        for (int s = 0; s < LAMP_SLOT_NUM; ++s) {
            const char* other = NODE_CONTROL_LIST[1 - row][s];
            // Slot 4 names one node in both rows: hiding it here would hide it for good.
            if (other && (!NODE_CONTROL_LIST[row][s] || std::string(other) != NODE_CONTROL_LIST[row][s]))
                Show(lamp.model->getNamedNode(other), false);
        }
        for (int s = 0; s < LAMP_SLOT_NUM; ++s) {
            const char* name = NODE_CONTROL_LIST[row][s];
            clDrawNode* n = name ? lamp.model->getNamedNode(name) : nullptr;
            if (s == 3) {
                Show(n, true);
                continue;
            }
            lamp.node[s] = n;
        }
        // The start state: no brake lamps, position lamps and lenses shown.
        for (int s : {0, 1, 6, 7}) Show(lamp.node[s], false);
        for (int s : {2, 4, 5}) Show(lamp.node[s], true);
    }

    m_head->own = ownCar;
    m_tail->nightNotOwn = night && !ownCar;
    m_tail->own = ownCar;
    if (bodyModel) {
        for (int i = 0; i < HEAD_NODE_NUM; ++i) m_head->node[i] = bodyModel->getNamedNode(HEAD_LIGHT_NODE_LIST[i]);
        for (int i = 0; i < TAIL_NODE_NUM; ++i) {
            m_tail->node[i] = bodyModel->getNamedNode(TAIL_LIGHT_NODE_LIST[i]);
            if (!m_tail->node[i]) continue;
            const clCarEffectData::stTailLightParam& p = data.GetTailLightParam(emTailNodeId(i));
            m_tail->placement[i] = TailPlacement(p.RotX, p.RotY, p.ScaleX, p.ScaleY, p.TransX, p.TransY, p.TransZ);
        }
    }

    if (clEffectManager* hub = clEffectManager::getInstance()) {
        if (clCarLightDrawManager* lights = hub->GetCarLightDrawManager()) {
            // The manager lends this handle; the destructor gives it back, and skips that when the
            // hub or the manager is gone.
            m_handle = lights->CreateCarLight(data);
            m_handle.SetHeadlightDrawFlag(true);
        }
    }
}

clCarLight::~clCarLight() {
    m_tail.reset();
    m_head.reset();
    m_lamp.reset();
    if (clEffectManager* hub = clEffectManager::getInstance())
        if (clCarLightDrawManager* lights = hub->GetCarLightDrawManager()) lights->ReleaseCarLight(&m_handle);
}

void clCarLight::Update(const clCarEffect::stUpdateParam& param) {
    const uint8_t f = param.m_flags;
    const bool hidden = (f & 0x01) != 0, brake = (f & 0x02) != 0, head = (f & 0x08) != 0, tail = (f & 0x10) != 0;
    clLamp& lamp = *m_lamp;
    lamp.drawn = !hidden;
    const bool night = !lamp.day;
    const bool normalWing = lamp.param.m_parts[4] == 1;
    // Braking at night with m_parts[4] == 1 shows slots 0, 1, 6 and 7; with another value, 0 and
    // 1. Slot 2 does the opposite of the brake. By day slots 1 and 7 hold no node.
    Show(lamp.node[0], brake);
    Show(lamp.node[6], brake && normalWing);
    if (night) {
        Show(lamp.node[1], brake);
        Show(lamp.node[7], brake && normalWing);
    }
    Show(lamp.node[2], !brake);
    Show(lamp.node[4], head);
    if (lamp.model) {
        *lamp.model->getMatrix() = param.m_matrix;
        lamp.model->update();
    }

    clHeadLight& h = *m_head;
    h.on = head;
    h.hidden = hidden;
    for (int i = 0; i < HEAD_NODE_NUM; ++i) {
        if (!h.node[i]) {
            m_handle.SetHeadlightNodeFlag(i, false);
            continue;
        }
        clMatrix44f local;
        h.node[i]->getModelMatrix(&local);
        h.matrix[i] = local * param.m_matrix;
        m_handle.SetHeadlightNodeFlag(i, true);
        m_handle.SetHeadlightDrawFlag(h.on);
        // Off just when the car is both own and hidden.
        m_handle.SetHeadlightFogDrawFlag(!(h.own && h.hidden));
        m_handle.SetHeadlightMatrix(i, h.matrix[i]);
    }

    clTailLight& t = *m_tail;
    t.hidden = hidden;
    const bool glow = !t.own && tail;
    m_handle.SetTaillightDrawFlag(glow);
    // Stops for an own car or a clear tail flag; the matrices then stay stale until the glow
    // returns and the loop below rewrites them.
    if (!glow) return;
    // Shifts the glows 0.3 against the car's z axis in world units, whatever the matrix scale:
    // axis (0, 0, 1) moves z by -0.3.
    clVector3f offset(param.m_matrix[8], param.m_matrix[9], param.m_matrix[10]);
    offset.normalize();
    offset *= -0.3f;
    for (int i = 0; i < TAIL_NODE_NUM; ++i) {
        if (!t.node[i]) {
            m_handle.SetTaillightNodeFlag(i, false);
            continue;
        }
        clMatrix44f local;
        t.node[i]->getModelMatrix(&local);
        clMatrix44f m = t.placement[i] * local * param.m_matrix;
        m[12] += offset.x;
        m[13] += offset.y;
        m[14] += offset.z;
        m_handle.SetTaillightNodeFlag(i, true);
        m_handle.SetTaillightMatrix(i, m);
    }
}

void clCarLight::DrawFirst() {
    clLamp& lamp = *m_lamp;
    m_headlight_drawn = false;
    if (!lamp.drawn || !lamp.model) return;
    // DrawSecond leaves these bits set, so they have to be cleared again before the model is
    // drawn.
    if (lamp.node[5]) lamp.node[5]->flags &= ~kBoth;
    clDrawNode* head = lamp.node[4];
    // Saved because the test below depends on the camera, while the flag from Update holds for the
    // whole frame; restoring it lets another view decide afresh.
    const bool wasShown = head && (head->flags & kShown);
    if (head) {
        clMatrix44f view;
        if (clMatrixStack* ms = clMatrixStack::getInstance()) view = *ms->GetMatrix(MATRIX_VIEW);
        const clMatrix44f camera = view.inverse();
        float cx = camera[8], cz = camera[10];
        float lx = (*lamp.model->getMatrix())[8], lz = (*lamp.model->getMatrix())[10];
        Normalise2(cx, cz);
        Normalise2(lx, lz);
        // Compares the horizontal z axes of camera and lamp model. Below -0.15, more than about 99
        // degrees apart, the lens is hidden: opposed axes give -1 and hide it, crossed ones give 0
        // and keep it. A zero axis also gives 0.
        if (cx * lx + cz * lz < -0.15f) Show(head, false);
    }
    // Read before the flag is restored, so it tells whether the lens was part of this pass.
    m_headlight_drawn = head && (head->flags & kShown);
    lamp.model->draw(false, true, true);
    if (head) Show(head, wasShown);
}

void clCarLight::DrawSecond() {
    clLamp& lamp = *m_lamp;
    clDrawNode* alpha = lamp.node[5];
    if (!lamp.drawn || !lamp.model || !alpha) return;
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (ms) {
        // The node is drawn on its own rather than through the model, so the model's matrix has to
        // be put on the stack here.
        ms->PushMatrix(MATRIX_MODEL);
        ms->MultMatrix(MATRIX_MODEL, *lamp.model->getMatrix());
    }
    alpha->flags |= kBoth;
    alpha->draw(false, 1.0f, clVector3f(1, 1, 1), true);
    if (ms) ms->PopMatrix(MATRIX_MODEL);
}

const clDrawObject* clCarLight::GetLampModel() const { return m_lamp->model.get(); }
clDrawNode* clCarLight::GetLampNode(int slot) const {
    return slot >= 0 && slot < LAMP_SLOT_NUM ? m_lamp->node[slot] : nullptr;
}
const clMatrix44f& clCarLight::GetTailPlacement(int node) const {
    // Out-of-range nodes are clamped: -3 reads 0 and 12 reads 7.
    return m_tail->placement[node < 0 ? 0 : node >= TAIL_NODE_NUM ? TAIL_NODE_NUM - 1 : node];
}
