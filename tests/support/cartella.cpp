/*
 * Helpers for program folders. A temporary folder is removed with its content, and an environment
 * variable is restored at the end. The test database and the shipped one are built into such a
 * folder, which is then made the program folder and connected. ProgrammaDiProva and
 * ProgrammaSpedito keep that order: build, point the program at the folder, connect. Their
 * destructors disconnect and clear the folder before the member folder is removed. ComuneDiProva
 * needs the database connected.
 */
#include "support/cartella.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/servizi.h"
#include "db/build.h"
#include "db/database.h"
#include "render/documenti.h"

namespace ambrix::test {

namespace fs = std::filesystem;

CartellaTemporanea::CartellaTemporanea() {
    std::string modello = (fs::temp_directory_path() / "ambrix-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place with a unique suffix and creates the folder, so it
    // needs a writable string rather than a path.
    if (!::mkdtemp(modello.data())) throw std::runtime_error("mkdtemp non riuscito");
    path_ = modello;
}

CartellaTemporanea::~CartellaTemporanea() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    fs::remove_all(path_, ec);
}

std::string LeggiFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

VariabileAmbiente::VariabileAmbiente(std::string nome, std::optional<std::string> valore)
    : nome_(std::move(nome)) {
    // Any earlier value is kept for the destructor to put back; a variable that was unset is unset
    // again at the end.
    if (const char* v = std::getenv(nome_.c_str())) vecchio_ = v;
    if (valore)
        ::setenv(nome_.c_str(), valore->c_str(), 1);
    else
        ::unsetenv(nome_.c_str());
}

VariabileAmbiente::~VariabileAmbiente() {
    if (vecchio_)
        ::setenv(nome_.c_str(), vecchio_->c_str(), 1);
    else
        ::unsetenv(nome_.c_str());
}

void CostruisciDatabaseDiProva(const fs::path& cartella, bool documenti) {
    db::BuildOptions opt;
    opt.folder = cartella;
    // The shipped reference tables give way to the fixture's few rows, which the tests know.
    opt.sources = {db::WithoutReferenceData(AMBRIX_DATA_DIR),
                   fs::path(AMBRIX_TEST_DATA_DIR) / "fixture"};
    if (documenti) opt.renderDocument = RenderDocumentoArchiviato;
    db::BuildDatabase(opt);
}

ProgrammaDiProva::ProgrammaDiProva(bool documenti) {
    CostruisciDatabaseDiProva(cartella_.Path(), documenti);
    ImpostaCartellaProgramma(cartella_.Path());
    // Any result but 1 counts as a failed connection. The constructor throws, and the members are
    // still destroyed, so the folder is removed.
    if (DataBaseConetti() != 1) throw std::runtime_error("database di prova non aperto");
}

ProgrammaDiProva::~ProgrammaDiProva() {
    DataBaseDisconetti();
    // The program folder is cleared before the member folder is deleted, so nothing is left
    // pointing at a removed folder.
    ImpostaCartellaProgramma({});
}

void ComuneDiProva(const std::string& codice, const std::string& nome,
                   const std::string& provincia, const std::set<std::string>& mancanti) {
    std::string colonne = "ID_Comune, Nome, ID_Provincia, MultiAliquota";
    std::string segnaposti = "?, ?, ?, 0";
    db::Params valori = {codice, nome, provincia};
    auto colonna = [&](const std::string& nomeColonna, double valore) {
        // A column named in mancanti is left out of the INSERT, so this call gives it no value.
        if (mancanti.count(nomeColonna)) return;
        colonne += ", " + nomeColonna;
        segnaposti += ", ?";
        valori.push_back(valore);
    };
    // Balances of 2006 to 2012, advances of 2007 to 2013: the columns the schema has.
    for (int anno = 2006; anno <= 2013; ++anno)
        for (const char* acconto : {"", "a"}) {
            // 2006 has only a balance and 2013 only an advance, while 2007 to 2012 have both. That
            // makes 14 suffixes ("2006", "2007", "2007a" … "2013a") and 42 columns unless some are
            // named missing.
            if ((anno == 2006 && *acconto) || (anno == 2013 && !*acconto)) continue;
            const std::string a = std::to_string(anno) + acconto;
            colonna("Aliquota" + a, 0.5);
            colonna("EsenzioneAliquota" + a, 0);
            colonna("EsenzioneFascia" + a, 10000);
        }
    db::Connection& c = DataBase().Connessione;
    // Deleting first lets a code already present be registered again with other missing columns.
    c.Execute("DELETE FROM Tabella_Comuni WHERE ID_Comune = ?", {codice});
    c.Execute("INSERT INTO Tabella_Comuni (" + colonne + ") VALUES (" + segnaposti + ")", valori);
}

ProgrammaSpedito::ProgrammaSpedito(bool documenti) {
    db::BuildOptions opt;
    opt.folder = cartella_.Path();
    opt.sources = {AMBRIX_DATA_DIR};
    if (documenti) opt.renderDocument = RenderDocumentoArchiviato;
    db::BuildDatabase(opt);
    ImpostaCartellaProgramma(cartella_.Path());
    // Unlike ProgrammaDiProva, a failed connection does not throw here; Connesso reports it.
    connesso_ = DataBaseConetti() == 1;
}

ProgrammaSpedito::~ProgrammaSpedito() {
    DataBaseDisconetti();
    ImpostaCartellaProgramma({});
}

}  // namespace ambrix::test
