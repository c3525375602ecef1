// ambrix-refgen: derives the reference tables under data/tables from the gathered files
// under data/reference (see db/reference_data.h). Run it after changing a gathered file and
// commit its output; the database build itself only loads data/tables.

#include <cstring>
#include <fstream>
#include <iostream>

#include "db/reference_data.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::cerr << "uso: ambrix-refgen [CARTELLA_DATI]\n";
        return 2;
    }
    const fs::path data = argc == 2 ? fs::path(argv[1]) : fs::path(AMBRIX_DATA_DIR);
    try {
        auto tables =
            ambrix::db::DeriveReferenceTables(ambrix::db::ReadReferenceSources(data / "reference"));
        fs::create_directories(data / "tables");
        for (const auto& [table, text] : tables) {
            const fs::path file = data / "tables" / (table + ".csv");
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << text;
            if (!out.flush()) throw std::runtime_error("Impossibile scrivere " + file.string());
            std::cout << "Scritto " << file.string() << "\n";
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "Errore nei dati di riferimento: " << e.what() << "\n";
        return 1;
    }
}
