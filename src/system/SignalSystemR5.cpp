/*
 * Runs the JVS link as a service callback, and restarts it when a request is waiting in the shared
 * record. requestReconnect only sets a flag under the key's mutex; signalFunction, holding the
 * same mutex, does the restart on the service thread and then clears the flag.
 */
#include "system/SignalSystemR5.h"

#include "common/Config.h"
#include "system/SignalService.h"
#include "system/SystemR5.h"
#include "system/r5Jvio.h"

clSignalSystemR5* clSignalSystemR5::sm_instance = nullptr;

clSignalSystemR5::clSignalSystemR5() : m_pimpl(new stPimpl) { sm_instance = this; }

clSignalSystemR5::~clSignalSystemR5() {
    if (sm_instance == this) sm_instance = nullptr;
}

void clSignalSystemR5::requestReconnect() {
    clSignalService* service = clSignalService::getInstance();
    // The key is -1 until add() writes it, and the lock is skipped until then.
    const int key = m_pimpl->key;
    if (service && key >= 0) service->lockFromKey(key);
    if (!m_pimpl->reconnect) m_pimpl->reconnect = true;
    if (service && key >= 0) service->unlockFromKey(key);
}

void clSignalSystemR5::signalFunction(void* privatePart) {
    stPimpl* p = static_cast<stPimpl*>(privatePart);
    if (!p) return;
    clSignalService* service = clSignalService::getInstance();
    const int key = p->key;
    if (service && key >= 0) service->lockFromKey(key);
    if (p->reconnect) {
        const clConfig* config = clConfig::getInstance();
        // final() comes first because init() returns at once while sm_init_flag is still set.
        clSystemR5::final();
        clSystemR5::init(config ? config->USE_JAMMA_DEVICE : true, true);
        clSystemR5::execFirstStep();
        p->reconnect = false;
    } else {
        clSystemR5::execSystemR5Step1();
        clSystemR5::execSystemR5Step2(true);
        r5JvioClearTestSwitch();
    }
    if (service && key >= 0) service->unlockFromKey(key);
}
