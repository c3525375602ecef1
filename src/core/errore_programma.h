#pragma once
// An error of the program itself, not of the archive: the calculation met a row without a
// value it needs. It keeps the error's number, as the office has always read it, and a text
// of the string table, worded when it is shown, in the language then in force: the archive
// did nothing wrong, and the office reads it in its own language.

#include <stdexcept>
#include <string>

namespace ambrix {

class ErroreProgramma : public std::runtime_error {
public:
    // `testo` is a number of the string table (core/lingua.h).
    ErroreProgramma(int numero, int testo);
    int Numero() const { return numero_; }
    // The description alone: "Utilizzo non valido di Null".
    std::string Descrizione() const;
    // The number and the description, as the operator reads them: "94 Utilizzo non valido di
    // Null".
    std::string Testo() const;

private:
    int numero_;
    int testo_;
};

// A value the rule needs as a number or a date, which the data leaves empty.
inline constexpr int kErrNullNonValido = 94;

}  // namespace ambrix
