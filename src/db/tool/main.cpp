// ambrix-dbbuild: writes the program's database into a program folder from the text
// sources under data/. An existing archive is never touched (see db/build.h).

#include <cstring>
#include <iostream>

#include "db/build.h"

int main(int argc, char** argv) {
    ambrix::db::BuildOptions opt;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--if-changed") == 0) {
            opt.onlyIfChanged = true;
        } else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            opt.sources.emplace_back(argv[++i]);
        } else if (argv[i][0] == '-' || !opt.folder.empty()) {
            std::cerr
                << "uso: ambrix-dbbuild [--if-changed] [--data CARTELLA]... CARTELLA_PROGRAMMA\n";
            return 2;
        } else {
            opt.folder = argv[i];
        }
    }
    if (opt.folder.empty()) {
        std::cerr << "uso: ambrix-dbbuild [--if-changed] [--data CARTELLA]... CARTELLA_PROGRAMMA\n";
        return 2;
    }
    if (opt.sources.empty()) opt.sources.emplace_back(AMBRIX_DATA_DIR);
    try {
        auto r = ambrix::db::BuildDatabase(opt);
        if (r.skipped)
            std::cout << "Database di " << opt.folder.string() << " già aggiornato\n";
        else
            std::cout << "Scritto " << r.written.string() << " (" << r.rows << " righe)\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "Errore nella costruzione del database: " << e.what() << "\n";
        return 1;
    }
}
