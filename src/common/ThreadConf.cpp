/*
 * Reads neither argument and reports 1 for every thread kind.
 */
#include "common/ThreadConf.h"

int nsThreadConf::SetThreadAffinity(emThreadID, unsigned long*) { return 1; }
