// Where the timer stops by itself: the runner's stop conditions (--until),
// and a generation of the window's own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "dezezorizari/dezezorizari.h"

struct Halt {
    enum class Art : std::uint8_t { Keine, EineKultur, HoechstensKulturen, Niemand, Generation };
    // Each as the Verlauf window offers it, UTF-8, in the order of Art.
    static constexpr std::array<const char*, 5> NAMEN = {"keine", "nur eine Kultur übrig",
                                                         "höchstens K Kulturen",
                                                         "niemand mehr am Leben", "Generation G"};
    // The most cultures K takes, fewer than all, as the runner's cultures<=K.
    static constexpr unsigned MEHR_KULTUREN_NICHT = dezezorizari::KULTUREN - 1;

    Art art = Art::Keine;
    unsigned kulturen = 1;        // K, for HoechstensKulturen
    std::uint64_t generation = 0; // G, for Generation

    // The runner's condition of at most `kulturen` cultures alive, as the
    // Verlauf window names it: empty (0) and single-culture (1) by their words.
    static Halt bis(unsigned kulturen);
    // Whether it holds at generation `generation` with the cultures
    // `lebende` alive (bit k: culture k).
    bool gilt(std::uint64_t generation, std::uint16_t lebende) const;

    friend bool operator==(const Halt&, const Halt&) = default;
};
