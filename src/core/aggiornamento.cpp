#include "core/aggiornamento.h"

#include <fcntl.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/interazione.h"
#include "core/servizi.h"
#include "db/build.h"
#include "db/password.h"
#include "db/recordset.h"

namespace ambrix {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Schema name under which the upgrade file is attached to the connection on the old file.
constexpr const char* kNuovo = "nuovo";

// The archive tables, in the order in which the upgrade file's are emptied.
constexpr const char* kTabelleArchivio[] = {"T_ANAGRAFE_DATI", "Tabella_Visite",
                                            "T_SOMMA_AGGIUNTIVA_DATI", "Tabella_Anagrafe",
                                            "Tabella_Comprensorio"};

// A table name, possibly with its schema, quoted for SQL; nullopt for anything that is
// not one or two plain names joined by a point.
std::optional<std::string> NomeQualificato(std::string_view nome) {
    size_t punto = nome.find('.');
    std::string_view schema = punto == std::string_view::npos ? "" : nome.substr(0, punto);
    std::string_view tabella = punto == std::string_view::npos ? nome : nome.substr(punto + 1);
    if (!db::IsPlainName(tabella) || (punto != std::string_view::npos && !db::IsPlainName(schema)))
        return std::nullopt;
    return (schema.empty() ? "" : db::QuoteName(schema) + ".") + db::QuoteName(tabella);
}

std::string Tabella(std::string_view schema, std::string_view tabella) {
    return db::QuoteName(schema) + "." + db::QuoteName(tabella);
}

std::string Minuscolo(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The columns of a table in their order; an error when the table does not exist.
std::vector<std::string> Colonne(db::Connection& c, std::string_view schema,
                                 std::string_view tabella) {
    db::Rows info =
        c.Query("PRAGMA " + db::QuoteName(schema) + ".table_info(" + db::QuoteName(tabella) + ")");
    std::vector<std::string> nomi;
    for (const auto& riga : info.rows) nomi.push_back(riga.at(1).ToText());
    if (nomi.empty())
        throw db::DbError(1, "no such table: " + std::string(schema) + "." + std::string(tabella));
    return nomi;
}

// One table's copy: the target's columns and the selection on the old file ("main") that
// fills them, column by column.
struct Copia {
    std::string tabella;
    std::vector<std::string> colonne;
    std::string selezione;
};

Copia Selezione(std::string_view tabella,
                const std::vector<std::pair<std::string, std::string>>& colonne,
                const std::string& da) {
    Copia copia{std::string(tabella), {}, "SELECT "};
    for (const auto& [colonna, espressione] : colonne) {
        if (!copia.colonne.empty()) copia.selezione += ", ";
        copia.colonne.push_back(colonna);
        copia.selezione += espressione;
    }
    copia.selezione += " FROM " + da;
    return copia;
}

std::string ElencoColonne(const std::vector<std::string>& colonne) {
    std::string elenco;
    for (const auto& colonna : colonne)
        elenco += (elenco.empty() ? "" : ", ") + db::QuoteName(colonna);
    return elenco;
}

void Inserisci(db::Connection& c, const Copia& copia) {
    c.Execute("INSERT INTO " + Tabella(kNuovo, copia.tabella) + " (" +
              ElencoColonne(copia.colonne) + ") " + copia.selezione);
}

// Every column that the old and the new table share, matched by name without regard to
// case (SQLite would match "SELECT *" by position). A column of the old file that the new
// schema no longer has is left behind in the old file, which the start-up keeps. Fixed
// values replace or add columns (the language of old office settings).
Copia SelezioneTutto(db::Connection& c, std::string_view tabella,
                     const std::map<std::string, std::string>& fissi = {}) {
    std::vector<std::string> destinazione = Colonne(c, kNuovo, tabella);
    std::vector<std::string> origine = Colonne(c, "main", tabella);
    std::map<std::string, std::string> presenti;
    for (const auto& n : origine) presenti.emplace(Minuscolo(n), n);
    std::map<std::string, std::string> valori;
    for (const auto& [n, v] : fissi) valori.emplace(Minuscolo(n), v);

    std::vector<std::pair<std::string, std::string>> colonne;
    for (const auto& n : destinazione) {
        std::string chiave = Minuscolo(n);
        if (auto v = valori.find(chiave); v != valori.end())
            colonne.emplace_back(n, v->second);
        else if (auto o = presenti.find(chiave); o != presenti.end())
            colonne.emplace_back(n, db::QuoteName(o->second));
    }
    if (colonne.empty()) throw db::DbError(1, "no common columns: " + std::string(tabella));
    return Selezione(tabella, colonne, Tabella("main", tabella));
}

// The saved years of input from files of versions 1 and 2, which lack the columns added
// later.
Copia SelezioneAnagrafeDatiElencati(int versione) {
    std::vector<std::string> nomi = {"Anno",     "AnagrafeID",    "TipoCalcolo",
                                     "ComuneID", "DataDiNascita", "RinunciaDeduzione",
                                     "Eta75"};
    for (const char* base : {"Pensione", "TipoPensione", "Iscrizione", "Conguaglio", "Decorrenza"})
        for (int i = 1; i <= 3; ++i) nomi.push_back(base + std::to_string(i));
    for (const char* n : {"ANFNumPensione", "ANFRedditoA", "ANFTabellaID", "ANFComponenti",
                          "ANFForzaAssegno", "FamConiuge", "FamF1I", "FamF2I", "FamF3I", "FamF1M",
                          "FamF2M", "FamF3M", "FamFigli", "FamPercentuale", "FamTotAltri",
                          "FamTotBadanti", "FamTotFigli", "FamTotInabili", "FamTotMinori"})
        nomi.push_back(n);
    std::vector<std::pair<std::string, std::string>> colonne;
    for (const auto& n : nomi) colonne.emplace_back(n, db::QuoteName(n));
    colonne.emplace_back("FamTotInabiliMinori", "0");
    for (const char* n : {"Mobilita", "MesiMobilita", "Bonus"})
        colonne.emplace_back(n, db::QuoteName(n));
    for (const char* base : {"IndIntSpe", "IndIntSpeCon", "MagSoc", "IncMagSoc", "QuotNonCum"})
        for (int i = 1; i <= 3; ++i) {
            std::string n = base + std::to_string(i);
            colonne.emplace_back(n, db::QuoteName(n));
        }
    colonne.emplace_back("SomAggNumPensione", versione == 2 ? "\"SomAggNumPensione\"" : "0");
    return Selezione("T_ANAGRAFE_DATI", colonne, Tabella("main", "T_ANAGRAFE_DATI"));
}

// Version 0 kept one set of pensions per person in Tabella_Storico with the family data of
// two years: it becomes one row of 2009 and one of 2008 per person. The municipality was
// kept by name: its code is looked up, empty when the name is unknown, and a name that two
// municipalities share gives the first code rather than a second row for the same year.
Copia SelezioneStorico() {
    auto selezione = [](int anno) {
        const std::string a = std::to_string(anno);
        const std::string data = "'" + a + "-01-01'";
        const bool corrente = anno == 2009;
        auto fam = [&](const char* attuale, const char* precedente) {
            return std::string("S.") + (corrente ? attuale : precedente);
        };
        std::vector<std::pair<std::string, std::string>> colonne = {
            {"Anno", a},
            {"AnagrafeID", "S.ID_Anagrafe"},
            {"TipoCalcolo", "S.TipoCalcolo"},
            {"ComuneID",
             "COALESCE((SELECT MIN(C.ID_Comune) FROM \"main\".\"Tabella_Comuni\" C "
             "WHERE C.Nome = S.Comune COLLATE NOCASE), '')"},
            {"DataDiNascita", data},
            {"RinunciaDeduzione", fam("RinunciaDeduzione", "RinunciaDeduzioneCUD")},
            {"Eta75", fam("Eta75Corrente", "Eta75")},
        };
        for (const char* base : {"Pensione", "TipoPensione", "Iscrizione", "Conguaglio"})
            for (int i = 1; i <= 3; ++i) {
                std::string n = base + std::to_string(i);
                colonne.emplace_back(n, "S." + n);
            }
        colonne.emplace_back("Decorrenza1", "S.Decorrenza1");
        colonne.emplace_back("Decorrenza2", data);
        colonne.emplace_back("Decorrenza3", data);
        colonne.insert(colonne.end(),
                       {
                           {"ANFNumPensione", "S.RiferimentoAssegno"},
                           {"ANFRedditoA", "S.RedditoFamiliare"},
                           {"ANFTabellaID", "S.TipoAssegno"},
                           {"ANFComponenti", "S.Componenti"},
                           {"ANFForzaAssegno", "S.Assegno"},
                           {"FamConiuge", fam("Fam_Coniuge", "Coniuge")},
                           {"FamF1I", fam("Fam_f1h", "f1h")},
                           {"FamF2I", fam("Fam_f2h", "f2h")},
                           {"FamF3I", fam("Fam_f3h", "f3h")},
                           {"FamF1M", fam("Fam_f1m", "f1m")},
                           {"FamF2M", fam("Fam_f2m", "f2m")},
                           {"FamF3M", fam("Fam_f3m", "f3m")},
                           {"FamFigli", fam("Fam_NumeroFigli", "NumeroFigli")},
                           {"FamPercentuale", fam("Fam_Percentuale", "Percentuale")},
                           {"FamTotAltri", corrente ? "0" : "S.AltriFamiliari"},
                           {"FamTotBadanti", fam("Fam_Badanti", "Badanti")},
                           {"FamTotFigli", fam("Fam_TotaleFigli", "TotaleFigli")},
                           {"FamTotInabili", fam("Fam_NumeroInabili", "NumeroInabili")},
                           {"FamTotInabiliMinori", "0"},
                           {"FamTotMinori", fam("Fam_NumeroMinori", "NumeroMinori")},
                           {"Mobilita", "S.Mobilita"},
                           {"MesiMobilita", "S.MesiMobilita"},
                           {"Bonus", "S.Bonus"},
                       });
        for (const char* base : {"IndIntSpe", "IndIntSpeCon", "MagSoc", "IncMagSoc", "QuotNonCum"})
            for (int i = 1; i <= 3; ++i) colonne.emplace_back(base + std::to_string(i), "0");
        colonne.emplace_back("SomAggNumPensione", "0");
        return colonne;
    };
    const std::string storico = Tabella("main", "Tabella_Storico") + " S";
    Copia copia = Selezione("T_ANAGRAFE_DATI", selezione(2009), storico);
    // UNION: identical rows collapse into one.
    copia.selezione += " UNION " + Selezione("T_ANAGRAFE_DATI", selezione(2008), storico).selezione;
    return copia;
}

// The archive tables that the copy fills from a file of the given version, in its order.
std::vector<const char*> TabelleCopiate(int versione) {
    std::vector<const char*> tabelle = {"Tabella_Anagrafe", "T_ANAGRAFE_DATI", "Tabella_Visite",
                                        "Tabella_Comprensorio"};
    if (versione >= 2) tabelle.push_back("T_SOMMA_AGGIUNTIVA_DATI");
    return tabelle;
}

// How the copy fills the table from a file of the given version.
Copia SelezioneDi(db::Connection& c, std::string_view tabella, int versione) {
    if (tabella == "T_ANAGRAFE_DATI") {
        if (versione == 0) return SelezioneStorico();
        if (versione < 3) return SelezioneAnagrafeDatiElencati(versione);
    }
    // Files before version 2 had no language: every office becomes Italian.
    if (tabella == "Tabella_Comprensorio" && versione <= 1)
        return SelezioneTutto(c, tabella, {{"Lingua", "1040"}});
    return SelezioneTutto(c, tabella);
}

bool ArchivioBloccato(const fs::path& file, const Pausa& pausa) {
    // A short lock (a backup, an indexer) is waited out as a deletion would.
    for (int tentativo = 0; tentativo < 21; ++tentativo) {
        if (!IsFileLocked(file)) return false;
        pausa(100ms);
    }
    return IsFileLocked(file);
}

void Avviso(const std::string& testo) {
    Interaction().Message(testo, kBottoneOk, "");
}

ProvaAggiornamento& Prova() {
    static ProvaAggiornamento prova;
    return prova;
}

void Passo(int passo, db::Connection* connessione = nullptr) {
    if (Prova().dopoPasso) Prova().dopoPasso(passo, connessione);
}

// The persons of an archive file; -1 when it cannot be read.
long ContaPersone(const fs::path& file, const std::string& chiave) {
    try {
        db::Connection c;
        c.Open(file, chiave);
        return static_cast<long>(c.QueryValue("SELECT COUNT(*) FROM Tabella_Anagrafe").ToInt());
    } catch (...) {
        return -1;
    }
}

// The file that a "damaged" error of the connection comes from: the first of the attached
// files that fails its quick check, or `altrimenti`.
fs::path FileDanneggiato(db::Connection& c,
                         const std::vector<std::pair<std::string, fs::path>>& schemi,
                         const fs::path& altrimenti) {
    for (const auto& [schema, file] : schemi) {
        try {
            if (c.QueryValue("PRAGMA " + db::QuoteName(schema) + ".quick_check(1)").ToText() !=
                "ok")
                return file;
        } catch (...) {
            return file;
        }
    }
    return altrimenti;
}

// The column that names the person in each archive table that holds a person's data; the
// office settings belong to no person.
const char* ColonnaPersona(std::string_view tabella) {
    if (tabella == "Tabella_Anagrafe") return "ID";
    if (tabella == "Tabella_Visite") return "ID_Anagrafe";
    if (tabella == "T_ANAGRAFE_DATI" || tabella == "T_SOMMA_AGGIUNTIVA_DATI") return "AnagrafeID";
    return nullptr;
}

// One row of a table: the person it belongs to and the digest of all its values.
struct Impronta {
    std::string persona;
    std::array<unsigned char, 32> digest{};  // SHA-256
    auto operator<=>(const Impronta&) const = default;
};

// The rows of the statement, sorted, each as its person (the column `persona`, -1 for none)
// and the SHA-256 of its values with their kinds: 5, 5.0 and '5' differ, as a changed
// character or a changed cent does.
std::vector<Impronta> Impronte(db::Connection& c, const std::string& sql, int persona) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(c.Handle(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw db::DbError(sqlite3_extended_errcode(c.Handle()), sqlite3_errmsg(c.Handle()));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> chiudi(stmt, sqlite3_finalize);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx) throw std::bad_alloc();
    std::vector<Impronta> impronte;
    const int colonne = sqlite3_column_count(stmt);
    int esito;
    while ((esito = sqlite3_step(stmt)) == SQLITE_ROW) {
        EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr);
        for (int i = 0; i < colonne; ++i) {
            const unsigned char tipo = static_cast<unsigned char>(sqlite3_column_type(stmt, i));
            EVP_DigestUpdate(ctx.get(), &tipo, 1);
            std::uint64_t bit = 0;
            switch (tipo) {
                case SQLITE_INTEGER:
                    bit = static_cast<std::uint64_t>(sqlite3_column_int64(stmt, i));
                    EVP_DigestUpdate(ctx.get(), &bit, sizeof bit);
                    break;
                case SQLITE_FLOAT: {
                    const double v = sqlite3_column_double(stmt, i);
                    std::memcpy(&bit, &v, sizeof bit);
                    EVP_DigestUpdate(ctx.get(), &bit, sizeof bit);
                    break;
                }
                case SQLITE_TEXT:
                case SQLITE_BLOB: {
                    const void* dati = tipo == SQLITE_TEXT
                                           ? static_cast<const void*>(sqlite3_column_text(stmt, i))
                                           : sqlite3_column_blob(stmt, i);
                    bit = static_cast<std::uint64_t>(sqlite3_column_bytes(stmt, i));
                    EVP_DigestUpdate(ctx.get(), &bit, sizeof bit);
                    if (bit > 0) EVP_DigestUpdate(ctx.get(), dati, bit);
                    break;
                }
                default:
                    break;
            }
        }
        Impronta riga;
        EVP_DigestFinal_ex(ctx.get(), riga.digest.data(), nullptr);
        if (persona >= 0) {
            const unsigned char* testo = sqlite3_column_text(stmt, persona);
            if (testo != nullptr) riga.persona = reinterpret_cast<const char*>(testo);
        }
        impronte.push_back(std::move(riga));
    }
    if (esito != SQLITE_DONE)
        throw db::DbError(sqlite3_extended_errcode(c.Handle()), sqlite3_errmsg(c.Handle()));
    std::sort(impronte.begin(), impronte.end());
    return impronte;
}

// The affinity SQLite gives a column of the declared type.
const char* Affinita(const std::string& dichiarato) {
    std::string tipo = dichiarato;
    std::transform(tipo.begin(), tipo.end(), tipo.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    auto ha = [&](const char* parte) { return tipo.find(parte) != std::string::npos; };
    if (ha("INT")) return "INTEGER";
    if (ha("CHAR") || ha("CLOB") || ha("TEXT")) return "TEXT";
    if (ha("BLOB") || tipo.empty()) return "BLOB";
    if (ha("REAL") || ha("FLOA") || ha("DOUB")) return "REAL";
    return "NUMERIC";
}

// The rows the copy of the table must hold: its selection on the old file, stored as the
// copy stored them, with the kinds of the upgrade file's columns (200 read from an untyped
// column is 200.0 in a REAL one).
std::vector<Impronta> ImpronteAttese(db::Connection& c, const Copia& copia, int persona) {
    std::map<std::string, std::string> tipi;
    for (const auto& riga : c.Query("PRAGMA " + db::QuoteName(kNuovo) + ".table_info(" +
                                    db::QuoteName(copia.tabella) + ")")
                                .rows)
        tipi.emplace(Minuscolo(riga.at(1).ToText()), riga.at(2).ToText());
    std::string definizione;
    for (const auto& colonna : copia.colonne)
        definizione += (definizione.empty() ? "" : ", ") + db::QuoteName(colonna) + " " +
                       Affinita(tipi[Minuscolo(colonna)]);
    c.Execute("DROP TABLE IF EXISTS temp.atteso");
    c.Execute("CREATE TEMP TABLE atteso (" + definizione + ")");
    c.Execute("INSERT INTO temp.atteso (" + ElencoColonne(copia.colonne) + ") " + copia.selezione);
    auto impronte =
        Impronte(c, "SELECT " + ElencoColonne(copia.colonne) + " FROM temp.atteso", persona);
    c.Execute("DROP TABLE temp.atteso");
    return impronte;
}

// Up to five persons, for a message.
std::string ElencoPersone(const std::vector<std::string>& persone) {
    std::string elenco;
    for (size_t i = 0; i < persone.size() && i < 5; ++i)
        elenco += (i ? ", " : "") + (persone[i].empty() ? std::string("vuoto") : persone[i]);
    if (persone.size() > 5) elenco += ", ...";
    return elenco;
}

// Why the upgrade file, attached to the connection on the archive it was copied from,
// does not hold that archive: empty when every archive table holds the rows the copy wrote,
// the persons by their ID and the office settings as well. A count alone would let a file
// with as many different persons pass.
std::string ConfrontaCopia(db::Connection& c, const std::string& origine,
                           const std::string& copia) {
    const int versione = getVersioneMDB(&c, "main.T_MDB");
    if (versione < 0 || versione > 3)
        return "la versione di " + origine + " non si legge o è sconosciuta";
    const auto copiate = TabelleCopiate(versione);
    // The persons first: a person missing or foreign is said as such, not as rows of data.
    for (const char* tabella : {"Tabella_Anagrafe", "T_ANAGRAFE_DATI", "Tabella_Visite",
                                "T_SOMMA_AGGIUNTIVA_DATI", "Tabella_Comprensorio"}) {
        const std::string_view nome(tabella);
        if (std::find(copiate.begin(), copiate.end(), nome) == copiate.end()) {
            // Not carried over from a file this old: the copy emptied it.
            if (TableExists(&c, std::string(kNuovo) + "." + tabella) &&
                c.QueryValue("SELECT COUNT(*) FROM " + Tabella(kNuovo, tabella)).ToInt() != 0)
                return copia + " ha righe in " + tabella + " che " + origine + " non ha";
            continue;
        }
        const Copia selezione = SelezioneDi(c, tabella, versione);
        int persona = -1;
        if (const char* colonnaPersona = ColonnaPersona(nome)) {
            for (size_t i = 0; i < selezione.colonne.size(); ++i)
                if (Minuscolo(selezione.colonne[i]) == Minuscolo(colonnaPersona))
                    persona = static_cast<int>(i);
        }
        const auto attese = ImpronteAttese(c, selezione, persona);
        const auto trovate = Impronte(
            c, "SELECT " + ElencoColonne(selezione.colonne) + " FROM " + Tabella(kNuovo, tabella),
            persona);
        if (attese == trovate) continue;
        if (ColonnaPersona(nome) == nullptr)
            return "i dati di " + std::string(nome) + " non sono quelli di " + origine;
        if (nome == "Tabella_Anagrafe") {
            // The persons themselves first: which are missing, which are not the archive's.
            std::set<std::string> prima, dopo;
            for (const auto& r : attese) prima.insert(r.persona);
            for (const auto& r : trovate) dopo.insert(r.persona);
            std::vector<std::string> mancanti, estranee;
            std::set_difference(prima.begin(), prima.end(), dopo.begin(), dopo.end(),
                                std::back_inserter(mancanti));
            std::set_difference(dopo.begin(), dopo.end(), prima.begin(), prima.end(),
                                std::back_inserter(estranee));
            auto numerico = [](const std::string& a, const std::string& b) {
                return a.size() != b.size() ? a.size() < b.size() : a < b;
            };
            std::sort(mancanti.begin(), mancanti.end(), numerico);
            std::sort(estranee.begin(), estranee.end(), numerico);
            auto persone = [](size_t n) {
                return n == 1 ? std::string("1 persona") : std::to_string(n) + " persone";
            };
            std::string problema;
            if (!mancanti.empty())
                problema = "in " + copia + (mancanti.size() == 1 ? " manca " : " mancano ") +
                           persone(mancanti.size()) + " di " + origine + " (ID " +
                           ElencoPersone(mancanti) + ")";
            if (!estranee.empty())
                problema += (problema.empty() ? "" : "; ") + copia + " contiene " +
                            persone(estranee.size()) + " che " + origine + " non ha (ID " +
                            ElencoPersone(estranee) + ")";
            if (!problema.empty()) return problema;
        }
        // The first person whose rows differ.
        auto [a, t] = std::mismatch(attese.begin(), attese.end(), trovate.begin(), trovate.end());
        const std::string& chi = a == attese.end()    ? t->persona
                                 : t == trovate.end() ? a->persona
                                                      : std::min(a->persona, t->persona);
        return "i dati della persona con ID " + (chi.empty() ? std::string("vuoto") : chi) +
               " in " + std::string(nome) + " non sono quelli di " + origine;
    }
    return {};
}

// Why the file cannot be kept as the copy of the archive `origine`; empty when it opens
// with the key, passes PRAGMA quick_check and holds the archive's persons and their data.
std::string ProblemaArchivio(const fs::path& file, const fs::path& origine,
                             const std::string& chiave) {
    fs::path colpevole = file;
    try {
        {
            db::Connection c;
            c.Open(file, chiave);
            db::Rows controllo = c.Query("PRAGMA quick_check(5)");
            std::string esito;
            for (const auto& riga : controllo.rows)
                if (!riga.empty()) esito += (esito.empty() ? "" : "; ") + riga[0].ToText();
            if (esito != "ok")
                return "il file " + file.filename().string() + " è danneggiato (" + esito + ")";
        }
        db::Connection c;
        colpevole = origine;
        c.Open(origine, chiave);
        // The rows the copy must hold are built in a temporary table: in memory, never in
        // an unencrypted file beside the archive's personal data.
        c.Execute("PRAGMA temp_store = MEMORY");
        colpevole = file;
        c.Attach(file, kNuovo, chiave);
        try {
            return ConfrontaCopia(c, origine.filename().string(), file.filename().string());
        } catch (const db::DbError& e) {
            if ((e.Number() & 0xFF) == 11)
                colpevole = FileDanneggiato(c, {{"main", origine}, {kNuovo, file}}, file);
            throw;
        }
    } catch (const std::exception& e) {
        return CausaErroreDatabase(e, colpevole);
    }
}

// A rename is durable once the folder is written: without this a power cut could bring
// back the old names after the program went on.
void SincronizzaCartella(const fs::path& cartella) {
    int fd = ::open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

bool FileVuoto(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0;
}

}  // namespace

void ImpostaProvaAggiornamento(ProvaAggiornamento prova) {
    Prova() = std::move(prova);
}

bool TableExists(db::Connection* connessione, std::string_view tabella) {
    if (tabella.empty() || connessione == nullptr || !connessione->IsOpen()) return false;
    try {
        auto nome = NomeQualificato(tabella);
        if (!nome) return false;
        db::Recordset rs;
        rs.Open(*connessione, "SELECT COUNT(*) AS X FROM " + *nome);
        rs.Close();
        return true;
    } catch (...) {
        return false;
    }
}

int getVersioneMDB(db::Connection* connessione, std::string_view tabella) {
    if (tabella.empty() || connessione == nullptr || !connessione->IsOpen()) return -1;
    try {
        if (!TableExists(connessione, tabella)) return 0;
        auto nome = NomeQualificato(tabella);
        if (!nome) return -1;
        db::Recordset rs;
        rs.Open(*connessione, "SELECT VersioneMDB FROM " + *nome + " WHERE ID = 1");
        int versione = 1;
        if (rs.RecordCount() > 0) {
            auto v = rs.Field("VersioneMDB").Int();
            if (!v || *v < -32768 || *v > 32767) return -1;
            versione = static_cast<int>(*v);
        }
        rs.Close();
        return versione;
    } catch (...) {
        return -1;
    }
}

bool ImportaDati() {
    std::string passo;
    const fs::path cartella = CartellaProgramma();
    const fs::path archivio = cartella / db::kDatabaseName;
    const fs::path nuovo = cartella / db::kUpgradeName;
    fs::path colpevole = archivio;  // the file a failure is told about
    db::Connection connessione;
    try {
        passo = std::string("Apertura ") + db::kDatabaseName;
        // The build writes the upgrade file with the installation's key: one key for both.
        std::string chiave = db::DatabasePassword(cartella);
        db::SecretWiper cancella(chiave);
        connessione.Open(archivio, chiave);
        passo = std::string("Apertura ") + db::kUpgradeName;
        colpevole = nuovo;
        connessione.Attach(nuovo, kNuovo, chiave);

        // All or nothing: a copy that stops half way leaves the upgrade file as it was.
        connessione.Execute("BEGIN");
        Passo(kPassoAllegato, &connessione);
        for (const char* tabella : kTabelleArchivio) {
            if (TableExists(&connessione, std::string(kNuovo) + "." + tabella)) {
                passo = std::string("Cancellazione NEW: ") + tabella;
                connessione.Execute("DELETE FROM " + Tabella(kNuovo, tabella));
            }
        }

        // The old file's own T_MDB: unqualified, the name would also find the new file's.
        const int versione = getVersioneMDB(&connessione, "main.T_MDB");
        if (versione < 0 || versione > 3) {
            connessione.Execute("ROLLBACK");
            connessione.Close();
            return false;
        }
        for (const char* tabella : TabelleCopiate(versione)) {
            passo = std::string("Inserimento NEW: ") + tabella;
            Inserisci(connessione, SelezioneDi(connessione, tabella, versione));
        }
        Passo(kPassoCopiato, &connessione);
        passo = "Conferma NEW";
        connessione.Execute("COMMIT");
        connessione.Detach(kNuovo);
        connessione.Close();
        return true;
    } catch (const std::exception& errore) {
        // A damaged page may be in either file: the check tells which.
        if (auto* e = dynamic_cast<const db::DbError*>(&errore);
            e && (e->Number() & 0xFF) == 11 && connessione.IsOpen())
            colpevole =
                FileDanneggiato(connessione, {{"main", archivio}, {kNuovo, nuovo}}, colpevole);
        const std::string causa = CausaErroreDatabase(errore, colpevole);
        try {
            if (connessione.InTransaction()) connessione.Execute("ROLLBACK");
        } catch (...) {
        }
        connessione.Close();
        Avviso("Impossibile importare i dati " + passo + "\r\n" + causa);
        return false;
    } catch (...) {
        try {
            if (connessione.InTransaction()) connessione.Execute("ROLLBACK");
        } catch (...) {
        }
        connessione.Close();
        Avviso("Impossibile importare i dati " + passo);
        return false;
    }
}

// The order of the upgrade. At every instant the archive is whole in a file whose name the
// next start recognises, and a start after a kill at any step completes the upgrade:
//
//   before     Zelvo.mdb (the archive), Zelvo_New.mdb (the release), maybe Zelvo_Old.mdb
//   1-3        the archive is copied into Zelvo_New.mdb in one transaction: a kill rolls it
//              back at the next opening; the next start copies again from Zelvo.mdb, which
//              nothing has changed.
//   4          the copy is checked: it opens with the key, passes PRAGMA quick_check and
//              holds the archive's persons, the same IDs and the same rows of their data,
//              and the same office settings (a digest of every copied column of every
//              copied table). Until here no name has changed.
//   5          Zelvo.mdb gets a second name, Zelvo_Old.mdb.nuovo (a hard link): Zelvo.mdb
//              is still there.
//   6          the second name replaces Zelvo_Old.mdb in one rename: the previous
//              generation goes only now, after the check, and Zelvo.mdb is still there.
//   7          Zelvo_New.mdb replaces Zelvo.mdb in one rename: Zelvo.mdb is the new file,
//              Zelvo_Old.mdb the old archive.
//   8          a second name left by a kill between 5 and 6 is removed (it is removed at
//              every start too: it is never the only name of anything).
//
// So Zelvo.mdb exists throughout: a kill up to step 7 leaves Zelvo.mdb and Zelvo_New.mdb,
// and the next start copies again; the database tool, run in between, sees an archive and
// writes only a new Zelvo_New.mdb. Without hard links (some network or USB file systems)
// steps 5 and 6 become one rename of Zelvo.mdb to Zelvo_Old.mdb: until step 7 the archive
// is then whole in Zelvo_Old.mdb and in the checked Zelvo_New.mdb, the next start takes
// Zelvo_New.mdb for Zelvo.mdb (after checking it against Zelvo_Old.mdb) and the database
// tool refuses to write a Zelvo.mdb there.
bool AggiornaDatabaseAllAvvio(const Pausa& pausa) {
    // Two starts at once (a double click) would both move the files: the second waits for
    // nothing and stops.
    if (!BloccaCartellaProgramma()) return false;
    const fs::path cartella = fs::absolute(CartellaProgramma());
    const fs::path archivio = cartella / db::kDatabaseName;
    const fs::path nuovo = cartella / db::kUpgradeName;
    const fs::path vecchio = cartella / kDatabaseVecchio;
    const fs::path secondoNome = cartella / (std::string(kDatabaseVecchio) + ".nuovo");
    const std::string nonAvvia = "\r\nImpossibile avviare il programma.";

    std::error_code ec;
    fs::remove(secondoNome, ec);
    if (!xFileExists(nuovo)) return true;

    if (FileVuoto(archivio)) {
        Avviso("ATTENZIONE:\r\n" + archivio.string() +
               " è vuoto (0 byte): non è un archivio. Non ho toccato nessun file: ripristinare " +
               db::kDatabaseName + " dalla copia di sicurezza (o da " + kDatabaseVecchio + ")." +
               nonAvvia);
        return false;
    }
    std::string chiave;
    db::SecretWiper cancella(chiave);
    try {
        chiave = db::DatabasePassword(cartella);
    } catch (const std::exception& e) {
        Avviso(std::string("ATTENZIONE:\r\n") + e.what() + nonAvvia);
        return false;
    }

    if (xFileExists(archivio)) {
        // A fresh empty Zelvo.mdb where the real archive is in Zelvo_Old.mdb (written by an
        // earlier database tool after an interrupted upgrade): copying it would lose
        // everything.
        const long persone = ContaPersone(archivio, chiave);
        if (persone == 0 && xFileExists(vecchio)) {
            const long precedenti = ContaPersone(vecchio, chiave);
            if (precedenti > 0) {
                Avviso("ATTENZIONE:\r\n" + archivio.string() + " non contiene nessuna persona, " +
                       vecchio.string() + " ne contiene " + std::to_string(precedenti) +
                       ": non sostituisco " + kDatabaseVecchio + ". Se l'archivio giusto è " +
                       kDatabaseVecchio + ", eliminare " + db::kDatabaseName + " e rinominare " +
                       kDatabaseVecchio + " in " + db::kDatabaseName +
                       "; se è giusto l'archivio vuoto, spostare " + kDatabaseVecchio +
                       " altrove." + nonAvvia);
                return false;
            }
        }
        if (!ImportaDati()) {
            Avviso("Aggiornato Database non riuscito");
            return false;
        }
        Passo(kPassoConfermato);
        if (std::string problema = ProblemaArchivio(nuovo, archivio, chiave); !problema.empty()) {
            Avviso("ATTENZIONE:\r\nIl nuovo archivio " + nuovo.string() +
                   " non supera il controllo: " + problema + ". Non ho sostituito nulla: " +
                   db::kDatabaseName + " resta l'archivio." + nonAvvia);
            return false;
        }
        Passo(kPassoVerificato);
        // The previous archive is kept as Zelvo_Old.mdb: whatever the copy did not carry
        // over can still be recovered from it. A file another process holds open (a backup)
        // is neither moved nor replaced.
        fs::path bloccato;
        if (ArchivioBloccato(archivio, pausa))
            bloccato = archivio;
        else if (xFileExists(vecchio) && ArchivioBloccato(vecchio, pausa))
            bloccato = vecchio;
        if (!bloccato.empty()) {
            Avviso("ATTENZIONE:\r\nImpossibile eliminare il file: " + bloccato.string() + nonAvvia);
            return false;
        }
        const bool collegato =
            !Prova().senzaLink && ::link(archivio.c_str(), secondoNome.c_str()) == 0;
        if (collegato) {
            Passo(kPassoCollegato);
            if (::rename(secondoNome.c_str(), vecchio.c_str()) != 0) {
                const std::string motivo = std::strerror(errno);
                fs::remove(secondoNome, ec);
                Avviso("ATTENZIONE:\r\nImpossibile conservare " + archivio.string() + " come " +
                       vecchio.string() + ": " + motivo + nonAvvia);
                return false;
            }
            SincronizzaCartella(cartella);
            Passo(kPassoConservato);
            if (::rename(nuovo.c_str(), archivio.c_str()) != 0) {
                Avviso("ATTENZIONE:\r\nImpossibile spostare il file " + nuovo.string() + " in " +
                       archivio.string() + nonAvvia);
                return false;
            }
        } else {
            if (::rename(archivio.c_str(), vecchio.c_str()) != 0) {
                Avviso("ATTENZIONE:\r\nImpossibile spostare il file " + archivio.string() + " in " +
                       vecchio.string() + nonAvvia);
                return false;
            }
            SincronizzaCartella(cartella);
            Passo(kPassoCollegato);
            Passo(kPassoConservato);
            if (!xMoveFile(nuovo, archivio)) {
                Avviso("ATTENZIONE:\r\nImpossibile spostare il file " + nuovo.string() + " in " +
                       archivio.string() + nonAvvia);
                return false;
            }
        }
        SincronizzaCartella(cartella);
        Passo(kPassoSostituito);
        fs::remove(secondoNome, ec);
        Passo(kPassoFinito);
        Avviso("Ho aggiornato il Database");
        return true;
    }

    // No Zelvo.mdb: a first installation, or an upgrade stopped between its renames on a
    // file system without hard links, which left the checked copy in Zelvo_New.mdb and the
    // archive in Zelvo_Old.mdb. The copy must then hold the archive's persons.
    if (xFileExists(vecchio)) {
        const long precedenti = ContaPersone(vecchio, chiave);
        if (precedenti > 0) {
            if (std::string problema = ProblemaArchivio(nuovo, vecchio, chiave);
                !problema.empty()) {
                Avviso("ATTENZIONE:\r\nManca " + archivio.string() + " e " + nuovo.string() +
                       " non contiene l'archivio di " + kDatabaseVecchio + " (" + problema +
                       "). Non ho toccato nulla: rinominare " + kDatabaseVecchio + " in " +
                       db::kDatabaseName + " e riavviare il programma." + nonAvvia);
                return false;
            }
        }
    }
    if (!xMoveFile(nuovo, archivio)) {
        Avviso("ATTENZIONE:\r\nImpossibile spostare il file " + nuovo.string() + " in " +
               archivio.string() + nonAvvia);
        return false;
    }
    SincronizzaCartella(cartella);
    Passo(kPassoSostituito);
    Avviso("Ho aggiornato il Database");
    return true;
}

}  // namespace ambrix
