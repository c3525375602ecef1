// The municipal surtax the program ships, over the full database built from data/: known
// municipalities as their yearly lists give them (each case cites the list's line under
// data/reference/addcom/raw/), the calculation on those rates at the cent, and a scan of
// every municipality of every year that either holds a rate or has its gap named to the
// operator.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "addizionali_prova.h"
#include "core/input.h"
#include "core/servizi.h"
#include "db/build.h"
#include "db/database.h"
#include "db/reference_data.h"
#include "results/risultato_modello.h"
#include "support/cartella.h"
#include "support/fakes.h"
#include "years/surtax/addizionali.h"

namespace ambrix {
namespace {

namespace fs = std::filesystem;
using test::PrecedenteProva;
using test::PreparaAnno;

// The database the program ships, built from data/ into a program folder and connected.
class ComuniSpediti : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        programma_ = new test::ProgrammaSpedito;
        elenchi_ = new std::map<int, std::map<std::string, db::MunicipalSurtaxReading>>(
            db::ReadMunicipalSurtaxLists(
                db::ReadReferenceSources(fs::path(AMBRIX_DATA_DIR) / "reference")));
    }
    static void TearDownTestSuite() {
        delete elenchi_;
        delete programma_;
    }
    void SetUp() override { ASSERT_TRUE(programma_->Connesso()) << "shipped database not opened"; }

    // Each year's list as the derivation reads it.
    static const std::map<int, std::map<std::string, db::MunicipalSurtaxReading>>& Elenchi() {
        return *elenchi_;
    }
    static const db::MunicipalSurtaxReading* Lettura(int anno, const std::string& codice) {
        auto a = elenchi_->find(anno);
        if (a == elenchi_->end()) return nullptr;
        auto c = a->second.find(codice);
        return c == a->second.end() ? nullptr : &c->second;
    }

    test::ScriptedInteraction utente;

private:
    static inline test::ProgrammaSpedito* programma_ = nullptr;
    static inline std::map<int, std::map<std::string, db::MunicipalSurtaxReading>>* elenchi_ =
        nullptr;
};

struct Aliquote {
    double aliquota, fascia, esenzione;  // rate, first base taxed, rate below it
};

bool MultiAliquota(const std::string& codice) {
    return DataBase()
               .Connessione
               .QueryValue("SELECT MultiAliquota FROM Tabella_Comuni WHERE ID_Comune = ?", {codice})
               .ToInt() == 1;
}

// Each year's list read on its own: the rate (the ordinary one where there are brackets),
// and the exemption as the band of the first base taxed.
TEST_F(ComuniSpediti, KnownMunicipalitiesAsTheirListsGiveThem) {
    struct Caso {
        const char* codice;
        int anno;
        Aliquote atteso;
        bool scaglioni;
        const char* linea = nullptr;  // a piece of the row in raw/Add_comunale_irpef<anno>.csv
    } casi[] = {
        // Rome, 2011 to 2013: 0.9 %, exempt a pension income up to 8,000 (conditions on
        // land and home that a pensioner of the program meets). 2013:
        // H501;ROMA;RM;37;27/10/2010;20/12/2013;CONFERMA;SI;0;Esenzione per reddito compl.vo
        // costituito da reddito di pensione non superiore a e. 8.000, ...;,9;Aliquota ordinaria
        {"H501", 2011, {0.9, 8000.01, 0}, false},
        {"H501", 2012, {0.9, 8000.01, 0}, false},
        {"H501", 2013, {0.9, 8000.01, 0}, false},
        // F205;MILANO;MI;36;21/10/2013;19/11/2013;MODIFICA;SI;0;Esenzione per reddito annuo
        // imponibile non superiore a euro 21.000,00;,8;Aliquota ordinaria
        {"F205", 2013, {0.8, 21000.01, 0}, false},
        // D969;GENOVA;GE;8;07/02/2012;05/04/2012;MODIFICA;NO;0;Esenzione per contribuenti con
        // reddito non superiore a euro 10.000,00;,8;Aliquota ordinaria
        {"D969", 2012, {0.8, 10000.01, 0}, false},
        // "Below" 11,200: a base of 11,200 is taxed.
        // L219;TORINO;TO;2012-03375;26/06/2012;01/08/2012;MODIFICA;NO;0;Esenzione per redditi
        // inferiori a 11.200,00 euro (...);,8;Aliquota ordinaria
        {"L219", 2012, {0.8, 11200, 0}, false},
        // Brackets without an ordinary rate: the lowest taxed bracket's.
        // F839;NAPOLI;NA;17;21/06/2012;26/07/2012;MODIFICA;NO;0;Esenzione per fascia di reddito
        // fino a euro 10.000;,45;Applicabile a scaglione di reddito da euro 0 a euro 15.000;,5;...
        {"F839", 2012, {0.45, 10000.01, 0}, true},
        // A952;BOLZANO;BZ;905;05/12/2006;16/12/2011;CONFERMA;NO;0,2;Aliquota unica;...
        {"A952", 2012, {0.2, 0, 0}, false},
        // Small municipalities, one of each kind. No surtax:
        // B490;CAMOGLI;GE;;;;;NO;0*;;...
        {"B490", 2012, {0, 0, 0}, false},
        // One rate: A005;ABBADIA LARIANA;LC;6;24/04/2012;22/05/2012;CONFERMA;NO;0,4;Aliquota unica
        {"A005", 2012, {0.4, 0, 0}, false},
        // An exemption "equal to or below" 10,000:
        // A434;ARQUA' PETRARCA;PD;19;29/06/2012;23/07/2012;MODIFICA;NO;0;Esenzione per i
        // soggetti con un reddito lordo complessivo pari o inferiore ad euro 10.000,00, ...;,7;
        // Aliquota ordinaria
        {"A434", 2012, {0.7, 10000.01, 0}, false},
        // Brackets: A054;ACUTO;FR;8;28/06/2012;27/07/2012;MODIFICA;NO;0,4;Applicabile a
        // scaglione di reddito fino a euro 15.000,00, ...;,5;...;,6;...;,7;...;,8;...
        {"A054", 2012, {0.4, 0, 0}, true},
        // 2009 knows no exemptions; Genova's of 10,000 rests on the deliberation of its 2010 row:
        // D969;GENOVA;GE;18;12/03/2008;...;0,7;Aliquota unica  (2009)
        // D969;GENOVA;GE;18;12/03/2008;...;0;Esenzione per redditi non superiori a e.
        // 10.000,00;,7;Aliquota ordinaria  (2010)
        {"D969", 2009, {0.7, 10000.01, 0}, false},
        // A row that only adds an exemption keeps the rate in force, 0.2 since 2011:
        // L339;TRAVAGLIATO;BS;35;22/06/2011;21/12/2011;ISTITUISCE;NO;0;Esenzione per i
        // contribuenti ultrasessantacinquenni titolari di solo reddito da pensione pari o
        // inferiore a euro 20.000,00. ...;0;Esenzione per i redd. der. da ind. ...;,2;Aliquota
        // ordinaria  (2011)
        // L339;TRAVAGLIATO;BS;42;31/07/2012;08/08/2012;INTEGRA PUBBLICAZIONE - STESSA NOTA
        // ISTRUTTORIA;NO;0;Esenzione per ultra 65enni titolari di solo reddito da pensione pari
        // o inferiore ad euro 20.000,00. ...;0;Esenzione per i redditi fino ad euro 20.000,00
        // derivanti  esclusivamente da indennita' di disoccupazione, ...;;;...  (2012; 2013
        // alike)
        {"L339", 2012, {0.2, 20000.01, 0}, false},
        {"L339", 2013, {0.2, 20000.01, 0}, false},
        // Thresholds given for pension income only:
        // G420;PELAGO;FI;20;26/03/2008;07/06/2011;CONFERMA;NO;0;Esenzione per i lavoratori
        // dipendenti ed i pensionati il cui reddito complessivo annuo, ..., non supera
        // l'importo di euro 9 .000,00.;,5;Aliquota ordinaria
        {"G420", 2011, {0.5, 9000.01, 0}, false},
        // E878;MANDATORICCIO;CS;13;23/04/2010;03/06/2010;CONFERMA;NO;0;Esenzione per redditi di
        // pensione;0;Esenzione per redditi di lavoro dipendente/unità immobiliare adibita ad
        // abitazione principale e relative pertinenze non superiore a <U+0080> 15.000,00
        // annuo;,5;Aliquota ordinaria
        {"E878", 2010, {0.5, 15000.01, 0}, true},
        // Riposto 2010 and 2011: see APensionOnlyThresholdAsItsListLineGivesIt.
        {"H325", 2011, {0.6, 10000.01, 0}, false},
        // Thresholds written in words.
        {"E094",
         2012,
         {0.6, 10000.01, 0},
         false,
         "E094;GORGONZOLA;MI;47;02/07/2012;29/11/2012;ERRATA CORRIGE;NO;0;Esenzione per redditi "
         "imponibili fino a 10 mila euro. in caso di redditi superiori l'addizionale \u00e8 "
         "applicata sull'intero reddito imponibile.;,6;Aliquota ordinaria;"},
        {"I657",
         2012,
         {0.7, 10000.01, 0},
         false,
         "I657;SERRAVALLE SCRIVIA;AL;7;19/04/2012;14/05/2012;MODIFICA;NO;0;Esenzione per i "
         "contribuenti in possesso di reddito imponibile irpef annuo non superiore  ad euro 10. "
         "000. se il reddito supera il predetto limite"},
        {"L963",
         2012,
         {0.4, 10000.01, 0},
         false,
         "L963;VILLALVERNIA;AL;3;02/03/2012;27/11/2012;CONFERMA;NO;0;Esenzione per redditi  fino "
         "a euro 10.00,00;,4;Aliquota ordinaria;"},
        {"G202",
         2012,
         {0.4, 8000.01, 0},
         true,
         "G202;OZEGNA;TO;9;31/05/2012;26/06/2012;MODIFICA;NO;0;Esenzione per redditi fino a euro "
         "8..000,00 annui;,4;Applicabile a scaglione di reddito imponibile da 0 a 15.000,00 euro"},
        {"F526",
         2012,
         {0.6, 7500, 0},
         true,
         "F526;MONTEGRINO VALTRAVAGLIA;VA;12;28/06/2012;24/07/2012;MODIFICA;NO;0;Esenzione per "
         "redditi irpef annui inferiori a euro 7,500.00. in caso di superamento del predetto "
         "limite"},
        {"I751",
         2012,
         {0.4, 7500.01, 0},
         false,
         "I751;SINISCOLA;NU;34;06/08/2012;07/12/2012;MODIFICA;NO;0;Esenzione per fascia di "
         "redditi non superiori a 7,500 euro;,4;Aliquota ordinaria;"},
        // The same spellings in the 2013 lists.
        {"A261",
         2013,
         {0.8, 12000.01, 0},
         false,
         "A261;AMEGLIA;SP;32;30/09/2013;30/11/2013;CONFERMA;SI;0;Esenzione per redditi imponibili "
         "fino a 12 mila euro;,8;Aliquota ordinaria;"},
        {"D088",
         2013,
         {0.75, 10000.01, 0},
         false,
         "D088;COSIO VALTELLINO;SO;33;25/07/2013;21/08/2013;CONFERMA;SI;0;Esenzione per redditi "
         "di importo fino a 10 mila euro;,75;Aliquota ordinaria;"},
        // The list's euro sign came through as the control character U+0080.
        {"D331",
         2013,
         {0.5, 10000, 0},
         true,
         "D331;DOMICELLA;AV;21;27/12/2012;08/02/2013;ADEGUAMENTO AL RILIEVO;SI;0;Esenzione per "
         "redditi inferiori ad \xc2\x80 10.00,00, precisando che non costituisce franchigia;,5;"},
        {"E094",
         2013,
         {0.8, 12000.01, 0},
         false,
         "E094;GORGONZOLA;MI;66;07/10/2013;18/10/2013;MODIFICA;SI;0;Esenzione per la soglia di "
         "esenzione e' per redditi imponibili fino a 12 mila euro."},
        {"I657",
         2013,
         {0.7, 10000.01, 0},
         false,
         "I657;SERRAVALLE SCRIVIA;AL;7;19/04/2012;20/12/2013;CONFERMA;SI;0;Esenzione per i "
         "contribuenti in possesso di reddito imponibile irpef annuo non superiore  ad euro 10. "
         "000."},
        {"I751",
         2013,
         {0.4, 7500.01, 0},
         false,
         "I751;SINISCOLA;NU;34;06/08/2012;20/12/2013;CONFERMA;SI;0;Esenzione per fascia di "
         "redditi non superiori a 7,500 euro;,4;Aliquota ordinaria;"},
        // Every pensioner exempt whatever the income: no surtax for the program's persons.
        {"E878",
         2011,
         {0, 0, 0},
         false,
         "E878;MANDATORICCIO;CS;23;29/06/2011;16/12/2011;MODIFICA;NO;0;Esenzione per titolari di "
         "pensione indipendentemente dal reddito posseduto. i soggetti che non rientrano nella "
         "ipotesi di esenzione sono obbligati al pagamento sull'intero reddito posseduto;,5;"
         "Aliquota ordinaria;"},
        // Exempt up to twice the INPS minimum pension in force on 31 December of the year
        // before: 2 x 13 months x 458.20 (2009) = 11,913.20, 460.97 (2010) = 11,985.22,
        // 467.43 (2011) = 12,153.18, 480.53 (2012) = 12,493.78; "equal to or below", so the
        // first base taxed is a cent above.
        {"C512",
         2010,
         {0.2, 11913.21, 0},
         false,
         "C512;CERIANO LAGHETTO;MB;65;22/12/2008;31/12/2010;MODIFICA;NO;0;Esenzione per reddito "
         "imponibile pari o inferiore al doppio della pensione minima inps per lavoratori "
         "dipendenti vigente al 31 dicembre dell'anno precedente.;,2;Aliquota ordinaria;"},
        {"C512",
         2011,
         {0.2, 11985.23, 0},
         false,
         "C512;CERIANO LAGHETTO;MB;65;22/12/2008;29/12/2011;CONFERMA;NO;0;Esenzione per reddito "
         "imponibile pari o inferiore al doppio della pensione minima inps per lavoratori "
         "dipendenti vigente al 31 dicembre dell'anno precedente.;,2;Aliquota ordinaria;"},
        {"C512",
         2012,
         {0.2, 12153.19, 0},
         false,
         "C512;CERIANO LAGHETTO;MB;65;22/12/2008;20/12/2012;CONFERMA;NO;0;Esenzione per reddito "
         "imponibile pari o inferiore al doppio della pensione minima inps per lavoratori "
         "dipendenti vigente al 31 dicembre dell'anno precedente.;,2;Aliquota ordinaria;"},
        {"C512",
         2013,
         {0.2, 12493.79, 0},
         false,
         "C512;CERIANO LAGHETTO;MB;65;22/12/2008;20/12/2013;CONFERMA;SI;0;Esenzione per reddito "
         "imponibile pari o inferiore al doppio della pensione minima inps per lavoratori "
         "dipendenti vigente al 31 dicembre dell'anno precedente.;,2;Aliquota ordinaria;"},
    };
    for (const Caso& c : casi) {
        const std::string caso = std::string(c.codice) + " " + std::to_string(c.anno);
        if (c.linea) {
            const std::string lista =
                db::ReadWholeFile(fs::path(AMBRIX_DATA_DIR) / "reference" / "addcom" / "raw" /
                                  ("Add_comunale_irpef" + std::to_string(c.anno) + ".csv"));
            EXPECT_NE(lista.find(std::string("\n") + c.linea), std::string::npos) << caso;
        }
        const db::MunicipalSurtaxReading* l = Lettura(c.anno, c.codice);
        ASSERT_NE(l, nullptr) << caso;
        EXPECT_EQ(l->Aliquota, c.atteso.aliquota) << caso;
        EXPECT_EQ(l->EsenzioneFascia, c.atteso.fascia) << caso;
        EXPECT_EQ(l->EsenzioneAliquota, c.atteso.esenzione) << caso;
        EXPECT_EQ(l->Scaglioni, c.scaglioni) << caso;
    }
}

// What a year object loads for its municipality: the balance at the rates of the year
// before, the advance at this year's where their deliberation was published by 20 December
// of the year before, else at the rates of the year before.
TEST_F(ComuniSpediti, TheYearObjectsLoadTheBalanceAndTheAdvanceOfTheirYear) {
    struct Caso {
        const char* codice;
        int anno;
        Aliquote saldo, acconto;
        bool multi;
    } casi[] = {
        // Rome's 2013 list came on 20 December 2013: the 2013 advance keeps 2012's, the same.
        {"H501", 2013, {0.9, 8000.01, 0}, {0.9, 8000.01, 0}, false},
        // Rome's 2011 list came on 29 December 2010, in time for the 2011 advance (the
        // deadline was 31 December until the advance of 2012):
        // H501;ROMA;RM;37;27/10/2010;29/12/2010;MODIFICA;NO;0;...;,9;Aliquota ordinaria
        {"H501", 2011, {0.5, 0, 0}, {0.9, 8000.01, 0}, false},
        // Milan's 2013 deliberation came in November 2013: its 2013 advance is at the 2012
        // brackets' ordinary rate, with their exemption up to 33,500:
        // F205;MILANO;MI;20;20/06/2012;04/07/2012;MODIFICA;NO;0;Esenzione per reddito imponibile
        // ... non superiore  a euro 33.500,00;,1;Applicabile a scaglione di reddito da euro 0 a
        // euro 15.000,00;,15;...;,3;...;,5;...;,7;...
        {"F205", 2013, {0.1, 33500.01, 0}, {0.1, 33500.01, 0}, true},
        {"D969", 2013, {0.8, 10000.01, 0}, {0.8, 10000.01, 0}, false},
        {"L219", 2013, {0.8, 11200, 0}, {0.8, 11200, 0}, false},
        {"F839", 2013, {0.45, 10000.01, 0}, {0.45, 10000.01, 0}, true},
        {"A952", 2013, {0.2, 0, 0}, {0.2, 0, 0}, false},
        {"B490", 2013, {0, 0, 0}, {0, 0, 0}, false},
        {"A434", 2013, {0.7, 10000.01, 0}, {0.7, 10000.01, 0}, false},
        {"A054", 2013, {0.4, 0, 0}, {0.4, 0, 0}, true},
        // The 2014 object: the rates of 2012 and the advance of 2013.
        {"F205", 2014, {0.1, 33500.01, 0}, {0.1, 33500.01, 0}, true},
        // Travagliato's 2012 and 2013 rows add exemptions to the rate of 2011; the 2013 list
        // came in May 2013, so the 2013 advance is 2012's.
        {"L339", 2013, {0.2, 20000.01, 0}, {0.2, 20000.01, 0}, false},
        // One rate and exemption lines, no income brackets: no MultiAliquota.
        // E506;LECCE;LE;45;29/05/2008;20/12/2012;CONFERMA;NO;0;Esenzione per reddito
        // complessivo ai fini irpef non superiore a euro 12.500. ...;0;Esenzione per famiglie
        // nel cui nucleo fam.re vi è portatore di handicap con assegno accompagnamento fino a
        // reddito di euro 28.000. ...;,7;Aliquota ordinaria  (2012)
        {"E506", 2013, {0.7, 12500.01, 0}, {0.7, 12500.01, 0}, false},
        // Thresholds written in words in the 2012 lists; the 2013 lists came after 20
        // December 2012, so the 2013 advance is 2012's.
        {"E094", 2013, {0.6, 10000.01, 0}, {0.6, 10000.01, 0}, false},
        {"I657", 2013, {0.7, 10000.01, 0}, {0.7, 10000.01, 0}, false},
        {"L963", 2013, {0.4, 10000.01, 0}, {0.4, 10000.01, 0}, false},
        {"G202", 2013, {0.4, 8000.01, 0}, {0.4, 8000.01, 0}, true},
        {"F526", 2013, {0.6, 7500, 0}, {0.6, 7500, 0}, true},
        {"I751", 2013, {0.4, 7500.01, 0}, {0.4, 7500.01, 0}, false},
        // Mandatoriccio's 2011 list, published on 16 December 2011, gives the 2012 advance too.
        {"E878", 2012, {0, 0, 0}, {0, 0, 0}, false},
        // Ceriano Laghetto's lists all came late: each advance is the year before's figure.
        {"C512", 2011, {0.2, 11913.21, 0}, {0.2, 11913.21, 0}, false},
        {"C512", 2012, {0.2, 11985.23, 0}, {0.2, 11985.23, 0}, false},
        {"C512", 2013, {0.2, 12153.19, 0}, {0.2, 12153.19, 0}, false},
    };
    for (const Caso& c : casi) {
        const std::string caso = std::string(c.codice) + " " + std::to_string(c.anno);
        clsPensioneBase p;
        p.cAnno(c.anno);
        p.NumeroPensioni(1);
        p.ComuneID(1, c.codice);
        const DatiAddizionaleComunale saldo = p.sAddCom(1, 2), acconto = p.sAddCom(1, 3);
        EXPECT_EQ(saldo.Aliquota, c.saldo.aliquota) << caso;
        EXPECT_EQ(saldo.EsenzioneFascia, c.saldo.fascia) << caso;
        EXPECT_EQ(saldo.EsenzioneAliquota, c.saldo.esenzione) << caso;
        EXPECT_EQ(acconto.Aliquota, c.acconto.aliquota) << caso;
        EXPECT_EQ(acconto.EsenzioneFascia, c.acconto.fascia) << caso;
        EXPECT_EQ(acconto.EsenzioneAliquota, c.acconto.esenzione) << caso;
        EXPECT_TRUE(p.DatiMancanti().empty()) << caso;
        EXPECT_EQ(MultiAliquota(c.codice), c.multi) << caso;
    }
}

// The surtax at those rates, worked out by hand: the rate applies to the whole base from the
// band on, nothing below it.
TEST_F(ComuniSpediti, TheSurtaxAtTheShippedRatesToTheCent) {
    struct Caso {
        const char* nome;
        const char* codice;
        int anno;
        std::optional<int> anno2013;  // the rates of the 2013 list in place of the loaded ones
        double base;
        int quando;
        double atteso;
    } casi[] = {
        // Rome, balance of 2012 at 0.9 %: up to 8,000 nothing; 8,000.01 x 0.9 % = 72.00009.
        {"Rome at its threshold", "H501", 2013, {}, 8000.00, 2, 0},
        {"Rome a cent above", "H501", 2013, {}, 8000.01, 2, 72.00},
        {"Rome", "H501", 2013, {}, 14550.00, 2, 130.95},
        // Its advance: 30 % of 25,000 x 0.9 % = 67.50.
        {"Rome, advance", "H501", 2013, {}, 25000.00, 3, 67.50},
        // Milan's 2013 rates (due on the 2013 income): 0.8 %, exempt up to 21,000.00.
        {"Milan 2013 a cent below", "F205", 2014, 2013, 20999.99, 2, 0},
        {"Milan 2013 at 21,000", "F205", 2014, 2013, 21000.00, 2, 0},
        {"Milan 2013 a cent above: the whole base", "F205", 2014, 2013, 21000.01, 2, 168.00},
        // Milan as loaded for 2013: the 2012 ordinary rate 0.1 % from 33,500.01.
        {"Milan 2012 at 33,500", "F205", 2013, {}, 33500.00, 2, 0},
        {"Milan 2012 a cent above", "F205", 2013, {}, 33500.01, 2, 33.50},
        // Torino "below 11,200": 11,200 itself pays 0.8 %, 89.60.
        {"Torino a cent below", "L219", 2013, {}, 11199.99, 2, 0},
        {"Torino at 11,200", "L219", 2013, {}, 11200.00, 2, 89.60},
        // Camogli has no surtax.
        {"Camogli", "B490", 2013, {}, 30000, 2, 0},
    };
    for (const Caso& c : casi) {
        clsPensioneBase anno;
        PreparaAnno(anno, c.anno, {{}}, c.codice);
        if (c.anno2013) {
            const db::MunicipalSurtaxReading* l = Lettura(*c.anno2013, c.codice);
            ASSERT_NE(l, nullptr) << c.nome;
            anno.sAddCom(1, c.quando,
                         {0, *l->Aliquota, *l->EsenzioneFascia, *l->EsenzioneAliquota});
        }
        PrecedenteProva prec = test::UnaPrecedente(c.base);
        AddizionaliAnno regole(anno, &prec);
        EXPECT_DOUBLE_EQ(regole.CalcolaAddizionaleComunale(1, 2, c.quando), c.atteso) << c.nome;
    }
}

// Riposto's exemption, given for pension and employment income only, pinned against its
// line of the 2010 list, and the surtax of a pensioner of 2010 on it.
TEST_F(ComuniSpediti, APensionOnlyThresholdAsItsListLineGivesIt) {
    const std::string lista = db::ReadWholeFile(fs::path(AMBRIX_DATA_DIR) / "reference" / "addcom" /
                                                "raw" / "Add_comunale_irpef2010.csv");
    const size_t inizio = lista.find("\nH325;RIPOSTO;");
    ASSERT_NE(inizio, std::string::npos);
    const std::string riga = lista.substr(inizio + 1, lista.find('\n', inizio + 1) - inizio - 1);
    EXPECT_NE(riga.find(";0;Esenzione per soggetti con un reddito complessivo composto "
                        "unicamente da redditi di pensione/lavoro dipendente non superiori ad "
                        "euro 10.000,000 annui "),
              std::string::npos)
        << riga;
    EXPECT_NE(riga.find(";,6;Aliquota ordinaria;"), std::string::npos) << riga;

    // Up to 10,000 exempt: 10,000.01 is the first base taxed, at 0.6 % on the whole base.
    const db::Rows t = DataBase().Connessione.Query(
        "SELECT Aliquota2010, EsenzioneFascia2010, EsenzioneAliquota2010 FROM Tabella_Comuni "
        "WHERE ID_Comune = ?",
        {std::string("H325")});
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0][0].ToDouble(), 0.6);
    EXPECT_EQ(t.rows[0][1].ToDouble(), 10000.01);
    EXPECT_EQ(t.rows[0][2].ToDouble(), 0);

    // The 2011 balance, on the income of 2010: 10,000.01 x 0.6 / 100 = 60.00006, truncated.
    struct Caso {
        double base, atteso;
    } casi[] = {{10000.00, 0}, {10000.01, 60.00}, {12345.67, 74.07}};
    for (const Caso& c : casi) {
        clsPensioneBase anno;
        PreparaAnno(anno, 2011, {{}}, "H325");
        PrecedenteProva prec = test::UnaPrecedente(c.base);
        EXPECT_DOUBLE_EQ(AddizionaliAnno(anno, &prec).CalcolaAddizionaleComunale(1, 2, 2), c.atteso)
            << c.base;
    }
}

// A Travagliato pensioner whose 2012 taxable pension less the ex-ONPI contribution is
// 32,500.00, in 2013 (INPS, the whole year). Balance at 0.2 % (above the 20,000 exemption):
// 32,500 x 0.2 / 100 = 65.00 a year, 65.00 / 11 = 5.909 -> 5.90 a month from January to
// November, 64.90 withheld. Advance: 65.00 x 30 / 100 = 19.50, / 9 = 2.1666 -> 2.16 a month
// from March to November, 19.44 withheld. 84.34 in all, which a rate of 0 left in the net
// pension.
TEST_F(ComuniSpediti, TravagliatoPensionerOf2013) {
    clsPensioneBase anno;
    PreparaAnno(anno, 2013, {{}}, "L339");
    PrecedenteProva prec = test::UnaPrecedente(32500);
    AddizionaliAnno regole(anno, &prec);
    EXPECT_DOUBLE_EQ(regole.CalcolaAddizionaleComunale(1, 2, 2), 65.00);
    EXPECT_DOUBLE_EQ(regole.CalcolaAddizionaleComunale(1, 2, 3), 19.50);
    EXPECT_EQ(regole.RiempiAddizionaleComunaleM(1), 12);
    double saldo = 0, acconto = 0;
    for (int mese = 1; mese <= 13; ++mese) {
        EXPECT_DOUBLE_EQ(anno.vAddizionaleComunale(1, 2, mese), mese <= 11 ? 5.90 : 0) << mese;
        EXPECT_DOUBLE_EQ(anno.vAddizionaleComunale(1, 3, mese), mese >= 3 && mese <= 11 ? 2.16 : 0)
            << mese;
        saldo += anno.vAddizionaleComunale(1, 2, mese);
        acconto += anno.vAddizionaleComunale(1, 3, mese);
    }
    EXPECT_NEAR(saldo, 64.90, 1e-9);
    EXPECT_NEAR(acconto, 19.44, 1e-9);
    EXPECT_NEAR(saldo + acconto, 84.34, 1e-9);
}

// A Gorgonzola pensioner in 2013 (INPS, the whole year), on the 2012 list's rate of 0.6 %
// and its exemption "fino a 10 mila euro", which the 2013 advance keeps (the 2013 list came
// in October 2013). At 9,500.00 nothing is due; read without its threshold the list would
// have charged 9,500 x 0.6 / 100 = 57.00 of balance (5.18 a month) and 17.10 of advance
// (1.90 a month). A cent above 10,000 the whole base pays: 10,000.01 x 0.6 / 100 = 60.00006,
// 60.00 a year, / 11 = 5.4545 -> 5.45 a month from January to November; the advance
// 60.00006 x 30 / 100 = 18.000018 -> 18.00, / 9 = 2.000002 -> 2.00 a month from March.
TEST_F(ComuniSpediti, GorgonzolaPensionerOf2013) {
    struct Caso {
        double base, saldo, acconto, saldoMese, accontoMese;
    } casi[] = {
        {9500.00, 0, 0, 0, 0},
        {10000.00, 0, 0, 0, 0},
        {10000.01, 60.00, 18.00, 5.45, 2.00},
    };
    for (const Caso& c : casi) {
        clsPensioneBase anno;
        PreparaAnno(anno, 2013, {{}}, "E094");
        PrecedenteProva prec = test::UnaPrecedente(c.base);
        AddizionaliAnno regole(anno, &prec);
        EXPECT_DOUBLE_EQ(regole.CalcolaAddizionaleComunale(1, 2, 2), c.saldo) << c.base;
        EXPECT_DOUBLE_EQ(regole.CalcolaAddizionaleComunale(1, 2, 3), c.acconto) << c.base;
        EXPECT_EQ(regole.RiempiAddizionaleComunaleM(1), 12);
        for (int mese = 1; mese <= 13; ++mese) {
            EXPECT_DOUBLE_EQ(anno.vAddizionaleComunale(1, 2, mese), mese <= 11 ? c.saldoMese : 0)
                << c.base << " " << mese;
            EXPECT_DOUBLE_EQ(anno.vAddizionaleComunale(1, 3, mese),
                             mese >= 3 && mese <= 11 ? c.accontoMese : 0)
                << c.base << " " << mese;
        }
    }
}

// The same through the whole 2013 calculation: an INPS pensioner of 730.00 a month since 2005,
// whose 2012 taxable pension is under 10,000 and whose 2012 net tax is above 0, so that only
// the exemption keeps the surtax at 0, has no municipal surtax in any month of 2013.
TEST_F(ComuniSpediti, GorgonzolaPensionerOf2013ThroughTheWholeCalculation) {
    clsInput in;
    in.SetComuneID("E094");
    in.SetTipoCalcolo(0);
    in.SetTipoPensione(1, 1);
    in.SetPensione(1, 730);
    in.SetDataDecorrenza(1, CreaData(2005, 3, 1));
    in.SetIscrizioneSindacale(1, true);
    CalcoloRisultato calcolo = CalcolaRisultato(in);
    const clsPensioneAnno& anno = *calcolo.Pensione2013;
    const clsPensioneAnno& del2012 = *anno.AnnoPrecedente();
    const double base = del2012.PensioneNettaQNC(1, 2, 2) - del2012.ExONPI(1, 2);
    EXPECT_GT(base, 9000);
    EXPECT_LT(base, 10000.01);
    EXPECT_GT(del2012.ImpostaNetta(1, 2), 0);
    EXPECT_EQ(anno.sAddCom(1, 2).Aliquota, 0.6);
    EXPECT_EQ(anno.sAddCom(1, 2).EsenzioneFascia, 10000.01);
    for (int mese = 1; mese <= 13; ++mese)
        for (int quando = 2; quando <= 3; ++quando)
            EXPECT_EQ(anno.vAddizionaleComunale(1, quando, mese), 0) << quando << " " << mese;
}

// A Mandatoriccio pensioner in 2012 (INPS, the whole year) with a 2011 taxable pension less
// the ex-ONPI contribution of 12,000.00. Its 2011 list exempts every pensioner whatever the
// income, and gives the 2012 advance too (published on 16 December 2011): no balance and no
// advance in any month. At the list's 0.5 % a non-pensioner would have paid 12,000 x 0.5 /
// 100 = 60.00 of balance (5.45 a month) and 18.00 of advance (2.00 a month).
TEST_F(ComuniSpediti, MandatoriccioPensionerOf2012) {
    clsPensioneBase anno;
    PreparaAnno(anno, 2012, {{}}, "E878");
    PrecedenteProva prec = test::UnaPrecedente(12000);
    AddizionaliAnno regole(anno, &prec);
    EXPECT_DOUBLE_EQ(regole.CalcolaAddizionaleComunale(1, 2, 2), 0);
    EXPECT_DOUBLE_EQ(regole.CalcolaAddizionaleComunale(1, 2, 3), 0);
    EXPECT_EQ(regole.RiempiAddizionaleComunaleM(1), 12);
    for (int mese = 1; mese <= 13; ++mese) {
        EXPECT_DOUBLE_EQ(anno.vAddizionaleComunale(1, 2, mese), 0) << mese;
        EXPECT_DOUBLE_EQ(anno.vAddizionaleComunale(1, 3, mese), 0) << mese;
    }
    EXPECT_TRUE(anno.DatiMancanti().empty());
}

// Over every year's list: the rows whose rate is the year before's because they only add
// exemptions, the thresholds read from a line on pension income, and MultiAliquota only where
// the rates the 2013 and 2014 calculations read come from income brackets.
TEST_F(ComuniSpediti, ExemptionReadingsOverEveryList) {
    std::map<int, std::set<std::string>> soloEsenzioni, sogliePensione, soglieInParole,
        soglieMinimo, pensionatiEsenti;
    for (int anno = 2006; anno <= 2013; ++anno) {
        for (const auto& [codice, l] : Elenchi().at(anno)) {
            if (l.SoloEsenzioni) soloEsenzioni[anno].insert(codice);
            if (l.SogliaPensione) sogliePensione[anno].insert(codice);
            if (l.SogliaInParole) soglieInParole[anno].insert(codice);
            if (l.SogliaMinimo) soglieMinimo[anno].insert(codice);
            if (l.PensionatiEsenti) pensionatiEsenti[anno].insert(codice);
        }
        std::cout << "[ readings ] " << anno << ": " << soloEsenzioni[anno].size()
                  << " rows keep the rate of the year before, " << sogliePensione[anno].size()
                  << " pension-only thresholds read\n";
    }
    // Chignolo d'Isola and Travagliato, "INTEGRA PUBBLICAZIONE" in 2012 and 2013.
    const std::set<std::string> integrazioni = {"C635", "L339"};
    for (int anno = 2006; anno <= 2013; ++anno)
        EXPECT_EQ(soloEsenzioni[anno], anno >= 2012 ? integrazioni : std::set<std::string>{})
            << anno;
    for (const auto& [anno, codici] : soloEsenzioni)
        for (const std::string& codice : codici) {
            ASSERT_NE(Lettura(anno - 1, codice), nullptr) << anno << " " << codice;
            EXPECT_EQ(Lettura(anno, codice)->Aliquota, Lettura(anno - 1, codice)->Aliquota)
                << anno << " " << codice;
            EXPECT_GT(Lettura(anno, codice)->Aliquota.value_or(0), 0) << anno << " " << codice;
        }
    // Riposto (H325), Pelago (G420), Mandatoriccio (E878), and the lines "pensione/lavoro
    // dipendente" up to 7,500 of Filiano (D593), San Fili (H841) and Pietrafitta (G615).
    const std::map<int, std::set<std::string>> attese = {
        {2010, {"D593", "E878", "H325", "H841"}},
        {2011, {"D593", "G420", "H325", "H841"}},
        {2012, {"D593", "G615", "H841"}},
        {2013, {"D593", "G615", "H841"}},
    };
    // Thresholds written in words, in the 2012 lists: Gorgonzola (E094), Serravalle Scrivia
    // (I657), Villalvernia (L963), Ozegna (G202), Montegrino Valtravaglia (F526), Siniscola
    // (I751); in 2013 those of Ameglia (A261), Cosio Valtellino (D088), Domicella (D331) and
    // Gorgonzola, and Serravalle's and Siniscola's again. Ceriano Laghetto's (C512) by the
    // minimum pension, 2010 to 2013; Mandatoriccio's (E878) pensioners exempt in 2011.
    const std::map<int, std::set<std::string>> inParole = {
        {2012, {"E094", "F526", "G202", "I657", "I751", "L963"}},
        {2013, {"A261", "D088", "D331", "E094", "I657", "I751"}},
    };
    const std::set<std::string> ceriano = {"C512"}, mandatoriccio = {"E878"};
    for (int anno = 2006; anno <= 2013; ++anno) {
        auto a = attese.find(anno);
        EXPECT_EQ(sogliePensione[anno], a == attese.end() ? std::set<std::string>{} : a->second)
            << anno;
        auto p = inParole.find(anno);
        EXPECT_EQ(soglieInParole[anno], p == inParole.end() ? std::set<std::string>{} : p->second)
            << anno;
        EXPECT_EQ(soglieMinimo[anno], anno >= 2010 ? ceriano : std::set<std::string>{}) << anno;
        EXPECT_EQ(pensionatiEsenti[anno], anno == 2011 ? mandatoriccio : std::set<std::string>{})
            << anno;
    }

    const db::Rows tabella =
        DataBase().Connessione.Query("SELECT ID_Comune, MultiAliquota FROM Tabella_Comuni");
    int multi = 0;
    for (const auto& r : tabella.rows) {
        const std::string codice = r[0].ToText();
        const db::MunicipalSurtaxReading* del2012 = Lettura(2012, codice);
        const db::MunicipalSurtaxReading* del2013 = Lettura(2013, codice);
        const bool fasce2012 = del2012 && del2012->PiuAliquote;
        const bool fasce2013 = del2013 && del2013->PiuAliquote;
        if (r[1].ToInt() == 1) {
            ++multi;
            // The 2013 advance comes from the list of 2013 or of 2012.
            EXPECT_TRUE(fasce2012 || fasce2013) << codice;
        } else {
            EXPECT_FALSE(fasce2012) << codice;
        }
    }
    std::cout << "[ readings ] MultiAliquota: " << multi << " municipalities\n";
}

// Every municipality in being on 1 January of a year (the surtax is due where the person
// lives on that day) has, in that year's balance and advance columns, a rate, possibly 0, or
// a Null that the year object reading the column notes for the result window's notice.
TEST_F(ComuniSpediti, EveryMunicipalityOfEveryYearHasItsRatesOrItsGapNamed) {
    // The municipalities in being on 1 January of each year.
    const auto anpr = db::ParseCsv(db::ReadWholeFile(fs::path(AMBRIX_DATA_DIR) / "reference" /
                                                     "anpr" / "comuni_2007_2014.csv"));
    ASSERT_GT(anpr.size(), 1u);
    auto colonnaAnpr = [&](const char* nome) {
        const auto& h = anpr.front();
        for (size_t i = 0; i < h.size(); ++i)
            if (h[i] == nome) return i;
        ADD_FAILURE() << nome;
        return size_t{0};
    };
    const size_t cCodice = colonnaAnpr("CODCATASTALE"), cInizio = colonnaAnpr("DATAISTITUZIONE"),
                 cFine = colonnaAnpr("DATACESSAZIONE");
    std::map<int, std::set<std::string>> attivi;
    for (int anno = 2006; anno <= 2013; ++anno) {
        const std::string giorno = std::to_string(anno) + "-01-01";
        for (size_t r = 1; r < anpr.size(); ++r)
            if (*anpr[r][cInizio] <= giorno && *anpr[r][cFine] >= giorno)
                attivi[anno].insert(*anpr[r][cCodice]);
    }

    const db::Rows tabella = DataBase().Connessione.Query("SELECT * FROM Tabella_Comuni");
    auto indice = [&](const std::string& nome) {
        for (size_t i = 0; i < tabella.columns.size(); ++i)
            if (tabella.columns[i] == nome) return i;
        ADD_FAILURE() << "no column " << nome;
        return size_t{0};
    };
    std::map<std::string, const std::vector<db::Value>*> righe;
    for (const auto& r : tabella.rows) righe[r[0].ToText()] = &r;
    auto nullo = [&](const std::string& codice, const std::string& colonna) {
        return (*righe.at(codice))[indice(colonna)].IsNull();
    };

    // Gaps by year: (column suffix, stem) -> codes.
    struct Vuoti {
        std::set<std::string> aliquotaSaldo, esenzioneSaldo, aliquotaAcconto, esenzioneAcconto;
    };
    std::map<int, Vuoti> vuoti;
    for (int anno = 2007; anno <= 2013; ++anno) {
        const std::string y = std::to_string(anno);
        for (const std::string& codice : attivi[anno]) {
            ASSERT_TRUE(righe.count(codice)) << codice;
            if (anno <= 2012) {
                if (nullo(codice, "Aliquota" + y)) vuoti[anno].aliquotaSaldo.insert(codice);
                if (nullo(codice, "EsenzioneFascia" + y) || nullo(codice, "EsenzioneAliquota" + y))
                    vuoti[anno].esenzioneSaldo.insert(codice);
            }
            if (nullo(codice, "Aliquota" + y + "a")) vuoti[anno].aliquotaAcconto.insert(codice);
            if (nullo(codice, "EsenzioneFascia" + y + "a") ||
                nullo(codice, "EsenzioneAliquota" + y + "a"))
                vuoti[anno].esenzioneAcconto.insert(codice);
        }
        const Vuoti& v = vuoti[anno];
        std::cout << "[ gaps     ] " << anno << ": " << attivi[anno].size()
                  << " municipalities; Null rate " << v.aliquotaSaldo.size() << " balance, "
                  << v.aliquotaAcconto.size() << " advance; Null exemption "
                  << v.esenzioneSaldo.size() << " balance, " << v.esenzioneAcconto.size()
                  << " advance\n";
    }

    for (int anno = 2007; anno <= 2013; ++anno) {
        const Vuoti& v = vuoti[anno];
        // A balance rate is never missing: each year's list has every municipality.
        EXPECT_TRUE(v.aliquotaSaldo.empty()) << anno;
        // An advance rate only for a municipality founded on 1 January, when its own first
        // list came too late: no rate was in force there the year before.
        for (const std::string& codice : v.aliquotaAcconto) {
            EXPECT_FALSE(attivi[anno - 1].count(codice)) << anno << " " << codice;
        }
        // The lists record exemptions from 2010; from then on none is missing, except that
        // the advance of 2010 keeps those in force in 2009 where the 2010 list came late.
        if (anno >= 2010) {
            EXPECT_TRUE(v.esenzioneSaldo.empty()) << anno;
        }
        if (anno >= 2011) {
            EXPECT_TRUE(v.aliquotaAcconto.empty()) << anno;
            EXPECT_TRUE(v.esenzioneAcconto.empty()) << anno;
        }
    }
    for (const std::string& codice : vuoti[2010].esenzioneAcconto) {
        EXPECT_TRUE(vuoti[2009].esenzioneSaldo.count(codice) ||
                    vuoti[2010].aliquotaAcconto.count(codice))
            << codice;
    }

    // Each gap is noted by the year object that reads the column, for the notice.
    int controllati = 0;
    for (int cAnno = 2007; cAnno <= 2013; ++cAnno) {
        std::set<std::string> codici;
        for (const auto* insieme :
             {&vuoti[cAnno - 1].aliquotaSaldo, &vuoti[cAnno - 1].esenzioneSaldo,
              &vuoti[cAnno].aliquotaAcconto, &vuoti[cAnno].esenzioneAcconto})
            codici.insert(insieme->begin(), insieme->end());
        const std::string s = std::to_string(cAnno - 1), a = std::to_string(cAnno) + "a";
        for (const std::string& codice : codici) {
            clsPensioneBase p;
            p.cAnno(cAnno);
            p.NumeroPensioni(1);
            p.ComuneID(1, codice);
            std::set<std::string> annotate;
            for (const DatoMancante& d : p.DatiMancanti())
                if (d.Tabella == "Tabella_Comuni" && d.Chiave == codice) annotate.insert(d.Colonna);
            for (const std::string& c :
                 {"Aliquota" + s, "EsenzioneAliquota" + s, "EsenzioneFascia" + s, "Aliquota" + a,
                  "EsenzioneAliquota" + a, "EsenzioneFascia" + a}) {
                // Only the years the scan covers: 2006's balance is not one of them.
                if (cAnno == 2007 && c.find("2006") != std::string::npos) continue;
                EXPECT_EQ(annotate.count(c) == 1, nullo(codice, c))
                    << cAnno << " " << codice << " " << c;
            }
            ++controllati;
        }
    }
    EXPECT_GT(controllati, 0);
}

// Rome's 2007-2009 lists rest on deliberations older than its 2010 row's, so the older
// years' exemption bands are unknown; none of them reaches a 2013 figure, and the notice of a
// Rome pensioner stays silent about them.
TEST_F(ComuniSpediti, TheNoticeLeavesOutYearsNoShownFigureRestsOn) {
    clsInput in;
    in.SetComuneID("H501");
    in.SetTipoCalcolo(0);
    in.SetTipoPensione(1, 1);
    in.SetPensione(1, 1000);
    in.SetDataDecorrenza(1, CreaData(2005, 3, 1));
    in.SetIscrizioneSindacale(1, true);
    CalcoloRisultato calcolo = CalcolaRisultato(in);
    std::set<std::string> annotate;
    for (const clsPensioneAnno* a = calcolo.Pensione2013.get(); a; a = a->AnnoPrecedente())
        for (const DatoMancante& d : a->DatiMancanti())
            if (d.Tabella == "Tabella_Comuni") annotate.insert(d.Colonna);
    EXPECT_EQ(annotate.count("EsenzioneFascia2008"), 1u);
    EXPECT_EQ(annotate.count("EsenzioneFascia2010a"), 1u);
    EXPECT_EQ(AvvisiDatiMancanti(*calcolo.Pensione2013), std::vector<std::string>{});
}

}  // namespace
}  // namespace ambrix
