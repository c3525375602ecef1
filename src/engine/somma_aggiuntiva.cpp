#include "engine/somma_aggiuntiva.h"

#include <string>

#include "core/errore_programma.h"
#include "core/interazione.h"
#include "core/lingua.h"
#include "core/servizi.h"
#include "db/database.h"
#include "engine/oggi.h"

namespace ambrix {

namespace {

// A value the rule needs as a number or a date and the data leaves empty: the program's own
// error, not the archive's, which gave what it holds.
[[noreturn]] void NullNonValido() {
    throw ErroreProgramma(kErrNullNonValido, kTestoNullNonValido);
}

double Numero(const db::Value& v) {
    std::optional<double> d = v.Double();
    if (!d) NullNonValido();
    return *d;
}

// The pension rows (every row but the other incomes, "NN") of the person and year, summed
// by group. The rows keep one birth date and one percentage; should they not, the first
// group counts.
constexpr const char* kRiepilogo =
    "SELECT Percentuale, DataDiNascita, "
    "Sum(CASE WHEN Genere <> 'SO' THEN Anni ELSE 0 END) AS SubAnni, "
    "Sum(CASE WHEN Genere = 'SO' THEN Anni ELSE 0 END) AS SubAnniSo, "
    "Sum(CASE WHEN Genere <> 'SO' THEN Reddito ELSE 0 END) AS SubReddito, "
    "Sum(CASE WHEN Genere = 'SO' THEN Reddito ELSE 0 END) AS SubRedditoSo, "
    "Sum(CASE WHEN Genere = 'VO' THEN 1 ELSE 0 END) AS TotaleVo, "
    "Sum(CASE WHEN Genere = 'IO' THEN 1 ELSE 0 END) AS TotaleIo, "
    "Sum(CASE WHEN Genere = 'SO' THEN 1 ELSE 0 END) AS TotaleSo, "
    "Sum(CASE WHEN Tipo = 'Autonomo' THEN 1 ELSE 0 END) AS TotaleAuto, "
    "Sum(CASE WHEN Tipo = 'Dipendente' THEN 1 ELSE 0 END) AS TotaleDipe "
    "FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ? AND Anno = ? AND Genere <> 'NN' "
    "GROUP BY Percentuale, DataDiNascita ORDER BY Percentuale, DataDiNascita";

// The kind with the most years of contributions, then the most income.
constexpr const char* kPrevalenteVoIo =
    "SELECT Tipo, Sum(Anni) AS SommaAnni, Sum(Reddito) AS SommaReddito "
    "FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ? AND Anno = ? AND Genere IN ('VO', 'IO') "
    "GROUP BY Tipo ORDER BY SommaAnni DESC, SommaReddito DESC, Tipo";
constexpr const char* kPrevalenteSo =
    "SELECT Tipo, Sum(Anni) AS SommaAnni, Sum(Reddito) AS SommaReddito "
    "FROM T_SOMMA_AGGIUNTIVA_DATI WHERE AnagrafeID = ? AND Anno = ? AND Genere = 'SO' "
    "GROUP BY Tipo ORDER BY SommaAnni DESC, SommaReddito DESC, Tipo";

std::string TestoNumero(double x) {
    return db::FormatNumber(x);
}

void Mostra(int numero, const std::string& descrizione) {
    Interaction().Message(
        "CalcolaSommaAggiuntiva: \r\n" + std::to_string(numero) + " " + descrizione, kBottoneOk,
        "mSommaAggiuntiva");
}

}  // namespace

int CalcolaEta(const Data& DataNascita, const std::optional<Data>& DataRiferimento) {
    Data riferimento = DataRiferimento.value_or(Oggi());
    return static_cast<int>(riferimento.year()) - static_cast<int>(DataNascita.year());
}

DatiSommaAggiuntiva CalcolaSommaAggiuntiva(int Anno, int AnagrafeID) {
    DatiSommaAggiuntiva r;
    r.AnagrafeID = AnagrafeID;
    r.NumPensione = 0;
    try {
        db::Connection& c = DataBase().Connessione;
        const db::Params chiave{AnagrafeID, Anno};

        // 1. The pension rows in summary.
        db::Rows riepilogo = c.Query(kRiepilogo, chiave);
        int percentuale = 0;
        Data nascita = Oggi();
        int subAnni = 0, subAnniSo = 0;
        int totaleVo = 0, totaleIo = 0, totaleSo = 0, totaleAuto = 0, totaleDipe = 0;
        if (!riepilogo.rows.empty()) {
            const std::vector<db::Value>& g = riepilogo.rows.front();
            percentuale = static_cast<int>(g[0].ToInt(0));
            std::optional<Data> d = g[1].Date();
            if (!d) NullNonValido();
            nascita = *d;
            subAnni = static_cast<int>(g[2].ToInt(0));
            subAnniSo = static_cast<int>(g[3].ToInt(0));
            totaleVo = static_cast<int>(g[6].ToInt(0));
            totaleIo = static_cast<int>(g[7].ToInt(0));
            totaleSo = static_cast<int>(g[8].ToInt(0));
            totaleAuto = static_cast<int>(g[9].ToInt(0));
            totaleDipe = static_cast<int>(g[10].ToInt(0));
        }
        int anni = subAnni;
        r.Anni = anni;
        r.Codice = kSommaCalcolata;
        r.Messaggio.clear();

        // 2. The checks, in this order.
        if (totaleAuto == 0 && totaleDipe == 0) {
            r.Codice = kSommaSenzaPensioni;
            r.Messaggio = "Inserire almeno un reddito da pensione!";
            return r;
        }
        // The age the person reaches in the payment year: a calculation of a past year
        // must not count the years lived since.
        if (CalcolaEta(nascita, CreaData(Anno, 12, 31)) < 64) {
            r.Codice = kSommaMeno64Anni;
            r.Messaggio = "L'utente ha meno di 64 anni";
            return r;
        }
        const bool soloSo = totaleVo == 0 && totaleIo == 0 && totaleSo > 0;
        if (soloSo) {
            if (percentuale < 1 || percentuale > 100) {
                r.Codice = kSommaPercentuale;
                r.Messaggio = "La percentuale deve essere compresa fra 1 e 100!";
                return r;
            }
            anni = subAnniSo;
            r.Anni = anni;
        }

        // 3. The prevailing kind of pension.
        std::string tipo;
        if (totaleAuto == 0 || totaleDipe == 0) {
            tipo = totaleAuto > totaleDipe ? "Autonomo" : "Dipendente";
        } else {
            db::Rows gruppi = c.Query(soloSo ? kPrevalenteSo : kPrevalenteVoIo, chiave);
            if (!gruppi.rows.empty()) tipo = gruppi.rows.front()[0].ToText();
            // With both kinds the years must reach past the highest band.
            double minAnni = Numero(c.QueryValue(
                "SELECT Max(Fascia) AS MinAnni FROM T_SOMMA_AGGIUNTIVA WHERE Anno = ?", {Anno}));
            if (minAnni >= anni) {
                r.Codice = kSommaAnniDaVerificare;
                r.Messaggio =
                    "Attenzione!\r\nVerificare gli anni inseriti:\r\nla somma devrebbe essere "
                    "superiore a " +
                    TestoNumero(minAnni) + ".";
                return r;
            }
        }

        // 4. The share of the years of supplementary pensions only. Taken to the whole years
        // the decimal value stands for: 29 years at 100 % are 29 years.
        if (soloSo) {
            anni = static_cast<int>(Arrotonda(static_cast<double>(anni) / 100 * percentuale, 0, 1));
            r.Anni = anni;
        }

        // 5. The band: the highest one below the years, of the prevailing kind.
        db::Rows fascia = c.Query(
            "SELECT Costante, Importo FROM T_SOMMA_AGGIUNTIVA "
            "WHERE Anno = ? AND Fascia < ? AND Tipo = ? ORDER BY Fascia DESC",
            {Anno, anni, tipo});
        if (!fascia.rows.empty()) {
            r.Costante = Numero(fascia.rows.front()[0]);
            r.Importo = Numero(fascia.rows.front()[1]);
        }
        r.SommaAggiuntiva = r.Importo;

        // 6. Every income counts against the limit, the other incomes too.
        r.TotaleReddito = c.QueryValue(
                               "SELECT Sum(Reddito) AS TotaleReddito "
                               "FROM T_SOMMA_AGGIUNTIVA_DATI "
                               "WHERE AnagrafeID = ? AND Anno = ?",
                               chiave)
                              .ToDouble(0);
        r.Differenza = r.Importo + r.Costante - r.TotaleReddito;
        if (!(r.Differenza > 0))
            r.SommaAggiuntiva = 0;
        else if (r.Differenza < r.SommaAggiuntiva)
            r.SommaAggiuntiva = r.Differenza;

        // 7. A pension due for part of the year gets its months' share.
        db::Value mesi = c.QueryValue(
            "SELECT Max(Mesi) AS Mesi FROM T_SOMMA_AGGIUNTIVA_DATI "
            "WHERE AnagrafeID = ? AND Anno = ? AND Genere <> 'NN'",
            chiave);
        r.Mesi = static_cast<int>(mesi.ToInt(12));
        if (r.Mesi != 12) r.SommaAggiuntiva = r.Mesi * r.SommaAggiuntiva / 12;
        return r;
    } catch (const ErroreProgramma& e) {
        Mostra(e.Numero(), e.Descrizione());
    } catch (const db::DbError& e) {
        Mostra(e.Number(), CausaErroreArchivio(e));
    } catch (const std::exception& e) {
        Mostra(0, CausaErroreArchivio(e));
    }
    r.SommaAggiuntiva = 0;
    return r;
}

}  // namespace ambrix
