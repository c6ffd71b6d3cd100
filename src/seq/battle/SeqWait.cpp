/*
 * Stops the file cache before the waiting fiber is created and starts its load again before the
 * fiber runs, so files can load during the wait; without an application the cache is left alone.
 */
#include "seq/battle/SeqWait.h"

#include "common/FileCacheManager.h"
#include "system/Application.h"

void clSeqWaitThread::Run(void*) {
    for (int i = 0; i < FRAMES; ++i) Yield();
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

int SeqWait() {
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    clFileCacheManager* cache = clFileCacheManager::getInstance();
    if (cache) cache->stop();
    clSeqWaitThread* f = app->CreateFiber<clSeqWaitThread>();
    if (cache) cache->startLoad(clFileCacheManager::SPLIT_256K);
    return app->Exec(f);
}
