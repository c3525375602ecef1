/*
 * Builds the stored reference documents: a worksheet from the database build gets its table rows
 * generated from queries and its row count filled in, then is rendered to PDF bytes.
 * RigheDocumento picks a row builder by document key. DocumentoCompleto puts those rows where
 * "<!--RIGHE-->" stands and writes the count of every "<Row" into "%RIGHETOTALI%".
 * RenderDocumentoArchiviato renders that text to a temporary file and reads it back.
 * SenzaIntestazione wraps the real writer so that text and images drawn inside a form object are
 * dropped and no bitmap is ever registered.
 */
#include "render/documenti.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>

#include "core/valuta.h"
#include "render/stampa.h"
#include "render/xml.h"

namespace ambrix {

namespace fs = std::filesystem;

namespace {

// One string cell. A nonzero unisci adds ss:MergeAcross, so the cell spans that many extra
// columns: unisci 2 covers three columns. The text is escaped; the style id goes in as given.
std::string Cella(const std::string& testo, const char* stile, int unisci = 0) {
    return "    <Cell" +
           (unisci ? " ss:MergeAcross=\"" + std::to_string(unisci) + "\"" : std::string()) +
           " ss:StyleID=\"" + stile + "\"><Data ss:Type=\"String\">" + XMLEscape(testo) +
           "</Data></Cell>\n";
}

// AutoFitHeight is off, so every row keeps the height given (16 unless stated).
std::string Riga(const std::string& celle, int altezza = 16) {
    return "   <Row ss:AutoFitHeight=\"0\" ss:Height=\"" + std::to_string(altezza) + "\">\n" +
           celle + "   </Row>\n";
}

// "1,23 %"
std::string Percento(double v) {
    // The value is not scaled: 1.23 prints as the amount format of 1.23 followed by " %".
    std::string t = FormatoImporto(v);
    return t + " %";
}

// The regional surtax of the 2012 incomes: the brackets of the withholding table 2013,
// region by region; a region without a known rate says so.
std::string RigheAddReg(db::Connection& c) {
    db::Rows r = c.Query(
        "SELECT Regione, Fascia, Marginale FROM Tabella_Correttivi2013 ORDER BY Regione, Fascia");
    // The regions come from the province table, so a region with no brackets still gets a row of
    // its own.
    db::Rows regioni = c.Query("SELECT DISTINCT Regione FROM Tabella_Province ORDER BY Regione");
    std::set<std::string> note;
    std::string out;
    for (const auto& reg : regioni.rows) {
        const std::string nome = reg[0].ToText();
        std::vector<const std::vector<db::Value>*> fasce;
        // The brackets keep the query's order by Fascia, so fasce runs from the lowest start
        // upward.
        for (const auto& f : r.rows)
            if (f[0].ToText() == nome) fasce.push_back(&f);
        if (fasce.empty()) {
            // Merging two extra columns makes the note fill the from, to and rate columns, keeping
            // four columns like a bracket row.
            out += Riga(Cella(nome, "regione") + Cella("aliquota non nota", "nota", 2));
            continue;
        }
        for (size_t i = 0; i < fasce.size(); ++i) {
            const auto& f = *fasce[i];
            // A bracket holds the incomes above its start, up to the next one's start
            // included, as the calculation picks it.
            const std::string da = (i == 0 ? "da " : "oltre ") + FormatoEuro(f[1].ToDouble());
            // Only the last bracket has no upper end. With brackets starting at 0 and 15000: "da
            // 0" "fino a 15000", then "oltre 15000" with an empty cell.
            const std::string a =
                i + 1 < fasce.size() ? "fino a " + FormatoEuro((*fasce[i + 1])[1].ToDouble()) : "";
            // A null rate prints as "non nota", never as 0 %.
            const std::string aliquota =
                f[2].IsNull() ? "non nota" : Percento(f[2].ToDouble());
            // The region's name appears only on its first bracket row.
            out += Riga(Cella(i == 0 ? nome : "", "regione") + Cella(da, "importo") +
                        Cella(a, "importo") + Cella(aliquota, "numero"));
        }
    }
    return out;
}

// The fourteenth payment of 2013: the amount by years of contributions, employees and
// self-employed, and the income limit.
std::string RigheQuattordicesima(db::Connection& c) {
    db::Rows r = c.Query(
        "SELECT Tipo, Fascia, Importo, Costante FROM T_SOMMA_AGGIUNTIVA WHERE Anno = 2013 "
        "ORDER BY Tipo DESC, Fascia");
    std::string out;
    // The fixed order puts employees first whatever the query's order; a Tipo other than these two
    // is never listed.
    for (const char* tipo : {"Dipendente", "Autonomo"}) {
        std::vector<const std::vector<db::Value>*> fasce;
        for (const auto& f : r.rows)
            if (f[0].ToText() == tipo) fasce.push_back(&f);
        for (size_t i = 0; i < fasce.size(); ++i) {
            const auto& f = *fasce[i];
            const long da = static_cast<long>(f[1].ToInt());
            // With brackets starting at 0, 15 and 18 years: "fino a 15 anni", "oltre 15 e fino a
            // 18 anni", "oltre 18 anni".
            std::string anni =
                i + 1 < fasce.size()
                    ? (da == 0 ? "fino a " : "oltre " + std::to_string(da) + " e fino a ") +
                          std::to_string((*fasce[i + 1])[1].ToInt()) + " anni"
                    : "oltre " + std::to_string(da) + " anni";
            out += Riga(Cella(i == 0 ? (std::string(tipo) == "Dipendente" ? "Lavoratori dipendenti"
                                                                          : "Lavoratori autonomi")
                                     : "",
                              "regione") +
                        Cella(anni, "importo", 1) + Cella(FormatoEuro(f[2].ToDouble()), "numero"));
        }
    }
    // The income limit is read from the Costante of the first 2013 row. With no 2013 rows the row
    // is left out.
    if (!r.rows.empty())
        out += Riga(
            Cella("Limite di reddito 2013 (1,5 volte il trattamento minimo annuo)", "regione", 2) +
                Cella(FormatoEuro(r.rows[0][3].ToDouble()), "numero"),
            18);
    return out;
}

// Only the first occurrence is replaced; a missing marker leaves the text unchanged.
void Sostituisci(std::string& testo, const std::string& cosa, const std::string& con) {
    if (auto p = testo.find(cosa); p != std::string::npos) testo.replace(p, cosa.size(), con);
}

// The office's header band reads the program's settings; a document stored for every
// office leaves it out by drawing into an empty band object.
class SenzaIntestazione : public RenderWriter {
public:
    explicit SenzaIntestazione(std::unique_ptr<RenderWriter> w) : w_(std::move(w)) {}
    void Title(const std::string& v) override { w_->Title(v); }
    void Author(const std::string& v) override { w_->Author(v); }
    void Application(const std::string& v) override { w_->Application(v); }
    void ScaleMode(std::int32_t v) override { w_->ScaleMode(v); }
    void Border(float v) override { w_->Border(v); }
    float Border() override { return w_->Border(); }
    void PaperSize(std::int32_t v) override { w_->PaperSize(v); }
    void PaperWidth(float v) override { w_->PaperWidth(v); }
    void PaperHeight(float v) override { w_->PaperHeight(v); }
    float PaperHeight() override { return w_->PaperHeight(); }
    void Margin(float v) override { w_->Margin(v); }
    void Orientation(std::int32_t v) override { w_->Orientation(v); }
    void InitPDFFile(const std::filesystem::path& p) override { w_->InitPDFFile(p); }
    void LoadFont(const std::string& n, const std::string& b, std::int32_t o) override {
        w_->LoadFont(n, b, o);
    }
    // No image is registered, so a band logo cannot be loaded or drawn.
    bool LoadImgFromBMPFile(const std::string&, const std::filesystem::path&,
                            std::int32_t) override {
        return false;
    }
    // Everything drawn between StartObject and EndObject is swallowed, so the band object is still
    // registered but stays empty, while page content passes through.
    void StartObject(const std::string& n, std::int32_t o) override {
        inBand_ = true;
        w_->StartObject(n, o);
    }
    void EndObject() override {
        inBand_ = false;
        w_->EndObject();
    }
    int BeginPage() override { return w_->BeginPage(); }
    void EndPage() override { w_->EndPage(); }
    void ClosePDFFile() override { w_->ClosePDFFile(); }
    void DrawTextBox(float x, float y, double h, double w, std::int32_t bu, std::int32_t bd,
                     std::int32_t bs, std::int32_t bx, std::int32_t cu, std::int32_t cd,
                     std::int32_t cs, std::int32_t cx, std::int32_t back, const std::string& t,
                     const std::string& f, float size, std::int32_t color, std::int32_t ao,
                     std::int32_t av, std::int32_t rot) override {
        if (inBand_) return;
        w_->DrawTextBox(x, y, h, w, bu, bd, bs, bx, cu, cd, cs, cx, back, t, f, size, color, ao, av,
                        rot);
    }
    void DrawImg(const std::string& n, float x, float y, float w, float h) override {
        if (!inBand_) w_->DrawImg(n, x, y, w, h);
    }
    float Height(const std::string& p, const std::string& f, float s) override {
        return w_->Height(p, f, s);
    }

private:
    std::unique_ptr<RenderWriter> w_;
    // True from StartObject until the next EndObject.
    bool inBand_ = false;
};

}  // namespace

// An unknown key gives no rows, so its marker is simply removed.
std::string RigheDocumento(const std::string& chiave, db::Connection& c) {
    if (chiave == "AddReg2012") return RigheAddReg(c);
    if (chiave == "14Mensilita2013") return RigheQuattordicesima(c);
    return {};
}

std::string DocumentoCompleto(const std::string& chiave, const std::string& foglio,
                              db::Connection& c) {
    std::string testo = foglio;
    Sostituisci(testo, "<!--RIGHE-->", RigheDocumento(chiave, c));
    std::size_t righe = 0;
    // Counting runs after the rows are put in, so it covers the template's own rows and the
    // generated ones: 3 fixed rows and 5 generated give 8.
    for (std::size_t p = testo.find("<Row"); p != std::string::npos; p = testo.find("<Row", p + 4))
        ++righe;
    Sostituisci(testo, "%RIGHETOTALI%", std::to_string(righe));
    return testo;
}

std::string RenderDocumentoArchiviato(const std::string& chiave, const std::string& foglio,
                                      db::Connection& c) {
    const std::string testo = DocumentoCompleto(chiave, foglio, c);
    // mkstemp replaces the XXXXXX with a unique name and creates the file. It is closed at once
    // because the writer opens it by path.
    std::string modello = (fs::temp_directory_path() / "ambrix-documento-XXXXXX").string();
    const int fd = ::mkstemp(modello.data());
    if (fd < 0) throw PrintError("Impossibile creare un file temporaneo");
    ::close(fd);
    const fs::path file = modello;
    std::string pdf;
    try {
        XMLDOC documento;
        documento.loadXML(testo);
        auto writer = std::make_unique<SenzaIntestazione>(NewRenderWriter());
        {
            mStampa stampa(writer.get());
            stampa.WithoutBand();
            stampa.CreatePDF(documento, file);
        }
        writer.reset();
        std::ifstream in(file, std::ios::binary);
        pdf.assign(std::istreambuf_iterator<char>(in), {});
    } catch (...) {
        std::error_code ec;
        fs::remove(file, ec);
        throw;
    }
    std::error_code ec;
    fs::remove(file, ec);
    return pdf;
}

}  // namespace ambrix
