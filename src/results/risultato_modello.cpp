/*
 * Turns the computed year objects into the plain texts and numbers the result window shows, and
 * saves the person. CalcolaRisultato fills and computes the current year's object. MostraRiepilogo
 * and RiempiGriglia then read that object and its previous-year object, reached through
 * clsAnnoPrecedente, for one pension (1 to 3) or for the total, which kTotale marks. The
 * missing-data functions turn notes on reference data counted as 0 into operator lines, each once,
 * and group a municipality's missing rates by year. SalvaPersona inserts a new person and stores
 * the record in one database transaction; when that fails it restores the record's key and the
 * wizard journey.
 */
#include "results/risultato_modello.h"

#include <algorithm>
#include <set>

#include "core/anni_lavoro.h"
#include "core/formati.h"
#include "core/input.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "core/valuta.h"
#include "db/database.h"
#include "engine/anf.h"
#include "entry/percorso.h"
#include "results/certificati.h"
#include "tools/archivio_dati.h"

namespace ambrix {

namespace {

// Pension number that stands for the total of all pensions, passed on as is to the year objects'
// getters.
constexpr int kTotale = -1;

// Label for the pension type code. Any other code gives nullptr, so the summary leaves
// TipoPensione unset and the label keeps its text.
const char* TipoTesto(int tipo) {
    switch (tipo) {
        case 1:
            return "Pensione INPS";
        case 2:
            return "Pensione INPDAP";
        case 3:
            return "Pensione INPDAP con IIS";
        case 4:
            return "Altra Pensione";
    }
    return nullptr;
}

int Anno(const std::optional<Data>& d) {
    // A pension without a start date counts as started long ago.
    return d ? static_cast<int>(d->year()) : 0;
}

// The year a pension started, as the previous year's object knows it. A pension that
// starts in the current year has no start date there: the current year's object has it.
int AnnoInizio(const clsPensione2012& p, const clsPensione2013& y, int n) {
    std::optional<Data> d = p.DataDecorrenza(n);
    if (!d) d = y.DataDecorrenza(n);
    return Anno(d);
}

// Shared texts for a rise or adjustment that does not apply: the amount 0 in the same format as
// the computed ones.
const std::string kMensileZero = "Mensile: " + FormatoEuroSemplice(0);
const std::string kAnnualeZero = "Annuale: " + FormatoEuroSemplice(0);

}  // namespace

// Each call builds the same date from the year, so DataRiferimento(kAnnoCorrente) always gives 31
// December of the current year.
Data DataRiferimento(int anno) {
    return CreaData(anno, 12, 31);
}

// Fill must run before CalcolaPensione2013, which works on the data Fill loaded as of the
// reference date. The 2014 object is only constructed here; nothing fills it in this function.
CalcoloRisultato CalcolaRisultato(const clsInput& input) {
    CalcoloRisultato r;
    r.Pensione2013 = std::make_shared<clsPensione2013>();
    r.Pensione2014 = std::make_shared<clsPensione2014>();
    r.Pensione2013->Fill(input, DataRiferimento(kAnnoCorrente));
    r.Pensione2013->CalcolaPensione2013();
    return r;
}

// ------------------------------------------------------------------ summary

double AumentoPerequazione(const clsPensione2013& y, int n, int periodicita) {
    // With no previous-year object there is nothing to compare against, so every rise is 0.
    const std::shared_ptr<clsPensione2012> precedente = y.clsAnnoPrecedente();
    if (!precedente) return 0;
    const clsPensione2012& p = *precedente;
    auto aumento = [&](int k) {
        // A pension starting in the current year or later gives 0, because all of its amount is
        // new. A pension with no start date has year 0 and so always counts.
        if (AnnoInizio(p, y, k) >= kAnnoCorrente) return 0.0;
        return y.PensioneNettaQNC(k, periodicita, 2) - p.PensioneNettaQNC(k, periodicita, 2);
    };
    // For the total the rises are summed per pension, not taken from total figures. A pension is
    // skipped when its previous-year value for arguments (2, 2) is not positive. Example: pension
    // 1 had 1000 and rose by 20, pension 2 had 0. The sum is 20, and pension 2's amount is not
    // counted as a rise.
    if (n != kTotale) return aumento(n);
    double somma = 0;
    for (int k = 1; k <= 3; ++k)
        if (p.PensioneNettaQNC(k, 2, 2) > 0) somma += aumento(k);
    return somma;
}

Riepilogo MostraRiepilogo(const clsPensione2013& y, const clsInput& input, int n) {
    Riepilogo r;
    const std::shared_ptr<clsPensione2012> precedente = y.clsAnnoPrecedente();
    const clsPensione2012& p = *precedente;
    const auto importo = [](const char* prefisso, double v) {
        return prefisso + FormatoEuroSemplice(v);
    };
    const auto aliquota = [](const char* prefisso, double v) {
        return prefisso + FormatoAliquota(v) + "%";
    };

    // Single-pension branch: every figure reads pension n of the current year, and the 2008 block
    // reads the previous-year object.
    if (n != kTotale) {
        r.Titolo = "Riepilogo (pensione " + std::to_string(n) + ")";
        r.PensioneLorda = importo("Pensione lorda: ", y.PensioneNettaQNC(n, 1, 2));
        const std::optional<Data> decorrenza = y.DataDecorrenza(n);
        // A pension without a start date shows the bare prefix.
        r.Decorrenza = "Decorrenza: " + (decorrenza ? TestoData(*decorrenza) : std::string());
        r.Conguaglio = importo("Conguaglio: ", y.Conguaglio(n, 1));
        r.IrpefComunale = aliquota("Irpef comunale: ", y.sAddCom(n, 2).Aliquota);
        // With several pensions the regional surtax is computed once, on their total, and
        // shared out among them: the rate withheld from each pension is the total's.
        const bool quotaDelTotale = y.NumeroPensioni() > 1 && y.Pensione(n, 1, 1, 2) > 0;
        r.IrpefRegionale =
            "Irpef regionale: " +
            FormatoAliquota(y.AddizionaleRegionaleAliquota(quotaDelTotale ? kTotale : n)) + "%";
        r.ANF = importo("ANF/AF: ", y.ANF(n, 1));
        r.DetrazioniFamiliari = importo("Detrazioni fam: ", y.DetrazioniFamiliari(n, 2));
        if (const char* tipo = TipoTesto(y.TipoPensione(n)))
            r.TipoPensione = std::string("Tipo: ") + tipo;
        r.Importi2008Mensile = importo("Mensile: ", p.PensioneNettaQNC(n, 1, 2));
        r.Importi2008Annuale = importo("Annuale: ", p.PensioneNettaQNC(n, 2, 2));
        r.Importi2008Tredicesima = importo("Tredicesima: ", p.vPensioneNettaQNC(n, 13, 2));
        // One start year drives both blocks. The rise needs a start before the current year Y. The
        // 0,1% adjustment needs a start no later than Y-2: with Y-2 it is shown, with Y-1 it is
        // zero. A missing date (year 0) qualifies for both.
        const int annoInizio = AnnoInizio(p, y, n);
        if (annoInizio < kAnnoCorrente) {
            r.AumentoMensile = importo("Mensile: ", AumentoPerequazione(y, n, 1));
            r.AumentoAnnuale = importo("Annuale: ", AumentoPerequazione(y, n, 5));
        } else {
            r.AumentoMensile = kMensileZero;
            r.AumentoAnnuale = kAnnualeZero;
        }
        if (annoInizio <= kAnnoCorrente - 2) {
            // Signed difference between the previous year's monthly value with third argument 1
            // and with third argument 2. The annual line below does the same with period 2.
            r.Conguaglio01Mensile =
                "Mensile: " + FormatoEuroSegnato(p.PensioneNettaQNC(n, 1, 1) - p.PensioneNettaQNC(n, 1, 2));
            r.Conguaglio01Annuale =
                "Annuale: " + FormatoEuroSegnato(p.PensioneNettaQNC(n, 2, 1) - p.PensioneNettaQNC(n, 2, 2));
        } else {
            r.Conguaglio01Mensile = kMensileZero;
            r.Conguaglio01Annuale = kAnnualeZero;
        }
        return r;
    }

    // The total: the monthly taxable amount has no total of its own, so the pensions' are
    // added.
    double mensileY = 0, mensileP = 0;
    for (int k = 1; k <= 3; ++k) {
        mensileY += y.PensioneNettaQNC(k, 1, 2);
        mensileP += p.PensioneNettaQNC(k, 1, 2);
    }
    r.Titolo = "Riepilogo (totale)";
    r.PensioneLorda = importo("Pensione lorda: ", mensileY);
    // The total has no single start date or type, so both labels get just their prefix.
    // TipoPensione is set, not left empty, so the label's old text is replaced.
    r.Decorrenza = "Decorrenza: ";
    r.Conguaglio = importo("Conguaglio: ", y.Conguaglio(kTotale, 1));
    r.IrpefComunale = aliquota("Irpef comunale: ", y.sAddCom(kTotale, 2).Aliquota);
    r.IrpefRegionale =
        "Irpef regionale: " + FormatoAliquota(y.AddizionaleRegionaleAliquota(kTotale)) + "%";
    r.ANF = importo("ANF/AF: ", y.ANF(kTotale, 1));
    r.DetrazioniFamiliari = importo("Detrazioni fam: ", y.DetrazioniFamiliari(kTotale, 2));
    r.TipoPensione = "Tipo: ";
    r.Importi2008Mensile = importo("Mensile: ", mensileP);
    r.Importi2008Annuale = importo("Annuale: ", p.PensioneNettaQNC(kTotale, 2, 2));
    r.Importi2008Tredicesima = importo("Tredicesima: ", p.vPensioneNettaQNC(kTotale, 13, 2));
    // The total's rise is shown only when the previous year's total with arguments (2, 2) is
    // positive. Otherwise both lines are zero.
    if (p.PensioneNettaQNC(kTotale, 2, 2) > 0) {
        r.AumentoMensile = importo("Mensile: ", AumentoPerequazione(y, kTotale, 1));
        r.AumentoAnnuale = importo("Annuale: ", AumentoPerequazione(y, kTotale, 5));
    } else {
        r.AumentoMensile = kMensileZero;
        r.AumentoAnnuale = kAnnualeZero;
    }
    // The total adjustment adds up only the pensions the input gives a positive amount and that
    // started no later than Y-2. This is the same start rule as the single-pension branch, so the
    // total matches the sum of the per-pension lines shown.
    double def1 = 0, prov1 = 0, def2 = 0, prov2 = 0;
    for (int k = 1; k <= 3; ++k) {
        if (!(input.Pensione(k) > 0) || AnnoInizio(p, y, k) > kAnnoCorrente - 2) continue;
        def1 += p.PensioneNettaQNC(k, 1, 1);
        prov1 += p.PensioneNettaQNC(k, 1, 2);
        def2 += p.PensioneNettaQNC(k, 2, 1);
        prov2 += p.PensioneNettaQNC(k, 2, 2);
    }
    r.Conguaglio01Mensile = "Mensile: " + FormatoEuroSegnato(def1 - prov1);
    r.Conguaglio01Annuale = "Annuale: " + FormatoEuroSegnato(def2 - prov2);
    return r;
}

// ------------------------------------------------------------------ monthly table

int MeseInizio(const clsPensione2013& y, const clsInput& input, int n) {
    const Data inizioAnno = CreaData(kAnnoCorrente, 1, 1);
    Data inizio = inizioAnno;
    // A single pension starts at its start date, or at 1 January when it has none.
    if (n != kTotale) {
        inizio = y.DataDecorrenza(n).value_or(inizioAnno);
    } else {
        // For the total, the search starts from 1 December and keeps the earliest start among
        // pensions with an amount. A pension with an amount but no date pulls the start to
        // January. With no pension amounts at all the result stays 12.
        inizio = CreaData(kAnnoCorrente, 12, 1);
        for (int k = 1; k <= 3; ++k) {
            // A pension without an amount never makes the start earlier.
            if (!(input.Pensione(k) > 0)) continue;
            inizio = std::min(inizio, y.DataDecorrenza(k).value_or(inizioAnno));
        }
    }
    // Starts before the current year are moved to January. Example: a start on 15/06 two years
    // back gives 1; a start on 10/04 of the current year gives 4.
    if (inizio < inizioAnno) inizio = inizioAnno;
    return static_cast<int>(static_cast<unsigned>(inizio.month()));
}

TabellaMensile RiempiGriglia(const clsPensione2013& y, const clsInput& input, int n) {
    TabellaMensile t;
    const std::string anno = std::to_string(kAnnoCorrente);
    // Column 0 is the row label, columns 1 to 12 are the months, 13 is the thirteenth and 14 is
    // the year. Visibile uses these same column indices.
    t.Intestazioni[0] = "";
    for (int m = 1; m <= 12; ++m)
        t.Intestazioni[static_cast<size_t>(m)] = NomeMeseMaiuscolo(m, gblLingua);
    t.Intestazioni[13] = "TREDICESIMA";
    t.Intestazioni[14] = "ANNUALE " + anno;

    using Mese = std::function<double(int)>;
    // One table row. It holds the label, a getter for month m (13 is the thirteenth), the annual
    // value read once, and whether the values are shown with a sign.
    struct Fonte {
        std::string etichetta;
        Mese mese;
        double annuale;
        bool conSegno;
    };
    // The order here is the order of the grid's rows. The lambdas capture y and n by reference and
    // are called only inside this function. Only the two adjustment rows are signed.
    const Fonte fonti[kRigheTabella] = {
        {"Pensione lorda " + anno, [&](int m) { return y.vPensione(n, 1, m, 2); },
         y.Pensione(n, 2, 1, 2), false},
        {"Indennità integrativa speciale", [&](int m) { return y.vIndIntSpe(n, m); },
         y.IndIntSpe(n, 2), false},
        {"IIS Conglobata", [&](int m) { return y.vIndIntSpeCon(n, m); }, y.IndIntSpeCon(n, 2),
         false},
        {"Maggiorazione sociale", [&](int m) { return y.vMagSoc(n, m); }, y.MagSoc(n, 2), false},
        {"Incremento della maggiorazione sociale", [&](int m) { return y.vIncMagSoc(n, m); },
         y.IncMagSoc(n, 2), false},
        {"Quota non cumulabile con i redditi", [&](int m) { return y.vQuotNonCum(n, m); },
         y.QuotNonCum(n, 2), false},
        {"Imposta lorda", [&](int m) { return y.vImpostaLordaQNC(n, m); }, y.ImpostaLordaQNC(n, 2),
         false},
        {"Detrazione per reddito da pensione", [&](int m) { return y.vDetrazionePesione(n, m); },
         y.DetrazionePesione(n, 2), false},
        {"Detrazione per oneri familiari", [&](int m) { return y.vDetrazioniFamiliari(n, m); },
         y.DetrazioniFamiliari(n, 2), false},
        {"Contributo EX ONPI", [&](int m) { return y.vExOnpi(n, m); }, y.ExONPI(n, 2), false},
        {"Imposta netta", [&](int m) { return y.vImpostaNetta(n, m); }, y.ImpostaNetta(n, 2),
         false},
        {"Addizionale reg.le IRPEF (X 11 mesi)",
         [&](int m) { return y.vAddizionaleRegionale(n, m); }, y.AddizionaleRegionale(n, 2), false},
        {"Addizionale com.le IRPEF (X 11 mesi)",
         [&](int m) { return y.vAddizionaleComunale(n, 2, m) - y.vAddizionaleComunale(n, 1, m); },
         y.AddizionaleComunale(n, 2, 2) - y.AddizionaleComunale(n, 2, 1), false},
        {"Acconto 30% add. com.le IRPEF " + anno,
         [&](int m) { return y.vAddizionaleComunale(n, 3, m); }, y.AddizionaleComunale(n, 2, 3),
         false},
        {"Quota associativa sindacale", [&](int m) { return y.vQuotaAssociativa(n, m); },
         y.QuotaAssociativa(n, 2), false},
        {"Eventuale conguaglio effettuato in + o -", [&](int m) { return y.vConguaglio(n, m); },
         y.Conguaglio(n, 2), true},
        {"Conguaglio 0,1% al netto IRPEF", [&](int m) { return y.vConguaglio01(n, m); },
         y.Conguaglio01(n, 2), true},
        {"Eventuale assegno familiare o al nucleo (X 12 mesi)",
         [&](int m) { return y.vANF(n, m); }, y.ANF(n, 2), false},
        {"Pensione Netta", [&](int m) { return y.vPensione(n, 2, m, 2); }, y.Pensione(n, 2, 2, 2),
         false},
        {"Somma Aggiuntiva 14 ^", [&](int m) { return y.vSommaAggiuntiva(n, m); },
         y.SommaAggiuntiva(n, 2), false},
    };
    t.Righe.reserve(kRigheTabella);
    for (const Fonte& f : fonti) {
        RigaTabella riga;
        riga.Etichetta = f.etichetta;
        // Valori is zero-based: month m goes to index m-1 and the thirteenth to index 12. Index 13
        // holds the year, one below the matching column index 14.
        for (int m = 1; m <= 13; ++m) riga.Valori[static_cast<size_t>(m - 1)] = f.mese(m);
        riga.Valori[13] = f.annuale;
        for (size_t i = 0; i < riga.Valori.size(); ++i)
            riga.Testi[i] = f.conSegno ? FormatoEuroSegnato(riga.Valori[i])
                                       : FormatoEuroSemplice(riga.Valori[i]);
        t.Righe.push_back(std::move(riga));
    }

    // Only December, the thirteenth and the year stay, with the one or two months around
    // the start; the hidden months still count in the year.
    t.MeseInizio = MeseInizio(y, input, n);
    t.Visibile.fill(false);
    t.Visibile[0] = t.Visibile[12] = t.Visibile[13] = t.Visibile[14] = true;
    // Start month 1 shows January and March. Month 2 shows February and March. Month 3 shows March
    // and April. Month 12 adds nothing, since December is always shown. Any other month shows only
    // itself.
    switch (t.MeseInizio) {
        case 1:
            t.Visibile[1] = t.Visibile[3] = true;
            break;
        case 2:
            t.Visibile[2] = t.Visibile[3] = true;
            break;
        case 3:
            t.Visibile[3] = t.Visibile[4] = true;
            break;
        case 12:
            break;
        default:
            t.Visibile[static_cast<size_t>(t.MeseInizio)] = true;
    }
    return t;
}

// ------------------------------------------------------------------ missing data

namespace {

// Falls back to the code itself when the query throws, finds no text or finds an empty name, so a
// warning always names the municipality somehow.
std::string NomeComune(const std::string& codice) {
    try {
        db::Value nome = DataBase().Connessione.QueryValue(
            "SELECT Nome FROM Tabella_Comuni WHERE ID_Comune = ?", {codice});
        if (auto t = nome.Text(); t && !t->empty()) return *t;
    } catch (const std::exception&) {
    }
    return codice;
}

// "Aliquota2012a": the kind of column, its year and whether it is the advance.
bool SeparaColonna(const std::string& colonna, const std::string& prefisso, std::string& anno,
                   bool& acconto) {
    // rfind at position 0 is a starts-with test. Example: "Aliquota2012a" with the prefix
    // "Aliquota" gives anno "2012" and acconto true. "Aliquota12" fails, because exactly four
    // digits must remain after a final a or A is dropped.
    if (colonna.rfind(prefisso, 0) != 0) return false;
    std::string resto = colonna.substr(prefisso.size());
    acconto = !resto.empty() && (resto.back() == 'a' || resto.back() == 'A');
    if (acconto) resto.pop_back();
    if (resto.size() != 4 || resto.find_first_not_of("0123456789") != std::string::npos)
        return false;
    anno = resto;
    return true;
}

std::string DescriviDato(const DatoMancante& d) {
    const std::string zero = ": calcolata come 0";
    // Known tables get a worded line. Any pair not matched below, including a correttivi column
    // not listed, falls through to the generic "table.column (key)" form.
    if (d.Tabella == "Tabella_Comuni" && d.Colonna == "Nome")
        return "nome del comune " + d.Chiave + " non presente";
    if (d.Tabella == "Tabella_Province" && d.Colonna == "Regione")
        return "regione della provincia " + d.Chiave + " non presente";
    if (d.Tabella == kTabellaImportiANF) {
        // The table chosen has no amount for the household, or none at all for the date.
        const std::string per = "tabelle ANF non presenti per " + d.Chiave;
        // A column of "F" followed by a count names the household size. Example: "F4" gives "con 4
        // componenti". Any other column means no table for the date.
        if (d.Colonna.size() > 1 && d.Colonna.front() == 'F')
            return per + " con " + d.Colonna.substr(1) + " componenti: assegno calcolato come 0";
        return per + " alla data di riferimento: assegno calcolato come 0";
    }
    const std::string correttivi = "Tabella_Correttivi";
    // The year is whatever follows the table prefix. Example: "Tabella_Correttivi2012" gives
    // "2012".
    if (d.Tabella.rfind(correttivi, 0) == 0) {
        const std::string anno = d.Tabella.substr(correttivi.size());
        if (d.Colonna.empty())
            return "scaglioni addizionale regionale " + anno + " non presenti" + zero;
        if (d.Colonna == "Regione")
            return "scaglioni addizionale regionale " + anno + " della regione " + d.Chiave +
                   " non presenti" + zero;
        if (d.Colonna == "Marginale")
            return "aliquota addizionale regionale " + anno + " della regione " + d.Chiave +
                   " non presente" + zero;
        if (d.Colonna == "Correttivo")
            return "correttivo addizionale regionale " + anno + " della regione " + d.Chiave +
                   " non presente: calcolato come 0";
    }
    std::string testo = d.Tabella;
    if (!d.Colonna.empty()) testo += "." + d.Colonna;
    if (!d.Chiave.empty()) testo += " (" + d.Chiave + ")";
    return testo + " non presente: calcolato come 0";
}

// The municipal rates a municipality lacks, by year: a missing rate is what matters; a
// missing exemption band alone is told as such.
struct MancanzeComune {
    // Year labels such as "2012" or "2012 (acconto)", each kept once, in the order first met.
    std::vector<std::string> anniAliquota, anniEsenzione;
};

bool ColonnaComunale(const DatoMancante& d, std::string& etichetta, bool& aliquota) {
    if (d.Tabella != "Tabella_Comuni") return false;
    // Both exemption prefixes count as exemption; only a plain "Aliquota" column counts as a rate.
    // A column that fits no prefix is not a municipal note and is described on its own.
    const char* prefissi[] = {"EsenzioneAliquota", "EsenzioneFascia", "Aliquota"};
    for (const char* prefisso : prefissi) {
        std::string anno;
        bool acconto = false;
        if (!SeparaColonna(d.Colonna, prefisso, anno, acconto)) continue;
        etichetta = anno + (acconto ? " (acconto)" : "");
        aliquota = std::string(prefisso) == "Aliquota";
        return true;
    }
    return false;
}

// Sorts a copy and joins with commas, putting " e " before the last item. Example:
// {"2013","2011","2012"} gives "2011, 2012 e 2013"; one item gives just that item.
std::string ElencoAnni(std::vector<std::string> anni) {
    std::sort(anni.begin(), anni.end());
    std::string testo;
    for (size_t i = 0; i < anni.size(); ++i) {
        if (i > 0) testo += i + 1 == anni.size() ? " e " : ", ";
        testo += anni[i];
    }
    return testo;
}

}  // namespace

std::vector<std::string> AvvisiDatiMancanti(const clsPensioneAnno& y2013) {
    // Applies the pension certificate's rule to the current year's object and its previous year,
    // and keeps only the lines, not the rest of the result.
    return MancanzeStampa(y2013, y2013.AnnoPrecedente(), true).avvisi;
}

std::vector<std::string> DescriviDatiMancanti(const std::vector<DatoMancante>& dati) {
    std::vector<std::string> avvisi;
    // Deduplicates on the final text and keeps the first position, so two notes worded alike give
    // one line.
    auto aggiungi = [&](std::string testo) {
        if (std::find(avvisi.begin(), avvisi.end(), testo) == avvisi.end())
            avvisi.push_back(std::move(testo));
    };
    // A vector rather than a map, so municipalities keep the order of their first note. All
    // municipal lines come after the other lines.
    std::vector<std::pair<std::string, MancanzeComune>> comuni;
    for (const DatoMancante& d : dati) {
        std::string etichetta;
        bool aliquota = false;
        if (!ColonnaComunale(d, etichetta, aliquota)) {
            aggiungi(DescriviDato(d));
            continue;
        }
        auto c = std::find_if(comuni.begin(), comuni.end(),
                              [&](const auto& x) { return x.first == d.Chiave; });
        if (c == comuni.end()) c = comuni.insert(comuni.end(), {d.Chiave, {}});
        std::vector<std::string>& elenco =
            aliquota ? c->second.anniAliquota : c->second.anniEsenzione;
        if (std::find(elenco.begin(), elenco.end(), etichetta) == elenco.end())
            elenco.push_back(etichetta);
    }
    for (auto& [codice, m] : comuni) {
        const std::string nome = NomeComune(codice);
        if (!m.anniAliquota.empty())
            aggiungi("aliquota addizionale comunale " + ElencoAnni(m.anniAliquota) + " di " +
                     nome + " non presente: calcolata come 0");
        // An exemption year whose rate is also missing is covered by the rate line. Example: rate
        // missing for 2012, exemption missing for 2012 and 2013, gives a rate line for 2012 and an
        // exemption line for 2013.
        std::vector<std::string> soloEsenzione;
        for (const std::string& e : m.anniEsenzione)
            if (std::find(m.anniAliquota.begin(), m.anniAliquota.end(), e) ==
                m.anniAliquota.end())
                soloEsenzione.push_back(e);
        if (!soloEsenzione.empty())
            aggiungi("fascia di esenzione addizionale comunale " + ElencoAnni(soloEsenzione) +
                     " di " + nome + " non presente: calcolata come 0");
    }
    return avvisi;
}

std::string TestoDatiMancanti(const std::vector<std::string>& avvisi) {
    // No lines give an empty notice, which the caller can use as the sign that nothing was
    // missing.
    if (avvisi.empty()) return {};
    std::string testo =
        "Mancano alcuni dati di riferimento e il calcolo li ha contati come 0: "
        "verificare le cifre che ne dipendono.";
    for (const std::string& a : avvisi) testo += "\r\n- " + a;
    return testo;
}

// ------------------------------------------------------------------ multi-rate, save

const char* const kMessaggioMultiAliquota =
    "Il comune selezionato è soggetto ad aliquota multipla, \r\npertanto è stata applicata "
    "quella ordinaria.\r\nSi consiglia di consultare la tabella allegata nelle Utility.";

bool ComuneMultiAliquota(const std::string& comuneID) {
    try {
        db::Rows r = DataBase().Connessione.Query(
            "SELECT MultiAliquota FROM Tabella_Comuni WHERE ID_Comune = ?", {comuneID});
        // Only a single row whose first value converts to exactly 1 counts as multi-rate. No row,
        // several rows, a non-numeric value (converted with default 0) or a thrown error all give
        // false.
        return r.rows.size() == 1 && r.rows.front()[0].ToInt(0) == 1;
    } catch (const std::exception&) {
        return false;
    }
}

bool SalvaPersona(clsInput& input, const NuovaPersonaDialogo& nuovaPersona) {
    // Nothing is asked or saved when the archive is read-only.
    if (RifiutaSeSolaLettura()) return false;
    Percorso& percorso = PercorsoInCorso();
    const int chiavePrima = input.AnagrafeID();
    std::optional<DatiAnagrafe> nuova;
    // A key of 0 or less means the record has no person yet, so the insert dialog is opened, given
    // the data confirmed at an earlier try. Without a dialog function, nuova stays empty and the
    // save ends quietly.
    if (chiavePrima <= 0) {
        if (nuovaPersona) nuova = nuovaPersona(percorso.PersonaConfermata());
        // The operator left the insert dialog (or it has said why it could not open):
        // nothing to save and nothing to report.
        if (!nuova) return false;
    } else if (Interaction().Message("Salvare le modifiche apportate?",
                                     kBottoniSiNo | kPredefinitoNo, "Salva") != kRispostaSi) {
        return false;
    }
    bool riuscito = false;
    std::string motivo;
    db::Connection& c = DataBase().Connessione;
    try {
        db::Transaction t(c);
        // The person is inserted first, inside the transaction, so the record is stored with the
        // new key.
        if (nuova) input.SetAnagrafeID(static_cast<int>(SchedaAnagrafe::Inserisci(c, *nuova)));
        // Commit happens only when SalvaOppureErrore reports a positive result.
        riuscito = input.SalvaOppureErrore() > 0;
        if (riuscito) t.Commit();
    } catch (const std::exception& e) {
        riuscito = false;
        // The archive's reason is kept for the failure message; a failure reported without an
        // exception gives no reason line.
        motivo = CausaErroreArchivio(e);
    }
    if (!riuscito) {
        // Nothing of the save is in the archive, the new person's row included. The record
        // and the journey stay as they were, so a later Salva asks for the person again,
        // offering what was confirmed, and stores it once; a drop puts back the rows the
        // journey found.
        input.SetAnagrafeID(chiavePrima);
        if (nuova) percorso.ConfermaPersona(*nuova);
        Interaction().Message(
            "Salvataggio non riuscito!" + (motivo.empty() ? std::string() : "\r\n" + motivo),
            kBottoneOk, "Salva");
        return false;
    }
    Interaction().Message("Salvataggio riuscito!", kBottoneOk, "Salva");
    // Saved: what the journey left is the person's now.
    percorso.Chiudi();
    // Only a newly inserted person is reloaded, under the key given by the insert.
    if (nuova) input.Carica(input.AnagrafeID());
    return true;
}

}  // namespace ambrix
