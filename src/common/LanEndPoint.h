// clLanEndPoint: an IPv4 endpoint as the LAN transport hands it to its users,
// both halves in host order (first octet in the most significant byte).
#pragma once

#include <cstdint>
#include <ostream>

class clLanEndPoint {
public:
    clLanEndPoint() = default;
    clLanEndPoint(uint32_t address, uint16_t port) : m_address(address), m_port(port) {}

    uint32_t getAddress() const { return m_address; }
    uint16_t getPort() const { return m_port; }
    void setAddress(uint32_t address) { m_address = address; }
    void setPort(uint16_t port) { m_port = port; }

    bool operator==(const clLanEndPoint& o) const { return m_address == o.m_address && m_port == o.m_port; }
    bool operator!=(const clLanEndPoint& o) const { return !(*this == o); }

    // "a.b.c.d:port"
    void print(std::ostream& os) const;

private:
    uint32_t m_address = 0;
    uint16_t m_port = 0;
};
