/*
 * Runs three menus built on one pattern: a table, a variable for the last id, a menu thread and a
 * function that acts on the id. They are nested, because CREATE and SEARCH start an inner loop
 * from within the ghost menu's choice function, and the ghost menu goes on only when that loop
 * returns. Separate id variables keep an inner choice from overwriting the outer one.
 */
#include "debug/SeqDebugMerowGhost.h"

#include "debug/DebugGhost.h"

namespace SeqDebugMerowGhost {
// Ids equal row numbers here, and EXIT's id must match the exit id given to the loop, 4 for this
// table.
const stDebugMenuRow MENU_LIST[5] = {
    {0, "CREATE"}, {1, "DELETE"}, {2, "DELETE_UNUSE"}, {3, "SEARCH"}, {4, "EXIT"}};
int l_seq_id = 0;
}  // namespace SeqDebugMerowGhost
namespace SeqDebugMerowGhostCreate {
// One row shorter than the other two tables, so EXIT is 3 here and the create loop gets 3.
const stDebugMenuRow MENU_LIST[4] = {{0, "PIN PLAYER"}, {1, "NON PIN PLAYER"}, {2, "DEFAULT"}, {3, "EXIT"}};
int l_seq_id = 0;
}  // namespace SeqDebugMerowGhostCreate
namespace SeqDebugMerowGhostSearch {
const stDebugMenuRow MENU_LIST[5] = {
    {0, "PIN PLAYER"}, {1, "NON PIN PLAYER"}, {2, "DEFAULT"}, {3, "LAST"}, {4, "EXIT"}};
int l_seq_id = 0;
}  // namespace SeqDebugMerowGhostSearch

clDebugGhostMenu::clDebugGhostMenu()
    : clDebugMenuThread(SeqDebugMerowGhost::MENU_LIST, 5, "Debug MEROW Ghost Create",
                        &SeqDebugMerowGhost::l_seq_id) {}
clDebugGhostCreateMenu::clDebugGhostCreateMenu()
    : clDebugMenuThread(SeqDebugMerowGhostCreate::MENU_LIST, 4, "Debug MEROW Ghost Create",
                        &SeqDebugMerowGhostCreate::l_seq_id) {}
clDebugGhostSearchMenu::clDebugGhostSearchMenu()
    : clDebugMenuThread(SeqDebugMerowGhostSearch::MENU_LIST, 5, "Debug MEROW Ghost Search",
                        &SeqDebugMerowGhostSearch::l_seq_id) {}

namespace {
void GhostChoice(int id) {
    switch (id) {
        case 0:
            SeqDebugFMerowGhostCreate(0);
            break;
        case 1:
            SeqDebugFMerowGhostDelete(0);
            break;
        case 2:
            SeqDebugFMerowGhostDeleteUnuse(0);
            break;
        case 3:
            SeqDebugFMerowGhostSearch(0);
            break;
        // EXIT (4) lands here and starts nothing; leaving is up to the loop.
        default:
            break;
    }
}
// NON PIN PLAYER and DEFAULT make nothing: the menu comes back.
void CreateChoice(int id) {
    if (id == 0) SeqDebugFMerowGhostCreatePinPlayer(0);
}
// Each row but EXIT starts a search, whereas in the create menu only id 0 acts.
void SearchChoice(int id) {
    switch (id) {
        case 0:
            SeqDebugFMerowGhostSearchPinPlayer(0);
            break;
        case 1:
            SeqDebugFMerowGhostSearchNonPinPlayer(0);
            break;
        case 2:
            SeqDebugFMerowGhostSearchDefault(0);
            break;
        case 3:
            SeqDebugFMerowGhostSearchLast(0);
            break;
        default:
            break;
    }
}
}  // namespace

// The unnamed argument is ignored, here and in the create and search loops; it gives them the same
// form as the other tests.
int SeqDebugFMerowGhost(int) {
    return nsDebugMenu::Loop<clDebugGhostMenu>(&SeqDebugMerowGhost::l_seq_id, 4, &GhostChoice);
}
int SeqDebugFMerowGhostMenuSelect() { return SeqDebugFMerowGhost(0); }
int SeqDebugFMerowGhostCreate(int) {
    return nsDebugMenu::Loop<clDebugGhostCreateMenu>(&SeqDebugMerowGhostCreate::l_seq_id, 3, &CreateChoice);
}
int SeqDebugFMerowGhostCreateSelect() { return SeqDebugFMerowGhostCreate(0); }
int SeqDebugFMerowGhostSearch(int) {
    return nsDebugMenu::Loop<clDebugGhostSearchMenu>(&SeqDebugMerowGhostSearch::l_seq_id, 4, &SearchChoice);
}
int SeqDebugFMerowGhostSearchSelect() { return SeqDebugFMerowGhostSearch(0); }
