// The constant piece records of the objects that break into pieces, in kind
// order and, within a kind, in the order of its node names. The table is
// generated from the after-break models (mkdata --piece-table).
#pragma once

#include "race_draw/BOPiece.h"

enum { BO_PIECE_RECORDS = 32 };
extern const stBOPieceParam kBOPieceParam[BO_PIECE_RECORDS];
