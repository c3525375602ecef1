#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/lingua.h"
#include "pdf/latin_glyphs.h"
#include "pdf/pdf_encoding.h"
#include "support/lettere_accettate.h"
#include "tools/codice_fiscale.h"

using namespace ambrix;

namespace {

// A code whose first 15 characters are given, closed by its right check character, so that
// a case tests only the part it names.
std::string ConControllo(const std::string& primi15) {
    return primi15 + CarattereControllo(primi15);
}

}  // namespace

TEST(CodiceFiscale, Calcolo) {
    struct Caso {
        const char* cognome;
        const char* nome;
        const char* comune;
        int sesso;
        Data nascita;
        const char* atteso;
    } casi[] = {
        // Check characters worked out by hand from the decree's tables.
        {"ROSSI", "MARIO", "A562", kSessoMaschio, CreaData(1985, 12, 10), "RSSMRA85T10A562S"},
        {"Bianchi", "Laura", "H501", kSessoFemmina, CreaData(1970, 1, 1), "BNCLRA70A41H501B"},
        // September is P and October R; X and Y at odd places weigh 25 and 24.
        {"RE", "MARCO", "F205", kSessoMaschio, CreaData(1950, 3, 1), "REXMRC50C01F205W"},
        {"RE", "MARCO", "H501", kSessoMaschio, CreaData(1950, 9, 15), "REXMRC50P15H501F"},
        {"YATES", "JOHN", "F205", kSessoMaschio, CreaData(1965, 10, 25), "YTSJHN65R25F205E"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(CalcolaCodiceFiscale(c.cognome, c.nome, c.comune, c.sesso, c.nascita), c.atteso)
            << c.cognome;
}

// Without a place of birth there is no code, and the operator is told which box to fill,
// in the language in force.
TEST(CodiceFiscale, SenzaLuogoNessunCodice) {
    struct Caso {
        const char* luogo;
        bool manca;
    } casi[] = {{"", true}, {"   ", true}, {"\t", true}, {"F205", false}, {"Z133", false}};
    const std::int32_t prima = gblLingua;
    for (const auto& c : casi) {
        const std::string codice =
            CalcolaCodiceFiscale("HOFER", "ANNA", c.luogo, kSessoFemmina, CreaData(1952, 2, 14));
        EXPECT_EQ(codice.size(), c.manca ? 0u : 16u) << "[" << c.luogo << "]";
        for (std::int32_t lingua : {kItaliano, kTedesco}) {
            gblLingua = lingua;
            const std::string messaggio = MancaPerCodiceFiscale(c.luogo);
            EXPECT_EQ(messaggio.empty(), !c.manca) << "[" << c.luogo << "] " << lingua;
            if (c.manca) {
                EXPECT_NE(messaggio.find(lingua == kItaliano ? "Manca il luogo di nascita"
                                                             : "Der Geburtsort fehlt"),
                          std::string::npos);
                EXPECT_NE(messaggio.find("Luogo"), std::string::npos) << lingua;
            }
        }
    }
    gblLingua = kTedesco;
    EXPECT_EQ(TitoloCodiceFiscale(), "Steuernummer");
    gblLingua = kItaliano;
    EXPECT_EQ(TitoloCodiceFiscale(), "Codice Fiscale");
    gblLingua = prima;
}

TEST(CodiceFiscale, CognomeNomeDataESesso) {
    struct Caso {
        const char* cognome;
        const char* nome;
        int sesso;
        Data nascita;
        const char* primi11;
    } casi[] = {
        {"ROSSI", "FRANCESCO", 0, CreaData(1950, 3, 1), "RSSFNC50C01"},  // 4+ consonants: 1st, 3rd, 4th
        {"RE", "MARCO", 0, CreaData(1950, 3, 1), "REXMRC50C01"},
        {"D'ANGELO", "ANNA", 1, CreaData(1950, 3, 1), "DNGNNA50C41"},  // a woman: day + 40
        {"AIA", "IO", 0, CreaData(2000, 2, 29), "AIAIOX00B29"},      // vowels only
        {"O'", "'", 0, CreaData(1999, 11, 5), "OXXXXX99S05"},        // nothing but signs
        {"DE LUCA", "GIAN MARIA", 1, CreaData(1961, 7, 31), "DLCGMR61L71"},
        {"rossi", "mario", 0, CreaData(1985, 12, 10), "RSSMRA85T10"},  // lower case
        // Accented letters count as their plain letter, as the tax authority reads them.
        {"ZOÈ", "ÈVA", 1, CreaData(1940, 6, 15), "ZOEVEA40H55"},
        {"NOÈ", "NICOLÒ", 0, CreaData(1940, 8, 9), "NOENCL40M09"},
        {"ZOE\xCC\x80", "ŠTEFAN", 0, CreaData(1940, 8, 9), "ZOESFN40M09"},  // combining accent
    };
    for (const auto& c : casi) {
        const std::string codice = CalcolaCodiceFiscale(c.cognome, c.nome, "F205", c.sesso, c.nascita);
        EXPECT_EQ(codice.substr(0, 11), c.primi11) << c.cognome << " " << c.nome;
        EXPECT_EQ(codice.substr(11, 4), "F205");
    }
}

namespace {

// The letter a Unicode name gives ("S" for "LATIN SMALL LETTER S WITH COMMA BELOW"), or what
// follows "LETTER " when it is more than one letter ("SHARP S", "AE"); empty for a name
// without "LETTER " ("LATIN CAPITAL LIGATURE OE", "MICRO SIGN").
std::string_view ParteLettera(std::string_view nome) {
    const auto p = nome.find("LETTER ");
    if (p == std::string_view::npos) return {};
    nome.remove_prefix(p + 7);
    return nome.substr(0, nome.find(" WITH "));
}

std::set<char32_t> CodiciDi(std::string_view testo) {
    std::set<char32_t> codici;
    while (!testo.empty()) codici.insert(pdf::NextCodePoint(testo));
    return codici;
}

}  // namespace

// Every letter the program accepts beyond ASCII, capital or small, counts in the code as the
// plain letter its name gives: the code is the one of that plain letter, wherever the letter
// stands in Unicode. A letter whose name gives no single letter keeps its old reading.
TEST(CodiceFiscale, OgniLetteraAccettata) {
    // A letter whose name gives no single letter (Æ, ß, Œ, Þ, ª, µ) is skipped as it always
    // was, but the eth and the dotless i, which have always read as D and I.
    const std::map<std::string_view, std::string_view> senzaLetteraSola = {{"ETH", "D"},
                                                                           {"DOTLESS I", "I"}};
    auto codice = [](const std::string& cognome, const std::string& nome) {
        return CalcolaCodiceFiscale(cognome, nome, "F205", kSessoMaschio, CreaData(1945, 1, 5));
    };
    std::set<char32_t> nellaTabella;
    for (const auto& [lettera, nome] : test::LettereAccettate()) {
        const std::set<char32_t> codici = CodiciDi(lettera);
        ASSERT_EQ(codici.size(), 1u) << nome;
        nellaTabella.insert(*codici.begin());
        EXPECT_TRUE(pdf::IsPrintableCharacter(*codici.begin())) << nome;

        const std::string_view parte = ParteLettera(nome);
        std::string semplice(parte.size() == 1 ? parte : "");
        if (const auto s = senzaLetteraSola.find(parte); s != senzaLetteraSola.end())
            semplice = s->second;
        const std::string l(lettera);
        // As the first letter of a surname and of a name.
        EXPECT_EQ(codice(l + "RR", "ION"), codice(semplice + "RR", "ION")) << nome;
        EXPECT_EQ(codice("ROSSI", l + "NN"), codice("ROSSI", semplice + "NN")) << nome;
    }

    // The table holds every letter the program accepts: a letter added to the prints (or a
    // Windows-1252 character that is neither in the table nor a known sign) fails here.
    for (const pdf::LatinGlyph& g : pdf::LatinExtraGlyphs())
        EXPECT_TRUE(nellaTabella.count(g.Code)) << g.Name << " is missing from the table";
    const std::set<char32_t> segni = CodiciDi(test::SegniAccettati());
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
        const char32_t c = pdf::Windows1252ToUnicode(static_cast<unsigned char>(b));
        if (c == 0 || !pdf::IsPrintableCharacter(c)) continue;
        EXPECT_TRUE(nellaTabella.count(c) || segni.count(c))
            << "U+" << std::hex << static_cast<unsigned>(c) << " is missing from the table";
    }

    // Whole codes, worked out by hand: Romanian's comma-below letters count as S and T, as
    // the cedilla forms always did, in capitals and small letters.
    struct Caso {
        const char* cognome;
        const char* nome;
        const char* atteso;
    } casi[] = {
        {"ȘTEFAN", "ION", "STFNIO45A05F205L"},  // comma below
        {"ștefan", "ion", "STFNIO45A05F205L"},  // the same in small letters
        {"ŞTEFAN", "ION", "STFNIO45A05F205L"},  // cedilla
        {"ȚUCA", "ION", "TCUNIO45A05F205Z"},    // comma below
        {"țuca", "Ion", "TCUNIO45A05F205Z"},    // the same in small letters
        {"ŢUCA", "ION", "TCUNIO45A05F205Z"},    // cedilla
        {"ION", "ȘTEFAN", "NIOSFN45A05F205E"},  // 4 consonants: 1st, 3rd, 4th
    };
    for (const Caso& c : casi) EXPECT_EQ(codice(c.cognome, c.nome), c.atteso) << c.cognome;
}

TEST(CodiceFiscale, VerificaMessaggi) {
    struct Caso {
        std::string codice;
        const char* atteso;
    } casi[] = {
        {"RSSMRA85T10A562S", "OK"},
        {"BNCLRA70A41H501B", "OK"},
        // Substitute letters for digits (two persons with one code): real codes, accepted.
        {"RSSMRA85T10A56NH", "OK"},
        {ConControllo("RSSMRAU5T1MA562"), "OK"},
        {"RSSMRA85T10A562T", "Controcodice errato"},
        {"", "Lunghezza errata"},
        {"RSSMRA85T10A562", "Lunghezza errata"},
        {"RSSMRA85T10A562SS", "Lunghezza errata"},
        // Lengths in characters: 15 with an accented letter is short, 16 names its place.
        {"RSSMRA85T10A56\xC3\x88", "Lunghezza errata"},
        {"RSSMRA85T10A562\xC3\x88", "16° carattere non consentito"},
        {"R\xC3\x88SMRA85T10A562S", "2° carattere non consentito"},
        {" RSSMRA85T10A562", "1° carattere non consentito"},
        {"rSSMRA85T10A562S", "1° carattere non consentito"},
        {"RSSMRA85T10A56-S", "15° carattere non consentito"},
        {"1SSMRA85T10A562S", "1° carattere non deve essere numerico"},
        {"RSSMRA85T10556 S", "12° carattere non deve essere numerico"},  // position 12 first
        {"RSSMRA85T10A5621", "16° carattere non deve essere numerico"},
        {"RSSMRAA5T10A562S", "7° carattere deve essere numerico"},  // A stands for no digit
        {"RSSMRA85F10A562S", "Mese data errato"},
        {"RSSMRA85T00A562S", "Giorno data errato"},
        // November has 30 days.
        {ConControllo("RSSMRA85S30A562"), "OK"},
        {ConControllo("RSSMRA85S31A562"), "Giorno data errato"},
        {ConControllo("RSSMRA85S70A562"), "OK"},
        {ConControllo("RSSMRA85S71A562"), "Giorno data errato"},
    };
    for (const auto& c : casi) EXPECT_EQ(VerificaCodiceFiscale(c.codice), c.atteso) << c.codice;

    EXPECT_EQ(MessaggioCodiceFiscale(-1), "OK");
    EXPECT_EQ(MessaggioCodiceFiscale(17), "Errore sconosciuto");
    EXPECT_EQ(MessaggioCodiceFiscale(40), "Errore sconosciuto");
    EXPECT_EQ(MessaggioCodiceFiscale(100), "Errore sconosciuto");
}

TEST(CodiceFiscale, GiorniDelMese) {
    // Month letter, year digits and day digits; true when the day passes.
    struct Caso {
        char mese;
        const char* anno;
        const char* giorno;
        bool valido;
    } casi[] = {
        {'A', "85", "01", true},  {'A', "85", "31", true},  {'A', "85", "41", true},
        {'A', "85", "71", true},  {'A', "85", "00", false}, {'A', "85", "32", false},
        {'A', "85", "40", false}, {'A', "85", "72", false}, {'A', "85", "99", false},
        {'D', "85", "30", true},  {'D', "85", "31", false}, {'D', "85", "71", false},
        {'B', "85", "28", true},  {'B', "85", "30", false}, {'B', "85", "70", false},
        {'B', "84", "29", true},  {'B', "84", "69", true},  {'B', "00", "29", true},
        {'B', "85", "29", false}, {'B', "85", "69", false}, {'B', "96", "69", true},
        {'B', "UQ", "29", true},  // 84 written with substitute letters
    };
    for (const auto& c : casi) {
        const std::string codice =
            ConControllo(std::string("RSSMRA") + c.anno + c.mese + c.giorno + "A562");
        EXPECT_EQ(VerificaCodiceFiscale(codice), c.valido ? "OK" : "Giorno data errato") << codice;
    }
    // Day 12 written with substitute letters.
    EXPECT_EQ(VerificaCodiceFiscale(ConControllo("RSSMRA85AMNA562")), "OK");
}

TEST(CodiceFiscale, AndataERitorno) {
    // Every computed code verifies; changing only its check character breaks it.
    const char* cognomi[] = {"ROSSI", "RE", "D'ANGELO", "ZOÈ", "AI", "Müller", "X"};
    const char* nomi[] = {"FRANCESCO", "ANNA", "IO", "MARIA LUISA", "ÈVA", ""};
    const Data date[] = {CreaData(1900, 1, 1), CreaData(1948, 2, 29), CreaData(1950, 3, 1),
                         CreaData(1999, 12, 31), CreaData(2000, 2, 29), CreaData(2013, 9, 30)};
    const char* comuni[] = {"A952", "Z112", "H501"};
    int n = 0;
    for (const char* cognome : cognomi)
        for (const char* nome : nomi)
            for (const Data& nascita : date)
                for (int sesso : {kSessoMaschio, kSessoFemmina}) {
                    const char* comune = comuni[n++ % 3];
                    std::string codice = CalcolaCodiceFiscale(cognome, nome, comune, sesso, nascita);
                    ASSERT_EQ(VerificaCodiceFiscale(codice), "OK") << codice;
                    codice[15] = codice[15] == 'Z' ? 'A' : static_cast<char>(codice[15] + 1);
                    EXPECT_EQ(VerificaCodiceFiscale(codice), "Controcodice errato") << codice;
                }
}

// The birth date a code carries, for the tax year 2013: a woman's day less 40, the year in
// the 1900s (nobody born in 2000-2013 is a pensioner of that year), and none from a code
// that does not check out.
TEST(CodiceFiscale, DataDiNascita) {
    struct Caso {
        const char* nome;
        std::string codice;
        std::optional<Data> attesa;
    };
    const Caso casi[] = {
        {"a man", "RSSMRA85T10A562S", CreaData(1985, 12, 10)},
        {"a woman", "BNCLRA70A41H501B", CreaData(1970, 1, 1)},
        {"year 45", ConControllo("GRBMRA45C55A952"), CreaData(1945, 3, 15)},
        {"year 05 is 1905", ConControllo("GRBMRA05C55A952"), CreaData(1905, 3, 15)},
        {"year 13 is 1913", ConControllo("GRBMRA13R71A952"), CreaData(1913, 10, 31)},
        {"day written with substitute letters", ConControllo("RSSMRA85AMNA562"),
         CreaData(1985, 1, 12)},
        {"29 February of a leap year", ConControllo("RSSMRA48B29A562"), CreaData(1948, 2, 29)},
        {"29 February 1900 is no date", ConControllo("RSSMRA00B29A562"), std::nullopt},
        {"wrong check character", "RSSMRA85T10A562T", std::nullopt},
        {"empty", "", std::nullopt},
        {"lower case", "rssmra85t10a562s", std::nullopt},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(DataNascitaCodiceFiscale(c.codice, 2013), c.attesa) << c.nome;
    // In a later tax year a person born in the 2000s can be of age.
    EXPECT_EQ(DataNascitaCodiceFiscale(ConControllo("GRBMRA05C55A952"), 2030),
              CreaData(2005, 3, 15));
}
