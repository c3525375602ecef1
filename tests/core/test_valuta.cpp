#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "core/valuta.h"

using namespace ambrix;

namespace {

const std::string E = kEuro;

}  // namespace

TEST(FormatoValuta, ItalianSeparatorsWhateverTheLocale) {
    // The C library's locale must not matter: a machine set to English formats the same.
    const char* prima = std::setlocale(LC_NUMERIC, nullptr);
    std::string salvato = prima ? prima : "C";
    std::setlocale(LC_NUMERIC, "C.UTF-8");
    struct Caso {
        double valore;
        std::string atteso;
    };
    const Caso casi[] = {
        {0, E + " 0,00"},
        {0.5, E + " 0,50"},
        {12.5, E + " 12,50"},
        {1234, E + " 1.234,00"},
        {1234.56, E + " 1.234,56"},
        {-5, E + " -5,00"},
        {-7.5, E + " -7,50"},
        {999.995, E + " 1.000,00"},  // the display rounds half up, across a thousand
        {1.234, E + " 1,23"},        // more decimals: shown rounded
        {2.675, E + " 2,68"},        // the decimal value, not the binary one
        {1.005, E + " 1,01"},
        {-1.005, E + " -1,01"},  // half up on the amount, then the sign
        {-0.004, E + " 0,00"},   // rounds to nothing: no minus
        {1234567.891, E + " 1.234.567,89"},
        {-1000000, E + " -1.000.000,00"},
        {std::numeric_limits<double>::quiet_NaN(), E + " 0,00"},
    };
    for (const Caso& c : casi) EXPECT_EQ(FormatoEuro(c.valore), c.atteso) << c.valore;
    std::setlocale(LC_NUMERIC, salvato.c_str());
}

TEST(FormatoValuta, SymbolAndBlank) {
    EXPECT_EQ(FormatoValuta(12.5, ""), " 12,50");
    EXPECT_EQ(FormatoValuta(-3, "EUR"), "EUR -3,00");
    EXPECT_EQ(FormatoImporto(1234.5), "1.234,50");
}

TEST(TestoNumeroSemplice, PlainEditingForm) {
    struct Caso {
        double valore;
        const char* atteso;
    };
    const Caso casi[] = {
        {12.5, "12,5"},
        {1234, "1234"},
        {0, "0"},
        {-20, "-20"},
        {0.1 + 0.2, "0,3"},
        {1234567.89, "1234567,89"},
        {0.0000123, "0,0000123"},
        {1e20, "100000000000000000000"},
        {-0.5, "-0,5"},
        {123456789012345678.0, "123456789012346000"},  // 15 significant digits
    };
    for (const Caso& c : casi) EXPECT_EQ(TestoNumeroSemplice(c.valore), c.atteso) << c.valore;
}

TEST(LeggiNumero, ReadsTheNumberAtTheStart) {
    struct Caso {
        const char* testo;
        double atteso;
    };
    const Caso casi[] = {
        {"12.5", 12.5}, {"  -7", -7}, {"+3", 3},   {"1 234.5", 1234.5}, {"12.5abc", 12.5},
        {"1.2.3", 1.2}, {"", 0},      {"-", 0},    {"abc", 0},          {".5", 0.5},
        {"5.", 5},      {"- 5", -5},  {"0005", 5}, {"1e3", 1},
    };
    for (const Caso& c : casi) EXPECT_DOUBLE_EQ(LeggiNumero(c.testo), c.atteso) << c.testo;
}

TEST(LeggiNumero, PlainTextReadsBackToTheSameValue) {
    for (double v : {12.5, 1234.0, -20.0, 0.3, 1234567.89, 0.0000123, -99999.99})
        EXPECT_EQ(LeggiNumero([&] {
                      std::string t = TestoNumeroSemplice(v);
                      for (char& ch : t)
                          if (ch == ',') ch = '.';
                      return t;
                  }()),
                  v);
}
