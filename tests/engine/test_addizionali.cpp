// The surtax month arrays the yearly rules fill, and their transfer between pensions of the
// same institute.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/pensione_base.h"
#include "motore_prova.h"

using namespace ambrix;
using ambrix::test::Carica;
using ambrix::test::PensioneProva;
using ambrix::test::RiempiComponenti;

namespace {

// Pensions of the given types and monthly taxable amounts, each with a recognisable
// surtax in every month: pension j holds 10 × j + month / 100 in the regional array and
// in the three municipal series (plus the series number in the municipal ones).
clsPensioneBase ConAddizionali(const std::vector<PensioneProva>& pensioni) {
    // Only type, gross amount and dates are loaded, which are the inputs the transfer compares.
    clsPensioneBase p;
    p.NumeroPensioni(static_cast<int>(pensioni.size()));
    for (int j = 1; j <= static_cast<int>(pensioni.size()); ++j) {
        const PensioneProva& d = pensioni[static_cast<size_t>(j - 1)];
        p.TipoPensione(j, d.Tipo);
        p.Pensione(j, 1, 1, 2, d.Lordo);
        p.SetDateDecorrenzaRiferimento(j, d.Decorrenza, ambrix::test::kRiferimento2013);
    }
    // The fill steps run before the surtax values are written, so the monthly taxable amounts
    // exist when the transfer looks at them.
    RiempiComponenti(p);
    for (int j = 1; j <= p.NumeroPensioni(); ++j)
        for (int m = 1; m <= 13; ++m) {
            // For example, pension 2 in month 5 holds 20.05 in the regional array and 23.05 in
            // municipal series 3.
            p.vAddizionaleRegionale(j, m, 10 * j + m / 100.0);
            for (int q = 1; q <= 3; ++q) p.vAddizionaleComunale(j, q, m, 10 * j + m / 100.0 + q);
        }
    // The total row holds 1000 in every month, so the test can check that the transfer leaves it
    // alone.
    for (int m = 1; m <= 13; ++m) p.vAddizionaleRegionale(-1, m, 1000);
    return p;
}

// The regional value that ConAddizionali writes for pension j in month m, before any transfer.
double Regionale(int j, int m) {
    return 10 * j + m / 100.0;
}

}  // namespace

// Per the cases, the receiver is the pension with the largest amount among two or more of the same
// type 1 or 2; on equal amounts, the earlier pension. Pensions of types 3 and 4 never take part,
// and nothing moves when every candidate has a zero amount.
TEST(TravasaAddizionali, ReceiverByInstituteAndTaxableAmount) {
    struct Caso {
        const char* nome;
        std::vector<PensioneProva> pensioni;
        int ricevente;              // 0: nothing moves
        std::vector<int> donatori;  // pensions that give their months
    } casi[] = {
        {"two INPS and one INPDAP",
         {{.Tipo = 1, .Lordo = 1000}, {.Tipo = 1, .Lordo = 1500}, {.Tipo = 2, .Lordo = 800}},
         2,
         {1}},
        {"one INPS and one INPDAP", {{.Tipo = 1, .Lordo = 1000}, {.Tipo = 2, .Lordo = 900}}, 0, {}},
        {"two INPDAP and one INPS",
         {{.Tipo = 2, .Lordo = 700}, {.Tipo = 1, .Lordo = 2000}, {.Tipo = 2, .Lordo = 900}},
         3,
         {1}},
        {"two INPS of equal amount",
         {{.Tipo = 1, .Lordo = 1000}, {.Tipo = 1, .Lordo = 1000}},
         1,
         {2}},
        {"types 3 and 4 never take part",
         {{.Tipo = 3, .Lordo = 1000}, {.Tipo = 4, .Lordo = 2000}, {.Tipo = 3, .Lordo = 900}},
         0,
         {}},
        {"three INPS",
         {{.Tipo = 1, .Lordo = 800}, {.Tipo = 1, .Lordo = 600}, {.Tipo = 1, .Lordo = 900}},
         3,
         {1, 2}},
        {"no INPS pension has an amount",
         {{.Tipo = 1, .Lordo = 0}, {.Tipo = 1, .Lordo = 0}},
         0,
         {}},
        {"the one without an amount gives its months",
         {{.Tipo = 2, .Lordo = 0}, {.Tipo = 2, .Lordo = 300}},
         2,
         {1}},
    };
    // The same cases run for each kind of surtax, and the kind not transferred must stay as
    // written.
    for (bool comunale : {false, true}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(c.nome) + (comunale ? ", municipal" : ", regional"));
            clsPensioneBase p = ConAddizionali(c.pensioni);
            if (comunale)
                p.TravasaAddizionaleComunale();
            else
                p.TravasaAddizionaleRegionale();
            // Tells whether pension j is one of the case's donors.
            auto dona = [&](int j) {
                return std::find(c.donatori.begin(), c.donatori.end(), j) != c.donatori.end();
            };
            // A month after the transfer, for the series whose months stood at
            // Regionale + scarto before it.
            auto dopo = [&](int j, int m, double scarto) {
                // A donor's months are emptied.
                if (dona(j)) return 0.0;
                double v = Regionale(j, m) + scarto;
                // The receiver adds each donor's value at the same series offset. In the first
                // case, regional month 5 of pension 2 becomes 20.05 + 10.05 = 30.10.
                if (j == c.ricevente)
                    for (int d : c.donatori) v += Regionale(d, m) + scarto;
                return v;
            };
            for (int j = 1; j <= static_cast<int>(c.pensioni.size()); ++j) {
                for (int m = 1; m <= 13; ++m) {
                    // The other kind of surtax never moves.
                    EXPECT_NEAR(p.vAddizionaleRegionale(j, m),
                                comunale ? Regionale(j, m) : dopo(j, m, 0), 1e-9)
                        << j << "/" << m;
                    for (int q = 1; q <= 3; ++q)
                        EXPECT_NEAR(p.vAddizionaleComunale(j, q, m),
                                    comunale ? dopo(j, m, q) : Regionale(j, m) + q, 1e-9)
                            << j << "/" << q << "/" << m;
                }
            }
            // The total stays as it was.
            EXPECT_EQ(p.vAddizionaleRegionale(-1, 5), 1000);
        }
    }
}

// Calling NumeroPensioni again starts the pensions afresh. Pension 1 then gets an amount but no
// dates, so despite its larger amount it gives its months, and pension 2 receives 7 + 3 = 10 in
// month 12.
TEST(TravasaAddizionali, PensionWithoutDatesCannotReceive) {
    clsPensioneBase p = ConAddizionali({{.Tipo = 1, .Lordo = 5000}, {.Tipo = 1, .Lordo = 1000}});
    p.NumeroPensioni(2);  // starts afresh: pension 1 has no dates now
    p.TipoPensione(1, 1);
    p.TipoPensione(2, 1);
    p.Pensione(1, 1, 1, 2, 5000);
    p.Pensione(2, 1, 1, 2, 1000);
    p.SetDateDecorrenzaRiferimento(2, CreaData(2010, 1, 1), ambrix::test::kRiferimento2013);
    RiempiComponenti(p);
    p.vAddizionaleRegionale(1, 12, 7);
    p.vAddizionaleRegionale(2, 12, 3);
    p.TravasaAddizionaleRegionale();
    EXPECT_EQ(p.vAddizionaleRegionale(1, 12), 0);
    EXPECT_EQ(p.vAddizionaleRegionale(2, 12), 10);
}

// Periodicity 1 reads the stored monthly amount and 2 sums the months (11 × 12.34). A write with
// periodicity 2 is ignored. Periodicities 3 to 5, month 14 and pension 3 all read 0.
TEST(AddizionaleRegionale, AmountsAndMonths) {
    clsPensioneBase p;
    Carica(p, {{.Tipo = 1, .Lordo = 1000}, {.Tipo = 2, .Lordo = 800}});
    p.AddizionaleRegionale(1, 1, 12.34);
    p.AddizionaleRegionale(1, 2, 99);  // only the monthly amount is stored
    p.AddizionaleRegionale(-1, 1, 20);
    for (int m = 1; m <= 11; ++m) p.vAddizionaleRegionale(1, m, 12.34);
    p.vAddizionaleRegionale(1, 14, 99);
    p.vAddizionaleRegionale(-1, 3, 5);
    EXPECT_DOUBLE_EQ(p.AddizionaleRegionale(1, 1), 12.34);
    EXPECT_NEAR(p.AddizionaleRegionale(1, 2), 11 * 12.34, 1e-9);
    EXPECT_EQ(p.AddizionaleRegionale(-1, 1), 20);
    // The total's months are its own, not the sum of the pensions'.
    EXPECT_EQ(p.vAddizionaleRegionale(-1, 3), 5);
    // For the total, periodicity 2 sums only the total's own months: 5, written in month 3.
    EXPECT_EQ(p.AddizionaleRegionale(-1, 2), 5);
    for (int periodicita : {3, 4, 5}) EXPECT_EQ(p.AddizionaleRegionale(1, periodicita), 0);
    EXPECT_EQ(p.vAddizionaleRegionale(1, 14), 0);
    EXPECT_EQ(p.vAddizionaleRegionale(3, 1), 0);
}

// The rate is kept as text: a comma is read as a dot and blanks are trimmed. Text that is not a
// number throws std::invalid_argument and keeps the previous value, which is "0" after the last
// accepted case.
TEST(AddizionaleRegionaleAliquota, TravelsAsText) {
    clsPensioneBase p;
    p.NumeroPensioni(1);
    struct {
        const char* scritto;
        const char* letto;
    } casi[] = {{"1.23", "1.23"}, {"1,73", "1.73"}, {"2", "2"}, {" 0.9 ", "0.9"}, {"0", "0"}};
    for (auto c : casi) {
        p.AddizionaleRegionaleAliquota(1, c.scritto);
        EXPECT_EQ(p.AddizionaleRegionaleAliquota(1), c.letto) << c.scritto;
    }
    p.AddizionaleRegionaleAliquota(-1, "1.4");
    EXPECT_EQ(p.AddizionaleRegionaleAliquota(-1), "1.4");
    EXPECT_EQ(p.AddizionaleRegionaleAliquota(2), "0");
    // A pension number out of range is ignored without a check on the text.
    p.AddizionaleRegionaleAliquota(2, "abc");  // no such pension: nothing is read
    for (const char* rifiutato : {"", "abc", "1.2.3", "1,5%"})
        EXPECT_THROW(p.AddizionaleRegionaleAliquota(1, rifiutato), std::invalid_argument)
            << rifiutato;
    EXPECT_EQ(p.AddizionaleRegionaleAliquota(1), "0");
}

// The record's fields, in brace order, are the amount, the rate, the exempt band and the exempt
// rate. Series 1 to 3 are valid; series 0 and 4 neither store nor read anything.
TEST(AddizionaleComunale, SeriesRecordsAndMonths) {
    clsPensioneBase p;
    Carica(p, {{.Tipo = 1, .Lordo = 1000}});
    DatiAddizionaleComunale saldo{3.5, 0.8, 10000, 0.2};
    p.sAddCom(1, 2, saldo);
    EXPECT_EQ(p.AddizionaleComunale(1, 1, 2), 3.5);
    EXPECT_EQ(p.sAddCom(1, 2).EsenzioneFascia, 10000);
    // Writing the amount changes the record's first field only.
    p.AddizionaleComunale(1, 1, 2, 4.25);
    EXPECT_EQ(p.sAddCom(1, 2).AddizionaleComunale, 4.25);
    EXPECT_EQ(p.sAddCom(1, 2).Aliquota, 0.8);
    for (int q : {0, 4}) {
        p.sAddCom(1, q, saldo);
        p.AddizionaleComunale(1, 1, q, 9);
        p.vAddizionaleComunale(1, q, 1, 9);
        EXPECT_EQ(p.AddizionaleComunale(1, 1, q), 0);
        EXPECT_EQ(p.sAddCom(1, q).Aliquota, 0);
        EXPECT_EQ(p.vAddizionaleComunale(1, q, 1), 0);
    }
    p.AddizionaleComunale(1, 2, 3, 9);  // only the monthly amount
    EXPECT_EQ(p.AddizionaleComunale(1, 1, 3), 0);

    for (int m = 1; m <= 11; ++m) p.vAddizionaleComunale(1, 3, m, 1.5);
    // Eleven months of 1.5 in series 3 sum to 16.5; series 1 holds no months.
    EXPECT_DOUBLE_EQ(p.AddizionaleComunale(1, 2, 3), 16.5);
    EXPECT_EQ(p.AddizionaleComunale(1, 2, 1), 0);
    // Periodicities other than 1 and 2 read 0.
    for (int periodicita : {3, 4, 5, 0}) EXPECT_EQ(p.AddizionaleComunale(1, periodicita, 3), 0);

    // The total, -1, holds its own record; pension 5 is out of range and reads an empty record.
    p.sAddCom(-1, 1, {1, 2, 3, 4});
    EXPECT_EQ(p.AddizionaleComunale(-1, 1, 1), 1);
    EXPECT_EQ(p.sAddCom(5, 1).AddizionaleComunale, 0);
}
