// Ambrix: checks an Italian pensioner's monthly pension statement.

#include <iostream>

#include "app/lingua.h"
#include "app/servizi.h"

int main() {
    using namespace ambrix;
    gblLingua = ImpostaLingua(true);
    if (DataBaseConetti() != 1) {
        std::cerr << "Impossibile connettersi al DataBase\n";
        return 1;
    }
    gblLingua = ImpostaLingua(false);
    std::cout << CaricaStringaRisorsa(101, gblLingua) << ": database aperto in "
              << CartellaProgramma().string() << "\n";
    DataBaseDisconetti();
    return 0;
}
