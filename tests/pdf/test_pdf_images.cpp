/*
 * Tests the bitmap reader and the writer's image support. Helpers build little-endian BMP files in
 * memory byte by byte and patch single header fields at fixed offsets. Each file is written to
 * disk and read back through ReadBMPFile or LoadImgFromBMPFile. Reader tests check padding
 * removal, bottom-row-first order, palette expansion and grey conversion. Writer tests look up the
 * image, length and palette objects by number, check refused inputs and ASCII85 streams, and
 * finally render a page with pdftoppm and sample its pixels to confirm orientation and colour
 * order.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "pdf/bmp_reader.h"
#include "pdf/pdf_check.h"
#include "pdf/pdf_encoding.h"

using namespace ambrix;
using namespace ambrix::test;
using namespace ambrix::test::pdf;
using Bytes = std::vector<std::uint8_t>;
using namespace std::string_literals;

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Writes the low `bytes` bytes of v, least significant first: Le(0x1234, 2) gives the bytes 0x34,
// 0x12, the order every BMP header field uses.
std::string Le(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// A bitmap file: `palette` holds the entries as the file stores them (blue, green, red,
// reserved) and `pixels` the rows as stored, padding included.
std::string Bmp(std::int32_t width, std::int32_t height, int depth, const std::string& palette,
                const std::string& pixels, std::uint32_t infoSize = 40,
                std::uint32_t coloursUsed = 0) {
    // Fields in stored order: header size, width, height, one plane, depth, compression 0, image
    // size, two resolutions, colours used and colours important, 40 bytes in all.
    std::string info = Le(infoSize, 4) + Le(static_cast<std::uint32_t>(width), 4) +
                       Le(static_cast<std::uint32_t>(height), 4) + Le(1, 2) + Le(depth, 2) +
                       Le(0, 4) + Le(static_cast<std::uint32_t>(pixels.size()), 4) + Le(2835, 4) +
                       Le(2835, 4) + Le(coloursUsed, 4) + Le(0, 4);
    // A header size above 40 is padded with zeros, so the palette and pixels move behind it; a
    // size below 40 cuts the trailing fields off.
    info.resize(infoSize, '\0');
    auto offset = static_cast<std::uint32_t>(14 + infoSize + palette.size());
    // File header: signature, total file size, four reserved zero bytes, then the offset at which
    // the pixel data starts.
    return "BM" + Le(offset + static_cast<std::uint32_t>(pixels.size()), 4) + Le(0, 4) +
           Le(offset, 4) + info + palette + pixels;
}

// Overwrites `size` bytes at `at` in place, so the bitmap keeps its length and only the one field
// changes.
void Patch(std::string& bytes, std::size_t at, std::uint32_t value, int size = 4) {
    bytes.replace(at, static_cast<std::size_t>(size), Le(value, size));
}

// Offsets of the header fields.
constexpr std::size_t kDataOffset = 10, kInfoSize = 14, kWidth = 18, kHeight = 22, kDepth = 28,
                      kCompression = 30, kColoursUsed = 46;

// Palette entry as stored: blue, green, red, reserved.
std::string Entry(int red, int green, int blue) {
    // Four bytes in stored order; callers take substr(0, 3) to get a 24-bit pixel, which has no
    // reserved byte.
    return {static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red), '\0'};
}

// A 24-bit bitmap 3 wide and 2 high: bottom row red, green, blue; top row white, black,
// grey 128; three bytes of padding per row.
std::string Bmp24() {
    // Three pixels take 9 bytes, padded with 0x7F to 12 because rows are stored in multiples of 4
    // bytes.
    std::string bottom = Entry(255, 0, 0).substr(0, 3) + Entry(0, 255, 0).substr(0, 3) +
                         Entry(0, 0, 255).substr(0, 3) + std::string(3, '\x7F');
    std::string top = std::string(3, '\xFF') + std::string(3, '\0') + std::string(3, '\x80') +
                      std::string(3, '\x7F');
    // The height is positive, so the first stored row is the bottom one.
    return Bmp(3, 2, 24, "", bottom + top);
}

// An 8-bit bitmap 2 wide and 1 high with a palette of 256 entries: 0 red, 1 white.
std::string Bmp8() {
    std::string palette = Entry(255, 0, 0) + Entry(255, 255, 255);
    // Only entries 0 and 1 are set; the other 254 are zeros, so the palette fills the 256 entries
    // an 8-bit depth allows when colours used is 0.
    palette.resize(256 * 4, '\0');
    // Indexes 1 and 0, then two padding bytes to reach a 4-byte row.
    return Bmp(2, 1, 8, palette, std::string("\x01\x00\x00\x00", 4));
}

// Gathers the output parameters of ReadBMPFile so a test can inspect them together.
struct Read {
    Bytes samples, palette;
    int width = 0, height = 0;
    std::uint8_t depth = 0;
};

// Writes the bytes to a fresh temporary directory for each call and returns nullopt exactly when
// the reader returns false.
std::optional<Read> ReadBmp(const std::string& bytes, int colorSpace) {
    CartellaTemporanea dir;
    fs::path file = dir / "logo.bmp";
    WriteBytes(file, bytes);
    Read r;
    if (!ambrix::pdf::ReadBMPFile(file, r.samples, r.palette, r.width, r.height, r.depth,
                                  colorSpace)) {
        return std::nullopt;
    }
    return r;
}

// The colour of a pixel of a rendered page (P6 PPM).
std::array<int, 3> PixelAt(const std::string& ppm, double fx, double fy) {
    // The header is three decimal numbers (width, height, maximum value); any non-digit bytes
    // between them are skipped.
    std::size_t at = 2;  // after "P6"
    std::vector<int> header;
    while (header.size() < 3) {
        while (!std::isdigit(static_cast<unsigned char>(ppm[at]))) ++at;
        std::size_t end = at;
        while (std::isdigit(static_cast<unsigned char>(ppm[end]))) ++end;
        header.push_back(std::stoi(ppm.substr(at, end - at)));
        at = end;
    }
    // Exactly one blank follows the maximum value, and the binary samples start right after it.
    ++at;  // the single blank after the maximum value
    int w = header[0], h = header[1];
    // fx and fy are fractions of the page: on an image 80 pixels wide, fx 0.25 gives column 20.
    std::size_t x = static_cast<std::size_t>(fx * w), y = static_cast<std::size_t>(fy * h);
    // Three bytes per pixel, rows from the top; this assumes one byte per sample, a maximum value
    // below 256.
    std::size_t p = at + 3 * (y * static_cast<std::size_t>(w) + x);
    return {static_cast<unsigned char>(ppm[p]), static_cast<unsigned char>(ppm[p + 1]),
            static_cast<unsigned char>(ppm[p + 2])};
}

std::string RenderPpm(const fs::path& file, const CartellaTemporanea& dir) {
    // At 10 dots per inch the render stays small; -singlefile makes pdftoppm write pagina.ppm with
    // no page number appended.
    ToolRun run =
        RunTool({"pdftoppm", "-r", "10", "-singlefile", file.string(), (dir / "pagina").string()});
    EXPECT_EQ(run.exitCode, 0);
    return ReadBytes(dir / "pagina.ppm");
}

}  // namespace

// Each case gives the stored stride (row bytes rounded up to 4) and the bytes per output row: 1
// bit at 33 wide needs 5 bytes, stored as 8.
TEST(ReadBMPFile, RowsLoseTheirPaddingAndStartAtTheBottom) {
    struct Case {
        const char* name;
        int width, height, depth, colorSpace;
        std::size_t stride, rowBytes;
    };
    const Case cases[] = {
        {"24 bits, 3 wide, colour", 3, 2, 24, 0, 12, 9},
        {"24 bits, 4 wide, grey", 4, 2, 24, 1, 12, 4},
        {"1 bit, 33 wide", 33, 2, 1, 0, 8, 5},
        {"1 bit, 8 wide", 8, 3, 1, 0, 4, 1},
        {"4 bits, 7 wide", 7, 3, 4, 0, 4, 4},
        {"8 bits, 5 wide", 5, 2, 8, 1, 8, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string palette;
        // Depths up to 8 get a grey palette of 2^depth entries; 24 bits gets none.
        for (int i = 0; c.depth <= 8 && i < (1 << c.depth); ++i) palette += Entry(i, i, i);
        // Row r holds the bytes 16 r, 16 r + 1, ...; its padding 0xEE.
        std::string pixels;
        for (int r = 0; r < c.height; ++r) {
            for (std::size_t i = 0; i < c.stride; ++i) {
                // For 24 bits the stored data is 3 bytes per pixel whatever the colour space, so
                // the 4-wide grey case stores 12 data bytes and no padding, yet yields 4 grey
                // samples per row.
                pixels += i < (c.depth == 24 ? 3u * c.width : c.rowBytes)
                              ? static_cast<char>(16 * r + static_cast<int>(i))
                              : '\xEE';
            }
        }
        std::optional<Read> read =
            ReadBmp(Bmp(c.width, c.height, c.depth, palette, pixels), c.colorSpace);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->width, c.width);
        EXPECT_EQ(read->height, c.height);
        EXPECT_EQ(read->depth, c.depth);
        EXPECT_EQ(read->samples.size(), c.rowBytes * static_cast<std::size_t>(c.height));
        // No 0xEE byte survives, so every padding byte was dropped.
        for (std::uint8_t b : read->samples) EXPECT_NE(b, 0xEE) << "padding kept";
        if (c.depth <= 8) {
            // Stored row 1 starts with 16; finding it at the start of the second output row shows
            // the rows keep file order, bottom row first.
            EXPECT_EQ(read->samples[c.rowBytes], 16);  // second row, first byte
            // Three bytes per palette entry in colour space 0, one grey byte in colour space 1.
            EXPECT_EQ(read->palette.size(), (1u << c.depth) * (c.colorSpace == 0 ? 3u : 1u));
        } else {
            EXPECT_TRUE(read->palette.empty());
        }
    }
}

TEST(ReadBMPFile, ColoursAndGreysOfTrueColour) {
    std::optional<Read> colour = ReadBmp(Bmp24(), 0);
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->samples, (Bytes{255, 0, 0, 0, 255, 0, 0, 0, 255,  // bottom row first
                                      255, 255, 255, 0, 0, 0, 128, 128, 128}));
    // Traced for the bottom row: 0.33 × 255 = 84.15 gives 84, 0.59 × 255 = 150.45 gives 150, 0.11
    // × 255 = 28.05 gives 28; grey 128 gives 1.03 × 128 = 131.84, so 132; white gives 262.65,
    // capped.
    std::optional<Read> grey = ReadBmp(Bmp24(), 1);
    ASSERT_TRUE(grey);
    // 0.33 red + 0.59 green + 0.11 blue, rounded; white is capped at 255.
    EXPECT_EQ(grey->samples, (Bytes{84, 150, 28, 255, 0, 132}));
}

TEST(ReadBMPFile, PaletteEntriesTurnToRedGreenBlue) {
    std::optional<Read> colour = ReadBmp(Bmp8(), 0);
    ASSERT_TRUE(colour);
    // 256 entries × 3 bytes = 768; the first seven bytes are red, white, and the first byte of
    // black entry 2.
    ASSERT_EQ(colour->palette.size(), 768u);
    EXPECT_EQ(Bytes(colour->palette.begin(), colour->palette.begin() + 7),
              (Bytes{255, 0, 0, 255, 255, 255, 0}));
    // Two indexes remain from the 4-byte row; the padding is gone.
    EXPECT_EQ(colour->samples, (Bytes{1, 0}));
    std::optional<Read> grey = ReadBmp(Bmp8(), 1);
    ASSERT_TRUE(grey);
    // The grey palette has one byte per entry, each from GreyOf.
    ASSERT_EQ(grey->palette.size(), 256u);
    EXPECT_EQ(grey->palette[0], 84);
    EXPECT_EQ(grey->palette[1], 255);
    EXPECT_EQ(ambrix::pdf::GreyOf(255, 0, 0), 84);
    EXPECT_EQ(ambrix::pdf::GreyOf(255, 255, 255), 255);
    EXPECT_EQ(ambrix::pdf::GreyOf(0, 0, 0), 0);
}

TEST(ReadBMPFile, VariantsThatAreReadCorrectly) {
    std::optional<Read> bottomUp = ReadBmp(Bmp24(), 0);
    ASSERT_TRUE(bottomUp);
    // Stored top row first: the samples still start with the bottom row.
    std::string stored = Bmp24();
    std::string rows = stored.substr(54);
    // Swaps the two 12-byte rows so the top row is stored first.
    std::string topDown = stored.substr(0, 54) + rows.substr(12) + rows.substr(0, 12);
    // A negative height marks top-down storage; the reader must reverse the rows and still report
    // a height of 2.
    Patch(topDown, kHeight, static_cast<std::uint32_t>(-2));
    std::optional<Read> read = ReadBmp(topDown, 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->samples, bottomUp->samples);
    EXPECT_EQ(read->height, 2);

    // A larger information header moves the palette behind it.
    std::string palette = Entry(255, 0, 0) + Entry(255, 255, 255);
    palette.resize(256 * 4, '\0');
    // A 124-byte header puts the palette at offset 14 + 124 and the pixels after its 1024 bytes;
    // the reader must take the palette from behind the header.
    read = ReadBmp(Bmp(2, 1, 8, palette, std::string("\x01\x00\x00\x00", 4), 124), 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(Bytes(read->palette.begin(), read->palette.begin() + 6),
              (Bytes{255, 0, 0, 255, 255, 255}));

    // A palette of fewer entries than the depth allows: the rest is black.
    read = ReadBmp(Bmp(2, 1, 8, Entry(0, 0, 255) + Entry(0, 255, 0),
                       std::string("\x01\x00\x00\x00", 4), 40, 2),
                   0);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->palette.size(), 768u);
    EXPECT_EQ(Bytes(read->palette.begin(), read->palette.begin() + 9),
              (Bytes{0, 0, 255, 0, 255, 0, 0, 0, 0}));
}

// A bitmap whose header does not fit the file is refused before anything is allocated from
// its sizes or written into the document.
TEST_F(PdfTest, BitmapsThatAreRefused) {
    // Takes the bytes by value and returns the patched copy, leaving each source bitmap unchanged.
    auto patched = [](std::string bytes, std::size_t at, std::uint32_t value, int size = 4) {
        Patch(bytes, at, value, size);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not a bitmap", "GIF89a" + std::string(100, '\0')},
        {"BM and nothing else", "BM"},
        {"cut in the header", Bmp24().substr(0, 40)},
        {"a core header of 12 bytes", patched(Bmp24(), kInfoSize, 12)},
        {"an information header beyond the file", patched(Bmp24(), kInfoSize, 4000)},
        {"16 bits", patched(Bmp24(), kDepth, 16, 2)},
        {"32 bits", patched(Bmp24(), kDepth, 32, 2)},
        {"2 bits", patched(Bmp8(), kDepth, 2, 2)},
        {"run-length compressed", patched(Bmp8(), kCompression, 1)},
        {"bit fields", patched(Bmp24(), kCompression, 3)},
        {"no width", patched(Bmp24(), kWidth, 0)},
        {"a negative width", patched(Bmp24(), kWidth, static_cast<std::uint32_t>(-3))},
        {"no height", patched(Bmp24(), kHeight, 0)},
        {"pixel data beyond the file", Bmp24().substr(0, Bmp24().size() - 1)},
        {"a data offset beyond the file", patched(Bmp24(), kDataOffset, 1000000)},
        {"a data offset inside the header", patched(Bmp24(), kDataOffset, 20)},
        {"a huge width", patched(Bmp24(), kWidth, 0x7FFFFFFF)},
        {"a huge height", patched(Bmp24(), kHeight, 0x7FFFFFFF)},
        {"the lowest height", patched(Bmp24(), kHeight, 0x80000000)},
        {"more colours than the depth has", patched(Bmp8(), kColoursUsed, 300)},
        {"no room for a palette", patched(Bmp8(), kDataOffset, 54)},
    };
    // Every refusal happens on an open document, so the checks at the end can show that nothing
    // was written.
    Open();
    int i = 0;
    for (const Case& c : cases) {
        // A separate file for each case, so no case reads an earlier case's bytes.
        fs::path bmp = dir / ("rifiutata" + std::to_string(i++) + ".bmp");
        WriteBytes(bmp, c.bytes);
        EXPECT_FALSE(pdf.LoadImgFromBMPFile("Logo", bmp, 0)) << c.name;
        // Both colour spaces must refuse, since palettes are built differently for each.
        EXPECT_FALSE(pdf.LoadImgFromBMPFile("Logo", bmp, 1)) << c.name;
    }
    // A missing file is refused as well, and not created by the attempt.
    EXPECT_FALSE(pdf.LoadImgFromBMPFile("Logo", dir / "manca.bmp", 0));
    EXPECT_FALSE(fs::exists(dir / "manca.bmp"));
    // Something that cannot be read at all is an error.
    fs::create_directory(dir / "cartella.bmp");
    // A directory is not refused with false like a bad bitmap: the load throws.
    EXPECT_THROW(pdf.LoadImgFromBMPFile("Logo", dir / "cartella.bmp", 0), PdfError);

    pdf.BeginPage();
    pdf.EndPage();
    std::string bytes = Close();
    EXPECT_FALSE(Contains(bytes, "/Subtype /Image"));
    // The page is object 5 with contents 6, the numbers a document without images would use, so no
    // refused load reserved an object number.
    EXPECT_EQ(ObjectOf(bytes, 5), "<<\r/Type /Page\r/Parent 3 0 R\r/Contents 6 0 R\r>>\r\n");
}

TEST_F(PdfTest, ATrueColourImageHasNoPalette) {
    WriteBytes(dir / "logo.bmp", Bmp24());
    Open();
    EXPECT_TRUE(pdf.LoadImgFromBMPFile("Logo", dir / "logo.bmp", 0));
    pdf.BeginPage();
    pdf.DrawImg("Logo", 10, 800, 12, 8);
    std::string content = PageContent(8);
    // The matrix scales the unit square to 12 × 8 and flips it: PDF puts the first sample row at
    // the square's top edge, which lands at y 792, so the bitmap's bottom row, stored first, ends
    // up at the bottom of the box from 800 down to 792.
    EXPECT_EQ(content, "q\r12  0 0 -8 10 800 cm\r/Logo Do\rQ\r\n");
    std::string bytes = ReadBytes(file);
    EXPECT_EQ(ObjectOf(bytes, 5),
              "<<\r/Type /XObject\r/Subtype /Image\r/Name /Logo\r/Width 3\r/Height 2\r\n"
              "/BitsPerComponent 8\r/ColorSpace /DeviceRGB\r/Length 6 0 R\r\n>>\rstream\r\n"
              "\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF\x00\x00\x00\x80\x80\x80"
              "\rendstream\r\n"s);
    // Object 6 holds the stream length: 3 × 2 pixels × 3 bytes = 18.
    EXPECT_EQ(ObjectOf(bytes, 6), "18\r\n");
    EXPECT_EQ(ObjectOf(bytes, 7), "<<\r/Type /Page\r/Parent 3 0 R\r/Contents 8 0 R\r>>\r\n");
    // The image is listed in the resources of object 4 under its name.
    EXPECT_TRUE(Contains(ObjectOf(bytes, 4), "/XObject <<\r/Logo 5 0 R \r\r>>\r"));
}

TEST_F(PdfTest, IndexedImagesCarryTheirPalette) {
    WriteBytes(dir / "logo.bmp", Bmp8());
    Open();
    EXPECT_TRUE(pdf.LoadImgFromBMPFile("Colore", dir / "logo.bmp", 0));
    EXPECT_TRUE(pdf.LoadImgFromBMPFile("Grigio", dir / "logo.bmp", 1));
    pdf.BeginPage();
    pdf.DrawImg("Colore", 10, 800, 20, 10);
    pdf.DrawImg("Grigio", 40, 800, 20, 10);
    pdf.EndPage();
    std::string bytes = Close();
    // Colore takes objects 5 to 7 (image, length, palette); Grigio follows with 8 to 10.
    EXPECT_TRUE(Contains(ObjectOf(bytes, 5),
                         "/BitsPerComponent 8\r/ColorSpace [/Indexed "
                         "/DeviceRGB 255 7 0 R]\r/Length 6 0 R\r\n"));
    EXPECT_EQ(ObjectOf(bytes, 6), "2\r\n");
    // The 768-byte RGB palette starts with red and then white.
    EXPECT_EQ(ObjectOf(bytes, 7).rfind("<</Length 768 >>\rstream\r\n\xFF\x00\x00\xFF\xFF\xFF"s, 0),
              0u);
    EXPECT_TRUE(Contains(ObjectOf(bytes, 8), "/ColorSpace [/Indexed /DeviceGray 255 10 0 R]\r"));
    // The grey palette starts with 84, the grey of red, which is the byte 'T', then 255 for white.
    EXPECT_EQ(ObjectOf(bytes, 10).rfind("<</Length 256 >>\rstream\r\nT\xFF\x00"s, 0), 0u);
}

TEST_F(PdfTest, ImageDataAsAscii85) {
    pdf.EncodeASCII85(true);
    Open();
    // The first four bytes are zero, which ASCII85 writes as the single character z.
    Bytes samples = {0, 0, 0, 0, 1, 2, 3};  // 7 pixels of 8 bits
    Bytes palette(256 * 3, 0);
    palette[3] = 255;
    pdf.LoadImgFromArray("Img", samples, palette, 7, 1, 8, 0);
    pdf.BeginPage();
    pdf.DrawImg("Img", 0, 100, 70, 10);
    pdf.EndPage();
    std::string bytes = Close();
    std::string encoded = ambrix::pdf::ASCII85Encode(samples);
    EXPECT_EQ(encoded.substr(0, 1), "z");
    EXPECT_EQ(ObjectOf(bytes, 5),
              "<<\r/Type /XObject\r/Subtype /Image\r/Name /Img\r/Width 7\r/Height 1\r"
              "/Filter /ASCII85Decode\r\n/BitsPerComponent 8\r/ColorSpace [/Indexed /DeviceRGB "
              "255 7 0 R]\r/Length 6 0 R\r\n>>\rstream\r\n" +
                  encoded + "\rendstream\r\n");
    // The length object holds the encoded size, not the 7 raw bytes.
    EXPECT_EQ(ObjectOf(bytes, 6), std::to_string(encoded.size()) + "\r\n");
    std::string colours = ambrix::pdf::ASCII85Encode(palette);
    EXPECT_EQ(ObjectOf(bytes, 7), "<</Filter /ASCII85Decode\r/Length " +
                                      std::to_string(colours.size()) + " >>\rstream\r\n" + colours +
                                      "\rendstream\r\n");
    // An independent reader decodes both back to the bytes given.
    ToolRun image = RunTool({"qpdf", "--show-object=5", "--filtered-stream-data", file.string()});
    EXPECT_EQ(image.out, std::string(samples.begin(), samples.end()));
    ToolRun table = RunTool({"qpdf", "--show-object=7", "--filtered-stream-data", file.string()});
    EXPECT_EQ(table.out, std::string(palette.begin(), palette.end()));
}

TEST_F(PdfTest, ImagesFromArraysAreChecked) {
    Open();
    // The thrown cases: depth 16; 5 bytes for two RGB pixels, which need 6; 3 palette bytes where
    // colour at 8 bits needs 768; 768 where grey needs 256; width 0.
    EXPECT_THROW(pdf.LoadImgFromArray("I", Bytes(4), {}, 2, 1, 16, 0), PdfError);
    EXPECT_THROW(pdf.LoadImgFromArray("I", Bytes(5), {}, 2, 1, 24, 0), PdfError);
    EXPECT_THROW(pdf.LoadImgFromArray("I", Bytes(2), Bytes(3), 2, 1, 8, 0), PdfError);
    EXPECT_THROW(pdf.LoadImgFromArray("I", Bytes(2), Bytes(768), 2, 1, 8, 1), PdfError);
    EXPECT_THROW(pdf.LoadImgFromArray("I", {}, {}, 0, 1, 24, 0), PdfError);
    pdf.LoadImgFromArray("I", Bytes(2), Bytes(256), 2, 1, 8, 1);
    pdf.LoadImgFromArray("J", Bytes(2), {}, 2, 1, 24, 1);  // 24 bits: the palette is ignored
    pdf.BeginPage();
    pdf.EndPage();
    std::string bytes = Close();
    EXPECT_TRUE(Contains(ObjectOf(bytes, 5), "/Name /I\r"));
    EXPECT_TRUE(Contains(ObjectOf(bytes, 8), "/Name /J\r"));
}

TEST_F(PdfTest, DrawImgInCentimetres) {
    pdf.ScaleMode(3);
    Open();
    // One 24-bit pixel, 3 bytes, with no palette.
    pdf.LoadImgFromArray("Logo", Bytes(3), {}, 1, 1, 24, 0);
    pdf.BeginPage();
    pdf.DrawImg("Logo", 1, 27.7f, 2, 1.5f);
    // At 28.346 points per centimetre: 2 cm is 56.693, 1.5 cm is 42.52, x 1 cm is 28.346 and y
    // 27.7 cm is 785.197.
    EXPECT_EQ(PageContent(8), "q\r56.693  0 0 -42.52 28.346 785.197 cm\r/Logo Do\rQ\r\n");
}

// Rendered, a bitmap stands upright in its own colours: the file's bottom row at the
// bottom, blue, green, red turned to red, green, blue.
TEST_F(PdfTest, ABitmapRendersUpright) {
    // Both the raw and the ASCII85 streams must render the same.
    for (bool ascii85 : {false, true}) {
        SCOPED_TRACE(ascii85);
        // 24 bits, 1 wide, 2 high: bottom red, top blue.
        std::string trueColour = Bmp(1, 2, 24, "",
                                     Entry(255, 0, 0).substr(0, 3) + std::string(1, '\0') +
                                         Entry(0, 0, 255).substr(0, 3) + std::string(1, '\0'));
        // 4 bits, 1 wide, 2 high: bottom index 1 (green), top index 0 (yellow).
        std::string palette = Entry(255, 255, 0) + Entry(0, 255, 0);
        palette.resize(16 * 4, '\0');
        // At 4 bits the high nibble is the first pixel: 0x10 gives index 1 for the bottom row and
        // 0x00 gives index 0 for the top, each row padded to 4 bytes.
        std::string indexed = Bmp(1, 2, 4, palette, std::string("\x10\0\0\0\x00\0\0\0", 8));
        WriteBytes(dir / "rgb.bmp", trueColour);
        WriteBytes(dir / "idx.bmp", indexed);

        clsKestrelPDF writer;
        writer.EncodeASCII85(ascii85);
        writer.InitPDFFile(file);
        ASSERT_TRUE(writer.LoadImgFromBMPFile("Rgb", dir / "rgb.bmp", 0));
        ASSERT_TRUE(writer.LoadImgFromBMPFile("Idx", dir / "idx.bmp", 0));
        writer.BeginPage();
        // The two images sit side by side, each 297.6 wide and running from y 842 down to 0.
        writer.DrawImg("Rgb", 0, 842, 297.6f, 842);
        writer.DrawImg("Idx", 297.6f, 842, 297.6f, 842);
        writer.EndPage();
        writer.ClosePDFFile();
        ExpectValidPdf(file);
        std::string ppm = RenderPpm(file, dir);
        // fy 0.1 samples near the top and 0.9 near the bottom; fx 0.25 falls in the first image
        // and 0.75 in the second.
        EXPECT_EQ(PixelAt(ppm, 0.25, 0.1), (std::array<int, 3>{0, 0, 255}));
        EXPECT_EQ(PixelAt(ppm, 0.25, 0.9), (std::array<int, 3>{255, 0, 0}));
        EXPECT_EQ(PixelAt(ppm, 0.75, 0.1), (std::array<int, 3>{255, 255, 0}));
        EXPECT_EQ(PixelAt(ppm, 0.75, 0.9), (std::array<int, 3>{0, 255, 0}));
    }
}
