/*
 * Runs the objects that break into pieces from one table: a row of kKinds gives a kind its models,
 * node names, sounds and behaviour switches, and clBO_Broken reads that row instead of leaving the
 * differences to subclasses. The constructor loads the models and builds a piece for each named
 * node it finds. HitMoment then starts either the pieces or the whole object, Update steps
 * whichever was started, and Draw picks the model to show. The three agree through the hit bits in
 * m_flags, which must be set before HitMoment runs.
 */
#include "race_draw/BOPieceKinds.h"

#include <string>

#include "draw/DrawNode.h"
#include "draw/DrawObject.h"
#include "race_draw/BOPieceTable.h"
#include "race_draw/DestroyEffectManager.h"
#include "race_draw/EffectManager.h"

namespace {

// Position i in a node list is also piece slot i and record firstRecord + i, so changing the order
// would give a node another piece's record.
const char* const kArrowNodes[] = {"ab_right", "ab_left"};
// Listed from rubble4 down: rubble4 is slot 0 with record 2, and rubble1 is slot 3 with record 5.
const char* const kBenti01Nodes[] = {"bo_benti01_rubble4", "bo_benti01_rubble3", "bo_benti01_rubble2",
                                     "bo_benti01_rubble1"};
const char* const kBenti02Nodes[] = {"bo_benti02_rubble1", "bo_benti02_rubble2", "bo_benti02_rubble3"};
const char* const kBigConeNodes[] = {"big_cone_body", "big_cone_head"};
const char* const kBusStopNodes[] = {"bo_frame01",   "bo_acrylic01", "bo_acrylic02", "bo_acrylic03",
                                     "bo_acrylic04", "bo_acrylic05", "bo_acrylic06", "bo_acrylic07",
                                     "bo_acrylic08", "bo_acrylic09", "bo_acrylic10"};
const char* const kHanbai01Nodes[] = {"hanbai01_top", "hanbai01_under"};
const char* const kHanbai02Nodes[] = {"hanbai02_top", "hanbai02_under"};
const char* const kHanbai03Nodes[] = {"hanbai03_top", "hanbai03_under"};
const char* const kFenceNodes[] = {"top01", "top02", "under_right", "under_left"};

const char* const kPieceRecords[] = {"piece00", "piece01", "piece02", "piece03"};
const char* const kBusStopRecords[] = {"frame",     "acrylic01", "acrylic02", "acrylic03",
                                       "acrylic04", "acrylic05", "acrylic06", "acrylic07",
                                       "acrylic08", "acrylic09", "acrylic10"};

//                type row  snd  after model               push model              N   nodes           first
//                records
const stBOPieceKind kKinds[BO_PIECE_KINDS] = {
    {0,
     43,
     83,
     "bo_arrowboard_break",
     nullptr,
     2,
     kArrowNodes,
     0,
     kPieceRecords,  //
     82,
     82,
     true,
     true,
     false,
     false,
     false,
     false,
     false,
     false,
     false},
    {1,
     44,
     98,
     "bo_benti01_break",
     nullptr,
     4,
     kBenti01Nodes,
     2,
     kPieceRecords,  //
     100,
     99,
     false,
     false,
     false,
     false,
     false,
     false,
     false,
     false,
     false},
    {2,
     45,
     98,
     "bo_benti02_break",
     nullptr,
     3,
     kBenti02Nodes,
     6,
     kPieceRecords,  //
     100,
     99,
     false,
     false,
     false,
     false,
     false,
     false,
     false,
     false,
     false},
    {4,
     47,
     76,
     "bo_big_cone_break",
     nullptr,
     2,
     kBigConeNodes,
     9,
     kPieceRecords,  //
     75,
     74,
     false,
     false,
     false,
     false,
     false,
     false,
     true,
     false,
     true},
    {6,
     48,
     103,
     "bo_busstop_break_02",
     "bo_busstop_break_01",
     11,
     kBusStopNodes,
     11,
     kBusStopRecords,  //
     102,
     101,
     true,
     false,
     false,
     false,
     true,
     false,
     false,
     false,
     false},
    {16,
     54,
     86,
     "bo_hanbai_01_break",
     nullptr,
     2,
     kHanbai01Nodes,
     22,
     kPieceRecords,  //
     85,
     84,
     false,
     true,
     true,
     true,
     false,
     true,
     false,
     false,
     false},
    {17,
     55,
     86,
     "bo_hanbai_02_break",
     nullptr,
     2,
     kHanbai02Nodes,
     24,
     kPieceRecords,  //
     85,
     84,
     false,
     true,
     true,
     true,
     false,
     true,
     false,
     false,
     false},
    {18,
     56,
     86,
     "bo_hanbai_03_break",
     nullptr,
     2,
     kHanbai03Nodes,
     26,
     kPieceRecords,  //
     85,
     84,
     false,
     true,
     true,
     true,
     false,
     true,
     false,
     false,
     false},
    {19,
     57,
     81,
     "bo_plasticfence_break",
     nullptr,
     4,
     kFenceNodes,
     28,
     kPieceRecords,  //
     80,
     79,
     false,
     true,
     false,
     true,
     false,
     false,
     false,
     true,
     false},
};

// The caller owns the returned object; the constructor below hands it straight to a unique_ptr.
clDrawObject* LoadAfter(const char* name) {
    const std::string path = std::string("data/model/effect/break_object_after/") + name + ".bin";
    return new clDrawObject(path.c_str(), false, true, false, COURSE_NONE);
}

// Gives the piece classes one common function signature, so that MakerOf can return a plain
// function pointer.
template <class tPiece>
clBO_PieceBase* Make(const stBOPieceParam& p, clDrawNode* n) {
    return new tPiece(p, n);
}
using tdMake = clBO_PieceBase* (*)(const stBOPieceParam&, clDrawNode*);

tdMake MakerOf(int type) {
    switch (type) {
        case 0:
            return Make<clBO_ArrowBoardPiece>;
        case 1:
            return Make<clBO_Benti01Piece>;
        case 2:
            return Make<clBO_Benti02Piece>;
        case 4:
            return Make<clBO_BigConePiece>;
        case 6:
            return Make<clBO_BusStopPiece>;
        case 16:
            return Make<clBO_Hanbai_01Piece>;
        case 17:
            return Make<clBO_Hanbai_02Piece>;
        case 18:
            return Make<clBO_Hanbai_03Piece>;
        default:
            // Type 19 lands here, and so would a type without a case, so a new row in kKinds also
            // needs its own case above.
            return Make<clBO_PlasticFencePiece>;
    }
}

}  // namespace

// k is a row index, not a type: k = 3 gives the row of type 4. An index out of range gives row 0.
const stBOPieceKind& BOPieceKind(int k) { return kKinds[k < 0 || k >= BO_PIECE_KINDS ? 0 : k]; }

// The result points into the constant table, so it stays valid and must not be freed. Types 3 and
// 5, for example, have no row and give null.
const stBOPieceKind* BOPieceKindOf(int type) {
    for (const stBOPieceKind& k : kKinds)
        if (k.type == type) return &k;
    return nullptr;
}

// The type must have a row in kKinds, because m_kind is dereferenced at once. The nine classes
// defined at the end pass types that do.
clBO_Broken::clBO_Broken(int type, const stEditorObjectInfo& record, const clCSVObject& table)
    : clBO_Base(type, record, table), m_kind(BOPieceKindOf(type)) {
    const stBOPieceKind& k = *m_kind;
    m_brokenModel = k.brokenRow;
    m_groundSound = static_cast<nsAudio::emOneshotType>(k.groundSound);
    m_afterModel.reset(LoadAfter(k.afterModel));
    // With a push model, both models are updated and placed before the pieces are made. The other
    // kinds do this for the after model once the loop is over.
    if (k.pushModel) {
        m_pushModel.reset(LoadAfter(k.pushModel));
        for (clDrawObject* o : {m_afterModel.get(), m_pushModel.get()})
            o->update(), *o->getMatrix() = m_matrix;
    }
    const tdMake make = MakerOf(type);
    for (int i = 0; i < k.pieces; ++i) {
        clDrawNode* node = m_afterModel->getNamedNode2(k.nodeNames[i]);
        if (!node) continue;  // the slot stays empty; the object then never counts as done
        // Works on a copy, so the constant table keeps its values. firstRecord is the sum of the
        // piece counts in the rows before: the bus stop starts at 2 + 4 + 3 + 2 = 11 and uses
        // records 11 to 21.
        stBOPieceParam p = kBOPieceParam[k.firstRecord + i];
        p.flags |= BO_FLAG_GROUND;
        p.randOfs = m_pimpl->rand_ofs;
        p.weight = m_pimpl->weight;
        // These are the node's own matrices, so the after model has to outlive the piece.
        p.nodeMatrix = node->getMatrix();
        p.baseMatrix = node->getBaseMatrix();
        // Puts the node into world space from its base pose and the object's matrix. The order of
        // the product matters; only the big cone uses the reversed one.
        const clMatrix44f& B = *node->getBaseMatrix();
        *node->getMatrix() = k.reverseCompose ? m_matrix * B : B * m_matrix;
        const clMatrix44f& W = *node->getMatrix();
        // Elements 12 to 14 hold the translation, so the piece starts where its node stands in the
        // world.
        p.pos[0] = W[12], p.pos[1] = W[13], p.pos[2] = W[14];
        m_pieces[i].reset(make(p, node));
        m_pieces[i]->CopyObjectValues(*this);
    }
    if (!k.pushModel) {
        m_afterModel->update();
        *m_afterModel->getMatrix() = m_matrix;
    }
}

clBO_Broken::~clBO_Broken() {
    // The pieces were given pointers into the after model's nodes, so they go before the model
    // does.
    for (auto& p : m_pieces) p.reset();
    m_afterModel.reset();
    m_pushModel.reset();
}

// Draw asks this to decide when the after model disappears. It tests Done(), while the count in
// Update tests Counted(), so the two can change at different times.
bool clBO_Broken::AllPiecesDone() const {
    for (int i = 0; i < m_kind->pieces; ++i)
        if (!m_pieces[i] || !m_pieces[i]->Done()) return false;
    return true;
}

// Reads BO_FLAG_HIT_FAST without setting it; a hit without that bit is handled as a slow one.
void clBO_Broken::HitMoment(const clMatrix44f& carMatrix, const clVector3f& carVelocity) {
    const stBOPieceKind& k = *m_kind;
    if (k.alwaysBroken) m_flags |= BO_FLAG_BROKEN;
    if (m_flags & BO_FLAG_HIT_FAST) {
        // Paper flies from the box only while the effect hub exists.
        if (k.paperDebris)
            if (clEffectManager* hub = clEffectManager::getInstance())
                hub->GetDestroyEffectManager()->SetEffect(clDestroyEffectManager::TYPE_PAPER, m_pos, carVelocity,
                                                          carMatrix, m_lightIndex, m_groundSlope);
        m_flags |= BO_FLAG_BROKEN | BO_FLAG_SELF_DRAW;
        // The arrow board and the bus stop play this sound only after the pieces are blown and
        // m_matrix is reset.
        if (!k.fastSoundLast) PlaySound(k.fastSound);
        for (int i = 0; i < k.pieces; ++i)
            if (m_pieces[i]) m_pieces[i]->SetBlowPower(carMatrix, carVelocity);
        // The piece nodes hold world matrices: the model is drawn in place.
        m_matrix = clMatrix44f();
        if (k.fastSoundLast) PlaySound(k.fastSound);
        return;
    }
    // Both limits are set before SetBlowPower is called. The first applies to the arrow board, the
    // three hanbai kinds and the plastic fence, the second to the hanbai kinds alone.
    if (k.slowRestFour) m_restFaces = 4.0f;
    if (k.slowTumble) m_rollMax = 1.1f;
    if (!k.slowSoundAfterBlow) PlaySound(k.slowSound);
    // The inherited throw moves the object as a whole; the pieces are not touched on this path.
    SetBlowPower(carMatrix, carVelocity);
    if (k.slowSoundAfterBlow) PlaySound(k.slowSound);
}

// Does nothing until a hit. The fast branch returns, so it wins if both hit bits are set.
void clBO_Broken::Update() {
    if (!(m_flags & BO_FLAG_HIT)) return;
    const stBOPieceKind& k = *m_kind;
    if (m_flags & BO_FLAG_HIT_FAST) {
        // Counted afresh on each call. An empty slot adds nothing, so an object with one never
        // reaches k.pieces and m_alive is left as it is.
        int finished = 0;
        for (int i = 0; i < k.pieces; ++i) {
            clBO_PieceBase* p = m_pieces[i].get();
            if (!p) continue;
            // Plastic fence only: pieces without BO_FLAG_BLOWN stay where they are, and m_alive is
            // not cleared here.
            if (k.stepsBlownOnly) {
                if (p->m_flags & BO_FLAG_BLOWN) p->BlowAction();
                continue;
            }
            if (!p->Done()) p->BlowAction();
            if (!p->Counted()) ++finished;
        }
        // HitMoment has reset m_matrix, so the object's placement, already part of the node
        // matrices, is not applied a second time.
        m_afterModel->update();
        *m_afterModel->getMatrix() = m_matrix;
        if (!k.stepsBlownOnly && finished == k.pieces) m_alive = 0;
        return;
    }
    if ((m_flags & BO_FLAG_HIT_SLOW) && !(m_flags & BO_FLAG_DONE)) {
        BlowAction();
        // The bus stop moves its push model here; the other kinds move the standing model itself.
        clDrawObject* shown = m_pushModel ? m_pushModel.get() : m_model.get();
        shown->update();
        *shown->getMatrix() = m_matrix;
    }
}

void clBO_Broken::Draw() {
    const stBOPieceKind& k = *m_kind;
    // Big cone only; the other kinds go on to the tests below even when m_alive is 0.
    if (k.hideWhenGone && !m_alive) return;
    const bool hit = (m_flags & BO_FLAG_HIT) != 0;
    // With a push model, the standing model is drawn only before a hit, and without asking
    // Visible().
    if (k.pushModel) {
        if (!hit)
            m_model->draw(true, true, true);
        else if (m_flags & BO_FLAG_HIT_FAST) {
            if (!AllPiecesDone()) m_afterModel->draw(true, true, true);
        } else if ((m_flags & BO_FLAG_HIT_SLOW) && Visible()) {
            m_pushModel->draw(true, true, true);
        }
        return;
    }
    // Without a push model, the standing model serves both the time before a hit and the slow
    // throw. After a purely fast hit the second test fails, so only the pieces show.
    if ((m_flags & BO_FLAG_HIT_FAST) && !AllPiecesDone()) m_afterModel->draw(true, true, true);
    if (((m_flags & BO_FLAG_HIT_SLOW) || !hit) && Visible()) m_model->draw(true, true, true);
}

// Reuses the name of the header's macro, which is undefined there. Each constructor only binds a
// type number, which must match a row of kKinds and a case of MakerOf.
#define RG_BO_KIND(name, type)                                             \
    name::name(const stEditorObjectInfo& record, const clCSVObject& table) \
        : clBO_Broken(type, record, table) {}
RG_BO_KIND(clBO_ArrowBoard, 0)
RG_BO_KIND(clBO_Benti01, 1)
RG_BO_KIND(clBO_Benti02, 2)
RG_BO_KIND(clBO_BigCone, 4)
RG_BO_KIND(clBO_BusStop, 6)
RG_BO_KIND(clBO_Hanbai_01, 16)
RG_BO_KIND(clBO_Hanbai_02, 17)
RG_BO_KIND(clBO_Hanbai_03, 18)
RG_BO_KIND(clBO_PlasticFence, 19)
#undef RG_BO_KIND
