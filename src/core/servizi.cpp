#include "core/servizi.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "core/errore_programma.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "db/build.h"
#include "db/lock.h"
#include "db/password.h"

namespace ambrix {

namespace fs = std::filesystem;

namespace {

fs::path& CartellaFissata() {
    static fs::path p;
    return p;
}

// The rounding of the original program, all in double precision: kept for the extreme
// cases (huge values, unusual decimals) that never carry money.
double ArrotondaDouble(double v, int decimali, int modo) {
    double p = std::pow(10.0, decimali);
    if (modo == 4) v = v + 5.0 / std::pow(10.0, decimali + 1);
    return std::trunc(v * p) / p;
}

db::FolderLock& BloccoCartella() {
    static db::FolderLock blocco;
    return blocco;
}

ProvaScrittura& Prova() {
    static ProvaScrittura prova;
    return prova;
}

bool Scrivibile(const fs::path& p) {
    if (Prova()) return Prova()(p);
    return ::access(p.c_str(), W_OK) == 0;
}

// Why the archive is read-only this run (a text of the string table and the folder or file
// it names, worded when it is shown, in the language then in force), and the folder that was
// decided for.
struct CausaSolaLettura {
    int testo = 0;
    fs::path percorso;
    bool empty() const { return testo == 0; }
    void clear() { *this = {}; }
    std::string Testo() const { return TestoInLingua(testo, {percorso.string()}); }
};
CausaSolaLettura& Motivo() {
    static CausaSolaLettura motivo;
    return motivo;
}
fs::path& CartellaSolaLettura() {
    static fs::path cartella;
    return cartella;
}

CausaSolaLettura MotivoCartella(const fs::path& cartella) {
    return {130, cartella};
}

CausaArchivio& UltimaCausa() {
    static CausaArchivio causa = CausaArchivio::Nessuna;
    return causa;
}

// The failure met on the archive, its cause kept for what the start says after it.
void Ricorda(const std::exception& errore, const fs::path& archivio) {
    UltimaCausa() = DecidiCausaArchivio(errore, archivio);
}

}  // namespace

fs::path CartellaProgramma() {
    if (!CartellaFissata().empty()) return CartellaFissata();
    if (const char* home = std::getenv("AMBRIX_HOME"); home && *home) return fs::path(home);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

void ImpostaCartellaProgramma(const fs::path& cartella) {
    CartellaFissata() = cartella;
}

OggettoDataBase& DataBase() {
    static OggettoDataBase istanza;
    return istanza;
}

bool BloccaCartellaProgramma() {
    db::FolderLock& blocco = BloccoCartella();
    const fs::path cartella = fs::absolute(CartellaProgramma());
    if (blocco.Held() && blocco.Folder() == cartella) return true;
    if (!CartellaSolaLettura().empty() && CartellaSolaLettura() == cartella) return true;
    Motivo().clear();
    CartellaSolaLettura().clear();
    std::error_code ec;
    const bool protetta = fs::is_directory(cartella, ec) && !Scrivibile(cartella);
    auto solaLettura = [&] {
        Motivo() = MotivoCartella(cartella);
        CartellaSolaLettura() = cartella;
    };
    try {
        // A folder that cannot be written gets no lock file: the one there is taken.
        if (protetta ? blocco.TryLockExisting(cartella) : blocco.TryLock(cartella)) {
            if (protetta) solaLettura();
            return true;
        }
        Interaction().Message(TestoInLingua(127, {cartella.string()}), kBottoneOk, "Ambrix");
    } catch (const std::system_error& e) {
        const int n = e.code().value();
        // No lock file to take, or none that may be read or made: nobody who could change
        // the archive is kept out by it, so it is read as it was before there was a lock.
        if (protetta || n == EACCES || n == EROFS || n == EPERM) {
            solaLettura();
            return true;
        }
        Interaction().Message(std::string(e.what()) + "\r\nImpossibile avviare il programma.",
                              kBottoneOk, "Ambrix");
    } catch (const std::exception& e) {
        Interaction().Message(std::string(e.what()) + "\r\nImpossibile avviare il programma.",
                              kBottoneOk, "Ambrix");
    }
    return false;
}

void LasciaCartellaProgramma() {
    BloccoCartella().Unlock();
    Motivo().clear();
    CartellaSolaLettura().clear();
}

void ImpostaProvaScrittura(ProvaScrittura prova) {
    Prova() = std::move(prova);
}

bool ArchivioSolaLettura() {
    return !Motivo().empty();
}

std::string MotivoSolaLettura() {
    return Motivo().empty() ? std::string() : Motivo().Testo();
}

bool RifiutaSeSolaLettura() {
    if (!ArchivioSolaLettura()) return false;
    Interaction().Message(TestoInLingua(129, {Motivo().Testo()}), kBottoneOk, "Ambrix");
    return true;
}

std::string CausaErroreDatabase(const db::DbError& errore, const fs::path& file) {
    const std::string nome = file.filename().string();
    std::error_code ec;
    // The database keeps its primary code in the low byte; the program's own numbers
    // (db/database.h) have none of those below it.
    switch (errore.Number() & 0xFF) {
        case 26:  // SQLITE_NOTADB: a key that does not fit, or no database at all
            if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0)
                return TestoInLingua(kTestoArchivioVuoto, {nome});
            if (!db::HasPasswordSetting(file.parent_path()))
                return TestoInLingua(kTestoArchivioSenzaChiave,
                                     {nome, db::kKeyFileName, db::kPasswordVariable});
            return TestoInLingua(kTestoArchivioChiaveSbagliata,
                                 {nome, db::kKeyFileName, db::kPasswordVariable});
        case 11:  // SQLITE_CORRUPT
            return TestoInLingua(kTestoArchivioDanneggiato, {nome});
        case 13:  // SQLITE_FULL
            return TestoInLingua(kTestoArchivioDiscoPieno);
        case 10:  // SQLITE_IOERR
            return TestoInLingua(kTestoArchivioErroreDisco, {nome});
        case 8:  // SQLITE_READONLY
            // SQLITE_READONLY_ROLLBACK: a journal to play back, on a file opened read-only.
            if (errore.Number() == (8 | (3 << 8)))
                return TestoInLingua(kTestoArchivioSalvataggioInterrotto, {nome});
            [[fallthrough]];
        case 3:   // SQLITE_PERM
        case 23:  // SQLITE_AUTH
            return TestoInLingua(kTestoArchivioNonScrivibile, {nome});
        case 14:  // SQLITE_CANTOPEN
            return TestoInLingua(kTestoArchivioNonApribile, {nome});
        case 5:  // SQLITE_BUSY
        case 6:  // SQLITE_LOCKED
            return TestoInLingua(kTestoArchivioOccupato, {nome});
        default:
            // The database's own words (English, or the program's Italian for its own
            // numbers) only as a detail, with the number that identifies them.
            return TestoInLingua(kTestoArchivioRifiuta,
                                 {errore.Description(), std::to_string(errore.Number())});
    }
}

std::string CausaErroreDatabase(const std::exception& errore, const fs::path& file) {
    if (const auto* e = dynamic_cast<const db::DbError*>(&errore))
        return CausaErroreDatabase(*e, file);
    // Already in the office's words, and not the archive's doing.
    if (const auto* e = dynamic_cast<const ErroreProgramma*>(&errore)) return e->Testo();
    return TestoInLingua(kTestoArchivioErroreProgramma, {errore.what()});
}

std::string CausaErroreArchivio(const std::exception& errore) {
    const fs::path& file = DataBase().Connessione.File();
    return CausaErroreDatabase(errore,
                               file.empty() ? CartellaProgramma() / db::kDatabaseName : file);
}

OstacoloArchivio Ostacolo(const std::exception& errore) {
    const auto* e = dynamic_cast<const db::DbError*>(&errore);
    if (!e) return OstacoloArchivio::Altro;
    switch (e->Number() & 0xFF) {
        case 5:  // SQLITE_BUSY
        case 6:  // SQLITE_LOCKED
            return OstacoloArchivio::Occupato;
        case 13:  // SQLITE_FULL
            return OstacoloArchivio::DiscoPieno;
        default:
            return OstacoloArchivio::Altro;
    }
}

std::string MotivoErrore(const std::exception& errore) {
    if (dynamic_cast<const db::DbError*>(&errore)) return CausaErroreArchivio(errore);
    if (const auto* e = dynamic_cast<const ErroreProgramma*>(&errore)) return e->Testo();
    return errore.what();
}

CausaArchivio DecidiCausaArchivio(const std::exception& errore, const fs::path& archivio) {
    std::error_code ec;
    const fs::file_status stato = fs::status(archivio, ec);
    if (stato.type() == fs::file_type::not_found) return CausaArchivio::Mancante;
    const auto* e = dynamic_cast<const db::DbError*>(&errore);
    if (!e) return CausaArchivio::Altra;
    switch (e->Number() & 0xFF) {
        case 5:  // SQLITE_BUSY
        case 6:  // SQLITE_LOCKED
            return CausaArchivio::Occupato;
        case 11:  // SQLITE_CORRUPT, and the check that found damage
            return CausaArchivio::Danneggiato;
        case 26: {  // SQLITE_NOTADB: in the order CausaErroreDatabase names them
            if (!fs::is_regular_file(stato)) return CausaArchivio::Altra;
            const std::uintmax_t misura = fs::file_size(archivio, ec);
            if (ec) return CausaArchivio::Altra;
            if (misura == 0) return CausaArchivio::Danneggiato;
            if (!db::HasPasswordSetting(archivio.parent_path())) return CausaArchivio::Chiave;
            // Every database is a whole number of pages, of 512 bytes at the least: any
            // other file no key could open.
            if (misura % 512 != 0) return CausaArchivio::Danneggiato;
            return CausaArchivio::Chiave;
        }
        default:
            return CausaArchivio::Altra;
    }
}

CausaArchivio CausaArchivioNonAperto() {
    return UltimaCausa();
}

std::string SpiegaArchivioNonAperto(CausaArchivio causa, const fs::path& cartella) {
    const std::string dove = fs::absolute(cartella).lexically_normal().string();
    const auto testo = [&](int numero) {
        return TestoInLingua(numero,
                             {dove, db::kDatabaseName, db::kKeyFileName, db::kPasswordVariable});
    };
    switch (causa) {
        case CausaArchivio::Mancante:
            return testo(kTestoAvvioArchivioMancante);
        case CausaArchivio::Occupato:
            return testo(kTestoAvvioArchivioOccupato);
        case CausaArchivio::Danneggiato:
            return testo(kTestoAvvioArchivioDanneggiato);
        case CausaArchivio::Chiave:
            return testo(kTestoAvvioArchivioChiave);
        case CausaArchivio::Nessuna:
        case CausaArchivio::Altra:
            break;
    }
    return testo(kTestoAvvioArchivioAltraCausa);
}

int DataBaseConetti(bool controlla) {
    const fs::path cartella = CartellaProgramma();
    const fs::path archivio = cartella / db::kDatabaseName;
    // The key lives only as long as the opening needs it; the one taken from the
    // environment is then forgotten as well.
    struct Dimentica {
        ~Dimentica() { db::ForgetPasswordVariable(); }
    } dimentica;
    std::string chiave;
    db::SecretWiper cancella(chiave);
    UltimaCausa() = CausaArchivio::Nessuna;
    try {
        db::Connection& c = DataBase().Connessione;
        chiave = db::DatabasePassword(cartella);
        // Decided again for a folder other than the one the lock was taken on (tests).
        std::error_code ec;
        if (const fs::path assoluta = fs::absolute(cartella); CartellaSolaLettura() != assoluta) {
            Motivo().clear();
            if (fs::is_directory(assoluta, ec) && !Scrivibile(assoluta))
                Motivo() = MotivoCartella(assoluta);
        }
        if (Motivo().empty() && fs::is_regular_file(archivio, ec) && !Scrivibile(archivio))
            Motivo() = {131, archivio};
        c.Open(archivio, chiave,
               Motivo().empty() ? db::Connection::Mode::Existing : db::Connection::Mode::ReadOnly);
        db::WipeSecret(chiave);
        if (Motivo().empty() && c.ReadOnly()) Motivo() = {132, archivio};
        return controlla ? ControllaDataBase() : 1;
    } catch (const db::DbError& e) {
        DataBase().Connessione.Close();
        Ricorda(e, archivio);
        Interaction().Message("Errore DataBaseConetti: " + std::to_string(e.Number()) + " " +
                                  CausaErroreDatabase(e, archivio),
                              kBottoneOk, "");
    } catch (const std::exception& e) {
        Ricorda(e, archivio);
        Interaction().Message(std::string("Errore DataBaseConetti: 0 ") + e.what(), kBottoneOk, "");
    }
    return -1;
}

int ControllaDataBase() {
    const fs::path archivio = CartellaProgramma() / db::kDatabaseName;
    db::Connection& c = DataBase().Connessione;
    UltimaCausa() = CausaArchivio::Nessuna;
    try {
        // Silent damage becomes a message here, before anything is saved on it. The check
        // reads every page once: through a small page cache, so that it does not take (and
        // fault in) memory for a whole archive it does not keep; the archive's own cache
        // size comes back after it.
        const std::int64_t cache = c.QueryValue("PRAGMA cache_size").ToInt(-2000);
        c.Execute("PRAGMA cache_size = 64");
        db::Rows controllo = c.Query("PRAGMA quick_check(5)");
        c.Execute("PRAGMA cache_size = " + std::to_string(cache));
        std::string esito;
        for (const auto& riga : controllo.rows)
            if (!riga.empty()) esito += (esito.empty() ? "" : "; ") + riga[0].ToText();
        if (esito != "ok") {
            c.Close();
            const db::DbError danno(11, esito);
            Ricorda(danno, archivio);
            Interaction().Message(
                "Errore DataBaseConetti: 11 " + CausaErroreDatabase(danno, archivio), kBottoneOk,
                "");
            return -1;
        }
        if (ArchivioSolaLettura())
            Interaction().Message(TestoInLingua(128, {archivio.string(), Motivo().Testo()}),
                                  kBottoneOk, "Ambrix");
        return 1;
    } catch (const db::DbError& e) {
        c.Close();
        Ricorda(e, archivio);
        Interaction().Message("Errore DataBaseConetti: " + std::to_string(e.Number()) + " " +
                                  CausaErroreDatabase(e, archivio),
                              kBottoneOk, "");
    } catch (const std::exception& e) {
        c.Close();
        Ricorda(e, archivio);
        Interaction().Message("Errore DataBaseConetti: 0 " + CausaErroreDatabase(e, archivio),
                              kBottoneOk, "");
    }
    return -1;
}

int DataBaseDisconetti() {
    try {
        OggettoDataBase& d = DataBase();
        for (db::Recordset* rs : {&d.rsTabella_Anagrafe, &d.rsTabella_Comuni,
                                  &d.rsTabella_Cmb_Assegno, &d.rsT_MODELLI, &d.rsT_IMMAGINI})
            rs->Close();
        d.Connessione.Close();
        return 1;
    } catch (...) {
        return -1;
    }
}

double Arrotonda(double valore, int decimali, int modo) {
    if (modo != 1 && modo != 4) return valore;
    if (!std::isfinite(valore) || decimali < 0 || decimali > 15)
        return ArrotondaDouble(valore, decimali, modo);
    if (valore == 0) return 0;

    // The value to 15 significant digits: m × 10^e with m a whole number below 10^15.
    char buf[32];
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(valore), std::chars_format::scientific, 14);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    size_t epos = s.find('e');
    long long m = 0;
    for (char ch : s.substr(0, epos))
        if (ch >= '0' && ch <= '9') m = m * 10 + (ch - '0');
    int esp = 0;
    std::string_view es = s.substr(epos + 1);
    if (!es.empty() && es.front() == '+') es.remove_prefix(1);
    std::from_chars(es.data(), es.data() + es.size(), esp);
    int e = esp - 14;

    // Below five units of the decimal after the last one kept, both modes give 0.
    if (esp < -(decimali + 1)) return 0;
    // Beyond 10^20 there are no decimals left to cut: not an amount of money.
    if (esp >= 20) return ArrotondaDouble(valore, decimali, modo);

    // Exact decimal arithmetic on whole numbers scaled by 10^scala.
    auto pow10 = [](int n) {
        __int128 r = 1;
        while (n-- > 0) r *= 10;
        return r;
    };
    int scala = std::max(decimali + 1, -e);
    __int128 x = static_cast<__int128>(m) * pow10(e + scala);
    if (valore < 0) x = -x;
    if (modo == 4) x += 5 * pow10(scala - decimali - 1);
    __int128 t = x / pow10(scala - decimali);  // truncates toward zero

    // t × 10^-decimali back to the nearest double, through its decimal text.
    bool neg = t < 0;
    if (neg) t = -t;
    std::string cifre;
    do {
        cifre.insert(cifre.begin(), static_cast<char>('0' + static_cast<int>(t % 10)));
        t /= 10;
    } while (t > 0);
    std::string testo = (neg ? "-" : "") + cifre + "e-" + std::to_string(decimali);
    double r = 0;
    std::from_chars(testo.data(), testo.data() + testo.size(), r);
    return r == 0 ? 0.0 : r;
}

std::string RaddoppiaApici(std::string_view testo) {
    std::string out;
    out.reserve(testo.size());
    for (char ch : testo) {
        out.push_back(ch);
        if (ch == '\'') out.push_back('\'');
    }
    return out;
}

int TipoPensioneValido(int tipo) {
    return tipo >= 1 && tipo <= 4 ? 1 : 0;
}

}  // namespace ambrix
