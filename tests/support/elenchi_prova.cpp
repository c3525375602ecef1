#include "support/elenchi_prova.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "pdf/pdf_check.h"
#include "render/modello.h"
#include "render/text_fit.h"

namespace ambrix::test {

std::string PiuLargoDellElenco(const std::string& tabella, double corpo) {
    std::ifstream in(std::filesystem::path(AMBRIX_DATA_DIR) / "tables" / (tabella + ".csv"));
    std::string riga, largo;
    double massimo = 0;
    bool intestazione = true;
    while (std::getline(in, riga)) {
        if (riga.empty() || riga[0] == '#') continue;
        if (intestazione) {
            intestazione = false;
            continue;
        }
        const std::size_t a = riga.find(',');
        std::size_t b = riga.find(',', a + 1);
        std::string nome = riga.substr(a + 1, b == std::string::npos ? b : b - a - 1);
        if (!nome.empty() && nome.front() == '"') {  // a name with a comma in quotes
            b = riga.find("\",", a + 2);
            nome = riga.substr(a + 2, b - a - 2);
        }
        const double w = MeasureText(nome, "Arial", true, corpo, 1000).Widest;
        if (w > massimo) massimo = w, largo = nome;
    }
    return largo;
}

std::string ModelloRiempito(const std::string& modello, int anno,
                            const std::vector<std::pair<std::string, std::string>>& valori) {
    const std::filesystem::path cartella = std::filesystem::path(AMBRIX_DATA_DIR) / "templates";
    const std::filesystem::path file =
        (anno ? cartella / std::to_string(anno) : cartella) / (modello + ".xml");
    std::optional<std::string> testo = CutTemplate(pdf::ReadBytes(file));
    if (!testo) {
        ADD_FAILURE() << file << " holds no workbook";
        return {};
    }
    for (const auto& [nome, valore] : valori) ReplacePlaceholder(*testo, nome, valore);
    return *testo;
}

}  // namespace ambrix::test
