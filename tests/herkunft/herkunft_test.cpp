// The record beside a table: its SHA-256, its JSON read back as it was
// written, what is refused as not JSON or not ours, the column names, and
// which differences keep two tables apart.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "herkunft/herkunft.h"
#include "herkunft/json.h"
#include "herkunft/sha256.h"

namespace {

using namespace herkunft;

// One case: the input bytes and the expected digest as 64 lowercase hex digits, which sha256 must
// return exactly.
struct Pruefsumme {
    std::string text;
    const char* sha;
};

class Sha256 : public ::testing::TestWithParam<Pruefsumme> {};

// On a mismatch the input's length is printed, since the long inputs are runs of one letter.
TEST_P(Sha256, IsTheStandardDigest) {
    EXPECT_EQ(sha256(GetParam().text), GetParam().sha) << GetParam().text.size() << " bytes";
}

// The standard's examples, and the lengths where the padding takes a
// second block (55 bytes fit with it in one, 56 do not).
INSTANTIATE_TEST_SUITE_P(
    Laengen, Sha256,
    ::testing::Values(
        Pruefsumme{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        Pruefsumme{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        Pruefsumme{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        Pruefsumme{std::string(55, 'a'),
                   "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        Pruefsumme{std::string(56, 'a'),
                   "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        Pruefsumme{std::string(64, 'a'),
                   "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        Pruefsumme{std::string(1000000, 'a'),
                   "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}));

// A record with every optional field set and text that needs escaping: quotes and non-ASCII
// letters in the url, and a backslash in the loaded file's name.
Herkunft voll() {
    Herkunft h;
    h.url = "läufe \"1\".csv";
    h.programm = "dazodizi-sim";
    h.version = "0.1.0";
    // Above 2^53 and close to the top of uint64, so it reads back equal only if the number is
    // never held as a double.
    h.ersteSaat = 18446744073709551000u;
    h.laeufe = 6;
    h.generationen = 300;
    h.bisKulturen = 7;
    h.laden = Geladen{"welten/zwei\\kulturen.txt", std::string(64, 'e')};
    // Parameters are pairs kept in order; the AndereParameter case below expects them joined as
    // name=value in this order.
    h.parameter = {{"max-age", "12"}, {"foreign-males", "off"}};
    h.sweep = {{"cultures", "2,9"}};
    h.erstellt = "2026-12-17T18:05:00Z";
    h.spalten = spalten("seed,max-age,generations\n");
    return h;
}

// The third: one run that drew on from a kept world's random state, which
// has no first seed.
TEST(Herkunft, ReadsBackWhatItWrites) {
    Herkunft ohneSaat;
    ohneSaat.ersteSaat = std::nullopt;
    // Each record is taken by copy so its program can be filled in; a default Herkunft has an
    // empty one.
    for (Herkunft h : {voll(), Herkunft{}, ohneSaat}) {
        if (h.programm.empty()) h.programm = "dazodizi";
        const auto gelesen = lesen(schreiben(h));
        // On failure the reader's message and the written JSON are both shown.
        ASSERT_TRUE(std::holds_alternative<Herkunft>(gelesen))
            << std::get<aufruf::Fehler>(gelesen).text << "\n"
            << schreiben(h);
        EXPECT_EQ(std::get<Herkunft>(gelesen), h) << schreiben(h);
    }
}

// Checks pieces of the written text rather than the whole: bisKulturen 7 becomes "until":
// "cultures<=7", ersteSaat and laeufe become the seeds object, and the column max-age keeps its
// header as titles under the name max_age.
TEST(Herkunft, WritesTheCsvwFormWithTheHeaderAsTitles) {
    const std::string j = schreiben(voll());
    const char* const spalte = R"({"name": "max_age", "titles": "max-age", "datatype": "integer"})";
    for (const char* teil : {R"("@context": "http://www.w3.org/ns/csvw")",
                             R"("url": "läufe \"1\".csv")", R"("until": "cultures<=7")",
                             R"("seeds": {"first": 18446744073709551000, "count": 6})", spalte})
        EXPECT_NE(j.find(teil), std::string::npos) << teil << " in\n" << j;
}

// Every character outside ASCII letters, digits and '_' becomes one '_'. ö and ß are two bytes
// each in UTF-8 yet give one '_' each, so "größe" comes out as gr__e.
TEST(Herkunft, ColumnNamesKeepOnlyWhatCsvwAllows) {
    EXPECT_EQ(spaltenName("culture_1"), "culture_1");
    EXPECT_EQ(spaltenName("max-age"), "max_age");
    EXPECT_EQ(spaltenName("a b.c/d"), "a_b_c_d");
    EXPECT_EQ(spaltenName("größe"), "gr__e");
    // spalten splits a header at commas; each column is named by spaltenName, titled by its header
    // text, and here typed integer.
    const auto s = spalten("seed,x y");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1], (Spalte{"x_y", "x y", "integer"}));
}

TEST(Json, ReadsEscapesAndNumbersAsWritten) {
    const auto w =
        json::lesen(R"( {"a": ["\u00e4\ud83d\ude00\n\"", -1.5e3, true, null], "b": {}} )");
    ASSERT_TRUE(std::holds_alternative<json::Wert>(w)) << std::get<aufruf::Fehler>(w).text;
    const json::Wert* a = std::get<json::Wert>(w).feld("a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->werte.size(), 4u);
    EXPECT_EQ(a->werte[0].text, "ä😀\n\"");
    EXPECT_EQ(a->werte[1].text, "-1.5e3");
    EXPECT_FALSE(a->werte[1].ganzeZahl());
    EXPECT_TRUE(a->werte[2].wahr);
    EXPECT_EQ(a->werte[3].art, json::Wert::Art::Null);
    EXPECT_EQ(std::get<json::Wert>(w).feld("b")->art, json::Wert::Art::Objekt);
}

// One refusal: the test's name, the input, and the exact message expected.
struct Falsch {
    const char* name;
    std::string text;
    const char* meldung;
};

class Refuses : public ::testing::TestWithParam<Falsch> {};

// Every refusal carries the status FALSCH. For input that is not JSON, the message names the line
// and column where reading stopped.
TEST_P(Refuses, NamingWhy) {
    const auto gelesen = lesen(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<aufruf::Fehler>(gelesen)) << GetParam().text;
    const aufruf::Fehler& f = std::get<aufruf::Fehler>(gelesen);
    EXPECT_EQ(f.status, aufruf::FALSCH);
    EXPECT_EQ(f.text, GetParam().meldung);
}

// voll()'s JSON with everything from the run's "program" member up to the first line "\n  },"
// replaced, so only the run's members differ and the rest stays valid.
std::string mitLauf(const std::string& lauf) {
    std::string j = schreiben(voll());
    const std::size_t von = j.find("\"program\"");
    const std::size_t bis = j.find("\n  },");
    return j.replace(von, bis - von, lauf);
}

// The run members every case keeps right; the trailing comma lets a case append the one member it
// gets wrong.
const std::string RUN =
    R"("program": "dazodizi-sim", "version": "1", "seeds": {"first": 1, "count": 2}, )";

INSTANTIATE_TEST_SUITE_P(
    Faelle, Refuses,
    ::testing::Values(
        Falsch{"Leer", "", "not JSON: line 1, column 1: the text ends where a value belongs"},
        Falsch{"Abgebrochen", "{\n  \"url\": \"b.csv\",\n",
               "not JSON: line 3, column 1: a member's name in quotes belongs here"},
        Falsch{"OhneDoppelpunkt", "{\"a\" 1}",
               "not JSON: line 1, column 6: ':' belongs after a member's name"},
        Falsch{"KommaAmEnde", "[1,]", "not JSON: line 1, column 4: not a JSON value"},
        Falsch{"OffeneZeichenkette", "\"abc",
               "not JSON: line 1, column 1: a string without its closing quote"},
        Falsch{"FalschesEscape", "\"a\\x\"", "not JSON: line 1, column 3: no escape \\x"},
        Falsch{"EinsamesSurrogat", "\"\\ud83d\"",
               "not JSON: line 1, column 2: a lone surrogate in \\u"},
        Falsch{"Mehr", "{} {}", "not JSON: line 1, column 4: more after the value"},
        Falsch{"ZuTief", std::string(40, '['), "not JSON: line 1, column 34: nested too deeply"},
        Falsch{"EineCsvZeile", "seed,generations\n",
               "not JSON: line 1, column 1: not a JSON value"},
        Falsch{"KeinObjekt", "[]", "not the metadata of a table of ours: not a JSON object"},
        Falsch{"OhneKontext", "{}",
               "not the metadata of a table of ours: its \"@context\" is not "
               "\"http://www.w3.org/ns/csvw\""},
        Falsch{"FremdesCsvw",
               R"({"@context": "http://www.w3.org/ns/csvw", "url": "a.csv", "tableSchema": {}})",
               "not the metadata of a table of ours: the file has no \"dazodizi:run\" that is "
               "an object"},
        Falsch{"GenerationenAlsText", mitLauf(RUN + R"("generations": "300")"),
               "not the metadata of a table of ours: \"dazodizi:run\" has no \"generations\" "
               "that is a whole number"},
        Falsch{"KeineBedingung", mitLauf(RUN + R"("generations": 3, "until": "cultures<=12")"),
               "not the metadata of a table of ours: its \"until\" is no stop condition of "
               "--until"},
        Falsch{"KurzePruefsumme",
               mitLauf(RUN + R"("generations": 3, "load": {"file": "w", "sha256": "ab"})"),
               "not the metadata of a table of ours: its \"load\" has a \"sha256\" that is not "
               "64 hexadecimal digits"},
        Falsch{"ParameterAlsZahl", mitLauf(RUN + R"("generations": 3, "parameters": {"a": 1})"),
               "not the metadata of a table of ours: its \"parameters\" has a value that is not "
               "a string"}),
    [](const auto& info) { return std::string(info.param.name); });

// One change to a copy of voll(): the option abweichung must name, and the value it shows for the
// changed record.
struct Unterschied {
    const char* name;
    void (*aendern)(Herkunft&);
    const char* option; // "" where the two tables go together
    // nullopt where the changed record no longer has the option at all.
    std::optional<std::string> b;
};

class Abweichungen : public ::testing::TestWithParam<Unterschied> {};

// abweichung gives nothing when the two tables go together, and otherwise the option and its value
// in b.
TEST_P(Abweichungen, OnlyTheOptionsThatChangeResultsCount) {
    const Herkunft a = voll();
    Herkunft b = a;
    GetParam().aendern(b);
    const auto d = abweichung(a, b);
    if (std::string(GetParam().option).empty()) {
        EXPECT_FALSE(d) << d->option;
        return;
    }
    ASSERT_TRUE(d);
    EXPECT_EQ(d->option, GetParam().option);
    EXPECT_EQ(d->b, GetParam().b);
}

// The value shown for b takes the form of its option: --until as cultures<=6, --load as the file
// and its SHA-256, --param as name=value pairs joined by spaces.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Abweichungen,
    ::testing::Values(
        Unterschied{"Generationen", [](Herkunft& h) { h.generationen = 1000; }, "--generations",
                    "1000"},
        Unterschied{"OhneBedingung", [](Herkunft& h) { h.bisKulturen.reset(); }, "--until",
                    std::nullopt},
        Unterschied{"AndereBedingung", [](Herkunft& h) { h.bisKulturen = 6; }, "--until",
                    "cultures<=6"},
        Unterschied{"AndereWelt", [](Herkunft& h) { h.laden->sha256[0] = 'f'; }, "--load",
                    "welten/zwei\\kulturen.txt (SHA-256 f" + std::string(63, 'e') + ")"},
        Unterschied{"OhneWelt", [](Herkunft& h) { h.laden.reset(); }, "--load", std::nullopt},
        Unterschied{"AndereParameter", [](Herkunft& h) { h.parameter[0].second = "9"; }, "--param",
                    "max-age=9 foreign-males=off"},
        Unterschied{"OhneSweep", [](Herkunft& h) { h.sweep.clear(); }, "--sweep", std::nullopt},
        // A world under another name with the same content is the same world.
        Unterschied{"WeltUmbenannt", [](Herkunft& h) { h.laden->datei = "w.txt"; }, "", {}},
        Unterschied{"AnderesUndSonst",
                    [](Herkunft& h) {
                        // Url, version, creation time, first seed, number of runs and columns all
                        // differ here, yet none of them counts.
                        h.url = "c.csv";
                        h.version = "9.9";
                        h.erstellt = "2027-01-01T00:00:00Z";
                        h.ersteSaat = 7;
                        h.laeufe = 1;
                        h.spalten.clear();
                    },
                    "",
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
