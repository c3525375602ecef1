/*
 * Helpers the print tests share. One finds a shipped list's widest name; another fills a stored
 * template. A fixed set of hard names comes with their municipalities, written into the test
 * database. pdftotext output is read with its blanks removed. A PDF's text objects are compared
 * byte for byte with an expected file under tests/data/pdf. Before the comparison, the PDF is cut
 * down to its font, form and page-content objects, so dates and pictures cannot change the result.
 * Setting AMBRIX_RIFAI_ATTESI writes the expected file instead of comparing.
 */
#include "support/elenchi_prova.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/servizi.h"
#include "db/database.h"
#include "pdf/pdf_check.h"
#include "render/modello.h"
#include "render/text_fit.h"

namespace ambrix::test {

std::string PiuLargoDellElenco(const std::string& tabella, double corpo) {
    std::ifstream in(std::filesystem::path(AMBRIX_DATA_DIR) / "tables" / (tabella + ".csv"));
    std::string riga, largo;
    double massimo = 0;
    bool intestazione = true;
    // Blank lines and lines starting with '#' are skipped, and the first remaining line is taken
    // as the header. A file that cannot be opened gives an empty result.
    while (std::getline(in, riga)) {
        if (riga.empty() || riga[0] == '#') continue;
        if (intestazione) {
            intestazione = false;
            continue;
        }
        const std::size_t a = riga.find(',');
        std::size_t b = riga.find(',', a + 1);
        // The name is the second field: between the first and second comma, or to the end of the
        // line when there is no second comma. For example, "A952,BOLZANO,BZ" gives "BOLZANO".
        std::string nome = riga.substr(a + 1, b == std::string::npos ? b : b - a - 1);
        if (!nome.empty() && nome.front() == '"') {  // a name with a comma in quotes
            // A quoted field ends at a quote followed by a comma, searched from after the opening
            // quote, so x,"A, B",y gives A, B.
            b = riga.find("\",", a + 2);
            nome = riga.substr(a + 2, b - a - 2);
        }
        const double w = MeasureText(nome, "Arial", true, corpo, 1000).Widest;
        // Only a strictly wider name replaces the current one, so on a tie the first in the file
        // wins.
        if (w > massimo) massimo = w, largo = nome;
    }
    return largo;
}

std::string ModelloRiempito(const std::string& modello, int anno,
                            const std::vector<std::pair<std::string, std::string>>& valori) {
    const std::filesystem::path cartella = std::filesystem::path(AMBRIX_DATA_DIR) / "templates";
    // Year 0 reads data/templates/<modello>.xml; 2013 reads data/templates/2013/<modello>.xml.
    const std::filesystem::path file =
        (anno ? cartella / std::to_string(anno) : cartella) / (modello + ".xml");
    // CutTemplate gives no value when the bytes hold no workbook; then the test fails and an empty
    // string comes back.
    std::optional<std::string> testo = CutTemplate(pdf::ReadBytes(file));
    if (!testo) {
        ADD_FAILURE() << file << " holds no workbook";
        return {};
    }
    for (const auto& [nome, valore] : valori) ReplacePlaceholder(*testo, nome, valore);
    return *testo;
}

}  // namespace ambrix::test

namespace ambrix::test {

const std::vector<NomeDaStampare>& NomiDaStampare() {
    static const std::vector<NomeDaStampare> nomi = {
        {"Windows-1252 only", "MÜLLER-D'ANNUNZIO", "JOSÉ FRANÇOIS ŒDIPE", "A952", "BOLZANO", "BZ",
         "certificato_1252.txt"},
        {"Slovene letters in Savogna d'Isonzo", "ČERNIGOJ", "ŽIVA", "I479",
         "SAVOGNA D'ISONZO-SOVODNJE OB SOČI", "GO", ""},
        {"Romanian letters", "ȘTEFĂNESCU", "CONSTANȚA", "D969", "GENOVA", "GE", ""},
        {"43 letters and 30 joined by hyphens", "SCHWARZENBERGER-WOLKENSTEIN-TRAUTMANNSDORFF",
         "MARIAGRAZIA-ADDOLORATA-ROSALIA", "A952", "BOLZANO", "BZ", ""},
        {"53 letters joined by an apostrophe and hyphens",
         "DELL'ORTO-SCHWARZENBERGER-WOLKENSTEIN-TRAUTMANNSDORFF", "ŽIVA", "I479",
         "SAVOGNA D'ISONZO-SOVODNJE OB SOČI", "GO", ""},
    };
    return nomi;
}

void RegistraComuni() {
    db::Connection& c = DataBase().Connessione;
    // INSERT OR IGNORE leaves a province or municipality the fixture already has as it is, so the
    // call can be repeated. Gorizia is the province of the Slovene case, I479.
    c.Execute(
        "INSERT OR IGNORE INTO Tabella_Province (ID_Provincia, Nome, Regione) "
        "VALUES ('GO', 'Gorizia', 'Friuli-Venezia Giulia')");
    // Every surtax rate, exemption and band column written is 0.
    for (const NomeDaStampare& n : NomiDaStampare())
        c.Execute(
            "INSERT OR IGNORE INTO Tabella_Comuni (ID_Comune, Nome, ID_Provincia, "
            "MultiAliquota, Aliquota2011, EsenzioneAliquota2011, EsenzioneFascia2011, "
            "Aliquota2012, EsenzioneAliquota2012, EsenzioneFascia2012, Aliquota2012a, "
            "EsenzioneAliquota2012a, EsenzioneFascia2012a, Aliquota2013a, "
            "EsenzioneAliquota2013a, EsenzioneFascia2013a) "
            "VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
            {n.comune, n.nomeComune, n.provincia});
}

std::string SenzaSpazi(std::string testo) {
    // Only spaces, carriage returns, line feeds and form feeds are removed; tabs stay.
    std::erase_if(testo, [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\f'; });
    return testo;
}

std::string TestoSenzaSpazi(const std::filesystem::path& file) {
    // -raw keeps the drawing order, and "-" sends the text to stdout. A non-zero exit fails the
    // test, but the text is still returned.
    const pdf::ToolRun testo =
        pdf::RunTool({"pdftotext", "-enc", "UTF-8", "-raw", file.string(), "-"});
    EXPECT_EQ(testo.exitCode, 0) << testo.err;
    return SenzaSpazi(testo.out);
}

std::string OggettiDelTesto(const std::string& bytes) {
    // The object count comes from the last "/Size ", which is the trailer's. Without one, the
    // marker string is returned, so a comparison fails visibly.
    const std::size_t size = bytes.rfind("/Size ");
    if (size == std::string::npos) return "<no trailer>";
    const int oggetti = std::stoi(bytes.substr(size + 6));
    std::string contenuti;
    // Each "/Contents " value's first token is gathered padded with blanks: "/Contents 12 0 R"
    // adds " 12 ". The padding keeps a later search for " 1 " from matching 12.
    for (std::size_t at = bytes.find("/Contents "); at != std::string::npos;
         at = bytes.find("/Contents ", at + 1))
        contenuti += " " + bytes.substr(at + 10, bytes.find(' ', at + 10) - at - 10) + " ";
    std::string out;
    // Numbers run from 1 to Size-1, since object 0 heads the free list in PDF's cross-reference
    // table.
    for (int n = 1; n < oggetti; ++n) {
        const std::string testo = pdf::ObjectOf(bytes, n);
        const bool font = testo.find("/Type /Font") != std::string::npos;
        const bool forma = testo.find("/Subtype /Form") != std::string::npos;
        const bool pagina = contenuti.find(" " + std::to_string(n) + " ") != std::string::npos;
        if (font || forma || pagina) out += std::to_string(n) + " 0 obj\r\n" + testo;
    }
    return out;
}

void ConfrontaConAtteso(const std::filesystem::path& file, const std::string& atteso) {
    const std::filesystem::path percorso =
        std::filesystem::path(AMBRIX_TEST_DATA_DIR) / "pdf" / atteso;
    const std::string oggetti = OggettiDelTesto(pdf::ReadBytes(file));
    // Any value of the variable, even an empty one, makes this run write the expected file and
    // skip the comparison.
    if (std::getenv("AMBRIX_RIFAI_ATTESI")) {
        pdf::WriteBytes(percorso, oggetti);
        return;
    }
    const std::string voluto = pdf::ReadBytes(percorso);
    if (oggetti == voluto) return;
    std::size_t i = 0;
    while (i < oggetti.size() && i < voluto.size() && oggetti[i] == voluto[i]) ++i;
    ADD_FAILURE() << atteso << " differs at byte " << i << ": written \""
                  << pdf::Cut(oggetti.substr(i > 80 ? i - 80 : 0, 200)) << "\", expected \""
                  << pdf::Cut(voluto.substr(i > 80 ? i - 80 : 0, 200)) << "\"";
}

}  // namespace ambrix::test
