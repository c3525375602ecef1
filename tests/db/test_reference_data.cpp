#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "db/build.h"
#include "db/database.h"
#include "db/password.h"
#include "db/reference_data.h"
#include "core/servizi.h"
#include "engine/anf.h"
#include "entry/tabelle_anf.h"
#include "support/cartella.h"
#include "tools/anf_strumenti.h"

using namespace ambrix::db;
using namespace ambrix::test;
namespace fs = std::filesystem;

namespace {

using Riga = std::map<std::string, std::optional<std::string>>;

// The rows of a derived CSV table, by key (first column).
std::map<std::string, Riga> Righe(const std::string& csv) {
    auto recs = ParseCsv(csv);
    std::map<std::string, Riga> out;
    for (size_t r = 1; r < recs.size(); ++r) {
        Riga riga;
        for (size_t i = 0; i < recs[0].size(); ++i) riga[*recs[0][i]] = recs[r][i];
        out[*recs[r][0]] = riga;
    }
    return out;
}

// The rows of a derived table in order, as text with "-" for Null.
std::vector<std::string> Linee(const std::string& csv) {
    std::vector<std::string> out;
    auto recs = ParseCsv(csv);
    for (size_t r = 1; r < recs.size(); ++r) {
        std::string l;
        for (size_t i = 0; i < recs[r].size(); ++i) l += (i ? "," : "") + recs[r][i].value_or("-");
        out.push_back(l);
    }
    return out;
}

// Rows of the normalised yearly lists of the municipal surtax, in the file's columns.
struct RigaLista {
    int anno;
    const char* codice;
    const char* delibera;       // "number date"
    const char* pubblicazione;  // dd/mm/yyyy or ""
    const char* stato;
    const char* aliquota;
    const char* soglia = "";
    const char* confronto = "";
    const char* scaglioni = "";
    const char* dedotta = "";
    const char* testo = "";  // the exemption's text
};

std::string Lista(const std::vector<RigaLista>& righe) {
    std::string t =
        "anno,codice_catastale,comune,pr,numero_delibera,data_delibera,data_pubblicazione,note,"
        "multialiq,flag_nuova,importo_esente,stato,aliquota,soglia_esenzione,soglia_confronto,"
        "esenzione_condizionata,aliquota_sotto_soglia,scaglioni,testo_esenzione,"
        "esenzione_dedotta_soglia,esenzione_dedotta_nota\n";
    for (const RigaLista& r : righe) {
        std::string delibera = r.delibera;
        const size_t spazio = delibera.find(' ');
        std::string numero = delibera.substr(0, spazio);
        std::string data = spazio == std::string::npos ? "" : delibera.substr(spazio + 1);
        const bool esenzione = std::string(r.stato).rfind("esenzione", 0) == 0;
        t += std::to_string(r.anno) + "," + r.codice + ",X,XX," + numero + "," + data + "," +
             r.pubblicazione + ",,NO,,0," + r.stato + "," + r.aliquota + "," + r.soglia + "," +
             r.confronto + "," + (esenzione ? "no" : "") + "," + (esenzione ? "0" : "") + ",\"" +
             r.scaglioni + "\",\"" + r.testo + "\"," + r.dedotta + ",\n";
    }
    return t;
}

// A few municipalities' lists, each row there for one reading.
std::string ListeComunali() {
    return Lista({
        // Milano: no surtax to 2010; exemption "up to" 33,500 from a list published late in
        // 2011; brackets in 2012 (the lowest taxed bracket's rate); 2013 published in time.
        {2010, "F205", "", "", "non_deliberata", ""},
        {2011, "F205", "1 10/03/2011", "20/04/2011", "esenzione+aliquota_unica", "0.2", "33500.00",
         "le"},
        {2012, "F205", "2 10/03/2012", "20/04/2012", "esenzione+scaglioni", "0.7", "33500.00", "le",
         "0: esenti | 0.1: fino a 15.000 | 0.15: da 15.000 a 28.000 | 0.7: oltre 28.000"},
        {2013, "F205", "3 10/12/2012", "20/12/2012", "esenzione+aliquota_unica", "0.8", "21000.00",
         "le"},
        // Bolzano: brackets with one labelled as the ordinary rate, kept into 2013 by a late list.
        {2012, "A952", "4 01/02/2012", "01/03/2012", "scaglioni", "0.6", "", "",
         "0.2: fino a 10.000 | 0.4: Aliquota ordinaria | 0.6: oltre 50.000"},
        {2013, "A952", "5 01/02/2013", "21/12/2012", "aliquota_unica", "0.3"},
        // Trento: "below X"; an exemption with no number.
        {2012, "L378", "6 01/02/2012", "01/03/2012", "esenzione+aliquota_unica", "0.3", "10000.00",
         "lt"},
        {2011, "L378", "7 01/02/2011", "01/03/2011", "esenzione+aliquota_unica", "0.3"},
        // Agrate: 2008 and 2009 on the deliberation of the 2010 row, which records its
        // exemption; 2007 on an older deliberation.
        {2006, "A087", "8 01/02/2006", "01/03/2006", "aliquota_unica", "0.2"},
        {2007, "A087", "8 01/02/2006", "01/03/2006", "aliquota_unica", "0.2"},
        {2008, "A087", "9 01/02/2008", "31/12/2007", "aliquota_unica", "0.4", "", "", "",
         "8000.00"},
        {2009, "A087", "9 01/02/2008", "31/12/2007", "aliquota_unica", "0.4", "", "", "",
         "8000.00"},
        {2010, "A087", "9 01/02/2008", "31/12/2007", "esenzione+aliquota_unica", "0.4", "8000.00",
         "le"},
        // Brenzone: 2009 on the deliberation of the 2010 row, which has no exemption; its
        // 2011 list published on 31 December 2010, in time for the advance of 2011.
        {2009, "B154", "10 01/02/2009", "01/03/2009", "aliquota_unica", "0.5"},
        {2010, "B154", "10 01/02/2009", "01/03/2009", "aliquota_unica", "0.5"},
        {2011, "B154", "11 01/12/2010", "31/12/2010", "aliquota_unica", "0.6"},
    });
}

// Small gathered files: a municipality that moved to a new province, one renamed after
// 2013, one founded in 2014, one that ceased in 2010, the two autonomous provinces.
ReferenceSources PiccoleFonti() {
    ReferenceSources s;
    s.comuni =
        "CODCATASTALE,DENOMINAZIONE_IT,ALTRADENOMINAZIONE,SIGLAPROVINCIA,IDPROVINCIAISTAT,"
        "IDREGIONE,CODISTAT,DATAISTITUZIONE,DATACESSAZIONE\n"
        "A087,AGRATE BRIANZA,,MI,015,03,015003,1935-07-13,2009-06-29\n"
        "A087,AGRATE BRIANZA,,MB,108,03,108001,2009-06-30,9999-12-31\n"
        "A952,BOLZANO,BOZEN,BZ,021,04,021008,1900-01-01,9999-12-31\n"
        "B154,BRENZONE,,VR,023,05,023014,1924-03-24,2014-03-07\n"
        "B154,BRENZONE SUL GARDA,,VR,023,05,023014,2014-03-08,9999-12-31\n"
        "F205,MILANO,,MI,015,03,015146,1900-01-01,9999-12-31\n"
        "L378,TRENTO,,TN,022,04,022205,1900-01-01,9999-12-31\n"
        "M320,VALSAMOGGIA,,BO,037,08,037061,2014-01-01,9999-12-31\n"
        "M999,CESSATO,,MI,015,03,015999,1900-01-01,2009-06-29\n"
        "M999,CESSATO,,MB,108,03,108999,2009-06-30,2010-12-31\n";
    s.province =
        "SIGLAPROVINCIA,IDPROVINCIAISTAT,IDREGIONE\n"
        "BO,037,08\nBZ,021,04\nMB,108,03\nMI,015,03\nTN,022,04\nVR,023,05\n";
    s.nomiProvince =
        "# ISTAT\nIDPROVINCIAISTAT,SIGLA,PROVINCIA\n"
        "015,MI,Milano\n021,BZ,Bolzano\n022,TN,Trento\n023,VR,Verona\n037,BO,Bologna\n"
        "108,MB,Monza e della Brianza\n";
    s.regioni =
        "IDREGIONE,IDPROVINCIAISTAT,REGIONE\n"
        "03,,Lombardia\n04,021,Bolzano\n04,022,Trento\n05,,Veneto\n08,,Emilia-Romagna\n";
    s.statiEsteri =
        "ID,DENOMINAZIONE,CODAT,TIPO\n1,GERMANIA,Z112,STATO\n2,APOLIDE,,\n3,ISOLE "
        "COOK,Z703,TERRITORIO\n";
    s.luoghi =
        "belfioreCode,name,province\n"
        "Z112,\"Germania\",\nZ157,\"Serbia e Montenegro\",\nA001,\"Abano Terme\",PD\n";
    s.scaglioni =
        "anno_tabella,anno_reddito,Regione,Fascia,Marginale,Correttivo,source,confidence,note\n"
        "2013,2012,Lombardia,0,1.23,0,s,high,\n"
        "2013,2012,Lombardia,15000,1.58,184.5,s,high,\n"
        "2013,2012,Lombardia,28000,1.73,389.9,s,high,\n"
        "2012,2011,Emilia-Romagna,0,1.23,0,s,low,\n"
        "2012,2011,Emilia-Romagna,15000,,,s,missing,\n"
        "2012,2011,Emilia-Romagna,25000,1.73,0,s,low,\n"
        "2012,2011,Veneto,0,,,s,missing,\n"
        "2012,2011,Bolzano,0,0,,s,low,\n"
        "2012,2011,Trento,0,1.23,,s,low,\n"
        "2012,2011,Trento,15000,1.5,,s,low,\n";
    s.addcom = ListeComunali();
    // Two bands of one table (the second for five members only, then a stray band that pays
    // nothing), a table given for 2007 only, and a table not taken.
    s.anfImporti =
        "gp4_tabella,inps_tabella,cod_scaglione,numero_fascia,limite_fascia,componenti,importo\n"
        "1,11,A,1,12500,3,137.50\n1,11,A,1,12500,4,258.33\n"
        "1,11,A,2,12600.05,3,\n1,11,A,2,12600.05,5,374.04\n"
        "1,11,A,17,99999999,4,0.00\n"
        "5,17,C,1,20000,2,0.00\n5,17,C,1,20000,3,99.00\n"
        "6,18,D,1,21000,3,88.00\n";
    s.anfTabelle =
        "Tabella,Testo,Min_Componenti,Commento,Indice,Passo,Fino_al\n"
        "11,Tabella 11,3,\"Con figli, senza inabili\",1,1,\n"
        "17,Tabella 17,3,,10,,2007-12-31\n";
    s.anfPeriodi =
        "Data_Inizio,Data_Fine,Rivalutazione_pct,source\n"
        "2007-01-01,2008-06-30,,s\n2008-07-01,2009-06-30,1.7,s\n2009-07-01,2010-06-30,3.2,s\n";
    return s;
}

}  // namespace

TEST(DeriveReferenceTables, MunicipalitiesTakeTheirRecordAtTheEndOf2013) {
    auto comuni = Righe(DeriveReferenceTables(PiccoleFonti())["Tabella_Comuni"]);
    struct Caso {
        const char* codice;
        const char* nome;
        const char* provincia;
    } casi[] = {
        {"A087", "AGRATE BRIANZA", "MB"},  // moved from Milano in 2009
        {"B154", "BRENZONE", "VR"},        // renamed in 2014
        {"M320", "VALSAMOGGIA", "BO"},     // founded in 2014: its first record
        {"M999", "CESSATO", "MB"},         // ceased in 2010: its last record
        {"A952", "BOLZANO", "BZ"},         // the Italian name
    };
    EXPECT_EQ(comuni.size(), 7u);  // one row per code
    for (const auto& c : casi) {
        EXPECT_EQ(comuni[c.codice]["Nome"], c.nome) << c.codice;
        EXPECT_EQ(comuni[c.codice]["ID_Provincia"], c.provincia) << c.codice;
    }
}

TEST(DeriveReferenceTables, MunicipalSurtaxReadFromTheYearlyLists) {
    auto comuni = Righe(DeriveReferenceTables(PiccoleFonti())["Tabella_Comuni"]);
    using O = std::optional<std::string>;
    struct Caso {
        const char* codice;
        const char* colonna;
        O atteso;
    } casi[] = {
        // No surtax deliberated: rate 0, no exemption.
        {"F205", "Aliquota2010", "0"},
        {"F205", "EsenzioneFascia2010", "0"},
        {"F205", "EsenzioneAliquota2010", "0"},
        // Exempt up to 33,500: the first base taxed is 33,500.01.
        {"F205", "Aliquota2011", "0.2"},
        {"F205", "EsenzioneFascia2011", "33500.01"},
        {"F205", "EsenzioneAliquota2011", "0"},
        // Published in April: the advance of 2011 keeps the rates of 2010.
        {"F205", "Aliquota2011a", "0"},
        {"F205", "EsenzioneFascia2011a", "0"},
        // Brackets: the lowest taxed bracket's rate (the 0 is the exempt bracket).
        {"F205", "Aliquota2012", "0.1"},
        {"F205", "EsenzioneFascia2012", "33500.01"},
        // Published on 20 December 2012: in time for the advance of 2013.
        {"F205", "Aliquota2013a", "0.8"},
        {"F205", "EsenzioneFascia2013a", "21000.01"},
        {"F205", "MultiAliquota", "1"},
        // The bracket the list calls ordinary; published on 21 December 2012, too late for
        // the advance of 2013, which keeps the brackets of 2012.
        {"A952", "Aliquota2012", "0.4"},
        {"A952", "Aliquota2013a", "0.4"},
        {"A952", "MultiAliquota", "1"},
        // "Below 10,000": 10,000 is the first base taxed. An exemption with no number: no band.
        {"L378", "EsenzioneFascia2012", "10000"},
        {"L378", "EsenzioneAliquota2012", "0"},
        {"L378", "Aliquota2011", "0.3"},
        {"L378", "EsenzioneFascia2011", "0"},
        {"L378", "Aliquota2012a", "0.3"},  // the list of 2012 came in March
        {"L378", "EsenzioneFascia2012a", "0"},
        {"L378", "MultiAliquota", "0"},
        // 2007-2009: the exemption of the 2010 row of the same deliberation, or none; an
        // older deliberation's exemption is unknown. Before 2007 there were none.
        {"A087", "Aliquota2006", "0.2"},
        {"A087", "EsenzioneFascia2006", "0"},
        {"A087", "Aliquota2007", "0.2"},
        {"A087", "EsenzioneFascia2007", std::nullopt},
        {"A087", "EsenzioneAliquota2007", std::nullopt},
        {"A087", "Aliquota2007a", "0.2"},
        {"A087", "EsenzioneFascia2007a", std::nullopt},
        {"A087", "EsenzioneFascia2008", "8000.01"},
        {"A087", "Aliquota2008a", "0.4"},  // published on 31 December 2007: in time
        {"A087", "EsenzioneFascia2008a", "8000.01"},
        {"A087", "EsenzioneFascia2009", "8000.01"},
        {"B154", "EsenzioneFascia2009", "0"},
        {"B154", "EsenzioneAliquota2009", "0"},
        {"B154", "Aliquota2011a", "0.6"},  // published on 31 December 2010: in time
        // No row in a year's list: nothing known.
        {"B154", "Aliquota2008", std::nullopt},
        {"B154", "Aliquota2009a", std::nullopt},
        {"M320", "Aliquota2012", std::nullopt},
        {"M320", "Aliquota2013a", std::nullopt},
        {"M320", "MultiAliquota", "0"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(comuni[c.codice][c.colonna], c.atteso) << c.codice << " " << c.colonna;
    // The columns of the schema, no more.
    EXPECT_EQ(comuni["F205"].count("Aliquota2013"), 0u);
    EXPECT_EQ(comuni["F205"].count("Aliquota2006a"), 0u);
    EXPECT_EQ(comuni["F205"].size(), 4u + 3 * 7 + 3 * 7);
}

// Ceriano Laghetto's exemption, as its lists of 2010 to 2013 give it.
constexpr const char* kDoppioMinimo =
    "Esenzione per reddito imponibile pari o inferiore al doppio della pensione minima inps per "
    "lavoratori dipendenti vigente al 31 dicembre dell'anno precedente.";

// The same rule worded strictly: "below" twice the minimum, so no cent is added.
constexpr const char* kSottoDoppioMinimo =
    "Esenzione per reddito imponibile inferiore al doppio della pensione minima inps per "
    "lavoratori dipendenti vigente al 31 dicembre dell'anno precedente.";

// One municipality's lists read into its columns: the rate of a row that only adds
// exemptions, MultiAliquota, the thresholds given for pension income only, those written in
// words, and those given by a rule.
TEST(DeriveReferenceTables, ExemptionLinesOfTheLists) {
    using O = std::optional<std::string>;
    const RigaLista del2011 = {2011, "L378", "1 01/02/2011", "01/03/2011", "aliquota_unica", "0.6"};
    struct Caso {
        const char* nome;
        std::vector<RigaLista> righe;  // of Trento (L378)
        std::vector<std::pair<const char*, O>> attesi;
    } casi[] = {
        {"exemptions only, in one pair: the rate of the year before stays, into the advance",
         {del2011,
          {2012, "L378", "2 31/07/2012", "08/08/2012", "esenzione+aliquota_unica", "0", "20000.00",
           "le"},
          {2013, "L378", "3 09/04/2013", "13/05/2013", "esenzione+aliquota_unica", "0", "20000.00",
           "le"}},
         {{"Aliquota2012", "0.6"},
          {"EsenzioneFascia2012", "20000.01"},
          {"Aliquota2013a", "0.6"},
          {"EsenzioneFascia2013a", "20000.01"},
          {"MultiAliquota", "0"}}},
        {"exemptions only, in several pairs",
         {del2011,
          {2012, "L378", "2 19/05/2012", "16/07/2012", "esenzione+scaglioni", "0", "7535.00", "le",
           "0: Esenzione per i pensionati oltre i 75 anni fino a euro 7.785,00 | 0: Esenzione "
           "per i lavoratori dipendenti fino a euro 8.030,00"}},
         {{"Aliquota2012", "0.6"}, {"EsenzioneFascia2012", "7535.01"}, {"MultiAliquota", "0"}}},
        {"exemptions only with no year before: the rate is unknown",
         {{2012, "L378", "2 31/07/2012", "08/08/2012", "esenzione+aliquota_unica", "0", "20000.00",
           "le"}},
         {{"Aliquota2012", std::nullopt}, {"EsenzioneFascia2012", "20000.01"}}},
        {"one rate beside an exemption line: no brackets",
         {{2012, "L378", "2 01/02/2012", "01/03/2012", "esenzione+scaglioni", "0.8", "28000.00",
           "le",
           "0: Esenzione per famiglie con portatore di handicap fino a reddito di euro 28.000 | "
           "0.8: Aliquota ordinaria"}},
         {{"Aliquota2012", "0.8"}, {"EsenzioneFascia2012", "28000.01"}, {"MultiAliquota", "0"}}},
        {"two rates above 0: brackets",
         {{2012, "L378", "2 01/02/2012", "01/03/2012", "scaglioni", "0.4", "", "",
           "0.2: fino a euro 15.000 | 0.4: oltre euro 15.000"}},
         {{"Aliquota2012", "0.2"}, {"MultiAliquota", "1"}}},
        {"pension income up to a threshold written with three decimals",
         {{2012, "L378", "2 01/02/2012", "01/03/2012", "esenzione+aliquota_unica", "0.6", "", "",
           "", "",
           "Esenzione per soggetti con un reddito complessivo composto unicamente da redditi di "
           "pensione/lavoro dipendente non superiori ad euro 10.000,000 annui (art. 3 "
           "regolamento, delibera c.c. n. 33 del 30/04/2007)"}},
         {{"Aliquota2012", "0.6"},
          {"EsenzioneFascia2012", "10000.01"},
          {"EsenzioneAliquota2012", "0"}}},
        {"a space slipped before the thousands point",
         {{2012, "L378", "2 01/02/2012", "01/03/2012", "esenzione+aliquota_unica", "0.5", "", "",
           "", "",
           "Esenzione per i lavoratori dipendenti ed i pensionati il cui reddito complessivo "
           "annuo non supera l'importo di euro 9 .000,00."}},
         {{"EsenzioneFascia2012", "9000.01"}}},
        {"a pension line without an amount goes on in the next line",
         {{2012, "L378", "2 01/02/2012", "01/03/2012", "esenzione+scaglioni", "0.5", "", "",
           "0: Esenzione per redditi di lavoro dipendente/unit\u00e0 immobiliare adibita ad "
           "abitazione principale non superiore a \u20ac 15.000,00 annuo | 0.5: Aliquota ordinaria",
           "", "Esenzione per redditi di pensione"}},
         {{"Aliquota2012", "0.5"}, {"EsenzioneFascia2012", "15000.01"}, {"MultiAliquota", "0"}}},
        {"the pension line among other exemption lines",
         {{2012, "L378", "2 01/02/2012", "01/03/2012", "esenzione+scaglioni", "0.4", "", "",
           "0: Esenzione per reddito di terreni non superiore a euro 185.92 | 0: Esenzione per "
           "reddito di pensione/lavoro dipendente non superiore a euro 7500 | 0.4: Aliquota "
           "ordinaria",
           "",
           "Esenzione per reddito dell'unit\u00e0 immobiliare adibita ad abitazione principale"}},
         {{"EsenzioneFascia2012", "7500.01"}}},
        {"pension income below a threshold",
         {{2012, "L378", "2 01/02/2012", "01/03/2012", "esenzione+aliquota_unica", "0.5", "", "",
           "", "", "Esenzione per reddito da trattamento pensionistico inferiore a euro 10.000"}},
         {{"EsenzioneFascia2012", "10000"}}},
        {"pension income without an amount: no band",
         {{2012, "L378", "2 01/02/2012", "01/03/2012", "esenzione+aliquota_unica", "0.4", "", "",
           "", "", "Esenzione per reddito derivante esclusivamente da pensione sociale"}},
         {{"EsenzioneFascia2012", "0"}}},
        {"an amount of another income: no band",
         {{2012, "L378", "2 01/02/2012", "01/03/2012", "esenzione+aliquota_unica", "0.4", "", "",
           "", "", "Esenzione per indennita' di mobilita' fino a euro 20.000,00"}},
         {{"EsenzioneFascia2012", "0"}}},
        {"the file's own threshold holds",
         {{2012, "L378", "2 01/02/2012", "01/03/2012", "esenzione+aliquota_unica", "0.9", "8000.00",
           "le", "", "", "Esenzione per reddito di pensione non superiore a euro 9.000,00"}},
         {{"EsenzioneFascia2012", "8000.01"}}},
        {"brackets, then a row that only adds exemption lines: still income brackets",
         {{2011, "L378", "1 01/02/2011", "01/03/2011", "scaglioni", "0.8", "", "",
           "0.4: fino a euro 15.000 | 0.8: oltre euro 15.000"},
          {2012, "L378", "2 19/05/2012", "16/07/2012", "esenzione+scaglioni", "0", "7535.00", "le",
           "0: Esenzione per i pensionati oltre i 75 anni fino a euro 7.785,00 | 0: Esenzione "
           "per i lavoratori dipendenti fino a euro 8.030,00"}},
         {{"Aliquota2012", "0.4"},
          {"EsenzioneFascia2012", "7535.01"},
          {"Aliquota2013a", "0.4"},
          {"MultiAliquota", "1"}}},
        {"brackets, then a row that only adds an exemption in one pair, in time for the advance",
         {{2012, "L378", "1 01/02/2012", "01/03/2012", "scaglioni", "0.8", "", "",
           "0.4: fino a euro 15.000 | 0.8: oltre euro 15.000"},
          {2013, "L378", "2 10/12/2012", "20/12/2012", "esenzione+aliquota_unica", "0", "20000.00",
           "le"}},
         {{"Aliquota2013a", "0.4"}, {"EsenzioneFascia2013a", "20000.01"}, {"MultiAliquota", "1"}}},
        // Thresholds written in words, each text as its list gives it.
        {"ten thousand as '10 mila euro' (Gorgonzola 2012)",
         {{2012, "L378", "47 02/07/2012", "29/11/2012", "esenzione+aliquota_unica", "0.6", "", "",
           "", "",
           "Esenzione per redditi imponibili fino a 10 mila euro. in caso di redditi superiori "
           "l'addizionale \u00e8 applicata sull'intero reddito imponibile."}},
         {{"Aliquota2012", "0.6"},
          {"EsenzioneFascia2012", "10000.01"},
          {"EsenzioneAliquota2012", "0"},
          {"EsenzioneFascia2013a", "10000.01"}}},
        {"thousands as 'mila' after words on the income (Cosio Valtellino 2013)",
         {{2012, "L378", "33 25/07/2013", "21/08/2013", "esenzione+aliquota_unica", "0.75", "", "",
           "", "", "Esenzione per redditi di importo fino a 10 mila euro"}},
         {{"EsenzioneFascia2012", "10000.01"}}},
        {"a space after the thousands point (Serravalle Scrivia 2012)",
         {{2012, "L378", "7 19/04/2012", "14/05/2012", "esenzione+aliquota_unica", "0.7", "", "",
           "", "",
           "Esenzione per i contribuenti in possesso di reddito imponibile irpef annuo non "
           "superiore  ad euro 10. 000. se il reddito supera il predetto limite l'addizionale si "
           "applica al reddito imponibile complessivo (art.4 reg. irpef del. cc n.7/19.4.2012)"}},
         {{"EsenzioneFascia2012", "10000.01"}}},
        {"a thousands group a zero short (Villalvernia 2012)",
         {{2012, "L378", "3 02/03/2012", "27/11/2012", "esenzione+aliquota_unica", "0.4", "", "",
           "", "", "Esenzione per redditi  fino a euro 10.00,00"}},
         {{"EsenzioneFascia2012", "10000.01"}}},
        {"a doubled thousands point, beside income brackets (Ozegna 2012)",
         {{2012, "L378", "9 31/05/2012", "26/06/2012", "esenzione+scaglioni", "0.8", "", "",
           "0.4: Applicabile a scaglione di reddito imponibile da 0 a 15.000,00 euro, con criterio "
           "di progressivit\u00e0 | 0.45: Applicabile a scaglione di reddito imponibile da "
           "15.001.00 a 28.000,00 euro, con criterio di progressivit\u00e0 | 0.6: Applicabile a "
           "scaglione di reddito imponibile da 28.001,00 a 55.000,00 euro, con criterio di "
           "progressivit\u00e0",
           "", "Esenzione per redditi fino a euro 8..000,00 annui"}},
         {{"Aliquota2012", "0.4"},
          {"EsenzioneFascia2012", "8000.01"},
          {"EsenzioneFascia2013a", "8000.01"},
          {"MultiAliquota", "1"}}},
        {"equal to or below, in words: a cent above",
         {{2012, "L378", "2 01/02/2012", "01/03/2012", "esenzione+aliquota_unica", "0.5", "", "",
           "", "", "Esenzione per redditi pari o inferiori a euro 10.000,00"}},
         {{"EsenzioneFascia2012", "10000.01"}, {"EsenzioneAliquota2012", "0"}}},
        {"below, with a thousands comma and a decimal point (Montegrino Valtravaglia 2012)",
         {{2012, "L378", "12 28/06/2012", "24/07/2012", "esenzione+aliquota_unica", "0.6", "", "",
           "", "",
           "Esenzione per redditi irpef annui inferiori a euro 7,500.00. in caso di superamento "
           "del predetto limite, l'addizionale si applica all'intero reddito imponibile"}},
         {{"EsenzioneFascia2012", "7500"}}},
        {"a thousands comma, euro after the amount (Siniscola 2012)",
         {{2012, "L378", "34 06/08/2012", "07/12/2012", "esenzione+aliquota_unica", "0.4", "", "",
           "", "", "Esenzione per fascia di redditi non superiori a 7,500 euro"}},
         {{"EsenzioneFascia2012", "7500.01"}}},
        {"below, a thousands group a zero short after the euro sign (Domicella 2013)",
         {{2012, "L378", "21 27/12/2012", "08/02/2013", "esenzione+aliquota_unica", "0.5", "", "",
           "", "",
           "Esenzione per redditi inferiori ad \u20ac 10.00,00, precisando che non costituisce "
           "franchigia"}},
         {{"EsenzioneFascia2012", "10000"}}},
        {"an amount of the surtax itself: no band (Lappano 2012)",
         {{2012, "L378", "2 01/02/2012", "01/03/2012", "esenzione+aliquota_unica", "0.4", "", "",
           "", "",
           "Esenzione per i redditi esenti o tassati con imposte sostitutive dell'irpef, i "
           "redditi soggetti a tassazione irpef separata e i redditi sui quali il computo "
           "dell'istituita addizionale risulti non superiore ad euro 10.33"}},
         {{"EsenzioneFascia2012", "0"}}},
        {"an amount of tax: no band (Gerenzago 2012)",
         {{2012, "L378", "2 01/02/2012", "01/03/2012", "esenzione+aliquota_unica", "0.4", "", "",
           "", "",
           "Esenzione per tutti i contribuenti che abbiano un debito d'imposta inferiore ad euro "
           "20,00"}},
         {{"EsenzioneFascia2012", "0"}}},
        // Every pensioner exempt (Mandatoriccio 2011, in time for the advance of 2012): no
        // surtax for the program's persons, as where none is deliberated.
        {"pensioners exempt whatever their income",
         {{2010, "L378", "13 23/04/2010", "03/06/2010", "aliquota_unica", "0.5"},
          {2011, "L378", "23 29/06/2011", "16/12/2011", "esenzione+aliquota_unica", "0.5", "", "",
           "", "",
           "Esenzione per titolari di pensione indipendentemente dal reddito posseduto. i "
           "soggetti che non rientrano nella ipotesi di esenzione sono obbligati al pagamento "
           "sull'intero reddito posseduto"}},
         {{"Aliquota2011", "0"},
          {"EsenzioneAliquota2011", "0"},
          {"EsenzioneFascia2011", "0"},
          {"Aliquota2012a", "0"},
          {"EsenzioneFascia2012a", "0"},
          {"Aliquota2011a", "0.5"}}},
        {"pensioners exempt whatever their income, in a row with no rate of its own: still no "
         "rate, not the year before's",
         {{2010, "L378", "13 23/04/2010", "03/06/2010", "aliquota_unica", "0.5"},
          {2011, "L378", "23 29/06/2011", "16/12/2011", "esenzione+aliquota_unica", "0", "", "",
           "", "",
           "Esenzione per titolari di pensione indipendentemente dal reddito posseduto"}},
         {{"Aliquota2011", "0"},
          {"EsenzioneFascia2011", "0"},
          {"Aliquota2012a", "0"},
          {"Aliquota2011a", "0.5"}}},
        // Twice the INPS minimum pension in force on 31 December of the year before
        // (Ceriano Laghetto 2010-2012, deliberation 65 of 2008), thirteen monthly payments:
        // 2 x 13 x 458.20 (2009), 460.97 (2010), 467.43 (2011); "equal to or below", so the
        // band is a cent above. Each advance, from the list of the year before, keeps its
        // figure.
        {"twice the minimum pension of the year before",
         {{2010, "L378", "65 22/12/2008", "31/12/2010", "esenzione+aliquota_unica", "0.2", "", "",
           "", "", kDoppioMinimo},
          {2011, "L378", "65 22/12/2008", "29/12/2011", "esenzione+aliquota_unica", "0.2", "", "",
           "", "", kDoppioMinimo},
          {2012, "L378", "65 22/12/2008", "20/12/2012", "esenzione+aliquota_unica", "0.2", "", "",
           "", "", kDoppioMinimo}},
         {{"Aliquota2010", "0.2"},
          {"EsenzioneFascia2010", "11913.21"},
          {"EsenzioneAliquota2010", "0"},
          {"EsenzioneFascia2011", "11985.23"},
          {"EsenzioneFascia2012", "12153.19"},
          {"EsenzioneFascia2011a", "11913.21"},
          {"EsenzioneFascia2012a", "11985.23"},
          {"EsenzioneFascia2013a", "12153.19"}}},
        // Worded "below": 2 x 13 x 460.97 (2010) = 11,985.22 is itself the first base taxed.
        {"below twice the minimum pension of the year before",
         {{2011, "L378", "65 22/12/2008", "29/12/2011", "esenzione+aliquota_unica", "0.2", "", "",
           "", "", kSottoDoppioMinimo}},
         {{"EsenzioneFascia2011", "11985.22"},
          {"EsenzioneAliquota2011", "0"},
          {"EsenzioneFascia2012a", "11985.22"}}},
    };
    for (const Caso& c : casi) {
        ReferenceSources s = PiccoleFonti();
        s.addcom = Lista(c.righe);
        auto trento = Righe(DeriveReferenceTables(s)["Tabella_Comuni"])["L378"];
        for (const auto& [colonna, atteso] : c.attesi)
            EXPECT_EQ(trento[colonna], atteso) << c.nome << ": " << colonna;
    }
}

TEST(DeriveReferenceTables, ProvincesCarryTheRegionsOfTheSurtaxTables) {
    auto t = DeriveReferenceTables(PiccoleFonti());
    auto province = Righe(t["Tabella_Province"]);
    EXPECT_EQ(province["BZ"]["Regione"], "Bolzano");
    EXPECT_EQ(province["TN"]["Regione"], "Trento");
    EXPECT_EQ(province["MB"]["Regione"], "Lombardia");
    EXPECT_EQ(province["MB"]["Nome"], "Monza e della Brianza");
}

TEST(DeriveReferenceTables, BracketsKeepWhatTheFileKnows) {
    auto t = DeriveReferenceTables(PiccoleFonti());
    EXPECT_EQ(Linee(t["Tabella_Correttivi2013"]),
              (std::vector<std::string>{"Lombardia,0,1.23,0", "Lombardia,15000,1.58,184.5",
                                        "Lombardia,28000,1.73,389.9"}));
    // An unknown bracket above a known one stays, with no rate, so that a base in it is not
    // taxed at the lower bracket's rate; a region with no known rate has no row; the
    // correction of a bracket from 0 is 0, above it unknown when the file does not give it.
    EXPECT_EQ(Linee(t["Tabella_Correttivi2012"]),
              (std::vector<std::string>{"Emilia-Romagna,0,1.23,0", "Emilia-Romagna,15000,-,-",
                                        "Emilia-Romagna,25000,1.73,0", "Bolzano,0,0,0",
                                        "Trento,0,1.23,0", "Trento,15000,1.5,-"}));
    EXPECT_EQ(t.count("Tabella_Correttivi2008"), 0u);
}

TEST(DeriveReferenceTables, ForeignStatesFromAnprAndTheCeasedOnes) {
    auto stati = Righe(DeriveReferenceTables(PiccoleFonti())["T_STATI_ESTERI"]);
    EXPECT_EQ(stati.size(), 3u);
    EXPECT_EQ(stati["Z112"]["Nome"], "GERMANIA");  // ANPR's name wins
    EXPECT_EQ(stati["Z703"]["Nome"], "ISOLE COOK");
    EXPECT_EQ(stati["Z157"]["Nome"], "SERBIA E MONTENEGRO");
}

TEST(DeriveReferenceTables, AllowanceTablesOfEveryPeriodWithRevaluedLimits) {
    auto t = DeriveReferenceTables(PiccoleFonti());
    // Table 11 in every period on its own keys; table 17 once, on its key, ending with 2007.
    EXPECT_EQ(
        Linee(t["Tabella_Cmb_Assegno"]),
        (std::vector<std::string>{"1,Tabella 11,3,Con figli, senza inabili,2007-01-01,2008-06-30",
                                  "2,Tabella 11,3,Con figli, senza inabili,2008-07-01,2009-06-30",
                                  "3,Tabella 11,3,Con figli, senza inabili,2009-07-01,2010-06-30",
                                  "10,Tabella 17,3,,2007-01-01,2007-12-31"}));
    // 12500 x 1.017 = 12712.50, x 1.032 = 13119.30; 12600.05 x 1.017 = 12814.25085 -> .25,
    // x 1.032 = 13224.306... -> .31. Each band starts a cent above the one before, and the
    // amounts never change. A household size the source pays for has 0.00 where a band
    // gives it nothing (three members in the second band); one it has no amount for at all
    // stays Null. The stray band that pays nobody is left out.
    EXPECT_EQ(Linee(t["Tabella_AssegniFamiliari"]),
              (std::vector<std::string>{"1,0.00,12500.00,-,-,137.50,258.33,0.00,-,-",
                                        "1,12500.01,12600.05,-,-,0.00,0.00,374.04,-,-",
                                        "2,0.00,12712.50,-,-,137.50,258.33,0.00,-,-",
                                        "2,12712.51,12814.25,-,-,0.00,0.00,374.04,-,-",
                                        "3,0.00,13119.30,-,-,137.50,258.33,0.00,-,-",
                                        "3,13119.31,13224.31,-,-,0.00,0.00,374.04,-,-",
                                        "10,0.00,20000.00,-,0.00,99.00,-,-,-,-"}));
}

TEST(DeriveReferenceTables, InconsistentSourcesNameTheFile) {
    struct Caso {
        const char* nome;
        std::function<void(ReferenceSources&)> guasta;
        const char* file;
    } casi[] = {
        {"surtax of a code that is no municipality",
         [](ReferenceSources& s) {
             s.addcom +=
                 "2012,Z999,X,XX,1,01/01/2012,01/02/2012,,NO,,0,aliquota_unica,0.5,,,,,,,,\n";
         },
         "addcom_2006_2015.csv"},
        {"municipality twice in one year",
         [](ReferenceSources& s) {
             s.addcom +=
                 "2012,F205,X,XX,1,01/01/2012,01/02/2012,,NO,,0,aliquota_unica,0.5,,,,,,,,\n";
         },
         "addcom_2006_2015.csv"},
        {"state the readings do not know",
         [](ReferenceSources& s) {
             s.addcom += "2012,M999,X,XX,1,01/01/2012,01/02/2012,,NO,,0,forse,0.5,,,,,,,,\n";
         },
         "addcom_2006_2015.csv"},
        {"threshold neither up to nor below",
         [](ReferenceSources& s) {
             s.addcom +=
                 "2012,M999,X,XX,1,01/01/2012,01/02/2012,,NO,,0,esenzione+aliquota_unica,"
                 "0.5,9000.00,circa,no,0,,,,\n";
         },
         "addcom_2006_2015.csv"},
        {"publication date in another form",
         [](ReferenceSources& s) {
             s.addcom +=
                 "2012,M999,X,XX,1,01/01/2012,2012-02-01,,NO,,0,aliquota_unica,0.5,,,,,,,,\n";
         },
         "addcom_2006_2015.csv"},
        {"threshold flagged as inferred that the 2010 deliberation does not give",
         [](ReferenceSources& s) {
             s.addcom +=
                 "2008,M999,X,XX,1,01/01/2008,01/02/2008,,NO,,0,aliquota_unica,0.5,,,,,,,"
                 "9000.00,\n";
         },
         "addcom_2006_2015.csv"},
        {"exemption by the minimum pension of a year whose minimum is not known",
         [](ReferenceSources& s) {
             s.addcom +=
                 "2009,M999,X,XX,1,01/01/2009,01/02/2009,,NO,,0,esenzione+aliquota_unica,"
                 "0.5,,,si,0,,\"" +
                 std::string(kDoppioMinimo) + "\",,\n";
         },
         "addcom_2006_2015.csv"},
        {"province without its ISTAT name",
         [](ReferenceSources& s) { s.province += "XX,999,03\n"; }, "istat/province.csv"},
        {"two-letter code that differs from ISTAT",
         [](ReferenceSources& s) {
             s.nomiProvince.replace(s.nomiProvince.find("037,BO"), 6, "037,BX");
         },
         "istat/province.csv"},
        {"region of the brackets that no province carries",
         [](ReferenceSources& s) { s.scaglioni += "2013,2012,Padania,0,1,0,s,low,\n"; },
         "regional_brackets.csv"},
        {"bracket table of a year the database lacks",
         [](ReferenceSources& s) { s.scaglioni += "2015,2014,Veneto,0,1,0,s,low,\n"; },
         "regional_brackets.csv"},
        {"allowance band whose limit goes down",
         [](ReferenceSources& s) { s.anfImporti += "1,11,A,3,12000,3,1.00\n"; },
         "gp4_2007-01_raw.csv"},
        {"household of more than seven",
         [](ReferenceSources& s) { s.anfImporti += "1,11,A,3,13000,8,1.00\n"; },
         "gp4_2007-01_raw.csv"},
        {"two tables on one key",
         [](ReferenceSources& s) { s.anfTabelle += "18,Tabella 18,2,,3,,2007-12-31\n"; },
         "tabelle.csv"},
        {"table of several periods without its step",
         [](ReferenceSources& s) { s.anfTabelle += "18,Tabella 18,2,,20,,\n"; }, "tabelle.csv"},
        {"period without its revaluation",
         [](ReferenceSources& s) { s.anfPeriodi += "2010-07-01,2011-06-30,,s\n"; },
         "rivalutazioni.csv"},
        {"rate that is not a number",
         [](ReferenceSources& s) { s.scaglioni += "2013,2012,Veneto,0,uno,0,s,low,\n"; },
         "regional_brackets.csv"},
    };
    for (const auto& c : casi) {
        ReferenceSources s = PiccoleFonti();
        c.guasta(s);
        try {
            DeriveReferenceTables(s);
            ADD_FAILURE() << c.nome << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos)
                << c.nome << ": " << e.what();
        }
    }
}

// The committed tables are what the gathered files give: a changed source without a new
// run of ambrix-refgen, or a table edited by hand, shows here.
TEST(ShippedReferenceData, CommittedTablesMatchTheirSources) {
    const fs::path data = AMBRIX_DATA_DIR;
    auto tables = DeriveReferenceTables(ReadReferenceSources(data / "reference"));
    EXPECT_GE(tables.size(), 10u);
    for (const auto& [table, text] : tables)
        EXPECT_TRUE(ReadWholeFile(data / "tables" / (table + ".csv")) == text)
            << table << ".csv differs from its sources: run ambrix-refgen";
}

// anf-more holds tables 17 to 21D as they were first derived, on their own, from the same
// 2007 source: every period the database takes agrees with them cell by cell, and the
// periods it leaves out are those of the tables with a disabled member after June 2008.
TEST(ShippedReferenceData, AllowanceTablesMatchTheirFirstDerivation) {
    const fs::path data = AMBRIX_DATA_DIR;
    auto prime = Righe(ReadWholeFile(data / "reference/anf-more/Tabella_Cmb_Assegno.csv"));
    auto tabelle = Righe(ReadWholeFile(data / "tables/Tabella_Cmb_Assegno.csv"));
    std::map<std::string, std::vector<CsvRecord>> fascePrime, fasce;
    for (auto& r :
         ParseCsv(ReadWholeFile(data / "reference/anf-more/Tabella_AssegniFamiliari.csv")))
        fascePrime[r[0].value_or("")].push_back(r);
    for (auto& r : ParseCsv(ReadWholeFile(data / "tables/Tabella_AssegniFamiliari.csv")))
        fasce[r[0].value_or("")].push_back(r);
    ASSERT_EQ(prime.size(), 50u);
    int prese = 0;
    for (const auto& [indice, riga] : prime) {
        const std::string testo = riga.at("Testo").value_or("");
        const bool senzaInabili = testo == "Tabella 21A" || testo == "Tabella 21B";
        if (!tabelle.count(indice)) {
            EXPECT_FALSE(senzaInabili) << indice;
            EXPECT_GT(riga.at("Data_Inizio").value_or(""), "2008-06-30") << indice;
            continue;
        }
        ++prese;
        for (const char* colonna : {"Testo", "Min_Componenti", "Data_Inizio", "Data_Fine"})
            EXPECT_EQ(tabelle[indice][colonna], riga.at(colonna)) << indice << " " << colonna;
        EXPECT_EQ(fasce[indice], fascePrime[indice]) << indice;
    }
    EXPECT_EQ(prese, 22);
}

// The one fragment of an INPS table found in print (table 11 from 1 July 2011, 29 bands)
// matches the derived table of that period cell by cell.
TEST(ShippedReferenceData, AllowanceTableMatchesThePrintedFragment) {
    const fs::path data = AMBRIX_DATA_DIR;
    auto frammento = ParseCsv(ReadWholeFile(data / "reference/anf/2011-07_2012-06_11.csv"));
    std::vector<CsvRecord> derivate;
    for (auto& r : ParseCsv(ReadWholeFile(data / "tables/Tabella_AssegniFamiliari.csv")))
        if (r[0] == "17") derivate.push_back(r);
    auto periodo = Righe(ReadWholeFile(data / "tables/Tabella_Cmb_Assegno.csv"))["17"];
    EXPECT_EQ(periodo["Testo"], "Tabella 11");
    EXPECT_EQ(periodo["Data_Inizio"], "2011-07-01");
    ASSERT_EQ(frammento.size(), 30u);
    ASSERT_GE(derivate.size(), 29u);
    int celle = 0;
    for (size_t b = 1; b < frammento.size(); ++b)
        for (size_t i = 1; i < frammento[b].size(); ++i) {
            if (!frammento[b][i]) continue;
            EXPECT_DOUBLE_EQ(*ParseNumber(*frammento[b][i]), *ParseNumber(derivate[b - 1][i].value_or("x")))
                << "fascia " << b << " colonna " << *frammento[0][i];
            ++celle;
        }
    EXPECT_EQ(celle, 200);
}

// The database the program ships, built once from data/.
class ShippedDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VariabileAmbiente password("AMBRIX_DB_PASSWORD", std::nullopt);
        dir_ = new CartellaTemporanea;
        BuildOptions opt;
        opt.folder = dir_->Path();
        opt.sources = {AMBRIX_DATA_DIR};
        opt.unencrypted = true;
        BuildDatabase(opt);
        c_ = new Connection;
        c_->Open(dir_->Path() / kDatabaseName, "");
    }
    static void TearDownTestSuite() {
        delete c_;
        delete dir_;
    }
    static Connection& C() { return *c_; }
    static const fs::path& Dir() { return dir_->Path(); }

private:
    static inline CartellaTemporanea* dir_ = nullptr;
    static inline Connection* c_ = nullptr;
};

TEST_F(ShippedDatabase, EveryMunicipalityWithItsProvinceAndRegion) {
    EXPECT_EQ(C().QueryValue("SELECT count(*) FROM Tabella_Comuni").ToInt(), 8132);
    EXPECT_EQ(C().QueryValue("SELECT count(*) FROM Tabella_Comuni c LEFT JOIN Tabella_Province p "
                             "ON p.ID_Provincia = c.ID_Provincia WHERE p.Regione IS NULL")
                  .ToInt(),
              0);
    // The lookup of the calculation: municipality -> province -> region.
    struct Caso {
        const char* codice;
        const char* nome;
        const char* provincia;
        const char* regione;
    } casi[] = {
        {"H501", "ROMA", "RM", "Lazio"},          {"A952", "BOLZANO", "BZ", "Bolzano"},
        {"L378", "TRENTO", "TN", "Trento"},       {"F205", "MILANO", "MI", "Lombardia"},
        {"A285", "ANDRIA", "BT", "Puglia"},  // in the province founded in 2009
        {"A326", "AOSTA", "AO", "Valle d'Aosta"},
    };
    for (const auto& c : casi) {
        Rows r = C().Query(
            "SELECT Tabella_Comuni.Nome, Tabella_Province.ID_Provincia, Tabella_Province.Regione "
            "FROM Tabella_Province INNER JOIN Tabella_Comuni "
            "ON Tabella_Province.ID_Provincia = Tabella_Comuni.ID_Provincia "
            "WHERE Tabella_Comuni.ID_Comune = ?",
            {Value(c.codice)});
        ASSERT_EQ(r.rows.size(), 1u) << c.codice;
        EXPECT_EQ(r.rows[0][0].ToText(), c.nome);
        EXPECT_EQ(r.rows[0][1].ToText(), c.provincia);
        EXPECT_EQ(r.rows[0][2].ToText(), c.regione);
    }
    // No data is no rate, never a zero: Valsamoggia was founded in 2014.
    EXPECT_TRUE(C().QueryValue("SELECT Aliquota2012 FROM Tabella_Comuni WHERE ID_Comune = 'M320'")
                    .IsNull());
    EXPECT_DOUBLE_EQ(
        C().QueryValue("SELECT Aliquota2012 FROM Tabella_Comuni WHERE ID_Comune = 'H501'")
            .ToDouble(),
        0.9);
}

TEST_F(ShippedDatabase, RegionalBracketsAreTheFilesRows) {
    Rows r = C().Query(
        "SELECT Fascia, Marginale, Correttivo FROM Tabella_Correttivi2013 "
        "WHERE Regione = 'Lombardia' ORDER BY Fascia");
    ASSERT_EQ(r.rows.size(), 3u);
    const double attesi[3][3] = {{0, 1.23, 0}, {15000, 1.58, 184.50}, {28000, 1.73, 389.90}};
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(r.rows[i][j].ToDouble(-1), attesi[i][j]);
    // The 2008 table keeps its own meaning of Correttivo (subtracted from the whole base).
    EXPECT_DOUBLE_EQ(C().QueryValue("SELECT Correttivo FROM Tabella_Correttivi2008 "
                                    "WHERE Regione = 'Marche' AND Fascia = 15500")
                         .ToDouble(),
                     46.5);
    // Every region of every table is one that the provinces carry, and every year has a table.
    for (int anno = 2008; anno <= 2014; ++anno) {
        const std::string t = "Tabella_Correttivi" + std::to_string(anno);
        EXPECT_GT(C().QueryValue("SELECT count(*) FROM " + t).ToInt(), 20) << t;
        EXPECT_EQ(C().QueryValue("SELECT count(*) FROM " + t +
                                 " WHERE Regione NOT IN (SELECT Regione FROM Tabella_Province)")
                      .ToInt(),
                  0)
            << t;
    }
}

TEST_F(ShippedDatabase, FourteenthPaymentBandsOfEveryYear) {
    Rows r = C().Query(
        "SELECT Tipo, Fascia, Costante, Importo FROM T_SOMMA_AGGIUNTIVA WHERE Anno = 2013 "
        "ORDER BY Tipo DESC, Fascia");
    ASSERT_EQ(r.rows.size(), 6u);
    struct Banda {
        const char* tipo;
        int fascia;
        double importo;
    } attese[] = {{"Dipendente", 0, 336}, {"Dipendente", 15, 420}, {"Dipendente", 25, 504},
                  {"Autonomo", 0, 336},   {"Autonomo", 18, 420},   {"Autonomo", 28, 504}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(r.rows[i][0].ToText(), attese[i].tipo);
        EXPECT_EQ(r.rows[i][1].ToInt(), attese[i].fascia);
        EXPECT_DOUBLE_EQ(r.rows[i][2].ToDouble(), 9660.89);
        EXPECT_DOUBLE_EQ(r.rows[i][3].ToDouble(), attese[i].importo);
    }
    // Six bands in every year from 2007 to 2014, one income limit each year.
    Rows anni = C().Query(
        "SELECT Anno, count(*), count(DISTINCT Costante), max(Importo) FROM T_SOMMA_AGGIUNTIVA "
        "GROUP BY Anno ORDER BY Anno");
    ASSERT_EQ(anni.rows.size(), 8u);
    for (size_t i = 0; i < anni.rows.size(); ++i) {
        EXPECT_EQ(anni.rows[i][0].ToInt(), 2007 + static_cast<int>(i));
        EXPECT_EQ(anni.rows[i][1].ToInt(), 6);
        EXPECT_EQ(anni.rows[i][2].ToInt(), 1);
        EXPECT_DOUBLE_EQ(anni.rows[i][3].ToDouble(), i == 0 ? 392 : 504);
    }
}

TEST_F(ShippedDatabase, ForeignStates) {
    EXPECT_EQ(C().QueryValue("SELECT Nome FROM T_STATI_ESTERI WHERE ID_Stato = 'Z112'").ToText(),
              "GERMANIA");
    EXPECT_EQ(C().QueryValue("SELECT Nome FROM T_STATI_ESTERI WHERE ID_Stato = 'Z157'").ToText(),
              "SERBIA E MONTENEGRO");
}

TEST_F(ShippedDatabase, AllowanceTablesFrom2007To2015) {
    // Tables 11 to 15 and 21A, 21B in 8 periods; 17 and 18 in 2007; 20A, 20B, 21C and 21D
    // up to June 2008. 22 new periods of 11 bands each.
    EXPECT_EQ(C().QueryValue("SELECT count(*) FROM Tabella_Cmb_Assegno").ToInt(), 32 + 22);
    EXPECT_EQ(C().QueryValue("SELECT count(*) FROM Tabella_AssegniFamiliari").ToInt(),
              22488 + 22 * 11);
    EXPECT_EQ(C().QueryValue("SELECT group_concat(Testo, '|') FROM (SELECT DISTINCT Testo FROM "
                             "Tabella_Cmb_Assegno ORDER BY Testo)")
                  .ToText(),
              "Tabella 11|Tabella 12|Tabella 14|Tabella 15|Tabella 17|Tabella 18|Tabella 20A|"
              "Tabella 20B|Tabella 21A|Tabella 21B|Tabella 21C|Tabella 21D");
    // Every band of every period joins its table; no period is left without bands.
    EXPECT_EQ(C().QueryValue("SELECT count(*) FROM Tabella_AssegniFamiliari WHERE Indice NOT IN "
                             "(SELECT Indice FROM Tabella_Cmb_Assegno)")
                  .ToInt(),
              0);
    EXPECT_EQ(C().QueryValue("SELECT count(*) FROM Tabella_Cmb_Assegno WHERE Indice NOT IN "
                             "(SELECT Indice FROM Tabella_AssegniFamiliari)")
                  .ToInt(),
              0);

    // The allowance the calculation looks up: table 11 from 1 July 2013, three members,
    // a household income of 14,000.00 lies in the first band (up to 14,198.48).
    VariabileAmbiente password("AMBRIX_DB_PASSWORD", "");
    ambrix::ImpostaCartellaProgramma(Dir());
    ASSERT_EQ(ambrix::DataBaseConetti(), 1);
    ambrix::DatiANF d;
    d.NumPensione = 1;
    d.RedditoA = 14000.00;
    d.Componenti = 3;
    d.Tabella = "Tabella 11";
    struct Caso {
        double reddito;
        int componenti;
        ambrix::Data data;
        double mensile;
    } casi[] = {
        {14000.00, 3, ambrix::CreaData(2013, 7, 1), 137.50},
        {14198.48, 3, ambrix::CreaData(2014, 6, 30), 137.50},   // the band's top included
        {14198.49, 3, ambrix::CreaData(2013, 7, 1), 136.73},    // the second band
        {14000.00, 3, ambrix::CreaData(2013, 6, 30), 135.95},   // the period before: third band
        {14000.00, 2, ambrix::CreaData(2013, 7, 1), 0},         // table 11 starts at three
    };
    for (const auto& c : casi) {
        d.RedditoA = c.reddito;
        d.Componenti = c.componenti;
        EXPECT_DOUBLE_EQ(ambrix::CalcolaAssegnoANF(d, c.data, 1), c.mensile)
            << c.reddito << " " << c.componenti;
    }
    d.RedditoA = 14000.00;
    d.Componenti = 3;
    EXPECT_DOUBLE_EQ(ambrix::CalcolaAssegnoANF(d, ambrix::CreaData(2013, 7, 1), 4), 1650.00);
    ambrix::DataBaseDisconetti();
    ambrix::ImpostaCartellaProgramma({});
}

// The tables without minor children, against the 2007 source (gp4-2007) by hand: the
// amounts as the source gives them, the limits revalued period by period and rounded to the
// cent. 21A band 1: 11,813.55 x 1.017 = 12,014.38; x 1.032 = 12,398.84; x 1.007 =
// 12,485.63; x 1.016 = 12,685.40; x 1.027 = 13,027.91; x 1.03 = 13,418.75; x 1.011 =
// 13,566.36, the first limit of the published table 21A from July 2014. Its band 4 (20,670.63
// in 2007) becomes 23,737.57 the same way, above which two members receive nothing.
// Its last band (41,336.92 in 2007) ends at 47,470.17. 21B band 1: 13,781.66 x 1.017 =
// 14,015.95; x 1.032 = 14,464.46. Table 12 from July 2013 pays 754.17 to six members up to
// 14,198.48 and has no amount for seven.
TEST_F(ShippedDatabase, AllowanceTablesWithoutMinorChildren) {
    VariabileAmbiente password("AMBRIX_DB_PASSWORD", "");
    ambrix::ImpostaCartellaProgramma(Dir());
    ASSERT_EQ(ambrix::DataBaseConetti(), 1);
    using ambrix::CreaData;
    struct Caso {
        const char* caso;
        const char* tabella;
        double reddito;
        int componenti;
        ambrix::Data data;
        double mensile;
        bool assente;
    } casi[] = {
        {"17, 2007, band 1 top", "Tabella 17", 22278.95, 3, CreaData(2007, 6, 1), 124.13, false},
        {"17, 2007, band 2", "Tabella 17", 22278.96, 3, CreaData(2007, 6, 1), 111.07, false},
        {"17, merged into 14 from 2008", "Tabella 17", 22278.95, 3, CreaData(2008, 1, 1), 0, true},
        {"18, 2007, two members", "Tabella 18", 24246.48, 2, CreaData(2007, 12, 31), 75.43, false},
        {"20A, first period, seven", "Tabella 20A", 21655.84, 7, CreaData(2008, 6, 30), 273.72,
         false},
        {"20A, one member: 0.00 in the source", "Tabella 20A", 1000, 1, CreaData(2008, 1, 1), 0,
         false},
        {"20B, first period", "Tabella 20B", 23622.78, 2, CreaData(2007, 1, 1), 56.81, false},
        {"21C, first period", "Tabella 21C", 21655.84, 2, CreaData(2008, 6, 30), 46.48, false},
        {"21C, band 2", "Tabella 21C", 21655.85, 3, CreaData(2007, 3, 1), 72.30, false},
        {"21C, a later period: missing", "Tabella 21C", 21655.84, 2, CreaData(2008, 7, 1), 0, true},
        {"21C, 2013: missing", "Tabella 21C", 15000, 3, CreaData(2013, 7, 1), 0, true},
        {"21D, first period", "Tabella 21D", 26576.10, 7, CreaData(2007, 1, 1), 216.91, false},
        {"21D, after June 2008: missing", "Tabella 21D", 1000, 2, CreaData(2014, 7, 1), 0, true},
        {"21A 2014, band 1 top", "Tabella 21A", 13566.36, 2, CreaData(2014, 7, 1), 46.48, false},
        {"21A 2014, band 2", "Tabella 21A", 13566.37, 2, CreaData(2015, 6, 30), 36.15, false},
        {"21A 2014, band 4 top", "Tabella 21A", 23737.57, 2, CreaData(2014, 7, 1), 10.33, false},
        {"21A 2014, band 5: nothing due", "Tabella 21A", 23737.58, 2, CreaData(2014, 7, 1), 0,
         false},
        {"21A 2014, last band, seven", "Tabella 21A", 47470.17, 7, CreaData(2014, 7, 1), 51.65,
         false},
        {"21A above every band: nothing due", "Tabella 21A", 47470.18, 7, CreaData(2014, 7, 1), 0,
         false},
        {"21B 2009, band 1 top", "Tabella 21B", 14464.46, 2, CreaData(2009, 7, 1), 46.48, false},
        {"21B 2009, band 2", "Tabella 21B", 14464.47, 2, CreaData(2010, 6, 30), 36.15, false},
        {"21B 2008, band 1 top", "Tabella 21B", 14015.95, 3, CreaData(2008, 7, 1), 82.63, false},
        {"12, seven members: no amount", "Tabella 12", 14000, 7, CreaData(2013, 7, 1), 0, true},
        {"12, six members", "Tabella 12", 14000, 6, CreaData(2013, 7, 1), 754.17, false},
    };
    for (const auto& c : casi) {
        ambrix::DatiANF d;
        d.NumPensione = 1;
        d.Tabella = c.tabella;
        d.RedditoA = c.reddito;
        d.Componenti = c.componenti;
        ambrix::EsitoANF e = ambrix::EsitoAssegnoANF(d, c.data, 1);
        EXPECT_DOUBLE_EQ(e.importo, c.mensile) << c.caso;
        EXPECT_EQ(e.tabellaAssente, c.assente) << c.caso;
    }
    ambrix::DataBaseDisconetti();
    ambrix::ImpostaCartellaProgramma({});
}

// The windows' lists on the shipped tables: the calculator offers every table in each of its
// periods, the data-entry step each table once by its latest period, and the calculator says
// that table 12 has no amount for seven members.
TEST_F(ShippedDatabase, TheListsOfferTheTablesOfTheirPeriods) {
    VariabileAmbiente password("AMBRIX_DB_PASSWORD", "");
    ambrix::ImpostaCartellaProgramma(Dir());
    ASSERT_EQ(ambrix::DataBaseConetti(), 1);
    std::map<std::string, std::vector<std::string>> periodi;  // Testo -> list texts
    for (const auto& [chiave, testo] : ambrix::ElencoTabelleANF())
        periodi[testo.substr(0, testo.find(" ("))].push_back(testo);
    EXPECT_EQ(periodi.size(), 12u);
    EXPECT_EQ(periodi["Tabella 17"],
              std::vector<std::string>{"Tabella 17 (2007-01-01 - 2007-12-31)"});
    EXPECT_EQ(periodi["Tabella 21C"],
              std::vector<std::string>{"Tabella 21C (2007-01-01 - 2008-06-30)"});
    ASSERT_EQ(periodi["Tabella 21A"].size(), 8u);
    EXPECT_EQ(periodi["Tabella 21A"].back(), "Tabella 21A (2014-07-01 - 2015-06-30)");

    std::map<std::string, int> chiavi;  // the data-entry step: Testo -> key of its latest period
    for (const auto& v : ambrix::TabelleANF()) chiavi[v.Testo] = v.Indice;
    const std::map<std::string, int> attese = {
        {"Altro", -1},       {"Tabella 11", 29},  {"Tabella 12", 30},  {"Tabella 14", 31},
        {"Tabella 15", 32},  {"Tabella 17", 33},  {"Tabella 18", 34},  {"Tabella 20A", 35},
        {"Tabella 20B", 36}, {"Tabella 21A", 79}, {"Tabella 21B", 80}, {"Tabella 21C", 39},
        {"Tabella 21D", 40}};
    EXPECT_EQ(chiavi, attese);

    auto r = ambrix::CalcolaANFUtility(14000, "€ 14.000,00", "30",
                                       "Tabella 12 (2014-07-01 - 2015-06-30)", "7");
    EXPECT_FALSE(r.calcolato);
    EXPECT_TRUE(r.testo.ends_with("ANF: tabelle ANF non presenti per 7 componenti")) << r.testo;
    r = ambrix::CalcolaANFUtility(14000, "€ 14.000,00", "30",
                                  "Tabella 12 (2014-07-01 - 2015-06-30)", "6");
    EXPECT_TRUE(r.calcolato);
    EXPECT_DOUBLE_EQ(r.assegno, 754.17);
    ambrix::DataBaseDisconetti();
    ambrix::ImpostaCartellaProgramma({});
}
