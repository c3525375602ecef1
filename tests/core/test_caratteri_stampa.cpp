#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "core/caratteri_stampa.h"
#include "core/lingua.h"

using namespace ambrix;

namespace {

// Sets the language in force for one case and puts the one before back.
struct InLingua {
    explicit InLingua(std::int32_t lingua) : prima(gblLingua) { gblLingua = lingua; }
    ~InLingua() { gblLingua = prima; }
    std::int32_t prima;
};

}  // namespace

// The refusal names the character as it looks and by its code, and the box by its caption,
// in the office's language; a character that shows nothing is named by its code alone.
TEST(CaratteriNonStampabili, TheRefusalNamesTheCharacterAndTheBox) {
    struct Caso {
        char32_t carattere;
        const char* casella;
        std::int32_t lingua;
        const char* atteso;
    } casi[] = {
        {U'\u0416', "Cognome", kItaliano,
         "Il carattere \"\u0416\" (U+0416) nella casella \"Cognome\" non si può stampare: "
         "nessuna stampa del programma lo mostra.\r\nScrivere il testo con le lettere "
         "dell'alfabeto latino."},
        {U'\u0416', "Cognome", kTedesco,
         "Das Zeichen „\u0416“ (U+0416) im Feld „Cognome“ kann nicht gedruckt werden: kein "
         "Ausdruck des Programms zeigt es.\r\nDen Text bitte mit Buchstaben des lateinischen "
         "Alphabets schreiben."},
        {U'\u03A9', "Nome via", kItaliano, nullptr},  // Greek
        {U'\u5C71', "Città", kTedesco, nullptr},      // an ideogram
        {U'\u011C', "Nome", kItaliano, nullptr},      // Esperanto's Ĝ: no base font has it
        {U'\U0001F600', "Lega", kTedesco, nullptr},   // beyond the first plane
    };
    for (const Caso& c : casi) {
        InLingua lingua(c.lingua);
        const std::string m = MessaggioCarattereNonStampabile(c.carattere, c.casella);
        if (c.atteso) {
            EXPECT_EQ(m, c.atteso);
        }
        char codice[16];
        std::snprintf(codice, sizeof codice, "U+%04X", static_cast<unsigned>(c.carattere));
        EXPECT_NE(m.find(NomeCarattere(c.carattere)), std::string::npos) << m;
        EXPECT_NE(m.find(codice), std::string::npos) << m;
        EXPECT_NE(m.find(c.casella), std::string::npos) << m;
        EXPECT_NE(m.find(c.lingua == kTedesco ? "gedruckt" : "stampare"), std::string::npos) << m;
    }
    InLingua italiano(kItaliano);
    EXPECT_EQ(NomeCarattere(U'\x07'), "U+0007");
    EXPECT_EQ(NomeCarattere(U'\x85'), "U+0085");
    EXPECT_EQ(NomeCarattere(U'\u0416'), "\"\u0416\" (U+0416)");
    EXPECT_EQ(TitoloCarattereNonStampabile(), "Carattere non stampabile");
    gblLingua = kTedesco;
    EXPECT_EQ(TitoloCarattereNonStampabile(), "Nicht druckbares Zeichen");
}

// The first box in the window's order that holds such a character, with its first one;
// letters the prints carry (Windows-1252 and the Latin letters beyond it) pass.
TEST(CaratteriNonStampabili, TheFirstBoxHoldingOneIsRefused) {
    InLingua italiano(kItaliano);
    struct Caso {
        const char* nome;
        std::vector<CasellaDigitata> caselle;
        std::optional<size_t> rifiutata;
        char32_t carattere;
    } casi[] = {
        {"empty boxes", {{"Cognome", ""}, {"Nome", ""}}, std::nullopt, 0},
        {"Windows-1252 and the Latin letters beyond it",
         {{"Cognome", "ČERNIGOJ D'ANGELO-ŞTEFĂNESCU"},
          {"Nome", "ŽIVA ŁUCJA ŐRS ȚĂRAN"},
          {"Nome via", "VIA DELL'€URO «ÆØÅ» Ÿ"}},
         std::nullopt, 0},
        {"a Cyrillic surname", {{"Cognome", "ИВАНОВ"}, {"Nome", "ANNA"}}, 0, U'\u0418'},
        {"the first box in order, its first character",
         {{"Cognome", "ROSSI"}, {"Nome", "MAΡΙΑ"}, {"Telefono", "Ж"}}, 1, U'\u03A1'},
        {"a control character", {{"Cognome", "ROSSI"}, {"Cap", "39\x01" "100"}}, 1, U'\x01'},
        {"malformed UTF-8", {{"Lega", "LEGA \xC3"}}, 0, U'\uFFFD'},
    };
    for (const Caso& c : casi) {
        const auto r = CercaCarattereNonStampabile(c.caselle);
        ASSERT_EQ(r.has_value(), c.rifiutata.has_value()) << c.nome;
        if (!r) continue;
        EXPECT_EQ(r->casella, *c.rifiutata) << c.nome;
        EXPECT_EQ(r->messaggio,
                  MessaggioCarattereNonStampabile(c.carattere, c.caselle[r->casella].didascalia))
            << c.nome;
    }
}

// After a print, each field whose value lost a character, once, with that character; a
// print that lost nothing says nothing.
TEST(CaratteriNonStampabili, ThePrintNoticeNamesEachFieldOnce) {
    using Valori = std::vector<std::pair<std::string, std::string>>;
    {
        InLingua italiano(kItaliano);
        EXPECT_EQ(AvvisoCaratteriNonStampati({}), "");
        EXPECT_EQ(AvvisoCaratteriNonStampati(
                      Valori{{"COGNOME", "ČERNIGOJ"}, {"LUOGODINASCITA", "SOVODNJE OB SOČI"}}),
                  "");
        EXPECT_EQ(AvvisoCaratteriNonStampati(Valori{{"COGNOME", "ИВАНОВ"},
                                                    {"NOME", "ANNA"},
                                                    {"ANNO", "2013\u2028"},
                                                    {"COGNOME", "ЖУК"},
                                                    {"Lega", "ΑΘΗΝΑ"}}),
                  "Alcuni caratteri non si possono stampare e nella stampa compaiono come \"?\":"
                  "\r\n- COGNOME: \"И\" (U+0418)\r\n- ANNO: U+2028\r\n- Lega: \"Α\" (U+0391)\r\n"
                  "Correggere i dati e stampare di nuovo.");
    }
    InLingua tedesco(kTedesco);
    EXPECT_EQ(AvvisoCaratteriNonStampati(Valori{{"NOME", "ЖИВА"}}),
              "Einige Zeichen können nicht gedruckt werden und erscheinen im Ausdruck als „?“:"
              "\r\n- NOME: „Ж“ (U+0416)\r\nBitte die Daten korrigieren und erneut drucken.");
}
