/*
 * Stops the network object and blocks the calling thread until its server and client report
 * stopped or failed and its UDP session is no longer stopping, looking again after each
 * millisecond of sleep.
 */
#include <unistd.h>

#include "common/LanBasicSessionControler.h"
#include "common/LanClient.h"
#include "common/LanServer.h"
#include "common/LanSession.h"
#include "network/Net.h"
#include "seq/SeqFlowMain.h"

void nsSeqFlow::StopNet() {
    clNet* net = clNet::getInstance();
    if (!net) return;
    net->stop();
    auto ended = [](int status) {
        return status == clLanBasicSessionControler::STATUS_STOP ||
               status == clLanBasicSessionControler::STATUS_FAILED;
    };
    while (!ended(net->getServer().getStatus()) || !ended(net->getClient().getStatus()) ||
           net->getUdp().getStatus() == clLanSession::STATE_STOPPING)
        usleep(1000);
}
