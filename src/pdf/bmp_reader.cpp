/*
 * Converts an uncompressed Windows bitmap into the buffers of a PDF image. ReadBMPFile decodes the
 * header fields with the little-endian helpers U32 and U16 and checks every size against the file
 * length. Only then does it read the palette and pixel rows through ReadAt. Indexed depths keep
 * their packed indices and get a palette of red, green, blue or grey bytes; 24-bit pixels are
 * reordered to red, green, blue or reduced to grey by GreyOf.
 */
#include "pdf/bmp_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "pdf/pdf_error.h"

namespace ambrix::pdf {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kFileHeader = 14;
constexpr std::uint64_t kInfoHeader = 40;  // the fields read; larger headers extend it

// Little-endian: the bytes 01 00 00 00 give 1. The caller keeps at + 3 inside the vector, and
// every offset used here lies within the 54 header bytes.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Clearing first lets the seek work even after an earlier short read has set the end-of-file or
// fail bits. Gives true only when every requested byte arrived.
bool ReadAt(std::ifstream& in, std::uint64_t offset, std::vector<std::uint8_t>& out) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<std::uint64_t>(in.gcount()) == out.size();
}

}  // namespace

std::uint8_t GreyOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // White gives 0.33*255 + 0.59*255 + 0.11*255 = 262.65, which rounds to 263. The cap to 255 is
    // therefore needed before the narrowing cast; black gives 0.
    double grey = 0.33 * red + 0.59 * green + 0.11 * blue;
    return static_cast<std::uint8_t>(std::min(std::nearbyint(grey), 255.0));
}

bool ReadBMPFile(const fs::path& path, std::vector<std::uint8_t>& ImgBuf,
                 std::vector<std::uint8_t>& ImgColor, int& ImgWidth, int& ImgHeight,
                 std::uint8_t& ImgBPP, int ColorSpace) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return false;
    if (!fs::is_regular_file(status)) {
        throw PdfError("Impossibile leggere l'immagine " + path.string() + ": non è un file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw PdfError("Impossibile leggere l'immagine " + path.string() + ": " +
                       std::strerror(errno));
    }
    in.seekg(0, std::ios::end);
    const std::uint64_t size = static_cast<std::uint64_t>(in.tellg());

    std::vector<std::uint8_t> head(
        static_cast<std::size_t>(std::min<std::uint64_t>(size, kFileHeader + kInfoHeader)));
    if (head.size() < 2 || !ReadAt(in, 0, head) || head[0] != 'B' || head[1] != 'M') {
        return false;
    }
    // A file that starts with BM but is shorter than the 54 bytes of both headers is rejected
    // before any field is read.
    if (head.size() < kFileHeader + kInfoHeader) return false;

    const std::uint64_t dataOffset = U32(head, 10);
    const std::uint64_t infoSize = U32(head, 14);
    const auto width = static_cast<std::int32_t>(U32(head, 18));
    const auto height = static_cast<std::int32_t>(U32(head, 22));
    const std::uint16_t depth = U16(head, 28);
    const std::uint32_t compression = U32(head, 30);
    const std::uint32_t coloursUsed = U32(head, 46);

    // Larger information headers are accepted. The palette then starts after the whole header, not
    // after the 40 bytes read.
    if (infoSize < kInfoHeader || kFileHeader + infoSize > size) return false;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24) return false;
    if (compression != 0) return false;
    // A negative height marks rows stored top first. The lowest int32 is refused because its
    // magnitude would not fit the int ImgHeight.
    if (width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min()) {
        return false;
    }
    const std::uint64_t paletteStart = kFileHeader + infoSize;
    if (dataOffset < paletteStart || dataOffset > size) return false;

    // The palette: as many entries as the header says (all of them when it says 0), but
    // never more than lie between the header and the pixel data.
    std::uint64_t entries = 0;
    const std::uint64_t fullPalette = depth <= 8 ? (1u << depth) : 0;
    if (depth <= 8) {
        entries = coloursUsed == 0 ? fullPalette : coloursUsed;
        if (entries > fullPalette) return false;
        // Each palette entry in the file takes 4 bytes (blue, green, red, unused). So 40 bytes
        // before the pixel data allow at most 10 entries.
        entries = std::min(entries, (dataOffset - paletteStart) / 4);
        if (entries == 0) return false;
    }

    const std::uint64_t w = static_cast<std::uint64_t>(width);
    const std::uint64_t rows =
        static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(height)));
    // Width 10 at 24 bits gives 30 bytes of pixels per row, padded to a stride of 32, a multiple
    // of 4. At 1 bit the same width gives 2 bytes in a stride of 4.
    const std::uint64_t rowBytes = (w * depth + 7) / 8;
    const std::uint64_t stride = (w * depth + 31) / 32 * 4;
    // Dividing instead of multiplying rows by stride cannot overflow. The stride is at least 4
    // because the width is positive.
    if (rows > (size - dataOffset) / stride) return false;

    std::vector<std::uint8_t> palette(static_cast<std::size_t>(entries * 4));
    if (!palette.empty() && !ReadAt(in, paletteStart, palette)) return false;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride * rows));
    if (!ReadAt(in, dataOffset, pixels)) return false;
    in.close();

    const bool grey = ColorSpace != 0;
    std::vector<std::uint8_t> colours;
    if (depth <= 8) {
        // Entries the file leaves out stay black.
        colours.assign(static_cast<std::size_t>(fullPalette * (grey ? 1 : 3)), 0);
        for (std::size_t i = 0; i < entries; ++i) {
            std::uint8_t b = palette[4 * i], g = palette[4 * i + 1], r = palette[4 * i + 2];
            if (grey) {
                colours[i] = GreyOf(r, g, b);
            } else {
                colours[3 * i] = r, colours[3 * i + 1] = g, colours[3 * i + 2] = b;
            }
        }
    }

    std::vector<std::uint8_t> samples;
    const std::uint64_t outRow = depth <= 8 ? rowBytes : (grey ? w : 3 * w);
    samples.reserve(static_cast<std::size_t>(outRow * rows));
    for (std::uint64_t k = 0; k < rows; ++k) {
        // The samples start with the bottom row, whichever way the file stores them.
        std::uint64_t fileRow = height > 0 ? k : rows - 1 - k;
        const std::uint8_t* row = pixels.data() + fileRow * stride;
        if (depth <= 8) {
            samples.insert(samples.end(), row, row + rowBytes);
            continue;
        }
        for (std::uint64_t x = 0; x < w; ++x) {
            std::uint8_t b = row[3 * x], g = row[3 * x + 1], r = row[3 * x + 2];
            if (grey) {
                samples.push_back(GreyOf(r, g, b));
            } else {
                samples.push_back(r), samples.push_back(g), samples.push_back(b);
            }
        }
    }

    ImgBuf = std::move(samples);
    ImgColor = std::move(colours);
    ImgWidth = width;
    ImgHeight = static_cast<int>(rows);
    ImgBPP = static_cast<std::uint8_t>(depth);
    return true;
}

}  // namespace ambrix::pdf
