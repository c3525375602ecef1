/*
 * Tests the tax-code sheet: the province lookup for a birthplace code against the test database,
 * and the whole print path from a filled SchedaCodiceFiscale through StampaCodiceFiscale and
 * PrintTemplate to a PDF that is opened and read back. Each test builds a ProgrammaDiProva before
 * it touches DataBase() or prints.
 */
#include <gtest/gtest.h>

#include "core/servizi.h"
#include "pdf/pdf_check.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "tools/codice_fiscale.h"
#include "tools/scheda_codice_fiscale.h"

using namespace ambrix;
using namespace ambrix::test;

TEST(SchedaCodiceFiscale, Provincia) {
    ProgrammaDiProva programma;
    auto& conn = DataBase().Connessione;
    EXPECT_EQ(ProvinciaLuogoNascita(conn, "F205", false), "MI");
    // Spaces around the code are dropped before the lookup, so " F205 " finds the same province as
    // "F205".
    EXPECT_EQ(ProvinciaLuogoNascita(conn, " F205 ", false), "MI");
    EXPECT_EQ(ProvinciaLuogoNascita(conn, "Z112", true), "Estero");
    EXPECT_EQ(ProvinciaLuogoNascita(conn, "   ", true), "");
    EXPECT_EQ(ProvinciaLuogoNascita(conn, "X999", false), "");
    // Quotes and an always-true condition inside the value find no province, so the text is
    // matched as a plain value and never becomes part of the query.
    EXPECT_EQ(ProvinciaLuogoNascita(conn, "F205' OR '1'='1", false), "");
}

// The shipped template, filled and rendered by the real PDF writer, read back by the
// independent tools.
TEST(SchedaCodiceFiscale, StampaDaCapoAFondo) {
    ProgrammaDiProva programma;
    ScriptedInteraction utente;
    RecordingOpener opener;
    SchedaCodiceFiscale s;
    s.Cognome = "d'Angelo";  // printed as typed
    s.Nome = "Zoè";
    s.Sesso = "F";
    s.LuogoDiNascita = "MILANO";
    s.Provincia = "MI";
    s.DataDiNascita = CreaData(1950, 3, 1);
    // The code is computed from F205 on its own, while LuogoDiNascita and Provincia are only
    // printed, so the sheet's fields and its code are separate inputs.
    s.CodiceFiscale = CalcolaCodiceFiscale(s.Cognome, s.Nome, "F205", kSessoFemmina, s.DataDiNascita);
    // D'ANGELO gives D, N, G. ZOÈ gives Z and then the vowels O and E, with È read as E. 50 is the
    // year, C is March, and 41 is day 1 plus 40 for a woman.
    ASSERT_EQ(s.CodiceFiscale.substr(0, 11), "DNGZOE50C41");

    const PrintOutcome esito = PrintTemplate(StampaCodiceFiscale(s));
    ASSERT_TRUE(esito) << (utente.messaggi.empty() ? "" : utente.messaggi[0].prompt);
    // This is the first print in a fresh program folder, so it takes the number _01.
    EXPECT_EQ(esito.file.filename(), "CodiceFiscale_01.pdf");
    // The file is handed to the opener exactly once.
    EXPECT_EQ(opener.aperti, std::vector<std::filesystem::path>{esito.file});
    const std::string testo = test::pdf::ExpectValidPdf(esito.file);
    for (const std::string& atteso :
         {s.CodiceFiscale, std::string("d'Angelo"), std::string("Zoè"), std::string("MILANO"),
          std::string("01/03/1950"), std::string("Luogo di nascita"), std::string("CODICE FISCALE")})
        EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n" << testo;
    EXPECT_EQ(testo.find('%'), std::string::npos) << testo;  // every placeholder filled
    // A copy for a look by eye, when $AMBRIX_SCHERMATE names a folder.
    if (const char* cartella = std::getenv("AMBRIX_SCHERMATE"))
        std::filesystem::copy_file(esito.file, std::filesystem::path(cartella) / "CodiceFiscale.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
}
