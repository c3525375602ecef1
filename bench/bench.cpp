// ambrix-bench: measures the program's slow paths side by side with a peer doing the same
// work, and prints the median time of each and their ratio. Run by `make bench` on a
// Release build; the inputs (a certificate workbook, a 100,000-person archive, a program
// folder built from data/) are generated here, in a temporary folder removed at the end.
//
// On a shared machine single timings are noisy: every figure is the median of many runs,
// and the ratios are the figures to compare.

#include <fcntl.h>
#include <hpdf.h>
#include <spawn.h>
#include <sqlcipher/sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/input.h"
#include "core/interazione.h"
#include "core/servizi.h"
#include "db/build.h"
#include "db/password.h"
#include "db/recordset.h"
#include "engine/calcolo_annullato.h"
#include "pdf/kestrel_pdf.h"
#include "render/stampa.h"
#include "render/xml.h"
#include "years/pensione_2014.h"

// The process environment, copied into each child's environment by CpuDelProcesso.
extern char** environ;

namespace ambrix::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------- timing

// Median milliseconds of body over runs of at least minRuns and about budget seconds;
// setup runs before each body, untimed.
double Median(const std::function<void()>& body, const std::function<void()>& setup = {},
              int minRuns = 15, double budget = 1.0) {
    // Holds one millisecond figure per timed run. setup also runs once before the warm-up, so that
    // call sees the same state as the timed ones.
    std::vector<double> t;
    if (setup) setup();
    // The warm-up result is not recorded.
    body();  // warm-up
    const auto start = Clock::now();
    // Runs at least minRuns times, even past the budget, then keeps going while under budget
    // seconds and under 2000 samples. The budget is counted from after the warm-up and includes
    // setup time. Example: minRuns 15, budget 1 s and a 10 ms body give about 100 samples.
    while (static_cast<int>(t.size()) < minRuns ||
           (std::chrono::duration<double>(Clock::now() - start).count() < budget &&
            t.size() < 2000)) {
        if (setup) setup();
        const auto a = Clock::now();
        body();
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
    }
    // A partial sort is enough for the median. With an even count it takes the upper middle: 16
    // samples give index 8, the ninth smallest.
    std::nth_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2), t.end());
    return t[t.size() / 2];
}

// Prints one aligned line. The ratio is ours divided by peer and is printed only when a peer
// figure exists. `met` is decided by the caller.
void Row(const std::string& measure, double ours, std::optional<double> peer,
         const std::string& goal, bool met) {
    // snprintf cuts a line longer than the 512-byte buffer instead of overrunning it.
    char buf[512];
    std::string peerText = peer ? std::to_string(*peer) : "-";
    if (peer) {
        std::snprintf(buf, sizeof buf, "%-58s %10.3f ms  peer %9.3f ms  ratio %6.2f  goal %-22s %s\n",
                      measure.c_str(), ours, *peer, ours / *peer, goal.c_str(),
                      met ? "ok" : "NOT MET");
    } else {
        std::snprintf(buf, sizeof buf, "%-58s %10.3f ms  %-32s goal %-22s %s\n",
                      measure.c_str(), ours, "", goal.c_str(), met ? "ok" : "NOT MET");
    }
    std::cout << buf << std::flush;
}

// ---------------------------------------------------------------- the calculation

class Silenzioso : public UserInteraction {
public:
    // Every yes/no prompt is answered No and every other prompt Ok. Amount returns no value, so no
    // amount is ever supplied.
    int Message(const std::string&, int buttons, const std::string&) override {
        return buttons == kBottoniSiNo ? kRispostaNo : kRispostaOk;
    }
    std::optional<double> Amount(const std::string&, const std::string&, double, double) override {
        return std::nullopt;
    }
};

// One pension's input: type, gross amount, start date and the two optional amounts that default to
// 0.
struct Pensione {
    int tipo;
    double lordo;
    Data decorrenza;
    double iis = 0, iisConglobata = 0;
};

// Pensions are numbered from 1 in vector order. TipoCalcolo is 1 when there is more than one
// pension, otherwise 0. Every pension is marked as union-registered.
clsInput Input(const char* comune, const std::vector<Pensione>& pensioni) {
    clsInput in;
    in.SetTipoCalcolo(pensioni.size() > 1 ? 1 : 0);
    in.SetComuneID(comune);
    int n = 1;
    for (const Pensione& d : pensioni) {
        in.SetTipoPensione(n, d.tipo);
        in.SetPensione(n, d.lordo);
        in.SetIndIntSpe(n, d.iis);
        in.SetIndIntSpeCon(n, d.iisConglobata);
        in.SetIscrizioneSindacale(n, true);
        in.SetDataDecorrenza(n, d.decorrenza);
        ++n;
    }
    return in;
}

// The 2013 calculation with its chain, then the 2014 object on top of it, as the CUD print.
double Calcola(const clsInput& input) {
    // Held in a shared_ptr because the same object is handed to the 2014 calculation through
    // clsAnnoPrecedente.
    auto a2013 = std::make_shared<clsPensione2013>();
    a2013->Fill(input, CreaData(2013, 12, 31));
    a2013->CalcolaPensione2013();
    clsPensione2014 a2014;
    a2014.Fill(input, CreaData(2014, 12, 31));
    // For each pension n, the 2013 value at indices (n,1,1,2) is copied into the same slot of the
    // 2014 object. This happens after Fill and before the link and CalcolaPensione2014.
    for (int n = 1; n <= a2014.NumeroPensioni(); ++n)
        a2014.Pensione(n, 1, 1, 2, a2013->Pensione(n, 1, 1, 2));
    a2014.clsAnnoPrecedente(a2013);
    a2014.CalcolaPensione2014();
    // Returns the first pension's value at indices (2,1,2). The caller adds it into sink.
    return a2014.Pensione(1, 2, 1, 2);
}

void BenchCalcolo() {
    // Two inputs of different size: one pension, and three pensions where only the second carries
    // the two extra amounts (50 and 10).
    const clsInput una = Input("D969", {{1, 1000, CreaData(2005, 3, 1)}});
    const clsInput tre = Input("F205", {{1, 1200, CreaData(2001, 1, 1)},
                                        {3, 900, CreaData(1998, 7, 1), 50, 10},
                                        {4, 300, CreaData(2013, 4, 1)}});
    // Collects every result, so each timed calculation has a used outcome.
    double sink = 0;
    double t1 = Median([&] { sink += Calcola(una); }, {}, 30);
    double t3 = Median([&] { sink += Calcola(tre); }, {}, 30);
    Row("calculation 2013+chain+2014, one INPS pension", t1, std::nullopt, "<= 1 ms", t1 <= 1);
    Row("calculation 2013+chain+2014, three pensions", t3, std::nullopt, "<= 2 ms", t3 <= 2);
    // Reads sink after both loops so the summed results are used. The printed text is empty either
    // way.
    if (sink == 12345.678) std::cout << "";
}

// ---------------------------------------------------------------- the workbook

// A certificate-sized SpreadsheetML workbook: styles with borders, fonts and fills, eight
// columns, rows of eight cells with merges; `blocks` copies of the 60 rows.
std::string Workbook(int blocks) {
    // Lines end in CRLF throughout. The document properties carry an &amp; entity the reader has
    // to decode.
    std::string x =
        "<?xml version=\"1.0\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
        " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n"
        " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\r\n"
        " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n"
        " <DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">\r\n"
        "  <Title>Certificato di pensione</Title>\r\n  <Author>Ufficio &amp; Lega</Author>\r\n"
        " </DocumentProperties>\r\n <Styles>\r\n"
        "  <Style ss:ID=\"Default\" ss:Name=\"Normal\">\r\n"
        "   <Alignment ss:Vertical=\"Bottom\"/>\r\n"
        "   <Font ss:FontName=\"Arial\" x:Family=\"Swiss\"/>\r\n  </Style>\r\n";
    // Twelve styles, s21 to s32. Alignment follows s%3, border weight is 1 + s%2, the font is
    // Times New Roman when s%4 is 0, the size is 8 + s%3, bold when s is odd, and grey fill when
    // s%3 is 0. For example, s24 is centred, weight 1, Times, size 8, not bold, grey.
    for (int s = 21; s < 33; ++s) {
        x += "  <Style ss:ID=\"s" + std::to_string(s) + "\">\r\n";
        x += std::string("   <Alignment ss:Horizontal=\"") +
             (s % 3 == 0 ? "Center" : s % 3 == 1 ? "Right" : "Left") +
             "\" ss:Vertical=\"Center\" ss:WrapText=\"1\"/>\r\n   <Borders>\r\n";
        for (const char* p : {"Bottom", "Left", "Right", "Top"})
            x += std::string("    <Border ss:Position=\"") + p +
                 "\" ss:LineStyle=\"Continuous\" ss:Weight=\"" + std::to_string(1 + s % 2) +
                 "\" ss:Color=\"#000080\"/>\r\n";
        x += "   </Borders>\r\n   <Font ss:FontName=\"" +
             std::string(s % 4 == 0 ? "Times New Roman" : "Arial") +
             "\" x:Family=\"Swiss\" ss:Size=\"" + std::to_string(8 + s % 3) + "\"" +
             (s % 2 ? " ss:Bold=\"1\"" : "") + "/>\r\n";
        if (s % 3 == 0) x += "   <Interior ss:Color=\"#E0E0E0\" ss:Pattern=\"Solid\"/>\r\n";
        x += "  </Style>\r\n";
    }
    // ExpandedRowCount must equal the number of Row elements written below, 60 per block.
    const int rows = 60 * blocks;
    x += " </Styles>\r\n <Worksheet ss:Name=\"Certificato\">\r\n"
         "  <Table ss:ExpandedColumnCount=\"8\" ss:ExpandedRowCount=\"" +
         std::to_string(rows) + "\" x:FullColumns=\"1\" x:FullRows=\"1\">\r\n";
    // Column widths step by 6 from 48.75 to 90.75.
    for (int c = 0; c < 8; ++c)
        x += "   <Column ss:AutoFitWidth=\"0\" ss:Width=\"" + std::to_string(48 + 6 * c) +
             ".75\"/>\r\n";
    // The %...% placeholders are what BenchStampa replaces. &amp; and &#8364; are entity
    // references the reader must decode.
    static const char* kTesti[] = {"Pensione lorda %MESE%", "%IMPORTO%", "Imposta netta",
                                   "Detrazione &amp; quota", "Addizionale regionale",
                                   "%COGNOME% %NOME%", "Totale annuo", "&#8364; 1.234,56"};
    // Row heights cycle from 12.75 to 16.75.
    for (int r = 0; r < rows; ++r) {
        x += "   <Row ss:AutoFitHeight=\"0\" ss:Height=\"" + std::to_string(12 + r % 5) +
             ".75\">\r\n";
        for (int c = 0; c < 8; ++c) {
            const bool merge = (r % 7 == 0 && c == 0);
            // Style cycles as (r+c)%12 and text as (r*3+c)%8. For example, r=1, c=2 gives style
            // s24 and text index 5, "%COGNOME% %NOME%".
            x += "    <Cell ss:StyleID=\"s" + std::to_string(21 + (r + c) % 12) + "\"";
            if (merge) x += " ss:MergeAcross=\"1\"";
            x += "><Data ss:Type=\"String\">" + std::string(kTesti[(r * 3 + c) % 8]) +
                 "</Data></Cell>\r\n";
            if (merge) ++c;
        }
        x += "   </Row>\r\n";
    }
    x += "  </Table>\r\n  <WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">\r\n"
         "   <Print>\r\n    <ValidPrinterInfo/>\r\n   </Print>\r\n  </WorksheetOptions>\r\n"
         " </Worksheet>\r\n</Workbook>\r\n";
    return x;
}

// pugixml on memory it has had before: its pages come back from a free list instead of as
// fresh pages from the system, as the reader's own blocks do. On a machine where a fresh page
// is dear (a virtual machine under load), pugixml's figure on the large workbook otherwise
// depends on what the process did before (the C library then gives a freed heap back and
// takes it again page by page), and the ratio with it.
class PugiRiuso {
public:
    // Only allocations made after this call go through Prendi. Any pugixml document created while
    // the object lives must be destroyed before its destructor runs, as BenchXml's inner scope
    // does.
    PugiRiuso() { pugi::set_memory_management_functions(Prendi, Rendi); }
    ~PugiRiuso() {
        pugi::set_memory_management_functions(std::malloc, std::free);
        // Each cached pointer is kTesta bytes past the address malloc returned, so that address is
        // what is freed.
        for (auto& [size, blocks] : Liberi())
            for (void* b : blocks) std::free(static_cast<char*>(b) - kTesta);
        Liberi().clear();
    }

private:
    // Sixteen bytes before each block hold its requested size. This keeps the returned address at
    // the same alignment malloc gives.
    static constexpr std::size_t kTesta = 16;  // the size, before the block (keeps alignment)
    // A function-local static map keyed by exact requested size. Each vector holds the blocks
    // returned at that size.
    static std::map<std::size_t, std::vector<void*>>& Liberi() {
        static std::map<std::size_t, std::vector<void*>> liberi;
        return liberi;
    }
    // Reuses a returned block of exactly the same size if there is one. Otherwise it mallocs size
    // + 16, stores the size in the first bytes and returns the address 16 bytes in. For example, a
    // request for 32 mallocs 48 and returns m + 16.
    static void* Prendi(std::size_t size) {
        auto& lista = Liberi()[size];
        if (!lista.empty()) {
            void* b = lista.back();
            lista.pop_back();
            return b;
        }
        char* m = static_cast<char*>(std::malloc(size + kTesta));
        if (!m) return nullptr;
        *reinterpret_cast<std::size_t*>(m) = size;
        return m + kTesta;
    }
    // Never frees. It reads the size from the header and keeps the block on that size's list for
    // the next Prendi.
    static void Rendi(void* b) {
        if (!b) return;
        Liberi()[*reinterpret_cast<std::size_t*>(static_cast<char*>(b) - kTesta)].push_back(b);
    }
};

void BenchXml() {
    // One block gives the 60-row workbook and 100 blocks give 6000 rows.
    for (int blocks : {1, 100}) {
        const std::string text = Workbook(blocks);
        long nodes = 0;
        // The large workbook takes fewer minimum runs and a longer budget, since each parse costs
        // far more.
        const int runs = blocks == 1 ? 50 : 7;
        const double budget = blocks == 1 ? 1.0 : 3.0;
        // Ours and the peer are timed in two separate Median calls, not in turn.
        double ours = Median(
            [&] {
                XMLDOC doc;
                doc.loadXML(text);
                // Adding to `nodes` gives each parse a used result.
                nodes += doc.ChildNodes().Count();
            },
            {}, runs, budget);
        const auto pugixml = [&] {
            pugi::xml_document doc;
            doc.load_buffer(text.data(), text.size());
            nodes += doc.first_child() ? 1 : 0;
        };
        double peer = Median(pugixml, {}, runs, budget);
        const std::string size = std::to_string(text.size() / 1024) + " KiB workbook";
        Row("XML reader, " + size + " (pugixml)", ours, peer, "<= 2x pugixml", ours <= 2 * peer);
        // The small workbook reuses its memory anyway: the line would repeat the one above.
        if (blocks == 1) continue;
        // The scope ends the PugiRiuso before the next block size. Each pugixml document lives
        // inside one lambda call, so none outlives the allocator swap.
        double reused = 0;
        {
            PugiRiuso riuso;
            reused = Median(pugixml, {}, runs, budget);
        }
        Row("XML reader, " + size + " (pugixml, memory reused)", ours, reused, "<= 2x pugixml",
            ours <= 2 * reused);
    }
}

// ---------------------------------------------------------------- the PDF page

constexpr int kBoxes = 82;

// 82 boxes in four columns 135 apart, rows 36 apart, going down from y = -40. For example, i=5
// sits at x=165, y=-76. Every fifth box gets the 0xE0E0E0 background and the others -1. i%3 picks
// the font (F2 when 0) and is the same value BoxHaru takes as its alignment.
void PaginaNostra(clsKestrelPDF& pdf) {
    pdf.BeginPage();
    for (int i = 0; i < kBoxes; ++i) {
        const float x = 30 + static_cast<float>(i % 4) * 135;
        const float y = -40 - static_cast<float>(i / 4) * 36;
        pdf.DrawTextBox(x, y, 30, 130, 1, 1, 1, 1, 0, 0, 0, 0, i % 5 == 0 ? 0xE0E0E0 : -1,
                        "Pensione lorda di dicembre 1.234,56", i % 3 ? "F1" : "F2", 8, 0, i % 3,
                        2);
    }
    for (int i = 0; i < 40; ++i) {
        pdf.MoveTo(20, -20 - static_cast<float>(i) * 20);
        pdf.LineTo(575, -20 - static_cast<float>(i) * 20, 1);
    }
    for (int i = 0; i < 20; ++i)
        pdf.Rectangle(25 + static_cast<float>(i) * 5, -25 - static_cast<float>(i) * 5, 100, 50,
                      1);
    pdf.EndPage();
}

void PdfNostro(const fs::path& file, int pages) {
    clsKestrelPDF pdf;
    // A fixed, default-constructed timestamp is used instead of the clock.
    pdf.SetClock([] { return PdfDateTime{}; });
    // The file is opened and both fonts loaded before the first page. ClosePDFFile ends the
    // document.
    pdf.InitPDFFile(file);
    pdf.LoadFont("F1", "Arial", 0);
    pdf.LoadFont("F2", "Arial", 1);
    for (int p = 0; p < pages; ++p) PaginaNostra(pdf);
    pdf.ClosePDFFile();
}

// The same page drawn by libharu: every operator the text box writes (the frame of each
// box, its four sides with their colour and width, the text wrapped at blanks and placed as
// the box places it), and the same lines and rectangles. The only operator left out is the
// "n" before a filled rectangle, which libharu refuses outside a path. Helvetica has
// built-in widths, as our Arial tables are; neither font is embedded.
void BoxHaru(HPDF_Page page, float h, float x, float y, float height, float width, bool back,
             const char* text, HPDF_Font font, float size, int alignO) {
    // GSave/GRestore keep the Concat translation by the page height local to this box. Otherwise
    // it would add up over the 82 boxes. The translation turns the negative y of the shared layout
    // into distance from the top: with h=842, y=-40 lands at 802.
    HPDF_Page_GSave(page);
    HPDF_Page_Concat(page, 1, 0, 0, 1, 0, h);
    if (back) {
        HPDF_Page_SetRGBFill(page, 224 / 255.0f, 224 / 255.0f, 224 / 255.0f);
        HPDF_Page_Rectangle(page, x, y, width, height);
        HPDF_Page_Fill(page);
    }
    const float right = x + width, top = y + height;
    // Top, right, bottom and left, each stroked as its own path at width 1/50.
    const float sides[4][4] = {
        {x, top, right, top}, {right, top, right, y}, {right, y, x, y}, {x, y, x, top}};
    for (const auto& s : sides) {
        HPDF_Page_SetGrayStroke(page, 0);
        HPDF_Page_SetLineWidth(page, 1.0f / 50);
        HPDF_Page_MoveTo(page, s[0], s[1]);
        HPDF_Page_LineTo(page, s[2], s[3]);
        HPDF_Page_Stroke(page);
    }
    HPDF_Page_SetGrayFill(page, 0);
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font, size);
    // Lines that fit the box with a blank on each side, as the box wraps them.
    const float blank = HPDF_Page_TextWidth(page, " ");
    // At most 8 lines of 63 bytes each. Longer lines are cut at 63 bytes, but `rest` still
    // advances by the full fit.
    char lines[8][64];
    int n = 0;
    for (const char* rest = text; *rest && n < 8;) {
        HPDF_REAL used = 0;
        // Word-wrapped measure against the width minus a blank on each side. When nothing fits,
        // the whole remainder becomes one line so the loop still advances. Trailing blanks are
        // trimmed and the next line's leading blanks skipped.
        HPDF_UINT fit = HPDF_Page_MeasureText(page, rest, width - 2 * blank, HPDF_TRUE, &used);
        if (fit == 0) fit = static_cast<HPDF_UINT>(std::strlen(rest));
        std::size_t len = std::min<std::size_t>(fit, 63);
        std::memcpy(lines[n], rest, len);
        while (len > 0 && lines[n][len - 1] == ' ') --len;
        lines[n++][len] = 0;
        rest += fit;
        while (*rest == ' ') ++rest;
    }
    // The width of "M" serves as the line height, with a gap of a third of it between lines.
    const float m = HPDF_Page_TextWidth(page, "M");
    // Centres the block of n lines vertically. For n=1 the baseline is y + height/2 - m/2.
    float baseline = y + height / 2 + m * static_cast<float>(n) / 2 +
                     (m / 3) * static_cast<float>(n - 1) / 2 - m;
    float previous = 0;
    for (int i = 0; i < n; ++i) {
        const float w = HPDF_Page_TextWidth(page, lines[i]);
        // Alignment 1 is right, 2 is centred and anything else is left, each keeping one blank
        // from the frame.
        const float tx = alignO == 1   ? right - w - blank
                         : alignO == 2 ? x + (width - w) / 2
                                       : x + blank;
        // MoveTextPos is relative to the previous line's start. The first move is to (tx,
        // baseline). Later lines shift by tx - previous, which is 0 for left alignment, and drop
        // by m + m/3.
        const float dx = i == 0 ? tx : (alignO != 0 ? tx - previous : 0);
        previous = tx;
        HPDF_Page_MoveTextPos(page, dx, i == 0 ? baseline : -(m + m / 3));
        HPDF_Page_ShowText(page, lines[i]);
    }
    HPDF_Page_EndText(page);
    HPDF_Page_GRestore(page);
}

void PdfHaru(const fs::path& file, int pages) {
    // Helvetica and Helvetica-Bold are libharu's built-in fonts, so nothing is loaded from disk.
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    HPDF_Font f1 = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
    HPDF_Font f2 = HPDF_GetFont(pdf, "Helvetica-Bold", "WinAnsiEncoding");
    const char* text = "Pensione lorda di dicembre 1.234,56";
    for (int p = 0; p < pages; ++p) {
        HPDF_Page page = HPDF_AddPage(pdf);
        // Same page size for every page, with y measured from the bottom, hence the h - ...
        // offsets below.
        HPDF_Page_SetWidth(page, 595.2f);
        HPDF_Page_SetHeight(page, 842);
        const float h = HPDF_Page_GetHeight(page);
        for (int i = 0; i < kBoxes; ++i) {
            const float x = 30 + static_cast<float>(i % 4) * 135;
            const float y = -40 - static_cast<float>(i / 4) * 36;
            BoxHaru(page, h, x, y, 30, 130, i % 5 == 0, text, i % 3 ? f1 : f2, 8, i % 3);
        }
        for (int i = 0; i < 40; ++i) {
            HPDF_Page_MoveTo(page, 20, h - 20 - static_cast<float>(i) * 20);
            HPDF_Page_LineTo(page, 575, h - 20 - static_cast<float>(i) * 20);
            HPDF_Page_Stroke(page);
        }
        for (int i = 0; i < 20; ++i) {
            HPDF_Page_Rectangle(page, 25 + static_cast<float>(i) * 5,
                                h - 25 - static_cast<float>(i) * 5, 100, 50);
            HPDF_Page_Stroke(page);
        }
    }
    // Overwrites the same file on every run.
    HPDF_SaveToFile(pdf, file.c_str());
    HPDF_Free(pdf);
}

// The medians of two bodies run in turn, so that a change of load on a shared machine
// falls on both alike.
std::pair<double, double> MedianInTurn(const std::function<void()>& a,
                                       const std::function<void()>& b, int minRuns,
                                       double budget = 1.0) {
    // a and b are timed alternately, so both get the same number of samples. The loop condition
    // counts only ta, and the budget covers both bodies.
    std::vector<double> ta, tb;
    a();  // warm-up
    b();
    auto time = [](const std::function<void()>& body, std::vector<double>& t) {
        const auto start = Clock::now();
        body();
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
    const auto start = Clock::now();
    while (static_cast<int>(ta.size()) < minRuns ||
           (std::chrono::duration<double>(Clock::now() - start).count() < budget &&
            ta.size() < 2000)) {
        time(a, ta);
        time(b, tb);
    }
    auto median = [](std::vector<double>& t) {
        std::nth_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2), t.end());
        return t[t.size() / 2];
    };
    return {median(ta), median(tb)};
}

void BenchPdf(const fs::path& dir) {
    // Both writers go to the same folder under different names, overwritten on each run. The goal
    // is to be no slower than libharu.
    for (int pages : {1, 50}) {
        const fs::path a = dir / "nostro.pdf", b = dir / "haru.pdf";
        const auto [ours, peer] =
            MedianInTurn([&] { PdfNostro(a, pages); }, [&] { PdfHaru(b, pages); },
                         pages == 1 ? 50 : 10, pages == 1 ? 1.0 : 2.0);
        Row("PDF writer, " + std::to_string(pages) + " A4 page(s) of 82 boxes (libharu)", ours,
            peer, "<= 1x libharu", ours <= peer);
    }
}

// ---------------------------------------------------------------- the program folder

class SenzaApertura : public FileOpener {
public:
    // Reports success without touching the file or the callback.
    bool Open(const fs::path&, std::function<void()>) override { return true; }
};

// A 24-bit BMP of the logo's size, stored in T_IMMAGINI under the three logo keys.
db::Blob Bmp(int w, int h) {
    // BMP rows are padded to a multiple of 4 bytes. Width 120 gives 360, already aligned, and
    // width 121 would give 364. The file is the 54-byte header plus stride times height: 54 +
    // 360*160 = 57654 bytes for 120x160.
    const int stride = (w * 3 + 3) & ~3;
    const int size = 54 + stride * h;
    db::Blob b(static_cast<std::size_t>(size), 0);
    auto put = [&](int at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[static_cast<std::size_t>(at + i)] = (v >> (8 * i)) & 0xFF;
    };
    b[0] = 'B', b[1] = 'M';
    // Little-endian header fields: file size, pixel offset 54, a 40-byte info header, width,
    // height, 1 plane, 24 bits per pixel, and the image data size.
    put(2, static_cast<std::uint32_t>(size), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(w), 4);
    put(22, static_cast<std::uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, static_cast<std::uint32_t>(stride * h), 4);
    // Pixel bytes are x XOR y, cut to a byte. The padding bytes stay 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 3; ++x)
            b[static_cast<std::size_t>(54 + y * stride + x)] = static_cast<unsigned char>(x ^ y);
    return b;
}

void BenchStampa(const fs::path& home) {
    // All steps use the shared program connection. The UPDATE has no WHERE, so every row of
    // Tabella_Comprensorio gets these values.
    db::Connection& c = DataBase().Connessione;
    const std::string modello = Workbook(1);
    c.Execute("UPDATE Tabella_Comprensorio SET Tipo = ?, Comprensorio = ?, Lega = ?, TipoVia = ?, "
              "NomeVia = ?, NumeroCivico = ?, Citta = ?, Telefono = ?",
              {"Sindacato Pensionati", "Bolzano", "Merano", "Via", "Roma", "12", "Merano",
               "0473 123456"});
    c.Execute("INSERT INTO T_MODELLI (Modello, Anno, Testo) VALUES ('BenchCertificato', 2013, ?)",
              {db::Value(db::Blob(modello.begin(), modello.end()))});
    SenzaApertura opener;
    // The opener stays registered only while `opener` lives. It is cleared at the end before it
    // goes out of scope.
    SetFileOpener(&opener);
    // An earlier print is there, as in an office that prints every day.
    std::ofstream(home / "Bench01.pdf") << "%PDF-1.3\n";
    // Each run reads the template back from the database, fills the placeholders, takes a numbered
    // file name and prints, so the read and the substitutions are timed too.
    auto stampa = [&] {
        db::Rows r = c.Query("SELECT Testo FROM T_MODELLI WHERE Modello = ? AND Anno = ?",
                             {"BenchCertificato", 2013});
        // at(0) throws if the template row is missing.
        std::string testo = BytesToStringUTF8(r.rows.at(0).at(0).ToBlob());
        // Each search restarts at the replaced position. This ends only because no value contains
        // its own key.
        for (auto [k, v] : {std::pair{"%COGNOME%", "ROSSI"}, {"%NOME%", "MARIA"},
                            {"%MESE%", "dicembre"}, {"%IMPORTO%", "1.234,56"}})
            for (std::size_t p = testo.find(k); p != std::string::npos; p = testo.find(k, p))
                testo.replace(p, std::string_view(k).size(), v);
        auto file = FileNumerato("Bench", ".pdf");
        if (!file) throw std::runtime_error("no free numbered file for the print");
        StartUpPDF(testo, "", file->filename().string());
    };
    // Each run finds only the earlier print: the nine numbered names never run out.
    auto riordina = [&] {
        // Bench01 is kept as the earlier print. Removing a name that does not exist just returns
        // false.
        for (int n = 2; n <= 9; ++n) fs::remove(home / ("Bench0" + std::to_string(n) + ".pdf"));
    };
    double t = Median(stampa, riordina, 30);
    Row("template print end to end (earlier numbered file present)", t, std::nullopt, "<= 10 ms",
        t <= 10);
    const db::Blob logo = Bmp(120, 160);
    // The three logo keys all get the same bitmap. The second measure then includes them in the
    // print.
    for (const char* k : {"LogoVEK", "LogoPMX", "LogoDULP"})
        c.Execute("INSERT INTO T_IMMAGINI (FileName, ImgData) VALUES (?, ?)", {k, logo});
    double tl = Median(stampa, riordina, 30);
    Row("template print end to end, with the header logos", tl, std::nullopt, "<= 10 ms", tl <= 10);
    SetFileOpener(nullptr);
}

// ---------------------------------------------------------------- the archive

void RiempiArchivio(db::Connection& c, int persone) {
    // Several surnames start with ROS (ROSSI, ROSA, ROSATI, ROSSETTI, ROSSINI, ROSSO, ROSELLI), so
    // the ROS* search finds a sizeable slice of the archive.
    static const char* kCognomi[] = {
        "ROSSI",    "RUSSO",   "FERRARI", "ESPOSITO", "BIANCHI",  "ROMANO",   "COLOMBO",
        "RICCI",    "MARINO",  "GRECO",   "BRUNO",    "GALLO",    "CONTI",    "DE LUCA",
        "MANCINI",  "COSTA",   "GIORDANO", "RIZZO",   "LOMBARDI", "MORETTI",  "BARBIERI",
        "FONTANA",  "SANTORO", "MARIANI", "RINALDI",  "CARUSO",   "FERRARA",  "GALLI",
        "MARTINI",  "LEONE",   "LONGO",   "GENTILE",  "MARTINELLI", "VITALE", "LOMBARDO",
        "SERRA",    "COPPOLA", "DE SANTIS", "D'ANGELO", "MARCHETTI", "PARISI", "VILLA",
        "CONTE",    "FERRARO", "FERRI",   "FABBRI",   "BIANCO",   "MARINI",   "GRASSO",
        "VALENTINI", "MESSINA", "SALA",   "DE ANGELIS", "GATTI",  "PELLEGRINI", "PALUMBO",
        "SANNA",    "FARINA",  "RIZZI",   "MONTI",    "CATTANEO", "MORELLI",  "AMATO",
        "SILVESTRI", "MAZZA",  "TESTA",   "GRIECO",   "PAGANO",   "ROSATI",   "ROSSETTI",
        "ROSA",     "ROSSINI", "ROSSO",   "ROSELLI",  "CARBONE",  "GIULIANI", "BENEDETTI"};
    static const char* kNomi[] = {"MARIA", "GIUSEPPE", "ANNA", "GIOVANNI", "ROSA", "ANTONIO",
                                  "ANGELA", "MARIO", "GIOVANNA", "LUIGI", "TERESA", "FRANCESCO",
                                  "LUCIA", "ANGELO", "CARMELA", "VINCENZO", "FRANCESCA",
                                  "PIETRO", "ELENA", "SALVATORE"};
    // A fixed seed gives the same archive on each run.
    std::mt19937 rnd(18);
    auto pick = [&](auto& a) { return a[rnd() % std::size(a)]; };
    db::Transaction t(c);
    for (int i = 0; i < persone; ++i) {
        std::string cf;
        // Sixteen characters: letters at positions 0 to 5, 8, 11 and 15, digits elsewhere.
        for (int k = 0; k < 16; ++k)
            cf += static_cast<char>(k < 6 || k == 8 || k == 11 || k == 15 ? 'A' + rnd() % 26
                                                                           : '0' + rnd() % 10);
        std::string cognome = pick(kCognomi);
        // One person in three gets a double surname, such as "ROSSI GALLI".
        if (rnd() % 3 == 0) cognome += " " + std::string(pick(kCognomi));
        // The rnd() calls inside the braced list run left to right, so the values and the archive
        // are reproducible. The phone is "0" plus a nine-digit number, and the postcode runs from
        // 39010 to 39099.
        c.Execute(
            "INSERT INTO Tabella_Anagrafe (Cognome, Nome, Sesso, CodiceFiscale, Telefono, Comune, "
            "Cap, TipoVia, NomeVia, NumeroCivico, Iscrizione, DataInserimento) VALUES "
            "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {cognome, pick(kNomi), rnd() % 2 ? "M" : "F", cf,
             "0" + std::to_string(300000000 + rnd() % 99999999), "MERANO",
             std::to_string(39010 + rnd() % 90), "VIA", pick(kCognomi),
             std::to_string(1 + rnd() % 200), rnd() % 2 ? "Iscritto" : "Non Iscritto",
             "2013-05-17"});
    }
    t.Commit();
}

void BenchArchivio(const fs::path& home, int persone) {
    db::Connection& c = DataBase().Connessione;
    RiempiArchivio(c, persone);
    // Start the measures from a file that has been closed, as in a new session.
    DataBaseDisconetti();
    DataBaseConetti();
    // Integer division, so a file under 1 MiB prints as 0.
    std::cout << "  archive file: " << fs::file_size(home / db::kDatabaseName) / 1024 / 1024
              << " MiB, " << persone << " persons\n";

    db::Recordset& rs = DataBase().rsTabella_Anagrafe;
    long n = 0;
    // Before each open, untimed, the recordset is closed, its filter cleared and its sort set to
    // Cognome. `n` collects the counts so each call has a used result.
    double open = Median([&] { rs.Open(c); n += rs.RecordCount(); },
                         [&] {
                             rs.Close();
                             rs.Filter("");
                             rs.Sort("Cognome");
                         },
                         10, 3.0);
    // Runs on the recordset left open by the last open run.
    double requery = Median([&] { rs.Requery(); n += rs.RecordCount(); }, {}, 10, 3.0);
    // Clear and search mirror each other: each one's setup sets the filter state that the other's
    // body times.
    double clear = Median([&] { rs.Filter(""); n += rs.RecordCount(); },
                          [&] { rs.Filter("Cognome LIKE 'ROS*'"); }, 10, 3.0);
    double search = Median([&] { rs.Filter("Cognome LIKE 'ROS*'"); n += rs.RecordCount(); },
                           [&] { rs.Filter(""); }, 20, 2.0);
    // Read while the search filter from the last run is still set. The filter and sort are reset
    // afterwards so later users of the shared recordset start from defaults.
    const long trovati = rs.RecordCount();
    rs.Close();
    rs.Filter("");
    rs.Sort("");

    // The same search by SQLite alone, on its own connection with the default page cache.
    sqlite3* db = nullptr;
    // A separate read-only connection. The key comes from the same source the program uses and is
    // applied only when non-empty. SQL LIKE takes % where Filter takes *.
    sqlite3_open_v2((home / db::kDatabaseName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const std::string key = db::DatabasePassword(home);
    if (!key.empty()) sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Tabella_Anagrafe WHERE Cognome LIKE 'ROS%'", -1, &s,
                       nullptr);
    double peer = Median(
        [&] {
            sqlite3_reset(s);
            while (sqlite3_step(s) == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count(s); ++i) sqlite3_column_text(s, i);
            ++n;
        },
        {}, 20, 2.0);
    sqlite3_finalize(s);
    sqlite3_close(db);

    // Rows are printed only after all the measures, so no output falls inside a timing.
    Row("archive 100,000 persons: open sorted by Cognome", open, std::nullopt, "<= 100 ms",
        open <= 100);
    Row("archive 100,000 persons: Requery", requery, std::nullopt, "<= 100 ms", requery <= 100);
    Row("archive 100,000 persons: clear the filter", clear, std::nullopt, "<= 100 ms",
        clear <= 100);
    Row("archive prefix search ROS* (" + std::to_string(trovati) + " found; SQLite alone)", search,
        peer, "<= 10 ms", search <= 10);
}

// ---------------------------------------------------------------- the start

// CPU time (user + system) of one run of a program, in milliseconds.
double CpuDelProcesso(const std::string& program, const fs::path& home) {
    // Copies the environment without AMBRIX_HOME and QT_QPA_PLATFORM, then appends its own values,
    // so each appears once. rfind(prefix, 0) == 0 is a prefix test.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("AMBRIX_HOME=", 0) != 0 && v.rfind("QT_QPA_PLATFORM=", 0) != 0)
            env.push_back(v);
    }
    env.push_back("AMBRIX_HOME=" + home.string());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    // The envp pointers point into `env`'s strings, which must live until posix_spawn returns. The
    // list ends with nullptr.
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string p = program;
    char* argv[] = {p.data(), nullptr};
    // Qt's warnings about the offscreen platform are not the benchmark's business.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // The child's file descriptor 2 (stderr) is opened on /dev/null.
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so `program` must be a path. A failed spawn, an abnormal
    // exit or a non-zero exit all give -1.
    const int rc = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (rc != 0) return -1;
    int status = 0;
    rusage ru{};
    // wait4 fills `ru` with the child's resource use.
    wait4(pid, &status, 0, &ru);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    // Seconds and microseconds are summed separately. For example, 0 s + 250000 µs user and 0 s +
    // 50000 µs system give 300 ms.
    return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000.0 +
           (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000.0;
}

// Takes the vector by value, so the caller's order is left untouched.
double Mediana(std::vector<double> t) {
    std::nth_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2), t.end());
    return t[t.size() / 2];
}

void BenchAvvio(const fs::path& home) {
    // The two programs take turns, so that a machine whose load changes during the measure
    // (a build next to it) weighs on both alike rather than on whichever ran second.
    std::vector<double> nostri, pari;
    // 31 pairs, an odd count, so the median is the 16th value of each. The two program paths come
    // from the AMBRIX_BENCH_AVVIO and AMBRIX_BENCH_QT macros.
    for (int i = 0; i < 31; ++i) {
        nostri.push_back(CpuDelProcesso(AMBRIX_BENCH_AVVIO, home));
        pari.push_back(CpuDelProcesso(AMBRIX_BENCH_QT, home));
    }
    auto fallito = [](double v) { return v < 0; };
    // A single failed run of either program drops the row.
    if (std::any_of(nostri.begin(), nostri.end(), fallito) ||
        std::any_of(pari.begin(), pari.end(), fallito)) {
        std::cout << "start to the main window: the program did not start\n";
        return;
    }
    const double ours = Mediana(nostri), peer = Mediana(pari);
    Row("start to the main window, offscreen, CPU (bare Qt window)", ours, peer, "<= 1.3x bare Qt",
        ours <= 1.3 * peer);
}

// ---------------------------------------------------------------- main

class Cartella {
public:
    // mkdtemp fills in the XXXXXX in place and creates the folder, throwing if it cannot. The
    // destructor removes the folder with an error_code, so it does not throw.
    Cartella() {
        std::string t = (fs::temp_directory_path() / "ambrix-bench-XXXXXX").string();
        if (!::mkdtemp(t.data())) throw std::runtime_error("no temporary folder");
        path_ = t;
    }
    ~Cartella() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// With names on the command line (calcolo, xml, pdf, stampa, archivio, avvio) only those
// measures run: handy under a profiler.
int Esegui(const std::vector<std::string>& scelte) {
    // With no names on the command line, every measure runs.
    auto vuole = [&](const char* nome) {
        return scelte.empty() || std::find(scelte.begin(), scelte.end(), nome) != scelte.end();
    };
    ::unsetenv("AMBRIX_DB_PASSWORD");  // the key file the build writes, as in an office
    // home and avvio each get a program database built from the data folder. lavoro only holds the
    // PDF files. The three are removed in reverse order when Esegui returns or throws.
    Cartella home, avvio, lavoro;
    for (const Cartella* c : {&home, &avvio}) {
        db::BuildOptions opt;
        opt.folder = c->Path();
        opt.sources = {AMBRIX_DATA_DIR};
        db::BuildDatabase(opt);
    }
    ImpostaCartellaProgramma(home.Path());
    // Any result other than 1 ends the run with exit code 1.
    if (DataBaseConetti() != 1) return 1;
    Silenzioso silenzioso;
    SetUserInteraction(&silenzioso);

    std::cout << "Ambrix benchmark: median of many runs; ratio = Ambrix / peer\n";
    // Only the calculation catches its cancellation. Any other exception reaches main.
    try {
        if (vuole("calcolo")) BenchCalcolo();
    } catch (const CalcoloAnnullato&) {
        std::cout << "calculation cancelled by a prompt\n";
    }
    if (vuole("xml")) BenchXml();
    if (vuole("pdf")) BenchPdf(lavoro.Path());
    if (vuole("stampa")) BenchStampa(home.Path());
    // Runs after stampa on the same database, so the archive rows are added to what the print step
    // left.
    if (vuole("archivio")) BenchArchivio(home.Path(), 100000);
    if (vuole("avvio")) BenchAvvio(avvio.Path());

    SetUserInteraction(nullptr);
    // Disconnects before the folder destructors remove the database file.
    DataBaseDisconetti();
    ImpostaCartellaProgramma({});
    return 0;
}

}  // namespace
}  // namespace ambrix::bench

int main(int argc, char** argv) {
    try {
        // The arguments after the program name are the measure names. An exception prints its
        // message and exits 1, after the folders' destructors have run during unwinding.
        return ambrix::bench::Esegui(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "ambrix-bench: " << e.what() << "\n";
        return 1;
    }
}
