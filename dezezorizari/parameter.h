// The values of a run the rules take besides the world and the source: how
// long an individual lives, how a young male's power is drawn, how a random
// population is thrown, how many cultures it gets, and whether a foreign
// adult male kills the young. A value of each run, never a global, so that
// runs with different values may follow one another or go side by side.
// `Parameter{}` gives the rules as they always were, draw for draw.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dezezorizari {

// The random population's stage draw is from 0 to leer + jung + erwachsen - 1:
// the first `leer` values make an empty cell, the next `jung` a young animal,
// the rest an adult.
struct Start {
    std::uint8_t leer = 1;
    std::uint8_t jung = 1;
    std::uint8_t erwachsen = 1;

    int summe() const { return leer + jung + erwachsen; }
    friend bool operator==(const Start&, const Start&) = default;
};

struct Parameter {
    // An individual dies when its age, raised by one, would reach this.
    std::uint8_t maxAlter = 9;
    // A young male who grows up draws from 0 to this minus one: 1 to 9 is
    // his power, any other value kills him.
    std::uint8_t maennchenZug = 15;
    Start start{};
    // The random population's culture draw is from 1 to this.
    std::uint8_t kulturen = 9;
    // Whether an adult male of another culture nearby kills a young animal.
    bool fremdeMaennchen = true;

    friend bool operator==(const Parameter&, const Parameter&) = default;
};

enum class ParameterName : std::uint8_t {
    MaxAlter,
    MaennchenZug,
    Start,
    Kulturen,
    FremdeMaennchen
};
inline constexpr std::size_t PARAMETER_ANZAHL = 5;

// What each parameter is called and takes, in the order of the tables'
// columns: the runner's name, Python's, the values as the help and the
// messages word them, what it means, and for a number its least and largest
// value.
struct ParameterArt {
    ParameterName wer;
    std::string_view name;
    std::string_view pythonName;
    std::string_view werte;
    std::string_view bedeutung;
    int kleinster;
    int groesster;
};

inline constexpr std::array<ParameterArt, PARAMETER_ANZAHL> PARAMETER = {{
    {ParameterName::MaxAlter, "max-age", "max_age", "1 to 255",
     "an individual dies when its raised age reaches it", 1, 255},
    {ParameterName::MaennchenZug, "male-draw", "male_draw", "10 to 255",
     "a young male's draw is 0 to n-1: 1-9 his power, else he dies", 10, 255},
    {ParameterName::Start, "start", "start", "E:Y:A, each 0 to 255, sum 1 to 255",
     "a random cell is empty, young or adult as E:Y:A", 0, 255},
    {ParameterName::Kulturen, "cultures", "cultures", "1 to 9",
     "a random population draws each culture from 1 to this", 1, 9},
    {ParameterName::FremdeMaennchen, "foreign-males", "foreign_males", "on, off",
     "a foreign adult male nearby kills the young", 0, 1},
}};

inline constexpr const ParameterArt& art(ParameterName p) {
    return PARAMETER[static_cast<std::size_t>(p)];
}

// The parameter called `name` by the runner's or by Python's spelling.
std::optional<ParameterName> parameterNamens(std::string_view name);
std::optional<ParameterName> parameterPythonNamens(std::string_view name);

// The five names, "max-age, male-draw, start, cultures, foreign-males", or
// as Python spells them.
std::string namen(bool python);

// One parameter's value as text: "9", "1:1:1", "on".
std::string wertText(const Parameter& p, ParameterName wer);
// Sets one parameter from its text; false, leaving `p` as it was, where the
// text is no value of it.
bool wertSetzen(Parameter& p, ParameterName wer, std::string_view text);

// All five as a world file names them:
// "max-age=9 male-draw=15 start=1:1:1 cultures=9 foreign-males=on".
std::string zeile(const Parameter& p);
// The five columns a table of runs with parameters begins with,
// "max-age,male-draw,start,cultures,foreign-males,", and one point's values
// in them, each with the comma after it.
std::string spaltenKopf();
std::string spalten(const Parameter& p);

// Such a line read back; nothing where a name is unknown, missing, given
// twice or its value wrong.
std::optional<Parameter> ausZeile(std::string_view text);

} // namespace dezezorizari
