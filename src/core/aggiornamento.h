#pragma once
// Carrying a user's archive over into a new release's database. A release ships its
// database as "Zelvo_New.mdb" (new schema, fresh reference data); at the next start the
// five archive tables of that file are emptied and filled from the user's "Zelvo.mdb",
// converted by the old file's schema version, and the new file takes the old one's name.

#include <filesystem>
#include <functional>
#include <string_view>

#include "core/file.h"
#include "db/build.h"
#include "db/database.h"

namespace ambrix {

// The name the user's previous database keeps after an upgrade.
inline constexpr const char* kDatabaseVecchio = db::kPreviousName;

// True when the table can be read through the connection. The name may carry a schema
// ("nuovo.T_MDB"). False for an empty name, a connection that is missing or closed, or a
// name that is not a plain table name; never a message.
bool TableExists(db::Connection* connessione, std::string_view tabella);

// The schema version of a database: VersioneMDB of the row with ID 1 of the named table;
// 0 when the table does not exist, 1 when it has no such row, -1 on failure.
int getVersioneMDB(db::Connection* connessione, std::string_view tabella);

// Moves the archive of Zelvo.mdb in the program folder into Zelvo_New.mdb (both opened
// with the installation's key): true when it has been copied. A failure is reported with
// "Impossibile importare i dati ", the step under way and, on a line of its own, the cause
// (CausaErroreDatabase: wrong or missing key, damaged file, full disk, ...), and leaves the
// upgrade file as it was; an unknown schema version copies nothing and gives false without
// a message.
bool ImportaDati();

// The upgrade at start. It first takes the program folder's lock (BloccaCartellaProgramma):
// with another copy of the program or the database tool at work it touches nothing. Then
// nothing to do without Zelvo_New.mdb. Otherwise the archive is copied into it (when there
// is one), the copy is checked (PRAGMA quick_check, and every person of the archive with
// every row of their data, compared by ID and digest, and the office settings), the old file is
// kept as Zelvo_Old.mdb and the new file becomes Zelvo.mdb; "Ho aggiornato il Database"
// reports success. The order of the steps keeps the archive whole under a name the next
// start recognises at every instant, and a start after a kill at any step completes the
// upgrade (aggiornamento.cpp). Every failure is reported and gives false: the program must
// then end. An archive that another process holds open is neither moved nor replaced; an
// empty (0-byte) Zelvo.mdb is not an archive and stops the start without touching a file.
bool AggiornaDatabaseAllAvvio(const Pausa& pausa = PausaReale);

// The steps of the upgrade, for the tests that stop it after each as a kill would.
enum PassoAggiornamento : int {
    kPassoAllegato = 1,     // the archive open, the upgrade file attached, nothing changed
    kPassoCopiato = 2,      // the archive copied, not yet committed
    kPassoConfermato = 3,   // the copy committed
    kPassoVerificato = 4,   // the copy checked
    kPassoCollegato = 5,    // Zelvo.mdb has a second name (or, without links, is Zelvo_Old.mdb)
    kPassoConservato = 6,   // the second name has become Zelvo_Old.mdb
    kPassoSostituito = 7,   // Zelvo_New.mdb has become Zelvo.mdb
    kPassoFinito = 8,
};
struct ProvaAggiornamento {
    // Called after each step; the connection is given while it is open (steps 1 and 2).
    std::function<void(int passo, db::Connection* connessione)> dopoPasso;
    // As on a file system without hard links.
    bool senzaLink = false;
};
// For the tests only; an empty ProvaAggiornamento undoes it.
void ImpostaProvaAggiornamento(ProvaAggiornamento prova);

}  // namespace ambrix
