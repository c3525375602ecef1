#include "render/stampa.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

#include "core/file.h"
#include "core/interazione.h"
#include "core/servizi.h"
#include "render/text_fit.h"

namespace ambrix {

namespace fs = std::filesystem;

namespace {

// Far beyond any worksheet the offices print, and beyond the largest sheet a spreadsheet
// program makes: a count above these is a damaged template, not a table.
constexpr std::int32_t kMaxRows = 1048576;
constexpr std::int32_t kMaxColumns = 16384;

std::string TrimBlanks(std::string_view s) {
    std::size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string WithoutBlanks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

// A number of the template: "." as the decimal separator whatever the locale; blanks and
// line breaks around it do not count.
double Number(std::string_view text, std::string_view what) {
    std::size_t a = text.find_first_not_of(" \t\r\n");
    std::size_t b = text.find_last_not_of(" \t\r\n");
    std::string_view t =
        a == std::string_view::npos ? std::string_view() : text.substr(a, b - a + 1);
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        throw PrintError("Il modello di stampa contiene \"" + std::string(text) +
                         "\" dove serve un numero (" + std::string(what) + ").");
    return v;
}

// A whole number of the template: a fractional one counts as the nearest, halves to even.
std::int32_t Whole(std::string_view text, std::string_view what, std::int32_t low,
                   std::int32_t high) {
    double v = std::nearbyint(Number(text, what));
    if (v < low || v > high)
        throw PrintError("Il modello di stampa contiene il numero " + std::string(text) +
                         ", fuori misura (" + std::string(what) + ").");
    return static_cast<std::int32_t>(v);
}

std::int32_t Long(const XMLATTRIBUTE& a) {
    return Whole(a.Value(), a.name(), std::numeric_limits<std::int32_t>::min(),
                 std::numeric_limits<std::int32_t>::max());
}

// A column number or a merge of a template: within the largest sheet, else a damaged
// template (never a sum that overflows).
std::int32_t Column(const XMLATTRIBUTE& a) {
    return Whole(a.Value(), a.name(), 1, kMaxColumns);
}
std::int32_t Extent(const XMLATTRIBUTE& a, std::int32_t high) {
    return Whole(a.Value(), a.name(), 0, high);
}

std::int32_t Short(std::string_view text, std::string_view what) {
    return Whole(text, what, -32768, 32767);
}

int HexPair(std::string_view s, std::size_t from) {
    int v = 0;
    for (std::size_t i = from; i < from + 2 && i < s.size(); ++i) {
        char c = s[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) break;
        v = v * 16 + d;
    }
    return v;
}

}  // namespace

std::int32_t ColorFromHex(std::string_view text) {
    std::string t = TrimBlanks(text);
    if (t.empty()) return 0;
    // Characters 2-3, 4-5 and 6-7 after the leading "#".
    return HexPair(t, 1) + 256 * HexPair(t, 3) + 65536 * HexPair(t, 5);
}

double PointsToCm(double points) {
    return points / 0.75 * 0.026458333;
}

// ---------------------------------------------------------------- layout

RenderWriter& mStampa::Writer() const {
    if (!writer_) throw PrintError("Nessun writer PDF per la stampa.");
    return *writer_;
}

double& mStampa::WidthCell(std::int32_t column) {
    if (!HasGrid())
        throw PrintError(
            "Il modello di stampa non dichiara la tabella (ss:ExpandedColumnCount, "
            "ss:ExpandedRowCount).");
    if (column < 1 || column > columns_)
        throw PrintError("Il modello di stampa va oltre la sua tabella: colonna " +
                         std::to_string(column) + " di " + std::to_string(columns_) + ".");
    return widths_[static_cast<std::size_t>(column - 1)];
}

double& mStampa::HeightCell(std::int32_t row) {
    if (!HasGrid())
        throw PrintError(
            "Il modello di stampa non dichiara la tabella (ss:ExpandedColumnCount, "
            "ss:ExpandedRowCount).");
    if (row < 1 || row > rows_)
        throw PrintError("Il modello di stampa va oltre la sua tabella: riga " +
                         std::to_string(row) + " di " + std::to_string(rows_) + ".");
    return heights_[static_cast<std::size_t>(row - 1)];
}

double mStampa::ColumnWidth(std::int32_t column) const {
    return const_cast<mStampa*>(this)->WidthCell(column);
}

double mStampa::RowHeight(std::int32_t row) const {
    return const_cast<mStampa*>(this)->HeightCell(row);
}

double mStampa::CellLeft(std::int32_t column) const {
    if (!HasGrid() || column <= 1) return 0;
    double x = 0;
    for (std::int32_t c = 1; c < column; ++c) x += ColumnWidth(c);
    return x;
}

double mStampa::RowBottom(int page, std::int32_t row) const {
    if (!HasGrid() || row <= 0) return 0;
    const std::vector<PageRows>& pages = Pages();
    const PageRows& p =
        pages[static_cast<std::size_t>(std::clamp(page, 1, static_cast<int>(pages.size())) - 1)];
    double y = bandHeight_;
    // A lead row (the column headings repeated) lies between the band and the page's rows.
    for (std::int32_t r = p.leadFirst; r <= p.leadLast && r <= row; ++r) y += RowHeight(r);
    for (std::int32_t r = p.first; r <= row; ++r) y += RowHeight(r);
    return y;
}

const std::vector<PageRows>& mStampa::Pages() const {
    if (!pagesReady_) {
        pages_ = Paginate();
        pagesReady_ = true;
    }
    return pages_;
}

std::int32_t mStampa::BlockEnd(std::int32_t row) const {
    std::int32_t end = row;
    for (std::int32_t r = row; r <= end && r <= rows_; ++r) {
        end = std::max(end, mergeEnd_[static_cast<std::size_t>(r - 1)]);
        // The column headings stay with the first row under them.
        if (titleFirst_ > 0 && r >= titleFirst_ && r <= titleLast_)
            end = std::max(end, std::min(titleLast_ + 1, rows_));
    }
    return std::min(end, rows_);
}

std::vector<PageRows> mStampa::Paginate() const {
    std::vector<PageRows> pages;
    PageRows page;
    if (!HasGrid()) return {page};
    // Only A4 paper has a lower edge; a custom page is as high as its table.
    const double room = a4_ ? kA4Height - bandHeight_ : std::numeric_limits<double>::infinity();
    // A row that ends within a thousandth of a millimetre of the edge still fits: the
    // templates are measured in points, the page in centimetres.
    constexpr double kSlack = 1e-4;
    double used = 0;
    for (std::int32_t r = 1; r <= rows_;) {
        std::int32_t end = BlockEnd(r);
        // The worksheet's own break ends its page whatever stays together.
        if (breakRow_ >= r && breakRow_ < end) end = breakRow_;
        double height = 0;
        for (std::int32_t k = r; k <= end; ++k) height += RowHeight(k);
        if (r > page.first && used + height > room + kSlack) {
            page.last = r - 1;
            pages.push_back(page);
            page = PageRows{r, 0, 1, 0, false};
            used = 0;
            if (titleFirst_ > 0 && titleLast_ < r) {
                page.leadFirst = titleFirst_;
                page.leadLast = titleLast_;
                page.drawLead = true;
                for (std::int32_t k = titleFirst_; k <= titleLast_; ++k) used += RowHeight(k);
            }
        }
        used += height;
        r = end + 1;
        if (end == breakRow_) {
            // The page after the worksheet's break starts with the break row's height below
            // the band, as the offices' templates are laid out.
            page.last = end;
            pages.push_back(page);
            page = PageRows{end + 1, 0, end, end, false};
            used = RowHeight(end);
        }
    }
    page.last = rows_;
    pages.push_back(page);
    return pages;
}

double mStampa::TableWidth() const {
    double w = 0;
    for (std::int32_t c = 1; HasGrid() && c <= columns_; ++c) w += ColumnWidth(c);
    return w;
}

double mStampa::TableHeight() const {
    if (!HasGrid()) return 0;
    // The tallest page's table: its lead and its rows (the page after the worksheet's break
    // starts one break-row height below the band). The band is not part of it: the page
    // set-up adds it once. Nothing is rounded, so that no row of the tallest page falls off
    // its paper.
    double tallest = 0;
    for (const PageRows& p : Pages()) {
        double h = 0;
        for (std::int32_t r = p.leadFirst; r <= p.leadLast; ++r) h += RowHeight(r);
        for (std::int32_t r = p.first; r <= p.last; ++r) h += RowHeight(r);
        tallest = std::max(tallest, h);
    }
    return tallest;
}

void mStampa::WalkDocument(const XMLDOC& document, int pass) {
    for (const XMLNODE& node : document.ChildNodes()) {
        int kind = node.NodeType();
        if (kind != kXMLTagProcessing && kind != kXMLTagComment && node.HasChildNodes())
            WalkNodes(node, pass);
    }
}

void mStampa::WalkNodes(const XMLNODE& node, int pass) {
    for (const XMLNODE& child : node.ChildNodes()) {
        int kind = child.NodeType();
        if (kind == kXMLTagProcessing || kind == kXMLTagComment) continue;
        Handle(child, pass);
        WalkNodes(child, pass);
    }
}

void mStampa::Handle(const XMLNODE& node, int pass) {
    const std::string element = Upper(TrimBlanks(node.NodeName()));
    if (pass == 1) {
        // The layout changes: the pages are worked out again when asked for.
        pagesReady_ = false;
        if (element == "STYLES") {
            styles_.assign(1, CellStyle{});
        } else if (element == "STYLE") {
            styles_.emplace_back();
            LoadStyle(node, element);
        } else if (element == "ALIGNMENT" || element == "BORDER" || element == "FONT" ||
                   element == "INTERIOR") {
            LoadStyle(node, element);
        } else if (element == "TABLE") {
            LoadTable(node);
        } else if (element == "COLUMN") {
            ++columnCounter_;
            LoadColumn(node);
        } else if (element == "ROW") {
            if (breakRow_ == 0) {
                // The Row of a page-break block carries the number of the last row of page 1.
                breakRow_ = Short(node.text(), "RowBreak");
            } else {
                ++currentRow_;
                currentColumn_ = mergeAcross_ = mergeDown_ = 0;
                LoadRow(node, currentRow_);
            }
        } else if (element == "CELL") {
            NextCell();
            LoadCell(node);
        } else if (element == "DATA") {
            if (fitRow_) FitRowToText(node.text());
        } else if (element == "PAPERSIZEINDEX") {
            // The print options' paper: 9 is A4, on which a table that fits one is drawn.
            a4_ = a4_ || Short(node.text(), "PaperSizeIndex") == 9;
        } else if (element == "NAMEDRANGE") {
            LoadNamedRange(node);
        } else if (element == "PAGEBREAKS") {
            breakRow_ = 0;
        } else if (element == "TITLE") {
            title_ = node.text();
        } else if (element == "AUTHOR") {
            author_ = node.text();
        }
    } else if (pass == 2) {
        if (element == "WORKSHEET") {
            sheet_.clear();
            for (const XMLATTRIBUTE& a : node.Attributes())
                if (a.name() == "ss:Name") sheet_ = a.Value();
        } else if (element == "ROW") {
            const std::vector<PageRows>& pages = Pages();
            if (static_cast<std::size_t>(page_) < pages.size() &&
                currentRow_ + 1 == pages[static_cast<std::size_t>(page_)].first) {
                Writer().EndPage();
                ++page_;
                Writer().BeginPage();
                if (pages[static_cast<std::size_t>(page_ - 1)].drawLead) DrawTitleRows();
            }
            ++currentRow_;
            if (!redrawing_ && titleFirst_ > 0 && currentRow_ >= titleFirst_ &&
                currentRow_ <= titleLast_)
                titleNodes_.push_back(&node);
            currentColumn_ = mergeAcross_ = mergeDown_ = 0;
        } else if (element == "CELL") {
            NextCell();
            LoadCell(node);
            DrawCell(node, 1);
        } else if (element == "DATA") {
            DrawCell(node, 2);
        }
    }
}

void mStampa::NextCell() {
    // Both are bounded by the sheet (Column, Extent): the sum cannot overflow.
    if (currentColumn_ > kMaxColumns || currentRow_ > kMaxRows)
        throw PrintError("Il modello di stampa è danneggiato: la cella va oltre la colonna " +
                         std::to_string(kMaxColumns) + " o la riga " + std::to_string(kMaxRows) +
                         ".");
    currentColumn_ += mergeAcross_ + 1;
}

void mStampa::LoadTable(const XMLNODE& node) {
    widths_.clear();
    heights_.clear();
    rows_ = columns_ = 0;
    currentRow_ = currentColumn_ = 0;
    // A further table starts its columns afresh too.
    columnCounter_ = 0;
    std::int32_t rows = 0, columns = 0;
    for (const XMLATTRIBUTE& a : node.Attributes()) {
        if (a.name() == "ss:ExpandedRowCount") rows = Long(a);
        if (a.name() == "ss:ExpandedColumnCount") columns = Long(a);
    }
    if (rows <= 0 || columns <= 0) return;
    if (rows > kMaxRows || columns > kMaxColumns)
        throw PrintError("Il modello di stampa dichiara una tabella di " + std::to_string(rows) +
                         " righe e " + std::to_string(columns) + " colonne: troppo grande.");
    rows_ = rows;
    columns_ = columns;
    widths_.assign(static_cast<std::size_t>(columns), PointsToCm(64));
    heights_.assign(static_cast<std::size_t>(rows), PointsToCm(17));
    mergeEnd_.assign(static_cast<std::size_t>(rows), 0);
}

void mStampa::LoadColumn(const XMLNODE& node) {
    std::int32_t autoFit = -1, span = 0;
    double width = -1;
    for (const XMLATTRIBUTE& a : node.Attributes()) {
        if (a.name() == "ss:Index") columnCounter_ = Column(a);
        if (a.name() == "ss:AutoFitWidth") autoFit = Short(a.Value(), a.name());
        if (a.name() == "ss:Width") width = Number(a.Value(), a.name());
        if (a.name() == "ss:Span") span = Extent(a, kMaxColumns);
    }
    // Only a column that does not fit itself to its content has its own width.
    if (!HasGrid() || autoFit != 0) return;
    double cm = PointsToCm(width == -1 ? 64 : width);
    // The first column outside the table stops the loop with its error.
    for (std::int64_t c = columnCounter_; c <= std::int64_t{columnCounter_} + span; ++c)
        WidthCell(static_cast<std::int32_t>(c)) = cm;
}

void mStampa::LoadRow(const XMLNODE& node, std::int32_t row) {
    std::int32_t autoFit = -1;
    double height = -1;
    for (const XMLATTRIBUTE& a : node.Attributes()) {
        if (a.name() == "ss:AutoFitHeight") autoFit = Short(a.Value(), a.name());
        if (a.name() == "ss:Height") height = Number(a.Value(), a.name());
    }
    fitRow_ = HasGrid() && autoFit == 1;
    // A row that fits its height to its texts starts with none: a row left without text
    // (an empty note) takes no room and draws no frame.
    if (fitRow_) HeightCell(row) = 0;
    if (!HasGrid() || autoFit != 0) return;
    HeightCell(row) = PointsToCm(height == -1 ? 17 : height);
}

void mStampa::LoadCell(const XMLNODE& node) {
    mergeAcross_ = mergeDown_ = 0;
    for (const XMLATTRIBUTE& a : node.Attributes()) {
        if (a.name() == "ss:MergeAcross") mergeAcross_ = Extent(a, kMaxColumns);
        if (a.name() == "ss:MergeDown") mergeDown_ = Extent(a, kMaxRows);
        if (a.name() == "ss:Index") currentColumn_ = Column(a);
        if (a.name() == "ss:StyleID") {
            // A cell without a known style keeps the style of the cell before it.
            const std::string id = a.Value();
            auto it = std::find_if(styles_.begin() + 1, styles_.end(),
                                   [&](const CellStyle& s) { return s.ID == id; });
            if (it != styles_.end()) styles_[0] = *it;
        }
    }
    // A cell merged down keeps its rows on one page (a row beyond the table is the
    // drawing's error, not this one's).
    if (HasGrid() && currentRow_ >= 1 && currentRow_ <= rows_) {
        std::int32_t& end = mergeEnd_[static_cast<std::size_t>(currentRow_ - 1)];
        end = std::max(end, static_cast<std::int32_t>(std::min<std::int64_t>(
                                std::int64_t{currentRow_} + mergeDown_, rows_)));
    }
}

void mStampa::LoadNamedRange(const XMLNODE& node) {
    std::string name, refers;
    for (const XMLATTRIBUTE& a : node.Attributes()) {
        if (a.name() == "ss:Name") name = a.Value();
        if (a.name() == "ss:RefersTo") refers = a.Value();
    }
    if (name != "Print_Titles") return;
    // The rows of the sheet, as a spreadsheet program writes them: "=Sheet!R7" or
    // "=Sheet!R7:R8".
    const std::size_t bang = refers.rfind('!');
    const std::string rows =
        TrimBlanks(bang == std::string::npos ? refers : refers.substr(bang + 1));
    const std::size_t colon = rows.find(':');
    const std::string a = rows.substr(0, colon);
    const std::string b = colon == std::string::npos ? a : rows.substr(colon + 1);
    auto row = [&](const std::string& r) {
        if (r.size() < 2 || (r[0] != 'R' && r[0] != 'r') ||
            r.find_first_not_of("0123456789", 1) != std::string::npos)
            throw PrintError("Il modello di stampa ripete in ogni pagina \"" + refers +
                             "\", che non sono righe della tabella (Print_Titles).");
        return Whole(r.substr(1), "Print_Titles", 1, kMaxRows);
    };
    titleFirst_ = row(a);
    titleLast_ = row(b);
    if (titleLast_ < titleFirst_) std::swap(titleFirst_, titleLast_);
}

void mStampa::FitRowToText(const std::string& text) {
    const CellStyle& s = styles_[0];
    double width = 0;
    for (std::int32_t k = 0; k <= mergeAcross_; ++k) width += ColumnWidth(currentColumn_ + k);
    const std::string typeface = TrimBlanks(s.FontName).empty() ? "Arial" : s.FontName;
    const TextMeasure m =
        MeasureText(text, typeface, s.Bold != 0, s.Size == 0 ? 10 : s.Size, width);
    if (m.Lines == 0) return;
    // The lines and a quarter of a line below the last, so that its descenders clear the
    // border.
    const double needed = m.Height + m.Height / static_cast<double>(m.Lines) / 4;
    double& height = HeightCell(currentRow_);
    height = std::max(height, needed);
}

void mStampa::LoadStyle(const XMLNODE& node, const std::string& element) {
    CellStyle& s = styles_.back();
    BorderStyle* side = nullptr;
    BorderStyle read;
    for (const XMLATTRIBUTE& a : node.Attributes()) {
        const std::string& n = a.name();
        if (n == "ss:ID")
            s.ID = a.Value();
        else if (n == "ss:Name")
            s.Name = a.Value();
        else if (n == "ss:Horizontal")
            s.Horizontal = a.Value();
        else if (n == "ss:Vertical")
            s.Vertical = a.Value();
        else if (n == "ss:Position") {
            const std::string p = a.Value();
            side = p == "Bottom"  ? &s.Bottom
                   : p == "Left"  ? &s.Left
                   : p == "Right" ? &s.Right
                   : p == "Top"   ? &s.Top
                                  : nullptr;
        } else if (n == "ss:LineStyle")
            read.LineStyle = a.Value();
        else if (n == "ss:Weight")
            read.Weight = Long(a);
        else if (n == "ss:Color") {
            if (element == "FONT")
                s.FontColor = ColorFromHex(a.Value());
            else if (element == "INTERIOR")
                s.InteriorColor = ColorFromHex(a.Value());
            else if (element == "BORDER")
                read.Color = ColorFromHex(a.Value());
        } else if (n == "ss:Pattern")
            s.Pattern = a.Value();
        else if (n == "ss:FontName")
            s.FontName = a.Value();
        else if (n == "x:Family")
            s.Family = a.Value();
        else if (n == "ss:Size")
            s.Size = Long(a);
        else if (n == "ss:Bold")
            s.Bold = Long(a);
    }
    if (side) *side = read;
}

// ---------------------------------------------------------------- drawing

void mStampa::SetUpPage(const fs::path& path) {
    RenderWriter& w = Writer();
    w.Title(title_);
    w.Author(author_);
    w.Application(author_);
    // The unit first: the border is converted with the unit in force, and the paper sizes
    // add the border only once the paper is custom.
    w.ScaleMode(3);
    w.Border(1.0f);
    w.PaperSize(255);
    double width = TableWidth(), height = bandHeight_ + TableHeight();
    if (a4_) {
        // 21 x 29.7 cm with the border of 1 cm on every side; only a table wider than the
        // sheet, or one row taller, makes it larger.
        width = std::max(width, kA4Width);
        height = std::max(height, kA4Height);
    }
    w.PaperWidth(static_cast<float>(width));
    w.PaperHeight(static_cast<float>(height));
    w.Margin(0);
    w.Orientation(0);
    fileStarted_ = true;
    w.InitPDFFile(path);
}

void mStampa::LoadStyleFonts() {
    RenderWriter& w = Writer();
    std::set<std::string> loaded;
    auto load = [&](const std::string& name, const std::string& base, std::int32_t options) {
        w.LoadFont(name, base, options);
        loaded.insert(name);
    };
    if (styles_.size() == 1) {
        load("Arial_N", "Arial", 0);
        load("Arial_B", "Arial", 1);
        load("Arial_I", "Arial", 2);
    } else {
        std::vector<std::string> names;
        for (std::size_t i = 1; i < styles_.size(); ++i) {
            const std::string& n = styles_[i].FontName;
            if (!TrimBlanks(n).empty() && std::find(names.begin(), names.end(), n) == names.end())
                names.push_back(n);
        }
        for (const std::string& n : names) {
            const std::string r = WithoutBlanks(n);
            load(r + "_N", n, 0);
            load(r + "_B", n, 1);
            load(r + "_I", n, 2);
            load(r + "_BI", n, 3);
        }
    }
    // The header band writes in Arial whatever the styles use.
    if (!loaded.count("Arial_N")) load("Arial_N", "Arial", 0);
    if (!loaded.count("Arial_B")) load("Arial_B", "Arial", 1);
}

void mStampa::LoadHeaderIntoPDF() {
    bool objectOpen = false;
    try {
        RenderWriter& w = Writer();
        db::Rows rs =
            DataBase().Connessione.Query("SELECT * FROM Tabella_Comprensorio ORDER BY ID LIMIT 1");
        if (rs.rows.empty()) return;
        auto field = [&](std::string_view name) -> db::Value {
            for (std::size_t i = 0; i < rs.columns.size(); ++i)
                if (db::FoldCase(rs.columns[i]) == db::FoldCase(name)) return rs.rows[0][i];
            return {};
        };
        const std::string tipo = field("Tipo").ToText();
        std::string logo, line3;
        double logoW = 1.425, logoH = 1.99;
        if (tipo == "Patronato Dulp") {
            logo = "LogoDULP";
            logoW = 1.41;
            logoH = 1.585;
            line3 = "Sede di " + field("Lega").ToText();
        } else {
            logo = field("Lingua").ToInt() == 1031 ? "LogoPMX" : "LogoVEK";
            line3 = "Lega di " + field("Lega").ToText();
        }
        LoadFileBMPFromDB(logo);
        bool hasLogo = w.LoadImgFromBMPFile(logo, CartellaProgramma() / (logo + ".bmp"), 0);

        w.StartObject("Header", 7);
        objectOpen = true;
        double y = -0.8;
        const float border = w.Border();
        // A logo that could not be read is left out rather than named without an image.
        if (hasLogo)
            w.DrawImg(logo, border, static_cast<float>(w.PaperHeight() - border + y),
                      static_cast<float>(logoW), static_cast<float>(logoH));
        const float x = static_cast<float>(border + logoW - 0.5);
        const double width = TableWidth();
        auto line = [&](const std::string& text, const std::string& font, double height) {
            w.DrawTextBox(x, static_cast<float>(y), height, width, 0, 0, 0, 0, 0, 0, 0, 0, -1, text,
                          font, 7.5f, 0, 0, 2, 0);
        };
        line(tipo, "Arial_B", w.Height("M", "Arial_B", 7.5f));
        const double n = w.Height("M", "Arial_N", 7.5f);
        y -= 2 * n;
        line("Comprensorio di " + field("Comprensorio").ToText(), "Arial_N", n);
        y -= 2 * n;
        line(line3, "Arial_N", n);
        y -= 2 * n;
        line(field("TipoVia").ToText() + " " + field("NomeVia").ToText() + " " +
                 field("NumeroCivico").ToText() + " " + field("Citta").ToText(),
             "Arial_N", n);
        y -= 2 * n;
        line("Telefono: " + field("Telefono").ToText(), "Arial_N", n);
        objectOpen = false;
        w.EndObject();
    } catch (const std::exception&) {
        // The band is an ornament of the page: the print goes on without the rest of it,
        // but the object is closed so that the pages stay well formed.
        if (objectOpen) {
            try {
                writer_->EndObject();
            } catch (const std::exception&) {
            }
        }
    }
}

void mStampa::DrawCell(const XMLNODE& node, int mode) {
    const CellStyle& s = styles_[0];
    const std::int32_t c = currentColumn_, r = currentRow_, a = mergeAcross_, d = mergeDown_;
    const float x = static_cast<float>(CellLeft(c));
    const float y = static_cast<float>(-RowBottom(page_, r + d));
    double width = ColumnWidth(c);
    for (std::int32_t k = 1; k <= a; ++k) width += ColumnWidth(c + k);
    double height = RowHeight(r);
    for (std::int32_t k = 1; k <= d; ++k) height += RowHeight(r + k);

    if (mode == 1) {
        auto weight = [](const BorderStyle& b) {
            return b.LineStyle == "Continuous" ? b.Weight : 0;
        };
        auto color = [](const BorderStyle& b) { return b.LineStyle == "Continuous" ? b.Color : 0; };
        Writer().DrawTextBox(x, y, height, width, weight(s.Top), weight(s.Bottom), weight(s.Left),
                             weight(s.Right), color(s.Top), color(s.Bottom), color(s.Left),
                             color(s.Right), s.InteriorColor, "", "", 0, 0, 0, 0, 0);
        return;
    }
    const double size = s.Size == 0 ? 10 : s.Size;
    // A style that names no typeface writes in Arial, which is always registered.
    std::string typeface = TrimBlanks(s.FontName).empty() ? "Arial" : s.FontName;
    std::string font = WithoutBlanks(typeface);
    font += s.Bold == 0 ? "_N" : "_B";
    const std::int32_t alignO = s.Horizontal == "Center" ? 2 : s.Horizontal == "Right" ? 1 : 0;
    const std::int32_t alignV = s.Vertical == "Top" ? 3 : s.Vertical == "Center" ? 2 : 4;
    const std::string& text = node.text();
    if (onText_)
        onText_(PlacedText{sheet_, r, c, page_, width, height, text, typeface, s.Bold != 0, size});
    Writer().DrawTextBox(x, y, height, width, 0, 0, 0, 0, 0, 0, 0, 0, -1, text, font,
                         static_cast<float>(size), s.FontColor, alignO, alignV, 0);
}

void mStampa::Layout(const XMLDOC& document) {
    WalkDocument(document, 1);
    // A page-break block without its row breaks nothing.
    if (breakRow_ == 0) breakRow_ = -1;
    if (!HasGrid() || TableWidth() <= 0)
        throw PrintError("Il modello di stampa non contiene una tabella da stampare.");
    if (breakRow_ > rows_)
        throw PrintError("Il modello di stampa interrompe la pagina dopo la riga " +
                         std::to_string(breakRow_) + ", ma la tabella ha " + std::to_string(rows_) +
                         " righe.");
    if (titleLast_ > rows_)
        throw PrintError("Il modello di stampa ripete in ogni pagina la riga " +
                         std::to_string(titleLast_) + ", ma la tabella ha " +
                         std::to_string(rows_) + " righe.");
    pagesReady_ = false;
}

void mStampa::DrawTitleRows() {
    // The walk's place and style are taken up again after the headings.
    const std::int32_t row = currentRow_, column = currentColumn_, across = mergeAcross_,
                       down = mergeDown_;
    const CellStyle style = styles_[0];
    currentRow_ = titleFirst_ - 1;
    redrawing_ = true;
    for (const XMLNODE* node : titleNodes_) {
        Handle(*node, 2);
        WalkNodes(*node, 2);
    }
    redrawing_ = false;
    currentRow_ = row;
    currentColumn_ = column;
    mergeAcross_ = across;
    mergeDown_ = down;
    styles_[0] = style;
}

void mStampa::DrawPages(const XMLDOC& document) {
    titleNodes_.clear();
    Writer().BeginPage();
    currentRow_ = currentColumn_ = mergeAcross_ = mergeDown_ = 0;
    WalkDocument(document, 2);
    Writer().EndPage();
}

void mStampa::CreatePDF(XMLDOC& document, const fs::path& path) {
    Layout(document);
    SetUpPage(path);
    LoadStyleFonts();
    // A page without the band has no room for it.
    if (bandHeight_ > 0) LoadHeaderIntoPDF();
    DrawPages(document);
    Writer().ClosePDFFile();
}

fs::path StartUpPDF(const std::string& text, const std::string& folder,
                    const std::string& fileName) {
    const std::string dir = TrimBlanks(folder), name = TrimBlanks(fileName);
    const fs::path path =
        (dir.empty() ? CartellaProgramma() : fs::path(dir)) / (name.empty() ? "prova.pdf" : name);
    std::unique_ptr<RenderWriter> writer = NewRenderWriter();
    if (!writer) throw PrintError("Il programma non ha un writer PDF per la stampa.");
    XMLDOC document;
    // A text that does not parse to its end is printed as far as it was read.
    document.loadXML(text);
    mStampa print(writer.get());
    try {
        print.CreatePDF(document, path);
    } catch (...) {
        // A half-written file is worth nothing: no print leaves one behind.
        writer.reset();
        if (print.FileStarted()) {
            std::error_code ec;
            fs::remove(path, ec);
        }
        throw;
    }
    writer.reset();
    ApriFileScritto(path);
    return path;
}

}  // namespace ambrix
