/*
 * Reads the family-allowance tables of Tabella_Cmb_Assegno. TabelleANF wraps the shared query
 * kSorgenteTabelleANF to list each table text once, with the key of its latest version, plus the
 * "Altro" entry. InfoTabella looks up one chosen text for its smallest household and its comment.
 */
#include "entry/tabelle_anf.h"

#include "core/servizi.h"
#include "db/database.h"

namespace ambrix {

// The join keeps only the rows whose Data_Fine equals the greatest of their text. UNION removes
// duplicate rows, so the -1 row appears once however many rows T_DUMMY holds.
const char* const kSorgenteTabelleANF =
    "SELECT T.Indice AS Indice, T.Testo AS Testo FROM Tabella_Cmb_Assegno AS T INNER JOIN "
    "(SELECT Testo, Max(Data_Fine) AS MaxData_Fine FROM Tabella_Cmb_Assegno GROUP BY Testo) "
    "AS M ON T.Data_Fine = M.MaxData_Fine AND T.Testo = M.Testo "
    "UNION SELECT -1 AS Indice, 'Altro' AS Testo FROM T_DUMMY";

std::vector<VoceTabellaANF> TabelleANF() {
    db::Rows r = DataBase().Connessione.Query(std::string("SELECT Indice, Testo FROM (") +
                                              kSorgenteTabelleANF + ") ORDER BY Testo, Indice");
    std::vector<VoceTabellaANF> voci;
    for (const auto& riga : r.rows)
        voci.push_back({static_cast<int>(riga[0].ToInt(-1)), riga[1].ToText()});
    return voci;
}

std::optional<InfoTabellaANF> InfoTabella(const std::string& testo) {
    db::Rows r = DataBase().Connessione.Query(
        "SELECT Min_Componenti, Commento FROM Tabella_Cmb_Assegno WHERE Testo = ? "
        "ORDER BY Indice LIMIT 1",
        {testo});
    if (r.rows.empty()) return std::nullopt;
    return InfoTabellaANF{static_cast<int>(r.rows.front()[0].ToInt(0)),
                          r.rows.front()[1].ToText()};
}

}  // namespace ambrix
