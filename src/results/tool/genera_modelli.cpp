// ambrix-genmodelli: writes the certificate and leaflet templates (SpreadsheetML) from the
// compact description below into a data folder's templates/ (default: the source tree's
// data/). The committed templates are its output: run it after changing a layout and
// commit what it writes; the test suite fails while they differ.
//
//   ambrix-genmodelli [DATA_FOLDER]
//
// Rules the renderer sets for a template, kept by construction: the declaration exactly
// <?xml version="1.0"?>, the text ending with </Workbook>, one table, every cell styled, at
// most one page break, Arial and Times only, text inside Windows-1252. Widths are in points
// (1 pt = 0.035278 cm); the columns of every sheet add up to 538.5 pt, 19 cm on A4.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "results/certificati.h"

namespace fs = std::filesystem;

namespace ambrix {
namespace {

// ---------------------------------------------------------------------------------------
// The sheet

struct Cella {
    std::string stile;
    std::string testo;
    int larghezza = 1;  // columns spanned
};

struct Riga {
    double altezza;
    std::vector<Cella> celle;
    // The renderer fits the row's height to its text (ss:AutoFitHeight="1"); `altezza` is
    // the most it takes, as far as the page is reckoned.
    bool adatta = false;
};

struct Foglio {
    std::string titolo;
    std::vector<double> colonne;
    std::vector<Riga> righe;
    int interruzione = 0;  // the page ends after this row (0: one page)
    // With a break: the first of the closing rows (the Note box, the footer) that page 1
    // takes in when the print leaves page 2 out (a person with fewer than three pensions,
    // whose blocks all stand on page 1).
    int coda = 0;

    int Colonne() const { return static_cast<int>(colonne.size()); }
    void Aggiungi(double altezza, std::vector<Cella> celle, bool adatta = false) {
        righe.push_back({altezza, std::move(celle), adatta});
    }
    int UltimaRiga() const { return static_cast<int>(righe.size()); }
};

// The styles every template shares. Blue-grey office colours. Borders are named by the
// sides they draw (L, R, T, B), all of one weight and colour; an empty text leaves the
// attribute out.
struct Stile {
    const char* id;
    const char* orizzontale;  // alignment
    const char* verticale;
    const char* lati;
    int peso;
    const char* coloreBordo;
    bool times;  // Times New Roman, else Arial
    const char* dimensione;
    bool grassetto;
    const char* colore;
    const char* sfondo;
};

constexpr Stile kStili[] = {
    {"Default", "", "Bottom", "", 0, "", false, "8", false, "", ""},
    {"vuoto", "", "", "", 0, "", false, "6", false, "", ""},
    {"banda", "Center", "Center", "", 0, "", false, "13", true, "#FFFFFF", "#1F3A5F"},
    {"sottotitolo", "Center", "Center", "B", 2, "#1F3A5F", true, "8", false, "#404040", ""},
    {"sezione", "", "Center", "", 0, "", false, "8", true, "#1F3A5F", "#DCE4EE"},
    {"etichetta", "", "Top", "LRT", 1, "#7F8FA6", false, "6", false, "#4A5A70", ""},
    {"valore", "", "Center", "LRB", 1, "#7F8FA6", false, "9", true, "", ""},
    {"importo", "Right", "Center", "LRB", 1, "#7F8FA6", false, "9", true, "", ""},
    {"testata", "Center", "Center", "LRTB", 1, "#7F8FA6", false, "7", true, "#FFFFFF", "#4A6A92"},
    {"testatasx", "", "Center", "LRTB", 1, "#7F8FA6", false, "7", true, "#FFFFFF", "#4A6A92"},
    {"voce", "", "Center", "LRB", 1, "#B4BFCE", false, "6.5", false, "", ""},
    {"cifra", "Right", "Center", "RB", 1, "#B4BFCE", false, "6.5", false, "", ""},
    {"vocetot", "", "Center", "LRB", 1, "#B4BFCE", false, "6.5", true, "", "#EEF2F7"},
    {"cifratot", "Right", "Center", "RB", 1, "#B4BFCE", false, "6.5", true, "", "#EEF2F7"},
    {"nota", "", "Top", "LRTB", 1, "#7F8FA6", false, "7.5", false, "", ""},
    {"testo", "", "Top", "", 0, "", true, "9", false, "", ""},
    {"piede", "", "Center", "T", 1, "#7F8FA6", true, "7", false, "#404040", ""},
    {"pagina", "", "Center", "B", 1, "#7F8FA6", false, "9", true, "", ""},
};

std::string Stili() {
    const auto attributo = [](const char* nome, const std::string& valore) {
        return valore.empty() ? std::string() : " " + std::string(nome) + "=\"" + valore + "\"";
    };
    std::string s = " <Styles>\r\n";
    for (const Stile& st : kStili) {
        const std::string id = st.id;
        s += "  <Style ss:ID=\"" + id + "\"" + (id == "Default" ? " ss:Name=\"Normal\"" : "") + ">\r\n";
        if (*st.verticale)
            s += "   <Alignment" + attributo("ss:Horizontal", st.orizzontale) +
                 attributo("ss:Vertical", st.verticale) + "/>\r\n";
        if (*st.lati) {
            s += "   <Borders>\r\n";
            for (const char* lato : {"Left", "Right", "Top", "Bottom"}) {
                if (std::string_view(st.lati).find(lato[0]) == std::string_view::npos) continue;
                s += std::string("    <Border ss:Position=\"") + lato +
                     "\" ss:LineStyle=\"Continuous\" ss:Weight=\"" + std::to_string(st.peso) +
                     "\" ss:Color=\"" + st.coloreBordo + "\"/>\r\n";
            }
            s += "   </Borders>\r\n";
        }
        s += std::string("   <Font ss:FontName=\"") +
             (st.times ? "Times New Roman\" x:Family=\"Roman\"" : "Arial\" x:Family=\"Swiss\"") +
             " ss:Size=\"" + st.dimensione + "\"" + (st.grassetto ? " ss:Bold=\"1\"" : "") +
             attributo("ss:Color", st.colore) + "/>\r\n";
        if (*st.sfondo)
            s += std::string("   <Interior ss:Color=\"") + st.sfondo + "\" ss:Pattern=\"Solid\"/>\r\n";
        s += "  </Style>\r\n";
    }
    return s + " </Styles>\r\n";
}

std::string Xml(const Foglio& f) {
    std::string s = "<?xml version=\"1.0\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n";
    s += "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
         " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n"
         " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\r\n"
         " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n";
    s += " <DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">\r\n  <Title>" +
         f.titolo + "</Title>\r\n  <Author>Ambrix</Author>\r\n </DocumentProperties>\r\n";
    s += Stili();
    s += " <Worksheet ss:Name=\"Foglio1\">\r\n  <Table ss:ExpandedColumnCount=\"" +
         std::to_string(f.Colonne()) + "\" ss:ExpandedRowCount=\"" +
         std::to_string(f.righe.size()) + "\" x:FullColumns=\"1\" x:FullRows=\"1\">\r\n";
    char buf[64];
    for (double w : f.colonne) {
        std::snprintf(buf, sizeof buf, "%.2f", w);
        s += "   <Column ss:AutoFitWidth=\"0\" ss:Width=\"" + std::string(buf) + "\"/>\r\n";
    }
    for (const Riga& r : f.righe) {
        std::snprintf(buf, sizeof buf, "%.2f", r.altezza);
        s += std::string("   <Row ss:AutoFitHeight=\"") + (r.adatta ? "1" : "0") +
             "\" ss:Height=\"" + buf + "\">\r\n";
        int usate = 0;
        for (const Cella& c : r.celle) {
            s += "    <Cell";
            if (c.larghezza > 1) s += " ss:MergeAcross=\"" + std::to_string(c.larghezza - 1) + "\"";
            s += " ss:StyleID=\"" + c.stile + "\">";
            if (!c.testo.empty()) s += "<Data ss:Type=\"String\">" + c.testo + "</Data>";
            s += "</Cell>\r\n";
            usate += c.larghezza;
        }
        if (usate > f.Colonne()) throw std::runtime_error(f.titolo + ": riga troppo larga");
        s += "   </Row>\r\n";
    }
    s += "  </Table>\r\n  <WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">\r\n"
         "   <PageSetup>\r\n    <Layout x:Orientation=\"Portrait\"/>\r\n   </PageSetup>\r\n"
         "   <Print>\r\n    <PaperSizeIndex>9</PaperSizeIndex>\r\n   </Print>\r\n";
    if (f.interruzione > 0)
        s += "   <PageBreaks>\r\n    <RowBreaks>\r\n     <RowBreak>\r\n      <Row>" +
             std::to_string(f.interruzione) +
             "</Row>\r\n     </RowBreak>\r\n    </RowBreaks>\r\n   </PageBreaks>\r\n";
    s += "  </WorksheetOptions>\r\n </Worksheet>\r\n</Workbook>";
    return s;
}

// ---------------------------------------------------------------------------------------
// Building blocks

struct Casella {
    std::string etichetta, valore;
    int larghezza = 1;
    bool importo = false;
};

void Banda(Foglio& f, const std::string& titolo, const std::string& sottotitolo) {
    f.Aggiungi(24, {{"banda", titolo, f.Colonne()}});
    f.Aggiungi(14, {{"sottotitolo", sottotitolo, f.Colonne()}});
}
void Spazio(Foglio& f, double altezza = 5) {
    f.Aggiungi(altezza, {{"vuoto", "", f.Colonne()}});
}
void Sezione(Foglio& f, const std::string& testo) {
    Spazio(f);
    f.Aggiungi(13, {{"sezione", " " + testo, f.Colonne()}});
}
// A row of labelled boxes. A label has room for two lines; the value row for one line of
// an amount, or two (`altezza` 21) for the texts that run long. A value row that `adatta`
// grows with its texts, `altezza` being the most the page is reckoned for. A box with
// neither label nor value leaves its columns blank, without a frame.
void Caselle(Foglio& f, const std::vector<Casella>& caselle, double altezza = 15,
             bool adatta = false) {
    std::vector<Cella> sopra, sotto;
    for (const Casella& c : caselle) {
        const bool vuota = c.etichetta.empty() && c.valore.empty();
        sopra.push_back({vuota ? "vuoto" : "etichetta", c.etichetta, c.larghezza});
        sotto.push_back(
            {vuota ? "vuoto" : c.importo ? "importo" : "valore", c.valore, c.larghezza});
    }
    f.Aggiungi(14, sopra);
    f.Aggiungi(altezza, sotto, adatta);
}
// The Note box and its heading: the certificate fills both only when it has something to
// say, and an empty one takes no room (most certificates have no note).
void Note(Foglio& f, double altezza) {
    Spazio(f);
    f.Aggiungi(13, {{"sezione", "%TITOLONOTE%", f.Colonne()}}, true);
    f.Aggiungi(altezza, {{"nota", "%NOTE%", f.Colonne()}}, true);
}
void Piede(Foglio& f, const std::string& testo) {
    Spazio(f, 6);
    f.Aggiungi(20, {{"piede", testo, f.Colonne()}});
}

// Texts of one language.
struct Lingua {
    bool de;
    const char* operator()(const char* it, const char* tedesco) const { return de ? tedesco : it; }
};

// The row names of the month columns, in the order of the families.
std::vector<std::string> VociMesi(const Lingua& L) {
    return {
        L("Pensione lorda", "Bruttorente"),
        L("Indennit\xC3\xA0 integrativa speciale", "Sondererg\xC3\xA4nzungszulage"),
        L("Indennit\xC3\xA0 integrativa conglobata", "Eingebaute Sonderzulage"),
        L("Trattamenti di famiglia", "Familienzulagen"),
        L("Maggiorazione sociale", "Sozialzuschlag"),
        L("Incremento maggiorazione sociale", "Erh\xC3\xB6hung des Sozialzuschlags"),
        L("Pensione lorda complessiva", "Gesamtbruttorente"),
        L("Quota non cumulabile", "Nicht kumulierbarer Anteil"),
        L("Imponibile fiscale", "Steuerpflichtiger Betrag"),
        L("Contributo ex ONPI", "Beitrag ex ONPI"),
        L("IRPEF lorda", "Bruttosteuer IRPEF"),
        L("Detrazioni da pensione", "Absetzbetrag f\xC3\xBCr Renteneinkommen"),
        L("Detrazioni per familiari a carico", "Absetzbetrag f\xC3\xBCr Familienangeh\xC3\xB6rige"),
        L("IRPEF netta", "Nettosteuer IRPEF"),
        L("Conguaglio di gennaio", "J\xC3\xA4nnerausgleich"),
        L("Addizionale regionale", "Regionalzuschlag zur IRPEF"),
        L("Addizionale provinciale", "Landeszuschlag zur IRPEF"),
        L("Addizionale comunale (saldo)", "Gemeindezuschlag zur IRPEF (Saldo)"),
        L("Addizionale comunale (acconto)", "Gemeindezuschlag zur IRPEF (Vorauszahlung)"),
        L("Quota associativa sindacale", "Gewerkschaftsbeitrag"),
        L("Conguaglio", "Ausgleich"),
        L("Somma aggiuntiva (quattordicesima)", "Zusatzbetrag (14. Monatsrente)"),
        L("Pensione netta", "Nettorente"),
        L("Pensione netta in lire", "Nettorente in Lire"),
    };
}

// The month table of pension n: a head row and 24 rows; the totals stand out.
void TabellaMesi(Foglio& f, const Lingua& L, int n, double altezza) {
    std::vector<Cella> testa = {{"testatasx", L(" Voce", " Posten")}};
    for (int e : kEtichetteMesi) testa.push_back({"testata", SegnapostoNomeMese(n, e)});
    f.Aggiungi(altezza + 1.5, testa);
    const std::vector<std::string> voci = VociMesi(L);
    const std::vector<std::string>& famiglie = FamiglieMesi();
    for (size_t i = 0; i < famiglie.size(); ++i) {
        const bool totale = famiglie[i] == "PENSIONELORDACOMPLESSIVA" ||
                            famiglie[i] == "IRPEF" || famiglie[i] == "PENSIONENETTA";
        std::vector<Cella> riga = {{totale ? "vocetot" : "voce", " " + voci[i]}};
        for (int e : kEtichetteMesi)
            riga.push_back({totale ? "cifratot" : "cifra", SegnapostoFamiglia(famiglie[i], n, e)});
        f.Aggiungi(altezza, riga);
    }
}

const std::vector<double> kSeiColonne = {150, 77.7, 77.7, 77.7, 77.7, 77.7};

// The height of n lines of the value boxes' 9 pt text as the renderer fits a row to them:
// a 10 pt line step and a quarter of a line below the last.
constexpr double RigheNome(int n) {
    return 10.0 * n + 2.5;
}

// `righeNomi`: the lines of surname and of first names the page is reckoned for. The boxes
// grow with the names, as long as they are: the archive puts no limit on them.
void Persona(Foglio& f, const Lingua& L, bool nucleo = false, int righeNomi = 4) {
    Sezione(f, L("Dati del pensionato", "Angaben zur Person"));
    // A surname of 40 letters, of which 28 without a blank (UNTERHOLZNER-SCHWARZENBERGER),
    // and first names of 40 letters take two lines; a municipality's name of the list.
    Caselle(f,
            {{L("Cognome", "Nachname"), "%COGNOME%", 2},
             {L("Nome", "Vorname"), "%NOME%", 2},
             {L("Codice fiscale", "Steuernummer"), "%CODICEFISCALE%", 2}},
            RigheNome(righeNomi), true);
    Caselle(f, {{L("Comune di residenza", "Wohnsitzgemeinde"), "%COMUNE%", 3},
                {L("Codice del comune", "Gemeindekennziffer"), "%COMUNEID%", 1},
                {L("Provincia", "Provinz"), "%PROVINCIA%", 1},
                {L("Sesso", "Geschlecht"), "%SESSO%", 1}},
            21);
    if (nucleo)
        Caselle(f, {{L("Nucleo familiare", "Familienangeh\xC3\xB6rige zu Lasten"), "%NUCLEOFAMILIARE%", 6}});
}

// The year's figures of a pension certificate, one row of boxes.
void TotaliAnno(Foglio& f, const Lingua& L) {
    Caselle(f, {{L("Aumento mensile per perequazione", "Monatliche Erh\xC3\xB6hung durch Anpassung"),
                 "%AUMENTOCOSTOVITAMENSILE%", 1, true},
                {L("Conguaglio di gennaio, annuo (\xE2\x82\xAC)", "J\xC3\xA4nnerausgleich, j\xC3\xA4hrlich (\xE2\x82\xAC)"),
                 "%CONGUAGLIO01ANNUALE%", 1, true},
                {L("Detrazioni da pensione, anno", "Absetzbetrag Rente (Jahr)"),
                 "%DETRAZIONIPENSIONE%", 1, true},
                {L("Detrazioni familiari, anno", "Absetzbetrag Familie (Jahr)"),
                 "%DETRAZIONIFAMILIARI%", 1, true},
                {L("IRPEF netta, anno", "Nettosteuer IRPEF (Jahr)"), "%IRPEFNETTA%", 2, true}});
}

// ---------------------------------------------------------------------------------------
// The templates

Foglio Zelvo(const Lingua& L) {
    Foglio f;
    f.titolo = L("Certificato di pensione", "Rentenbescheinigung");
    f.colonne = kSeiColonne;
    Banda(f, "%CERTIFICATO% - " + std::string(L("anno", "Jahr")) + " %ANNO%",
          L("Prospetto di controllo della pensione, elaborato sui dati dell'ente previdenziale",
            "Kontrollaufstellung der Rente, erstellt nach den Angaben des Rententr\xC3\xA4gers"));
    Persona(f, L);
    Sezione(f, L("Dati della pensione", "Angaben zur Rente"));
    // The family text runs to two lines.
    Caselle(f, {{L("Categoria", "Kategorie"), "%CATEGORIA_P1%", 1},
                {L("Numero di pensione", "Rentennummer"), "%NUMERO_P1%", 1},
                {L("Decorrenza", "Rentenbeginn"), "%DECORRENZA_P1%", 1},
                {L("Nucleo familiare", "Familienangeh\xC3\xB6rige zu Lasten"), "%NUCLEOFAMILIARE%", 3}},
            21);
    TotaliAnno(f, L);
    Sezione(f, L("Dettaglio mensile della pensione", "Monatliche Aufstellung der Rente"));
    TabellaMesi(f, L, 1, 10.5);
    Note(f, 100);
    Piede(f, L("Prospetto informativo elaborato dall'ufficio: non sostituisce il certificato "
               "di pensione dell'ente. Importi in euro.",
               "Informative Aufstellung des B\xC3\xBCros: Sie ersetzt die Rentenbescheinigung "
               "des Rententr\xC3\xA4gers nicht. Betr\xC3\xA4ge in Euro."));
    return f;
}

Foglio ZelvoPiu(const Lingua& L) {
    Foglio f;
    f.titolo = L("Certificato di pi\xC3\xB9 pensioni", "Bescheinigung mehrerer Renten");
    f.colonne = kSeiColonne;
    Banda(f, "%CERTIFICATO%",
          L("Prospetto di controllo delle pensioni, elaborato sui dati degli enti previdenziali",
            "Kontrollaufstellung der Renten, erstellt nach den Angaben der Rententr\xC3\xA4ger"));
    // Page 1 with two pensions and the closing rows has room for names of two lines.
    Persona(f, L, true, 2);
    Sezione(f, L("Totale delle pensioni", "Summe der Renten"));
    TotaliAnno(f, L);
    for (int n = 1; n <= 3; ++n) {
        const std::string p = std::to_string(n);
        // Page 2 is headed by the pensioner's name, as page 1 by the person's boxes: on as
        // many lines as the name takes, one for most.
        if (n == 3) f.Aggiungi(RigheNome(4), {{"pagina", " %COGNOME% %NOME%", f.Colonne()}}, true);
        Spazio(f, n == 3 ? 4 : 5);
        f.Aggiungi(13, {{"sezione", " " + std::string(L("Pensione ", "Rente ")) + p + " - " +
                                        L("anno", "Jahr") + " %ANNO%"},
                        {"sezione", std::string(L("Categoria ", "Kategorie ")) + "%CATEGORIA_P" + p + "%", 2},
                        {"sezione", std::string(L("N. ", "Nr. ")) + "%NUMERO_P" + p + "%", 2},
                        {"sezione", std::string(L("dal ", "ab ")) + "%DECORRENZA_P" + p + "%"}});
        // Rows low enough that pensions 1 and 2 with the closing rows fill no more than
        // one A4 page, as the print of two pensions has them.
        TabellaMesi(f, L, n, 7.8);
        if (n == 2) {
            // Page 2 starts one row height below the band: a thin row ends page 1.
            Spazio(f, 4);
            f.interruzione = f.UltimaRiga();
        }
    }
    f.coda = f.UltimaRiga();
    // The Note box says only which figures were counted as 0: a line, two at most.
    Note(f, 20);
    Piede(f, L("Prospetto informativo elaborato dall'ufficio: non sostituisce i certificati "
               "di pensione degli enti. Importi in euro.",
               "Informative Aufstellung des B\xC3\xBCros: Sie ersetzt die Rentenbescheinigungen "
               "der Rententr\xC3\xA4ger nicht. Betr\xC3\xA4ge in Euro."));
    return f;
}

// The CUD rows: label and placeholder name (without "%" and suffix).
struct VoceCud {
    std::string etichetta;
    const char* nome;
};

std::vector<VoceCud> VociCud(const Lingua& L, int anno) {
    const std::string prec = std::to_string(anno - 1), cor = std::to_string(anno);
    auto t = [&](const char* it, const char* de, const std::string& y = "") {
        return std::string(L(it, de)) + y;
    };
    return {
        {t("Giorni di pensione nel ", "Rententage im Jahr ", prec), "GIORNIPENSIONE"},
        {t("Redditi di pensione ", "Renteneink\xC3\xBC" "nfte ", prec), "PENSIONEANNUAPRECEDENTE"},
        {t("Imposta lorda ", "Bruttosteuer ", prec), "IMPOSTALORDAPRECEDENTE"},
        {t("Detrazioni per redditi di pensione", "Absetzbetrag f\xC3\xBCr Renteneink\xC3\xBC" "nfte"),
         "DETRAZIONEPENSIONEPRECEDENTE"},
        {t("Detrazioni per familiari a carico", "Absetzbetr\xC3\xA4ge f\xC3\xBCr Familienangeh\xC3\xB6rige"),
         "DETRAZIONEFAMILIARIPRECEDENTE"},
        {t("Totale detrazioni", "Absetzbetr\xC3\xA4ge insgesamt"), "DETRAZIONETOTALEPRECEDENTE"},
        {t("Ritenute IRPEF ", "Einbehaltene IRPEF ", prec), "IMPOSTANETTAANNUAPRECEDENTE"},
        {t("Addizionale regionale trattenuta nel ", "Regionalzuschlag zur IRPEF, einbehalten ",
           cor),
         "ADDIZIONALEREGIONALE"},
        {t("Addizionale comunale: acconto ", "Gemeindezuschlag zur IRPEF: Vorauszahlung ", prec),
         "ADDIZIONALECOMUNALEANTICIPO"},
        {t("Addizionale comunale: saldo ", "Gemeindezuschlag zur IRPEF: Saldo ", prec),
         "ADDIZIONALECOMUNALE"},
        {t("Addizionale comunale: acconto ", "Gemeindezuschlag zur IRPEF: Vorauszahlung ", cor),
         "ADDIZIONALECOMUNALEACCONTO"},
        {t("Arretrati di anni precedenti", "Nachzahlungen aus Vorjahren"), "TOTALEARRETRATIPRECEDENTE"},
        {t("Ritenute sugli arretrati (23%)", "Einbehalt auf Nachzahlungen (23%)"),
         "TOTALERITENUTEPRECEDENTE"},
    };
}

std::string TitoloCud(const Lingua& L, int anno) {
    return "CUD " + std::to_string(anno) + " - " +
           L("Certificazione dei redditi di pensione ", "Bescheinigung der Renteneink\xC3\xBC" "nfte ") +
           std::to_string(anno - 1);
}

std::string PiedeCud(const Lingua& L) {
    return L("Riepilogo ricostruito dal calcolo della pensione a cura dell'ufficio: non "
             "sostituisce il CUD rilasciato dall'ente previdenziale. Importi in euro.",
             "Vom B\xC3\xBCro aus der Rentenberechnung erstellte Zusammenfassung: Sie ersetzt "
             "die CUD-Bescheinigung des Rententr\xC3\xA4gers nicht. Betr\xC3\xA4ge in Euro.");
}

Foglio Cud(const Lingua& L, int anno) {
    Foglio f;
    f.titolo = "CUD " + std::to_string(anno);
    f.colonne = kSeiColonne;
    Banda(f, TitoloCud(L, anno),
          L("Dati fiscali della pensione secondo lo schema della certificazione unica",
            "Steuerdaten der Rente nach dem Schema der einheitlichen Bescheinigung"));
    Persona(f, L);
    const std::vector<VoceCud> v = VociCud(L, anno);
    auto c = [&](size_t i, int larghezza, bool importo = true) {
        return Casella{v[i].etichetta, std::string("%") + v[i].nome + "%", larghezza, importo};
    };
    Sezione(f, std::string(L("Redditi di pensione dell'anno ", "Renteneink\xC3\xBC" "nfte des Jahres ")) +
                   std::to_string(anno - 1));
    Caselle(f, {c(0, 1, false), c(1, 2), c(2, 1), c(6, 2)});
    Caselle(f, {c(3, 2), c(4, 2), c(5, 2)});
    Sezione(f, L("Addizionali all'IRPEF", "Zuschl\xC3\xA4ge zur IRPEF"));
    Caselle(f, {c(7, 2), c(8, 2), c(9, 2)});
    Caselle(f, {c(10, 2), {"", "", 4}});
    Sezione(f, L("Arretrati", "Nachzahlungen"));
    Caselle(f, {c(11, 2), c(12, 2), {"", "", 2}});
    Note(f, 40);
    Piede(f, PiedeCud(L));
    return f;
}

Foglio CudPiu(const Lingua& L, int anno) {
    Foglio f;
    f.titolo = "CUD " + std::to_string(anno);
    // The pensions' columns are six narrow ones, two to a pension: the print gives a
    // person with fewer pensions the same width in three or six (TogliColonnePensioni).
    f.colonne = {150, 64.75, 64.75, 64.75, 64.75, 64.75, 64.75};
    Banda(f, TitoloCud(L, anno),
          L("Dati fiscali delle pensioni secondo lo schema della certificazione unica",
            "Steuerdaten der Renten nach dem Schema der einheitlichen Bescheinigung"));
    Sezione(f, L("Dati del pensionato", "Angaben zur Person"));
    Caselle(f, {{L("Cognome", "Nachname"), "%COGNOME%", 3}, {L("Nome", "Vorname"), "%NOME%", 4}},
            RigheNome(4), true);
    Caselle(f,
            {{L("Comune di residenza", "Wohnsitzgemeinde"), "%COMUNE%", 3},
             {L("Codice del comune", "Gemeindekennziffer"), "%COMUNEID%", 2},
             {L("Provincia", "Provinz"), "%PROVINCIA%", 2}},
            21);
    Caselle(f, {{L("Codice fiscale", "Steuernummer"), "%CODICEFISCALE%", 3},
                {L("Sesso", "Geschlecht"), "%SESSO%", 4}});
    Sezione(f, std::string(L("Redditi e ritenute per pensione, anno ",
                             "Eink\xC3\xBC" "nfte und Einbehalte je Rente, Jahr ")) +
                   std::to_string(anno - 1));
    f.Aggiungi(13, {{"testatasx", L(" Voce", " Posten")},
                    {"testata", L("Pensione 1", "Rente 1"), 2},
                    {"testata", L("Pensione 2", "Rente 2"), 2},
                    {"testata", L("Pensione 3", "Rente 3"), 2}});
    for (const VoceCud& voce : VociCud(L, anno)) {
        const bool totale = std::string(voce.nome) == "DETRAZIONETOTALEPRECEDENTE" ||
                            std::string(voce.nome) == "IMPOSTANETTAANNUAPRECEDENTE";
        std::vector<Cella> riga = {{totale ? "vocetot" : "voce", " " + voce.etichetta}};
        for (int n = 1; n <= 3; ++n)
            riga.push_back({totale ? "cifratot" : "cifra",
                            std::string("%") + voce.nome + std::to_string(n) + "%", 2});
        f.Aggiungi(14, riga);
    }
    Note(f, 40);
    Piede(f, PiedeCud(L));
    return f;
}

Foglio Informativa() {
    Foglio f;
    f.titolo = "Informativa";
    f.colonne = {538.5};
    Banda(f, "Informativa sul trattamento dei dati personali",
          "ai sensi dell'articolo 13 del decreto legislativo 30 giugno 2003, n. 196");
    Spazio(f, 10);
    const char* const paragrafi[] = {
        "Gentile pensionata, gentile pensionato,",
        "i dati personali che ci ha fornito (dati anagrafici, codice fiscale, residenza, "
        "situazione familiare e importi delle pensioni) sono trattati dal nostro ufficio "
        "al solo scopo di verificare il calcolo della Sua pensione, di prepararne i "
        "prospetti di controllo e di assisterLa nei rapporti con gli enti previdenziali.",
        "Il trattamento avviene con strumenti informatici e su carta, da parte di personale "
        "incaricato e tenuto al segreto, con misure che proteggono i dati da accessi non "
        "autorizzati, perdita o distruzione. I dati sono conservati nell'archivio dell'ufficio "
        "per il tempo necessario all'assistenza e non sono diffusi.",
        "Il conferimento dei dati non \xC3\xA8 obbligatorio, ma senza di essi non \xC3\xA8 "
        "possibile eseguire la verifica richiesta. I dati possono essere comunicati agli enti "
        "previdenziali e all'amministrazione finanziaria solo per le pratiche che Lei ci affida.",
        "Lei pu\xC3\xB2 in ogni momento chiedere di conoscere i dati che La riguardano, di "
        "farli aggiornare, rettificare o cancellare e opporsi al loro trattamento (articolo 7 "
        "del decreto), rivolgendosi all'ufficio indicato in alto, titolare del trattamento.",
    };
    for (const char* p : paragrafi) f.Aggiungi(p[0] == 'G' ? 18 : 40, {{"testo", p, 1}});
    Spazio(f, 12);
    f.Aggiungi(13, {{"sezione", " Dichiarazione di consenso", 1}});
    f.Aggiungi(46, {{"testo",
                     "Il/La sottoscritto/a %COGNOMENOME% dichiara di aver ricevuto l'informativa "
                     "e acconsente al trattamento dei propri dati personali per le finalit\xC3\xA0 "
                     "sopra indicate.",
                     1}});
    Caselle(f, {{"Data e ora", "%DATAORA%", 1}});
    Spazio(f, 24);
    f.Aggiungi(16, {{"testo", "Firma ______________________________________", 1}});
    Piede(f, "Copia per l'interessato.");
    return f;
}

// The renderer sizes the page to the table: band (3 cm) + rows + a 1 cm border all round;
// with a page break, band + the taller page's rows, where page 2 starts with the height of
// page 1's last row. A sheet gets a last empty row that brings its rows (page 2's rows with
// a break) to 700.16 pt (24.7 cm), so that the page is an A4 sheet and prints on one the
// right way up, its text at the top.
void RiempiA4(Foglio& f) {
    constexpr double kRigheA4 = 700.16;
    double prima = 0, righe = 0;
    for (int i = 0; i < f.UltimaRiga(); ++i) {
        // As written.
        const double h = std::round(f.righe[static_cast<size_t>(i)].altezza * 100) / 100;
        if (i < f.interruzione) prima += h;
        if (i + 1 >= f.interruzione) righe += h;
    }
    const double resto = std::round((kRigheA4 - righe) * 100) / 100;
    if (resto < 0 || prima > kRigheA4)
        throw std::runtime_error(f.titolo + ": il foglio supera una pagina A4");
    // With fewer than three pensions the print drops page 2, and page 1 takes in the
    // closing rows: they must fit on it too.
    if (f.interruzione > 0 && f.coda > 0) {
        double unica = prima;
        // The print takes out the thin empty row that ended page 1 with the page.
        const Riga& fine = f.righe[static_cast<size_t>(f.interruzione - 1)];
        if (std::all_of(fine.celle.begin(), fine.celle.end(),
                        [](const Cella& c) { return c.testo.empty(); }))
            unica -= std::round(fine.altezza * 100) / 100;
        for (int i = f.coda; i < f.UltimaRiga(); ++i)
            unica += std::round(f.righe[static_cast<size_t>(i)].altezza * 100) / 100;
        if (unica > kRigheA4)
            throw std::runtime_error(f.titolo +
                                     ": senza la pagina 2 il foglio supera una pagina A4");
    }
    if (resto > 0) f.Aggiungi(resto, {{"vuoto", "", f.Colonne()}});
}

void Scrivi(const fs::path& file, Foglio f) {
    RiempiA4(f);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << Xml(f);
    if (!out) throw std::runtime_error("Impossibile scrivere " + file.string());
    std::cout << file.string() << "\n";
}

}  // namespace

void GeneraModelli(const fs::path& dati) {
    const fs::path t = dati / "templates";
    for (bool de : {false, true}) {
        const Lingua L{de};
        const std::string suff = de ? "Tedesco" : "";
        Scrivi(t / "2013" / ("ZELVO" + suff + ".xml"), Zelvo(L));
        Scrivi(t / "2013" / ("ZELVOa" + suff + ".xml"), ZelvoPiu(L));
        for (int anno : {2013, 2014}) {
            Scrivi(t / std::to_string(anno) / ("CUD" + suff + ".xml"), Cud(L, anno));
            Scrivi(t / std::to_string(anno) / ("CUDa" + suff + ".xml"), CudPiu(L, anno));
        }
    }
    Scrivi(t / "Informativa.xml", Informativa());
}

}  // namespace ambrix

#ifndef AMBRIX_GENMODELLI_LIBRERIA
int main(int argc, char** argv) {
    try {
        ambrix::GeneraModelli(argc > 1 ? fs::path(argv[1]) : fs::path(AMBRIX_DATA_DIR));
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
#endif
