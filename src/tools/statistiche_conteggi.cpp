/*
 * Supplies the statistics' year list, counts the archive's pensioners in one query, and turns the
 * counts into the print's placeholders and then into the print itself.
 */
#include "tools/statistiche_conteggi.h"

#include <ctime>

#include "core/interazione.h"
#include "core/servizi.h"
#include "db/database.h"

namespace ambrix {

std::vector<std::string> AnniStatistiche() {
    // Nine items: the all-years entry, then 2006 to 2013.
    std::vector<std::string> v = {kTuttiGliAnni};
    for (int anno = 2006; anno <= 2013; ++anno) v.push_back(std::to_string(anno));
    return v;
}

ConteggiStatistiche ContaAnagrafe(const std::string& anno) {
    // One pass over Tabella_Anagrafe: each sum counts the rows that match its case, and coalesce
    // turns the NULL that sum gives over no rows into 0. A NULL Iscrizione counts as without data;
    // a value outside the four listed counts only in the total.
    std::string sql =
        "SELECT count(*), "
        "coalesce(sum(CASE WHEN Sesso = 'M' THEN 1 ELSE 0 END), 0), "
        "coalesce(sum(CASE WHEN Sesso = 'F' THEN 1 ELSE 0 END), 0), "
        "coalesce(sum(CASE WHEN Iscrizione IS NULL THEN 1 ELSE 0 END), 0), "
        "coalesce(sum(CASE WHEN Iscrizione = 'Nessuno' THEN 1 ELSE 0 END), 0), "
        "coalesce(sum(CASE WHEN Iscrizione = 'Non Iscritto' THEN 1 ELSE 0 END), 0), "
        "coalesce(sum(CASE WHEN Iscrizione = 'Iscritto' THEN 1 ELSE 0 END), 0), "
        "coalesce(sum(CASE WHEN Iscrizione = 'Iscritto dal Servizio' THEN 1 ELSE 0 END), 0) "
        "FROM Tabella_Anagrafe";
    db::Params p;
    if (anno != kTuttiGliAnni) {
        // The four-digit year of DataInserimento must equal the list's text, so "2010" keeps only
        // rows entered in 2010.
        sql += " WHERE strftime('%Y', DataInserimento) = ?";
        p.push_back(db::Value(anno));
    }
    db::Rows r = DataBase().Connessione.Query(sql, p);
    ConteggiStatistiche c;
    // With no row, the counts are returned as default-constructed.
    if (r.rows.empty()) return c;
    const auto& f = r.rows[0];
    long* campi[] = {&c.totale,    &c.maschi,      &c.femmine,  &c.senzaDati,
                     &c.nessuno,   &c.nonIscritto, &c.iscritto, &c.iscrittoServizio};
    // Columns follow the SELECT order and are matched to the fields by position.
    for (size_t i = 0; i < 8; ++i) *campi[i] = static_cast<long>(f[i].ToInt());
    return c;
}

std::vector<std::pair<std::string, std::string>> SegnapostoStatistiche(
    const ConteggiStatistiche& c, const std::string& anno,
    std::chrono::system_clock::time_point quando) {
    // Uses local time, printed as day/month/year, then hours:minutes:seconds.
    const std::time_t t = std::chrono::system_clock::to_time_t(quando);
    std::tm locale{};
    localtime_r(&t, &locale);
    char dataOra[32];
    std::strftime(dataOra, sizeof dataOra, "%d/%m/%Y %H:%M:%S", &locale);
    auto n = [](long v) { return std::to_string(v); };
    return {
        {"%DATAORA%", dataOra},
        {"%ANNO%", anno},
        {"%TOTALEINSERITI%", n(c.totale)},
        {"%MASCHI%", n(c.maschi)},
        {"%FEMMINE%", n(c.femmine)},
        {"%SENZADATI%", n(c.senzaDati)},
        {"%NESSUNO%", n(c.nessuno)},
        {"%NONISCRITTOTORV%", n(c.nonIscritto)},
        {"%ISCRITTOTORV%", n(c.iscritto)},
        {"%ISCRITTODALSERVIZIO%", n(c.iscrittoServizio)},
    };
}

PrintOutcome StampaStatistiche(const std::vector<std::pair<std::string, std::string>>& segnaposto) {
    TemplatePrint stampa;
    stampa.ModelKey = "Statistiche";
    stampa.FilePrefix = "Statistiche_";
    stampa.Placeholders = segnaposto;
    // On failure, each print step gets a name that ends the message; Reading uses the same name as
    // the default.
    stampa.OnFailure = [](const std::exception& e, PrintStep passo) {
        // The window's steps: the counts were refreshed by the window just before.
        const char* nome = "AggiornaDati";
        switch (passo) {
            case PrintStep::Reading:
                nome = "AggiornaDati";
                break;
            case PrintStep::Read:
                nome = "Array 2";
                break;
            case PrintStep::Filling:
                nome = "Buffer 0";
                break;
            case PrintStep::Rendering:
                nome = "Buffer 1";
                break;
        }
        // The archive's errors in the office's words; the print's own say what they are.
        const auto* errore = dynamic_cast<const db::DbError*>(&e);
        Interaction().Message(
            "cmdStampa_Click: \r\n" + std::to_string(errore ? errore->Number() : 0) + " " +
                MotivoErrore(e) + "\r\n" + nome,
            kBottoneOk, "frmStatistiche");
    };
    return PrintTemplate(stampa);
}

}  // namespace ambrix
