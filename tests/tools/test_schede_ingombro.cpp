// The sheets the tools print (the tax-code sheet and the archive statistics), filled with
// the longest values an office can give them, keep each text inside its cell: a long name
// wraps within a row tall enough for it, never onto the rule below.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data.h"
#include "pdf/pdf_check.h"
#include "render/modello.h"
#include "render/text_fit.h"
#include "support/elenchi_prova.h"
#include "support/fakes.h"
#include "tools/scheda_codice_fiscale.h"
#include "tools/statistiche_conteggi.h"

namespace ambrix {
namespace {

namespace fs = std::filesystem;

// The longest surname (71 characters) and first names (52) the certificates hold, as the
// archive stores them: capitals, the double surnames of South Tyrol joined by a hyphen.
const std::string kCognome =
    "UNTERHOLZNER-SCHWARZENBERGER VON WOLKENSTEIN-TRAUTMANNSDORFF ZU MOSBURG";
const std::string kNome = "MARIA MAGDALENA WALBURGA THERESIA KATHARINA WILHELMA";

// The same words in the widest capital: what no real name outgrows.
std::string Larghissimo(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = 'W';
    return s;
}

SchedaCodiceFiscale Scheda(const std::string& cognome, const std::string& nome,
                           const std::string& luogo) {
    SchedaCodiceFiscale s;
    s.CodiceFiscale = "WWWWWW99W99W999W";
    s.Cognome = cognome;
    s.Nome = nome;
    s.Sesso = "M";
    s.LuogoDiNascita = luogo;
    s.Provincia = "Estero";
    s.DataDiNascita = CreaData(1928, 12, 28);
    return s;
}

std::vector<FitProblem> Verifica(const std::string& modello,
                                 const std::vector<std::pair<std::string, std::string>>& valori) {
    return CheckTextFit(test::ModelloRiempito(modello, 0, valori));
}

TEST(SchedeIngombro, TheTaxCodeSheetHoldsTheLongestNamesAndPlaces) {
    const std::string comune = test::PiuLargoDellElenco("Tabella_Comuni", 12), stato = test::PiuLargoDellElenco("T_STATI_ESTERI", 12);
    ASSERT_FALSE(comune.empty());
    ASSERT_FALSE(stato.empty());
    ASSERT_EQ(kCognome.size(), 71u);
    ASSERT_EQ(kNome.size(), 52u);
    const struct {
        const char* nome;
        SchedaCodiceFiscale scheda;
    } casi[] = {
        {"longest names", Scheda(kCognome, kNome, comune)},
        {"longest names in the widest letters",
         Scheda(Larghissimo(kCognome), Larghissimo(kNome), stato)},
        {"short names", Scheda("ROSSI", "MARIO", "MILANO")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const FitProblem& p :
             Verifica("CodiceFiscale", StampaCodiceFiscale(c.scheda).Placeholders))
            ADD_FAILURE() << Describe(p);
    }
}

// Names as offices type them: the sheet gives back every letter of the surname, the first
// names and the place of birth, keeps each line inside its box and stays one page. With
// AMBRIX_SCHERMATE naming a folder, the sheets are copied there as CodiceFiscale_nomi<row>.pdf.
TEST(SchedeIngombro, TheTaxCodeSheetPrintsEveryLetterOfAName) {
    test::ProgrammaDiProva programma;
    test::RecordingOpener opener;
    const char* cartella = std::getenv("AMBRIX_SCHERMATE");
    int riga = 0;
    for (const test::NomeDaStampare& n : test::NomiDaStampare()) {
        ++riga;
        SCOPED_TRACE(n.caso);
        SchedaCodiceFiscale scheda = Scheda(n.cognome, n.nome, n.nomeComune);
        scheda.Provincia = n.provincia;
        const TemplatePrint stampa = StampaCodiceFiscale(scheda);
        for (const FitProblem& p : Verifica("CodiceFiscale", stampa.Placeholders))
            ADD_FAILURE() << Describe(p);
        const PrintOutcome esito = PrintTemplate(stampa);
        ASSERT_TRUE(esito);
        const std::string bytes = test::pdf::ReadBytes(esito.file);
        EXPECT_EQ(std::stoi(bytes.substr(bytes.find("/Count ") + 7)), 1);
        const std::string testo = test::TestoSenzaSpazi(esito.file);
        for (const std::string& scritto : {n.cognome, n.nome, n.nomeComune})
            EXPECT_NE(testo.find(test::SenzaSpazi(scritto)), std::string::npos)
                << "\"" << scritto << "\" not in " << testo;
        if (cartella)
            fs::copy_file(
                esito.file,
                fs::path(cartella) / ("CodiceFiscale_nomi" + std::to_string(riga) + ".pdf"),
                fs::copy_options::overwrite_existing);
        fs::remove(esito.file);
    }
}

TEST(SchedeIngombro, TheStatisticsSheetHoldsItsLongestValues) {
    // Counts as large as a person's key goes, on the year list's widest entry.
    ConteggiStatistiche c;
    for (long* n : {&c.totale, &c.maschi, &c.femmine, &c.senzaDati, &c.nessuno, &c.nonIscritto,
                    &c.iscritto, &c.iscrittoServizio})
        *n = 2147483647;
    const auto quando = std::chrono::system_clock::from_time_t(0) + std::chrono::hours(24 * 365);
    for (const std::string& anno : AnniStatistiche()) {
        SCOPED_TRACE(anno);
        for (const FitProblem& p : Verifica("Statistiche", SegnapostoStatistiche(c, anno, quando)))
            ADD_FAILURE() << Describe(p);
    }
}

// The check is no formality on these sheets: a surname longer than the row can hold is
// found in its cell.
TEST(SchedeIngombro, ASurnameTooLongForItsRowFailsTheCheck) {
    const std::string troppo = Larghissimo(kCognome + " " + kCognome);
    const std::vector<FitProblem> p = Verifica(
        "CodiceFiscale", StampaCodiceFiscale(Scheda(troppo, kNome, "MILANO")).Placeholders);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Text, troppo);
    EXPECT_EQ(p[0].Sheet, "CodiceFiscale");
    EXPECT_EQ(p[0].Column, 2);
}

// For looking at the sheet: with AMBRIX_SCHERMATE naming a folder, the tax-code sheet of the
// longest names is printed through the program's print path and copied there as
// CodiceFiscale_lungo.pdf. Without it the test does nothing.
TEST(SchedeIngombro, PrintsTheLongestNamesForLookingAtWhenAsked) {
    const char* cartella = std::getenv("AMBRIX_SCHERMATE");
    if (!cartella) GTEST_SKIP() << "AMBRIX_SCHERMATE not set";
    test::ProgrammaDiProva programma;
    test::ScriptedInteraction utente;
    test::RecordingOpener opener;
    for (const auto& [nome, scheda] :
         {std::pair{"lungo", Scheda(kCognome, kNome, test::PiuLargoDellElenco("Tabella_Comuni", 12))},
          std::pair{"largo",
                    Scheda(Larghissimo(kCognome), Larghissimo(kNome), test::PiuLargoDellElenco("T_STATI_ESTERI", 12))},
          std::pair{"breve", Scheda("ROSSI", "MARIO", "MILANO")}}) {
        const PrintOutcome esito = PrintTemplate(StampaCodiceFiscale(scheda));
        ASSERT_TRUE(esito);
        fs::copy_file(esito.file,
                      fs::path(cartella) / ("CodiceFiscale_" + std::string(nome) + ".pdf"),
                      fs::copy_options::overwrite_existing);
        fs::remove(esito.file);
    }
}

}  // namespace
}  // namespace ambrix
