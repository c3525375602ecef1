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

TEST(FormatoValuta, FarBeyondMoneyStillDigits) {
    // Every digit of the largest doubles, never a cut or garbled text.
    const std::string t = FormatoEuro(1e300);
    EXPECT_EQ(t.substr(0, E.size() + 2), E + " 1");
    EXPECT_EQ(t.size(), E.size() + 1 + 301 + 3);
    EXPECT_EQ(t.substr(t.size() - 3), ",00");
    EXPECT_EQ(FormatoEuro(-1e300).substr(0, E.size() + 3), E + " -1");
    const std::string massimo = FormatoEuro(std::numeric_limits<double>::max());
    EXPECT_EQ(massimo.size(), E.size() + 1 + 309 + 3);
    EXPECT_EQ(massimo.find("nf"), std::string::npos);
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

TEST(LeggiImporto, ReadsWhatAnItalianOperatorTypes) {
    using Esito = LetturaImporto::Esito;
    struct Caso {
        std::string testo;
        int segno;
        Esito esito;
        double valore;
    };
    const Caso casi[] = {
        // One amount, four ways of typing it.
        {"1.350,00", kSegnoTutti, Esito::Valido, 1350},
        {"1350,00", kSegnoTutti, Esito::Valido, 1350},
        {"1350", kSegnoTutti, Esito::Valido, 1350},
        {"1.350", kSegnoTutti, Esito::Valido, 1350},
        // Points that group thousands, with or without decimals.
        {"1.234.567", kSegnoTutti, Esito::Valido, 1234567},
        {"1.234.567,89", kSegnoTutti, Esito::Valido, 1234567.89},
        {"9.999.999,99", kSegnoTutti, Esito::Valido, 9999999.99},
        // A point that groups nothing is the decimal point (the numeric keypad's key).
        {"12.5", kSegnoTutti, Esito::Valido, 12.5},
        {"1350.5", kSegnoTutti, Esito::Valido, 1350.5},
        {"1350.50", kSegnoTutti, Esito::Valido, 1350.5},
        {"1234.567", kSegnoTutti, Esito::Valido, 1234.567},  // four digits before: no group
        {"0.350", kSegnoTutti, Esito::Valido, 0.35},         // no group starts with 0
        {".5", kSegnoTutti, Esito::Valido, 0.5},
        // The comma.
        {"12,5", kSegnoTutti, Esito::Valido, 12.5},
        {",5", kSegnoTutti, Esito::Valido, 0.5},
        {"5,", kSegnoTutti, Esito::Valido, 5},
        {"12,345", kSegnoTutti, Esito::Valido, 12.345},  // kept, shown rounded
        {"05", kSegnoTutti, Esito::Valido, 5},
        // Nothing typed is 0.
        {"", kSegnoTutti, Esito::Valido, 0},
        {",", kSegnoTutti, Esito::Valido, 0},
        {".", kSegnoTutti, Esito::Valido, 0},
        {"-", kSegnoTutti, Esito::Valido, 0},
        // Pasted: blanks and the euro sign of a copied amount.
        {E + " 1.350,00", kSegnoTutti, Esito::Valido, 1350},
        {" 1 350,00 ", kSegnoTutti, Esito::Valido, 1350},
        {"1\u00A0350,00", kSegnoTutti, Esito::Valido, 1350},
        {"1\u202F350,00", kSegnoTutti, Esito::Valido, 1350},  // the narrow one
        {E + " -5,00", kSegnoTutti, Esito::Valido, -5},
        {"+5", kSegnoTutti, Esito::Valido, 5},
        // Sign rules.
        {"5-", kSegnoTutti, Esito::Valido, -5},
        {"-5", kSegnoTutti, Esito::Valido, -5},
        {"1-2,5", kSegnoTutti, Esito::Valido, -12.5},
        {"-5", kSegnoPositivi, Esito::Valido, 5},
        {"5-", kSegnoPositivi, Esito::Valido, 5},
        {"5", kSegnoNegativi, Esito::Valido, 5},
        {"5-", kSegnoNegativi, Esito::Valido, -5},
        {"-1.350,00", kSegnoNegativi, Esito::Valido, -1350},
        {"5-", 7, Esito::NonValido, 0},  // no rule moves the minus
        {"--5", kSegnoTutti, Esito::NonValido, 0},
        // Not sure what was meant: refused rather than guessed.
        {"1.35,00", kSegnoTutti, Esito::NonValido, 0},
        {"1,350.00", kSegnoTutti, Esito::NonValido, 0},
        {"1,2,3", kSegnoTutti, Esito::NonValido, 0},
        {"1.2.3", kSegnoTutti, Esito::NonValido, 0},
        {"0.350.000", kSegnoTutti, Esito::NonValido, 0},
        {"12abc", kSegnoTutti, Esito::NonValido, 0},
        {"abc", kSegnoTutti, Esito::NonValido, 0},
        {"1e5", kSegnoTutti, Esito::NonValido, 0},
        // Beyond what the box holds.
        {"10.000.000", kSegnoTutti, Esito::TroppoGrande, 10000000},
        {"9999999,991", kSegnoTutti, Esito::TroppoGrande, 9999999.991},
        {"99999999", kSegnoTutti, Esito::TroppoGrande, 99999999},
        {"-10.000.000", kSegnoTutti, Esito::TroppoGrande, -10000000},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE("\"" + c.testo + "\" rule " + std::to_string(c.segno));
        const LetturaImporto l = LeggiImporto(c.testo, c.segno);
        EXPECT_EQ(l.esito, c.esito);
        EXPECT_EQ(l.valore, c.valore);
    }
    // Digits beyond a double's range are too large, not a wrong number.
    EXPECT_EQ(LeggiImporto(std::string(400, '9'), kSegnoTutti).esito,
              LetturaImporto::Esito::TroppoGrande);
}
