/*
 * Looks up the province of a place of birth and fills the tax-code sheet's template print, with
 * the birth date written as TestoData gives it.
 */
#include "tools/scheda_codice_fiscale.h"

namespace ambrix {

namespace {

// Trims only spaces; tabs and other blanks stay.
std::string_view Rifila(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::string ProvinciaLuogoNascita(db::Connection& conn, std::string_view codice, bool estero) {
    const std::string_view c = Rifila(codice);
    // Tested before estero, so a blank code gives "" even for a foreign state.
    if (c.empty()) return {};
    if (estero) return "Estero";
    // The trimmed code goes into the query as a parameter.
    return conn.QueryValue("SELECT ID_Provincia FROM Tabella_Comuni WHERE ID_Comune = ?",
                           {db::Value(c)})
        .ToText();
}

TemplatePrint StampaCodiceFiscale(const SchedaCodiceFiscale& s) {
    TemplatePrint p;
    p.ModelKey = "CodiceFiscale";
    p.FilePrefix = "CodiceFiscale_";
    p.Placeholders = {
        {"%CODICEFISCALE%", s.CodiceFiscale},
        {"%COGNOME%", s.Cognome},
        {"%NOME%", s.Nome},
        {"%SESSO%", s.Sesso},
        {"%LUOGODINASCITA%", s.LuogoDiNascita},
        {"%DATADINASCITA%", TestoData(s.DataDiNascita)},
        {"%PROVINCIA%", s.Provincia},
    };
    return p;
}

}  // namespace ambrix
