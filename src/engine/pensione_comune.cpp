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
    return Quando == 1 && rinunciaDetrazione_;
}

void clsPensioneBase::RinunciaDetrazione(int Quando, bool vData) {
    if (Quando == 1) rinunciaDetrazione_ = vData;
}

bool clsPensioneBase::Eta75(int Quando) const {
    return Quando == 1 && eta75_;
}

void clsPensioneBase::Eta75(int Quando, bool vData) {
    if (Quando == 1) eta75_ = vData;
}

std::string clsPensioneBase::ComuneID(int NumPensione) const {
    const DatiPensione* r = Record(NumPensione);
    return r ? r->ComuneID : std::string();
}

void clsPensioneBase::ComuneID(int NumPensione, const std::string& vData) {
    if (clsPensioneBase::TestaNumeroPensioni(NumPensione) < 1) return;
    std::string codice = vData;
    while (!codice.empty() && codice.front() == ' ') codice.erase(codice.begin());
    while (!codice.empty() && codice.back() == ' ') codice.pop_back();
    CaricaComune(NumPensione, codice);
    // The total takes the municipality of its pensions, its name included.
    if (NumPensione != -1 && NumeroPensioni_ > 1) clsPensioneBase::ComuneID(-1, codice);
}

void clsPensioneBase::CaricaComune(int NumPensione, const std::string& codice) {
    // The balance of the year before and the advance of this year; from 2014 on the
    // municipal rates are those of the last year the table holds.
    const int anno = cAnno_;
    const int saldo = anno <= 2013 ? anno - 1 : 2012;
    const int acconto = anno <= 2013 ? anno : 2013;
    const std::string s = std::to_string(saldo);
    const std::string a = std::to_string(acconto) + "a";

    // An empty code names no municipality: no need to ask the database.
    db::Rows righe;
    if (!codice.empty())
        righe = DataBase().Connessione.Query(
            "SELECT P.ID_Provincia AS ProvinciaTabella, P.Regione AS RegioneTabella, C.* "
            "FROM Tabella_Province AS P INNER JOIN Tabella_Comuni AS C "
            "ON P.ID_Provincia = C.ID_Provincia WHERE C.ID_Comune = ?",
            {codice});

    if (righe.rows.empty()) {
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

    const std::vector<db::Value>& riga = righe.rows.front();
    auto colonna = [&](std::string_view nome) -> const db::Value* {
        for (size_t i = 0; i < righe.columns.size(); ++i)
            if (db::FoldCase(righe.columns[i]) == db::FoldCase(nome)) return &riga[i];
        return nullptr;
    };
    const std::string idComune = colonna("ID_Comune")->ToText();
    // A text or a rate the table leaves empty, or a year it has no column for, counts as
    // empty or 0; the engine keeps a note of it.
    auto testo = [&](std::string_view nome, const char* tabella, const char* colonnaTabella,
                     const std::string& chiave) {
        const db::Value* v = colonna(nome);
        std::optional<std::string> t = v ? v->Text() : std::nullopt;
        if (!t) RegistraDatoMancante({tabella, colonnaTabella, chiave});
        return t.value_or(std::string());
    };
    auto aliquota = [&](const std::string& nome) {
        const db::Value* v = colonna(nome);
        std::optional<double> x = v ? v->Double() : std::nullopt;
        if (!x) RegistraDatoMancante({"Tabella_Comuni", nome, idComune});
        return x.value_or(0.0);
    };
    const std::string provincia = colonna("ProvinciaTabella")->ToText();
    const std::string nome = testo("Nome", "Tabella_Comuni", "Nome", idComune);
    const std::string regione = testo("RegioneTabella", "Tabella_Province", "Regione", provincia);
    DatiAddizionaleComunale saldoPrecedente;
    saldoPrecedente.Aliquota = aliquota("Aliquota" + s);
    saldoPrecedente.EsenzioneFascia = aliquota("EsenzioneFascia" + s);
    saldoPrecedente.EsenzioneAliquota = aliquota("EsenzioneAliquota" + s);
    DatiAddizionaleComunale accontoAnno;
    accontoAnno.Aliquota = aliquota("Aliquota" + a);
    accontoAnno.EsenzioneFascia = aliquota("EsenzioneFascia" + a);
    accontoAnno.EsenzioneAliquota = aliquota("EsenzioneAliquota" + a);

    // The table's own form of the code, not the code as typed.
    if (DatiPensione* p = RecordPensione(NumPensione)) p->ComuneID = idComune;
    totale_.ComuneID = idComune;
    SetComune(NumPensione, nome);
    for (int n : {NumPensione, -1}) {
        clsPensioneBase::sAddCom(n, 2, saldoPrecedente);
        clsPensioneBase::sAddCom(n, 3, accontoAnno);
        SetProvinciaID(n, provincia);
        SetRegione(n, regione);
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
