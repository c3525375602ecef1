#pragma once
// Another program at work on the archive file, as an office meets it: one that holds the
// file for writing (a save cannot begin), one that is reading it (a save cannot commit), or
// one that holds it whole, so that it cannot even be read (a backup tool, or a shell left
// with BEGIN EXCLUSIVE). The program's connection, when open, waits for it only briefly
// while this lasts, as for a moment's read, and then gives up; its usual wait comes back at
// the end. Before the program has opened its archive (the start), the file is named.

#include <filesystem>
#include <string>

#include "core/lingua.h"
#include "core/servizi.h"
#include "db/database.h"
#include "db/password.h"

namespace ambrix::test {

class ArchivioOccupato {
public:
    enum Presa { kScrive, kLegge, kIntero };
    explicit ArchivioOccupato(Presa presa,
                              const std::filesystem::path& file = DataBase().Connessione.File()) {
        db::Connection& c = DataBase().Connessione;
        if (c.IsOpen()) c.QueryValue("PRAGMA busy_timeout = 100");
        altra_.Open(file, db::DatabasePassword(file.parent_path()));
        if (presa == kScrive) {
            altra_.Begin();
        } else if (presa == kIntero) {
            altra_.Execute("BEGIN EXCLUSIVE");
        } else {
            // A read inside a transaction keeps the file shared until it ends.
            altra_.Execute("BEGIN");
            altra_.QueryValue("SELECT COUNT(*) FROM Tabella_Anagrafe");
        }
    }
    ~ArchivioOccupato() {
        altra_.Rollback();
        altra_.Close();
        // The program may have let its archive go meanwhile (a check that failed).
        if (DataBase().Connessione.IsOpen())
            DataBase().Connessione.QueryValue("PRAGMA busy_timeout = 5000");
    }
    ArchivioOccupato(const ArchivioOccupato&) = delete;
    ArchivioOccupato& operator=(const ArchivioOccupato&) = delete;

    // What the program says of it, in the language in force.
    static std::string Motivo() {
        return TestoInLingua(kTestoArchivioOccupato,
                             {DataBase().Connessione.File().filename().string()});
    }

private:
    db::Connection altra_;
};

}  // namespace ambrix::test
