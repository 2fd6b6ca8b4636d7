#include "umain/halt.h"

#include "treiber/treiber.h"

Halt Halt::bis(unsigned kulturen) {
    if (kulturen == 0) return {Art::Niemand};
    if (kulturen == 1) return {Art::EineKultur};
    return {Art::HoechstensKulturen, kulturen};
}

// The cultures alone decide, by the runner's own test: nobody alive is no
// culture alive.
bool Halt::gilt(std::uint64_t g, std::uint16_t lebende) const {
    const auto hoechstens = [lebende](unsigned k) {
        return treiber::Grenze{0, k}.gestoppt(lebende);
    };
    switch (art) {
    case Art::Keine:
        return false;
    case Art::EineKultur:
        return hoechstens(1);
    case Art::HoechstensKulturen:
        return hoechstens(kulturen);
    case Art::Niemand:
        return hoechstens(0);
    case Art::Generation:
        return g == generation;
    }
    return false;
}
