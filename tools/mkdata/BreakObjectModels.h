// The breakable street objects' models: the 43 standing models under
// data/model/effect/destroy_object/ and the after-break models under
// data/model/effect/break_object_after/, whose named nodes are the pieces
// (one hexahedron each). The piece records of the game's source table are
// generated from the same shapes (BreakObjectPieceTableSource).
#pragma once

#include <string>
#include <vector>

#include "mkdata/ModelContainer.h"

namespace nsMkdata {

// One piece: its node placement (translation only) and its 8 corners in the
// node's frame, BR_D, BL_D, FL_D, FR_D, BR_U, BL_U, FL_U, FR_U.
struct stBOPieceShape {
    std::string node;
    float at[3];
    float corner[8][3];
    float normal[6][3];  // outward: back, left, front, right, bottom, top
};

// Type 0..42's standing model.
stModelDesc BreakObjectModel(int type);
// An after-break model by file stem ("bo_arrowboard_break"); no nodes for an unknown stem.
stModelDesc BreakObjectAfterModel(const std::string& stem);
// The after-break file stems mkdata writes.
std::vector<std::string> BreakObjectAfterStems();
// The pieces of piece kind k (0..8, the game's kind order), in node-name order.
std::vector<stBOPieceShape> BreakObjectPieces(int k);
// The C++ source of the game's piece-record table.
std::string BreakObjectPieceTableSource();

}  // namespace nsMkdata
