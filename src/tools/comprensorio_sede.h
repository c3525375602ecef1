#pragma once
// The office settings: the one row of Tabella_Comprensorio (ID 1) that heads every print
// and holds the program's language.

#include <cstdint>
#include <string>
#include <vector>

namespace ambrix {

struct DatiComprensorio {
    std::string Lega, NomeVia, NumeroCivico, TipoVia, Comprensorio, Tipo, Citta, Telefono;
    std::int32_t Lingua = 0;  // 0: none stored
};

// The kinds of office and the languages the lists offer (key, shown text).
const std::vector<std::pair<std::string, std::string>>& TipiComprensorio();
const std::vector<std::pair<std::string, std::string>>& LingueComprensorio();

// The row with ID 1; a missing row gives empty settings. A database error passes on.
DatiComprensorio CaricaComprensorio();
// Writes the settings into the row with ID 1, inserting it when it is missing. The values
// are bound, so any text (apostrophes included) is stored as typed.
void SalvaComprensorio(const DatiComprensorio& dati);

// The language to store from the language list's key: the key's number, or the stored
// language (ImpostaLingua(false)) when the key is empty or no language.
std::int32_t LinguaDaChiave(const std::string& chiave);

}  // namespace ambrix
