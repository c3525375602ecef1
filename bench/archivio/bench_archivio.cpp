// How fast the archive window's steps are on an office's whole archive: opening it, a
// surname prefix search, a step to the next row and the order by name, on a generated
// archive of 100,000 persons. Prints the median and the worst of several runs of each.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/recordset.h"
#include "tools/archivio_dati.h"

namespace fs = std::filesystem;
using namespace ambrix;

namespace {

// Number of rows inserted into Tabella_Anagrafe. It is also the count printed in the header line.
constexpr int kPersone = 100000;
// Number of timed runs of each step. With 15 runs, the median Misura prints is tempi[7], the
// eighth fastest.
constexpr int kGiri = 15;

// Joins `quante` syllables, each picked as rng() modulo the 27 table entries. "NE" and "CO" appear
// twice, so they come out twice as often as the others. For example, picks of "RO" then "SSI" give
// "ROSSI".
std::string Sillabe(std::mt19937& rng, int quante) {
    static const char* sillabe[] = {"RO", "SSI", "BIAN", "CHI", "VER", "DI", "FER", "RA", "RI",
                                    "CO", "LO", "MBAR", "DO", "MA", "RIN", "GAL", "LI", "NE",
                                    "TTI", "PE", "SCA", "BE", "NE", "DET", "TO", "GRE", "CO"};
    std::string s;
    for (int i = 0; i < quante; ++i) s += sillabe[rng() % std::size(sillabe)];
    return s;
}

// Runs prima untimed and then passo timed, kGiri times, and prints the median and the worst in
// milliseconds. Only the median is checked against limiteMs; the worst run is printed but never
// compared.
void Misura(const char* nome, const std::function<void()>& prima,
            const std::function<void()>& passo, double limiteMs) {
    std::vector<double> tempi;
    for (int i = 0; i < kGiri; ++i) {
        prima();
        const auto t0 = std::chrono::steady_clock::now();
        passo();
        const auto t1 = std::chrono::steady_clock::now();
        tempi.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    // After sorting, the median sits at index size/2 and the worst at the back.
    std::sort(tempi.begin(), tempi.end());
    std::printf("%-34s median %8.2f ms   worst %8.2f ms   limit %5.0f ms  %s\n", nome,
                tempi[tempi.size() / 2], tempi.back(), limiteMs,
                tempi[tempi.size() / 2] <= limiteMs ? "ok" : "TOO SLOW");
}

}  // namespace

int main() {
    // The folder has a fixed name. remove_all clears anything already there, so Mode::Create
    // starts on a new file.
    const fs::path cartella = fs::temp_directory_path() / "ambrix-bench-archivio";
    fs::remove_all(cartella);
    fs::create_directories(cartella);
    db::Connection conn;
    // Encrypted, as an office's archive is: the key is a throwaway of this run.
    conn.Open(cartella / "Zelvo.mdb", "bench-archivio", db::Connection::Mode::Create);
    // The whole schema script is read into one string and run in one ExecuteScript call before any
    // insert.
    std::ifstream schema(fs::path(AMBRIX_DATA_DIR) / "schema" / "01_schema.sql");
    conn.ExecuteScript(std::string(std::istreambuf_iterator<char>(schema), {}));

    // A fixed seed produces the same archive on every run, so timings from different runs compare.
    std::mt19937 rng(2013);
    {
        // All kPersone inserts share one transaction, committed only after the loop.
        db::Transaction t(conn);
        for (int i = 0; i < kPersone; ++i) {
            // Surnames have 2 or 3 syllables and first names have 2.
            const std::string cognome = Sillabe(rng, 2 + static_cast<int>(rng() % 2));
            const std::string nome = Sillabe(rng, 2);
            // The fiscal-code value is the first three letters of surname and name plus a fixed
            // tail. The street name is another 3 syllables.
            conn.Execute(
                "INSERT INTO Tabella_Anagrafe (Cognome, Nome, Sesso, CodiceFiscale, Telefono, "
                "Comune, Cap, TipoVia, NomeVia, NumeroCivico, Iscrizione) "
                "VALUES (?, ?, 'M', ?, '0471 000000', 'BOLZANO', '39100', 'VIA', ?, '1', "
                "'Iscritto')",
                {cognome, nome, cognome.substr(0, 3) + nome.substr(0, 3) + "50A01A952X",
                 Sillabe(rng, 3)});
        }
        t.Commit();
    }
    std::printf("Archive of %d persons, %d runs each\n", kPersone, kGiri);

    // The browser works over this shared recordset. The setup lambdas close it directly.
    db::Recordset rs("Tabella_Anagrafe");
    ArchivioBrowser b(conn, rs);
    // No setup is used for the next-row step, so each of the runs steps on from where the previous
    // one stopped.
    const auto nulla = [] {};
    // Closing before each run makes every timed Carica reopen the recordset instead of reusing an
    // open one.
    Misura("open the archive", [&] { rs.Close(); }, [&] {
        b.Carica("");
        b.Aggiorna(false);
    }, 100);
    // The same timing, but with a non-empty argument to Carica.
    Misura("open on a person (Params)", [&] { rs.Close(); }, [&] {
        b.Carica("77777");
        b.Aggiorna(false);
    }, 100);
    // Before each timed search, untimed, Ricerca is called with false and empty fields.
    Misura("surname prefix search", [&] { b.Ricerca(false, "", "", ""); }, [&] {
        b.Ricerca(true, "ROSSI", "", "");
        b.Aggiorna(false);
    }, 20);
    // Conta is read after the last search run, so it counts that search's result.
    std::printf("  (the search finds %ld persons)\n", b.Conta());
    // The 15 Avanti calls move on from the row left by the search step before.
    Misura("next row", nulla, [&] {
        b.Avanti();
        b.Aggiorna(false);
    }, 100);
    Misura("order by name", [&] { b.Ricerca(false, "", "", ""); }, [&] {
        b.Ordina("Nome");
        b.Aggiorna(false);
    }, 100);
    // The recordset is closed before the connection, and the folder is removed only once both are
    // closed.
    rs.Close();
    conn.Close();
    fs::remove_all(cartella);
    return 0;
}
