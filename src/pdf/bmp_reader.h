#pragma once
// Reading a Windows bitmap file into the sample data and palette of a PDF image.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace ambrix::pdf {

// Grey value of a colour: 0.33 red + 0.59 green + 0.11 blue, rounded (ties to even) and
// capped at 255.
std::uint8_t GreyOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Reads an uncompressed bitmap of 1, 4, 8 or 24 bits per pixel. Out: the sample data
// (bottom row first, rows without padding; 24 bits give red, green, blue per pixel, or one
// grey byte when ColorSpace is not 0), the palette for 8 bits or fewer (2 to the power of
// the depth entries of red, green, blue, or of one grey byte), width, height and depth.
// False, with the outputs untouched, for a missing or empty file, one that is not a bitmap
// and one whose header does not fit the file (depth, compression, dimensions, palette,
// pixel data beyond its end): every size is checked against the file before anything is
// allocated from it. Bitmaps stored top row first, with a shorter palette or with a larger
// information header are read as well. A file that exists but cannot be read raises
// PdfError.
bool ReadBMPFile(const std::filesystem::path& path, std::vector<std::uint8_t>& ImgBuf,
                 std::vector<std::uint8_t>& ImgColor, int& ImgWidth, int& ImgHeight,
                 std::uint8_t& ImgBPP, int ColorSpace);

}  // namespace ambrix::pdf
