// The regional surtax: the brackets of the person's region, the regions with rules of their
// own, the monthly instalments, the split of the total among the pensions and the regional
// family deduction of the province of Bolzano.

#include <algorithm>
#include <charconv>
#include <string>

#include "core/interazione.h"
#include "core/servizi.h"
#include "engine/pensione_base.h"
#include "years/surtax/addizionali.h"

namespace ambrix {

namespace {

// The figures of each year: which formula the brackets follow, which regions have rules of
// their own, and Liguria's band, in which the surtax climbs from the lower rate to the
// higher one just above an income limit.
struct RegoleRegionaliAnno {
    int Anno;
    // 2008: base × Marginale / 100 − Correttivo; later: Correttivo on the part up to
    // Fascia plus Marginale on the rest.
    bool Correttivo2008;
    bool Veneto;
    bool Bolzano;
    // Liguria: the rate for four or more children (none: children do not matter).
    std::optional<double> LiguriaAliquotaFigli;
    double LiguriaInizio;  // the band lies strictly between these two bases
    double LiguriaFine;
    double LiguriaAliquota;  // the higher rate, reached at the band's end
    double LiguriaFattore;
};

constexpr RegoleRegionaliAnno kRegole[] = {
    {2008, true, true, false, 0.9, 25000, 25126.77, 1.4, 0.986},
    {2009, false, true, false, 0.9, 25000, 25126.77, 1.4, 0.986},
    {2010, false, true, false, 0.9, 30000, 30152.13, 1.4, 0.986},
    {2011, false, false, false, 0.9, 30000, 30152.13, 1.4, 0.986},
    {2012, false, false, true, 1.23, 30000, 30152.64, 1.73, 0.9827},
    {2013, false, false, true, std::nullopt, 20000, 20101.76, 1.73, 0.9827},
    {2014, false, false, true, std::nullopt, 20000, 20101.76, 1.73, 0.9827},
};

const RegoleRegionaliAnno* RegoleDi(int anno) {
    for (const RegoleRegionaliAnno& r : kRegole)
        if (r.Anno == anno) return &r;
    return nullptr;
}

// Veneto's figures, the same in its three years.
constexpr double kVenetoAliquotaRidotta = 0.9;
constexpr double kVenetoAliquotaPiena = 1.4;
constexpr double kVenetoLimiteRidotta = 29500.01;
constexpr double kVenetoFineFascia = 29650;
constexpr double kVenetoFranchigia = 29235;
constexpr double kVenetoLimiteFamiglia = 50000.01;
constexpr double kVenetoLimiteFamigliaFiglio = 10000;
constexpr double kVenetoLimiteDisabili = 45000;

// Bolzano's figures.
constexpr double kBolzanoAliquota = 1.23;
constexpr double kBolzanoLimite = 15000.01;
constexpr double kBolzanoLimiteDetrazione = 70000.01;
constexpr double kBolzanoDetrazioneFiglio = 252;

std::string Numero(double v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, ec == std::errc() ? p : buf);
}

// The brackets' own formula for a region without a rule of its own.
void FormulaScaglione(const DatiRegolaRegionale& d, const RegoleRegionaliAnno& r,
                      EsitoRegolaRegionale& e) {
    const double marginale = d.Scaglione.Marginale.value_or(0);
    const double correttivo = d.Scaglione.Correttivo.value_or(0);
    e.Aliquota = marginale;
    e.UsaScaglione = true;
    if (r.Correttivo2008)
        e.Importo = d.Base * marginale / 100 - correttivo;
    else if (correttivo != 0)
        e.Importo = correttivo + (d.Base - d.Scaglione.Fascia) * marginale / 100;
    else
        e.Importo = d.Base * marginale / 100;
}

EsitoRegolaRegionale Liguria(const DatiRegolaRegionale& d, const RegoleRegionaliAnno& r) {
    EsitoRegolaRegionale e;
    if (r.LiguriaAliquotaFigli && d.Figli >= 4) {
        e.Aliquota = *r.LiguriaAliquotaFigli;
        e.Importo = d.Base * e.Aliquota / 100;
    } else if (d.Base > r.LiguriaInizio && d.Base < r.LiguriaFine) {
        e.Aliquota = 0;
        e.Importo = d.Base * r.LiguriaAliquota / 100 - (r.LiguriaFine - d.Base) * r.LiguriaFattore;
    } else {
        FormulaScaglione(d, r, e);
    }
    if (d.ImponibilePrecedente < d.Soglia) {
        e.Importo = 0;
        e.Aliquota = 0;
    }
    return e;
}

bool ChiediVeneto(int anno, const std::string& domanda) {
    return Interaction().Message(domanda, kBottoniSiNo, "Regione Veneto " + std::to_string(anno)) ==
           kRispostaSi;
}

// Veneto has a reduced rate for lower incomes and for households the user confirms as
// entitled (large families, households with disabled members), a band where the rate
// climbs, and the full rate above it. It ignores the threshold and the table's figures.
EsitoRegolaRegionale Veneto(const DatiRegolaRegionale& d) {
    EsitoRegolaRegionale e;
    auto ridotta = [&] {
        e.Aliquota = kVenetoAliquotaRidotta;
        e.Importo = d.Base * kVenetoAliquotaRidotta / 100;
        return e;
    };
    if (d.Base < kVenetoLimiteRidotta) return ridotta();
    if (!d.RinunciaPrecedente && d.Figli >= 3) {
        const double limite = kVenetoLimiteFamiglia + kVenetoLimiteFamigliaFiglio * (d.Figli - 3);
        if (d.Base < limite &&
            ChiediVeneto(d.Anno, "Il pensionato ha un reddito familiare inferiore a €" +
                                     Numero(Arrotonda(limite - 0.01, 2, 1)) + "?"))
            return ridotta();
    }
    if (!d.RinunciaPrecedente && d.Base < kVenetoLimiteDisabili &&
        ChiediVeneto(d.Anno,
                     "Nel nucleo familiare vi sono soggetti disabili ed il nucleo ha un reddito "
                     "inferiore a €45.000,00?"))
        return ridotta();
    if (d.Base < kVenetoFineFascia) {
        e.Aliquota = Arrotonda((1 - kVenetoFranchigia / d.Base) * 100, 4, 1);
        e.Importo = d.Base * e.Aliquota / 100;
    } else {
        e.Aliquota = kVenetoAliquotaPiena;
        e.Importo = d.Base * kVenetoAliquotaPiena / 100;
    }
    return e;
}

// Bolzano: one rate from an income limit, and a deduction for dependent children.
EsitoRegolaRegionale Bolzano(const DatiRegolaRegionale& d) {
    EsitoRegolaRegionale e;
    if (d.Base >= kBolzanoLimite) {
        e.Aliquota = kBolzanoAliquota;
        e.Importo = d.Base * kBolzanoAliquota / 100;
    }
    if (d.ImponibilePrecedente < d.Soglia) {
        e.Importo = 0;
        e.Aliquota = 0;
    } else if (e.Importo > 0 && d.Figli > 0 && d.Base < kBolzanoLimiteDetrazione) {
        e.DetrazioneFamiliare = d.Figli * kBolzanoDetrazioneFiglio / 100 * d.Percentuale;
    }
    return e;
}

std::string TabellaCorrettivi(int anno) {
    // Formed from the year's digits only.
    return "Tabella_Correttivi" + std::to_string(anno);
}

}  // namespace

EsitoRegolaRegionale RegolaRegionale(const DatiRegolaRegionale& d) {
    const RegoleRegionaliAnno* r = RegoleDi(d.Anno);
    if (r == nullptr) return {};
    if (d.Regione == "Liguria") return Liguria(d, *r);
    if (r->Veneto && d.Regione == "Veneto") return Veneto(d);
    if (r->Bolzano && d.Regione == "Bolzano") return Bolzano(d);
    EsitoRegolaRegionale e;
    if (d.ImponibilePrecedente < d.Soglia) return e;
    FormulaScaglione(d, *r, e);
    return e;
}

int RateAddizionaleRegionale(int TipoPensione, int NumeroMesi) {
    if (TipoPensione == 2 || TipoPensione == 3) {
        if (NumeroMesi >= 10 && NumeroMesi <= 12) return 9;
        if (NumeroMesi >= 1 && NumeroMesi <= 9) return NumeroMesi;
        return 0;
    }
    if (NumeroMesi == 12) return 11;
    if (NumeroMesi >= 1 && NumeroMesi <= 11) return NumeroMesi;
    return 0;
}

std::optional<ScaglioneRegionale> CercaScaglioneRegionale(int Anno, const std::string& ComuneID,
                                                          double Base, clsPensioneBase* note) {
    db::Connection& c = DataBase().Connessione;
    const std::string tabella = TabellaCorrettivi(Anno);
    if (!c.TableExists(tabella)) {
        if (note) note->RegistraDatoMancante({tabella, "", ""});
        return std::nullopt;
    }
    const std::string t = db::QuoteName(tabella);
    db::Rows righe =
        c.Query("SELECT K.Fascia, K.Marginale, K.Correttivo FROM " + t +
                    " AS K INNER JOIN Tabella_Province AS P ON K.Regione = P.Regione "
                    "INNER JOIN Tabella_Comuni AS C ON C.ID_Provincia = P.ID_Provincia "
                    "WHERE C.ID_Comune = ? AND K.Fascia < ? ORDER BY K.Fascia DESC LIMIT 1",
                {ComuneID, Base});
    if (!righe.rows.empty()) {
        const auto& riga = righe.rows.front();
        return ScaglioneRegionale{riga[0].ToDouble(), riga[1].Double(), riga[2].Double()};
    }
    // No bracket below the base is no surtax; a region the table has no bracket for at all
    // is a region whose surtax is unknown.
    if (note) {
        db::Rows regione =
            c.Query("SELECT P.Regione, (SELECT count(*) FROM " + t +
                        " AS K WHERE K.Regione = P.Regione) FROM Tabella_Comuni AS C "
                        "INNER JOIN Tabella_Province AS P ON C.ID_Provincia = P.ID_Provincia "
                        "WHERE C.ID_Comune = ?",
                    {ComuneID});
        if (!regione.rows.empty() && !regione.rows.front()[0].IsNull() &&
            regione.rows.front()[1].ToInt() == 0)
            note->RegistraDatoMancante({tabella, "Regione", regione.rows.front()[0].ToText()});
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------

AddizionaliAnno::AddizionaliAnno(clsPensioneBase& anno, const clsPensioneBase* precedente,
                                 double* detrazioneFamiliareRegionale)
    : anno_(anno),
      precedente_(precedente),
      detrazioneFamiliareRegionale_(detrazioneFamiliareRegionale) {}

int AddizionaliAnno::Anno() const {
    return anno_.cAnno();
}

const clsPensioneBase& AddizionaliAnno::FonteQuote() const {
    return precedente_ ? *precedente_ : anno_;
}

void AddizionaliAnno::SegnaScaglioneMancante(const ScaglioneRegionale& s,
                                             const std::string& regione) {
    const std::string tabella = TabellaCorrettivi(Anno());
    if (!s.Marginale) anno_.RegistraDatoMancante({tabella, "Marginale", regione});
    if (!s.Correttivo) anno_.RegistraDatoMancante({tabella, "Correttivo", regione});
}

EsitoRegolaRegionale AddizionaliAnno::RegionaleDovuta(int NumPensione, int Periodicita) {
    const clsPensioneBase& prec = *precedente_;
    const std::string comune = anno_.ComuneID(NumPensione);
    if (comune.empty()) return {};
    if (!(prec.ImpostaNetta(NumPensione, 2) > 0)) return {};

    DatiRegolaRegionale d;
    d.Anno = Anno();
    if (Periodicita == 1 || Periodicita == 2)
        d.Base = prec.PensioneNettaQNC(NumPensione, 2, 2) - prec.ExONPI(NumPensione, 2);
    else if (Periodicita == 3)
        d.Base = prec.PensioneNettaQNC(NumPensione, 5, 2) - prec.ExONPI(NumPensione, 5);
    if (d.Base < 0) d.Base = 0;
    // What the year object answers for its RinunciaDetrazione(2): the previous year's own
    // flag.
    d.RinunciaPrecedente = prec.RinunciaDetrazione(1);
    d.Soglia = d.RinunciaPrecedente ? 0 : kSogliaAddizionaleRegionale;
    // The threshold looks at the whole annual amount, ex-ONPI included, whatever the base.
    d.ImponibilePrecedente = prec.PensioneNettaQNC(NumPensione, 2, 2);
    const DatiDetrazioniFamiliari famiglia = prec.sDetrazioniFamiliari(1);
    d.Figli = famiglia.Figli == 4 ? famiglia.TotFigli : famiglia.Figli;
    d.Percentuale = famiglia.Percentuale;

    std::optional<ScaglioneRegionale> s = CercaScaglioneRegionale(d.Anno, comune, d.Base, &anno_);
    if (!s) return {};
    d.Scaglione = *s;

    // The previous year must have had the pension, or for the total a whole year of at
    // least one pension. Only a pension with an amount counts: an unused slot still carries
    // the form's default start date, long before the year, and would pass for a whole year.
    if (NumPensione == -1) {
        bool annoIntero = false;
        for (int p = 1; p <= 3; ++p)
            if (prec.NumeroMesi(p) == 12 && prec.Pensione(p, 1, 1, 2) > 0) annoIntero = true;
        if (!annoIntero) return {};
    } else if (prec.NumeroMesi(NumPensione) < 1) {
        return {};
    }

    d.Regione = anno_.Regione(NumPensione);
    EsitoRegolaRegionale e = RegolaRegionale(d);
    if (e.UsaScaglione) SegnaScaglioneMancante(d.Scaglione, d.Regione);
    return e;
}

double AddizionaliAnno::CalcolaAddizionaleRegionale(int NumPensione, int Periodicita) {
    // 2007 has no previous year to tax, and stores no rate.
    if (precedente_ == nullptr || RegoleDi(Anno()) == nullptr) return 0;

    const EsitoRegolaRegionale e = RegionaleDovuta(NumPensione, Periodicita);
    if (e.DetrazioneFamiliare && detrazioneFamiliareRegionale_)
        *detrazioneFamiliareRegionale_ = *e.DetrazioneFamiliare;

    double importo = e.Importo;
    if (Periodicita == 1) {
        if (NumPensione == -1) {
            importo = 0;
        } else {
            const int rate = RateAddizionaleRegionale(anno_.TipoPensione(NumPensione),
                                                      anno_.NumeroMesi(NumPensione));
            importo = rate > 0 ? importo / rate : 0;
        }
    } else if (Periodicita == 4 || Periodicita == 5) {
        importo = 0;
    }
    importo = Arrotonda(importo, 2, 1);
    anno_.AddizionaleRegionaleAliquota(NumPensione, Numero(e.Aliquota));
    return importo;
}

// ---------------------------------------------------------------------------------------
// The months

void AddizionaliAnno::AzzeraRegionale(int NumPensione) {
    for (int m = 1; m <= 13; ++m) anno_.vAddizionaleRegionale(NumPensione, m, 0);
}

void AddizionaliAnno::PiazzaRegionale(int NumPensione, double rata, int mesi) {
    for (int m = 13 - mesi; m <= 12; ++m) anno_.vAddizionaleRegionale(NumPensione, m, rata);
    const int tipo = anno_.TipoPensione(NumPensione);
    // The INPDAP institutes start withholding in March.
    if (tipo == 2 || tipo == 3)
        for (int m : {1, 2}) anno_.vAddizionaleRegionale(NumPensione, m, 0);
    // Nothing is withheld in December nor with the thirteenth payment.
    for (int m : {12, 13}) anno_.vAddizionaleRegionale(NumPensione, m, 0);
}

int AddizionaliAnno::RiempiAddizionaleRegionaleM(int NumPensione) {
    // Every fill computes the family deduction afresh: a calculation must not carry the
    // deduction of an earlier calculation of the same object (another municipality, other
    // children) into its months.
    if (detrazioneFamiliareRegionale_) *detrazioneFamiliareRegionale_ = 0;

    if (NumPensione != -1) {
        if (anno_.TestaNumeroPensioni(NumPensione) < 1) return -1;
        AzzeraRegionale(NumPensione);
        if (anno_.TestaDateDecorrenzaRiferimento(NumPensione) < 1) return -1;
        const double rata = CalcolaAddizionaleRegionale(NumPensione, 1);
        anno_.AddizionaleRegionale(NumPensione, 1, rata);
        const int mesi = anno_.NumeroMesi(NumPensione);
        if (mesi <= 0) return mesi;
        PiazzaRegionale(NumPensione, rata, mesi);
        return mesi;
    }

    if (anno_.TestaNumeroPensioni(-1) < 1) return -1;
    const int k = anno_.NumeroPensioni();
    anno_.AddizionaleRegionale(-1, 1, 0);
    AzzeraRegionale(-1);
    for (int p = 1; p <= k; ++p) AzzeraRegionale(p);

    const double annua = CalcolaAddizionaleRegionale(-1, 2);
    const clsPensioneBase& fonte = FonteQuote();
    const double imponibile = fonte.PensioneNettaQNC(-1, 2, 2);
    int risultato = 0;
    if (imponibile > 0) {
        for (int p = 1; p <= k; ++p) {
            const double quota = fonte.PensioneNettaQNC(p, 2, 2) * annua / imponibile;
            const int mesi = anno_.NumeroMesi(p);
            risultato = mesi;
            // A pension without months this year gets nothing, and its share stays
            // unpaid rather than burdening the others.
            if (mesi <= 0) continue;
            const int tipo = anno_.TipoPensione(p);
            const int rate = std::min(mesi, tipo == 2 || tipo == 3 ? 9 : 11);
            PiazzaRegionale(p, Arrotonda(quota / rate, 5, 1), mesi);
        }
        for (int p = 1; p <= k; ++p)
            for (int m = 1; m <= 13; ++m)
                anno_.vAddizionaleRegionale(
                    -1, m, anno_.vAddizionaleRegionale(-1, m) + anno_.vAddizionaleRegionale(p, m));
    }
    anno_.AddizionaleRegionale(-1, 1, 0);
    anno_.TravasaAddizionaleRegionale();
    return risultato;
}

int AddizionaliAnno::RiempiDetFamRegM(int NumPensione) {
    const double detrazione = detrazioneFamiliareRegionale_ ? *detrazioneFamiliareRegionale_ : 0;

    if (NumPensione != -1) {
        // The calculation calls this for the one pension of a person with one pension.
        if (anno_.TestaNumeroPensioni(NumPensione) < 1) return -1;
        const int mesi = anno_.NumeroMesi(NumPensione);
        if (mesi <= 0) return mesi;
        for (int m = 13 - mesi; m <= 12; ++m)
            anno_.vDetrazioniFamiliari(
                NumPensione, m, anno_.vDetrazioniFamiliari(NumPensione, m) + detrazione / mesi);
        return mesi;
    }

    if (anno_.TestaNumeroPensioni(-1) < 1) return -1;
    const double imponibile = anno_.PensioneNettaQNC(-1, 2, 2);
    if (imponibile > 0)
        for (int m = 1; m <= 13; ++m)
            anno_.vDetrazioniFamiliari(
                -1, m,
                anno_.vDetrazioniFamiliari(-1, m) +
                    Arrotonda(anno_.vPensioneNettaQNC(-1, m, 2) * detrazione / imponibile, 5, 1));
    const int k = anno_.NumeroPensioni();
    for (int m = 1; m <= 13; ++m) {
        double somma = 0;
        for (int p = 1; p <= k; ++p) somma += anno_.vPensioneNettaQNC(p, m, 2);
        if (!(somma > 0)) continue;
        for (int p = 1; p <= k; ++p)
            anno_.vDetrazioniFamiliari(p, m,
                                       Arrotonda(anno_.vDetrazioniFamiliari(-1, m) *
                                                     anno_.vPensioneNettaQNC(p, m, 2) / somma,
                                                 5, 1));
    }
    return 13;
}

}  // namespace ambrix
