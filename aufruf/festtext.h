// Texts put together at compile time from literals and whole-number
// constants, for the constexpr tables whose words name a constant: the
// number is written where it is defined, and the text follows it.
#pragma once

#include <array>
#include <cstddef>

namespace aufruf {

// A text of N - 1 characters and its terminating '\0'.
template <std::size_t N> struct Festtext {
    std::array<char, N> zeichen{};
    constexpr const char* c_str() const { return zeichen.data(); }
};

// The decimal digits of `n`.
template <unsigned long long n> constexpr auto ziffern() {
    constexpr std::size_t stellen = [] {
        std::size_t s = 1;
        for (unsigned long long rest = n; rest >= 10; rest /= 10) ++s;
        return s;
    }();
    Festtext<stellen + 1> text;
    unsigned long long rest = n;
    for (std::size_t i = stellen; i-- > 0; rest /= 10)
        text.zeichen[i] = static_cast<char>('0' + rest % 10);
    return text;
}

template <typename T> struct Laenge;
template <std::size_t N> struct Laenge<char[N]> { static constexpr std::size_t wert = N - 1; };
template <std::size_t N> struct Laenge<Festtext<N>> { static constexpr std::size_t wert = N - 1; };

// The parts, string literals and Festtexte, one after another.
template <typename... Teile> constexpr auto verbunden(const Teile&... teile) {
    Festtext<(Laenge<Teile>::wert + ... + 1)> text;
    std::size_t i = 0;
    const auto anhaengen = [&](const auto& teil) {
        const char* c = nullptr;
        if constexpr (requires { teil.c_str(); })
            c = teil.c_str();
        else
            c = teil;
        for (; *c != '\0'; ++c) text.zeichen[i++] = *c;
    };
    (anhaengen(teile), ...);
    return text;
}

} // namespace aufruf
