// Model sets and part nodes of the displayed car: the private part's
// construction and tear-down, the node set-up that shows the chosen parts and
// finds the tyre and vapour nodes, and the wheel model rebuild.
#include <cmath>

#include "common/Config.h"
#include "draw/DrawNode.h"
#include "draw/DrawObject.h"
#include "graphics/FrameBufferObject.h"
#include "race_draw/CarData.h"
#include "race_draw/CarDispPimpl.h"
#include "race_draw/CarFBOManager.h"

namespace nsCarDisp {

// One instance serves every car; the struct's initial values stand until a refresh finds a
// configuration object.
stLodSettings g_lod;

void RefreshLodSettings() {
    const clConfig* c = clConfig::getInstance();
    // Without a configuration the previous settings stay as they are, so the ranges never become
    // undefined.
    if (!c) return;
    g_lod.lod_range_high = c->CHANGE_LOD_CAR_HIGH;
    g_lod.lod_range_middle = c->CHANGE_LOD_CAR_MIDDLE;
    g_lod.lod_range_low = c->CHANGE_LOD_CAR_LOW;
    g_lod.env_cancel_range = c->CANCEL_CAR_ENV_MAP;
    g_lod.spe_cancel_range = c->CANCEL_CAR_SPECULAR;
    g_lod.lod_body = c->USE_LOD_CAR_BODY;
    g_lod.lod_tire = c->USE_LOD_CAR_TIRE;
    g_lod.use_tire_shader = c->USE_TIRE_SHADER;
}

// Wheel 1 is the car's own; 2..13 are the wheel table's. An id of 14 (past
// the table) would otherwise give a car with neither wheel nor low tyre.
bool IsDefaultWheel(int wheelId) { return wheelId == 1 || wheelId < 2 || wheelId > 13; }

namespace {

const char* const TIRE_NODE[4] = {"TIRE_FL", "TIRE_FR", "TIRE_RL", "TIRE_RR"};
const char* const TIRE_ROT_NODE[4] = {"TIRE_ROT_FL", "TIRE_ROT_FR", "TIRE_ROT_RL", "TIRE_ROT_RR"};
// In the order FL, FR, RL, RR: left tyres lie at positive x, front tyres at positive z. A tyre
// whose node is not found starts from these values.
const clVector3f DEFAULT_TIRE_POS[4] = {{7, 3.14f, 14}, {-7, 3.14f, 14}, {7, 3.14f, -14}, {-7, 3.14f, -14}};
// Radius of a tyre at scale 1, equal to the default height of its centre; InitializeTirePos uses
// it to turn a scale into a height change.
constexpr float TIRE_RADIUS = 3.14f;

// Pairs a part number with the body node that displays it. InitializeBodyNode shows the row equal
// to the chosen part and hides the others, so a number in no row hides the whole group.
struct stPartRow {
    int part;
    clCarData::enPartsNull null;
};
const stPartRow WingData[3] = {{1, clCarData::PARTS_NULL_NORMAL_WING},
                               {2, clCarData::PARTS_NULL_GT_WING_STRAIGHT},
                               {3, clCarData::PARTS_NULL_GT_WING_3D}};
const stPartRow BonnetData[5] = {{1, clCarData::PARTS_NULL_NORMAL_BONNET},
                                 {2, clCarData::PARTS_NULL_AERO_BONNET},
                                 {3, clCarData::PARTS_NULL_CARBON_BONNET},
                                 {4, clCarData::PARTS_NULL_E_BONNET_BODY_COLOR},
                                 {5, clCarData::PARTS_NULL_E_BONNET_CARBON}};
const char* const VAPOR_NODE_NAME[3][2] = {
    {"w1_vapor_l", "w1_vapor_r"}, {"w2_vapor_l", "w2_vapor_r"}, {"w3_vapor_l", "w3_vapor_r"}};

// Both flags change together, so a hidden part takes its child nodes with it. A null node is
// ignored, which lets callers pass a failed lookup straight in when a model lacks the part.
void Show(clDrawNode* n, bool on) {
    if (!n) return;
    if (on)
        n->flags |= clDrawNode::FLAG_SHOWN | clDrawNode::FLAG_SUBTREE;
    else
        n->flags &= ~static_cast<uint32_t>(clDrawNode::FLAG_SHOWN | clDrawNode::FLAG_SUBTREE);
}

// Gives null for a missing model and for a null or empty name, so callers need no checks of their
// own.
clDrawNode* Node(const clDrawObject* model, const char* name) {
    return model && name && *name ? model->getNamedNode2(name) : nullptr;
}

// Only a null path gives a null pointer. Any other path gives an object, so a non-null model does
// not prove that its nodes exist.
std::unique_ptr<clDrawObject> Load(const char* path, bool screenEnv) {
    if (!path) return nullptr;
    return std::unique_ptr<clDrawObject>(new clDrawObject(path, false, true, screenEnv, COURSE_NONE));
}

}  // namespace

clDisp::clDisp(int level, const clCarData& data, bool screenEnv) : m_level(level), m_screenEnv(screenEnv) {
    // The defaults must be in place first: InitializeTirePos overwrites only the tyres whose node
    // it finds.
    for (int i = 0; i < 4; ++i) m_localTirePos[i] = DEFAULT_TIRE_POS[i];
    SetTireTransforms(data);
    m_bodyHeight = data.GetBodyHeight();
    const bool defaultWheel = IsDefaultWheel(data.GetParam().GetParts().m_wheel);
    m_body = Load(data.GetBodyModelPath(level), screenEnv);
    // A chosen wheel brings its own low-level tyre.
    if (defaultWheel || level != 2) m_tire = Load(data.GetTireModelPath(level), screenEnv);
    // The default wheel is part of the tyre model, so m_wheel stays null for it. Later code uses
    // that null to tell the two cases apart.
    if (!defaultWheel) m_wheel = Load(data.GetWheelModelPath(level), screenEnv);
}

// Without car data the tyre positions start at zero.
clDisp::clDisp(int level, const char* body, const char* tire, const char* wheel, bool screenEnv)
    : m_level(level), m_screenEnv(screenEnv) {
    m_body = Load(body, screenEnv);
    m_tire = Load(tire, screenEnv);
    m_wheel = Load(wheel, screenEnv);
}

// The entries of m_nodes point into these models and are not owned, so they end with them and need
// no release.
clDisp::~clDisp() {
    m_wheel.reset();
    m_tire.reset();
    m_body.reset();
}

// Builds the scale and offset that PrepareTires applies to each tyre. Elements 0, 5 and 10 hold
// the scale, 12 to 14 the translation.
void clDisp::SetTireTransforms(const clCarData& data) {
    const float scale[4] = {data.GetFrontTireScaling(), data.GetFrontTireScaling(), data.GetRearTireScaling(),
                            data.GetRearTireScaling()};
    const clVector3f& f = data.GetFrontTireTranslate();
    const clVector3f& r = data.GetRearTireTranslate();
    // The data gives one offset per axle, and the right tyre mirrors its x. A front offset of x =
    // 0.5 moves the left tyre to +0.5 and the right one to -0.5, so both move outwards.
    const clVector3f offset[4] = {f, {-f.x, f.y, f.z}, r, {-r.x, r.y, r.z}};
    for (int i = 0; i < 4; ++i) {
        clMatrix44f& t = m_tireTransform[i];
        t.identity();
        t[0] = t[5] = t[10] = scale[i];
        t[12] = offset[i].x;
        t[13] = offset[i].y;
        t[14] = offset[i].z;
    }
}

void clDisp::InitializeBodyNode(const clCarData& data) {
    const stCarParts parts = data.GetParam().GetParts();
    const clDrawObject* b = m_body.get();
    // The fin is shown for every part number except 1, unlike wings and bonnets, which need an
    // exact match.
    Show(Node(b, data.GetPartsNullName(clCarData::PARTS_NULL_FIN)), parts.m_fin != 1);
    for (const stPartRow& r : WingData) Show(Node(b, data.GetPartsNullName(r.null)), parts.m_wing == r.part);
    for (const stPartRow& r : BonnetData)
        Show(Node(b, data.GetPartsNullName(r.null)), parts.m_bonnet == r.part);
    // The menu shows the lamps unlit; a race car shows them lit.
    const bool menu = data.IsMenu();
    Show(Node(b, data.GetPartsNullName(clCarData::PARTS_NULL_REAR_LAMP_OFF)), menu);
    Show(Node(b, data.GetPartsNullName(clCarData::PARTS_NULL_LIGHT_OFF)), menu);
    Show(Node(b, data.GetPartsNullName(clCarData::PARTS_NULL_REAR_LAMP_HALF)), !menu);
    Show(Node(b, data.GetPartsNullName(clCarData::PARTS_NULL_LIGHT_ON)), !menu);
    Show(Node(b, "NITRO"), data.GetParam().m_nitro);
    // The range check keeps the table index valid: wing 2 reads row 1 and looks up "w2_vapor_l"
    // and "w2_vapor_r".
    if (parts.m_wing >= 1 && parts.m_wing <= 3) {
        m_nodes[NODE_VAPOR] = Node(b, VAPOR_NODE_NAME[parts.m_wing - 1][0]);
        m_nodes[NODE_VAPOR + 1] = Node(b, VAPOR_NODE_NAME[parts.m_wing - 1][1]);
    }
}

// The tyre model comes first and the wheel model second, because with a chosen wheel the
// NODE_TIRE_ROT entries must end up pointing at the wheel model's nodes, which PrepareTires then
// spins.
void clDisp::InitializeTireNode() {
    if (m_tire) {
        for (int i = 0; i < 4; ++i) {
            m_nodes[NODE_TIRE + i] = Node(m_tire.get(), TIRE_NODE[i]);
            if (clDrawNode* rot = Node(m_tire.get(), TIRE_ROT_NODE[i])) {
                // A chosen wheel spins its own rim.
                if (m_wheel)
                    Show(rot, false);
                else
                    m_nodes[NODE_TIRE_ROT + i] = rot;
            }
        }
    }
    if (m_wheel) {
        for (int i = 0; i < 4; ++i) {
            clDrawNode* tire = Node(m_wheel.get(), TIRE_NODE[i]);
            m_nodes[NODE_WHEEL_TIRE + i] = tire;
            m_nodes[NODE_TIRE_ROT + i] = Node(m_wheel.get(), TIRE_ROT_NODE[i]);
            // Only the node's own geometry is hidden. FLAG_SUBTREE stays untouched so that the rim
            // below it can still be drawn; drawWheel switches that flag alone.
            if (tire) tire->flags &= ~static_cast<uint32_t>(clDrawNode::FLAG_SHOWN);
        }
    }
}

// Needs the node table, so InitializeTireNode has to run first.
void clDisp::InitializeTirePos(const clCarData& data) {
    for (int i = 0; i < 4; ++i) {
        if (m_nodes[NODE_TIRE + i]) m_nodes[NODE_TIRE + i]->getModelPosition(&m_localTirePos[i]);
        const float scale = i < 2 ? data.GetFrontTireScaling() : data.GetRearTireScaling();
        // A scaled tyre gets a lower reference height: at scale 1.1 a height of 3.14 becomes 3.14
        // - 0.1 * 3.14 = 2.826. PrepareTires subtracts this height from a non-local tyre matrix,
        // so the larger tyre ends up 0.314 higher.
        m_localTirePos[i].y -= (scale - 1.0f) * TIRE_RADIUS;
    }
}

// Replaces the tyre and wheel models while the car keeps its current pose. The matrices are copied
// out first because the nodes holding them are destroyed with the old models. The new models carry
// their authored textures; InitializeWheelMaterial is a separate step that is not run here.
void clDisp::ResetWheelModel(const clCarData& data) {
    clMatrix44f tire[4], spin[4], root;
    for (int i = 0; i < 4; ++i) {
        if (m_nodes[NODE_TIRE + i]) tire[i] = *m_nodes[NODE_TIRE + i]->getMatrix();
        if (m_nodes[NODE_TIRE_ROT + i]) spin[i] = *m_nodes[NODE_TIRE_ROT + i]->getMatrix();
    }
    if (m_tire) root = *m_tire->getMatrix();
    // Cleared before the models go, so that no entry points into a destroyed one. The vapour
    // entries are kept because they belong to the body model, which is not reloaded.
    for (int i = 0; i < NODE_VAPOR; ++i) m_nodes[i] = nullptr;

    const bool screenEnv = data.GetParam().m_screen;
    m_tire = Load(data.GetTireModelPath(m_level), screenEnv);
    m_wheel.reset();
    if (!IsDefaultWheel(data.GetParam().GetParts().m_wheel))
        m_wheel = Load(data.GetWheelModelPath(m_level), screenEnv);
    // The positions are read from the nodes as loaded, before the saved poses are written over
    // them below.
    InitializeTireNode();
    InitializeTirePos(data);

    for (int i = 0; i < 4; ++i) {
        if (m_nodes[NODE_TIRE + i]) *m_nodes[NODE_TIRE + i]->getMatrix() = tire[i];
        if (m_nodes[NODE_TIRE_ROT + i]) *m_nodes[NODE_TIRE_ROT + i]->getMatrix() = spin[i];
        // The wheel model's tyre node takes the tyre's matrix, the same pairing PrepareTires
        // keeps.
        if (m_nodes[NODE_WHEEL_TIRE + i]) *m_nodes[NODE_WHEEL_TIRE + i]->getMatrix() = tire[i];
    }
    if (m_tire) {
        *m_tire->getMatrix() = root;
        m_tire->update();
    }
    // The wheel can take the tyre model's root because Place gives both the same car matrix. The
    // root is written before update() so that the update works with the current placement.
    if (m_wheel) {
        *m_wheel->getMatrix() = root;
        m_wheel->update();
    }
}

void clDisp::Place(const clMatrix44f& car) {
    clMatrix44f m = car;
    float up[3] = {m[4], m[5], m[6]};
    const float len = std::sqrt(up[0] * up[0] + up[1] * up[1] + up[2] * up[2]);
    // Normalising keeps a scaled car matrix from changing the lift: with up (0, 3, 0) and a body
    // height of 2 the body rises by 2, not 6. A zero axis is left at zero and gives no lift.
    if (len != 0.0f)
        for (float& u : up) u /= len;
    for (int k = 0; k < 3; ++k) m[12 + k] += up[k] * m_bodyHeight;
    // Stored even without a body model, because checkDrawTire reads it.
    m_bodyMatrix = m;
    if (m_body) *m_body->getMatrix() = m_bodyMatrix;
    // Tyres and wheels take the car matrix without the lift, so the body height moves the body
    // alone.
    if (m_tire) *m_tire->getMatrix() = car;
    if (m_wheel) *m_wheel->getMatrix() = car;
}

}  // namespace nsCarDisp

using nsCarDisp::clDisp;

clCarDisp2::clPimpl::clPimpl(const clCarData& data, bool screenEnv, int slotIndex)
    : m_menu(data.IsMenu()), m_slotIndex(slotIndex) {
    m_wheelSpork = data.GetWheelSpork();
    m_bodyHeight = data.GetBodyHeight();
    m_frontScale = data.GetFrontTireScaling();
    m_rearScale = data.GetRearTireScaling();
    m_shadowScale[0] = data.GetShadowScale().first;
    m_shadowScale[1] = data.GetShadowScale().second;
    // Both the pool and the buffer it returns may be null. The texture then stays 0, which the
    // material set-up reads as "no merged texture", leaving the base texture in place.
    if (clCarFBOManager* pool = clCarFBOManager::getInstance()) {
        m_bodyFBO = pool->CreateBodyFBO();
        if (m_bodyFBO) m_bodyTexture = static_cast<int>(m_bodyFBO->getColorTexture());
        if (!m_menu) {
            m_wheelFBO = pool->CreateWheelFBO();
            if (m_wheelFBO) m_wheelTexture = static_cast<int>(m_wheelFBO->getColorTexture());
        }
    }
    // A menu car has level 0 only. The other entries stay null, so code that walks or indexes
    // m_disp has to test them.
    for (int j = 0; j < (m_menu ? 1 : 3); ++j) m_disp[j].reset(new clDisp(j, data, screenEnv));
    nsCarDisp::RefreshLodSettings();
}

clCarDisp2::clPimpl::clPimpl(const char* body, const char* tire, const char* wheel, bool screenEnv) {
    // While this is false PrepareTires returns at once, and the tyres keep the poses stored in
    // their files.
    m_tireChanged = false;
    if (clCarFBOManager* pool = clCarFBOManager::getInstance()) {
        m_bodyFBO = pool->CreateBodyFBO();
        if (m_bodyFBO) m_bodyTexture = static_cast<int>(m_bodyFBO->getColorTexture());
        m_wheelFBO = pool->CreateWheelFBO();
        if (m_wheelFBO) m_wheelTexture = static_cast<int>(m_wheelFBO->getColorTexture());
    }
    for (int j = 0; j < 3; ++j) m_disp[j].reset(new clDisp(j, body, tire, wheel, screenEnv));
    nsCarDisp::RefreshLodSettings();
}

// The buffers are borrowed through raw pointers, so they have to be handed back explicitly; the
// models free themselves.
clCarDisp2::clPimpl::~clPimpl() {
    ReleaseBuffers();
    for (int j = 2; j >= 0; --j) m_disp[j].reset();
}

void clCarDisp2::clPimpl::ReleaseBuffers() {
    clCarFBOManager* pool = clCarFBOManager::getInstance();
    if (pool && m_bodyFBO) pool->ReleaseBodyFBO(m_bodyFBO);
    if (pool && m_wheelFBO) pool->ReleaseWheelFBO(m_wheelFBO);
    // Clearing the pointers makes a second call harmless, and a texture of 0 again means none.
    m_bodyFBO = m_wheelFBO = nullptr;
    m_bodyTexture = m_wheelTexture = 0;
}

const clVector3f& clCarDisp2::clPimpl::GetLocalTirePos(int t) const {
    static const clVector3f s_zero(0.0f, 0.0f, 0.0f);
    if (t < 0 || t > 3) return s_zero;
    // The first level that exists answers. Both constructors create level 0, so that is normally
    // the high level. The reference points into that level and is valid only as long as it lives.
    for (const auto& d : m_disp)
        if (d) return d->m_localTirePos[t];
    return s_zero;
}

void clCarDisp2::InitializeNode(const clCarData& data) {
    for (auto& d : m_pimpl->m_disp) {
        if (!d) continue;
        // The order matters for the last two calls: the positions are read through the tyre nodes
        // found just before.
        d->InitializeBodyNode(data);
        d->InitializeTireNode();
        d->InitializeTirePos(data);
    }
    // The car keeps its own copy of the positions; ResetWheelModel alone does not refresh it.
    for (int i = 0; i < TIRE_MAX; ++i) m_localTirePos[i] = m_pimpl->GetLocalTirePos(i);
}
