// The current-program cache shared by every user of GLSL programs (the
// shader table and model drawing's own programs): a switch to the program
// already current makes no GL call.
#pragma once

unsigned glpackUseProgram(unsigned program);
unsigned glpackUseProgramObjectARB(unsigned program);
unsigned GetGLUseProgram();
