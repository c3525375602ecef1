// The frame of the year objects: constants, the chain of previous years, the pension count
// passed down it, the two-year members and the previous-year link.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "years/anni_prova.h"
#include "years/costanti_anno.h"

namespace ambrix {
namespace {

using test::Catena;
using test::Costanti;
using test::CostantiMotore;
using test::NuovoAnno;

// Builds a test family record: besides the three parameters it copies the child count into
// TotMinori and sets F2I, so comparisons through AttesoUguale also catch a year that keeps only
// some of the fields.
DatiDetrazioniFamiliari Famiglia(int coniuge, int figli, double percentuale) {
    DatiDetrazioniFamiliari d;
    d.Coniuge = coniuge;
    d.Figli = figli;
    d.Percentuale = percentuale;
    d.TotMinori = figli;
    d.F2I = true;
    return d;
}

// Compares the two records one field at a time with EXPECT_EQ, so each field that differs is
// reported on its own rather than as one failed comparison.
void AttesoUguale(const DatiDetrazioniFamiliari& a, const DatiDetrazioniFamiliari& b) {
    EXPECT_EQ(a.Percentuale, b.Percentuale);
    EXPECT_EQ(a.Coniuge, b.Coniuge);
    EXPECT_EQ(a.Figli, b.Figli);
    EXPECT_EQ(a.TotFigli, b.TotFigli);
    EXPECT_EQ(a.TotMinori, b.TotMinori);
    EXPECT_EQ(a.TotInabili, b.TotInabili);
    EXPECT_EQ(a.TotInabiliMinori, b.TotInabiliMinori);
    EXPECT_EQ(a.TotAltri, b.TotAltri);
    EXPECT_EQ(a.TotBadanti, b.TotBadanti);
    EXPECT_EQ(a.F1I, b.F1I);
    EXPECT_EQ(a.F1M, b.F1M);
    EXPECT_EQ(a.F2I, b.F2I);
    EXPECT_EQ(a.F2M, b.F2M);
    EXPECT_EQ(a.F3I, b.F3I);
    EXPECT_EQ(a.F3M, b.F3M);
}

// The record the engine gives for a year it does not keep.
const DatiDetrazioniFamiliari kFamigliaVuota = [] {
    // Only Coniuge is set explicitly; every other field keeps its default-constructed value, and
    // the tests compare against this whenever a year drops or never received a record.
    DatiDetrazioniFamiliari d;
    d.Coniuge = 0;
    return d;
}();

// ---------------------------------------------------------------------------------------
// Constants

TEST(CostantiAnno, EveryYearHasItsFigures) {
    // The entries follow the fields the loop reads: year, QuotaAssociativa, InpdapIIS, ExONPI,
    // SommaAggiuntiva. 2014 has no SommaAggiuntiva, so it holds an empty optional.
    const std::vector<CostantiAnno> attese = {
        {2007, 436.14, 19.99, 0.01, 8504.73}, {2008, 443.56, 19.99, 0.01, 8649.42},
        {2009, 457.76, 19.99, 0.01, 8934.90}, {2010, 460.97, 19.99, 0.01, 8988.92},
        {2011, 467.43, 19.99, 0.01, 9114.89}, {2012, 480.53, 19.99, 0.01, 9114.89},
        {2013, 495.43, 19.99, 0.01, 9114.89}, {2014, 495.43, 19.99, 0.01, std::nullopt},
    };
    // The size check pins the table to exactly these eight years, so a year added to the table
    // without an expected entry here fails.
    ASSERT_EQ(TabellaCostantiAnni().size(), attese.size());
    for (const CostantiAnno& a : attese) {
        const CostantiAnno& c = CostantiDellAnno(a.Anno);
        EXPECT_EQ(c.QuotaAssociativa, a.QuotaAssociativa) << a.Anno;
        EXPECT_EQ(c.InpdapIIS, a.InpdapIIS) << a.Anno;
        EXPECT_EQ(c.ExONPI, a.ExONPI) << a.Anno;
        EXPECT_EQ(c.SommaAggiuntiva, a.SommaAggiuntiva) << a.Anno;
    }
    // Years outside 2007 to 2014 throw std::out_of_range; there is no default row to fall back on.
    EXPECT_THROW(CostantiDellAnno(2006), std::out_of_range);
    EXPECT_THROW(CostantiDellAnno(2015), std::out_of_range);
}

TEST(clsPensioneAnno, EachYearsEngineHoldsItsConstantsDownTheWholeChain) {
    for (int anno : test::kAnni) {
        auto a = NuovoAnno(anno);
        // Catena lists the object first, then its previous years, so index i holds year anno - i:
        // for 2013 that is seven objects, 2013 down to 2007.
        std::vector<clsPensioneAnno*> catena = Catena(*a);
        // A year object brings one object, with an engine of its own, per year down to 2007.
        ASSERT_EQ(catena.size(), static_cast<size_t>(anno - 2006)) << anno;
        for (size_t i = 0; i < catena.size(); ++i) {
            const clsPensioneAnno& o = *catena[i];
            const int y = anno - static_cast<int>(i);
            const CostantiAnno& c = CostantiDellAnno(y);
            // The engine holds 0 where the table has no SommaAggiuntiva, which is why the expected
            // value uses value_or(0) for 2014.
            EXPECT_EQ(Costanti(o), (CostantiMotore{y, c.QuotaAssociativa, c.InpdapIIS, c.ExONPI,
                                                   c.SommaAggiuntiva.value_or(0)}));
            EXPECT_EQ(o.cAnno(), y);
            // A freshly built chain has no pensions and no supplied previous year in any link, not
            // just the top one.
            EXPECT_EQ(o.NumeroPensioni(), 0) << y;
            EXPECT_EQ(o.AnnoPrecedenteFornito(), 0) << y;
        }
    }
}

TEST(clsPensioneAnno, TheConstantsCannotBeReadNorChangedThroughTheYearObject) {
    clsPensione2013 a;
    clsPensioneBase& interfaccia = a;
    // The last value written is 0, so the getters reading 0 proves little by itself; the check on
    // Costanti below shows the engine kept 495.43 and the other 2013 figures through both writes.
    for (double v : {500.0, 0.0}) {
        interfaccia.cQuotaAssociativa(v);
        interfaccia.cInpdapIIS(v);
        interfaccia.cExONPI(v);
        interfaccia.cSommaAggiuntiva(v);
    }
    EXPECT_EQ(interfaccia.cQuotaAssociativa(), 0);
    EXPECT_EQ(interfaccia.cInpdapIIS(), 0);
    EXPECT_EQ(interfaccia.cExONPI(), 0);
    EXPECT_EQ(interfaccia.cSommaAggiuntiva(), 0);
    EXPECT_EQ(Costanti(a), (CostantiMotore{2013, 495.43, 19.99, 0.01, 9114.89}));
    // The year passes through both ways.
    interfaccia.cAnno(2020);
    // Unlike the constants, the year is stored: 2020 reads back through the year object.
    EXPECT_EQ(a.cAnno(), 2020);
}

// The surtax, adjustment and family-deduction months are written by the year's own rules
// only; whoever holds the engine interface still reaches them, and every reader is public.
template <class T>
concept ScriveMesi = requires(T& a) {
    // Each concept asks only whether the write call compiles on T. The static_asserts turn access
    // into a build check, so a writer made public on a year class breaks compilation rather than a
    // test.
    a.vAddizionaleRegionale(1, 1, 1.0);
};
template <class T>
concept ScriveAliquota = requires(T& a) {
    a.AddizionaleRegionaleAliquota(1, std::string());
};
template <class T>
concept ScriveConguaglio01 = requires(T& a) {
    a.vConguaglio01(1, 1, 1.0);
};
// One year class is sampled per writer: 2013 for the months, 2007 for the rate, 2014 for the
// adjustment.
static_assert(!ScriveMesi<clsPensione2013> && !ScriveAliquota<clsPensione2007> &&
              !ScriveConguaglio01<clsPensione2014>);
static_assert(ScriveMesi<clsPensioneBase> && ScriveAliquota<clsPensioneBase> &&
              ScriveConguaglio01<clsPensioneBase>);

TEST(clsPensioneAnno, TheSurtaxBlockReadsWhatTheEngineHolds) {
    clsPensione2013 a;
    a.NumeroPensioni(2);
    a.SetDateDecorrenzaRiferimento(2, CreaData(2005, 3, 1), CreaData(2013, 12, 31));
    clsPensioneBase& motore = a;
    // 0.1 + 0.2 is compared exactly on reading, so the value must be stored without any rounding.
    motore.vAddizionaleRegionale(2, 13, 0.1 + 0.2);
    motore.AddizionaleRegionaleAliquota(2, "1.23");
    motore.vAddizionaleComunale(-1, 3, 4, 7.5);
    motore.AddizionaleComunale(2, 1, 3, 99);
    motore.vConguaglio01(2, 1, -3.25);
    EXPECT_EQ(a.vAddizionaleRegionale(2, 13), 0.1 + 0.2);
    EXPECT_EQ(a.AddizionaleRegionaleAliquota(2), "1.23");
    // Slots never written read their defaults: pension 3 gives the rate "0", and the second index
    // of pension 2 gives 0.
    EXPECT_EQ(a.AddizionaleRegionaleAliquota(3), "0");
    EXPECT_EQ(a.vAddizionaleComunale(-1, 3, 4), 7.5);
    EXPECT_EQ(a.AddizionaleComunale(2, 1, 3), 99);
    EXPECT_EQ(a.AddizionaleComunale(2, 2, 3), 0);
    EXPECT_EQ(a.vConguaglio01(2, 1), -3.25);
}

// ---------------------------------------------------------------------------------------
// Pension count

TEST(clsPensioneAnno, NoPensionsRunsDownTheChainAndACountStaysInItsYear) {
    struct Caso {
        int valore;
        bool tuttaLaCatena;
    };
    // Traced: 0, 4 and -1 clear the whole chain, so 2013 itself reads 0; 2 and 3 stay in 2013
    // alone, and every older year keeps its 1.
    for (Caso c : {Caso{0, true}, Caso{4, true}, Caso{-1, true}, Caso{2, false}, Caso{3, false}}) {
        clsPensione2013 a;
        std::vector<clsPensioneAnno*> catena = Catena(a);
        // Every link starts at 1 so that a clearing reaching down the chain shows up as 0.
        for (clsPensioneAnno* o : catena) o->NumeroPensioni(1);
        a.NumeroPensioni(c.valore);
        const int proprio = c.tuttaLaCatena ? 0 : c.valore;
        EXPECT_EQ(a.NumeroPensioni(), proprio) << c.valore;
        for (size_t i = 1; i < catena.size(); ++i)
            EXPECT_EQ(catena[i]->NumeroPensioni(), c.tuttaLaCatena ? 0 : 1)
                << c.valore << " in " << catena[i]->cAnno();
    }
}

// 2007 has no previous year, so clearing affects only itself, and its AnnoPrecedente is null.
TEST(clsPensioneAnno, NoPensionsIn2007StaysIn2007) {
    clsPensione2007 a;
    a.NumeroPensioni(2);
    a.NumeroPensioni(0);
    EXPECT_EQ(a.NumeroPensioni(), 0);
    EXPECT_EQ(a.AnnoPrecedente(), nullptr);
}

// ---------------------------------------------------------------------------------------
// Two-year members

TEST(clsPensioneAnno, AnyQuandoButOneIsThePreviousYearsOwn) {
    for (int anno : {2008, 2009, 2010, 2011, 2012, 2013, 2014}) {
        // For every year from 2008, a quando of 2, 3, 0 or -1 lands in slot 1 of the previous
        // year, while the year's own slot 1 stays false or empty.
        for (int quando : {2, 3, 0, -1}) {
            auto a = NuovoAnno(anno);
            clsPensioneAnno& prec = *a->AnnoPrecedente();
            const std::string caso = std::to_string(anno) + " Quando " + std::to_string(quando);

            a->RinunciaDetrazione(quando, true);
            a->Eta75(quando, true);
            a->sDetrazioniFamiliari(quando, Famiglia(1, 2, 50));
            EXPECT_TRUE(prec.RinunciaDetrazione(1)) << caso;
            EXPECT_TRUE(prec.Eta75(1)) << caso;
            AttesoUguale(prec.sDetrazioniFamiliari(1), Famiglia(1, 2, 50));
            EXPECT_FALSE(a->RinunciaDetrazione(1)) << caso;
            EXPECT_FALSE(a->Eta75(1)) << caso;
            AttesoUguale(a->sDetrazioniFamiliari(1), kFamigliaVuota);
            // Only one year back: the year before the previous one is untouched.
            if (prec.AnnoPrecedente() != nullptr) {
                // This runs only where a third year exists; for 2008 the previous year is 2007,
                // whose AnnoPrecedente is null.
                EXPECT_FALSE(prec.AnnoPrecedente()->RinunciaDetrazione(1)) << caso;
            }

            // Reading gives the previous year's own value, whoever wrote it.
            prec.Eta75(1, false);
            prec.sDetrazioniFamiliari(1, Famiglia(2, 4, 100));
            // Only Eta75 and the family record were overwritten in prec, so RinunciaDetrazione
            // still reads true while the other two show prec's new values.
            EXPECT_TRUE(a->RinunciaDetrazione(quando)) << caso;
            EXPECT_FALSE(a->Eta75(quando)) << caso;
            AttesoUguale(a->sDetrazioniFamiliari(quando), Famiglia(2, 4, 100));
        }
    }
}

TEST(clsPensioneAnno, QuandoOneIsTheYearsOwnEngine) {
    clsPensione2013 a;
    // Quando 1 writes into the year's own engine: the qualified clsPensioneBase reads return the
    // same values, and the previous year keeps its defaults.
    a.RinunciaDetrazione(1, true);
    a.Eta75(1, true);
    a.sDetrazioniFamiliari(1, Famiglia(1, 1, 100));
    EXPECT_TRUE(a.clsPensioneBase::RinunciaDetrazione(1));
    EXPECT_TRUE(a.clsPensioneBase::Eta75(1));
    AttesoUguale(a.clsPensioneBase::sDetrazioniFamiliari(1), Famiglia(1, 1, 100));
    EXPECT_FALSE(a.clsAnnoPrecedente()->RinunciaDetrazione(1));
    EXPECT_FALSE(a.clsAnnoPrecedente()->Eta75(1));
    AttesoUguale(a.clsAnnoPrecedente()->sDetrazioniFamiliari(1), kFamigliaVuota);
    // The engine itself keeps no previous year.
    a.clsPensioneBase::sDetrazioniFamiliari(2, Famiglia(2, 3, 50));
    // A write with quando 2 made directly on the engine is dropped: both the engine read and the
    // year read give the empty record.
    AttesoUguale(a.clsPensioneBase::sDetrazioniFamiliari(2), kFamigliaVuota);
    AttesoUguale(a.sDetrazioniFamiliari(2), kFamigliaVuota);
}

TEST(clsPensioneAnno, In2007ThePreviousYearIsDroppedAndReadsEmpty) {
    clsPensione2007 a;
    // With no previous year, the writes with quando 2 and 3 vanish, and slot 1, never written,
    // reads empty as well.
    a.RinunciaDetrazione(2, true);
    a.Eta75(3, true);
    a.sDetrazioniFamiliari(2, Famiglia(1, 2, 50));
    EXPECT_FALSE(a.RinunciaDetrazione(2));
    EXPECT_FALSE(a.Eta75(3));
    AttesoUguale(a.sDetrazioniFamiliari(2), kFamigliaVuota);
    EXPECT_FALSE(a.RinunciaDetrazione(1));
    EXPECT_FALSE(a.Eta75(1));
    AttesoUguale(a.sDetrazioniFamiliari(1), kFamigliaVuota);
}

TEST(clsPensioneAnno, RecordsAreCopiesAndTheAllowanceStaysInItsYear) {
    clsPensione2013 a;
    DatiDetrazioniFamiliari famiglia = Famiglia(1, 2, 50);
    // The setter stores a copy: changing the local record afterwards leaves the stored child count
    // at 2.
    a.sDetrazioniFamiliari(2, famiglia);
    famiglia.Figli = 3;
    EXPECT_EQ(a.sDetrazioniFamiliari(2).Figli, 2);

    DatiANF anf;
    anf.NumPensione = 1;
    anf.RedditoA = 12345.67;
    anf.TabellaID = 3;
    anf.Tabella = "Tabella 11";
    anf.Componenti = 4;
    anf.ForzaAssegno = 100.5;
    a.sANF(anf);
    anf.Tabella = "Altro";
    DatiANF letto = a.sANF();
    EXPECT_EQ(letto.Tabella, "Tabella 11");
    EXPECT_EQ(letto.NumPensione, 1);
    EXPECT_EQ(letto.RedditoA, 12345.67);
    EXPECT_EQ(letto.TabellaID, 3);
    EXPECT_EQ(letto.Componenti, 4);
    EXPECT_EQ(letto.ForzaAssegno, 100.5);
    // The getter also returns a copy, so editing what was read leaves the stored Tabella
    // unchanged.
    letto.Tabella = "cambiato";
    EXPECT_EQ(a.sANF().Tabella, "Tabella 11");
    // The ANF record belongs to the year alone; the previous year reads its own untouched Tabella.
    EXPECT_EQ(a.clsAnnoPrecedente()->sANF().Tabella, "");
}

// ---------------------------------------------------------------------------------------
// The previous-year link

TEST(clsAnnoPrecedente, ASuppliedObjectIsHeldSharedAndMarked) {
    auto a2014 = std::make_shared<clsPensione2014>();
    auto fornito = std::make_shared<clsPensione2013>();
    // Held weakly so that it does not keep the year's own 2013 alive; it expires only if the link
    // was its sole owner.
    std::weak_ptr<clsPensione2013> proprio = a2014->clsAnnoPrecedente();
    a2014->Eta75(2, true);  // lands in the object the link is about to drop

    a2014->clsAnnoPrecedente(fornito);
    EXPECT_EQ(a2014->AnnoPrecedenteFornito(), 1);
    EXPECT_EQ(a2014->clsAnnoPrecedente(), fornito);
    EXPECT_TRUE(proprio.expired());
    // The Eta75 written earlier went to the dropped object, so the supplied object reads false.
    EXPECT_FALSE(a2014->Eta75(2));
    a2014->RinunciaDetrazione(2, true);
    // After the swap, a quando of 2 reaches slot 1 of the supplied object.
    EXPECT_TRUE(fornito->RinunciaDetrazione(1));

    // The supplier keeps it when the year object goes.
    a2014.reset();
    // A count of 1 shows the destroyed 2014 held the only other reference; the supplied object
    // still keeps its own 2012 link.
    EXPECT_EQ(fornito.use_count(), 1);
    EXPECT_EQ(fornito->clsAnnoPrecedente()->cAnno(), 2012);
}

// Writing no object never leaves a year without the previous year its steps read: it
// goes back to a fresh chain of its own.
TEST(clsAnnoPrecedente, NoObjectGivesBackAFreshChainOfItsOwn) {
    // The same checks run once over the year's own chain and once over a supplied object.
    for (bool primaFornito : {false, true}) {
        clsPensione2013 a;
        auto fornito = std::make_shared<clsPensione2012>();
        if (primaFornito) a.clsAnnoPrecedente(fornito);
        clsPensione2012* prima = a.clsAnnoPrecedente().get();
        a.RinunciaDetrazione(2, true);

        // Writing null rebuilds a chain: a new object, mark 0, seven links from 2013 to 2007, no
        // pensions, and the quando 2 flag written before is gone.
        a.clsAnnoPrecedente(nullptr);
        ASSERT_NE(a.clsAnnoPrecedente(), nullptr);
        EXPECT_NE(a.clsAnnoPrecedente().get(), prima);
        EXPECT_EQ(a.AnnoPrecedenteFornito(), 0);
        EXPECT_EQ(Catena(a).size(), 7u);
        EXPECT_EQ(a.clsAnnoPrecedente()->NumeroPensioni(), 0);
        EXPECT_FALSE(a.RinunciaDetrazione(2));
        // A supplied object is let go untouched.
        EXPECT_EQ(fornito.use_count(), 1);
        // The supplied object carries the flag only in the run where it was linked when the flag
        // was written.
        EXPECT_EQ(fornito->RinunciaDetrazione(1), primaFornito);
    }
}

// 2007 keeps no previous year, yet the mark still follows each write: 1 after an object, 0 after
// null; RiempiPensione2006 returns 0 either way.
TEST(clsAnnoPrecedente, In2007OnlyTheMarkFollowsTheWrite) {
    clsPensione2007 a;
    a.clsAnnoPrecedente(std::make_shared<clsPensione2008>());
    EXPECT_EQ(a.AnnoPrecedenteFornito(), 1);
    EXPECT_EQ(a.clsAnnoPrecedente(), nullptr);
    a.clsAnnoPrecedente(nullptr);
    EXPECT_EQ(a.AnnoPrecedenteFornito(), 0);
    EXPECT_EQ(a.RiempiPensione2006(), 0);
}

TEST(clsPensioneAnno, ReleasingAYearReleasesItsWholeChain) {
    auto a = std::make_shared<clsPensione2013>();
    std::vector<std::weak_ptr<clsPensioneBase>> catena;
    {
        // The local shared pointers live only inside this block, so once it closes, the weak
        // pointers say nothing about them and the links are owned from a alone.
        auto p2012 = a->clsAnnoPrecedente();
        auto p2011 = p2012->clsAnnoPrecedente();
        auto p2010 = p2011->clsAnnoPrecedente();
        auto p2009 = p2010->clsAnnoPrecedente();
        auto p2008 = p2009->clsAnnoPrecedente();
        auto p2007 = p2008->clsAnnoPrecedente();
        catena = {p2012, p2011, p2010, p2009, p2008, p2007};
    }
    for (const auto& w : catena) EXPECT_FALSE(w.expired());
    a.reset();
    // Every link from 2012 down to 2007 expires once the top year is released, so nothing outside
    // the chain holds any of them.
    for (const auto& w : catena) EXPECT_TRUE(w.expired());
}

}  // namespace
}  // namespace ambrix
