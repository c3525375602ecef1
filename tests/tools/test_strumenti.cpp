// The rules of the utility window, the indexation converter and the office settings.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>

#include "core/documento_archiviato.h"
#include "core/file.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "support/altro_processo.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "tools/comprensorio_sede.h"
#include "tools/perequazione_punti.h"
#include "tools/utility_voci.h"

using namespace ambrix;
using namespace ambrix::test;
namespace fs = std::filesystem;

namespace {

// Stores raw bytes as a blob under a key in T_MODELLI, which is where the stored documents these
// tests open are read from.
void Memorizza(const std::string& chiave, const std::string& dati) {
    DataBase().Connessione.Execute("INSERT INTO T_MODELLI (Modello, Testo) VALUES (?, ?)",
                                   {chiave, db::Value(db::Blob(dati.begin(), dati.end()))});
}

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
std::string Leggi(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// The window has 11 buttons. Only the sampled positions are checked by name. params carries the
// year for the SommaAggiuntiva windows and is empty for the others.
TEST(StrumentiUtility, EachButtonOpensItsWindowWithItsParams) {
    const auto& v = StrumentiUtility();
    ASSERT_EQ(v.size(), 11u);
    struct Caso {
        size_t i;
        const char* pulsante;
        const char* finestra;
        const char* params;
        bool sopra;
    } casi[] = {
        {0, "cmdCodiceFiscale", "frmCodiceFiscale", "", true},
        {1, "cmdPerequazione", "frmPerequazione", "", false},
        {2, "cmdANFUtility", "frmANFUtility", "", true},
        {3, "cmdANFGuida", "frmANFGuida", "", true},
        {4, "cmdSommaAggiuntiva2007", "frmSommaAggiuntiva", "2007", false},
        {6, "cmdSommaAggiuntiva2009", "frmSommaAggiuntiva", "2009", false},
        {10, "cmdSommaAggiuntiva2013", "frmSommaAggiuntiva", "2013", false},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(v[c.i].pulsante, c.pulsante);
        EXPECT_EQ(v[c.i].finestra, c.finestra) << c.pulsante;
        EXPECT_EQ(v[c.i].params, c.params) << c.pulsante;
        EXPECT_EQ(v[c.i].sopra, c.sopra) << c.pulsante;
    }
    // The caption of entry 6 keeps its spacing around "^" as it stands.
    EXPECT_EQ(v[6].didascalia, "Somma Aggiuntiva 14 ^ 2009");
}

TEST(DocumentiUtility, SpreadsheetsAreXlsAndThePrefixesAsTheyStand) {
    const auto& d = DocumentiUtility();
    ASSERT_EQ(d.size(), 8u);
    int xls = 0;
    // Each comparison adds 1 or 0, so xls ends as the number of entries of type XLS.
    for (const auto& doc : d) xls += doc.tipo == TipoDocumento::XLS;
    EXPECT_EQ(xls, 3);
    EXPECT_EQ(d[3].prefisso, "Add_Reg_2012");  // no underscore before the number
    EXPECT_EQ(d[4].chiave, "AddCom2011");
    EXPECT_EQ(d[4].tipo, TipoDocumento::XLS);
    EXPECT_EQ(d[7].didascalia, "14 Mensilità 2013");
}

TEST(ApriDocumentoArchiviato, ExtractsToTheFirstFreeNumberAndOpensIt) {
    ProgrammaDiProva programma;
    ScriptedInteraction utente;
    RecordingOpener opener;
    // The stored blob has text before the "%PDF" signature, so the test shows that the copy starts
    // at the signature.
    Memorizza("Guida", "intestazione%PDF-1.4 corpo");
    auto e = ApriDocumentoArchiviato("Guida", "Guida_", TipoDocumento::PDF);
    ASSERT_TRUE(e);
    EXPECT_EQ(e.file, programma.Path() / "Guida_01.pdf");
    EXPECT_EQ(Leggi(e.file), "%PDF-1.4 corpo");  // the wrapper before the signature goes
    // Every copy gets a number of its own, whether a viewer still holds the earlier one or
    // has let it go.
    {
        // AltroProcesso keeps Guida_01.pdf open in another process while the second copy is made,
        // and the copy must take _02 rather than write over it.
        AltroProcesso viewer(e.file);
        EXPECT_EQ(ApriDocumentoArchiviato("Guida", "Guida_", TipoDocumento::PDF).file,
                  programma.Path() / "Guida_02.pdf");
    }
    // Once the viewer has let go, the next copy still takes _03; neither _01 nor _02 is reused.
    EXPECT_EQ(ApriDocumentoArchiviato("Guida", "Guida_", TipoDocumento::PDF).file,
              programma.Path() / "Guida_03.pdf");
    // All three copies were handed to the opener, and none of them raised a message.
    EXPECT_EQ(opener.aperti.size(), 3u);
    EXPECT_TRUE(utente.messaggi.empty());
}

TEST(ApriDocumentoArchiviato, AllNineInUseSaysSoForItsType) {
    ProgrammaDiProva programma;
    ScriptedInteraction utente;
    RecordingOpener opener;
    std::vector<fs::path> file;
    // Creates Tab_01.xls to Tab_09.xls, which fills every single-digit number the prefix can take.
    for (int n = 1; n <= 9; ++n) {
        file.push_back(programma.Path() / ("Tab_0" + std::to_string(n) + ".xls"));
        std::ofstream(file.back()) << "x";
    }
    // A single other process holds all nine files at once, so no number is free.
    AltroProcesso viewer(file);
    auto e = ApriDocumentoArchiviato("Tab", "Tab_", TipoDocumento::XLS);
    EXPECT_EQ(e.stato, EsitoDocumento::FileInUso);
    ASSERT_EQ(utente.messaggi.size(), 1u);
    // The text comes from the shared helper and names the type, as the check that follows shows
    // with its fixed "XLS" opening.
    EXPECT_EQ(utente.messaggi[0].prompt, MessaggioFileNumeratiEsauriti("Tab_", ".xls"));
    EXPECT_EQ(utente.messaggi[0].prompt.rfind("Impossibile aprire il file XLS: ", 0), 0u);
    EXPECT_EQ(utente.messaggi[0].title, "Ambrix");
    EXPECT_TRUE(opener.aperti.empty());
}

// Opening whatever stood at the path after a failed extraction would show the operator an
// empty or an old document as if it were the one asked for.
TEST(ApriDocumentoArchiviato, AMissingOrDamagedDocumentOpensNothing) {
    ProgrammaDiProva programma;
    ScriptedInteraction utente;
    RecordingOpener opener;
    // An older file already sits at the first number. If it were opened after a failed extraction,
    // the operator would see old content.
    std::ofstream(programma.Path() / "Vecchio_01.pdf") << "%PDF vecchio";
    Memorizza("SenzaFirma", "non è un PDF");
    // An absent key and a blob without the PDF signature both end as NonExtracted, and neither
    // opens anything.
    for (const char* chiave : {"Assente", "SenzaFirma"}) {
        auto e = ApriDocumentoArchiviato(chiave, "Vecchio_", TipoDocumento::PDF);
        EXPECT_EQ(e.stato, EsitoDocumento::NonEstratto) << chiave;
    }
    EXPECT_TRUE(opener.aperti.empty());
    ASSERT_EQ(utente.messaggi.size(), 2u);
    // There is one message per failure, and the first quotes the missing key.
    EXPECT_NE(utente.messaggi[0].prompt.find("\"Assente\""), std::string::npos);
    // The older file is left exactly as it was.
    EXPECT_EQ(Leggi(programma.Path() / "Vecchio_01.pdf"), "%PDF vecchio");
}

// The leaflet and the stored spreadsheets are written readable by their owner only, as the
// prints are, whatever the umask.
TEST(ApriDocumentoArchiviato, TheCopyIsReadableByItsOwnerOnly) {
    ProgrammaDiProva programma;
    ScriptedInteraction utente;
    RecordingOpener opener;
    Memorizza("Volantino2012", "%PDF-1.4 volantino");
    Memorizza("FoglioProva", "\xD0\xCF\x11\xE0" + std::string(6000, 'c'));
    // Sets umask to 022, under which a plain create would give 0644, and puts the old mask back
    // when the scope ends. The owner-only result therefore comes from the code and not from the
    // environment.
    struct Maschera {
        mode_t prima = ::umask(022);
        ~Maschera() { ::umask(prima); }
    } maschera;
    struct Caso {
        const char* chiave;
        const char* prefisso;
        TipoDocumento tipo;
        const char* file;
    };
    const Caso casi[] = {
        {"Volantino2012", "Volantino_2012_", TipoDocumento::PDF, "Volantino_2012_01.pdf"},
        {"FoglioProva", "Foglio_", TipoDocumento::XLS, "Foglio_01.xls"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.chiave);
        auto e = ApriDocumentoArchiviato(c.chiave, c.prefisso, c.tipo);
        ASSERT_EQ(e.stato, EsitoDocumento::Aperto);
        EXPECT_EQ(e.file, programma.Path() / c.file);
        // Masking with perms::all keeps the nine rwx bits, which must be exactly 0600.
        EXPECT_EQ(fs::status(e.file).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    // Also over an older copy of that name that others could read.
    const fs::path vecchio = programma.Path() / "Volantino.pdf";
    // An existing file made readable by all (0644) is written over through LoadFilePDFFromDB.
    std::ofstream(vecchio) << "vecchio";
    fs::permissions(vecchio, fs::perms(0644));
    ASSERT_TRUE(LoadFilePDFFromDB("Volantino2012", vecchio));
    EXPECT_EQ(Leggi(vecchio), "%PDF-1.4 volantino");
    // Both the content and the mode are replaced: the file ends at 0600 with the stored PDF.
    EXPECT_EQ(fs::status(vecchio).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(utente.messaggi.empty());
}

// No program opens the copy (none installed for PDF files, so xdg-open ends with an error,
// or no opener at all): the operator is told where the file is, in the program's language.
TEST(ApriDocumentoArchiviato, NoProgramToOpenItSaysWhereTheFileIs) {
    struct Caso {
        const char* nome;
        bool dopo;  // the failure is known only once the desktop has looked
        std::int32_t lingua;
        const char* inizio;
        const char* fine;
    };
    const Caso casi[] = {
        {"at once", false, kItaliano, "Il file ",
         " è stato scritto, ma non è stato possibile aprirlo: aprirlo dalla cartella del "
         "programma."},
        {"once the desktop has looked", true, kItaliano, "Il file ",
         " è stato scritto, ma non è stato possibile aprirlo: aprirlo dalla cartella del "
         "programma."},
        {"once the desktop has looked, German", true, kTedesco, "Die Datei ",
         " wurde geschrieben, konnte aber nicht geöffnet werden: bitte aus dem Programmordner "
         "öffnen."},
    };
    // gblLingua is restored when the scope ends, even when an ASSERT leaves the test early.
    struct Ripristina {
        std::int32_t prima = gblLingua;
        ~Ripristina() { gblLingua = prima; }
    } ripristina;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case gets a fresh program folder, so every copy is Volantino_2012_01.pdf.
        ProgrammaDiProva programma;
        ScriptedInteraction utente;
        gblLingua = c.lingua;
        Memorizza("Volantino2012", "%PDF-1.4 volantino");
        // Without a RecordingOpener nothing can open the file, so the failure is known at once and
        // the result is NonAperto. With one, the open at first counts as done (Aperto).
        std::optional<RecordingOpener> opener;
        if (c.dopo) opener.emplace();
        auto e = ApriDocumentoArchiviato("Volantino2012", "Volantino_2012_", TipoDocumento::PDF);
        const fs::path file = programma.Path() / "Volantino_2012_01.pdf";
        EXPECT_EQ(e.file, file);
        EXPECT_EQ(e.stato, c.dopo ? EsitoDocumento::Aperto : EsitoDocumento::NonAperto);
        if (c.dopo) {
            EXPECT_TRUE(utente.messaggi.empty());
            // FallisceDopo(0) reports the failure late, as the desktop would. The message must
            // appear only then, since none was shown before.
            opener->FallisceDopo(0);
        }
        ASSERT_EQ(utente.messaggi.size(), 1u);
        // The message is the language's opening, then the full path, then its closing.
        EXPECT_EQ(utente.messaggi[0].prompt, c.inizio + file.string() + c.fine);
        EXPECT_EQ(Leggi(file), "%PDF-1.4 volantino");
    }
}

TEST(PerequazionePunti, ListsAndCodes) {
    // Years run from 2013 back to 2007, the latest first.
    EXPECT_EQ(AnniPerequazione(), (std::vector<std::string>{"2013", "2012", "2011", "2010",
                                                            "2009", "2008", "2007"}));
    EXPECT_EQ(PeriodicitaPerequazione().front(), "Mensile");
    EXPECT_EQ(TipiPerequazione().front(), "Provvisorio");
    // The list indices map to stored codes: periodicity 0→1 and 1→5, while type is reversed, 0→2
    // and 1→1. An empty year maps to 0.
    EXPECT_EQ(CodicePeriodicita(0), 1);
    EXPECT_EQ(CodicePeriodicita(1), 5);
    EXPECT_EQ(CodiceTipo(0), 2);  // Provvisorio
    EXPECT_EQ(CodiceTipo(1), 1);  // Definitivo
    EXPECT_EQ(CodiceAnno("2009"), 2009);
    EXPECT_EQ(CodiceAnno(""), 0);
}

TEST(PerequazionePunti, ConvertsAsOnePensionAlone) {
    ScriptedInteraction utente;  // any prompt would be cancelled
    struct Caso {
        const char* nome;
        PuntoPerequazione da, a;
        double atteso;
    } casi[] = {
        {"2013 to 2013", {0, "2013", 0}, {1, "2013", 1}, 0},
        {"2010 to 2010", {0, "2010", 0}, {0, "2010", 1}, 0},
        {"2007 to 2007", {1, "2007", 1}, {0, "2007", 1}, 0},
        {"2012 to 2013 monthly", {0, "2012", 0}, {0, "2013", 0}, 1031.02},
        {"2012 to 2013 annual", {0, "2012", 0}, {1, "2013", 0}, 13403.26},
        {"2013 to 2012 definitive", {0, "2013", 0}, {0, "2012", 1}, 970.87378},
        {"2012 provisional to definitive", {0, "2012", 0}, {0, "2012", 1}, 1000.97},
    };
    // Within one year every pair gives 0. 2012 to 2013 monthly is 1000 × 1.03102 = 1031.02. The
    // annual figure is 13 times that, 13403.26. Going back from 2013 to 2012 definitive divides by
    // 1.03, giving about 970.87378.
    for (const auto& c : casi) EXPECT_EQ(ConvertiPensione(1000, c.da, c.a), c.atteso) << c.nome;
    // None of these pairs asks the operator for anything.
    EXPECT_TRUE(utente.richieste.empty());
}

TEST(PerequazionePunti, ACancelledPromptGivesNoFigure) {
    ScriptedInteraction utente;
    utente.importi = {std::nullopt};
    // Going from 2013 back to 2012 provisional asks for the figure in a prompt titled
    // "Perequazione 2012". Cancelling gives no figure at all rather than 0.
    EXPECT_EQ(ConvertiPensione(1486.29, {0, "2013", 0}, {0, "2012", 0}), std::nullopt);
    ASSERT_EQ(utente.richieste.size(), 1u);
    EXPECT_EQ(utente.richieste[0].title, "Perequazione 2012");
    utente.importi = {1443.00};
    // A typed amount is returned as it was given.
    EXPECT_EQ(ConvertiPensione(1486.29, {0, "2013", 0}, {0, "2012", 0}), 1443.00);
}

TEST(Comprensorio, RoundTripStoresTextAsTyped) {
    ProgrammaDiProva programma;
    DatiComprensorio d;
    d.Lega = "Sant'Anna";
    d.NomeVia = "dell'Orso \"vecchio\"";
    d.NumeroCivico = "3/b";
    d.TipoVia = "Via";
    d.Comprensorio = "BOLZANO";
    d.Tipo = "Patronato Dulp";
    d.Citta = "L'AQUILA";
    d.Telefono = "0471 123'456";
    d.Lingua = kTedesco;
    // Apostrophes, double quotes and slashes in the fields must come back unchanged after a save
    // and a load.
    SalvaComprensorio(d);
    DatiComprensorio letto = CaricaComprensorio();
    EXPECT_EQ(letto.Lega, d.Lega);
    EXPECT_EQ(letto.NomeVia, d.NomeVia);
    EXPECT_EQ(letto.Citta, d.Citta);
    EXPECT_EQ(letto.Telefono, d.Telefono);
    EXPECT_EQ(letto.Tipo, d.Tipo);
    EXPECT_EQ(letto.Lingua, kTedesco);
    // Saving updates a single row and never adds a second one.
    EXPECT_EQ(DataBase().Connessione.QueryValue("SELECT count(*) FROM Tabella_Comprensorio").ToInt(),
              1);
}

// Saving into a row that is not there changed nothing and said nothing; with another first
// row the window showed one row and saved into another.
TEST(Comprensorio, TheRowWithId1IsMadeWhenMissing) {
    ProgrammaDiProva programma;
    db::Connection& c = DataBase().Connessione;
    c.Execute("DELETE FROM Tabella_Comprensorio");
    // The table is left with only a row whose ID is 5, so row 1 is missing.
    c.Execute("INSERT INTO Tabella_Comprensorio (ID, Lega, Lingua) VALUES (5, 'Altra', 1031)");
    EXPECT_EQ(CaricaComprensorio().Lega, "");  // the settings are row 1's, not the first row's
    DatiComprensorio d;
    d.Lega = "Merano";
    d.Lingua = kItaliano;
    // The save creates row 1 and leaves row 5 as it was.
    SalvaComprensorio(d);
    EXPECT_EQ(c.QueryValue("SELECT Lega FROM Tabella_Comprensorio WHERE ID = 1").ToText(), "Merano");
    EXPECT_EQ(c.QueryValue("SELECT Lega FROM Tabella_Comprensorio WHERE ID = 5").ToText(), "Altra");
    EXPECT_EQ(CaricaComprensorio().Lega, "Merano");
}

TEST(Comprensorio, AnEmptyLanguageKeyKeepsTheStoredLanguage) {
    ProgrammaDiProva programma;
    // Row 1 is set to the German key, which is the language that empty and unknown keys fall back
    // to in this test.
    DataBase().Connessione.Execute("UPDATE Tabella_Comprensorio SET Lingua = 1031 WHERE ID = 1");
    // A known key gives its own language, whatever is stored.
    EXPECT_EQ(LinguaDaChiave("1040"), kItaliano);
    EXPECT_EQ(LinguaDaChiave(""), kTedesco);
    EXPECT_EQ(LinguaDaChiave("9999"), kTedesco);
}
