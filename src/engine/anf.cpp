#include "engine/anf.h"

#include <string>

#include "core/servizi.h"
#include "db/database.h"
#include "db/recordset.h"
#include "engine/oggi.h"

namespace ambrix {

EsitoANF EsitoAssegnoANF(const DatiANF& dati, const std::optional<Data>& riferimento,
                         int Periodicita) {
    EsitoANF esito;
    double mensile = 0;
    if (dati.ForzaAssegno > 0) {
        mensile = dati.ForzaAssegno;
    } else {
        if (!(dati.RedditoA > 0) || dati.Componenti < 1) return esito;
        // "Altro" (an amount entered directly, here none) or no text chooses no table: then
        // no table is missing either.
        const bool scelta = !dati.Tabella.empty() && db::FoldCase(dati.Tabella) != "altro";
        if (dati.Componenti > kMaxComponentiANF) {
            // No amount column for so large a household.
            esito.tabellaAssente = esito.importoAssente = scelta;
            return esito;
        }
        db::Connection& c = DataBase().Connessione;
        Data data = riferimento.value_or(Oggi());
        // After the last validity period the last tables still apply, until new ones are
        // entered.
        if (auto ultima = c.QueryValue("SELECT Max(Data_Fine) AS MaxData "
                                       "FROM Tabella_Cmb_Assegno")
                              .Date();
            ultima && std::chrono::sys_days(data) > std::chrono::sys_days(*ultima))
            data = *ultima;
        // The amount column is named by the member count, a whole number 1 to 7.
        const std::string colonna = "F" + std::to_string(dati.Componenti);
        db::Rows righe =
            c.Query("SELECT A." + colonna +
                        " AS Importo, A.Indice AS Indice "
                        "FROM Tabella_Cmb_Assegno AS T INNER JOIN Tabella_AssegniFamiliari AS A "
                        "ON T.Indice = A.Indice "
                        "WHERE T.Testo = ? AND A.Min <= ? AND ? <= A.Max "
                        "AND T.Data_Inizio <= ? AND ? <= T.Data_Fine "
                        "ORDER BY A.Indice, A.Min",
                    {dati.Tabella, dati.RedditoA, dati.RedditoA, data, data});
        if (!righe.rows.empty()) {
            // An empty cell: the table has no amount for this household size (0.00 is a
            // band where nothing is due).
            const db::Value& importo = righe.rows.front()[0];
            mensile = importo.ToDouble(0);
            esito.tabellaAssente = esito.importoAssente = scelta && importo.IsNull();
        } else if (scelta) {
            // No band holds the income: above the bands of a table the date has, nothing is
            // due; without such a table the answer is not known.
            esito.tabellaAssente =
                c.QueryValue(
                     "SELECT count(*) FROM Tabella_Cmb_Assegno AS T "
                     "INNER JOIN Tabella_AssegniFamiliari AS A ON T.Indice = A.Indice "
                     "WHERE T.Testo = ? AND T.Data_Inizio <= ? AND ? <= T.Data_Fine",
                     {dati.Tabella, data, data})
                    .ToInt(0) == 0;
        }
    }
    double importo = mensile;
    if (Periodicita == 2 || Periodicita == 5) importo = 0;
    if (Periodicita == 4) importo = mensile * 12;
    esito.importo = Arrotonda(importo, 5, 1);
    return esito;
}

}  // namespace ambrix
