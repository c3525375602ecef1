#pragma once
// The print module: a filled SpreadsheetML worksheet laid out on PDF pages under the
// office's header band.
//
// A print walks the parsed workbook twice. The first walk reads the layout: column widths
// and row heights in centimetres, the cell styles, the one page break, title and author.
// The page is then set up as a custom sheet as wide as the table and as high as the band
// plus the table, the fonts of the styles and the header band are registered, and the
// second walk draws every cell as a box (fill and borders) with the text of its Data
// element in it, breaking the page once where the worksheet asks.
//
// A worksheet printed on A4 (its print options' PaperSizeIndex 9, and every stored
// document) is drawn on A4 sheets: a table taller than one goes on as many as it needs,
// each page ending before a row that would cross its lower edge (a cell merged down keeps
// its rows together), and the rows named "Print_Titles" (the column headings) repeated at
// the top of every page that follows.
//
// Only what the offices' templates use is understood; number formats, formulas, data types,
// worksheet options other than the page break and the A4 paper, names other than the
// print titles, and further worksheets are ignored. A row with ss:AutoFitHeight="1" is as
// high as its texts need (none: no room).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "render/render_writer.h"
#include "render/xml.h"

namespace ambrix {

// Ends a print that cannot be laid out or drawn (a row or cell beyond the table the
// template declares, a number that is not one, no table at all); what() is the message
// for the user.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The band above the table on every page, in centimetres.
inline constexpr double kHeaderBandHeight = 3.0;
// What an A4 sheet (21 x 29.7 cm) holds inside the border of 1 cm on every side.
inline constexpr double kA4Width = 19.0;
inline constexpr double kA4Height = 27.7;

// The rows of one page: first to last (none when last < first), under the lead rows
// leadFirst to leadLast that take their room between the band and the first row. The page
// after the worksheet's own break starts one break-row height below the band (a blank
// lead); a page that continues the table on A4 has the column headings as its lead.
struct PageRows {
    std::int32_t first = 1;
    std::int32_t last = 0;
    std::int32_t leadFirst = 1;
    std::int32_t leadLast = 0;
    bool drawLead = false;
};

struct BorderStyle {
    std::string LineStyle;
    std::int32_t Weight = 0;
    std::int32_t Color = 0;
};

// One style of the workbook's Styles block. A new style draws in black Arial without fill.
struct CellStyle {
    std::string ID;
    std::string Name;
    std::string Horizontal;
    std::string Vertical;
    BorderStyle Bottom;
    BorderStyle Left;
    BorderStyle Right;
    BorderStyle Top;
    std::string FontName = "Arial";
    std::string Family = "Swiss";
    std::int32_t Size = 0;  // points; 0 draws at 10
    std::int32_t Bold = 0;
    std::int32_t FontColor = 0;
    std::string Pattern;
    std::int32_t InteriorColor = -1;  // -1 no fill
};

// A text as the drawing pass places it: the worksheet, the cell (its first row and column;
// the box spans its merge) and what is drawn there.
struct PlacedText {
    std::string Sheet;
    std::int32_t Row = 0;
    std::int32_t Column = 0;
    int Page = 1;
    double Width = 0;   // cm, the cell's box with its merge
    double Height = 0;  // cm
    std::string Text;
    std::string FontName;  // the style's typeface, "Arial" when it names none
    bool Bold = false;
    double Size = 10;  // points
};

// "#RRGGBB" as red + 256 x green + 65536 x blue; 0 for an empty text.
std::int32_t ColorFromHex(std::string_view text);
// Points to centimetres, with the constant of the offices' templates.
double PointsToCm(double points);

class mStampa {
public:
    // The writer is needed by the drawing only; the layout walk runs without one.
    explicit mStampa(RenderWriter* writer = nullptr) : writer_(writer) {}

    // Renders the parsed document into the file: layout, page set-up, fonts, header band,
    // drawing. Throws PrintError (or the writer's error) when the print cannot be made.
    void CreatePDF(XMLDOC& document, const std::filesystem::path& path);
    // The steps of CreatePDF around the file: pass 1 with the checks of the layout, and
    // pass 2 from the first page to the last (the writer's file must be open).
    void Layout(const XMLDOC& document);
    void DrawPages(const XMLDOC& document);
    // Called with every text the drawing pass places, before it is drawn.
    void OnText(std::function<void(const PlacedText&)> observer) { onText_ = std::move(observer); }
    // A stored document belongs to no office: no band above its table, and A4 paper (the
    // table from the top of the first sheet, on as many sheets as it needs). A worksheet
    // asks for A4 paper with its print options' <PaperSizeIndex>9</PaperSizeIndex>.
    void WithoutBand() {
        bandHeight_ = 0;
        a4_ = true;
    }
    double BandHeight() const { return bandHeight_; }
    // True once the output file has been created (so a failed print knows to remove it).
    bool FileStarted() const { return fileStarted_; }

    // Pass 1 reads the layout, pass 2 draws.
    void WalkDocument(const XMLDOC& document, int pass);
    void WalkNodes(const XMLNODE& node, int pass);

    // Geometry of the layout, in centimetres.
    double CellLeft(std::int32_t column) const;
    double RowBottom(int page, std::int32_t row) const;
    double TableWidth() const;
    double TableHeight() const;
    double ColumnWidth(std::int32_t column) const;
    double RowHeight(std::int32_t row) const;
    // The pages the table is drawn on, the first page first.
    const std::vector<PageRows>& Pages() const;

    // Registers the fonts of the styles (and always the header band's Arial).
    void LoadStyleFonts();
    // Builds the header band as the form object "Header", drawn on every page. Never
    // throws: a failure leaves the band as far as it was drawn.
    void LoadHeaderIntoPDF();

    // The state of the walk.
    std::int32_t Rows() const { return rows_; }
    std::int32_t Columns() const { return columns_; }
    std::int32_t ColumnCounter() const { return columnCounter_; }
    std::int32_t CurrentRow() const { return currentRow_; }
    std::int32_t CurrentColumn() const { return currentColumn_; }
    std::int32_t MergeAcross() const { return mergeAcross_; }
    std::int32_t MergeDown() const { return mergeDown_; }
    // Slot 0 is the style of the cell being read or drawn; 1..n the workbook's styles.
    const std::vector<CellStyle>& Styles() const { return styles_; }
    // -1 no break; n > 0 the first page ends after row n.
    int BreakRow() const { return breakRow_; }
    // The rows repeated at the top of every A4 page that continues the table (0 0: none).
    std::int32_t TitleFirst() const { return titleFirst_; }
    std::int32_t TitleLast() const { return titleLast_; }
    int Page() const { return page_; }
    const std::string& Title() const { return title_; }
    const std::string& Author() const { return author_; }

private:
    void Handle(const XMLNODE& node, int pass);
    void LoadTable(const XMLNODE& node);
    void LoadColumn(const XMLNODE& node);
    void LoadRow(const XMLNODE& node, std::int32_t row);
    // Steps to the next cell of the row: past the previous cell and its merge.
    void NextCell();
    void LoadCell(const XMLNODE& node);
    // A row with ss:AutoFitHeight="1" grows to the text of each of its cells.
    void FitRowToText(const std::string& text);
    void LoadStyle(const XMLNODE& node, const std::string& element);
    void LoadNamedRange(const XMLNODE& node);
    // The last row of the rows from row on that must stay on one page.
    std::int32_t BlockEnd(std::int32_t row) const;
    std::vector<PageRows> Paginate() const;
    void DrawTitleRows();
    void DrawCell(const XMLNODE& node, int mode);
    void SetUpPage(const std::filesystem::path& path);
    RenderWriter& Writer() const;
    bool HasGrid() const { return rows_ > 0 && columns_ > 0; }
    double& WidthCell(std::int32_t column);
    double& HeightCell(std::int32_t row);

    RenderWriter* writer_;
    bool fileStarted_ = false;

    std::vector<double> widths_;   // by column 1..C
    std::vector<double> heights_;  // by row 1..R
    std::int32_t rows_ = 0;
    std::int32_t columns_ = 0;
    std::int32_t columnCounter_ = 0;
    std::int32_t currentRow_ = 0;
    std::int32_t currentColumn_ = 0;
    std::int32_t mergeAcross_ = 0;
    std::int32_t mergeDown_ = 0;
    std::vector<CellStyle> styles_{CellStyle{}};
    int page_ = 1;
    int breakRow_ = -1;  // 0 while a page-break block waits for its row
    std::string sheet_;
    std::function<void(const PlacedText&)> onText_;
    double bandHeight_ = kHeaderBandHeight;
    bool fitRow_ = false;  // the row being read fits its height to its texts
    bool a4_ = false;
    std::vector<std::int32_t> mergeEnd_;  // by row: the last row a cell of it is merged down to
    std::int32_t titleFirst_ = 0;
    std::int32_t titleLast_ = 0;
    std::vector<const XMLNODE*> titleNodes_;  // the title rows as pass 2 met them
    bool redrawing_ = false;                  // drawing the title rows again
    mutable std::vector<PageRows> pages_;
    mutable bool pagesReady_ = false;
    std::string title_;
    std::string author_;
};

// Renders a filled template to the file name in the folder (the program folder when the
// folder is blank, "prova.pdf" when the name is), then opens it through the opener. A
// failure removes the file it had begun and passes the error on (PrintError, or the
// writer's). Gives the path written.
std::filesystem::path StartUpPDF(const std::string& text, const std::string& folder,
                                 const std::string& fileName);

}  // namespace ambrix
