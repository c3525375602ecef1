/*
 * Looks up the letters beyond Windows-1252 that the prints carry and turns UTF-8 text into the
 * writer's one-byte text. The sorted table kGlyphs serves two purposes: FindLatinGlyph searches
 * it, and Utf8ToPrintText writes a letter's place in it after kLatinMark, so that place is the
 * letter's code in the writer's text. IsPrintableCharacter and FirstUnprintableCharacter check
 * input against the same table and the Windows-1252 mapping from pdf_encoding.
 */
#include "pdf/latin_glyphs.h"

#include <algorithm>
#include <array>

#include "pdf/pdf_encoding.h"

namespace ambrix::pdf {

namespace {

// Ț and ț (comma below) have no name of their own in the standard set, whose Tcommaaccent
// stands for U+0162; they go by their Unicode names, which viewers read back the same.
constexpr std::array<LatinGlyph, kLatinGlyphCount> kGlyphs = {{
    {0x0100, "Amacron"},       {0x0101, "amacron"},       {0x0102, "Abreve"},
    {0x0103, "abreve"},        {0x0104, "Aogonek"},       {0x0105, "aogonek"},
    {0x0106, "Cacute"},        {0x0107, "cacute"},        {0x010C, "Ccaron"},
    {0x010D, "ccaron"},        {0x010E, "Dcaron"},        {0x010F, "dcaron"},
    {0x0110, "Dcroat"},        {0x0111, "dcroat"},        {0x0112, "Emacron"},
    {0x0113, "emacron"},       {0x0116, "Edotaccent"},    {0x0117, "edotaccent"},
    {0x0118, "Eogonek"},       {0x0119, "eogonek"},       {0x011A, "Ecaron"},
    {0x011B, "ecaron"},        {0x011E, "Gbreve"},        {0x011F, "gbreve"},
    {0x0122, "Gcommaaccent"},  {0x0123, "gcommaaccent"},  {0x012A, "Imacron"},
    {0x012B, "imacron"},       {0x012E, "Iogonek"},       {0x012F, "iogonek"},
    {0x0130, "Idotaccent"},    {0x0131, "dotlessi"},      {0x0136, "Kcommaaccent"},
    {0x0137, "kcommaaccent"},  {0x0139, "Lacute"},        {0x013A, "lacute"},
    {0x013B, "Lcommaaccent"},  {0x013C, "lcommaaccent"},  {0x013D, "Lcaron"},
    {0x013E, "lcaron"},        {0x0141, "Lslash"},        {0x0142, "lslash"},
    {0x0143, "Nacute"},        {0x0144, "nacute"},        {0x0145, "Ncommaaccent"},
    {0x0146, "ncommaaccent"},  {0x0147, "Ncaron"},        {0x0148, "ncaron"},
    {0x014C, "Omacron"},       {0x014D, "omacron"},       {0x0150, "Ohungarumlaut"},
    {0x0151, "ohungarumlaut"}, {0x0154, "Racute"},        {0x0155, "racute"},
    {0x0156, "Rcommaaccent"},  {0x0157, "rcommaaccent"},  {0x0158, "Rcaron"},
    {0x0159, "rcaron"},        {0x015A, "Sacute"},        {0x015B, "sacute"},
    {0x015E, "Scedilla"},      {0x015F, "scedilla"},      {0x0162, "Tcommaaccent"},
    {0x0163, "tcommaaccent"},  {0x0164, "Tcaron"},        {0x0165, "tcaron"},
    {0x016A, "Umacron"},       {0x016B, "umacron"},       {0x016E, "Uring"},
    {0x016F, "uring"},         {0x0170, "Uhungarumlaut"}, {0x0171, "uhungarumlaut"},
    {0x0172, "Uogonek"},       {0x0173, "uogonek"},       {0x0179, "Zacute"},
    {0x017A, "zacute"},        {0x017B, "Zdotaccent"},    {0x017C, "zdotaccent"},
    {0x0218, "Scommaaccent"},  {0x0219, "scommaaccent"},  {0x021A, "uni021A"},
    {0x021B, "uni021B"},
}};

// The binary search of FindLatinGlyph needs this order, so an entry out of order fails the build
// rather than the lookup. The 82 places keep the second byte of a marked letter within 0xA0 to
// 0xF1.
static_assert(std::is_sorted(kGlyphs.begin(), kGlyphs.end(),
                             [](const LatinGlyph& a, const LatinGlyph& b) { return a.Code < b.Code; }));

// Tab, CR and LF pass although they are controls; other C0 controls and DEL fail. Outside Latin-1
// a character passes only when kWindows1252High, whose entry i is the character on byte 0x80 + i,
// holds it.
bool IsWindows1252Printable(char32_t code) {
    if (code == '\t' || code == '\r' || code == '\n') return true;
    if (code < 0x20 || code == 0x7F) return false;
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return true;
    return std::find(kWindows1252High.begin(), kWindows1252High.end(), code) !=
           kWindows1252High.end() && code != 0;
}

}  // namespace

std::span<const LatinGlyph> LatinExtraGlyphs() { return kGlyphs; }

// The returned pointer addresses the static table, so it stays valid for the whole run.
const LatinGlyph* FindLatinGlyph(char32_t code) {
    auto it = std::lower_bound(kGlyphs.begin(), kGlyphs.end(), code,
                               [](const LatinGlyph& g, char32_t c) { return g.Code < c; });
    return it != kGlyphs.end() && it->Code == code ? &*it : nullptr;
}

bool IsPrintableCharacter(char32_t code) {
    return IsWindows1252Printable(code) || FindLatinGlyph(code) != nullptr;
}

// Each code point becomes one byte, or two for a listed letter. Example: U+0107, at place 7,
// becomes 0x1A 0xA7 when latinLetters is set and '?' otherwise. A malformed sequence gives '?' and
// decoding resumes one byte later.
std::string Utf8ToPrintText(std::string_view utf8, bool latinLetters) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const char32_t code = NextCodePoint(utf8);
        if (const LatinGlyph* g = FindLatinGlyph(code)) {
            if (latinLetters) {
                out += static_cast<char>(kLatinMark);
                out += static_cast<char>(kLatinFirst + (g - kGlyphs.data()));
            } else {
                out += '?';
            }
        } else if (code == kLatinMark) {
            // The byte marks the letters here; the control character prints as any other
            // that the prints cannot show.
            out += '?';
        } else {
            out += code == kMalformedCodePoint ? '?' : Windows1252Byte(code);
        }
    }
    return out;
}

// Stops at the first failure: a malformed sequence reports U+FFFD and any other unprintable
// character reports its own code point. An empty text gives 0 as well.
char32_t FirstUnprintableCharacter(std::string_view utf8) {
    while (!utf8.empty()) {
        const char32_t code = NextCodePoint(utf8);
        if (code == kMalformedCodePoint) return 0xFFFD;
        if (!IsPrintableCharacter(code)) return code;
    }
    return 0;
}

}  // namespace ambrix::pdf
