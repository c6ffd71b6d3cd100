/*
 * Idles until the game flow raises m_start, reports m_done, then idles on.
 */
#include "seq/standin/SeqGhostMergeThread.h"

#include "game/Game.h"
#include "network/Net.h"

void clSeqGhostMergeThread::Run(void*) {
    while (!m_start) Yield();
    // Reached once per fiber; after a later Init, only End here raises the flag again.
    m_done = true;
    for (;;) Yield();
}

void clSeqGhostMergeThread::Init() {
    m_done = false;
    for (int& s : m_state) s = 0;
}

void clSeqGhostMergeThread::End() {
    if (clNet* net = clNet::getInstance()) net->setJoinState(28);
    if (clGame* game = clGame::getInstance()) game->m_mergeRunning = false;
    m_done = true;
}
