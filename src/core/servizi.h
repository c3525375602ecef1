#pragma once
// The shared database object and the small services every part of the program uses:
// the program folder, opening and closing the connection, rounding, SQL quoting and the
// pension-type check.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "db/database.h"
#include "db/recordset.h"

namespace ambrix {

// The program folder: AMBRIX_HOME when set, otherwise the folder of the executable.
// The database, its key file and every output file live there.
std::filesystem::path CartellaProgramma();
// Fixes the program folder (the application at start, tests); an empty path undoes it.
void ImpostaCartellaProgramma(const std::filesystem::path& cartella);

// The connection and the five table recordsets, created on first use.
struct OggettoDataBase {
    db::Connection Connessione;
    db::Recordset rsTabella_Anagrafe{"Tabella_Anagrafe"};
    db::Recordset rsTabella_Comuni{"Tabella_Comuni"};
    db::Recordset rsTabella_Cmb_Assegno{"Tabella_Cmb_Assegno"};
    db::Recordset rsT_MODELLI{"T_MODELLI"};
    db::Recordset rsT_IMMAGINI{"T_IMMAGINI"};
};
OggettoDataBase& DataBase();

// The program's hold on its folder (db/lock.h): true when this process holds the lock of
// the program folder, taken here when needed (a lock held on another folder is let go);
// false after a message when another copy of the program or the database tool holds it, or
// when the lock file cannot be made. Then nothing in the folder may be touched. Held until
// LasciaCartellaProgramma or the end of the process.
//
// A program folder this process may not write (a protected folder, a read-only disk) is
// opened read-only, as before there was a lock: the lock is taken on the lock file when it
// exists (opened for reading), and without it otherwise; the archive is then opened
// read-only (DataBaseConetti) and nothing may be saved (RifiutaSeSolaLettura).
bool BloccaCartellaProgramma();
void LasciaCartellaProgramma();

// Whether this process may write a file or folder: access(2) with W_OK, which a read-only
// file system refuses even to root. Tests replace it to stand for a folder that cannot be
// written (as root every folder can); an empty function puts the real one back.
using ProvaScrittura = std::function<bool(const std::filesystem::path&)>;
void ImpostaProvaScrittura(ProvaScrittura prova);

// True when the archive is open read-only for this run; MotivoSolaLettura says why (the
// folder or the file that cannot be written, in the language in force), empty otherwise.
bool ArchivioSolaLettura();
std::string MotivoSolaLettura();
// Called by every action that saves: when the archive is read-only it tells the user so
// and that nothing was changed, and gives true (the action stops); false otherwise.
bool RifiutaSeSolaLettura();

// What went wrong with a database file, as a sentence for the user in the language in force:
// a wrong or missing key (naming Zelvo.key and AMBRIX_DB_PASSWORD), an empty or damaged file,
// a full disk, a file that cannot be written or opened, one another program holds. Any other
// error gets a general sentence, with the database's own description and number only as a
// detail in brackets; so do the database layer's own numbers, whose descriptions are Italian.
std::string CausaErroreDatabase(const db::DbError& errore, const std::filesystem::path& file);
// The same for any error met while working on the file: a database error as above, the
// program's own error (core/errore_programma.h) as itself, its number and its description in
// the language in force; any other failure of the program as a general sentence with its own
// text in brackets.
std::string CausaErroreDatabase(const std::exception& errore, const std::filesystem::path& file);
// The same for an error met while working on the program's archive: the shared connection's
// file, or Zelvo.mdb in the program folder before it was first opened.
std::string CausaErroreArchivio(const std::exception& errore);
// What stood in the way of an act on the archive, for the advice after its reason: another
// program holding the file, or a full disk, pass, and the act can be made again; any other
// cause (a damaged file, a wrong key, a file that cannot be written) says itself what to do.
enum class OstacoloArchivio { Occupato, DiscoPieno, Altro };
OstacoloArchivio Ostacolo(const std::exception& errore);
// Where the archive is only one of the things that may fail (a calculation, a print): an
// archive error worded by CausaErroreArchivio, any other in its own words (the program's own
// error as its number and description in the language in force).
std::string MotivoErrore(const std::exception& errore);

// Why the archive could not be opened or checked, for what the operator is to do about it:
// only a missing archive is made anew; one that another program holds is waited for; a
// damaged one (or no database at all) is restored from the backup copy; one whose key is
// wrong or missing gets its key back; any other cause (permissions, the disk) is resolved as
// the message before says.
enum class CausaArchivio { Nessuna, Mancante, Occupato, Danneggiato, Chiave, Altra };
// Decided from whether the file is there and the error met on it (CausaErroreDatabase tells
// the same error apart the same way): the archive that is not there is missing whatever the
// error; a file of no database's size (empty, or not a whole number of pages) is no archive.
CausaArchivio DecidiCausaArchivio(const std::exception& errore,
                                  const std::filesystem::path& archivio);
// The cause of the last failure of DataBaseConetti or ControllaDataBase, decided where the
// error was met; Nessuna after they succeed.
CausaArchivio CausaArchivioNonAperto();
// What the operator does about it, in the language in force: the program folder and, for a
// missing archive, how to prepare one; for any other cause never that.
std::string SpiegaArchivioNonAperto(CausaArchivio causa, const std::filesystem::path& cartella);

// Opens Connessione on Zelvo.mdb in the program folder and, unless `controlla` is false,
// checks it (ControllaDataBase): read-only when the folder or the file cannot be written.
// The key taken from AMBRIX_DB_PASSWORD is wiped once the archive is open (or could not
// be). 1, or -1 after showing "Errore DataBaseConetti: " with the error number, a blank and
// the cause (CausaErroreDatabase); a key file that cannot be used is told in its own words.
int DataBaseConetti(bool controlla = true);
// Checks the open Connessione (PRAGMA quick_check, which reads the whole file): 1, or -1
// after the message of DataBaseConetti. A damaged archive is not left open: nothing may be
// saved on it. An archive opened read-only is then told, with the reason, in one message.
// The start runs it once its window is shown.
int ControllaDataBase();
// Closes Connessione (and the table recordsets): 1, or -1 without a message.
int DataBaseDisconetti();

// Rounding of every calculation. Mode 1 truncates toward zero at the given decimals;
// mode 4 adds five units of the next decimal and then truncates (half up for positive
// values; a negative value moves toward zero: -10.234 gives -10.22); any other mode gives
// the value unchanged. It works on the decimal value the double stands for, taken to 15
// significant digits, so that 0.29 truncated to two decimals stays 0.29.
double Arrotonda(double valore, int decimali, int modo);

// Doubles every apostrophe, for a text between apostrophes.
std::string RaddoppiaApici(std::string_view testo);

// 1 for the pension types 1 to 4, else 0.
int TipoPensioneValido(int tipo);

// True when a reference is not set.
template <class T>
bool IsNothing(const T* p) {
    return p == nullptr;
}
template <class T>
bool IsNothing(const std::shared_ptr<T>& p) {
    return p == nullptr;
}
template <class T>
bool IsNothing(const std::unique_ptr<T>& p) {
    return p == nullptr;
}

}  // namespace ambrix
