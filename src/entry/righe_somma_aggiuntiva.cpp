#include "entry/righe_somma_aggiuntiva.h"

#include "core/servizi.h"
#include "db/database.h"
#include "entry/regole_inserimento.h"

namespace ambrix {

namespace {

db::Connection& Connessione() {
    return DataBase().Connessione;
}

int Intero(const db::Value& v) {
    return static_cast<int>(v.ToInt(0));
}

constexpr const char* kColonne =
    "AnagrafeID, ID, Anno, Tipo, Reddito, Anni, Genere, Descrizione, Mesi, DataDiNascita, "
    "Percentuale";
// Where some of them stand in a row read with kColonne.
constexpr std::size_t kColonnaAnno = 2;
constexpr std::size_t kColonnaGenere = 6;
constexpr std::size_t kColonnaMesi = 8;
constexpr std::size_t kColonnaNascita = 9;

std::vector<std::vector<db::Value>> RigheComeSono(int Anno, int AnagrafeID) {
    return Connessione()
        .Query(std::string("SELECT ") + kColonne +
                   " FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ? AND Anno = ? "
                   "ORDER BY rowid",
               {AnagrafeID, Anno})
        .rows;
}

// Stores a row as RigheComeSono reads it, every column as it stands.
void InserisciComeLetta(const std::vector<db::Value>& riga) {
    Connessione().Execute(std::string("INSERT INTO T_SOMMA_AGGIUNTIVA_DATI (") + kColonne +
                              ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          riga);
}

}  // namespace

std::vector<RigaSommaAggiuntiva> CaricaRighe(int Anno, int AnagrafeID) {
    db::Rows righe = Connessione().Query(
        "SELECT AnagrafeID, ID, Anno, Tipo, Reddito, Anni, Genere, Descrizione, Mesi, "
        "DataDiNascita, Percentuale FROM T_SOMMA_AGGIUNTIVA_DATI "
        "WHERE AnagrafeID = ? AND Anno = ? ORDER BY rowid",
        {AnagrafeID, Anno});
    std::vector<RigaSommaAggiuntiva> risultato;
    risultato.reserve(righe.rows.size());
    for (const std::vector<db::Value>& r : righe.rows) {
        RigaSommaAggiuntiva riga;
        riga.AnagrafeID = Intero(r[0]);
        riga.ID = Intero(r[1]);
        riga.Anno = Intero(r[2]);
        riga.Tipo = r[3].ToText();
        riga.Reddito = r[4].ToDouble();
        riga.Anni = Intero(r[5]);
        riga.Genere = r[6].ToText();
        riga.Descrizione = r[7].ToText();
        riga.Mesi = Intero(r[8]);
        if (auto d = r[9].Date()) riga.DataDiNascita = *d;
        riga.Percentuale = Intero(r[10]);
        risultato.push_back(std::move(riga));
    }
    return risultato;
}

int NuovoID(int Anno, int AnagrafeID) {
    db::Value massimo = Connessione().QueryValue(
        "SELECT Max(ID) FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ? AND Anno = ?",
        {AnagrafeID, Anno});
    return massimo.IsNull() ? 1 : Intero(massimo) + 1;
}

bool EsisteRigaIO(int Anno, int AnagrafeID) {
    return Connessione()
               .QueryValue("SELECT count(*) FROM T_SOMMA_AGGIUNTIVA_DATI "
                           "WHERE AnagrafeID = ? AND Anno = ? AND Genere = 'IO'",
                           {AnagrafeID, Anno})
               .ToInt() > 0;
}

void InserisciRiga(const RigaSommaAggiuntiva& r) {
    // The birth date is bound as a date, as every other date of the archive: the
    // fourteenth-payment computation groups the rows by it.
    Connessione().Execute(
        "INSERT INTO T_SOMMA_AGGIUNTIVA_DATI (AnagrafeID, ID, Anno, Tipo, Reddito, Anni, "
        "Genere, Descrizione, Mesi, DataDiNascita, Percentuale) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {r.AnagrafeID, r.ID, r.Anno, r.Tipo, r.Reddito, r.Anni, r.Genere, r.Descrizione, r.Mesi,
         db::Value(r.DataDiNascita), r.Percentuale});
}

void EliminaRighe(int Anno, int AnagrafeID, int ID) {
    if (ID == kTutteLeRighe) {
        if (Connessione()
                .QueryValue("SELECT count(*) FROM T_SOMMA_AGGIUNTIVA_DATI "
                            "WHERE AnagrafeID = ? AND Anno = ?",
                            {AnagrafeID, Anno})
                .ToInt() == 0)
            return;
        Connessione().Execute(
            "DELETE FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ? AND Anno = ?",
            {AnagrafeID, Anno});
    } else {
        Connessione().Execute(
            "DELETE FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ? AND Anno = ? AND ID = ?",
            {AnagrafeID, Anno, ID});
    }
}

int CopiaAnnoPrecedente(int Anno, int AnagrafeID, const std::optional<Data>& DataDiNascita) {
    db::Connection& c = Connessione();
    // The person saved for the year: what Salva stored is the operator's, an empty year too.
    if (c.QueryValue("SELECT count(*) FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ? AND Anno = ?",
                     {AnagrafeID, Anno})
            .ToInt() > 0)
        return 0;
    db::Value ultimo = c.QueryValue(
        "SELECT Max(Anno) FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ?", {AnagrafeID});
    if (ultimo.IsNull() || Intero(ultimo) == Anno) return 0;
    std::vector<std::vector<db::Value>> righe = RigheComeSono(Intero(ultimo), AnagrafeID);
    db::Transaction t(c);
    for (std::vector<db::Value>& riga : righe) {
        riga[kColonnaAnno] = db::Value(Anno);
        // The fourteenth takes the age from the rows: they carry the birth date the step
        // shows, as the rows Aggiungi writes do, not one the operator may have corrected since.
        if (DataDiNascita) riga[kColonnaNascita] = db::Value(*DataDiNascita);
        // The months due are the year's, as the age is: a pension begun last year, or last
        // year's 64th birthday, gives none of its months to this one. Other incomes get the
        // 12 that Aggiungi writes for them, whatever an older archive stored.
        if (riga[kColonnaGenere].ToText() != kGenereAltro) {
            const std::optional<Data> nascita = riga[kColonnaNascita].Date();
            riga[kColonnaMesi] =
                db::Value(nascita ? MesiOfferti(*nascita, Anno) : MesiIniziali().front());
        } else {
            riga[kColonnaMesi] = db::Value(kMesiAltro);
        }
        InserisciComeLetta(riga);
    }
    t.Commit();
    return static_cast<int>(righe.size());
}

bool VerificaSoloSO(int Anno, int AnagrafeID) {
    db::Rows r = Connessione().Query(
        "SELECT Sum(CASE WHEN Genere = 'SO' THEN 1 ELSE 0 END), count(*) "
        "FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ? AND Anno = ? AND Genere <> 'NN'",
        {AnagrafeID, Anno});
    if (r.rows.empty()) return false;
    const db::Value& so = r.rows.front()[0];
    const db::Value& tutte = r.rows.front()[1];
    if (so.IsNull() || tutte.IsNull()) return false;
    return so.ToInt() > 0 && so.ToInt() == tutte.ToInt();
}

void AggiornaPercentuale(int Anno, int AnagrafeID, int Percentuale) {
    Connessione().Execute(
        "UPDATE T_SOMMA_AGGIUNTIVA_DATI SET Percentuale = ? WHERE AnagrafeID = ? AND Anno = ?",
        {Percentuale, AnagrafeID, Anno});
}

FotoRighe FotografaRighe(int Anno, int AnagrafeID) {
    return {Anno, AnagrafeID, RigheComeSono(Anno, AnagrafeID)};
}

bool RipristinaRighe(const FotoRighe& foto) {
    if (RigheComeSono(foto.Anno, foto.AnagrafeID) == foto.Righe) return false;
    db::Connection& c = Connessione();
    db::Transaction t(c);
    EliminaRighe(foto.Anno, foto.AnagrafeID, kTutteLeRighe);
    for (const std::vector<db::Value>& riga : foto.Righe)
        InserisciComeLetta(riga);
    t.Commit();
    return true;
}

LimiteSommaAggiuntiva LimiteReddito(int Anno) {
    db::Rows r = Connessione().Query(
        "SELECT Costante, Max(Importo) FROM T_SOMMA_AGGIUNTIVA WHERE Anno = ? "
        "GROUP BY Costante ORDER BY Costante LIMIT 1",
        {Anno});
    if (r.rows.empty()) return {};
    return {r.rows.front()[0].ToDouble(), r.rows.front()[1].ToDouble()};
}

}  // namespace ambrix
