#pragma once
// The family-allowance tools' rules: the list of tables in their validity periods, the
// household sizes a table offers, the calculator's result lines, the guide's rows and its
// fixed texts. Everything reads the program's shared connection.

#include <optional>
#include <string>
#include <vector>

namespace ambrix {

// Shown wherever the database holds no allowance table for what was asked.
inline constexpr const char* kTabelleANFAssenti = "tabelle ANF non presenti per questo periodo";
// Shown when the table of the period has no amount for the household size:
// "tabelle ANF non presenti per 7 componenti".
std::string TestoComponentiANFAssenti(int componenti);

// The lookup list of the calculator: one row per table and validity period, shown as
// "Tabella 11 (2013-07-01 - 2014-06-30)" (ISO dates, so that the periods sort in order),
// keyed by Indice as text.
inline constexpr const char* kAssegnoDBKey = "Indice";
inline constexpr const char* kAssegnoDBDesc = "Testo";
extern const char* const kAssegnoDBTable;

// One row of Tabella_Cmb_Assegno.
struct TabellaANF {
    int indice = 0;
    std::string testo;
    int minComponenti = 0;
    std::string commento;
    std::string dataInizio;  // ISO
    std::string dataFine;    // ISO
    long fasce = 0;          // income bands in Tabella_AssegniFamiliari
};

// The row of the key (the list's Indice as text); nullopt for a key that finds none.
std::optional<TabellaANF> LeggiTabellaANF(const std::string& chiave);
// Every row of the list, as the list shows them, in the list's order.
std::vector<std::pair<std::string, std::string>> ElencoTabelleANF();  // key, text

// The household sizes offered from the table's smallest household to 7; none for -1.
std::vector<std::string> ComponentiOfferti(int minimo);
// The index to select after the list was refilled: the number shown before, when the new
// list still offers it; -1 for none.
int ComponentiDaRiselezionare(int ricordato, int minimo);

// The calculator's answer.
struct RisultatoANF {
    bool calcolato = false;  // false: `testo` is a prompt or a notice
    double assegno = 0;      // the monthly allowance
    std::string testo;       // what the result area shows
};

// The monthly allowance of a household on the first day of the chosen period, with the
// six lines of the result ("Reddito: ", "Componenti: ", "Tabella: ", "- " and the table's
// comment, an empty line, "ANF: "). A missing table or household size gives the prompt; a
// period whose table has no bands, or no amount for the household size, gives the notice
// instead of an allowance of 0.
RisultatoANF CalcolaANFUtility(double reddito, const std::string& testoReddito,
                               const std::string& chiaveTabella, const std::string& testoLista,
                               const std::string& componenti);

// The guide: each table in its latest validity period with its comment, by Testo.
struct VoceGuidaANF {
    std::string testo, commento;
};
std::vector<VoceGuidaANF> GuidaANF();
// The notice above the guide's grid (tables merged from 2008) and the income list's text,
// lines joined by CR LF.
std::string TestoGuidaANF();
std::string TestoRedditiANF();

}  // namespace ambrix
