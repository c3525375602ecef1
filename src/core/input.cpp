/*
 * Holds the input for one person's calculation in a clsInput: personal data, three pensions
 * numbered 1 to 3, the allowance, the fourteenth-payment choice and the family deduction data in
 * two slots, Quando 1 and 2. Every value passes through a setter that clamps or refuses
 * out-of-range input, and Resetta and Carica fill the object through those same setters. Carica
 * starts with Resetta, then reads the person, the row of the person's latest year into slot 1 and
 * the row of kAnnoPrecedente into slot 2. Salva writes slot 1 as kAnnoCorrente and slot 2 as
 * kAnnoPrecedente in one transaction. The reading helpers throw on a Null or out-of-range column,
 * and Carica turns that into -1.
 */
#include "core/input.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/anni_lavoro.h"
#include "core/servizi.h"
#include "db/recordset.h"

namespace ambrix {

// The process-wide instance; it starts empty and nothing in this file creates it.
std::unique_ptr<clsInput> gblInput;

namespace {

// A static empty string, so that the getters returning a const reference have something to return
// for a pension number outside 1 to 3.
const std::string& Vuota() {
    static const std::string vuota;
    return vuota;
}

// ------------------------------------------------------------------ reading a year row
// A stored row either gives every value the record needs or the load stops: a Null or a
// value that does not fit its member means a damaged row, not a default.

[[noreturn]] void ValoreNonValido(std::string_view colonna, std::string_view perche) {
    // The message names the column, e.g. "T_ANAGRAFE_DATI.FamFigli: valore mancante"; Carica
    // catches every exception and returns -1.
    throw std::runtime_error("T_ANAGRAFE_DATI." + std::string(colonna) + ": " +
                             std::string(perche));
}

// Throws for Null and for values outside [minimo, massimo]: 40000 read through Intero16 is out of
// range, since the int16 maximum is 32767.
std::int64_t Intero(const db::Recordset& rs, std::string_view colonna, std::int64_t minimo,
                    std::int64_t massimo) {
    std::optional<std::int64_t> v = rs[colonna].Int();
    if (!v) ValoreNonValido(colonna, "valore mancante");
    if (*v < minimo || *v > massimo) ValoreNonValido(colonna, "valore fuori misura");
    return *v;
}

int Intero16(const db::Recordset& rs, std::string_view colonna) {
    return static_cast<int>(Intero(rs, colonna, std::numeric_limits<std::int16_t>::min(),
                                   std::numeric_limits<std::int16_t>::max()));
}

int Intero32(const db::Recordset& rs, std::string_view colonna) {
    return static_cast<int>(Intero(rs, colonna, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()));
}

int Byte(const db::Recordset& rs, std::string_view colonna) {
    return static_cast<int>(Intero(rs, colonna, 0, 255));
}

// Only Null is refused; a non-finite value reaches the setters, and the amount setters ignore it.
double Reale(const db::Recordset& rs, std::string_view colonna) {
    std::optional<double> v = rs[colonna].Double();
    if (!v) ValoreNonValido(colonna, "valore mancante");
    return *v;
}

// Any value other than zero is true, -1 included.
bool Flag(const db::Recordset& rs, std::string_view colonna) {
    std::optional<std::int64_t> v = rs[colonna].Int();
    if (!v) ValoreNonValido(colonna, "valore mancante");
    return *v != 0;
}

Data DataDi(const db::Recordset& rs, std::string_view colonna) {
    std::optional<Data> v = rs[colonna].Date();
    if (!v) ValoreNonValido(colonna, "data mancante");
    return *v;
}

// Unlike the other readers, this one does not throw for Null.
std::string TestoONulla(const db::Recordset& rs, std::string_view colonna) {
    return rs[colonna].ToText();
}

// Appends a single digit character, so it is right only for n from 0 to 9: ("Pensione", 2) gives
// "Pensione2".
std::string Colonna(std::string_view nome, int n) {
    return std::string(nome) + static_cast<char>('0' + n);
}

// ------------------------------------------------------------------ writing a year row

struct Assegnazione {
    std::string colonna;
    db::Value valore;
};

// One "?" per column, and the values are bound in list order: two columns give "(Anno, AnagrafeID)
// VALUES (?, ?)".
void Inserisci(db::Connection& c, const std::vector<Assegnazione>& colonne) {
    std::string nomi, segnaposto;
    db::Params valori;
    for (const Assegnazione& a : colonne) {
        if (!valori.empty()) {
            nomi += ", ";
            segnaposto += ", ";
        }
        nomi += a.colonna;
        segnaposto += "?";
        valori.push_back(a.valore);
    }
    c.Execute("INSERT INTO T_ANAGRAFE_DATI (" + nomi + ") VALUES (" + segnaposto + ")", valori);
}

// Every column but the key pair (the first two).
void Aggiorna(db::Connection& c, const std::vector<Assegnazione>& colonne, int anagrafeID,
              int anno) {
    std::string sql = "UPDATE T_ANAGRAFE_DATI SET ";
    db::Params valori;
    // Starts at index 2, so the first two entries must be the key pair; putting any other column
    // there would leave it out of the update.
    for (size_t i = 2; i < colonne.size(); ++i) {
        if (i > 2) sql += ", ";
        sql += colonne[i].colonna + " = ?";
        valori.push_back(colonne[i].valore);
    }
    sql += " WHERE AnagrafeID = ? AND Anno = ?";
    // The key values are bound last, in the order of the WHERE placeholders.
    valori.emplace_back(anagrafeID);
    valori.emplace_back(anno);
    c.Execute(sql, valori);
}

// Inserts the row when the person has none for the year, updates it when there is one;
// with more than one the year is not written (which one would be right?). True when a
// statement ran.
bool ScriviAnno(db::Connection& c, const std::vector<Assegnazione>& colonne, int anagrafeID,
                int anno) {
    // Counts the existing rows for the key pair, which decides between INSERT, UPDATE and nothing.
    std::int64_t righe =
        c.QueryValue("SELECT COUNT(*) FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ? AND Anno = ?",
                     {anagrafeID, anno})
            .ToInt();
    if (righe == 0) {
        Inserisci(c, colonne);
        return true;
    }
    if (righe == 1) {
        Aggiorna(c, colonne, anagrafeID, anno);
        return true;
    }
    return false;
}

// The same fifteen family columns, in the same order, go into the rows of both years.
void AggiungiFamiglia(std::vector<Assegnazione>& colonne, const DatiDetrazioniFamiliari& f) {
    colonne.push_back({"FamConiuge", f.Coniuge});
    colonne.push_back({"FamF1I", f.F1I});
    colonne.push_back({"FamF2I", f.F2I});
    colonne.push_back({"FamF3I", f.F3I});
    colonne.push_back({"FamF1M", f.F1M});
    colonne.push_back({"FamF2M", f.F2M});
    colonne.push_back({"FamF3M", f.F3M});
    colonne.push_back({"FamFigli", f.Figli});
    colonne.push_back({"FamPercentuale", f.Percentuale});
    colonne.push_back({"FamTotAltri", f.TotAltri});
    colonne.push_back({"FamTotBadanti", f.TotBadanti});
    colonne.push_back({"FamTotFigli", f.TotFigli});
    colonne.push_back({"FamTotInabili", f.TotInabili});
    colonne.push_back({"FamTotInabiliMinori", f.TotInabiliMinori});
    colonne.push_back({"FamTotMinori", f.TotMinori});
}

db::Value DataOppureNull(const std::optional<Data>& d) {
    return d ? db::Value(*d) : db::Value();
}

}  // namespace

// ------------------------------------------------------------------ properties

clsInput::clsInput() {
    // The result of Resetta is ignored here.
    Resetta();
}

void clsInput::SetSesso(std::string_view valore) {
    while (!valore.empty() && valore.front() == ' ') valore.remove_prefix(1);
    while (!valore.empty() && valore.back() == ' ') valore.remove_suffix(1);
    std::string s(valore);
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    // Blanks are trimmed and ASCII letters raised before the check: " f " becomes "F", and "X"
    // becomes empty.
    sesso_ = (s.empty() || s == "M" || s == "F") ? s : std::string();
}

// One-based: 1 to 3 map to slots 0 to 2. Any other number gives null, which the getters turn into
// 0, false or an empty string and the setters into no change.
DatiPensioneInput* clsInput::Pens(int NumPensione) {
    if (NumPensione < 1 || NumPensione > 3) return nullptr;
    return &pensioni_[static_cast<size_t>(NumPensione - 1)];
}

const DatiPensioneInput* clsInput::Pens(int NumPensione) const {
    if (NumPensione < 1 || NumPensione > 3) return nullptr;
    return &pensioni_[static_cast<size_t>(NumPensione - 1)];
}

// A pointer to member lets one getter and one setter serve all seven amount fields.
double clsInput::Importo(int NumPensione, double DatiPensioneInput::*campo) const {
    const DatiPensioneInput* p = Pens(NumPensione);
    return p ? p->*campo : 0.0;
}

void clsInput::SetImporto(int NumPensione, double DatiPensioneInput::*campo, double valore) {
    // A value that is no number or infinite would be saved as Null: the amount stays.
    if (!std::isfinite(valore)) return;
    // An invalid pension number is ignored silently.
    if (DatiPensioneInput* p = Pens(NumPensione)) p->*campo = valore;
}

double clsInput::IndIntSpe(int NumPensione) const {
    return Importo(NumPensione, &DatiPensioneInput::IndIntSpe);
}
void clsInput::SetIndIntSpe(int NumPensione, double valore) {
    SetImporto(NumPensione, &DatiPensioneInput::IndIntSpe, valore);
}
double clsInput::IndIntSpeCon(int NumPensione) const {
    return Importo(NumPensione, &DatiPensioneInput::IndIntSpeCon);
}
void clsInput::SetIndIntSpeCon(int NumPensione, double valore) {
    SetImporto(NumPensione, &DatiPensioneInput::IndIntSpeCon, valore);
}
double clsInput::MagSoc(int NumPensione) const {
    return Importo(NumPensione, &DatiPensioneInput::MagSoc);
}
void clsInput::SetMagSoc(int NumPensione, double valore) {
    SetImporto(NumPensione, &DatiPensioneInput::MagSoc, valore);
}
double clsInput::IncMagSoc(int NumPensione) const {
    return Importo(NumPensione, &DatiPensioneInput::IncMagSoc);
}
void clsInput::SetIncMagSoc(int NumPensione, double valore) {
    SetImporto(NumPensione, &DatiPensioneInput::IncMagSoc, valore);
}
double clsInput::QuotNonCum(int NumPensione) const {
    return Importo(NumPensione, &DatiPensioneInput::QuotNonCum);
}
void clsInput::SetQuotNonCum(int NumPensione, double valore) {
    SetImporto(NumPensione, &DatiPensioneInput::QuotNonCum, valore);
}
double clsInput::Pensione(int NumPensione) const {
    return Importo(NumPensione, &DatiPensioneInput::Pensione);
}
void clsInput::SetPensione(int NumPensione, double valore) {
    SetImporto(NumPensione, &DatiPensioneInput::Pensione, valore);
}
double clsInput::Conguaglio(int NumPensione) const {
    return Importo(NumPensione, &DatiPensioneInput::Conguaglio);
}
void clsInput::SetConguaglio(int NumPensione, double valore) {
    SetImporto(NumPensione, &DatiPensioneInput::Conguaglio, valore);
}

int clsInput::TipoPensione(int NumPensione) const {
    const DatiPensioneInput* p = Pens(NumPensione);
    return p ? p->TipoPensione : 0;
}

void clsInput::SetTipoPensione(int NumPensione, int valore) {
    DatiPensioneInput* p = Pens(NumPensione);
    // A type refused by TipoPensioneValido leaves the previous type in place.
    if (p && TipoPensioneValido(valore)) p->TipoPensione = valore;
}

bool clsInput::IscrizioneSindacale(int NumPensione) const {
    const DatiPensioneInput* p = Pens(NumPensione);
    return p ? p->IscrizioneSindacale : false;
}

void clsInput::SetIscrizioneSindacale(int NumPensione, bool valore) {
    if (DatiPensioneInput* p = Pens(NumPensione)) p->IscrizioneSindacale = valore;
}

std::optional<Data> clsInput::DataDecorrenza(int NumPensione) const {
    const DatiPensioneInput* p = Pens(NumPensione);
    return p ? p->DataDecorrenza : std::nullopt;
}

void clsInput::SetDataDecorrenza(int NumPensione, const Data& valore) {
    DatiPensioneInput* p = Pens(NumPensione);
    // A date that fails ok() leaves the previous date.
    if (p && valore.ok()) p->DataDecorrenza = valore;
}

void clsInput::SetDataDecorrenza(int NumPensione, std::string_view testo) {
    // A text that DataDaTesto cannot read leaves the date unchanged.
    if (std::optional<Data> d = DataDaTesto(testo)) SetDataDecorrenza(NumPensione, *d);
}

void clsInput::SetTipoCalcolo(int valore) {
    // Only 0 and 1 are kept: 2 or -1 become 0.
    tipoCalcolo_ = (valore < 0 || valore > 1) ? 0 : valore;
}

const std::string& clsInput::ZelvoCategoria(int NumPensione) const {
    const DatiPensioneInput* p = Pens(NumPensione);
    return p ? p->ZelvoCategoria : Vuota();
}

void clsInput::SetZelvoCategoria(int NumPensione, std::string valore) {
    if (DatiPensioneInput* p = Pens(NumPensione)) p->ZelvoCategoria = std::move(valore);
}

const std::string& clsInput::ZelvoNumero(int NumPensione) const {
    const DatiPensioneInput* p = Pens(NumPensione);
    return p ? p->ZelvoNumero : Vuota();
}

void clsInput::SetZelvoNumero(int NumPensione, std::string valore) {
    if (DatiPensioneInput* p = Pens(NumPensione)) p->ZelvoNumero = std::move(valore);
}

void clsInput::SetANFNumPensione(int valore) {
    // Anything outside 1 to 3 becomes 0, which stands for no pension.
    anf_.NumPensione = (valore >= 1 && valore <= 3) ? valore : 0;
}

void clsInput::SetANFRedditoA(double valore) {
    if (!std::isfinite(valore)) return;
    // Non-finite values are ignored; zero and negative values become 0.
    anf_.RedditoA = valore > 0 ? valore : 0;
}

void clsInput::SetANFComponenti(int valore) {
    // Negative counts become 0, so Resetta's -1 is stored as 0.
    anf_.Componenti = valore > 0 ? valore : 0;
}

void clsInput::SetANFForzaAssegno(double valore) {
    if (!std::isfinite(valore)) return;
    anf_.ForzaAssegno = valore > 0 ? valore : 0;
}

void clsInput::SetSommaAggiuntivaNumPensione(int valore) {
    sommaAggiuntiva_.NumPensione = (valore >= 1 && valore <= 3) ? valore : 0;
}

void clsInput::SetDetFamPercentuale(int Quando, double valore) {
    double v = 0;
    if (valore > 100)
        v = 100;
    else if (valore >= 0)  // false for a value that is no number
        v = valore;
    // Clamped to 0 to 100: 150 gives 100, -3 gives 0, and NaN gives 0.
    famiglia_[Anno(Quando)].Percentuale = v;
}

void clsInput::SetDetFamTotAltri(int Quando, int valore) {
    famiglia_[Anno(Quando)].TotAltri = valore < 0 ? 0 : valore;
}
void clsInput::SetDetFamTotBadanti(int Quando, int valore) {
    famiglia_[Anno(Quando)].TotBadanti = valore < 0 ? 0 : valore;
}
void clsInput::SetDetFamTotFigli(int Quando, int valore) {
    famiglia_[Anno(Quando)].TotFigli = valore < 0 ? 0 : valore;
}
void clsInput::SetDetFamTotInabili(int Quando, int valore) {
    famiglia_[Anno(Quando)].TotInabili = valore < 0 ? 0 : valore;
}
void clsInput::SetDetFamTotInabiliMinori(int Quando, int valore) {
    famiglia_[Anno(Quando)].TotInabiliMinori = valore < 0 ? 0 : valore;
}
void clsInput::SetDetFamTotMinori(int Quando, int valore) {
    famiglia_[Anno(Quando)].TotMinori = valore < 0 ? 0 : valore;
}

// ------------------------------------------------------------------ Resetta

int clsInput::Resetta() {
    // Returns 1 once every setter has run. A throw returns -1 with the fields only partly reset.
    try {
        SetNumeroGiri(0);
        // -1 marks "no person", which makes SalvaOppureErrore return 0 without writing.
        SetAnagrafeID(-1);
        SetDataNascita(std::nullopt);
        SetCognome("");
        SetNome("");
        SetCodiceFiscale("");
        SetSesso("");
        SetTipoCalcolo(0);
        SetComuneID("");
        // Slot 1 is reset here and slot 2 inside the loop below; the family fields of both slots
        // are reset in the loop.
        SetRinunciaDetrazione(1, false);
        SetEta75(1, false);
        for (int n = 1; n <= 3; ++n) {
            SetPensione(n, 0);
            SetIndIntSpe(n, 0);
            SetIndIntSpeCon(n, 0);
            SetMagSoc(n, 0);
            SetIncMagSoc(n, 0);
            SetQuotNonCum(n, 0);
            SetConguaglio(n, 0);
            // "No type" is refused by the property: only the reset may set it.
            Pens(n)->TipoPensione = 0;
            SetIscrizioneSindacale(n, false);
            // The default start date is 01/01/2011, while Carica uses 01/01/2013 for a Null
            // column.
            SetDataDecorrenza(n, "01/01/2011");
            SetZelvoCategoria(n, "");
            SetZelvoNumero(n, "");
        }
        SetANFNumPensione(0);
        SetANFRedditoA(0);
        SetANFForzaAssegno(0);
        SetANFTabellaID(-1);
        SetANFTabella("");
        SetANFComponenti(-1);
        SetSommaAggiuntivaNumPensione(0);
        // -1 makes Salva move the fourteenth-payment rows kept under -1 to the person, unless
        // Carica later sets the person's key here.
        SetSommaAggiuntivaAnagrafeID(-1);
        // The rest of the fourteenth-payment block is replaced whole by the wizard's last
        // step before any calculation, and the allowance amounts are the engine's: both
        // are left as they are.
        for (int quando : {1, 2}) {
            if (quando == 2) {
                SetRinunciaDetrazione(2, false);
                SetEta75(2, false);
            }
            SetDetFamConiuge(quando, -1);
            SetDetFamF1I(quando, false);
            SetDetFamF1M(quando, false);
            SetDetFamF2I(quando, false);
            SetDetFamF2M(quando, false);
            SetDetFamF3I(quando, false);
            SetDetFamF3M(quando, false);
            SetDetFamFigli(quando, 0);
            SetDetFamPercentuale(quando, 0);
            SetDetFamTotAltri(quando, 0);
            SetDetFamTotBadanti(quando, 0);
            SetDetFamTotFigli(quando, 0);
            SetDetFamTotInabili(quando, 0);
            SetDetFamTotInabiliMinori(quando, 0);
            SetDetFamTotMinori(quando, 0);
        }
        return 1;
    } catch (...) {
        return -1;
    }
}

// ------------------------------------------------------------------ Carica

int clsInput::Carica(int AnagrafeID) {
    // The object is reset first, so a return of 0 leaves default values; a return of -1 can leave
    // values loaded before the failure.
    Resetta();
    int caricate = 0;
    // A key of zero or below returns 0 without touching the database.
    if (AnagrafeID <= 0) return 0;

    db::Connection& c = DataBase().Connessione;
    db::Recordset rs;
    try {
        rs.Open(c,
                "SELECT Nome, Cognome, Sesso, CodiceFiscale, Max(Anno) AS MaxAnno, "
                "Count(*) AS NumRecord "
                "FROM Tabella_Anagrafe LEFT JOIN T_ANAGRAFE_DATI "
                "ON Tabella_Anagrafe.ID = T_ANAGRAFE_DATI.AnagrafeID "
                "WHERE Tabella_Anagrafe.ID = ? "
                "GROUP BY Nome, Cognome, Sesso, CodiceFiscale",
                {AnagrafeID});
        // No person with this key: 0, with all fields at their reset values.
        if (rs.RecordCount() < 1) return 0;
        int ultimoAnno = 0, righe = 0;
        // Through the LEFT JOIN, a person without data rows still yields one group, with Count(*)
        // equal to 1 and MaxAnno Null. So righe is read only when MaxAnno is set, and stays 0
        // otherwise.
        if (!rs["MaxAnno"].IsNull()) {
            ultimoAnno = Intero16(rs, "MaxAnno");
            righe = Intero16(rs, "NumRecord");
        }
        SetAnagrafeID(AnagrafeID);
        SetCognome(rs["Cognome"].ToText());
        SetNome(rs["Nome"].ToText());
        SetCodiceFiscale(rs["CodiceFiscale"].ToText());
        SetSesso(rs["Sesso"].ToText());
        rs.Close();
        // A person without data rows returns 0 with only the personal fields filled.
        if (righe <= 0) return caricate;

        rs.Open(c,
                "SELECT T_ANAGRAFE_DATI.*, Tabella_Cmb_Assegno.Testo AS ANFTabellaDesc "
                "FROM T_ANAGRAFE_DATI LEFT JOIN Tabella_Cmb_Assegno "
                "ON T_ANAGRAFE_DATI.ANFTabellaID = Tabella_Cmb_Assegno.Indice "
                "WHERE T_ANAGRAFE_DATI.AnagrafeID = ? AND T_ANAGRAFE_DATI.Anno = ?",
                {AnagrafeID, ultimoAnno});
        // Exactly one row is needed: with none, or with duplicates, slot 1 keeps its reset values
        // and is not counted.
        if (rs.RecordCount() == 1) {
            // Null: the person was saved before any birth date was given.
            SetDataNascita(rs["DataDiNascita"].IsNull()
                               ? std::nullopt
                               : std::optional<Data>(DataDi(rs, "DataDiNascita")));
            // Marks the fourteenth-payment rows as already the person's, so Salva does not move
            // them.
            SetSommaAggiuntivaAnagrafeID(AnagrafeID);
            SetSommaAggiuntivaNumPensione(Byte(rs, "SomAggNumPensione"));
            SetTipoCalcolo(Intero16(rs, "TipoCalcolo"));
            // Rows carried over from old archives can lack the municipality.
            SetComuneID(TestoONulla(rs, "ComuneID"));
            SetRinunciaDetrazione(1, Flag(rs, "RinunciaDeduzione"));
            SetEta75(1, Flag(rs, "Eta75"));
            for (int n = 1; n <= 3; ++n) {
                SetPensione(n, Reale(rs, Colonna("Pensione", n)));
                SetTipoPensione(n, Intero32(rs, Colonna("TipoPensione", n)));
                // Read with ToFlag rather than Flag, so this column is not held to the Null check.
                SetIscrizioneSindacale(n, rs[Colonna("Iscrizione", n)].ToFlag());
                SetConguaglio(n, Reale(rs, Colonna("Conguaglio", n)));
                SetIndIntSpe(n, Reale(rs, Colonna("IndIntSpe", n)));
                SetIndIntSpeCon(n, Reale(rs, Colonna("IndIntSpeCon", n)));
                SetMagSoc(n, Reale(rs, Colonna("MagSoc", n)));
                SetIncMagSoc(n, Reale(rs, Colonna("IncMagSoc", n)));
                SetQuotNonCum(n, Reale(rs, Colonna("QuotNonCum", n)));
                std::string decorrenza = Colonna("Decorrenza", n);
                // A Null start date defaults to 01/01/2013.
                if (rs[decorrenza].IsNull())
                    SetDataDecorrenza(n, "01/01/2013");
                else
                    SetDataDecorrenza(n, DataDi(rs, decorrenza));
            }
            SetANFNumPensione(Byte(rs, "ANFNumPensione"));
            SetANFRedditoA(Reale(rs, "ANFRedditoA"));
            // The description is Null when the join finds no table for ANFTabellaID. In that case
            // the key column is not read, and the table counts as none.
            if (rs["ANFTabellaDesc"].IsNull()) {
                SetANFTabellaID(-1);
                SetANFTabella("");
            } else {
                SetANFTabellaID(Intero16(rs, "ANFTabellaID"));
                SetANFTabella(rs["ANFTabellaDesc"].ToText());
            }
            SetANFComponenti(Intero16(rs, "ANFComponenti"));
            SetANFForzaAssegno(Reale(rs, "ANFForzaAssegno"));
            SetDetFamConiuge(1, Intero32(rs, "FamConiuge"));
            SetDetFamF1I(1, Flag(rs, "FamF1I"));
            SetDetFamF1M(1, Flag(rs, "FamF1M"));
            SetDetFamF2I(1, Flag(rs, "FamF2I"));
            SetDetFamF2M(1, Flag(rs, "FamF2M"));
            SetDetFamF3I(1, Flag(rs, "FamF3I"));
            SetDetFamF3M(1, Flag(rs, "FamF3M"));
            SetDetFamFigli(1, Intero32(rs, "FamFigli"));
            SetDetFamPercentuale(1, Reale(rs, "FamPercentuale"));
            SetDetFamTotAltri(1, Intero16(rs, "FamTotAltri"));
            SetDetFamTotBadanti(1, Intero16(rs, "FamTotBadanti"));
            SetDetFamTotFigli(1, Intero16(rs, "FamTotFigli"));
            SetDetFamTotInabili(1, Intero16(rs, "FamTotInabili"));
            SetDetFamTotInabiliMinori(1, Intero16(rs, "FamTotInabiliMinori"));
            SetDetFamTotMinori(1, Intero16(rs, "FamTotMinori"));
            ++caricate;
        }
        rs.Close();

        // If the latest year is kAnnoPrecedente itself, the same row fills both slots.
        rs.Open(c, "SELECT * FROM T_ANAGRAFE_DATI WHERE AnagrafeID = ? AND Anno = ?",
                {AnagrafeID, kAnnoPrecedente});
        if (rs.RecordCount() == 1) {
            SetRinunciaDetrazione(2, Flag(rs, "RinunciaDeduzione"));
            SetEta75(2, Flag(rs, "Eta75"));
            SetDetFamConiuge(2, Intero32(rs, "FamConiuge"));
            SetDetFamF1I(2, Flag(rs, "FamF1I"));
            SetDetFamF1M(2, Flag(rs, "FamF1M"));
            SetDetFamF2I(2, Flag(rs, "FamF2I"));
            SetDetFamF2M(2, Flag(rs, "FamF2M"));
            SetDetFamF3I(2, Flag(rs, "FamF3I"));
            SetDetFamF3M(2, Flag(rs, "FamF3M"));
            SetDetFamFigli(2, Intero32(rs, "FamFigli"));
            SetDetFamPercentuale(2, Reale(rs, "FamPercentuale"));
            SetDetFamTotAltri(2, Intero16(rs, "FamTotAltri"));
            SetDetFamTotBadanti(2, Intero16(rs, "FamTotBadanti"));
            SetDetFamTotFigli(2, Intero16(rs, "FamTotFigli"));
            SetDetFamTotInabili(2, Intero16(rs, "FamTotInabili"));
            SetDetFamTotInabiliMinori(2, Intero16(rs, "FamTotInabiliMinori"));
            SetDetFamTotMinori(2, Intero16(rs, "FamTotMinori"));
            ++caricate;
        }
        rs.Close();
        return caricate;
    } catch (...) {
        rs.Close();
        return -1;
    }
}

// ------------------------------------------------------------------ Salva

// The key of the allowance table to store. The wizard records the table chosen only by
// its text, so the key held may belong to the table loaded earlier (or to none): when it
// does not name the text, the key follows the text, taking the table's newest version.
// "Altro" is an amount entered directly and has no table.
int clsInput::ChiaveTabellaANF() const {
    db::Connection& c = DataBase().Connessione;
    // Compared after FoldCase, so "ALTRO" and "Altro" also give -1.
    if (db::FoldCase(anf_.Tabella) == "altro") return -1;
    std::int64_t coincide =
        c.QueryValue("SELECT COUNT(*) FROM Tabella_Cmb_Assegno WHERE Indice = ? AND Testo = ?",
                     {anf_.TabellaID, anf_.Tabella})
            .ToInt();
    // The key held is kept when its row still carries the same text.
    if (coincide > 0) return anf_.TabellaID;
    // Rows with an end date sort ahead of those without, the latest end date first, then the
    // higher Indice. A Null answer gives -1.
    db::Value chiave = c.QueryValue(
        "SELECT Indice FROM Tabella_Cmb_Assegno WHERE Testo = ? "
        "ORDER BY Data_Fine IS NULL, Data_Fine DESC, Indice DESC",
        {anf_.Tabella});
    return chiave.IsNull() ? -1 : static_cast<int>(chiave.ToInt());
}

int clsInput::Salva() {
    try {
        // Every exception becomes -1 and leaves SalvaOppureErrore before Commit is reached.
        return SalvaOppureErrore();
    } catch (...) {
        return -1;
    }
}

int clsInput::SalvaOppureErrore() {
    if (AnagrafeID() < 1) return 0;
    // Counts the statements run: 1 for the current year, 1 for the previous year and 2 for the row
    // move, so at most 4.
    int eseguite = 0;
    {
        db::Connection& c = DataBase().Connessione;
        // All or nothing: a save that stops half-way must not leave one year written and
        // the other not, or the fourteenth-payment rows deleted and not moved.
        db::Transaction t(c);
        const int chiave = AnagrafeID();

        // Anno and AnagrafeID must stay the first two entries, because Aggiorna skips them and
        // binds them in its WHERE.
        std::vector<Assegnazione> corrente = {
            {"Anno", kAnnoCorrente},
            {"AnagrafeID", chiave},
            {"TipoCalcolo", TipoCalcolo()},
            {"ComuneID", ComuneID()},
            {"DataDiNascita", DataOppureNull(DataNascita())},
            {"RinunciaDeduzione", RinunciaDetrazione(1)},
            {"Eta75", Eta75(1)},
        };
        for (int n = 1; n <= 3; ++n) corrente.push_back({Colonna("Pensione", n), Pensione(n)});
        for (int n = 1; n <= 3; ++n)
            corrente.push_back({Colonna("TipoPensione", n), TipoPensione(n)});
        for (int n = 1; n <= 3; ++n)
            corrente.push_back({Colonna("Iscrizione", n), IscrizioneSindacale(n)});
        for (int n = 1; n <= 3; ++n) corrente.push_back({Colonna("Conguaglio", n), Conguaglio(n)});
        for (int n = 1; n <= 3; ++n)
            corrente.push_back({Colonna("Decorrenza", n), DataOppureNull(DataDecorrenza(n))});
        corrente.push_back({"ANFNumPensione", ANFNumPensione()});
        corrente.push_back({"ANFRedditoA", ANFRedditoA()});
        // The table key is looked up here, inside the transaction, from the text the wizard left.
        corrente.push_back({"ANFTabellaID", ChiaveTabellaANF()});
        corrente.push_back({"ANFComponenti", ANFComponenti()});
        corrente.push_back({"ANFForzaAssegno", ANFForzaAssegno()});
        AggiungiFamiglia(corrente, sDetrazioniFamiliari(1));
        for (int n = 1; n <= 3; ++n) corrente.push_back({Colonna("IndIntSpe", n), IndIntSpe(n)});
        for (int n = 1; n <= 3; ++n)
            corrente.push_back({Colonna("IndIntSpeCon", n), IndIntSpeCon(n)});
        for (int n = 1; n <= 3; ++n) corrente.push_back({Colonna("MagSoc", n), MagSoc(n)});
        for (int n = 1; n <= 3; ++n) corrente.push_back({Colonna("IncMagSoc", n), IncMagSoc(n)});
        for (int n = 1; n <= 3; ++n) corrente.push_back({Colonna("QuotNonCum", n), QuotNonCum(n)});
        corrente.push_back({"SomAggNumPensione", SommaAggiuntivaNumPensione()});
        // With duplicate rows for the year nothing is written and nothing counted, and no error is
        // raised.
        if (ScriviAnno(c, corrente, chiave, kAnnoCorrente)) eseguite = 1;

        // The previous year keeps only the personal flags and the family data.
        std::vector<Assegnazione> precedente = {
            {"Anno", kAnnoPrecedente},
            {"AnagrafeID", chiave},
            {"DataDiNascita", DataOppureNull(DataNascita())},
            {"RinunciaDeduzione", RinunciaDetrazione(2)},
            {"Eta75", Eta75(2)},
        };
        AggiungiFamiglia(precedente, sDetrazioniFamiliari(2));
        if (ScriviAnno(c, precedente, chiave, kAnnoPrecedente)) ++eseguite;

        // The wizard kept the income rows of the fourteenth payment under the key of that
        // moment (-1 for a person not yet saved): they now belong to the person, replacing
        // what the person had for the year.
        const int chiaveRighe = SommaAggiuntivaAnagrafeID();
        // The keys are equal after a Carica that found a data row. Otherwise the person's rows for
        // kAnnoCorrente are deleted first and the rows under the old key are then given the
        // person's key, so they replace the person's rows instead of joining them.
        if (chiave != chiaveRighe) {
            c.Execute("DELETE FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ? AND Anno = ?",
                      {chiave, kAnnoCorrente});
            ++eseguite;
            c.Execute(
                "UPDATE T_SOMMA_AGGIUNTIVA_DATI SET AnagrafeID = ? "
                "WHERE AnagrafeID = ? AND Anno = ?",
                {chiave, chiaveRighe, kAnnoCorrente});
            ++eseguite;
        }
        // Commit runs only after both years and the row move; the count is returned once the
        // transaction object is gone.
        t.Commit();
    }
    return eseguite;
}

}  // namespace ambrix
