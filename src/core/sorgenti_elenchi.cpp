/*
 * Builds the SQL text that lookup lists read. IstruzioneElenco wraps a source in a statement that
 * selects key and description, ordered without regard to case. The Sorgente functions give the
 * sources as derived tables named T_DATI. They either make fixed lists out of constant rows over
 * T_DUMMY or reshape Tabella_Cmb_Assegno. Nothing here runs a query; the text is only assembled.
 */
#include "core/sorgenti_elenchi.h"

#include "core/anni_lavoro.h"

namespace ambrix {

// The three names are pasted in as they stand, without quoting, so each must already be a valid
// SQL name or expression.
std::string IstruzioneElenco(const std::string& chiave, const std::string& descrizione,
                             const std::string& sorgente) {
    return "SELECT " + chiave + ", " + descrizione + " FROM " + sorgente + " ORDER BY " +
           descrizione + " COLLATE NOCASE";
}

std::string SorgenteLingue() {
    // UNION, not UNION ALL, so identical rows would merge; the order shown comes from
    // IstruzioneElenco.
    return "(SELECT '1040' AS CHIAVE, 'ITALIANO' AS VALORE FROM T_DUMMY"
           " UNION SELECT '1031' AS CHIAVE, 'TEDESCO' AS VALORE FROM T_DUMMY) AS T_DATI";
}

std::string SorgenteAnniCertificati() {
    // The years are the program's own integers.
    std::string s = "(";
    bool primo = true;
    // For the years 2013 and 2014 this gives "(SELECT '2013' AS CHIAVE, '2013' AS VALORE FROM
    // T_DUMMY UNION SELECT '2014' ...) AS T_DATI".
    for (int anno : kAnniCertificati) {
        const std::string a = "'" + std::to_string(anno) + "'";
        s += (primo ? "SELECT " : " UNION SELECT ") + a + " AS CHIAVE, " + a +
             " AS VALORE FROM T_DUMMY";
        primo = false;
    }
    return s + ") AS T_DATI";
}

std::string SorgenteTipiComprensorio() {
    return "(SELECT 'Vekora' AS Tipo FROM T_DUMMY"
           " UNION SELECT 'Patronato Dulp' AS Tipo FROM T_DUMMY) AS T_DATI";
}

std::string SorgenteTabelleAssegno() {
    // The join keeps only rows whose Data_Fine is the greatest among rows with the same Testo; two
    // such rows sharing both values both stay.
    return "(SELECT C.Indice AS Indice, C.Testo AS Testo FROM Tabella_Cmb_Assegno AS C"
           " INNER JOIN (SELECT Testo, Max(Data_Fine) AS MaxData_Fine FROM Tabella_Cmb_Assegno"
           " GROUP BY Testo) AS T_Massima"
           " ON C.Data_Fine = T_Massima.MaxData_Fine AND C.Testo = T_Massima.Testo"
           " UNION SELECT -1 AS Indice, 'Altro' AS Testo FROM T_DUMMY) AS T_DATI";
}

std::string SorgentePeriodiAssegno() {
    // The dates are stored as ISO text and shown as the operator reads them; a missing part
    // reads as empty, so that the row keeps its text.
    return "(SELECT IFNULL(Testo, '') || ' (' || IFNULL(strftime('%d/%m/%Y', Data_Inizio), '')"
           " || '-' || IFNULL(strftime('%d/%m/%Y', Data_Fine), '') || ')' AS Testo,"
           " CAST(Indice AS TEXT) AS Indice FROM Tabella_Cmb_Assegno) AS T_DATI";
}

}  // namespace ambrix
