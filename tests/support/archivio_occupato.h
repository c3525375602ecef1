#pragma once
// Another program at work on the archive file, as an office meets it: one that holds the
// file for writing (a save cannot begin) or one that is reading it (a save cannot commit).
// The program's connection waits for it only briefly while this lasts, as for a moment's
// read, and then gives up; its usual wait comes back at the end.

#include <string>

#include "core/lingua.h"
#include "core/servizi.h"
#include "db/database.h"
#include "db/password.h"

namespace ambrix::test {

class ArchivioOccupato {
public:
    enum Presa { kScrive, kLegge };
    explicit ArchivioOccupato(Presa presa) {
        db::Connection& c = DataBase().Connessione;
        c.QueryValue("PRAGMA busy_timeout = 100");
        altra_.Open(c.File(), db::DatabasePassword(c.File().parent_path()));
        if (presa == kScrive) {
            altra_.Begin();
        } else {
            // A read inside a transaction keeps the file shared until it ends.
            altra_.Execute("BEGIN");
            altra_.QueryValue("SELECT COUNT(*) FROM Tabella_Anagrafe");
        }
    }
    ~ArchivioOccupato() {
        altra_.Rollback();
        altra_.Close();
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
