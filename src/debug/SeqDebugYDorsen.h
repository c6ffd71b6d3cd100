// The engine's developer sequences: a two-line menu ("test run", "Exit") and
// a test drive of the player's car on the race engine with a fixed set-up.
// Developer entry points; no path of the game flow calls them.
#pragma once

// Menu, then the test drive when chosen, until "Exit": 0, or the first
// non-zero result of the frame loop or the test drive. With no free fiber
// slot it returns 0 at once.
int SeqDebugYDorsenMenu();
int SeqDebugYDorsen();
// The test drive alone: the frame loop's result.
int SeqDebugYDorsenRun();
