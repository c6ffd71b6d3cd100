#include "common/LanBuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

void clLanEndPoint::print(std::ostream& os) const {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d:%d", static_cast<int>(m_address >> 24),
                  static_cast<int>((m_address >> 16) & 0xFF), static_cast<int>((m_address >> 8) & 0xFF),
                  static_cast<int>(m_address & 0xFF), static_cast<int>(m_port));
    os << text;
}

clLanBuffer::clLanBuffer() {
    std::memset(m_data, 0, sizeof m_data);
    setU16(OFS_SUM_NOT, 0xFFFF);
}

uint16_t clLanBuffer::computeSum(std::size_t count) const {
    count = std::min(count, SIZE);
    uint32_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += m_data[i];
    return static_cast<uint16_t>(sum);
}

bool clLanBuffer::isValid(std::size_t received) const {
    return received <= SIZE && received == getLength() && computeSum(received) == getSum();
}

bool clLanBuffer::prepareSend(const clLanBuffer& src, const clLanEndPoint& destination, uint32_t sequence) {
    std::size_t length = src.getLength();
    if (length == 0) return false;
    length = std::min(length, SEND_LIMIT);
    std::memcpy(m_data, src.m_data, length);
    setLength(static_cast<uint16_t>(length));
    setEndPoint(destination);
    setU16(OFS_SEQUENCE, static_cast<uint16_t>(sequence));
    if (length >= OFS_HOP + 2) setU16(OFS_HOP, static_cast<uint16_t>(getHop() + 1));
    // The caller's offsets 4-7 are summed as they stand: when they add up to
    // 510 (a value and its complement) the receiver's total over the stored
    // sum and complement comes out the same.
    const uint16_t sum = computeSum(length);
    setU16(OFS_SUM, sum);
    setU16(OFS_SUM_NOT, static_cast<uint16_t>(~sum));
    return true;
}

void clLanBuffer::print(std::ostream& os) const {
    const std::size_t length = std::min<std::size_t>(getLength(), SIZE);
    char text[8];
    for (std::size_t i = 0; i < length; ++i) {
        std::snprintf(text, sizeof text, "0x%02x, ", m_data[i]);
        os << text;
        if (i % 8 == 7 || i + 1 == length) os << '\n';
    }
}
