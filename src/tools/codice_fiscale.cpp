#include "tools/codice_fiscale.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/lingua.h"

namespace ambrix {

namespace {

constexpr std::string_view kVocali = "AEIOU";
constexpr std::string_view kConsonanti = "BCDFGHJKLMNPQRSTVWXYZ";
constexpr std::string_view kMesi = "ABCDEHLMPRST";
// The letters that replace the digits 0-9 when two persons would share a code.
constexpr std::string_view kOmocodia = "LMNPQRSTUV";
constexpr std::array<int, 12> kGiorniMese = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Values of the characters in odd positions, by letter (a digit counts as the letter with
// its index: 0 as A, 1 as B, ...).
constexpr std::array<int, 26> kDispari = {1,  0,  5,  7,  9,  13, 15, 17, 19, 21, 2,  4,  18,
                                          20, 11, 3,  6,  8,  12, 14, 16, 10, 22, 25, 24, 23};

// Plain letter of the Latin letters from U+00C0 to U+017F ('?' for those without one, such
// as Æ or Œ, which are then skipped).
constexpr std::string_view kLatino1 =
    "AAAAAA?CEEEEIIII"  // U+00C0
    "DNOOOOO?OUUUUY??"  // U+00D0 (× and ß have none)
    "AAAAAA?CEEEEIIII"  // U+00E0
    "DNOOOOO?OUUUUY?Y"; // U+00F0
constexpr std::string_view kLatinoEsteso =
    "AAAAAACCCCCCCCDD"  // U+0100
    "DDEEEEEEEEEEGGGG"  // U+0110
    "GGGGHHHHIIIIIIII"  // U+0120
    "II??JJKKKLLLLLLL"  // U+0130
    "LLLNNNNNNNNNOOOO"  // U+0140
    "OO??RRRRRRSSSSSS"  // U+0150
    "SSTTTTTTUUUUUUUU"  // U+0160
    "UUUUWWYYYZZZZZZS"; // U+0170

// The letters past U+017F that the names may hold (the program accepts and prints them):
// the ƒ of Windows-1252 and Romanian's comma-below letters, which count as Ş and Ţ do.
struct LetteraOltre {
    std::uint32_t punto;
    char lettera;
};
constexpr std::array<LetteraOltre, 5> kLatinoOltre = {{
    {0x0192, 'F'},  // ƒ
    {0x0218, 'S'},  // Ș
    {0x0219, 'S'},  // ș
    {0x021A, 'T'},  // Ț
    {0x021B, 'T'},  // ț
}};

// The plain upper-case letter a character beyond ASCII counts as, or 0 when it has none.
// Every letter a name may hold is read here, wherever it stands in Unicode.
char LetteraSemplice(std::uint32_t punto) {
    for (const LetteraOltre& l : kLatinoOltre)
        if (l.punto == punto) return l.lettera;
    char lettera = '?';
    if (punto >= 0xC0 && punto < 0x100) lettera = kLatino1[punto - 0xC0];
    if (punto >= 0x100 && punto < 0x180) lettera = kLatinoEsteso[punto - 0x100];
    return lettera == '?' ? 0 : lettera;
}

// The plain upper-case letter a character of the text stands for, or 0 for anything else.
// Reads one UTF-8 character from s at i and moves i past it.
char LetteraSemplice(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c);
        return 0;
    }
    int lunghezza = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    if (i + static_cast<size_t>(lunghezza) > s.size()) lunghezza = 1;
    std::uint32_t punto = lunghezza == 2 ? (c & 0x1Fu) : lunghezza == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (int k = 1; k < lunghezza; ++k) {
        const auto seguito = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((seguito & 0xC0) != 0x80) {
            lunghezza = k;
            punto = 0;
            break;
        }
        punto = (punto << 6) | (seguito & 0x3Fu);
    }
    i += static_cast<size_t>(lunghezza);
    if (lunghezza == 1) return 0;
    return LetteraSemplice(punto);
}

struct Lettere {
    std::string vocali;
    std::string consonanti;
};

// The vowels and consonants of a surname or name, in order; with a limit, reading stops
// as soon as that many consonants are found.
Lettere Separa(std::string_view testo, size_t limiteConsonanti = std::string::npos) {
    Lettere l;
    for (size_t i = 0; i < testo.size() && l.consonanti.size() < limiteConsonanti;) {
        const char c = LetteraSemplice(testo, i);
        if (c == 0) continue;
        if (kVocali.find(c) != std::string_view::npos) l.vocali += c;
        else if (kConsonanti.find(c) != std::string_view::npos) l.consonanti += c;
    }
    return l;
}

std::string TreLettere(std::string lettere) {
    lettere.resize(std::min<size_t>(lettere.size(), 3));
    while (lettere.size() < 3) lettere += 'X';
    return lettere;
}

bool Lettera(char c) { return c >= 'A' && c <= 'Z'; }
bool Cifra(char c) { return c >= '0' && c <= '9'; }

// The index of a code character: a digit's value or a letter's place in the alphabet; a
// lower-case letter as its capital; -1 for anything else.
int Indice(char c) {
    if (Cifra(c)) return c - '0';
    if (Lettera(c)) return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a';
    return -1;
}

// The digit a character at a digit position stands for (a substitute letter included).
int ValoreCifra(char c) {
    if (Cifra(c)) return c - '0';
    const auto p = kOmocodia.find(c);
    return p == std::string_view::npos ? 0 : static_cast<int>(p);
}

}  // namespace

char CarattereControllo(std::string_view primi15) {
    int somma = 0;
    for (size_t i = 0; i < primi15.size() && i < 15; ++i) {
        const int indice = Indice(primi15[i]);
        if (indice < 0) continue;  // a character the code cannot hold adds nothing
        // Positions count from 1: index 0 is the first odd position.
        somma += i % 2 == 0 ? kDispari[static_cast<size_t>(indice)] : indice;
    }
    return static_cast<char>('A' + somma % 26);
}

namespace {

bool Vuoto(std::string_view testo) {
    return testo.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

std::string MancaPerCodiceFiscale(std::string_view codiceComune) {
    return Vuoto(codiceComune) ? TestoInLingua(kTestoLuogoNascitaMancante) : std::string();
}

std::string TitoloCodiceFiscale() {
    return TestoInLingua(kTestoCodiceFiscaleTitolo);
}

std::string CalcolaCodiceFiscale(std::string_view cognome, std::string_view nome,
                                 std::string_view codiceComune, int sesso, const Data& nascita) {
    if (Vuoto(codiceComune)) return {};
    std::string codice;
    const Lettere c = Separa(cognome, 3);
    codice += TreLettere(c.consonanti + c.vocali);

    const Lettere n = Separa(nome);
    if (n.consonanti.size() > 3)
        codice += std::string{n.consonanti[0], n.consonanti[2], n.consonanti[3]};
    else
        codice += TreLettere(n.consonanti + n.vocali);

    const int anno = static_cast<int>(nascita.year());
    const unsigned mese = static_cast<unsigned>(nascita.month());
    const unsigned giorno = static_cast<unsigned>(nascita.day()) + (sesso == kSessoFemmina ? 40 : 0);
    const int aa = ((anno % 100) + 100) % 100;
    codice += static_cast<char>('0' + aa / 10);
    codice += static_cast<char>('0' + aa % 10);
    codice += mese >= 1 && mese <= 12 ? kMesi[mese - 1] : 'X';
    codice += static_cast<char>('0' + (giorno / 10) % 10);
    codice += static_cast<char>('0' + giorno % 10);
    codice += codiceComune;
    codice += CarattereControllo(codice.substr(0, 15));
    return codice;
}

int CodiceVerificaCodiceFiscale(std::string_view codice) {
    // The length is counted in characters, as the operator sees them: an accented letter
    // takes two bytes of the text but is one character, at its own position.
    int caratteri = 0;
    int primoNonAscii = 0;
    for (const char b : codice) {
        const auto u = static_cast<unsigned char>(b);
        if ((u & 0xC0) == 0x80) continue;  // the rest of a character already counted
        ++caratteri;
        if (u >= 0x80 && primoNonAscii == 0) primoNonAscii = caratteri;
    }
    if (caratteri != 16) return 0;
    if (primoNonAscii != 0) return primoNonAscii;
    for (size_t i = 0; i < 16; ++i) {
        const char c = codice[i];
        const int posizione = static_cast<int>(i) + 1;
        if (!Lettera(c) && !Cifra(c)) return posizione;
        const bool vuoleLettera = posizione <= 6 || posizione == 9 || posizione == 12 ||
                                  posizione == 16;
        if (vuoleLettera && Cifra(c)) return 40 + posizione;
        if (!vuoleLettera && Lettera(c) && kOmocodia.find(c) == std::string_view::npos)
            return 20 + posizione;
    }
    const auto mese = kMesi.find(codice[8]);
    if (mese == std::string_view::npos) return 90;
    const int giorno = ValoreCifra(codice[9]) * 10 + ValoreCifra(codice[10]);
    const int lunghezza = kGiorniMese[mese];
    if (giorno == 0 || giorno > lunghezza + 40 || (giorno < 41 && giorno > lunghezza)) return 91;
    const int anno = ValoreCifra(codice[6]) * 10 + ValoreCifra(codice[7]);
    if (mese == 1 && giorno % 40 == 29 && anno % 4 != 0) return 91;
    if (CarattereControllo(codice.substr(0, 15)) != codice[15]) return 99;
    return -1;
}

std::optional<Data> DataNascitaCodiceFiscale(std::string_view codice, int annoRiferimento) {
    if (CodiceVerificaCodiceFiscale(codice) != -1) return std::nullopt;
    const int mese = static_cast<int>(kMesi.find(codice[8])) + 1;
    const int giorno = (ValoreCifra(codice[9]) * 10 + ValoreCifra(codice[10])) % 40;
    int anno = 2000 + ValoreCifra(codice[6]) * 10 + ValoreCifra(codice[7]);
    if (anno > annoRiferimento - 15) anno -= 100;
    const Data d = CreaData(anno, static_cast<unsigned>(mese), static_cast<unsigned>(giorno));
    // The code takes every year ending in 00 as a leap year; 29 February 1900 is no date.
    if (!d.ok()) return std::nullopt;
    return d;
}

std::string VerificaCodiceFiscale(std::string_view codice) {
    return MessaggioCodiceFiscale(CodiceVerificaCodiceFiscale(codice));
}

std::string MessaggioCodiceFiscale(int codice) {
    if (codice == -1) return "OK";
    if (codice == 0) return "Lunghezza errata";
    if (codice >= 1 && codice <= 16) return std::to_string(codice) + "° carattere non consentito";
    if (codice >= 21 && codice <= 36)
        return std::to_string(codice - 20) + "° carattere deve essere numerico";
    if (codice >= 41 && codice <= 56)
        return std::to_string(codice - 40) + "° carattere non deve essere numerico";
    if (codice == 90) return "Mese data errato";
    if (codice == 91) return "Giorno data errato";
    if (codice == 99) return "Controcodice errato";
    return "Errore sconosciuto";
}

}  // namespace ambrix
