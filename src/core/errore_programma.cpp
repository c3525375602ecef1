#include "core/errore_programma.h"

#include "core/lingua.h"

namespace ambrix {

// what() holds the text in the language in force when it was raised, for whatever shows it
// without knowing the type; the program's own catches word it again when they show it.
ErroreProgramma::ErroreProgramma(int numero, int testo)
    : std::runtime_error(std::to_string(numero) + " " + TestoInLingua(testo)),
      numero_(numero),
      testo_(testo) {}

std::string ErroreProgramma::Descrizione() const {
    return TestoInLingua(testo_);
}

std::string ErroreProgramma::Testo() const {
    return std::to_string(numero_) + " " + Descrizione();
}

}  // namespace ambrix
