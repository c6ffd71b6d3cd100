#include "common/LanClient.h"

#include "common/LanSession.h"

clLanClient::clLanClient(int n) : m_controler(clLanBasicSessionControler::TYPE_CLIENT, n), m_count(n) {}
clLanClient::~clLanClient() = default;

void clLanClient::write(const clLanBuffer& buffer) {
    for (int i = 0; i < m_count; ++i) {
        clLanSession& s = m_controler[i];
        if (s.isRun() && !s.isUdp()) s.write(buffer);
    }
}
