#include "common/LanServer.h"

clLanServer::clLanServer(int n) : m_controler(clLanBasicSessionControler::TYPE_SERVER, n) {}
clLanServer::~clLanServer() = default;
