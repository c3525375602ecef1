// clsPensioneBase: the person's flags and the municipality with its surtax rates.

#include "engine/pensione_base.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/servizi.h"
#include "db/database.h"
#include "db/recordset.h"

namespace ambrix {

// ---------------------------------------------------------------------------------------
// Person flags and municipality

bool clsPensioneBase::RinunciaDetrazione(int Quando) const {
    // Only Quando 1 is kept: any other Quando reads as false here, and the setter below ignores
    // it.
    return Quando == 1 && rinunciaDetrazione_;
}

void clsPensioneBase::RinunciaDetrazione(int Quando, bool vData) {
    if (Quando == 1) rinunciaDetrazione_ = vData;
}

bool clsPensioneBase::Eta75(int Quando) const {
    return Quando == 1 && eta75_;
}

// eta75_ is passed to DetrazionePensioneAnnua by CalcolaDetrazionePensione. As with the waiver,
// only the Quando 1 value is stored.
void clsPensioneBase::Eta75(int Quando, bool vData) {
    if (Quando == 1) eta75_ = vData;
}

// Record gives no record for a number the engine does not keep, and that reads as an empty code.
std::string clsPensioneBase::ComuneID(int NumPensione) const {
    const DatiPensione* r = Record(NumPensione);
    return r ? r->ComuneID : std::string();
}

void clsPensioneBase::ComuneID(int NumPensione, const std::string& vData) {
    // A number TestaNumeroPensioni does not accept changes nothing: no lookup and no clearing.
    if (clsPensioneBase::TestaNumeroPensioni(NumPensione) < 1) return;
    // Only spaces are stripped, at both ends, so " A001 " is looked up as "A001". Other whitespace
    // stays part of the code.
    std::string codice = vData;
    while (!codice.empty() && codice.front() == ' ') codice.erase(codice.begin());
    while (!codice.empty() && codice.back() == ' ') codice.pop_back();
    // CaricaComune writes the given pension and the total (-1) together, whether the code is found
    // or not.
    CaricaComune(NumPensione, codice);
    // The total takes the municipality of its pensions, its name included.
    if (NumPensione != -1 && NumeroPensioni_ > 1) clsPensioneBase::ComuneID(-1, codice);
}

// One cache entry for each pair of year and trimmed code. The code is the one asked for, not the
// table's form, so two spellings of one municipality are read and stored separately.
struct clsPensioneBase::ComuneLetto {
    int anno = 0;
    std::string codice;  // as asked
    bool trovato = false;
    std::string idComune, provincia, nome, regione;
    DatiAddizionaleComunale saldoPrecedente, accontoAnno;
    std::vector<DatoMancante> mancanti;  // noted again at every use, in the order read
};

// A linear search of comuniLetti_ answers a repeated code. A miss asks the database once and
// stores the result, found or not, so an unknown code is not queried again in the same year.
std::shared_ptr<const clsPensioneBase::ComuneLetto> clsPensioneBase::LeggiComune(
    const std::string& codice) {
    for (const auto& c : comuniLetti_)
        if (c->anno == cAnno_ && c->codice == codice) return c;

    auto letto = std::make_shared<ComuneLetto>();
    letto->anno = cAnno_;
    letto->codice = codice;
    // The balance of the year before and the advance of this year; from 2014 on the
    // municipal rates are those of the last year the table holds.
    const int anno = cAnno_;
    // Example: for 2012 the columns read are "Aliquota2011" and "Aliquota2012a". For 2016 they are
    // "Aliquota2012" and "Aliquota2013a", as for 2013.
    const int saldo = anno <= 2013 ? anno - 1 : 2012;
    const int acconto = anno <= 2013 ? anno : 2013;
    const std::string s = std::to_string(saldo);
    const std::string a = std::to_string(acconto) + "a";

    // An empty code names no municipality: no need to ask the database.
    db::Rows righe;
    // With no query, righe.rows stays empty, so trovato stays false and the entry is cached as not
    // found.
    if (!codice.empty())
        righe = DataBase().Connessione.Query(
            "SELECT P.ID_Provincia AS ProvinciaTabella, P.Regione AS RegioneTabella, C.* "
            "FROM Tabella_Province AS P INNER JOIN Tabella_Comuni AS C "
            "ON P.ID_Provincia = C.ID_Provincia WHERE C.ID_Comune = ?",
            {codice});

    if (!righe.rows.empty()) {
        letto->trovato = true;
        // If several rows match, only the first is used.
        const std::vector<db::Value>& riga = righe.rows.front();
        std::vector<std::string> colonne;
        colonne.reserve(righe.columns.size());
        // Column names go through FoldCase here and the asked name goes through it in colonna, so
        // the lookup does not depend on the names' spelling in the result set.
        for (const std::string& c : righe.columns) colonne.push_back(db::FoldCase(c));
        auto colonna = [&](std::string_view nome) -> const db::Value* {
            const std::string cercato = db::FoldCase(nome);
            for (size_t i = 0; i < colonne.size(); ++i)
                if (colonne[i] == cercato) return &riga[i];
            return nullptr;
        };
        // ID_Comune comes from C.* and ProvinciaTabella is the query's own alias, so both columns
        // are taken as present in the row.
        const std::string idComune = colonna("ID_Comune")->ToText();
        // A text or a rate the table leaves empty, or a year it has no column for, counts
        // as empty or 0; the engine keeps a note of it.
        auto testo = [&](std::string_view nome, const char* tabella, const char* colonnaTabella,
                         const std::string& chiave) {
            const db::Value* v = colonna(nome);
            std::optional<std::string> t = v ? v->Text() : std::nullopt;
            // A column missing from the row and a value Text cannot give are both noted, under the
            // table and column named by the caller, keyed by the municipality or the province.
            if (!t) letto->mancanti.push_back({tabella, colonnaTabella, chiave});
            return t.value_or(std::string());
        };
        auto aliquota = [&](const std::string& nome) {
            const db::Value* v = colonna(nome);
            std::optional<double> x = v ? v->Double() : std::nullopt;
            // A rate is noted under the column name as built, e.g. "EsenzioneFascia2012a", so a
            // year with no column is recorded by that exact name.
            if (!x) letto->mancanti.push_back({"Tabella_Comuni", nome, idComune});
            return x.value_or(0.0);
        };
        letto->idComune = idComune;
        letto->provincia = colonna("ProvinciaTabella")->ToText();
        letto->nome = testo("Nome", "Tabella_Comuni", "Nome", idComune);
        letto->regione = testo("RegioneTabella", "Tabella_Province", "Regione", letto->provincia);
        letto->saldoPrecedente.Aliquota = aliquota("Aliquota" + s);
        letto->saldoPrecedente.EsenzioneFascia = aliquota("EsenzioneFascia" + s);
        letto->saldoPrecedente.EsenzioneAliquota = aliquota("EsenzioneAliquota" + s);
        letto->accontoAnno.Aliquota = aliquota("Aliquota" + a);
        letto->accontoAnno.EsenzioneFascia = aliquota("EsenzioneFascia" + a);
        letto->accontoAnno.EsenzioneAliquota = aliquota("EsenzioneAliquota" + a);
    }
    comuniLetti_.push_back(letto);
    return letto;
}

void clsPensioneBase::CaricaComune(int NumPensione, const std::string& codice) {
    const std::shared_ptr<const ComuneLetto> letto = LeggiComune(codice);
    if (!letto->trovato) {
        for (int n : {NumPensione, -1}) {
            if (DatiPensione* p = RecordPensione(n)) p->ComuneID.clear();
            if (n == -1) totale_.ComuneID.clear();
            SetComune(n, "");
            SetProvinciaID(n, "");
            SetRegione(n, "");
            clsPensioneBase::sAddCom(n, 2, {});
            clsPensioneBase::sAddCom(n, 3, {});
        }
        return;
    }
    // The notes are registered at each load, cached or not, so every pension that uses the
    // municipality records them again.
    for (const DatoMancante& d : letto->mancanti) RegistraDatoMancante(d);

    // The table's own form of the code, not the code as typed.
    if (DatiPensione* p = RecordPensione(NumPensione)) p->ComuneID = letto->idComune;
    // The total's code is written on totale_ directly, and for the total and the pension alike it
    // is the table's ID_Comune.
    totale_.ComuneID = letto->idComune;
    // Only the given pension gets the name here. The total gets it through the ComuneID(-1, …)
    // call in the setter when there are several pensions.
    SetComune(NumPensione, letto->nome);
    for (int n : {NumPensione, -1}) {
        // Slot 2 holds the balance rates of the earlier year and slot 3 the advance rates of this
        // year, for the pension and for the total alike.
        clsPensioneBase::sAddCom(n, 2, letto->saldoPrecedente);
        clsPensioneBase::sAddCom(n, 3, letto->accontoAnno);
        SetProvinciaID(n, letto->provincia);
        SetRegione(n, letto->regione);
    }
}

std::string clsPensioneBase::Comune(int NumPensione) const {
    const DatiPensione* r = Record(NumPensione);
    return r ? r->Comune : std::string();
}

std::string clsPensioneBase::ProvinciaID(int NumPensione) const {
    const DatiPensione* r = Record(NumPensione);
    return r ? r->ProvinciaID : std::string();
}

std::string clsPensioneBase::Regione(int NumPensione) const {
    const DatiPensione* r = Record(NumPensione);
    return r ? r->Regione : std::string();
}

// These setters do nothing when Record has no record for the number.
void clsPensioneBase::SetComune(int NumPensione, const std::string& valore) {
    if (DatiPensione* r = Record(NumPensione)) r->Comune = valore;
}

void clsPensioneBase::SetProvinciaID(int NumPensione, const std::string& valore) {
    if (DatiPensione* r = Record(NumPensione)) r->ProvinciaID = valore;
}

void clsPensioneBase::SetRegione(int NumPensione, const std::string& valore) {
    if (DatiPensione* r = Record(NumPensione)) r->Regione = valore;
}

bool clsPensioneBase::IscrizioneSindacale(int NumPensione) const {
    const DatiPensione* r = RecordPensione(NumPensione);
    return r && r->IscrizioneSindacale;
}

void clsPensioneBase::IscrizioneSindacale(int NumPensione, bool vData) {
    if (DatiPensione* r = RecordPensione(NumPensione)) r->IscrizioneSindacale = vData;
}

}  // namespace ambrix
