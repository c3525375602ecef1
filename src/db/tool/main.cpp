// ambrix-dbbuild: writes the program's database into a program folder from the text
// sources under data/. An existing archive is never touched (see db/build.h). While it
// works it holds the program folder's lock (db/lock.h): with the program running it stops.

#include <cstring>
#include <iostream>

#include "db/build.h"
#include "render/documenti.h"
#include "db/lock.h"
#include "db/password.h"

namespace {

int Uso() {
    std::cerr << "uso: ambrix-dbbuild [--if-changed] [--senza-cifratura] [--data CARTELLA]... "
                 "CARTELLA_PROGRAMMA\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The password is kept from the environment of anything started later.
    ambrix::db::TakePasswordVariable();
    ambrix::db::BuildOptions opt;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--if-changed") == 0) {
            opt.onlyIfChanged = true;
        } else if (std::strcmp(argv[i], "--senza-cifratura") == 0) {
            opt.unencrypted = true;
        } else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            opt.sources.emplace_back(argv[++i]);
        } else if (argv[i][0] == '-' || !opt.folder.empty()) {
            return Uso();
        } else {
            opt.folder = argv[i];
        }
    }
    if (opt.folder.empty()) return Uso();
    if (opt.sources.empty()) opt.sources.emplace_back(AMBRIX_DATA_DIR);
    // The stored documents under documents/ are drawn by the program's own renderer.
    opt.renderDocument = ambrix::RenderDocumentoArchiviato;
    try {
        ambrix::db::CreateProgramFolder(opt.folder);
        ambrix::db::FolderLock lock;
        if (!lock.TryLock(opt.folder)) {
            std::cerr << "L'archivio di " << opt.folder.string()
                      << " è aperto da Ambrix (o da un altro ambrix-dbbuild): chiudere il "
                         "programma e riprovare. Non ho toccato nulla.\n";
            return 1;
        }
        auto r = ambrix::db::BuildDatabase(opt);
        ambrix::db::ForgetPasswordVariable();
        for (const std::string& nota : r.notes) std::cout << nota << "\n";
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
