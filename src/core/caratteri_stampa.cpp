/*
 * Finds characters that no print can show and builds the messages about them. Every check goes
 * through pdf::FirstUnprintableCharacter, which gives the first such character of a text or 0.
 * NomeCarattere turns that character into a name carrying its code, and the message builders place
 * the name into language texts through TestoInLingua. CercaCarattereNonStampabile stops at the
 * first refused box, while AvvisoCaratteriNonStampati collects one line per field name.
 */
#include "core/caratteri_stampa.h"

#include <cstdio>

#include "core/lingua.h"
#include "core/utf8.h"
#include "pdf/latin_glyphs.h"

namespace ambrix {

namespace {

// Control characters of both blocks and the line and paragraph separators: nothing to
// show between quotes.
bool Invisibile(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// Writes the code with at least four hex digits: 0x416 gives "U+0416" and 0x1F600 gives "U+1F600".
// Sixteen bytes hold even the widest char32_t value.
std::string Codice(char32_t c) {
    char testo[16];
    std::snprintf(testo, sizeof testo, "U+%04X", static_cast<unsigned>(c));
    return testo;
}

}  // namespace

std::string NomeCarattere(char32_t carattere) {
    // An invisible character would show nothing between the quotes of the language text, so it is
    // named by its code alone.
    if (Invisibile(carattere)) return Codice(carattere);
    std::string lettera;
    AppendUtf8(lettera, carattere);
    return TestoInLingua(kTestoNomeCarattere, {lettera, Codice(carattere)});
}

std::string MessaggioCarattereNonStampabile(char32_t carattere, std::string_view casella) {
    return TestoInLingua(kTestoCarattereNonStampabile, {NomeCarattere(carattere), casella});
}

std::string TitoloCarattereNonStampabile() {
    return TestoInLingua(kTestoCarattereNonStampabileTitolo);
}

std::optional<CarattereRifiutato> CercaCarattereNonStampabile(
    const std::vector<CasellaDigitata>& caselle) {
    for (size_t i = 0; i < caselle.size(); ++i)
        if (const char32_t c = pdf::FirstUnprintableCharacter(caselle[i].testo))
            return CarattereRifiutato{i, MessaggioCarattereNonStampabile(c, caselle[i].didascalia)};
    return std::nullopt;
}

std::string AvvisoCaratteriNonStampati(
    const std::vector<std::pair<std::string, std::string>>& valori) {
    std::string righe;
    std::vector<std::string> detti;
    for (const auto& [campo, valore] : valori) {
        const char32_t c = pdf::FirstUnprintableCharacter(valore);
        if (!c) continue;
        // A field filled twice (the year of a several-pensions certificate) is named once.
        bool detto = false;
        // A linear search over the names already reported is enough, because the list holds only
        // the fields that had a refused character.
        for (const std::string& d : detti) detto = detto || d == campo;
        if (detto) continue;
        detti.push_back(campo);
        // Each line starts with CR LF, so the language text gets the list with its line breaks
        // already in place. No lines means no notice at all.
        righe += "\r\n- " + campo + ": " + NomeCarattere(c);
    }
    if (righe.empty()) return {};
    return TestoInLingua(kTestoCaratteriNonStampati, {righe});
}

}  // namespace ambrix
