// A stand-in for the program's start, for the tests of the database password: it takes
// AMBRIX_DB_PASSWORD as the program does first thing, locks and opens the archive of the
// program folder it is given, and then shows what is left of its environment. It writes
//   aperto <result of DataBaseConetti>
//   <the bytes of its own /proc/self/environ>
//   fine-ambiente
// and then waits, its archive open: the test looks at the running process from outside
// meanwhile. A byte on its standard input closes the archive, which it answers with
//   chiuso
// and it waits again, until its standard input closes.

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "core/aggiornamento.h"
#include "core/servizi.h"
#include "db/password.h"

int main(int argc, char** argv) {
    ambrix::db::TakePasswordVariable();
    if (argc != 2) return 2;
    ambrix::ImpostaCartellaProgramma(argv[1]);
    int esito = -1;
    if (ambrix::BloccaCartellaProgramma() && ambrix::AggiornaDatabaseAllAvvio())
        esito = ambrix::DataBaseConetti();
    std::ifstream in("/proc/self/environ", std::ios::binary);
    const std::string ambiente{std::istreambuf_iterator<char>(in), {}};
    std::cout << "aperto " << esito << "\n" << ambiente << "\nfine-ambiente\n" << std::flush;
    // Still running, with the archive open, until the test has looked.
    char c;
    if (::read(STDIN_FILENO, &c, 1) > 0) {
        ambrix::DataBaseDisconetti();
        std::cout << "chiuso\n" << std::flush;
        while (::read(STDIN_FILENO, &c, 1) > 0) {
        }
    }
    ambrix::DataBaseDisconetti();
    return 0;
}
