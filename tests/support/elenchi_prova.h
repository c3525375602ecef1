#pragma once
// The shipped lookup lists and templates, as the fit checks of the prints read them.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ambrix::test {

// The name of a shipped list (its second column, data/tables/<tabella>.csv) that prints
// widest in bold Arial of the given size: the value a print's box must hold at its worst.
std::string PiuLargoDellElenco(const std::string& tabella, double corpo);

// The stored template (data/templates, under its year unless the year is 0), filled as a
// print fills it; empty, with a test failure, when the file holds no workbook.
std::string ModelloRiempito(const std::string& modello, int anno,
                            const std::vector<std::pair<std::string, std::string>>& valori);

// Names as offices type them, which every print that shows them must give back letter for
// letter: letters beyond Windows-1252, long hyphenated names without a blank, and a text of
// Windows-1252 characters alone whose print is kept byte for byte in `atteso`
// (tests/data/pdf; empty for the other names).
struct NomeDaStampare {
    const char* caso;
    std::string cognome, nome;
    std::string comune;      // code of the municipality of residence and of birth
    std::string nomeComune;  // its name, as the shipped list holds it
    std::string provincia;
    std::string atteso;
};
const std::vector<NomeDaStampare>& NomiDaStampare();
// Puts their municipalities, and the provinces of these, into the open test database where
// its few fixture rows lack them, as the shipped list holds them (no surtax).
void RegistraComuni();

// The text of a written PDF as pdftotext reads it in the order it was drawn, every blank
// and line break taken out: a name broken over the lines of its box reads as one word.
std::string TestoSenzaSpazi(const std::filesystem::path& pdf);
// The same for a typed text.
std::string SenzaSpazi(std::string testo);

// The parts of a written PDF that its text is made of: the font dictionaries and
// descriptors and the content of every page and form object, each with its opening line,
// in the order of their numbers. Everything else (the date, the pictures) is left out.
std::string OggettiDelTesto(const std::string& pdf);
// Compares them with the expected file of tests/data/pdf; with AMBRIX_RIFAI_ATTESI set the
// file is written anew instead (after a deliberate change of a print).
void ConfrontaConAtteso(const std::filesystem::path& pdf, const std::string& atteso);

}  // namespace ambrix::test
