// The certificate prints in the order the result window runs them: the year check and the
// operator's dialog before anything is filled, the CUD's availability, the 2014 calculation
// on demand, and the leaflet questions after the right outcomes only.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "pdf/pdf_check.h"
#include "results/stampa_certificati.h"
#include "support/fakes.h"
#include "years/anni_prova.h"

namespace ambrix {
namespace {

// Tests the certificate prints, StampaZelvo and StampaCud, as the result window runs them. Each
// test builds a request from the fixture's input and its 2013 and 2014 result objects, passes
// callbacks that stand in for the user-data dialog and for the leaflet or notice print, and then
// checks four things: the returned status and file name, the scripted answers the fixture's
// `utente` consumed, the messages `utente` recorded, and the files `apertura` saw opened.
// `Prepara` sets up the input and both result pointers, and `Richiesta` passes those same members
// on, so tests call `Prepara` first or fill `input` and `a2013` themselves.
class StampaCertificati : public test::ConDatabase {
protected:
    // Builds a single type-1 pension with the given start date and surname "Rossi", computes its
    // 2013 result up to 31 December, and leaves a fresh 2014 object that has not been computed
    // yet.
    void Prepara(Data decorrenza) {
        input = test::InputDi({{.Tipo = 1, .Lordo = 1000, .Decorrenza = decorrenza}}, "D969");
        input.SetCognome("Rossi");
        a2013 = std::make_shared<clsPensione2013>();
        a2013->Fill(input, CreaData(2013, 12, 31));
        a2013->CalcolaPensione2013();
        a2014 = std::make_shared<clsPensione2014>();
    }
    // Italian unless a test asks for another language; the year goes in as text, so malformed
    // years can be tested too.
    RichiestaCertificato Richiesta(const char* anno, std::int32_t lingua = kItaliano) {
        return {input, a2013, a2014, anno, lingua};
    }
    clsInput input;
    std::shared_ptr<clsPensione2013> a2013;
    std::shared_ptr<clsPensione2014> a2014;
    test::RecordingOpener apertura;
};

TEST_F(StampaCertificati, PensionCertificateAfterTheDialogThenTheLeaflet) {
    Prepara(CreaData(2005, 3, 1));
    // One scripted answer for the single question this print asks, the leaflet's.
    utente.risposte = {6};
    int volantini = 0;
    // The first lambda stands in for the dialog's Ok: it edits the input the request carries and
    // lets the print go on. The second one only counts leaflet prints.
    PrintOutcome esito = StampaZelvo(
        Richiesta("2013", kTedesco),
        [&] {
            input.SetCognome("Bianchi");  // corrected by the operator
            return true;
        },
        [&] { ++volantini; });
    ASSERT_TRUE(esito);
    EXPECT_EQ(esito.file.filename(), "ZELVO_2013_01.pdf");
    // Only the certificate itself is opened, because the leaflet callback here just counts and
    // opens nothing.
    EXPECT_EQ(apertura.aperti.size(), 1u);
    ASSERT_EQ(utente.messaggi.size(), 1u);
    EXPECT_EQ(utente.messaggi[0].prompt, "Stampare il Volantino?");
    EXPECT_EQ(utente.messaggi[0].buttons, 4);
    EXPECT_EQ(utente.messaggi[0].title, "Volantino");
    EXPECT_EQ(volantini, 1);
}

// What the operator types in the user-data dialog prints as typed, even text that reads
// like one of the template's placeholders, in both layouts.
TEST_F(StampaCertificati, TheOperatorsTextsPrintAsTyped) {
    // Each case names the text the operator types, the layout to use (one pension or several), and
    // the strings that must appear in the extracted PDF text.
    struct Caso {
        const char* nome;
        bool piuPensioni;
        std::function<void(clsInput&)> digita;
        std::vector<std::string> stampati;  // found on the certificate
    };
    const Caso casi[] = {
        {"category %NOME%, several pensions",
         true,
         [](clsInput& in) { in.SetZelvoCategoria(1, "%NOME%"); },
         {"Categoria %NOME%", "MARIA"}},
        {"number %ANNO%, several pensions",
         true,
         [](clsInput& in) { in.SetZelvoNumero(1, "%ANNO%"); },
         {"N. %ANNO%", "Pensione 2 - anno 2013"}},
        {"category %COGNOME%, one pension",
         false,
         [](clsInput& in) { in.SetZelvoCategoria(1, "%COGNOME%"); },
         {"%COGNOME%", "GRUBER"}},
        {"surname %NUCLEOFAMILIARE%, one pension",
         false,
         [](clsInput& in) { in.SetCognome("%NUCLEOFAMILIARE%"); },
         {"%NUCLEOFAMILIARE%"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Two pensions exercise the several-pension layout, while one pension exercises the single
        // layout. Each case also replaces the whole input, so no typed text carries over from the
        // case before.
        input = c.piuPensioni
                    ? test::InputDi({{.Tipo = 1, .Lordo = 1200, .Decorrenza = CreaData(2001, 1, 1)},
                                     {.Tipo = 4, .Lordo = 300, .Decorrenza = CreaData(2010, 4, 1)}},
                                    "A952")
                    : test::InputDi(
                          {{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2005, 3, 1)}}, "A952");
        input.SetCognome("GRUBER");
        input.SetNome("MARIA");
        // The input was just replaced, so the 2013 result is recomputed from it.
        a2013 = test::Calcolato2013(input);
        // Clearing the messages makes each case's count and answers its own.
        utente.messaggi.clear();
        utente.risposte = {kRispostaNo};  // no leaflet
        PrintOutcome esito = StampaZelvo(Richiesta("2013"),
                                         [&] {
                                             c.digita(input);  // as the dialog's Ok stores it
                                             return true;
                                         },
                                         {});
        // A missing print stops the case here, before the text checks would read a bad file.
        ASSERT_TRUE(esito);
        // Checks that the file is a valid PDF and returns its text, which is then searched for
        // each expected string.
        const std::string testo = test::pdf::ExpectValidPdf(esito.file);
        for (const std::string& atteso : c.stampati)
            EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n" << testo;
        // Deleting each case's file keeps the shared program folder from collecting prints.
        std::filesystem::remove(esito.file);
    }
}

// A surname stored before the entry windows refused what no print can show still prints,
// and the operator is told after the print which field lost which letter, before the
// leaflet's question; letters the prints carry are no loss.
TEST_F(StampaCertificati, AStoredLetterNoPrintCanShowIsNamedAfterThePrint) {
    struct Caso {
        const char* nome;
        const char* cognome;
        bool cud;
        // Prompts are compared by prefix, because `rfind(x, 0) == 0` is true only when the prompt
        // starts with `x`.
        std::vector<std::string> domande;  // the prompts' first words, in order
    } casi[] = {
        {"Cyrillic, pension certificate", "ИВАНОВ", false,
         {"Alcuni caratteri", "Stampare il Volantino?"}},
        {"Cyrillic, CUD", "ИВАНОВ", true, {"Alcuni caratteri", "Stampare l'informativa?"}},
        {"Slovene, pension certificate", "ČERNIGOJ", false, {"Stampare il Volantino?"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Prepara(CreaData(2005, 3, 1));
        input.SetCognome(c.cognome);
        utente.messaggi.clear();
        // Answers for the longest question sequence: first the unprintable-character notice, then
        // No to the leaflet or notice.
        utente.risposte = {kRispostaOk, kRispostaNo};
        // No dialog and no leaflet or notice callback are given, so only the messages and the file
        // are checked.
        const PrintOutcome esito = c.cud ? StampaCud(Richiesta("2013", kTedesco), {})
                                         : StampaZelvo(Richiesta("2013", kTedesco), {}, {});
        ASSERT_TRUE(esito);
        ASSERT_EQ(utente.messaggi.size(), c.domande.size());
        for (size_t i = 0; i < c.domande.size(); ++i)
            EXPECT_EQ(utente.messaggi[i].prompt.rfind(c.domande[i], 0), 0u)
                << utente.messaggi[i].prompt;
        // Only the Cyrillic cases have the extra notice. It must name the field, the letter and
        // its code point, and it comes first, before the leaflet or notice question.
        if (c.domande.size() > 1) {
            EXPECT_NE(utente.messaggi[0].prompt.find("- COGNOME: \"И\" (U+0418)"),
                      std::string::npos)
                << utente.messaggi[0].prompt;
            EXPECT_EQ(utente.messaggi[0].title, "Carattere non stampabile");
        }
        std::filesystem::remove(esito.file);
    }
}

// The year check runs before the dialog: for an empty or malformed year as much as for a wrong
// one, the dialog counter stays at zero and exactly one information message is recorded.
TEST_F(StampaCertificati, PensionCertificateOfAnotherYearSaysSoOnce) {
    Prepara(CreaData(2005, 3, 1));
    // Only 2013 has a pension certificate: no dialog, no file, one message saying so.
    for (const char* anno : {"2014", "2012", "", "2013x"}) {
        utente.messaggi.clear();
        int dialoghi = 0;
        // The comma operator increments the counter and then returns true, so a dialog call, if
        // one happened, would let the print go on.
        PrintOutcome esito = StampaZelvo(Richiesta(anno), [&] { return ++dialoghi, true; }, {});
        EXPECT_EQ(esito.status, PrintOutcome::Stopped) << anno;
        EXPECT_EQ(dialoghi, 0) << anno;
        ASSERT_EQ(utente.messaggi.size(), 1u) << anno;
        EXPECT_EQ(utente.messaggi[0].prompt,
                  "Il certificato di pensione si stampa per l'anno d'imposta 2013: scegliere "
                  "2013 nell'elenco degli anni.");
        EXPECT_EQ(utente.messaggi[0].buttons, kIconaInfo);
        EXPECT_EQ(utente.messaggi[0].title, "Modello Zelvo");
    }
    // Four refused years in a row, and no file was ever opened.
    EXPECT_TRUE(apertura.aperti.empty());
}

TEST_F(StampaCertificati, PensionCertificateStopsSilentlyOnAnnulla) {
    Prepara(CreaData(2005, 3, 1));
    int dialoghi = 0;
    // A dialog that returns false stands for Annulla: the print stops without any message and
    // without writing or opening a file.
    PrintOutcome esito = StampaZelvo(Richiesta("2013"), [&] { return ++dialoghi, false; }, {});
    EXPECT_EQ(esito.status, PrintOutcome::Stopped);
    EXPECT_EQ(dialoghi, 1);
    EXPECT_TRUE(utente.messaggi.empty());
    EXPECT_TRUE(apertura.aperti.empty());
    EXPECT_FALSE(std::filesystem::exists(esito.file));
}

TEST_F(StampaCertificati, CudOfAPensionStartedIn2013) {
    // A pension that started in 2013 has no CUD for that year; the print reports this once and
    // stops.
    Prepara(CreaData(2013, 3, 15));
    int informative = 0;
    PrintOutcome esito = StampaCud(Richiesta("2013"), [&] { ++informative; });
    EXPECT_EQ(esito.status, PrintOutcome::Stopped);
    ASSERT_EQ(utente.messaggi.size(), 1u);
    EXPECT_EQ(utente.messaggi[0].prompt, "CUD non disponibile");
    EXPECT_EQ(utente.messaggi[0].title, "CUD 2013");
    EXPECT_TRUE(apertura.aperti.empty());

    // 2014 is computed on demand over the 2013 object, and asks nothing afterwards.
    esito = StampaCud(Richiesta("2014"), [&] { ++informative; });
    ASSERT_TRUE(esito);
    EXPECT_EQ(esito.file.filename(), "CUD_2014_01.pdf");
    EXPECT_EQ(a2014->clsAnnoPrecedente(), a2013);
    EXPECT_GT(a2014->vPensione(1, 2, 12), 0);
    // Still the one message from the 2013 attempt, so the 2014 print asked nothing and the notice
    // callback never ran.
    EXPECT_EQ(utente.messaggi.size(), 1u);
    EXPECT_EQ(informative, 0);
}

TEST_F(StampaCertificati, Cud2013ThenTheNotice) {
    Prepara(CreaData(2005, 3, 1));
    // The single scripted answer goes to the notice question, and the callback then prints the
    // notice itself.
    utente.risposte = {6};
    PrintOutcome esito =
        StampaCud(Richiesta("2013", kTedesco), [&] { EXPECT_TRUE(StampaInformativa(input)); });
    ASSERT_TRUE(esito);
    EXPECT_EQ(esito.file.filename(), "CUD_2013_01.pdf");
    ASSERT_EQ(utente.messaggi.size(), 1u);
    EXPECT_EQ(utente.messaggi[0].prompt, "Stampare l'informativa?");
    EXPECT_EQ(utente.messaggi[0].title, "Informativa");
    // Two opened files, in order: the CUD first, then the notice.
    ASSERT_EQ(apertura.aperti.size(), 2u);
    EXPECT_EQ(apertura.aperti[1].filename(), "Informativa_01.pdf");
}

// The Italian CUD, then the German one: two files, and the first is still the Italian print.
TEST_F(StampaCertificati, ASecondPrintNeverReplacesTheFirst) {
    Prepara(CreaData(2005, 3, 1));
    // One scripted answer for each print's notice question.
    utente.risposte = {7, 7};
    // Reads the whole file as bytes, so the two prints can be compared exactly.
    const auto leggi = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The suite shares one program folder: earlier prints of this CUD are cleared away.
    for (int n = 1; n <= 9; ++n)
        std::filesystem::remove(CartellaProgramma() / ("CUD_2013_0" + std::to_string(n) + ".pdf"));
    PrintOutcome italiano = StampaCud(Richiesta("2013", kItaliano), [] {});
    ASSERT_TRUE(italiano);
    EXPECT_EQ(italiano.file.filename(), "CUD_2013_01.pdf");
    // The Italian bytes are kept, so the second print can be checked not to have overwritten them.
    const std::string primo = leggi(italiano.file);
    ASSERT_FALSE(primo.empty());

    PrintOutcome tedesco = StampaCud(Richiesta("2013", kTedesco), [] {});
    ASSERT_TRUE(tedesco);
    // The second print of the same CUD and year takes the next suffix, 02, instead of reusing 01.
    EXPECT_EQ(tedesco.file.filename(), "CUD_2013_02.pdf");
    EXPECT_EQ(leggi(italiano.file), primo);
    EXPECT_NE(leggi(tedesco.file), primo);
    // Both prints are opened, in the order they were made.
    EXPECT_EQ(apertura.aperti, (std::vector<std::filesystem::path>{italiano.file, tedesco.file}));
}

}  // namespace
}  // namespace ambrix
