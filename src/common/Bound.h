// teBound: an integer of type T that starts at DEFAULT and clamps every value
// stored into it to MIN..MAX. The value is converted to T first, so for an
// unsigned T a negative input reads as a large number and becomes MAX.
// It has T's size and layout, so bounded fields keep the layout of the
// records they sit in.
#pragma once

template <class T, T MIN, T MAX, T DEFAULT>
class teBound {
    static_assert(MIN <= MAX, "empty range");
    static_assert(MIN <= DEFAULT && DEFAULT <= MAX, "default outside the range");

public:
    teBound() : m_value(DEFAULT) {}
    teBound(T value) : m_value(clamp(value)) {}  // NOLINT: implicit on purpose, fields take plain values

    teBound& operator=(T value) {
        m_value = clamp(value);
        return *this;
    }
    operator T() const { return m_value; }
    T get() const { return m_value; }

    static constexpr T min() { return MIN; }
    static constexpr T max() { return MAX; }
    static constexpr T defaultValue() { return DEFAULT; }

private:
    static T clamp(T v) { return v < MIN ? MIN : (v > MAX ? MAX : v); }

    T m_value;
};
