/*
 * Reads the family-allowance tables over the shared database connection and turns them into what
 * the calculator and the guide show: the lookup list, one table's row with its band count, the
 * household sizes a table offers, the computed allowance with its result lines, and the guide's
 * rows and fixed texts. CalcolaANFUtility reads the chosen table through LeggiTabellaANF, fills a
 * DatiANF and asks EsitoAssegnoANF for the amount on the table's first day.
 * ComponentiDaRiselezionare relies on ComponentiOfferti starting its list at the same first size
 * it computes.
 */
#include "tools/anf_strumenti.h"

#include "core/data.h"
#include "core/dati_input.h"
#include "core/servizi.h"
#include "core/valuta.h"
#include "db/value.h"
#include "engine/anf.h"

namespace ambrix {

// The derived table replaces Testo with the table name plus its period, so ElencoTabelleANF's
// ORDER BY Testo sorts by table first, then by period start.
const char* const kAssegnoDBTable =
    "(SELECT (Testo || ' (' || Data_Inizio || ' - ' || Data_Fine || ')') AS Testo, "
    "CAST(Indice AS TEXT) AS Indice FROM Tabella_Cmb_Assegno) AS T_DATI";

namespace {

std::string Unisci(const std::vector<std::string>& righe) {
    std::string out;
    // CR LF goes only between entries, never after the last one, and an empty entry becomes a
    // blank line.
    for (size_t i = 0; i < righe.size(); ++i) out += (i ? "\r\n" : "") + righe[i];
    return out;
}

}  // namespace

std::string TestoComponentiANFAssenti(int componenti) {
    return "tabelle ANF non presenti per " + std::to_string(componenti) + " componenti";
}

std::optional<TabellaANF> LeggiTabellaANF(const std::string& chiave) {
    // When the key does not yield a whole number, the lookup stops before running any query.
    auto indice = db::Value(chiave).Int();
    if (!indice) return std::nullopt;
    // The subquery counts the Tabella_AssegniFamiliari rows under the same Indice;
    // CalcolaANFUtility treats a count of 0 as a table with no amounts.
    db::Rows r = DataBase().Connessione.Query(
        "SELECT Indice, Testo, Min_Componenti, Commento, Data_Inizio, Data_Fine, "
        "(SELECT count(*) FROM Tabella_AssegniFamiliari A WHERE A.Indice = T.Indice) "
        "FROM Tabella_Cmb_Assegno T WHERE Indice = ?",
        {db::Value(*indice)});
    if (r.rows.empty()) return std::nullopt;
    const auto& f = r.rows[0];
    // The fields follow the SELECT's column order one for one, with the band count last.
    return TabellaANF{static_cast<int>(f[0].ToInt()), f[1].ToText(), static_cast<int>(f[2].ToInt()),
                      f[3].ToText(), f[4].ToText(), f[5].ToText(), static_cast<long>(f[6].ToInt())};
}

std::vector<std::pair<std::string, std::string>> ElencoTabelleANF() {
    db::Rows r = DataBase().Connessione.Query(std::string("SELECT ") + kAssegnoDBKey + ", " +
                                              kAssegnoDBDesc + " FROM " + kAssegnoDBTable +
                                              " ORDER BY " + kAssegnoDBDesc);
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& f : r.rows) out.emplace_back(f[0].ToText(), f[1].ToText());
    return out;
}

std::vector<std::string> ComponentiOfferti(int minimo) {
    std::vector<std::string> out;
    // A negative minimum offers no sizes at all.
    if (minimo < 0) return out;
    // A minimum of 0 or 1 both start the list at "1"; a minimum of 3 gives "3", "4" and so on up
    // to kMaxComponentiANF.
    for (int n = std::max(minimo, 1); n <= kMaxComponentiANF; ++n) out.push_back(std::to_string(n));
    return out;
}

int ComponentiDaRiselezionare(int ricordato, int minimo) {
    const auto offerti = ComponentiOfferti(minimo);
    const int primo = std::max(minimo, 1);
    // The result is a position in the offered list: remembering 5 with a minimum of 3 gives 5 - 3
    // = 2, the entry "5". A size below the first offered size or above the maximum gives -1.
    if (offerti.empty() || ricordato < primo || ricordato > kMaxComponentiANF) return -1;
    return ricordato - primo;
}

RisultatoANF CalcolaANFUtility(double reddito, const std::string& testoReddito,
                               const std::string& chiaveTabella, const std::string& testoLista,
                               const std::string& componenti) {
    RisultatoANF r;
    std::optional<TabellaANF> t;
    // Both the key and the list text are required, because the list text also appears in the
    // result's "Tabella:" line.
    if (!testoLista.empty() && !chiaveTabella.empty()) t = LeggiTabellaANF(chiaveTabella);
    if (!t) {
        r.testo = "Selezionare una tabella";
        return r;
    }
    auto n = db::Value(componenti).Int();
    if (!n) {
        r.testo = "Selezionare i componenti";
        return r;
    }
    // The allowance is computed for the table's start date; a start date that does not parse leads
    // to the missing-tables notice below.
    auto inizio = db::ParseIsoDate(t->dataInizio);
    const std::string intestazione = "Reddito: " + testoReddito + "\r\nComponenti: " + componenti +
                                     "\r\nTabella: " + testoLista + "\r\n- " + t->commento +
                                     "\r\n\r\n";
    // A table with no bands gives the notice, not an allowance of 0.
    if (t->fasce == 0 || !inizio) {
        r.testo = intestazione + "ANF: " + kTabelleANFAssenti;
        return r;
    }
    DatiANF d;
    d.NumPensione = 1;
    d.RedditoA = reddito;
    d.TabellaID = t->indice;
    d.Tabella = t->testo;
    d.Componenti = static_cast<int>(*n);
    d.ForzaAssegno = 0;
    const EsitoANF esito = EsitoAssegnoANF(d, *inizio, 1);
    // No amount for this household size is not an allowance of 0: say that it is missing.
    if (esito.tabellaAssente) {
        // importoAssente separates a household size the table lacks from a period that has no
        // usable table.
        r.testo = intestazione + "ANF: " +
                  (esito.importoAssente ? TestoComponentiANFAssenti(d.Componenti)
                                        : std::string(kTabelleANFAssenti));
        return r;
    }
    r.assegno = esito.importo;
    r.calcolato = true;
    r.testo = intestazione + "ANF: " + FormatoEuro(r.assegno);
    return r;
}

std::vector<VoceGuidaANF> GuidaANF() {
    // For each Testo, the subquery finds its latest Data_Fine, and the join brings back the rows
    // ending on that date; two rows sharing that end date produce two guide entries.
    db::Rows r = DataBase().Connessione.Query(
        "SELECT Tabella_Cmb_Assegno.Testo, Tabella_Cmb_Assegno.Commento "
        "FROM (SELECT Testo, Max(Data_Fine) AS MaxData_Fine FROM Tabella_Cmb_Assegno "
        "GROUP BY Testo) AS T_Massima "
        "INNER JOIN Tabella_Cmb_Assegno ON (T_Massima.MaxData_Fine = "
        "Tabella_Cmb_Assegno.Data_Fine) AND (T_Massima.Testo = Tabella_Cmb_Assegno.Testo) "
        "ORDER BY Tabella_Cmb_Assegno.Testo");
    std::vector<VoceGuidaANF> out;
    for (const auto& f : r.rows) out.push_back({f[0].ToText(), f[1].ToText()});
    return out;
}

std::string TestoGuidaANF() {
    // The empty strings become blank lines between the notice's paragraphs.
    return Unisci({
        "ATTENZIONE!!!!",
        "",
        "a decorrere dall'01.01.2008: ",
        "- le tabelle per i \"nuclei familiari con entrambi i genitori e almeno un figlio minore "
        "in cui sia presente almeno un componente inabile (tabella 14)\" ed i \"nuclei familiari "
        "con entrambi i genitori, senza figli minori e con almeno un figlio maggiorenne inabile "
        "(tabella 17)\" e sono unificate come TABELLA 14.",
        "",
        "- le tabelle per i \"nuclei familiari con un solo genitore e almeno un figlio minore in "
        "cui sia presente almeno un componente inabile (tabella 15)\" ed i \"nuclei familiari con "
        "un solo genitore, senza figli minori e con almeno un figlio maggiorenne inabile "
        "(tabella 18)\" sono unificate come TABELLA 15.",
    });
}

std::string TestoRedditiANF() {
    // The lines are joined with Unisci, so the list ends without a trailing CR LF.
    return Unisci({
        "Redditi da prendere in considerazione ai fini del reddito familiare",
        "",
        "Sempre:",
        "* i redditi complessivi assoggettabili all'irpef, al lordo di",
        "  qualsiasi detrazione comunque specificata (oneri deducibili,",
        "  detrazioni) al netto dei soli contributi assistenziali e previdenziali;",
        "* redditi a tassazione separata",
        "* l'assegno di mantenimento corrisposto dal coniuge separato",
        "* i redditi conseguiti all'estero",
        "",
        "Solo se complessivamente superiori a Euro 1032,91 (L. 2.000.000)",
        "* borse di studio",
        "* pensioni sociali e assegno sociale",
        "* pensioni erogate agli invalidi civili, ciechi e sordomuti",
        "* interessi conti correnti e depositi bancari, interessi da BOT,",
        "  CCT, ecc.",
        "* proventi da quote di investimento",
    });
}

}  // namespace ambrix
