#include "engine/anf.h"

#include <string>

#include "core/servizi.h"
#include "db/database.h"
#include "engine/oggi.h"

namespace ambrix {

double CalcolaAssegnoANF(const DatiANF& dati, const std::optional<Data>& riferimento,
                         int Periodicita) {
    double mensile = 0;
    if (dati.ForzaAssegno > 0) {
        mensile = dati.ForzaAssegno;
    } else {
        if (!(dati.RedditoA > 0) || dati.Componenti < 1) return 0;
        if (dati.Componenti <= kMaxComponentiANF) {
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
            db::Rows righe = c.Query(
                "SELECT A." + colonna +
                    " AS Importo, A.Indice AS Indice "
                    "FROM Tabella_Cmb_Assegno AS T INNER JOIN Tabella_AssegniFamiliari AS A "
                    "ON T.Indice = A.Indice "
                    "WHERE T.Testo = ? AND A.Min <= ? AND ? <= A.Max "
                    "AND T.Data_Inizio <= ? AND ? <= T.Data_Fine "
                    "ORDER BY A.Indice, A.Min",
                {dati.Tabella, dati.RedditoA, dati.RedditoA, data, data});
            // An empty cell is a household size the table pays nothing for.
            if (!righe.rows.empty()) mensile = righe.rows.front()[0].ToDouble(0);
        }
    }
    double importo = mensile;
    if (Periodicita == 2 || Periodicita == 5) importo = 0;
    if (Periodicita == 4) importo = mensile * 12;
    return Arrotonda(importo, 5, 1);
}

}  // namespace ambrix
