// A template stored in the database printed with the program's own PDF writer, checked
// with the independent PDF tools.

#include <gtest/gtest.h>

#include "core/servizi.h"
#include "pdf/pdf_check.h"
#include "render/modello.h"
#include "support/cartella.h"
#include "support/fakes.h"

using namespace ambrix;
using namespace ambrix::test;

// The office record in row 1 of Tabella_Comprensorio is overwritten before printing, so that each
// header field has a known value to look for in the PDF text.
TEST(StampaPdf, StoredTemplateBecomesAValidPdfWithTheOfficeHeader) {
    ProgrammaDiProva programma;
    // Collects the messages shown to the user; the assertion below prints the last prompt when
    // printing fails, and the test expects none on success.
    ScriptedInteraction utente;
    RecordingOpener apertura;
    DataBase().Connessione.Execute(
        "UPDATE Tabella_Comprensorio SET Tipo = ?, Comprensorio = ?, Lega = ?, TipoVia = ?, "
        "NomeVia = ?, NumeroCivico = ?, Citta = ?, Telefono = ? WHERE ID = 1",
        {"Vekora", "BOLZANO", "Centro", "VIA", "Roma", "12", "BOLZANO", "0471 123456"});

    // The substituted values carry an apostrophe and the characters <, & and >, and the loop below
    // expects them to reach the PDF text unchanged.
    PrintOutcome r = PrintTemplate(
        {"ProvaStampa",
         std::nullopt,
         "Prova_",
         {{"%COGNOME%", "D'Angelo"}, {"%NOME%", "Anna <& Co>"}, {"%DATA%", "14/12/2026"}}});
    ASSERT_TRUE(r) << (utente.messaggi.empty() ? "" : utente.messaggi.back().prompt);
    // The output file goes into the program's folder, named with the given prefix followed by 01.
    EXPECT_EQ(r.file, programma.Path() / "Prova_01.pdf");
    // The fake opener records every path it was asked to open, so the printed file must have been
    // opened exactly once.
    EXPECT_EQ(apertura.aperti, std::vector<std::filesystem::path>{r.file});
    EXPECT_TRUE(utente.messaggi.empty());

    const std::string testo = ambrix::test::pdf::ExpectValidPdf(r.file);
    // Each expected string only has to appear somewhere in the extracted text; on a miss, the
    // whole text is printed after it.
    for (const char* atteso : {"Scheda di D'Angelo Anna <& Co>", "Nome", "Cognome", "Stampato il",
                               "14/12/2026 (%DATA%)", "Vekora", "Comprensorio di BOLZANO",
                               "Lega di Centro", "VIA Roma 12 BOLZANO", "Telefono: 0471 123456"})
        EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n--- testo:\n" << testo;
}
