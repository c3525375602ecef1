#pragma once
// clsKestrelPDF writes one PDF 1.3 file strictly forward: pages, reusable form objects,
// text in TrueType fonts that are named but not embedded (with built-in width tables) and
// in the standard fonts, wrapped and aligned text boxes, lines, rectangles, curves and
// bitmaps. Every length and cross-reference offset is taken from the count of bytes
// written when it is needed, so nothing is written twice. The bytes are gathered in
// memory and handed to the file in large pieces (a page's content in one piece), at the
// latest by ClosePDFFile.
//
// Text is given as UTF-8 and written as Windows-1252, one byte per character (the euro is
// 128). The Latin letters beyond the code page that the fonts carry (latin_glyphs.h) are
// written in a companion of the TrueType font, with the same base font and descriptor and
// an encoding of its own that names just the letters the document uses; the line switches
// to it for them. Any other character the code page lacks becomes "?".
//
// Lengths are given and returned in the unit of ScaleMode (0 points, 1 inches, 2
// millimetres, 3 centimetres); font sizes, word and character spacing are always in points.
// Colours: 0 to -255 are grey levels (0 black, -255 white), any other value is red + 256 *
// green + 65536 * blue.
//
// Calling order: properties (ScaleMode before the lengths), InitPDFFile, fonts and images,
// form objects (StartObject, drawing, EndObject), then for each page BeginPage, drawing,
// EndPage, and finally ClosePDFFile. A call out of that order, or any output without an
// open file, raises PdfError before anything is written, so the writer can go on.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/font_metrics.h"
#include "pdf/latin_glyphs.h"
#include "pdf/pdf_error.h"

namespace ambrix {

// A moment of local time with its offset from UTC, as the creation date records it.
struct PdfDateTime {
    int Year = 2000, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
    int UtcOffsetMinutes = 0;
};
// The system's local time and offset.
PdfDateTime PdfLocalNow();

class clsKestrelPDF {
public:
    clsKestrelPDF();
    ~clsKestrelPDF();
    clsKestrelPDF(const clsKestrelPDF&) = delete;
    clsKestrelPDF& operator=(const clsKestrelPDF&) = delete;

    // Document information (UTF-8). Application is written as /Creator.
    void Author(std::string value) { author_ = std::move(value); }
    const std::string& Author() const { return author_; }
    void Application(std::string value) { application_ = std::move(value); }
    const std::string& Application() const { return application_; }
    void Producer(std::string value) { producer_ = std::move(value); }
    const std::string& Producer() const { return producer_; }
    void Title(std::string value) { title_ = std::move(value); }
    const std::string& Title() const { return title_; }

    // Distance from the paper edge to the origin of the text-box space; also added on each
    // side of a custom paper. Converted with the ScaleMode in force when written and read.
    void Border(float value) { border_ = ToPoints(value); }
    float Border() const { return FromPoints(border_); }
    // Inset of every page's crop box and of every form object's bounding box.
    void Margin(float value) { margin_ = ToPoints(value); }
    float Margin() const { return FromPoints(margin_); }
    // Page counter: BeginPage adds one.
    void Pages(int value) { pages_ = value; }
    int Pages() const { return pages_; }
    // 1 turns every page by 90 degrees.
    void Orientation(int value) { orientation_ = value; }
    int Orientation() const { return orientation_; }
    // Image and palette data as ASCII base-85 text; set before the images are loaded.
    void EncodeASCII85(bool value) { encodeASCII85_ = value; }
    bool EncodeASCII85() const { return encodeASCII85_; }
    // 0 points, 1 inches, 2 millimetres, 3 centimetres; any other value makes lengths 0.
    void ScaleMode(int value) { scaleMode_ = value; }
    int ScaleMode() const { return scaleMode_; }
    // 0 595.2 x 842, 1 842 x 1190.5, 2 612 x 792, 3 612 x 864 points; 255 custom paper
    // (every other code keeps the current size).
    void PaperSize(int value);
    int PaperSize() const { return paperSize_; }
    // Writing makes the paper custom. When it already is (PaperSize 255 first), the paper
    // becomes the value plus twice the Border, otherwise the value alone. Reading gives the
    // whole paper, borders included.
    void PaperWidth(float value);
    float PaperWidth() const { return FromPoints(paperWidth_); }
    void PaperHeight(float value);
    float PaperHeight() const { return FromPoints(paperHeight_); }

    // Creates or empties the file and writes the header, the document information and the
    // catalogue. An empty name is replaced by "~" and hexadecimal digits in the program
    // folder, handed back in the argument. A file already open is abandoned. Raises
    // PdfError when the file cannot be created.
    void InitPDFFile(std::filesystem::path& strFileName);
    void InitPDFFile(std::string& strFileName);  // UTF-8 path
    void InitPDFFile(const std::filesystem::path& strFileName);
    // Writes the resources, the page tree, the cross-reference table and the trailer and
    // closes the file.
    void ClosePDFFile();

    // Starts a page and draws the form objects registered for it; returns its number.
    int BeginPage();
    void EndPage();
    // Everything drawn until EndObject becomes the form object `name`. Options selects the
    // pages on which BeginPage draws it: 7 every page, 2 even pages, 4 odd pages, plus 8
    // not on page 1.
    void StartObject(std::string_view name, int Options);
    void EndObject();
    // Draws form object `name` into the open page or form object.
    void DrawObject(std::string_view name);

    // Text state, kept until the next BeginPage (which sets 0, 0, 100); in points and per
    // cent. The rendering mode is written for 0 to 2 and ignored otherwise.
    void SetWordSpacing(float W);
    void SetCharSpacing(float W);
    void SetTextHorizontalScaling(float W);
    void SetTextRenderingMode(float W);

    // One line of text at (X, Y) of the page. Align 0 left, 1 right, 2 centre about X;
    // Rotate in degrees counter-clockwise about the start point.
    void DrawText(float X, float Y, std::string_view strTemp, std::string_view FontName,
                  float FontSize, int Align = 0, float Rotate = 0);
    // A box from (X, Y) to (X + W, Y + H) in the text-box space (origin at the top-left
    // corner inside the Border, y upwards): filled with BackColor when that is 0 or more,
    // each side drawn when its width (in fiftieths of the unit) is above 0, and the text,
    // when not blank, wrapped at blanks and at line breaks within W and aligned by AlignO
    // (0 left, 1 right, 2 centre) and AlignV (2 centre, 3 top, 4 bottom). A box whose W is
    // 0 or less gets no text. Rotate is accepted and not used.
    void DrawTextBox(float X, float Y, double H, double W, int BUp, int BDw, int BSx, int BDx,
                     int BUpColor, int BDwColor, int BSxColor, int BDxColor, int BackColor,
                     std::string_view strTemp, std::string_view FontName, float FontSize,
                     int FontColor, int AlignO, int AlignV, int Rotate = 0);

    // Graphics, in the current coordinate space of the open page or form object. Options
    // of the paths: 1 stroke, 2 close, 4 fill; 0 leaves the path open.
    void SetColorStroke(int rgb);
    void SetColorFill(int rgb);
    void SetDash(float dash_on, float dash_off);
    void SetLineWidth(float W);
    void SetLineCap(int W);
    void SetLineJoin(int W);
    void SetMiterLimit(float W);
    void MoveTo(float X, float Y);
    void LineTo(float X, float Y, int Options);
    void Rectangle(float X, float Y, float xdim, float ydim, int Options, float Ray = 0);
    void Curve(float X1, float Y1, float X2, float Y2, float X3, float Y3, int Options);
    void DrawCircle(float X, float Y, float Ray, int Options);
    void Arc(float X, float Y, float Ray, float StartAngle, float EndAngle, float Ratio, bool Pie,
             float Rotate, int Quality, int Options);

    // Reads a BMP file (1, 4, 8 or 24 bits) as the image `name`, in colour for ColorSpace 0
    // and grey otherwise. False, with nothing written, when the file is missing, is not a
    // bitmap or has a header that does not fit it.
    bool LoadImgFromBMPFile(std::string_view name, const std::filesystem::path& FileName,
                            int ColorSpace);
    // Writes an image from its sample data (bottom row first, rows unpadded) and, for 8 bits
    // or fewer, its palette (2 to the power of the depth entries of 3 colour bytes, or 1
    // grey byte). Raises PdfError, writing nothing, for other depths or sizes that do not
    // match.
    void LoadImgFromArray(std::string_view name, const std::vector<std::uint8_t>& ImgBuf,
                          const std::vector<std::uint8_t>& ImgColor, int ImgWidth, int ImgHeight,
                          std::uint8_t ImgBPP, int ColorSpace);
    // Draws image `name` with its top-left corner at (DestX, DestY).
    void DrawImg(std::string_view name, float DestX, float DestY, float ImgWidth, float ImgHeight);

    // Registers a Type1 standard font (Options 1 bold, 2 italic, 3 bold italic); it is not
    // measured.
    void LoadFontStandard(std::string_view name, std::string_view BaseFont, int Options);
    // Registers a TrueType font with its widths: BaseFont without blanks and case selects
    // Times New Roman, Courier New or Symbol, anything else Arial. Options 0 normal, 1 bold,
    // 2 italic, 3 bold italic; another value raises PdfError before anything is written.
    void LoadFont(std::string_view name, std::string_view BaseFont, int Options);

    // Width of a text in a font registered with LoadFont (found without regard to case), in
    // the unit; 0 for any other font.
    float Length(std::string_view Phrase, std::string_view FontName, float FontSize) const;
    // Line height: the width of "M". Phrase is not used.
    float Height(std::string_view Phrase, std::string_view FontName, float FontSize) const;

    // The clock of the creation date and of generated file names (tests fix it).
    void SetClock(std::function<PdfDateTime()> clock) { clock_ = std::move(clock); }

private:
    struct FontEntry {
        std::string Name;
        pdf::FontMetrics Metrics;
        int Descriptor = 0;  // object number of the font descriptor
        // The companion for the letters beyond Windows-1252: its resource name once a
        // letter is drawn, each letter's code in it (0 while unused) and the letters in
        // the order of their codes, from 33.
        std::string Companion;
        std::array<std::uint8_t, pdf::kLatinGlyphCount> Codes{};
        std::vector<std::uint8_t> Letters;
    };
    struct FormEntry {
        std::string Name;
        int Options;
    };

    int WriteObject(std::string_view text, int number, bool closing);
    void PaintPath(int Options);
    float ToPoints(float value) const;
    float FromPoints(float value) const;
    void DrawPageObjects();
    void OpenFile(const std::filesystem::path& path);
    std::filesystem::path GeneratedFileName() const;

    // Widths in points of Windows-1252 text; the public Length takes UTF-8.
    float MeasurePoints(std::string_view text, std::string_view FontName, float FontSize) const;
    float Measure(std::string_view text, std::string_view FontName, float FontSize) const;
    const FontEntry* FindFont(std::string_view FontName) const;
    FontEntry* FindFont(std::string_view FontName);
    // The text as the writer keeps it (Windows-1252, with the letters the font carries
    // beyond it marked): ASCII as it stands, anything else converted into text_.
    std::string_view CodePageText(std::string_view utf8, const FontEntry* font);
    // Shows one line of that text: "(", the text, ") Tj", with the companion font selected
    // around the letters beyond Windows-1252.
    void PutShownText(std::string_view text, FontEntry* font, std::string_view FontName,
                      float FontSize);
    // The companions that the pages used, written and listed with the fonts.
    void WriteCompanionFonts();

    void RequireFile() const;
    void RequireStream() const;
    void RequireNoStream() const;
    void ReserveObjects(int count) const;
    void EndStream();
    void ColorOperator(int rgb, const char* grey, const char* colour);
    std::string Point(float X, float Y) const;

    // The stream lines of the drawing operators are put together in place at the end of
    // out_: pieces, numbers and points appended, then EndLine.
    void Put(std::string_view piece) { out_.append(piece); }
    void PutNum(float value);
    void PutPoint(float X, float Y);
    void EndLine();
    std::uint64_t Offset() const { return written_ + out_.size(); }
    void Flush();
    void FlushIfLarge();
    void CloseFile() noexcept;

    std::string author_ = "Autore";
    std::string application_ = "Applicazione";
    std::string producer_ = "Produttore";
    std::string title_ = "Titolo";
    float border_ = 0;
    float margin_ = 0;
    int pages_ = 0;
    int orientation_ = 0;
    bool encodeASCII85_ = false;
    int scaleMode_ = 0;
    int paperSize_ = 0;
    float paperWidth_ = 595.2f;
    float paperHeight_ = 842;

    int fd_ = -1;
    std::filesystem::path path_;
    std::string out_;            // bytes not yet handed to the file
    std::uint64_t written_ = 0;  // bytes handed to the file
    int highestObject_ = 0;
    std::vector<std::string> xref_;  // entry of each object number, [0] unused
    bool streamOpen_ = false;
    std::uint64_t streamStart_ = 0;

    std::string pageList_;
    std::string fontList_;
    std::string imageList_;
    std::string formList_;
    std::vector<FormEntry> forms_;
    std::vector<FontEntry> fonts_;

    float wordSpacing_ = 0;
    float charSpacing_ = 0;
    float horizontalScaling_ = 0;  // 0 counts as 100

    std::function<PdfDateTime()> clock_ = PdfLocalNow;

    // Scratch of the text boxes, kept to spare an allocation per box.
    std::string text_;
    std::vector<std::string_view> lines_;
};

}  // namespace ambrix
