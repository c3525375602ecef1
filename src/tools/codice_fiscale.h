#pragma once
// The Italian tax code (codice fiscale) of a natural person: computing it from the personal
// data and checking a typed one. Pure functions: no database, no window.

#include <optional>
#include <string>
#include <string_view>

#include "core/data.h"

namespace ambrix {

// Sex argument of CalcolaCodiceFiscale: 1 is a woman, any other value a man.
inline constexpr int kSessoMaschio = 0;
inline constexpr int kSessoFemmina = 1;

// The code for the surname, name (UTF-8, any case), the four-character cadastral code of
// the municipality or foreign state of birth (appended as it stands), sex and birth date.
// Every accented letter the program accepts counts as its plain letter (È as E, Ș as S);
// letters without one (Æ, ß), blanks, apostrophes and other signs are skipped. Without a
// place of birth there is no code: the result is empty, never the twelve characters before
// the place, which read like a code and are none.
std::string CalcolaCodiceFiscale(std::string_view cognome, std::string_view nome,
                                 std::string_view codiceComune, int sesso, const Data& nascita);

// What the operator must still give before a code can be computed, in the language in
// force, naming the box: empty when the place of birth (its cadastral code) is there.
std::string MancaPerCodiceFiscale(std::string_view codiceComune);
// The title of that message.
std::string TitoloCodiceFiscale();

// The validation code of a typed code: -1 valid, 0 wrong length, 1-16 a character not
// allowed at that position, 21-36 a letter where a digit belongs, 41-56 a digit where a
// letter belongs, 90 wrong month, 91 wrong day, 99 wrong check character. The letters that
// stand for digits in codes that would otherwise coincide (L M N P Q R S T U V for 0-9)
// are accepted in the digit positions.
int CodiceVerificaCodiceFiscale(std::string_view codice);

// "OK" for a valid code, otherwise the message of the first fault found.
std::string VerificaCodiceFiscale(std::string_view codice);

// The message of a validation code.
std::string MessaggioCodiceFiscale(int codice);

// The birth date a valid code carries (the day of a woman less 40); nullopt for a code
// that is not valid. The code gives the year without its century: it is read in the
// century that makes the person at least 15 in annoRiferimento, the later one when both do
// (for the tax year 2013 that is always the 1900s: nobody born from 2000 on is a pensioner
// the program works for).
std::optional<Data> DataNascitaCodiceFiscale(std::string_view codice, int annoRiferimento);

// The check character of the first 15 characters of a code.
char CarattereControllo(std::string_view primi15);

}  // namespace ambrix
