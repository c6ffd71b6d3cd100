// The breakable street objects that come apart when hit fast: each owns an
// after-break model whose named nodes are its pieces. A fast hit hides the
// standing object and blows every piece; a slow hit throws it whole.
#pragma once

#include <memory>

#include "race_draw/BOBase.h"
#include "race_draw/BOPiece.h"

// What sets one kind apart; also read by the sample-data writer.
struct stBOPieceKind {
    int type;
    int brokenRow;
    int groundSound;
    const char* afterModel;  // the model whose nodes are the pieces
    const char* pushModel;   // bus stop only: shown when thrown whole
    int pieces;
    const char* const* nodeNames;
    int firstRecord;  // into kBOPieceParam
    const char* const* recordNames;
    // What a hit does.
    int fastSound, slowSound;
    bool fastSoundLast;       // after the pieces (else before them)
    bool slowRestFour;        // a slow hit may rest only on the four sides
    bool slowTumble;          // a slow hit tumbles at most 1.1
    bool slowSoundAfterBlow;  // the slow hit's sound after the throw
    bool alwaysBroken;        // every hit sets BO_FLAG_BROKEN
    bool paperDebris;         // a fast hit throws paper
    bool reverseCompose;      // node world = object x base (else base x object)
    bool stepsBlownOnly;      // steps blown pieces, never counts them done
    bool hideWhenGone;        // draws nothing once no longer alive
};
enum { BO_PIECE_KINDS = 9, BO_PIECE_SLOTS_MAX = 11 };
const stBOPieceKind& BOPieceKind(int k);       // k = 0..8, in table order
const stBOPieceKind* BOPieceKindOf(int type);  // null for a kind without pieces

class clBO_Broken : public clBO_Base {
public:
    ~clBO_Broken() override;
    void HitMoment(const clMatrix44f& carMatrix, const clVector3f& carVelocity) override;
    void Update() override;
    void Draw() override;

    int PieceCount() const { return m_kind->pieces; }
    clBO_PieceBase* Piece(int i) const { return i >= 0 && i < m_kind->pieces ? m_pieces[i].get() : nullptr; }
    // Whether every slot holds a piece and all of them have finished.
    bool AllPiecesDone() const;

    std::unique_ptr<clDrawObject> m_afterModel;  // holds the pieces
    std::unique_ptr<clDrawObject> m_pushModel;   // bus stop only

protected:
    clBO_Broken(int type, const stEditorObjectInfo& record, const clCSVObject& table);

private:
    const stBOPieceKind* m_kind;
    std::unique_ptr<clBO_PieceBase> m_pieces[BO_PIECE_SLOTS_MAX];
};

#define RG_BO_KIND(name)                                                  \
    class name : public clBO_Broken {                                     \
    public:                                                               \
        name(const stEditorObjectInfo& record, const clCSVObject& table); \
    };
RG_BO_KIND(clBO_ArrowBoard)
RG_BO_KIND(clBO_Benti01)
RG_BO_KIND(clBO_Benti02)
RG_BO_KIND(clBO_BigCone)
RG_BO_KIND(clBO_BusStop)
RG_BO_KIND(clBO_Hanbai_01)
RG_BO_KIND(clBO_Hanbai_02)
RG_BO_KIND(clBO_Hanbai_03)
RG_BO_KIND(clBO_PlasticFence)
#undef RG_BO_KIND
