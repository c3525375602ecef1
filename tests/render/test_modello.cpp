/*
 * Tests the template print path: filling placeholders into workbook text (ReplacePlaceholder,
 * TemplateFill), cutting the stored text down to the workbook (CutTemplate), and PrintTemplate end
 * to end, with StartUpPDF's folder and name defaults and its report when the file cannot be
 * opened. Most PrintTemplate tests first build a Stampa fixture, whose fakes are not passed to
 * PrintTemplate; the tests then read back what they recorded. Each print is judged by its status,
 * the messages the scripted user received, the numbered files on disk and the writer log's text
 * boxes. Tests that switch gblLingua save it before the call and restore it right after.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "render/modello.h"
#include "render/stampa.h"
#include "support/altro_processo.h"
#include "support/archivio_occupato.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "support/recording_writer.h"

using namespace ambrix;
using namespace ambrix::test;
namespace fs = std::filesystem;

namespace {

// Creates the files that are missing, then holds them all open in another process.
struct TieneAperti {
    // Crea runs before processo is built because its result is processo's constructor argument.
    // Files that already exist keep their content, so AllNineFilesInUse still reads "stampa i"
    // while the files are held open.
    static std::vector<fs::path> Crea(const std::vector<fs::path>& files) {
        for (const auto& f : files)
            if (!fs::exists(f)) std::ofstream(f) << "aperto";
        return files;
    }
    explicit TieneAperti(const std::vector<fs::path>& files) : processo(Crea(files)) {}
    AltroProcesso processo;
};

// The year is stored as NULL when absent, and the text as a raw byte blob, so a test can store any
// bytes. Calling it twice with one key adds two rows, which TemplateRowsThatAreNotExactlyOne
// relies on.
void Modello(const std::string& chiave, const std::string& testo,
             std::optional<int> anno = std::nullopt) {
    DataBase().Connessione.Execute(
        "INSERT INTO T_MODELLI (Modello, Anno, Testo) VALUES (?, ?, ?)",
        {chiave, anno ? db::Value(*anno) : db::Value(), db::Blob(testo.begin(), testo.end())});
}

// Binary mode compares line endings byte for byte. If the file cannot be opened, the iterator
// starts at its end and the result is an empty string.
std::string Leggi(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Keeps only boxes that carry a font and are outside the "Header" band, so the expectations list
// just the sheet's body cells, in the order the log holds them.
std::vector<std::string> Testi(const WriterLog& log) {
    std::vector<std::string> v;
    for (const auto& b : log.boxes)
        if (!b.FontName.empty() && b.where != "Header") v.push_back(b.strTemp);
    return v;
}

// A program folder with the test database, a recording writer, a scripted user and an
// opener that only records.
struct Stampa {
    ProgrammaDiProva programma;
    RecordingWriterFactory writer;
    ScriptedInteraction utente;
    RecordingOpener opener;
    fs::path File(const std::string& nome) const { return programma.Path() / nome; }
};

// The smallest usable workbook: it starts with the exact declaration CutTemplate looks for and has
// a one-by-one table whose single cell holds %VALORE%.
const std::string kPiccolo =
    "<?xml version=\"1.0\"?>\r\n<Workbook><Worksheet><Table ss:ExpandedColumnCount=\"1\" "
    "ss:ExpandedRowCount=\"1\"><Row><Cell><Data>%VALORE%</Data></Cell></Row></Table></Worksheet>"
    "</Workbook>";

// A request for the "ProvaStampa" template with no year; output files are named from the
// "ProvaStampa_" prefix plus a two-digit number, e.g. ProvaStampa_01.pdf.
TemplatePrint Prova(std::vector<std::pair<std::string, std::string>> segnaposti = {}) {
    return {"ProvaStampa", std::nullopt, "ProvaStampa_", std::move(segnaposti)};
}

}  // namespace

// The bool tells whether the placeholder was found. Only the first match is replaced, matching is
// case-sensitive, the value is escaped but not trimmed, and an empty placeholder never matches.
TEST(ReplacePlaceholder, FirstOccurrenceOnlyWithTheValueEscaped) {
    struct Caso {
        const char* nome;
        const char* testo;
        const char* segnaposto;
        const char* valore;
        const char* atteso;
        bool trovato;
    };
    const Caso casi[] = {
        {"TwiceOnlyFirst", "<D>%NOME%</D><D>%NOME%</D>", "%NOME%", "Anna",
         "<D>Anna</D><D>%NOME%</D>", true},
        {"Missing", "<D>%COGNOME%</D>", "%NOME%", "Anna", "<D>%COGNOME%</D>", false},
        {"EmptyValue", "<D>a%NOME%b</D>", "%NOME%", "", "<D>ab</D>", true},
        {"CaseSensitive", "<D>%nome%</D>", "%NOME%", "Anna", "<D>%nome%</D>", false},
        {"Markup", "<D>%NOME%</D>", "%NOME%", "Rossi & <Figli>", "<D>Rossi &amp; &lt;Figli&gt;</D>",
         true},
        {"NotTrimmed", "<D>%NOME%</D>", "%NOME%", "  Anna ", "<D>  Anna </D>", true},
        {"EmptyPlaceholder", "<D>x</D>", "", "Anna", "<D>x</D>", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A fresh copy for each case, because ReplacePlaceholder edits the text in place.
        std::string testo = c.testo;
        EXPECT_EQ(ReplacePlaceholder(testo, c.segnaposto, c.valore), c.trovato);
        EXPECT_EQ(testo, c.atteso);
    }
}

// A print's values filled in turn: each placeholder is found in the template's own text
// only, so a value never turns into another value, whatever the operator typed.
TEST(TemplateFill, AValueIsNeverFilledAgain) {
    using Valori = std::vector<std::pair<std::string, std::string>>;
    struct Caso {
        const char* nome;
        const char* testo;
        Valori valori;
        const char* atteso;
    };
    // In the "%A%ME%" case, %A% becomes "%NO" and the text then reads %NOME%, but that match would
    // span the value and the template text, so it is not filled. In the ANNO case, the third
    // Replace fills the template's second %ANNO%, not the "%ANNO%" written by %NUMERO%.
    const Caso casi[] = {
        {"a value naming a later placeholder",
         "<D>%CATEGORIA%</D><D>%NOME%</D>",
         {{"%CATEGORIA%", "%NOME%"}, {"%NOME%", "Anna"}},
         "<D>%NOME%</D><D>Anna</D>"},
        {"a value naming a placeholder filled again later",
         "<D>%ANNO%</D><D>%NUMERO%</D><D>%ANNO%</D>",
         {{"%ANNO%", "2013"}, {"%NUMERO%", "%ANNO%"}, {"%ANNO%", "2013"}},
         "<D>2013</D><D>%ANNO%</D><D>2013</D>"},
        {"a value naming a placeholder the template lacks",
         "<D>%NOME%</D>",
         {{"%NOME%", "%COGNOME%"}, {"%COGNOME%", "Rossi"}},
         "<D>%COGNOME%</D>"},
        {"a value never joins the text beside it into a placeholder",
         "<D>%A%ME%</D>",
         {{"%A%", "%NO"}, {"%NOME%", "Anna"}},
         "<D>%NOME%</D>"},
        {"the same placeholder fills its occurrences in turn",
         "<D>%N%</D><D>%N%</D><D>%N%</D>",
         {{"%N%", "1"}, {"%N%", "2"}},
         "<D>1</D><D>2</D><D>%N%</D>"},
        {"markup in a value",
         "<D>%NOME%</D>",
         {{"%NOME%", "Rossi & <Figli>"}},
         "<D>Rossi &amp; &lt;Figli&gt;</D>"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TemplateFill fill(c.testo);
        for (const auto& [segnaposto, valore] : c.valori) fill.Replace(segnaposto, valore);
        EXPECT_EQ(fill.Text(), c.atteso);
    }
    // Once the only occurrence holds the value "%NOME%", nothing of the template's own text
    // matches, so the next Replace returns false and the text stays as it is.
    TemplateFill fill("<D>%NOME%</D>");
    EXPECT_TRUE(fill.Replace("%NOME%", "%NOME%"));
    EXPECT_FALSE(fill.Replace("%NOME%", "Anna"));  // the only occurrence is a value now
    EXPECT_FALSE(fill.Replace("", "Anna"));
    EXPECT_EQ(fill.Text(), "<D>%NOME%</D>");
}

// The cut runs from the exact declaration `<?xml version="1.0"?>` to the end of the last
// `</Workbook>`. A declaration with extra attributes does not count, and an end tag that comes
// only before the declaration gives nullopt.
TEST(CutTemplate, FromTheDeclarationToTheLastWorkbookEnd) {
    struct Caso {
        const char* nome;
        std::string testo;
        std::optional<std::string> atteso;
    };
    const std::string dich = "<?xml version=\"1.0\"?>";
    // In LastEndTag, "mezzo</Workbook>" is kept because the cut stops at the last end tag, not the
    // first; only "fine" is dropped.
    const Caso casi[] = {
        {"Clean", dich + "<Workbook></Workbook>", dich + "<Workbook></Workbook>"},
        {"MaterialAroundIt", "\x01\x02prefisso" + dich + "<Workbook>a</Workbook>\r\ncoda<x>",
         dich + "<Workbook>a</Workbook>"},
        {"LastEndTag", dich + "<Workbook></Workbook>mezzo</Workbook>fine",
         dich + "<Workbook></Workbook>mezzo</Workbook>"},
        {"NoDeclaration", "<Workbook></Workbook>", std::nullopt},
        {"OtherDeclaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Workbook></Workbook>",
         std::nullopt},
        {"NoWorkbookEnd", dich + "<Workbook>", std::nullopt},
        {"EndBeforeDeclaration", "</Workbook>" + dich, std::nullopt},
        {"Empty", "", std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(CutTemplate(c.testo), c.atteso);
    }
}

// The ProvaStampa template is already in the test database. %ASSENTE% is not in it, yet no message
// is shown. "Anna <& Co>" is escaped when filled and reaches the writer unescaped.
TEST(PrintTemplate, FillsRendersAndOpensTheFirstNumberedFile) {
    Stampa s;
    PrintOutcome esito = PrintTemplate(Prova({{"%COGNOME%", "Verdi"},
                                              {"%NOME%", "Anna <& Co>"},
                                              {"%DATA%", "01/02/2013"},
                                              {"%ASSENTE%", "x"}}));
    // gtest builds the streamed text only on failure, and it checks first whether a prompt exists
    // to show.
    ASSERT_TRUE(esito) << (s.utente.messaggi.empty() ? "" : s.utente.messaggi[0].prompt);
    EXPECT_EQ(esito.file, s.File("ProvaStampa_01.pdf"));
    EXPECT_TRUE(s.utente.messaggi.empty());
    EXPECT_EQ(s.opener.aperti, std::vector<fs::path>{s.File("ProvaStampa_01.pdf")});
    EXPECT_EQ(Leggi(esito.file), "%PDF-1.3 begun\n%%EOF\n");
    // Each placeholder filled where it first stands; later ones print as written.
    EXPECT_EQ(Testi(*s.writer.log),
              (std::vector<std::string>{"Scheda di Verdi Anna <& Co>", "Nome", "%NOME%", "Cognome",
                                        "%COGNOME%", "Stampato il", "01/02/2013 (%DATA%)"}));
    EXPECT_EQ(s.writer.log->title, "Scheda di prova");
    EXPECT_EQ(s.writer.log->author, "Ufficio");
}

// A value stored before the entry windows refused what no print can show still prints (with
// "?" in its place), and afterwards the operator is told which field lost which character,
// in the office's language: the values filled by the caller and by its own step, and the
// office settings of the header band. A value the template does not hold is not printed and
// not named; letters the prints carry are no loss.
TEST(PrintTemplate, ValuesNoPrintCanShowAreNamedAfterThePrint) {
    using Valori = std::vector<std::pair<std::string, std::string>>;
    // valori go into the request, and tardivi are what BeforeFill returns. nominati are substrings
    // that the single message must contain; when it is empty, no message may be shown at all.
    struct Caso {
        const char* nome;
        std::int32_t lingua;
        Valori valori, tardivi;
        const char* lega;  // the office's league in the settings, or nullptr
        std::vector<std::string> nominati;
    } casi[] = {
        {"Latin letters beyond Windows-1252",
         kItaliano,
         {{"%COGNOME%", "ČERNIGOJ"}, {"%NOME%", "ŽIVA ŞTEFĂNESCU"}},
         {},
         "Lega di Savogna d'Isonzo-Sovodnje ob Soči",
         {}},
        {"a Cyrillic surname, and a value the template lacks",
         kItaliano,
         {{"%COGNOME%", "ИВАНОВ"}, {"%ASSENTE%", "Ж"}},
         {},
         nullptr,
         {"\r\n- COGNOME: \"И\" (U+0418)\r\n"}},
        {"in German, a value of the caller's own step",
         kTedesco,
         {{"%COGNOME%", "ROSSI"}},
         {{"%NOME%", "ΜΑΡΙΑ"}},
         nullptr,
         {"\r\n- NOME: „Μ“ (U+039C)\r\n", "Ausdruck"}},
        {"the office's league in the header band",
         kItaliano,
         {{"%COGNOME%", "山田"}},
         {},
         "ЛЕГА",
         {"\r\n- COGNOME: \"山\" (U+5C71)\r\n- Lega: \"Л\" (U+041B)\r\n"}},
    };
    for (const Caso& c : casi) {
        Stampa s;
        // Restored right after the call, before any ASSERT, so an aborted case cannot leave the
        // next case or test in another language.
        const auto lingua = gblLingua;
        gblLingua = c.lingua;
        if (c.lega)
            DataBase().Connessione.Execute("UPDATE Tabella_Comprensorio SET Lega = ?",
                                           {std::string(c.lega)});
        TemplatePrint p = Prova(c.valori);
        // Captures c by reference, which outlives the call. The German case expects NOME, supplied
        // only through this step, to be named.
        p.BeforeFill = [&c]() -> std::optional<Valori> { return c.tardivi; };
        const PrintOutcome esito = PrintTemplate(p);
        gblLingua = lingua;
        ASSERT_TRUE(esito) << c.nome;
        EXPECT_EQ(s.opener.aperti.size(), 1u) << c.nome;
        if (c.nominati.empty()) {
            // The streamed text is evaluated only when the expectation fails, that is when a
            // message exists, so messaggi[0] is in range there.
            EXPECT_TRUE(s.utente.messaggi.empty()) << c.nome << ": " << s.utente.messaggi[0].prompt;
            continue;
        }
        ASSERT_EQ(s.utente.messaggi.size(), 1u) << c.nome;
        const auto& m = s.utente.messaggi[0];
        for (const std::string& n : c.nominati)
            EXPECT_NE(m.prompt.find(n), std::string::npos) << c.nome << ": " << m.prompt;
        // %ASSENTE% has no place in the template, so its field must not appear, although its value
        // also cannot be printed.
        EXPECT_EQ(m.prompt.find("ASSENTE"), std::string::npos) << m.prompt;
        EXPECT_EQ(m.title, c.lingua == kTedesco ? "Nicht druckbares Zeichen"
                                                 : "Carattere non stampabile");
    }
}

TEST(PrintTemplate, CertificatesAreChosenByYear) {
    Stampa s;
    // Year 2013 picks the certificate row stored for that year, and its %ANNO% is filled.
    ASSERT_TRUE(PrintTemplate({"ProvaCertificato", 2013, "ProvaCert_2013_", {{"%ANNO%", "2013"}}}));
    EXPECT_EQ(Testi(*s.writer.log), std::vector<std::string>{"Certificato 2013"});
    EXPECT_TRUE(fs::exists(s.File("ProvaCert_2013_01.pdf")));

    // No row exists for 2014, so the result is NoTemplate and no numbered file is created.
    PrintOutcome altro = PrintTemplate({"ProvaCertificato", 2014, "ProvaCert_2014_", {}});
    EXPECT_EQ(altro.status, PrintOutcome::NoTemplate);
    EXPECT_FALSE(fs::exists(s.File("ProvaCert_2014_01.pdf")));
}

// An earlier print is never written over, whether a viewer holds it or not.
TEST(PrintTemplate, EarlierPrintsHeldOrNotKeepTheirFiles) {
    Stampa s;
    // 02 exists but is closed, and 01 is created and held open by another process. The print skips
    // both and takes 03, leaving each file's content as it was.
    std::ofstream(s.File("ProvaStampa_02.pdf")) << "vecchia stampa";
    TieneAperti viewer({s.File("ProvaStampa_01.pdf")});
    PrintOutcome esito = PrintTemplate(Prova());
    ASSERT_TRUE(esito);
    EXPECT_EQ(esito.file, s.File("ProvaStampa_03.pdf"));
    EXPECT_EQ(Leggi(s.File("ProvaStampa_03.pdf")), "%PDF-1.3 begun\n%%EOF\n");
    EXPECT_EQ(Leggi(s.File("ProvaStampa_02.pdf")), "vecchia stampa");
    EXPECT_EQ(Leggi(s.File("ProvaStampa_01.pdf")), "aperto");
    // The next print of the same sheet takes the next number.
    PrintOutcome seconda = PrintTemplate(Prova());
    ASSERT_TRUE(seconda);
    EXPECT_EQ(seconda.file, s.File("ProvaStampa_04.pdf"));
    EXPECT_EQ(Leggi(s.File("ProvaStampa_03.pdf")), "%PDF-1.3 begun\n%%EOF\n");
}

// Nine earlier prints, held open or merely closed: the operator is told which files and
// where, and none of them is touched.
TEST(PrintTemplate, AllNineFilesInUse) {
    // Runs once with the nine files held open and once with them only closed; in both runs the
    // outcome must be the same.
    for (bool tenuti : {true, false}) {
        SCOPED_TRACE(tenuti ? "held open" : "closed");
        Stampa s;
        std::vector<fs::path> nove;
        for (int i = 1; i <= 9; ++i) {
            // Only i from 1 to 9 is used, so prefixing "0" gives the two-digit names 01 to 09.
            // These nine files use up every number this prefix offers here.
            nove.push_back(s.File("ProvaStampa_0" + std::to_string(i) + ".pdf"));
            std::ofstream(nove.back()) << "stampa " << i;
        }
        // optional, so the holding process exists only in the held run and ends with the
        // iteration.
        std::optional<TieneAperti> viewer;
        if (tenuti) viewer.emplace(nove);
        PrintOutcome esito = PrintTemplate(Prova());
        EXPECT_EQ(esito.status, PrintOutcome::FilesInUse);
        ASSERT_EQ(s.utente.messaggi.size(), 1u);
        EXPECT_EQ(s.utente.messaggi[0].prompt,
                  MessaggioFileNumeratiEsauriti("ProvaStampa_", ".pdf"));
        EXPECT_EQ(s.utente.messaggi[0].buttons, 64);
        EXPECT_EQ(s.utente.messaggi[0].title, "Ambrix");
        // When the numbers are used up, the writer is never called and nothing is opened.
        EXPECT_TRUE(s.writer.log->calls.empty());
        EXPECT_TRUE(s.opener.aperti.empty());
        for (int i = 1; i <= 9; ++i)
            EXPECT_EQ(Leggi(nove[static_cast<size_t>(i - 1)]), "stampa " + std::to_string(i));
    }
}

// Zero rows and two rows for the key both give NoTemplate. The message differs: the second states
// the count.
TEST(PrintTemplate, TemplateRowsThatAreNotExactlyOne) {
    struct Caso {
        const char* nome;
        int righe;
        const char* messaggio;
    };
    const Caso casi[] = {
        {"None", 0, "Modello di stampa \"ProvaVaria\" non trovato nel database."},
        {"Two", 2, "Modello di stampa \"ProvaVaria\" presente 2 volte nel database."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Stampa s;
        // Inserts the same small workbook c.righe times under one key.
        for (int i = 0; i < c.righe; ++i) Modello("ProvaVaria", kPiccolo);
        PrintOutcome esito = PrintTemplate({"ProvaVaria", std::nullopt, "ProvaVaria_", {}});
        EXPECT_EQ(esito.status, PrintOutcome::NoTemplate);
        ASSERT_EQ(s.utente.messaggi.size(), 1u);
        EXPECT_EQ(s.utente.messaggi[0].prompt, c.messaggio);
        EXPECT_EQ(s.utente.messaggi[0].title, "Ambrix");
        // No empty numbered file is left behind.
        EXPECT_FALSE(fs::exists(s.File("ProvaVaria_01.pdf")));
        EXPECT_TRUE(s.opener.aperti.empty());
    }
}

TEST(PrintTemplate, StoredTextIsDecodedAndCutBeforeParsing) {
    Stampa s;
    // A byte-order mark and a wrapper before the declaration, markup after the workbook.
    Modello("ProvaTaglio", "\xEF\xBB\xBFintestazione<x>" + kPiccolo + "\r\n<Workbook><Row>coda");
    ASSERT_TRUE(PrintTemplate(
        {"ProvaTaglio", std::nullopt, "ProvaTaglio_", {{"%VALORE%", "Città è € 5"}}}));
    // The non-ASCII value reaches the writer unchanged, which shows the stored bytes were decoded
    // before the value was filled.
    EXPECT_EQ(Testi(*s.writer.log), std::vector<std::string>{"Città è € 5"});
}

TEST(PrintTemplate, DamagedTemplateIsReportedAndWritesNothing) {
    // The three texts are cases where CutTemplate finds no workbook: no declaration, no end tag,
    // or empty text. Each is reported with the same message.
    for (const std::string& testo :
         {std::string("<Workbook></Workbook>"), std::string("<?xml version=\"1.0\"?><Workbook>"),
          std::string("")}) {
        SCOPED_TRACE(testo);
        Stampa s;
        Modello("ProvaRotto", testo);
        PrintOutcome esito = PrintTemplate({"ProvaRotto", std::nullopt, "ProvaRotto_", {}});
        EXPECT_EQ(esito.status, PrintOutcome::Damaged);
        ASSERT_EQ(s.utente.messaggi.size(), 1u);
        EXPECT_EQ(s.utente.messaggi[0].prompt,
                  "Il modello di stampa \"ProvaRotto\" è danneggiato: non contiene un foglio di "
                  "lavoro.");
        EXPECT_FALSE(fs::exists(s.File("ProvaRotto_01.pdf")));
        // Nothing reaches the writer, so no file is begun.
        EXPECT_TRUE(s.writer.log->calls.empty());
    }
}

TEST(PrintTemplate, FailedRenderingIsReportedAndLeavesNoFile) {
    struct Caso {
        const char* nome;
        std::string testo;
        std::string failAt;
        const char* motivo;
        std::int32_t lingua = kItaliano;
    };
    // Declares one row but holds two, so the second row lies outside the table and is reported as
    // "riga 2 di 1".
    const std::string righeOltre =
        "<?xml version=\"1.0\"?><Workbook><Worksheet><Table ss:ExpandedColumnCount=\"1\" "
        "ss:ExpandedRowCount=\"1\"><Row><Cell/></Row><Row><Cell/></Row></Table></Worksheet>"
        "</Workbook>";
    // The German writer case expects a German caption, while the writer's own reason keeps its
    // words.
    const Caso casi[] = {
        {"RowBeyondTheTable", righeOltre, "", "riga 2 di 1"},
        {"WriterFault", kPiccolo, "DrawTextBox", "errore del writer in DrawTextBox"},
        {"NoTable", "<?xml version=\"1.0\"?><Workbook></Workbook>", "", "non contiene una tabella"},
        {"WriterFault, German", kPiccolo, "DrawTextBox", "errore del writer in DrawTextBox",
         kTedesco},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Stampa s;
        const auto lingua = gblLingua;
        gblLingua = c.lingua;
        // An empty failAt lets the writer succeed, so the failure must come from the template
        // itself.
        s.writer.log->failAt = c.failAt;
        // An older print under the first number, not open anywhere.
        std::ofstream(s.File("ProvaGuasto_01.pdf")) << "vecchia stampa";
        Modello("ProvaGuasto", c.testo);
        PrintOutcome esito = PrintTemplate({"ProvaGuasto", std::nullopt, "ProvaGuasto_", {}});
        gblLingua = lingua;
        EXPECT_EQ(esito.status, PrintOutcome::Failed);
        ASSERT_EQ(s.utente.messaggi.size(), 1u);
        const char* didascalia = c.lingua == kTedesco
                                     ? "Die PDF-Datei kann nicht erstellt werden.\n"
                                     : "Impossibile creare il file PDF.\n";
        // rfind with position 0 matches only at the start, so this checks that the caption begins
        // the prompt.
        EXPECT_EQ(s.utente.messaggi[0].prompt.rfind(didascalia, 0), 0u)
            << s.utente.messaggi[0].prompt;
        EXPECT_NE(s.utente.messaggi[0].prompt.find(c.motivo), std::string::npos)
            << s.utente.messaggi[0].prompt;
        EXPECT_EQ(s.utente.messaggi[0].buttons, 16);
        EXPECT_TRUE(s.opener.aperti.empty());
        // The print went to a number of its own: a file it had begun is removed, and the
        // earlier print is left as it was.
        if (!s.writer.log->file.empty())
            EXPECT_EQ(s.writer.log->file, s.File("ProvaGuasto_02.pdf"));
        EXPECT_FALSE(fs::exists(s.File("ProvaGuasto_02.pdf")));
        EXPECT_EQ(Leggi(s.File("ProvaGuasto_01.pdf")), "vecchia stampa");
    }
}

// A print that fails says why under its caption: the archive's error in the office's words,
// as the archive's reason is worded everywhere; the writer's own error as itself, never as the
// archive's.
TEST(PrintTemplate, AFailureIsToldByItsCause) {
    // When the archive is held, the reason is the archive's message in the office language. When
    // the writer fails, its reason is kept as written, even in a German office.
    const struct {
        const char* caso;
        bool archivioOccupato;  // else the writer fails
        std::int32_t lingua;
        const char* messaggio;
    } casi[] = {
        {"the archive held by another program", true, kItaliano,
         "Impossibile creare il file PDF.\nIl file Zelvo.mdb è occupato da un altro programma."},
        {"the archive held by another program, German office", true, kTedesco,
         "Die PDF-Datei kann nicht erstellt werden.\nDie Datei Zelvo.mdb wird gerade von einem "
         "anderen Programm verwendet."},
        {"the writer", false, kItaliano,
         "Impossibile creare il file PDF.\nerrore del writer in DrawTextBox"},
        {"the writer, German office", false, kTedesco,
         "Die PDF-Datei kann nicht erstellt werden.\nerrore del writer in DrawTextBox"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Stampa s;
        Modello("ProvaCausa", kPiccolo);
        if (!c.archivioOccupato) s.writer.log->failAt = "DrawTextBox";
        const auto lingua = gblLingua;
        gblLingua = c.lingua;
        PrintOutcome esito;
        {
            std::optional<ArchivioOccupato> altro;
            if (c.archivioOccupato) altro.emplace(ArchivioOccupato::kIntero);
            esito = PrintTemplate({"ProvaCausa", std::nullopt, "ProvaCausa_", {}});
        }
        gblLingua = lingua;
        EXPECT_EQ(esito.status, PrintOutcome::Failed);
        ASSERT_EQ(s.utente.messaggi.size(), 1u);
        EXPECT_EQ(s.utente.messaggi[0].prompt, c.messaggio);
        EXPECT_FALSE(fs::exists(s.File("ProvaCausa_01.pdf")));
    }
}

TEST(PrintTemplate, WithoutAWriterThePrintIsReported) {
    ProgrammaDiProva programma;
    ScriptedInteraction utente;
    RecordingOpener opener;
    // A factory that returns no writer must still give Failed with a single message. The factory
    // is reset before the assertions so an aborted test does not leave it in place.
    SetRenderWriterFactory([] { return std::unique_ptr<RenderWriter>(); });
    PrintOutcome esito = PrintTemplate(Prova());
    SetRenderWriterFactory({});
    EXPECT_EQ(esito.status, PrintOutcome::Failed);
    ASSERT_EQ(utente.messaggi.size(), 1u);
    EXPECT_FALSE(fs::exists(programma.Path() / "ProvaStampa_01.pdf"));
}

// A print that no program opens (xdg-open ends with an error once it has looked for a PDF
// viewer) says where the file is.
TEST(StartUpPDF, APrintNoProgramOpensSaysWhereItIs) {
    ProgrammaDiProva programma;
    RecordingWriterFactory writer;
    RecordingOpener opener;
    ScriptedInteraction utente;
    // The workbook text is passed directly, with no folder, so the file lands in the program
    // folder under the given name.
    const fs::path scritto = StartUpPDF(kPiccolo, "", "Stampa_01.pdf");
    ASSERT_EQ(opener.aperti, std::vector<fs::path>{scritto});
    EXPECT_TRUE(utente.messaggi.empty());
    // The failure reaches StartUpPDF only through this call, so the message appears now and not
    // during StartUpPDF. The written file stays on disk.
    opener.FallisceDopo(0);
    ASSERT_EQ(utente.messaggi.size(), 1u);
    EXPECT_EQ(utente.messaggi[0].prompt,
              "Il file " + (programma.Path() / "Stampa_01.pdf").string() +
                  " è stato scritto, ma non è stato possibile aprirlo: aprirlo dalla cartella "
                  "del programma.");
    EXPECT_TRUE(fs::exists(scritto));
}

TEST(StartUpPDF, FolderAndFileNameDefaults) {
    struct Caso {
        const char* nome;
        std::string cartella;
        std::string file;
        std::string atteso;  // relative to the program folder, or under "altra"
    };
    // A blank folder means the program folder, and an empty name gives "prova.pdf". The name is
    // trimmed, and a folder that ends with a separator must not give "//".
    const Caso casi[] = {
        {"BlankBoth", " ", "", "prova.pdf"},
        {"TrimmedName", "", "  Nome_01.pdf ", "Nome_01.pdf"},
        {"FolderWithTrailingSeparator", "altra/", "a.pdf", "altra/a.pdf"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ProgrammaDiProva programma;
        RecordingWriterFactory writer;
        RecordingOpener opener;
        fs::create_directory(programma.Path() / "altra");
        // Only the "altra/" case is turned into an absolute path under the program folder; the
        // other folders are passed as written.
        std::string cartella =
            c.cartella == "altra/" ? (programma.Path() / "altra/").string() : c.cartella;
        fs::path scritto = StartUpPDF(kPiccolo, cartella, c.file);
        // Both sides are normalized so the comparison ignores how the separators were joined; the
        // next check catches a doubled separator in the path itself.
        EXPECT_EQ(scritto.lexically_normal(), (programma.Path() / c.atteso).lexically_normal());
        EXPECT_EQ(scritto.string().find("//"), std::string::npos);
        EXPECT_TRUE(fs::exists(scritto));
        EXPECT_EQ(opener.aperti, std::vector<fs::path>{scritto});
    }
}
