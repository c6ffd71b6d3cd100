// The ghost test menus: the ghost menu (create, delete, delete unused files,
// search), the create menu and the search menu.
#pragma once

#include "debug/DebugMenu.h"

namespace SeqDebugMerowGhost {
extern const stDebugMenuRow MENU_LIST[5];
extern int l_seq_id;
}  // namespace SeqDebugMerowGhost
namespace SeqDebugMerowGhostCreate {
extern const stDebugMenuRow MENU_LIST[4];
extern int l_seq_id;
}  // namespace SeqDebugMerowGhostCreate
namespace SeqDebugMerowGhostSearch {
extern const stDebugMenuRow MENU_LIST[5];
extern int l_seq_id;
}  // namespace SeqDebugMerowGhostSearch

class clDebugGhostMenu : public clDebugMenuThread {
public:
    clDebugGhostMenu();
};
class clDebugGhostCreateMenu : public clDebugMenuThread {
public:
    clDebugGhostCreateMenu();
};
class clDebugGhostSearchMenu : public clDebugMenuThread {
public:
    clDebugGhostSearchMenu();
};

// Each menu loop returns 0 after its EXIT, or its own screen's non-zero
// frame-loop result (which so passes up through every open level).
int SeqDebugFMerowGhost(int);
int SeqDebugFMerowGhostMenuSelect();
int SeqDebugFMerowGhostCreate(int);
int SeqDebugFMerowGhostCreateSelect();
int SeqDebugFMerowGhostSearch(int);
int SeqDebugFMerowGhostSearchSelect();
