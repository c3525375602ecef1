#pragma once
// Carrying a user's archive over into a new release's database. A release ships its
// database as "Zelvo_New.mdb" (new schema, fresh reference data); at the next start the
// five archive tables of that file are emptied and filled from the user's "Zelvo.mdb",
// converted by the old file's schema version, and the new file takes the old one's name.

#include <filesystem>
#include <string_view>

#include "core/file.h"
#include "db/database.h"

namespace ambrix {

// The name the user's previous database keeps after an upgrade.
inline constexpr const char* kDatabaseVecchio = "Zelvo_Old.mdb";

// True when the table can be read through the connection. The name may carry a schema
// ("nuovo.T_MDB"). False for an empty name, a connection that is missing or closed, or a
// name that is not a plain table name; never a message.
bool TableExists(db::Connection* connessione, std::string_view tabella);

// The schema version of a database: VersioneMDB of the row with ID 1 of the named table;
// 0 when the table does not exist, 1 when it has no such row, -1 on failure.
int getVersioneMDB(db::Connection* connessione, std::string_view tabella);

// Moves the archive of Zelvo.mdb in the program folder into Zelvo_New.mdb (both opened
// with the installation's key): true when it has been copied. A failure is reported with
// "Impossibile importare i dati " and the step under way, and leaves the upgrade file as
// it was; an unknown schema version copies nothing and gives false without a message.
bool ImportaDati();

// The upgrade at start: nothing to do without Zelvo_New.mdb. Otherwise the archive is
// copied into it (when there is one), the old file is kept as Zelvo_Old.mdb and the new
// file becomes Zelvo.mdb; "Ho aggiornato il Database" reports success. Every failure is
// reported and gives false: the program must then end. An archive that another running
// copy of the program holds open is neither moved nor replaced.
bool AggiornaDatabaseAllAvvio(const Pausa& pausa = PausaReale);

}  // namespace ambrix
