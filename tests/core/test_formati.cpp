/*
 * Checks the text the formatting functions give for euro and lira amounts, rates, years,
 * date-times and month names. ControllaTabelle holds the expected texts and runs twice: once with
 * LocaleC setting both the C and C++ global locales to classic, and once under
 * LocaleVirgolaDecimale. Any dependence on the process locale therefore fails in one of the two
 * runs. Each guard restores the locales when its test ends.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <limits>
#include <locale>
#include <string>

#include "core/formati.h"
#include "core/lingua.h"
#include "core/valuta.h"
#include "support/locale_virgola.h"

using namespace ambrix;

namespace {

// Copied into std::string so the tables can build each expected text with operator+ around the
// symbol.
const std::string E = kEuro;
const std::string L = kLira;

// Every format's table, checked once under the C locale and once under a decimal-comma one:
// the text must not move with the machine's settings.
void ControllaTabelle() {
    struct Importo {
        double valore;
        std::string semplice, segnato, decimale;
    };
    // Amounts round to two decimals, half away from zero: 999.995 carries to 1.000,00 and -0.005
    // gives -0,01. An amount that rounds to nothing, such as -0.004, loses its minus, and NaN
    // prints as zero. The simple form puts the minus before the symbol, the signed form after it.
    const Importo importi[] = {
        {0, E + " 0,00", E + " 0,00", "0,00"},
        {5, E + " 5,00", E + " 5,00", "5,00"},
        {-5, "-" + E + " 5,00", E + " -5,00", "-5,00"},
        {1234.56, E + " 1.234,56", E + " 1.234,56", "1.234,56"},
        {-1234.5, "-" + E + " 1.234,50", E + " -1.234,50", "-1.234,50"},
        {999.995, E + " 1.000,00", E + " 1.000,00", "1.000,00"},
        {-0.004, E + " 0,00", E + " 0,00", "0,00"},  // rounds to nothing: no minus
        {-0.005, "-" + E + " 0,01", E + " -0,01", "-0,01"},
        {2.675, E + " 2,68", E + " 2,68", "2,68"},  // the decimal value, half up
        {1234567.891, E + " 1.234.567,89", E + " 1.234.567,89", "1.234.567,89"},
        {std::numeric_limits<double>::quiet_NaN(), E + " 0,00", E + " 0,00", "0,00"},
    };
    for (const Importo& c : importi) {
        EXPECT_EQ(FormatoEuroSemplice(c.valore), c.semplice) << c.valore;
        EXPECT_EQ(FormatoEuroSegnato(c.valore), c.segnato) << c.valore;
        EXPECT_EQ(FormatoDecimale(c.valore), c.decimale) << c.valore;
    }

    struct Lire {
        double valore;
        std::string atteso;
    };
    // Lire have no decimals and round half away from zero, so 0.5 gives 1 and -1500.5 gives
    // -1.501, while -0.4 gives 0 with no minus.
    const Lire lire[] = {
        {0, L + " 0"},    {1936.27, L + " 1.936"},  {1000 * 1936.27, L + " 1.936.270"},
        {-5, L + " -5"},  {0.5, L + " 1"},  // half up
        {-0.4, L + " 0"}, {-1500.5, L + " -1.501"}, {1234567890.0, L + " 1.234.567.890"},
    };
    for (const Lire& c : lire) EXPECT_EQ(FormatoLire(c.valore), c.atteso) << c.valore;

    struct Aliquota {
        std::string testo, atteso;
    };
    // A text rate takes a dot or a comma as its decimal mark, is trimmed, may use an exponent, and
    // rounds to two decimals (0.805 gives 0,81). Text that does not read as one number, such as
    // n.d. or 1.2.3, comes back unchanged.
    const Aliquota aliquote[] = {
        {"1.23", "1,23"},  {"0.9", "0,90"},     {"0", "0,00"},
        {"2,33", "2,33"},  {" 1.5 ", "1,50"},   {"1.2345", "1,23"},
        {"0.805", "0,81"}, {"-0.5", "-0,50"},   {"1234.5", "1.234,50"},
        {"", ""},          {"n.d.", "n.d."},    {"1.2.3", "1.2.3"},
        {"5e-03", "0,01"}, {"2.5e+00", "2,50"},
    };
    for (const Aliquota& c : aliquote) EXPECT_EQ(FormatoAliquota(c.testo), c.atteso) << c.testo;
    EXPECT_EQ(FormatoAliquota(1.73), "1,73");
    EXPECT_EQ(FormatoAliquota(0.0), "0,00");

    // Years are padded to four digits, whether given as a number or as a numeric text; any other
    // text passes through.
    EXPECT_EQ(FormatoAnno(2013), "2013");
    EXPECT_EQ(FormatoAnno(7), "0007");
    EXPECT_EQ(FormatoAnno(std::string("2014")), "2014");
    EXPECT_EQ(FormatoAnno(std::string("13")), "0013");
    EXPECT_EQ(FormatoAnno(std::string("Tutti")), "Tutti");
    EXPECT_EQ(FormatoAnno(std::string("")), "");

    EXPECT_EQ(FormatoDataOra(CreaData(2013, 3, 5), 9, 7, 3), "05/03/2013 09:07:03");
    EXPECT_EQ(FormatoDataOra(CreaData(2014, 12, 31), 23, 59, 59), "31/12/2014 23:59:59");
}

class LocaleC {
public:
    LocaleC()
        : c_(std::setlocale(LC_ALL, nullptr)), cpp_(std::locale::global(std::locale::classic())) {
        std::setlocale(LC_ALL, "C");
    }
    ~LocaleC() {
        std::locale::global(cpp_);
        std::setlocale(LC_ALL, c_.c_str());
    }

private:
    // Declared before cpp_ so it is read first. Installing the classic C++ global locale, which
    // has a name, also sets the C locale, so the name saved here must be taken before that
    // happens.
    std::string c_;
    std::locale cpp_;
};

}  // namespace

TEST(Formati, TablesUnderTheCLocale) {
    LocaleC locale;
    ControllaTabelle();
}

TEST(Formati, TablesUnderADecimalCommaLocale) {
    test::LocaleVirgolaDecimale locale;
    ControllaTabelle();
}

TEST(Formati, DateAndTimeOfNowHasTheFixedShape) {
    std::string t = DataOraAdesso();
    // Nineteen characters shaped dd/mm/yyyy hh:mm:ss, whose date part must parse back.
    ASSERT_EQ(t.size(), 19u) << t;
    EXPECT_EQ(t[2], '/');
    EXPECT_EQ(t[5], '/');
    EXPECT_EQ(t[10], ' ');
    EXPECT_EQ(t[13], ':');
    EXPECT_EQ(t[16], ':');
    EXPECT_TRUE(DataDaTesto(t.substr(0, 10)).has_value()) << t;
}

TEST(Formati, MonthNamesInCapitalsInBothLanguages) {
    struct Caso {
        int mese;
        std::int32_t lingua;
        std::string atteso;
    };
    // German names keep their umlaut as UTF-8 bytes. Language 0 falls back to Italian, and a month
    // outside 1 to 12 gives an empty text.
    const Caso casi[] = {
        {1, kItaliano, "GENNAIO"},    {3, kItaliano, "MARZO"},
        {12, kItaliano, "DICEMBRE"},  {1, kTedesco, "J\xC3\x84NNER"},
        {3, kTedesco, "M\xC3\x84RZ"}, {5, kTedesco, "MAI"},
        {12, kTedesco, "DEZEMBER"},   {6, 0, "GIUGNO"},
        {0, kItaliano, ""},           {13, kTedesco, ""},
    };
    for (const Caso& c : casi) EXPECT_EQ(NomeMeseMaiuscolo(c.mese, c.lingua), c.atteso) << c.mese;
}
