/*
 * Exercises the PDF writer end to end. Each test sets paper, units and information, opens a file,
 * adds fonts, images, form objects and pages, closes it, and then checks the bytes written or runs
 * outside tools on them. The checks rely on a fixed numbering. Objects 1 to 4 are the information
 * dictionary, catalogue, page tree and resources. Later objects are numbered in the order they are
 * created, and each page takes three numbers: the page, its content stream and that stream's
 * length. The writer expects Init, then resources, then BeginPage/EndPage pairs, then
 * ClosePDFFile, and it refuses calls out of that order.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <optional>

#include <clocale>
#include <csignal>
#include <ctime>
#include <locale>
#include <set>

#include "core/servizi.h"
#include "pdf/pdf_check.h"
#include "pdf/pdf_encoding.h"
#include "support/locale_virgola.h"

using namespace ambrix;
using namespace ambrix::test;
using namespace ambrix::test::pdf;

namespace {

// Substring test for checks where only part of an object is fixed.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// Object 2 points at page tree 3, and object 5 follows directly, so the first page takes the first
// number after the four fixed objects.
TEST_F(PdfTest, HeadInformationAndCatalogue) {
    Open();
    pdf.BeginPage();
    pdf.EndPage();
    std::string bytes = Close();
    const std::string head =
        "%PDF-1.3\r\n"
        "1 0 obj\r\n"
        "<<\r/Title (Titolo)\r/Author (Autore)\r/Creator (Applicazione)\r/Producer (Produttore)"
        "\r/CreationDate (D:20240315093005+02'00')\r>>\r\nendobj\r\n"
        "2 0 obj\r\n"
        "<<\r/Type /Catalog\r/Pages 3 0 R\r/PageLayout /OneColumn\r/PageMode /UseNone\r"
        "/Lang (it) \r/ViewerPreferences << /HideToolbar false /DisplayDocTitle true "
        "/HideWindowUI false >>\r>>\r\nendobj\r\n"
        "5 0 obj\r\n";
    // Only the prefix is compared; the rest of the file depends on the pages.
    EXPECT_EQ(bytes.substr(0, head.size()), head);
}

TEST_F(PdfTest, ADocumentWithoutPages) {
    Open();
    pdf.ClosePDFFile();
    // A page tree without pages is well formed, but no viewer shows such a file, so it is
    // only checked with qpdf.
    ExpectQpdfClean(file);
    std::string bytes = ReadBytes(file);
    // With nothing loaded, resources hold only the procedure set.
    EXPECT_EQ(ObjectOf(bytes, 4), "<<\r/ProcSet [/PDF /Text ]\r>>\r\n");
    EXPECT_EQ(ObjectOf(bytes, 3),
              "<<\r/Type /Pages\r/Count 0\r/MediaBox [0 0 595.2 842]\r/CropBox [0 0 595.2 842]"
              "\r\r/Kids [ ]\r/Resources 4 0 R\r>>\r\n");
    // "0 5" means five entries, objects 0 to 4, so closing without pages created nothing beyond
    // the fixed four.
    EXPECT_TRUE(Contains(bytes, "xref\r\n0 5\r\n0000000000 65535 f\r\n"));
    EXPECT_TRUE(Contains(bytes, "trailer\r<<\r/Size 5\r/Info 1 0 R\r/Root 2 0 R\r>>\r\n"));
}

// Page 1 takes 5, 6 and 7, and page 2 takes 8, 9 and 10, so BeginPage returns the page count, not
// an object number.
TEST_F(PdfTest, PagesTakeThreeNumbersAndTheirLengthsCountTheStream) {
    Open();
    EXPECT_EQ(pdf.BeginPage(), 1);
    pdf.SetLineWidth(2);
    pdf.EndPage();
    EXPECT_EQ(pdf.BeginPage(), 2);
    pdf.EndPage();
    EXPECT_EQ(pdf.Pages(), 2);
    std::string bytes = Close();
    EXPECT_EQ(ObjectOf(bytes, 5), "<<\r/Type /Page\r/Parent 3 0 R\r/Contents 6 0 R\r>>\r\n");
    EXPECT_EQ(ObjectOf(bytes, 8), "<<\r/Type /Page\r/Parent 3 0 R\r/Contents 9 0 R\r>>\r\n");
    // The length object holds 5, the byte count of "2 w\r\n"; the empty second page has length 0.
    EXPECT_TRUE(Contains(bytes,
                         "6 0 obj\r\n<< /Length 7 0 R >>\rstream\r\n2 w\r\nendstream\r\n"
                         "endobj\r\n7 0 obj\r\n5\r\nendobj\r\n"));
    EXPECT_TRUE(Contains(bytes,
                         "9 0 obj\r\n<< /Length 10 0 R >>\rstream\r\nendstream\r\n"
                         "endobj\r\n10 0 obj\r\n0\r\nendobj\r\n"));
    EXPECT_TRUE(Contains(ObjectOf(bytes, 3), "/Count 2\r"));
    EXPECT_TRUE(Contains(ObjectOf(bytes, 3), "/Kids [5 0 R 8 0 R  ]\r"));
    EXPECT_TRUE(Contains(bytes, "xref\r\n0 11\r\n"));
}

// Object 4 lists only what was loaded: fonts under /Font, images and form objects under /XObject.
// Only an image adds the image procedure sets.
TEST(PdfResources, ListWhatTheDocumentHolds) {
    struct Case {
        const char* name;
        bool font, image, form;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing", false, false, false, "<<\r/ProcSet [/PDF /Text ]\r>>\r\n"},
        {"a font", true, false, false,
         "<<\r/Font <<\r/F1 5 0 R \r>>\r/ProcSet [/PDF /Text ]\r>>\r\n"},
        {"a form object", false, false, true,
         "<<\r/ProcSet [/PDF /Text ]\r/XObject <<\r\r/Hdr 5 0 R \r>>\r>>\r\n"},
        {"an image", false, true, false,
         "<<\r/ProcSet [/PDF /Text /ImageB /ImageC /ImageI ]\r/XObject <<\r/Img 5 0 R \r\r>>"
         "\r>>\r\n"},
        {"all three", true, true, true,
         "<<\r/Font <<\r/F1 5 0 R \r>>\r/ProcSet [/PDF /Text /ImageB /ImageC /ImageI ]\r"
         "/XObject <<\r/Img 6 0 R \r\r/Hdr 8 0 R \r>>\r>>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CartellaTemporanea dir;
        fs::path file = dir / "risorse.pdf";
        clsKestrelPDF pdf;
        pdf.InitPDFFile(file);
        if (c.font) pdf.LoadFontStandard("F1", "Helvetica", 0);
        // One pixel of three bytes at 24 bits, with no mask.
        if (c.image) pdf.LoadImgFromArray("Img", {0, 0, 0}, {}, 1, 1, 24, 0);
        if (c.form) {
            pdf.StartObject("Hdr", 1);
            pdf.EndObject();
        }
        pdf.BeginPage();
        pdf.EndPage();
        pdf.ClosePDFFile();
        ExpectValidPdf(file);
        EXPECT_EQ(ObjectOf(ReadBytes(file), 4), c.expected);
    }
}

// By this table, option 2 selects even pages, 4 odd pages and 8 leaves out page one, while 1 alone
// selects none. So 14 gives pages 2 to 4, and 12 gives page 3 only.
TEST(PdfFormObjects, AreDrawnOnThePagesTheirOptionsSelect) {
    struct Case {
        int options;
        std::set<int> pages;
    };
    const Case cases[] = {
        {7, {1, 2, 3, 4}}, {15, {1, 2, 3, 4}}, {6, {1, 2, 3, 4}}, {14, {2, 3, 4}}, {2, {2, 4}},
        {4, {1, 3}},       {12, {3}},          {1, {}},           {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        CartellaTemporanea dir;
        fs::path file = dir / "moduli.pdf";
        clsKestrelPDF pdf;
        pdf.InitPDFFile(file);
        pdf.StartObject("Band", c.options);
        pdf.Rectangle(10, 10, 100, 20, 1);
        pdf.EndObject();
        for (int p = 1; p <= 4; ++p) {
            pdf.BeginPage();
            pdf.MoveTo(0, 0);
            pdf.LineTo(50, 50, 1);
            pdf.EndPage();
        }
        pdf.ClosePDFFile();
        ExpectValidPdf(file);
        std::string bytes = ReadBytes(file);
        for (int p = 1; p <= 4; ++p) {
            // Form 5 and 6, then each page takes three numbers from 7.
            std::string content = StreamOf(bytes, 8 + 3 * (p - 1));
            // rfind at position 0 tests that the stream starts with the form's Do, so a selected
            // form is drawn before anything else on the page.
            EXPECT_EQ(content.rfind("/Band Do\r\n", 0) == 0, c.pages.count(p) == 1) << "page " << p;
        }
    }
}

// Scale mode 3 makes one unit 28.346 points, so a margin of 1 gives a box of 28.346 to 595.2 −
// 28.346 = 566.854 and 842 − 28.346 = 813.654.
TEST_F(PdfTest, AFormObjectHasThePaperAsItsBoxLessTheMargin) {
    pdf.ScaleMode(3);
    pdf.Margin(1);
    Open();
    pdf.StartObject("Header", 7);
    pdf.DrawObject("Other");  // drawn by name only; the name need not exist yet
    pdf.EndObject();
    pdf.StartObject("Other", 0);
    pdf.EndObject();
    pdf.BeginPage();
    pdf.EndPage();
    std::string bytes = Close();
    EXPECT_EQ(ObjectOf(bytes, 5),
              "<<\r/Type /XObject\r/Subtype /Form\r/FormType 1\r/Name /Header\r"
              "/BBox [28.346 28.346 566.854 813.654]\r/Matrix [1 0 0 1 0 0]\r/Length 6 0 R >>\r"
              "stream\r\n/Other Do\r\nendstream\r\n");
    // 11 is the byte count of "/Other Do\r\n".
    EXPECT_EQ(ObjectOf(bytes, 6), "11\r\n");
    EXPECT_TRUE(Contains(ObjectOf(bytes, 3), "/CropBox [28.346 28.346 566.854 813.654]\r"));
    // Header 5 and its length 6, Other 7 and its length 8, then the page at 9 with content 10.
    // Option 7 puts the header at the start of that content.
    EXPECT_EQ(StreamOf(bytes, 10), "/Header Do\r\n");
}

TEST_F(PdfTest, OrientationOneTurnsEveryPage) {
    for (int orientation : {0, 1, 2}) {
        SCOPED_TRACE(orientation);
        clsKestrelPDF writer;
        writer.Orientation(orientation);
        writer.InitPDFFile(file);
        writer.BeginPage();
        writer.EndPage();
        writer.ClosePDFFile();
        ExpectValidPdf(file);
        std::string tree = ObjectOf(ReadBytes(file), 3);
        // Only orientation 1 writes /Rotate 90 into the page tree; 0 and 2 leave the empty line in
        // its place.
        EXPECT_TRUE(Contains(tree, orientation == 1 ? "842]\r/Rotate 90\r/Kids" : "842]\r\r/Kids"));
    }
}

TEST(PdfPaper, SizesAndUnits) {
    struct Case {
        int code;
        float width, height;
    };
    // Codes 0 to 3 with their sizes in points.
    const Case cases[] = {{0, 595.2f, 842}, {1, 842, 1190.5f}, {2, 612, 792}, {3, 612, 864}};
    for (const Case& c : cases) {
        clsKestrelPDF pdf;
        // Switching to another code first makes the second call a real change, not a no-op.
        pdf.PaperSize(3 - c.code);
        pdf.PaperSize(c.code);
        EXPECT_EQ(pdf.PaperWidth(), c.width) << c.code;
        EXPECT_EQ(pdf.PaperHeight(), c.height) << c.code;
        // Code 7 is stored and reported but keeps the previous size.
        pdf.PaperSize(7);  // another code keeps the size
        EXPECT_EQ(pdf.PaperWidth(), c.width) << c.code;
        EXPECT_EQ(pdf.PaperSize(), 7);
    }

    clsKestrelPDF pdf;
    // The border is stored in points: 1 in mode 1 reads back as 72 in mode 0, 25.4 in mode 2 and
    // 2.54 in mode 3, so mode 1 is inches.
    pdf.ScaleMode(1);
    pdf.Border(1);
    pdf.ScaleMode(0);
    EXPECT_FLOAT_EQ(pdf.Border(), 72);  // kept in points
    pdf.ScaleMode(2);
    EXPECT_FLOAT_EQ(pdf.Border(), 25.4f);
    pdf.ScaleMode(3);
    EXPECT_FLOAT_EQ(pdf.Border(), 2.54f);
    // An unknown mode reads every stored length as 0, and a margin set under it comes back as 0 in
    // points.
    pdf.ScaleMode(9);
    EXPECT_EQ(pdf.Border(), 0);
    pdf.Margin(3);
    pdf.ScaleMode(0);
    EXPECT_EQ(pdf.Margin(), 0);
}

TEST(PdfPaper, ACustomPaperGetsTheBorderOnBothSides) {
    clsKestrelPDF pdf;
    pdf.ScaleMode(3);
    pdf.Border(1);
    // From a standard paper the value stands alone, and the paper turns custom.
    pdf.PaperWidth(19);
    EXPECT_EQ(pdf.PaperSize(), 255);
    EXPECT_NEAR(pdf.PaperWidth(), 19, 1e-5);
    // Already custom: the value plus twice the border, each time anew.
    pdf.PaperWidth(19);
    EXPECT_NEAR(pdf.PaperWidth(), 21, 1e-5);
    pdf.PaperWidth(19);
    EXPECT_NEAR(pdf.PaperWidth(), 21, 1e-5);
    pdf.PaperHeight(27.7f);
    EXPECT_NEAR(pdf.PaperHeight(), 29.7, 1e-5);
}

// The template renderer's print: one TrueType font in two styles, a 24-bit logo, the header
// band as a form object on every page, and two pages.
TEST_F(PdfTest, ObjectsAreNumberedInTheOrderOfCreation) {
    // With scale mode 3 and border 1, the custom sizes become 21 × 29.7 units, as checked at
    // /MediaBox.
    pdf.Title("Statistiche");
    pdf.Author("Ufficio");
    pdf.Application("Ambrix");
    pdf.ScaleMode(3);
    pdf.Border(1);
    pdf.PaperSize(255);
    pdf.PaperWidth(19);
    pdf.PaperHeight(27.7f);
    pdf.Margin(0);
    pdf.Orientation(0);
    Open();
    pdf.LoadFont("Arial_N", "Arial", 0);
    pdf.LoadFont("Arial_B", "Arial", 1);
    pdf.LoadImgFromArray("Logo", std::vector<std::uint8_t>(2 * 2 * 3, 200), {}, 2, 2, 24, 0);
    pdf.StartObject("Header", 7);
    pdf.DrawImg("Logo", 1, pdf.PaperHeight() - pdf.Border() - 0.8f, 2, 2);
    pdf.DrawTextBox(3, -1.5f, 1, 15, 0, 0, 0, 0, 0, 0, 0, 0, -1, "Ufficio di prova", "Arial_B", 12,
                    0, 0, 2);
    pdf.EndObject();
    pdf.BeginPage();
    pdf.DrawTextBox(0, -5, 1, 19, 1, 1, 1, 1, 0, 0, 0, 0, -230, "Pagina uno", "Arial_N", 10, 0, 2,
                    2);
    pdf.EndPage();
    pdf.BeginPage();
    pdf.DrawTextBox(0, -5, 1, 19, 0, 0, 0, 0, 0, 0, 0, 0, -1, "Pagina due", "Arial_N", 10, 0, 0, 3);
    pdf.EndPage();
    std::string bytes = Close();

    // Numbering follows creation: the first font 5 with its descriptor 6, the bold font 7, the
    // image 9 with its length at 10, the header 11, and then pages 13 and 16 with content 14 and
    // 17. That makes 19 entries with object 0.
    EXPECT_TRUE(Contains(ObjectOf(bytes, 5), "/Name /Arial_N\r"));
    EXPECT_EQ(ObjectOf(bytes, 6).rfind("<<\r/Type /FontDescriptor\r/FontName /Arial\r", 0), 0u);
    EXPECT_TRUE(Contains(ObjectOf(bytes, 7), "/BaseFont /Arial,Bold\r"));
    EXPECT_TRUE(Contains(ObjectOf(bytes, 9), "/Subtype /Image\r"));
    EXPECT_EQ(ObjectOf(bytes, 10), "12\r\n");
    // 21 cm and 29.7 cm in points are 595.276 and 841.89; the form's box equals the paper because
    // the margin is 0.
    EXPECT_TRUE(Contains(ObjectOf(bytes, 11), "/Name /Header\r/BBox [0 0 595.276 841.89]\r"));
    EXPECT_EQ(ObjectOf(bytes, 13), "<<\r/Type /Page\r/Parent 3 0 R\r/Contents 14 0 R\r>>\r\n");
    EXPECT_EQ(ObjectOf(bytes, 16), "<<\r/Type /Page\r/Parent 3 0 R\r/Contents 17 0 R\r>>\r\n");
    // Option 7 draws the header on the second page too, at the very start of its content.
    EXPECT_EQ(StreamOf(bytes, 17).rfind("/Header Do\r\n", 0), 0u);
    EXPECT_TRUE(Contains(ObjectOf(bytes, 3), "/MediaBox [0 0 595.276 841.89]\r"));
    EXPECT_TRUE(Contains(ObjectOf(bytes, 3), "/Kids [13 0 R 16 0 R  ]\r"));
    EXPECT_TRUE(Contains(bytes, "xref\r\n0 19\r\n"));
    EXPECT_TRUE(Contains(bytes, "/Size 19\r"));
    EXPECT_TRUE(Contains(text, "Ufficio di prova"));
    EXPECT_TRUE(Contains(text, "Pagina uno"));
    EXPECT_TRUE(Contains(text, "Pagina due"));
}

// Information strings in the Windows code page were read by viewers as PDFDocEncoding, which
// turned the euro into a bullet; they are written so that they read back as given.
TEST_F(PdfTest, InformationStringsReadBackAsGiven) {
    pdf.Title("Certificato € 2013");
    pdf.Author("Ufficio Sì (Bolzano)");
    pdf.Application("Ambrix");
    pdf.Producer("Ambrix");
    OpenPage();
    pdf.EndPage();
    std::string bytes = Close();
    EXPECT_TRUE(Contains(ObjectOf(bytes, 1), "/Creator (Ambrix)\r/Producer (Ambrix)\r"));
    EXPECT_TRUE(Contains(ObjectOf(bytes, 1), "/Title <FEFF"));
    // pdfinfo decodes the strings, so this checks how a viewer reads them rather than the bytes.
    ToolRun info = RunTool({"pdfinfo", "-enc", "UTF-8", file.string()});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_EQ(info.err, "");
    EXPECT_TRUE(Contains(info.out, "Title:           Certificato € 2013\n")) << info.out;
    EXPECT_TRUE(Contains(info.out, "Author:          Ufficio Sì (Bolzano)\n")) << info.out;
    EXPECT_TRUE(Contains(info.out, "Creator:         Ambrix\n")) << info.out;
}

// The creation date carries the offset of local time that holds when the file is written,
// not a fixed one.
TEST_F(PdfTest, TheCreationDateCarriesTheLocalOffset) {
    struct Case {
        int minutes;
        const char* expected;
    };
    // The offset is written as sign, hours, an apostrophe and minutes. −570 gives −09'30', and a
    // zero offset still carries "+".
    const Case cases[] = {
        {120, "(D:20240315093005+02'00')"}, {60, "(D:20240315093005+01'00')"},
        {0, "(D:20240315093005+00'00')"},   {-300, "(D:20240315093005-05'00')"},
        {330, "(D:20240315093005+05'30')"}, {-570, "(D:20240315093005-09'30')"},
    };
    for (const Case& c : cases) {
        // The clock is replaced on each pass, and each pass writes and closes its own document.
        pdf.SetClock([&] {
            PdfDateTime t = FixedTime();
            t.UtcOffsetMinutes = c.minutes;
            return t;
        });
        OpenPage();
        pdf.EndPage();
        std::string bytes = Close();
        EXPECT_TRUE(Contains(ObjectOf(bytes, 1), std::string("/CreationDate ") + c.expected))
            << c.minutes;
    }
}

TEST(PdfLocalNow, ReportsTheOffsetOfTheTimeZone) {
    struct Case {
        const char* tz;
        int minutes;
    };
    // POSIX TZ strings count hours west as positive, so "XYZ-3" is three hours east, +180 minutes,
    // and "ABC+5" is −300.
    const Case cases[] = {{"UTC0", 0}, {"XYZ-3", 180}, {"ABC+5", -300}, {"IST-5:30", 330}};
    for (const Case& c : cases) {
        VariabileAmbiente tz("TZ", c.tz);
        tzset();
        EXPECT_EQ(PdfLocalNow().UtcOffsetMinutes, c.minutes) << c.tz;
    }
    // tzset runs again after the last tz object has left its scope, so later code reads the zone
    // from the environment as it then stands.
    tzset();
}

TEST_F(PdfTest, AnEmptyFileNameGetsOneInTheProgramFolder) {
    // The empty name is resolved against this folder; the folder is reset at the end of the test.
    ImpostaCartellaProgramma(dir.Path());
    pdf.SetClock([] {
        PdfDateTime t = FixedTime();
        t.Day = 5, t.Hour = 9, t.Minute = 7, t.Second = 3;
        return t;
    });
    // The day, hour, minute and second and one random digit, read as hexadecimal.
    std::set<std::string> names;
    for (unsigned long long digit = 0; digit < 10; ++digit) {
        char hex[16];
        // 5090703 is day 05, hour 09, minute 07 and second 03, times ten plus the digit, printed
        // in hexadecimal. The chosen name must be one of these ten.
        std::snprintf(hex, sizeof hex, "%llX", 5090703ull * 10 + digit);
        names.insert(std::string("~") + hex + ".pdf");
    }
    fs::path chosen;
    // An empty path is filled in by the call, so the test can read back the name chosen.
    pdf.InitPDFFile(chosen);
    pdf.BeginPage();
    pdf.EndPage();
    pdf.ClosePDFFile();
    EXPECT_EQ(chosen.parent_path(), dir.Path());
    EXPECT_EQ(names.count(chosen.filename().string()), 1u) << chosen;
    ExpectValidPdf(chosen);

    std::string text;
    clsKestrelPDF other;
    // The std::string overload fills in its argument the same way.
    other.InitPDFFile(text);
    other.ClosePDFFile();
    EXPECT_EQ(fs::path(text).parent_path(), dir.Path());
    EXPECT_TRUE(fs::exists(text));
    ImpostaCartellaProgramma({});
}

TEST_F(PdfTest, AFileThatCannotBeCreatedIsAnError) {
    fs::path missing = dir / "manca" / "prova.pdf";
    // The folder does not exist, so creation fails, no file is left, and the writer stays
    // unopened.
    EXPECT_THROW(pdf.InitPDFFile(missing), PdfError);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_THROW(pdf.BeginPage(), PdfError);
}

// Misuse is refused before anything is written, so the document goes on as if the call had
// not been made.
TEST_F(PdfTest, CallsOutOfOrderAreRefusedAndLeaveTheFileWhole) {
    clsKestrelPDF unopened;
    EXPECT_THROW(unopened.BeginPage(), PdfError);
    EXPECT_THROW(unopened.LoadFont("F", "Arial", 0), PdfError);
    EXPECT_THROW(unopened.ClosePDFFile(), PdfError);

    Open();
    // Drawing and colour calls need an open page or form, so right after Open they are refused.
    EXPECT_THROW(pdf.EndPage(), PdfError);
    EXPECT_THROW(pdf.DrawText(1, 1, "fuori", "F", 10), PdfError);
    EXPECT_THROW(pdf.SetColorFill(0), PdfError);
    EXPECT_THROW(pdf.DrawObject("Header"), PdfError);
    pdf.BeginPage();
    // Fonts, images and form objects may be added only between pages, and a page cannot nest or be
    // left open at close.
    EXPECT_THROW(pdf.LoadFont("F", "Arial", 0), PdfError);
    EXPECT_THROW(pdf.LoadImgFromArray("I", {0, 0, 0}, {}, 1, 1, 24, 0), PdfError);
    EXPECT_THROW(pdf.StartObject("Header", 7), PdfError);
    EXPECT_THROW(pdf.BeginPage(), PdfError);
    EXPECT_THROW(pdf.ClosePDFFile(), PdfError);
    pdf.EndPage();
    EXPECT_THROW(pdf.EndObject(), PdfError);
    std::string bytes = Close();
    EXPECT_EQ(pdf.Pages(), 1);
    // Size 8 is object 0, the fixed four and the one page's three numbers, so none of the refused
    // calls used up a number.
    EXPECT_TRUE(Contains(bytes, "/Size 8\r"));
    EXPECT_THROW(pdf.BeginPage(), PdfError);  // closed
}

// A writer serves one document; a second InitPDFFile starts a document of its own rather
// than one that refers to the pages and fonts of the first.
TEST_F(PdfTest, ASecondDocumentOnTheSameWriterStandsAlone) {
    // After the first close the same writer starts again from object 5, with a page tree holding
    // only its own page.
    OpenPage();
    pdf.EndPage();
    pdf.ClosePDFFile();
    pdf.InitPDFFile(file);
    pdf.BeginPage();
    pdf.EndPage();
    std::string bytes = Close();
    EXPECT_TRUE(Contains(ObjectOf(bytes, 3), "/Count 1\r"));
    EXPECT_TRUE(Contains(ObjectOf(bytes, 3), "/Kids [5 0 R  ]\r"));
}

TEST_F(PdfTest, ObjectNumbersEndAt32767) {
    Open();
    // Each standard font takes one number, so fonts fill 5 to 32767 exactly.
    for (int n = 5; n <= 32767; ++n) pdf.LoadFontStandard("F" + std::to_string(n), "Helvetica", 0);
    EXPECT_THROW(pdf.LoadFontStandard("F", "Helvetica", 0), PdfError);
    // The next font and a page, which needs three numbers, are both refused; the file still closes
    // well formed.
    EXPECT_THROW(pdf.BeginPage(), PdfError);
    pdf.ClosePDFFile();
    ExpectQpdfClean(file);
    EXPECT_TRUE(Contains(ReadBytes(file), "/Size 32768\r"));
}

// One small document compared byte for byte, so that any change of the file's format shows.
// (Written with the writer's own clock fixed; looked through by hand when it was made.)
TEST_F(PdfTest, AGoldenDocument) {
    pdf.Title("Prova €");
    pdf.Author("Ufficio");
    pdf.Application("Ambrix");
    pdf.ScaleMode(3);
    pdf.Border(1);
    pdf.PaperSize(255);
    pdf.PaperWidth(19);
    pdf.PaperHeight(27.7f);
    Open();
    pdf.LoadFont("Arial_N", "Arial", 0);
    pdf.LoadImgFromArray("Logo", {255, 0, 0, 0, 0, 255}, {}, 1, 2, 24, 0);
    pdf.StartObject("Header", 7);
    pdf.DrawImg("Logo", 1, 28.7f, 1, 2);
    pdf.EndObject();
    pdf.BeginPage();
    pdf.DrawTextBox(0, -4, 1.5, 6, 1, 1, 1, 1, 0, 0, 0, 0, 15132390,
                    "Importo € 1.234,56 (lordo)\r\nà è", "Arial_N", 10, 0, 1, 2);
    pdf.SetColorStroke(255);
    pdf.MoveTo(1, 1);
    pdf.LineTo(20, 1, 1);
    pdf.EndPage();
    std::string bytes = Close();
    EXPECT_TRUE(Contains(text, "Importo € 1.234,56 (lordo)"));

    fs::path golden = fs::path(AMBRIX_TEST_DATA_DIR) / "pdf" / "golden.pdf";
    std::string expected = ReadBytes(golden);
    // Index of the first differing byte; the message shows 80 bytes starting 40 before it.
    std::size_t differ = 0;
    while (differ < bytes.size() && differ < expected.size() && bytes[differ] == expected[differ]) {
        ++differ;
    }
    EXPECT_TRUE(bytes == expected) << "first difference at byte " << differ << ": \""
                                   << bytes.substr(differ > 40 ? differ - 40 : 0, 80) << "\"";
}

TEST_F(PdfTest, NumbersKeepTheirPointInAnyLocale) {
    // The optional lets the comma locale end before Close, so only writing runs under it.
    std::optional<ambrix::test::LocaleVirgolaDecimale> comma;
    comma.emplace();
    pdf.ScaleMode(2);
    pdf.Margin(10.5f);
    OpenPage();
    pdf.SetLineWidth(0.5f);
    pdf.MoveTo(0, 0);
    pdf.LineTo(1234.5f, 2, 1);
    pdf.EndPage();
    comma.reset();
    std::string bytes = Close();
    // 10.5 mm is 29.764 points, giving 595.2 − 29.764 = 565.436 and 842 − 29.764 = 812.236.
    EXPECT_TRUE(Contains(ObjectOf(bytes, 3), "/CropBox [29.764 29.764 565.436 812.236]\r"));
    // 0.5 mm is 1.417 points, and 1234.5 mm is 3499.37 once a trailing zero is dropped. Drawing
    // coordinates are not shifted by the margin.
    EXPECT_EQ(StreamOf(bytes, 6), Lines({"1.417 w", "0 0 m", "3499.37 5.669 l", "S"}));
}

TEST(PdfNames, AreWrittenAsPdfNamesWhateverTheTemplateCalledThem) {
    EXPECT_EQ(ambrix::pdf::PdfName("Arial_N"), "/Arial_N");
    // Delimiters, space, '#' and '%' become #XX in hexadecimal, and each byte of a UTF-8 character
    // is escaped on its own.
    EXPECT_EQ(ambrix::pdf::PdfName("A/b%c#d e(f)<g>[h]{i}"),
              "/A#2Fb#25c#23d#20e#28f#29#3Cg#3E#5Bh#5D#7Bi#7D");
    EXPECT_EQ(ambrix::pdf::PdfName("\xC3\xA8"), "/#C3#A8");

    // A template's font called "Ar/ial%x" and a form object with a blank and a slash: the
    // file stays well formed and the text is drawn in that font.
    CartellaTemporanea dir;
    fs::path file = dir / "nomi.pdf";
    clsKestrelPDF pdf;
    pdf.InitPDFFile(file);
    pdf.LoadFont("Ar/ial%x_N", "Arial", 0);
    pdf.LoadFontStandard("Std(1)", "Times New/Roman", 0);
    pdf.LoadImgFromArray("Img/1", {0, 0, 0}, {}, 1, 1, 24, 0);
    pdf.StartObject("Intestazione /1", 7);
    pdf.DrawText(1, 1, "intestazione", "Std(1)", 10);
    pdf.EndObject();
    pdf.BeginPage();
    pdf.DrawTextBox(10, -100, 50, 200, 0, 0, 0, 0, 0, 0, 0, 0, -1, "nomi sicuri", "Ar/ial%x_N",
                    10, 0, 0, 0);
    pdf.DrawImg("Img/1", 1, 1, 1, 1);
    pdf.EndPage();
    pdf.ClosePDFFile();
    std::string text = ExpectValidPdf(file);
    EXPECT_TRUE(Contains(text, "nomi sicuri"));
    const std::string bytes = ReadBytes(file);
    EXPECT_TRUE(Contains(bytes, "/Ar#2Fial#25x_N 10 Tf"));
    EXPECT_TRUE(Contains(bytes, "/Intestazione#20#2F1 Do"));
    EXPECT_TRUE(Contains(bytes, "/BaseFont /TimesNew#2FRoman"));
    EXPECT_TRUE(Contains(bytes, "/Img#2F1 Do"));
    // The unescaped name would end the PDF name at the slash.
    EXPECT_FALSE(Contains(bytes, "/Ar/ial"));
}

TEST(PdfFile, IsReadableByItsOwnerOnly) {
    // A print carries personal data: 0600 whatever the umask, also over an older file.
    CartellaTemporanea dir;
    fs::path file = dir / "stampa.pdf";
    WriteBytes(file, "vecchio");
    fs::permissions(file, fs::perms(0644));
    // Under umask 022 a plain create would give 0644, so 0600 on both passes shows the writer sets
    // the mode itself.
    const mode_t vecchia = ::umask(022);
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        clsKestrelPDF pdf;
        pdf.InitPDFFile(file);
        pdf.BeginPage();
        pdf.EndPage();
        pdf.ClosePDFFile();
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        fs::remove(file);  // the second time the file is new
    }
    ::umask(vecchia);
}

// The writer hands its bytes to the file in large pieces: a page far larger than a piece,
// and a document of many of them, keep exact stream lengths and cross-reference offsets.
TEST_F(PdfTest, PagesLargerThanTheWritersPiecesKeepTheirOffsets) {
    Open();
    pdf.LoadFont("F1", "Arial", 0);
    // 300 × 400 × 3 bytes of one value, a single image far larger than the content checks rely on.
    const std::vector<std::uint8_t> picture(300 * 400 * 3, 0x5A);
    pdf.LoadImgFromArray("Foto", picture, {}, 300, 400, 24, 0);
    for (int page = 0; page < 2; ++page) {
        pdf.BeginPage();
        // 2500 boxes per page, with fill, alignment and position varying by i, push each content
        // stream past half a megabyte.
        for (int i = 0; i < 2500; ++i) {
            pdf.DrawTextBox(10, -20 - static_cast<float>(i % 700), 12, 150, 1, 1, 1, 1, 0, 0, 0, 0,
                            i % 4 == 0 ? 0xE0E0E0 : -1, "Importo (lordo) \xE2\x82\xAC 1.234,56",
                            "F1", 8, 0, i % 3, 2);
        }
        pdf.DrawImg("Foto", 10, 10, 30, 40);
        pdf.EndPage();
    }
    const std::string bytes = Close();
    EXPECT_GT(bytes.size(), 1024u * 1024);
    // Fonts 5 and 6, the picture 7 and 8, page 1 is 9 with its content 10 and length 11.
    const std::string content = StreamOf(bytes, 10);
    EXPECT_GT(content.size(), 512u * 1024);
    // The length object must equal the exact byte count of the stream as extracted.
    EXPECT_EQ(ObjectOf(bytes, 11), std::to_string(content.size()) + "\r\n");
    EXPECT_TRUE(Contains(text, "Importo (lordo) \xE2\x82\xAC 1.234,56"));
}

// A file that stops taking bytes (here the file-size limit of the process) is reported, at
// the latest when the document is closed; closing then leaves the writer closed.
TEST(PdfFile, AWriteThatFailsIsReported) {
    CartellaTemporanea dir;
    const fs::path file = dir / "limite.pdf";
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // A 64 KiB limit is well below what 20 pages of 500 rectangles write.
    small.rlim_cur = 64 * 1024;
    // By default SIGXFSZ ends the process when the limit is crossed; ignoring it makes the write
    // fail with an error instead.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool reported = false;
    clsKestrelPDF pdf;
    try {
        pdf.InitPDFFile(file);
        for (int page = 0; page < 20; ++page) {
            pdf.BeginPage();
            for (int i = 0; i < 500; ++i) pdf.Rectangle(1, 2, 3, 4, 1);
            pdf.EndPage();
        }
        pdf.ClosePDFFile();
    } catch (const PdfError& e) {
        reported = Contains(e.what(), "Errore di scrittura del file PDF");
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(reported);
    if (reported) {
        // A second close may throw or not; either way the writer must then refuse new pages.
        try {
            pdf.ClosePDFFile();
        } catch (const PdfError&) {
        }
        EXPECT_THROW(pdf.BeginPage(), PdfError);
    }
}
