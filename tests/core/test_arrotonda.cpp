#include <gtest/gtest.h>

#include "core/servizi.h"

using ambrix::Arrotonda;

namespace {

struct Caso {
    double valore;
    int decimali;
    int modo;
    double atteso;
};

// Results are compared exactly: each expected value is the double nearest to the decimal
// amount, as a user would type it.
void Verifica(const Caso& c) {
    EXPECT_EQ(Arrotonda(c.valore, c.decimali, c.modo), c.atteso)
        << c.valore << " a " << c.decimali << " decimali, modo " << c.modo;
}

}  // namespace

TEST(Arrotonda, Truncation) {
    for (const Caso& c : {
             Caso{1.239, 2, 1, 1.23},
             Caso{123.456789, 5, 1, 123.45678},
             Caso{3.14159, 4, 1, 3.1415},
             // The decimal value counts, not the binary one just below it.
             Caso{0.29, 2, 1, 0.29},
             Caso{14550.00 * 0.9 / 100, 2, 1, 130.95},
             Caso{-1.239, 2, 1, -1.23},  // toward zero
             Caso{0.0001, 2, 1, 0},
             Caso{1234567.891, 0, 1, 1234567},
         })
        Verifica(c);
}

TEST(Arrotonda, HalfUp) {
    for (const Caso& c : {
             Caso{1.235, 2, 4, 1.24},
             Caso{1.234, 2, 4, 1.23},
             Caso{2.675, 2, 4, 2.68},
             // The original gave 1.00 here, because the double nearest to 1.005 lies
             // below it; the amount the user entered is 1.005.
             Caso{1.005, 2, 4, 1.01},
             Caso{0.004, 2, 4, 0},
             Caso{0.005, 2, 4, 0.01},
             Caso{1000000.125, 2, 4, 1000000.13},
         })
        Verifica(c);
}

TEST(Arrotonda, NegativeValuesMoveTowardZeroInHalfUpMode) {
    for (const Caso& c : {
             Caso{-10.234, 2, 4, -10.22},
             Caso{-10.236, 2, 4, -10.23},
             Caso{-0.004, 2, 4, 0},
             Caso{-10, 2, 4, -9.99},
         })
        Verifica(c);
}

TEST(Arrotonda, OtherModesLeaveTheValue) {
    for (const Caso& c : {Caso{7, 2, 3, 7}, Caso{1.23456, 2, 0, 1.23456}, Caso{-5.5, 2, 2, -5.5}})
        Verifica(c);
}
