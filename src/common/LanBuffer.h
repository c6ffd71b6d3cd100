// clLanBuffer: one LAN frame of 1400 bytes as it travels on the wire: a 20-byte
// transport header (length, sequence, byte sum and its complement, endpoint,
// hop count) and a body that belongs to the link protocol. Little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "common/LanEndPoint.h"

class clLanBuffer {
public:
    static constexpr std::size_t SIZE = 1400;        // frame buffer and largest frame received
    static constexpr std::size_t HEADER_SIZE = 20;   // transport header
    static constexpr std::size_t SEND_LIMIT = 1380;  // longer frames are cut to this when queued

    enum : std::size_t {
        OFS_LENGTH = 0,
        OFS_SEQUENCE = 2,
        OFS_SUM = 4,
        OFS_SUM_NOT = 6,
        OFS_ADDRESS = 8,
        OFS_PORT = 12,
        OFS_HOP = 16,
    };

    clLanBuffer();

    uint8_t* data() { return m_data; }
    const uint8_t* data() const { return m_data; }
    uint8_t* body() { return m_data + HEADER_SIZE; }
    const uint8_t* body() const { return m_data + HEADER_SIZE; }

    uint16_t getLength() const { return getU16(OFS_LENGTH); }
    void setLength(uint16_t length) { setU16(OFS_LENGTH, length); }
    uint16_t getSequence() const { return getU16(OFS_SEQUENCE); }
    uint16_t getSum() const { return getU16(OFS_SUM); }
    uint16_t getHop() const { return getU16(OFS_HOP); }
    clLanEndPoint getEndPoint() const { return clLanEndPoint(getU32(OFS_ADDRESS), getU16(OFS_PORT)); }
    void setEndPoint(const clLanEndPoint& ep) {
        setU32(OFS_ADDRESS, ep.getAddress());
        setU16(OFS_PORT, ep.getPort());
    }

    // Byte sum of the first `count` bytes, modulo 65536.
    uint16_t computeSum(std::size_t count) const;
    // What a receiver accepts: `received` bytes that match the length field and
    // whose sum (offsets 4-7 included) equals the stored sum.
    bool isValid(std::size_t received) const;
    // Turns this into the queued copy of `src`: cut to the send limit, the
    // destination, sequence and hop count set, then the sum and its complement.
    // False for a frame of length 0.
    bool prepareSend(const clLanBuffer& src, const clLanEndPoint& destination, uint32_t sequence);

    uint16_t getU16(std::size_t ofs) const {
        return static_cast<uint16_t>(m_data[ofs] | (m_data[ofs + 1] << 8));
    }
    uint32_t getU32(std::size_t ofs) const {
        return static_cast<uint32_t>(m_data[ofs]) | (static_cast<uint32_t>(m_data[ofs + 1]) << 8) |
               (static_cast<uint32_t>(m_data[ofs + 2]) << 16) |
               (static_cast<uint32_t>(m_data[ofs + 3]) << 24);
    }
    void setU16(std::size_t ofs, uint16_t v) {
        m_data[ofs] = static_cast<uint8_t>(v);
        m_data[ofs + 1] = static_cast<uint8_t>(v >> 8);
    }
    void setU32(std::size_t ofs, uint32_t v) {
        for (int i = 0; i < 4; ++i) m_data[ofs + i] = static_cast<uint8_t>(v >> (8 * i));
    }

    // The bytes the length field covers, "0x%02x, " eight to a line.
    void print(std::ostream& os) const;

private:
    uint8_t m_data[SIZE];
};
