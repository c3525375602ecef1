// The rules of the data-entry steps that need no window.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/input.h"
#include "entry/regole_inserimento.h"

namespace ambrix {
namespace {

using Avvisi = std::vector<std::string>;

// ------------------------------------------------------------------ opening protocol

TEST(ParamsInserimento, EmptyAndMinusOneResetMinusTwoAndAKeyCountAPass) {
    // One case: the text passed as params, then whether pension 1 comes back cleared and the key
    // and pass count expected afterwards.
    struct Caso {
        const char* params;
        bool azzerato;
        int anagrafeID;
        int giri;
    };
    // Each case starts from key -2, pass count 2 and a pension of 800. "" and "-1" clear the
    // record: key -1, count 0, pension 0. "-2" keeps the pension, sets the key to -1 and raises
    // the count to 3. "57" also raises the count to 3 but leaves the key at -2.
    const Caso casi[] = {{"", true, -1, 0},
                         {"-1", true, -1, 0},
                         {"-2", false, -1, 3},
                         {"57", false, -2, 3}};
    for (const Caso& c : casi) {
        clsInput in;
        in.SetAnagrafeID(-2);
        in.SetNumeroGiri(2);
        in.SetPensione(1, 800);
        // A new record for each case, so no case sees the changes made by the one before.
        ApplicaParamsInserimento(in, c.params);
        EXPECT_EQ(in.AnagrafeID(), c.anagrafeID) << c.params;
        EXPECT_EQ(in.NumeroGiri(), c.giri) << c.params;
        EXPECT_EQ(in.Pensione(1), c.azzerato ? 0 : 800) << c.params;
    }
}

TEST(ParamsInserimento, TheWayBackMarksAPersonNotYetSavedWithMinusTwo) {
    clsInput nuovo;
    // A record never given a key yields "-2" and reads -2 afterwards. A saved key such as 57 comes
    // back as its own text and is left as it was.
    EXPECT_EQ(ParamsRitorno(nuovo), "-2");
    EXPECT_EQ(nuovo.AnagrafeID(), -2);
    clsInput salvato;
    salvato.SetAnagrafeID(57);
    EXPECT_EQ(ParamsRitorno(salvato), "57");
    EXPECT_EQ(salvato.AnagrafeID(), 57);
}

TEST(ParamsInserimento, TheQuestionListsTheWarningsThenABlankLineAndContinuare) {
    // Each warning ends with CRLF, then an empty CRLF line, then the question, so two warnings
    // give "a", "b", a blank line and "Continuare?".
    EXPECT_EQ(DomandaContinuare({"a", "b"}), "a\r\nb\r\n\r\nContinuare?");
}

// ------------------------------------------------------------------ step 1

clsInput PensioneCorretta() {
    clsInput in;
    in.SetComuneID("H501");
    in.SetTipoPensione(1, 1);
    in.SetPensione(1, 900);
    in.SetDataDecorrenza(1, CreaData(2005, 3, 1));
    return in;
}

TEST(AvvisiDatiGenerali, AFreshRecordListsEveryWarningInOrder) {
    clsInput in;
    // An empty record fails all five checks, and the list keeps this fixed order: municipality,
    // amount, type, date, then the net amount.
    EXPECT_EQ(AvvisiDatiGenerali(in),
              (Avvisi{"Manca il Comune di Residenza", "Manca la Pensione",
                      "Manca il Tipo di Pensione", "La data di decorrenza, potrebbe essere errata",
                      "La pensione al netto delle quote non cumulabili deve essere maggiore di 0"}));
    EXPECT_TRUE(AvvisiDatiGenerali(PensioneCorretta()).empty());
}

TEST(AvvisiDatiGenerali, OnePension) {
    const std::string netto =
        "La pensione al netto delle quote non cumulabili deve essere maggiore di 0";
    struct Caso {
        const char* nome;
        std::function<void(clsInput&)> modifica;
        Avvisi attesi;
    };
    // Each case changes the clean record through its lambda and lists exactly the warnings
    // expected, in order.
    const Caso casi[] = {
        {"blank municipality", [](clsInput& in) { in.SetComuneID("   "); },
         {"Manca il Comune di Residenza"}},
        {"quota equal to the amount",
         [](clsInput& in) {
             // Amount 500 minus non-cumulable quota 500 leaves a net of 0, which is not above 0.
             in.SetPensione(1, 500);
             in.SetQuotNonCum(1, 500);
         },
         {netto}},
        {"IIS lifts the net",
         [](clsInput& in) {
             in.SetPensione(1, 500);
             in.SetQuotNonCum(1, 500);
             // With type 3 the IIS of 10 is added, and the net of 10 passes.
             in.SetTipoPensione(1, 3);
             in.SetIndIntSpe(1, 10);
         },
         {}},
        {"merged IIS takes it back",
         [](clsInput& in) {
             in.SetPensione(1, 500);
             in.SetQuotNonCum(1, 500);
             // Type stays 1 here, and the merged IIS equal to the IIS brings the warning back.
             in.SetIndIntSpe(1, 10);
             in.SetIndIntSpeCon(1, 10);
         },
         {netto}},
        {"2 January 2011 is no default date",
         [](clsInput& in) { in.SetDataDecorrenza(1, CreaData(2011, 1, 2)); }, {}},
        {"1 January 2011 is", [](clsInput& in) { in.SetDataDecorrenza(1, "01/01/2011"); },
         {"La data di decorrenza, potrebbe essere errata"}},
        {"pensions 2 and 3 are not looked at",
         [](clsInput& in) {
             // In calculation type 0, pensions 2 and 3 are not checked, even with a negative
             // amount or a stray quota.
             in.SetPensione(2, -5);
             in.SetQuotNonCum(3, 99);
         },
         {}},
    };
    for (const Caso& c : casi) {
        clsInput in = PensioneCorretta();
        c.modifica(in);
        EXPECT_EQ(AvvisiDatiGenerali(in), c.attesi) << c.nome;
    }
}

TEST(AvvisiDatiGenerali, SeveralPensionsTestOnlyThoseWithAnAmount) {
    const std::string dueImporti =
        "Per i titolari di più pensioni bisogna inserire almeno due importi mensili";
    clsInput soloSeconda = PensioneCorretta();
    // Calculation type 1 turns on the several-pensions checks. Pension 1 is zeroed, so only
    // pension 2 has an amount and the "two amounts" warning is the only one.
    soloSeconda.SetTipoCalcolo(1);
    soloSeconda.SetPensione(1, 0);
    soloSeconda.SetPensione(2, 700);
    soloSeconda.SetTipoPensione(2, 2);
    soloSeconda.SetDataDecorrenza(2, CreaData(2009, 5, 1));
    EXPECT_EQ(AvvisiDatiGenerali(soloSeconda), Avvisi{dueImporti});

    clsInput unoETre = PensioneCorretta();
    unoETre.SetTipoCalcolo(1);
    // Pensions 1 and 3 give two amounts. Pension 3 lacks only its type, and the message is
    // prefixed with its number.
    unoETre.SetPensione(3, 300);
    unoETre.SetDataDecorrenza(3, CreaData(2012, 5, 1));
    EXPECT_EQ(AvvisiDatiGenerali(unoETre), Avvisi{"Pensione 3: Manca il Tipo di Pensione"});

    clsInput nessuna;
    nessuna.SetTipoCalcolo(1);
    nessuna.SetComuneID("H501");
    // With no amounts at all, only the "two amounts" warning appears; no "Manca la Pensione" is
    // given for each pension.
    EXPECT_EQ(AvvisiDatiGenerali(nessuna), Avvisi{dueImporti});
}

// A pension without amount is left out of the calculation: any other figure typed into it
// is said at Avanti, since the result would count it in some places and not in others.
TEST(AvvisiDatiGenerali, SeveralPensionsAPensionWithoutAmountHoldingFigures) {
    const std::string terza = "Pensione 3: Manca la Pensione, ma sono stati inseriti altri importi";
    struct Caso {
        const char* nome;
        std::function<void(clsInput&)> modifica;
        Avvisi attesi;
    };
    const Caso casi[] = {
        {"nothing typed", [](clsInput&) {}, {}},
        {"an adjustment", [](clsInput& in) { in.SetConguaglio(3, -50.25); }, {terza}},
        {"an IIS", [](clsInput& in) { in.SetIndIntSpe(3, 10); }, {terza}},
        {"a merged IIS", [](clsInput& in) { in.SetIndIntSpeCon(3, 10); }, {terza}},
        {"a social increase", [](clsInput& in) { in.SetMagSoc(3, 20); }, {terza}},
        {"its increment", [](clsInput& in) { in.SetIncMagSoc(3, 5); }, {terza}},
        {"a non-cumulable quota", [](clsInput& in) { in.SetQuotNonCum(3, 30); }, {terza}},
        {"a negative amount counts as none",
         [](clsInput& in) {
             // A negative amount counts as no amount, so the adjustment of 12 is reported.
             in.SetPensione(3, -5);
             in.SetConguaglio(3, 12);
         },
         {terza}},
        {"only a type and a date are no figures",
         [](clsInput& in) {
             in.SetTipoPensione(3, 2);
             in.SetDataDecorrenza(3, CreaData(2008, 1, 1));
         },
         {}},
        {"in pension 1, with 2 and 3 entered",
         [](clsInput& in) {
             // Pension 1 is emptied while 2 and 3 keep amounts, so its adjustment of 7 is reported
             // under its own number.
             in.SetPensione(1, 0);
             in.SetConguaglio(1, 7);
             in.SetPensione(3, 300);
             in.SetTipoPensione(3, 1);
             in.SetDataDecorrenza(3, CreaData(2012, 5, 1));
         },
         {"Pensione 1: Manca la Pensione, ma sono stati inseriti altri importi"}},
    };
    for (const Caso& c : casi) {
        // The base has pensions 1 and 2 with amounts, so two amounts are always present and
        // pension 3 is the one each case fills in.
        clsInput in = PensioneCorretta();
        in.SetTipoCalcolo(1);
        in.SetPensione(2, 700);
        in.SetTipoPensione(2, 2);
        in.SetDataDecorrenza(2, CreaData(2009, 5, 1));
        c.modifica(in);
        EXPECT_EQ(AvvisiDatiGenerali(in), c.attesi) << c.nome;
    }
}

// ------------------------------------------------------------------ step 2

TEST(LettureFamiliari, TheLeadingNumberAndTheWholeNumberOfABox) {
    struct Caso {
        const char* testo;
        double iniziale;
        int intero;
    };
    // NumeroIniziale reads the leading number after any spaces and stops at the first other
    // character: "12abc" gives 12, "1,5" gives 1, "." gives 0. NumeroIntero rounds it, so 2.5
    // gives 2 and 3.5 gives 4, and it caps 99999 at 32767.
    const Caso casi[] = {{"12", 12, 12},     {"12abc", 12, 12}, {"abc", 0, 0},
                         {"", 0, 0},         {"  7", 7, 7},     {"-3", -3, -3},
                         {"2.5", 2.5, 2},    {"3.5", 3.5, 4},   {"9.", 9, 9},
                         {"1,5", 1, 1},      {".", 0, 0},       {"99999", 99999, 32767}};
    for (const Caso& c : casi) {
        EXPECT_EQ(NumeroIniziale(c.testo), c.iniziale) << c.testo;
        EXPECT_EQ(NumeroIntero(c.testo), c.intero) << c.testo;
    }
}

TEST(RegoleFamiliari, TheShareListIsOpenOnlyForASpouseNotDependentWithChildren) {
    struct Caso {
        int coniuge, figli;
        const char* tot;
        bool abilitata;
    };
    // Spouse 0 with 1 to 3 children opens the list. At 4 the typed total decides: "5" opens it,
    // while "0" or letters do not. Spouse 1, 2 or -1 closes it whatever the children.
    const Caso casi[] = {{0, 0, "0", false}, {0, 1, "0", true},  {0, 3, "0", true},
                         {0, 4, "0", false}, {0, 4, "5", true},  {0, 4, "x", false},
                         {1, 2, "0", false}, {2, 2, "0", false}, {-1, 2, "0", false}};
    for (const Caso& c : casi)
        EXPECT_EQ(PercentualeAbilitata(c.coniuge, c.figli, c.tot), c.abilitata)
            << c.coniuge << " " << c.figli << " " << c.tot;
}

TEST(RegoleFamiliari, LeavingTheCountBoxes) {
    // A total below 4, or with no leading number, becomes "4". "12x" keeps its leading 12.
    EXPECT_EQ(ValidaTotFigli("3"), "4");
    EXPECT_EQ(ValidaTotFigli("abc"), "4");
    EXPECT_EQ(ValidaTotFigli("12x"), "12");
    // Numbers are compared as numbers: 9 of 12 stays.
    EXPECT_EQ(ValidaParteFigli("9", "12", false), "9");
    // The part is capped at the total, so 15 of 12 gives 12.
    EXPECT_EQ(ValidaParteFigli("15", "12", false), "12");
    // A part of 0 is raised to 1 only when the third argument is true; otherwise 0 stays.
    EXPECT_EQ(ValidaParteFigli("0", "12", true), "1");
    EXPECT_EQ(ValidaParteFigli("0", "12", false), "0");
    EXPECT_EQ(ValidaParteFigli("2x", "12", false), "2");
}

TEST(RegoleFamiliari, WarningsOnlyWithFourOrMoreChildrenEachUnderTheFrameTitle) {
    const std::string t = "Detrazioni per carichi familiari 2013";
    // The first field is 3, so nothing is checked even though 9 exceeds 1.
    EXPECT_TRUE(AvvisiFamiliari(t, {3, "1", "9", "9", "9", 100}).empty());
    EXPECT_TRUE(AvvisiFamiliari(t, {4, "12", "3", "0", "9", 100}).empty());
    // Exactly four children are enough; each count is compared with its own bound: the
    // disabled minors with the disabled, not with the children.
    EXPECT_TRUE(AvvisiFamiliari(t, {4, "4", "4", "4", "4", 100}).empty());
    EXPECT_EQ(AvvisiFamiliari(t, {4, "5", "1", "2", "2", 100}),
              Avvisi{t + ": Il numero di disabili minori non può superare il numero di disabili"});
    // The checks run in a fixed order on this case: total 3 is under 4, disabled 5 is over total
    // 3, disabled minors 6 are over disabled 5, and minors 4 are over total 3. Each message is
    // prefixed by the frame title and ": ".
    EXPECT_EQ(AvvisiFamiliari(t, {4, "3", "5", "6", "4", 100}),
              (Avvisi{t + ": Il numero di figli deve essese maggiore o uguale a 4",
                      t + ": Il numero di disabili non può superare il numero figli",
                      t + ": Il numero di disabili minori non può superare il numero di disabili",
                      t + ": Il numero di minori non può superare il numero figli"}));
}

// Children at a share of 0 get no deduction: the question names them, after the counts.
TEST(RegoleFamiliari, ChildrenAtAShareOfZeroAreNamed) {
    const std::string t = "Detrazioni per carichi familiari 2012";
    const std::string zero = t + ": La percentuale dei figli a carico è 0: per ";
    const std::string pochi = t + ": Il numero di figli deve essese maggiore o uguale a 4";
    struct Caso {
        const char* nome;
        ConteggiFamiliari conteggi;
        Avvisi attesi;
    };
    // The last field is the share. A share of 0 names the children: the first field when below 4,
    // else the typed total.
    const Caso casi[] = {
        {"no children", {0, "4", "0", "0", "0", 0}, {}},
        {"one child", {1, "4", "0", "0", "0", 0}, {zero + "1 figlio non spetta alcuna detrazione"}},
        {"two children",
         {2, "4", "0", "0", "0", 0},
         {zero + "2 figli non spetta alcuna detrazione"}},
        {"three at 50", {3, "4", "0", "0", "0", 50}, {}},
        {"two at 100", {2, "4", "0", "0", "0", 100}, {}},
        {"six typed", {4, "6", "0", "0", "0", 0}, {zero + "6 figli non spetta alcuna detrazione"}},
        {"three typed, counts first",
         {4, "3", "0", "0", "0", 0},
         {pochi, zero + "3 figli non spetta alcuna detrazione"}},
        {"none typed", {4, "0", "0", "0", "0", 0}, {pochi}},
        {"letters typed", {4, "abc", "0", "0", "0", 0}, {pochi}},
    };
    for (const Caso& c : casi) EXPECT_EQ(AvvisiFamiliari(t, c.conteggi), c.attesi) << c.nome;
}

TEST(RegoleFamiliari, MembersFromTheTablesSmallestHouseholdToSeven) {
    // ComponentiANF lists every household size from the given minimum up to 7. A minimum above 7
    // gives an empty list.
    EXPECT_EQ(ComponentiANF(3), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(ComponentiANF(7), (std::vector<int>{7}));
    EXPECT_TRUE(ComponentiANF(8).empty());
}

// ------------------------------------------------------------------ step 3

TEST(ModoSommaAggiuntiva, ParamsChooseTheWizardOrTheCalculatorOfAYear) {
    clsInput in;
    in.SetDataNascita(CreaData(1947, 5, 9));
    // Empty params pick the guided step for 2013. It takes the record's birth date, and a record
    // with no key uses rows under -1.
    ModoSommaAggiuntiva m = ModoDaParams("", in);
    EXPECT_TRUE(m.Procedura);
    EXPECT_EQ(m.AnnoCalcolo, 2013);
    EXPECT_EQ(m.AnagrafeRighe, -1);
    EXPECT_EQ(m.DataNascitaIniziale, CreaData(1947, 5, 9));
    // The journey clears a new person's rows at the step's first use, whatever the pass.
    EXPECT_FALSE(m.CancellaRigheAllApertura);
    EXPECT_FALSE(m.CopiaAnnoPrecedente);

    in.SetAnagrafeID(57);
    // A saved person, key 57, uses their own rows and is offered the previous year's.
    m = ModoDaParams("", in);
    EXPECT_EQ(m.AnagrafeRighe, 57);
    EXPECT_FALSE(m.CancellaRigheAllApertura);
    EXPECT_TRUE(m.CopiaAnnoPrecedente);

    // A year from 2007 to 2013 opens the calculator of that year, spaces trimmed. 2006 or
    // non-numbers fall back to 2013.
    for (const auto& [params, anno] : std::vector<std::pair<const char*, int>>{
             {"2007", 2007}, {" 2009 ", 2009}, {"2012", 2012}, {"2013", 2013}, {"2006", 2013},
             {"abc", 2013}}) {
        m = ModoDaParams(params, in);
        EXPECT_FALSE(m.Procedura) << params;
        EXPECT_EQ(m.AnnoCalcolo, anno) << params;
        // The calculator always uses key -1, starts at 1940-01-01 and clears its rows when opened.
        EXPECT_EQ(m.AnagrafeRighe, -1) << params;
        EXPECT_EQ(m.DataNascitaIniziale, CreaData(1940, 1, 1)) << params;
        EXPECT_TRUE(m.CancellaRigheAllApertura) << params;
    }
}

// The step starts from the person's birth date: the one given before, else the one in the
// tax code. Without either it shows its own 01/01/1940, which is not the person's.
TEST(ModoSommaAggiuntiva, TheBirthDateComesFromThePersonOrItsTaxCode) {
    struct Caso {
        const char* nome;
        std::optional<Data> registrata;
        const char* codice;
        Data iniziale;
        bool nota;
    };
    // Each case gives a stored birth date or none, a tax code, and the start date and "known" flag
    // that ModoDaParams must derive.
    const Caso casi[] = {
        {"given before", CreaData(1947, 5, 9), "", CreaData(1947, 5, 9), true},
        {"given before, the tax code says otherwise", CreaData(1947, 5, 9), "RSSMRA85T10A562S",
         CreaData(1947, 5, 9), true},
        {"from the tax code", std::nullopt, "BNCLRA70A41H501B", CreaData(1970, 1, 1), true},
        {"none: a tax code that does not check out", std::nullopt, "BNCLRA70A41H501C",
         CreaData(1940, 1, 1), false},
        {"none at all", std::nullopt, "", CreaData(1940, 1, 1), false},
        // Saved by a step that was skipped: the step's own date, never the person's.
        {"01/01/1940 the tax code contradicts", CreaData(1940, 1, 1), "BNCLRA70A41H501B",
         CreaData(1970, 1, 1), true},
        {"01/01/1940 without a tax code", CreaData(1940, 1, 1), "", CreaData(1940, 1, 1), true},
    };
    for (const Caso& c : casi) {
        clsInput in;
        in.SetDataNascita(c.registrata);
        in.SetCodiceFiscale(c.codice);
        const ModoSommaAggiuntiva m = ModoDaParams("", in);
        EXPECT_EQ(m.DataNascitaIniziale, c.iniziale) << c.nome;
        EXPECT_EQ(m.DataNascitaNota, c.nota) << c.nome;
        // The calculator of a year never takes the person's date.
        EXPECT_FALSE(ModoDaParams("2013", in).DataNascitaNota) << c.nome;
    }
}

TEST(ModoSommaAggiuntiva, TheIncomeLimitCountsThirteenMonthsOfTheCountedPensions) {
    // Limit 9786.86 + 336 = 10122.86: 778.68 a month is 10122.84 a year.
    clsInput in;
    in.SetPensione(1, 700);
    in.SetMagSoc(1, 78.68);
    // (700 + 78.68) × 13 = 10122.84, which is within 9786.86 + 336 = 10122.86. One cent more a
    // month gives 10122.97, which is over.
    EXPECT_TRUE(VerificaLimiteReddito(in, 9786.86, 336));
    in.SetMagSoc(1, 78.69);  // 10122.97
    EXPECT_FALSE(VerificaLimiteReddito(in, 9786.86, 336));
    in.SetMagSoc(1, 0);
    // The increase of the social increase counts as well, alone or with it.
    in.SetIncMagSoc(1, 78.69);
    EXPECT_FALSE(VerificaLimiteReddito(in, 9786.86, 336));
    in.SetMagSoc(1, 40);
    in.SetIncMagSoc(1, 38.68);  // 778.68 a month: 10122.84
    EXPECT_TRUE(VerificaLimiteReddito(in, 9786.86, 336));
    in.SetIncMagSoc(1, 38.69);
    EXPECT_FALSE(VerificaLimiteReddito(in, 9786.86, 336));
    in.SetMagSoc(1, 0);
    in.SetIncMagSoc(1, 0);
    // In calculation type 0 only pension 1 counts. Type 1 adds pension 2: 1200 × 13 = 15600, over
    // the limit.
    in.SetPensione(2, 500);  // one pension: the second does not count
    EXPECT_TRUE(VerificaLimiteReddito(in, 9786.86, 336));
    in.SetTipoCalcolo(1);
    EXPECT_FALSE(VerificaLimiteReddito(in, 9786.86, 336));
    clsInput vuoto;
    // With no amount the result is false, like an income over the limit.
    EXPECT_FALSE(VerificaLimiteReddito(vuoto, 9786.86, 336));  // no amount: step skipped
    vuoto.SetPensione(1, 100);
    vuoto.SetQuotNonCum(1, 200);  // a negative net counts 0
    // 100 minus a quota of 200 counts as 0, so the result is still false.
    EXPECT_FALSE(VerificaLimiteReddito(vuoto, 9786.86, 336));
}

TEST(ModoSommaAggiuntiva, TheMonthsAt64AreReckonedInTheYearCalculated) {
    // Born in March 1949: 64 in 2013 whatever the day the program runs.
    MesiSpettanti m = AggiornaMesi(CreaData(1949, 3, 20), 2013, MesiIniziali());
    // 2013 - 1949 = 64, and 13 - 3 gives 10, so the list runs from 10 down to 1 and the message
    // names 10 months.
    EXPECT_EQ(m.Mesi, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    ASSERT_TRUE(m.Messaggio);
    EXPECT_EQ(*m.Messaggio,
              "Se i mesi di godimento della pensione nell'anno sono inferiori a \r\n10 mesi, "
              "indicarli nel relativo box della maschera successiva.");
    // The calculator of 2009 reckons the same person 60.
    EXPECT_EQ(AggiornaMesi(CreaData(1949, 3, 20), 2009, MesiIniziali()).Mesi, MesiIniziali());

    // Born in January, 13 - 1 = 12: the given {10, 9} is replaced by the initial list and no
    // message is set.
    MesiSpettanti gennaio = AggiornaMesi(CreaData(1949, 1, 31), 2013, {10, 9});
    EXPECT_EQ(gennaio.Mesi, MesiIniziali());
    EXPECT_FALSE(gennaio.Messaggio);
    // Another age keeps what the list holds.
    EXPECT_EQ(AggiornaMesi(CreaData(1943, 6, 1), 2013, m.Mesi).Mesi, m.Mesi);
    // Age is the calculated year minus the birth year: 2013 - 1949 = 64 even for 31 December.
    EXPECT_EQ(EtaNellAnno(CreaData(1949, 12, 31), 2013), 64);
}

TEST(ModoSommaAggiuntiva, ControlsByAgeAndRows) {
    // Under 64 the add and calculate controls are both off. At 64 or more, adding is on and
    // calculating needs at least one row.
    EXPECT_EQ(StatoControlli(63, 3).Info, "L'utente ha meno di 64 anni");
    EXPECT_FALSE(StatoControlli(63, 3).Aggiungi);
    EXPECT_FALSE(StatoControlli(63, 3).Calcola);
    EXPECT_TRUE(StatoControlli(64, 0).Aggiungi);
    EXPECT_FALSE(StatoControlli(64, 0).Calcola);
    EXPECT_TRUE(StatoControlli(70, 1).Calcola);
    EXPECT_EQ(StatoControlli(70, 1).Info, "Inserire i dati");
}

TEST(ModoSommaAggiuntiva, ARowIsRefusedForNoIncomeNoYearsOrASecondIO) {
    // The arguments are income, whether the row is a pension, years, whether it is IO, and whether
    // an IO already exists. The income check comes first, then the years, then the second IO, and
    // no message means the row is accepted.
    EXPECT_EQ(VerificaRiga(0, true, 20, false, false),
              "Il \"Reddito da pensione\" deve essere superiore a \xE2\x82\xAC 0.00");
    EXPECT_EQ(VerificaRiga(100, true, 0, false, false),
              "Il \"N° anni contributivi\" deve essere maggiori di 0");
    EXPECT_EQ(VerificaRiga(100, true, 20, true, true),
              "Attenzione è possibile inserire una sola IO!");
    EXPECT_FALSE(VerificaRiga(100, true, 20, true, false));
    // A non-pension row skips the years check, so 0 years passes.
    EXPECT_FALSE(VerificaRiga(100, false, 0, false, true));  // other income: no year check
}

TEST(ModoSommaAggiuntiva, TheResultText) {
    DatiSommaAggiuntiva r;
    r.Costante = 9856.86;
    r.Importo = 420;
    r.TotaleReddito = 10000;
    r.Differenza = 276.86;
    r.Anni = 20;
    r.Mesi = 12;
    r.SommaAggiuntiva = 276.86;
    // The text uses the stored fields as they are, in Italian number format, without computing
    // anything again: (9856.86 + 420) - 10000 gives 276.86. The months note is left out at 12
    // months.
    EXPECT_EQ(TestoRisultato(r),
              "((9.856,86 + 420,00) - 10.000,00) = 276,86\r\n\r\nAnni ctr.: 20 \r\nSpetta: "
              "\xE2\x82\xAC 276,86");
    r.Mesi = 7;
    r.Differenza = -5;
    r.SommaAggiuntiva = 0;
    // At 7 months the note appears, and a Differenza of -5 is written with the 0 SommaAggiuntiva
    // as stored.
    EXPECT_EQ(TestoRisultato(r),
              "((9.856,86 + 420,00) - 10.000,00) = -5,00\r\n\r\nAnni ctr.: 20 Mesi spettanti "
              "nell'anno: 7\r\nSpetta: \xE2\x82\xAC 0,00");
}

TEST(ModoSommaAggiuntiva, ThePaymentGoesToTheFirstPensionWithAnAmount) {
    clsInput in;
    // Calculation type 0 always pays on pension 1. Type 1 with no amounts gives 0; with pensions 2
    // and 3 filled it gives 2, the first one with an amount.
    EXPECT_EQ(NumPensioneSomma(in), 1);
    in.SetTipoCalcolo(1);
    EXPECT_EQ(NumPensioneSomma(in), 0);
    in.SetPensione(2, 300);
    in.SetPensione(3, 300);
    EXPECT_EQ(NumPensioneSomma(in), 2);
}

// The record keeps a negative family income or forced allowance as 0: the step says so before
// going on, and only for the box that is shown.
TEST(RegoleFamiliari, ANegativeAllowanceAmountIsNamedBeforeItBecomesZero) {
    const std::string reddito = "Il reddito complessivo familiare è negativo: viene considerato 0";
    const std::string assegno = "L'assegno è negativo: viene considerato 0";
    struct Caso {
        double reddito, assegno;
        bool altro;
        Avvisi attesi;
    };
    // Only the box shown is checked: without "Altro" the family income, with it the allowance. Any
    // value below 0, even -0.01, is named, while 0 is not.
    const Caso casi[] = {
        {0, 0, false, {}},
        {25000, 0, false, {}},
        {-0.01, 0, false, {reddito}},
        {-500, -10, false, {reddito}},  // the allowance box is hidden: its value is not asked
        {-500, -10, true, {assegno}},   // with "Altro" the income box is hidden
        {0, 120, true, {}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(AvvisiImportiANF(c.reddito, c.assegno, c.altro), c.attesi)
            << c.reddito << " " << c.assegno << " " << c.altro;
}

// An allowance asked for with no pension to pay it on, while one could be chosen, is named
// before the result pays nothing; nothing is named when nothing is asked, a pension is
// chosen, or none has an amount.
TEST(RegoleFamiliari, AnAllowanceWithNoPensionIsNamedBeforeItBecomesZero) {
    const std::string atteso = "Nessuna pensione scelta per l'assegno: l'ANF/AF viene considerato 0";
    struct Caso {
        bool richiesto;
        int pensione;
        bool disponibile;
        bool detto;
    };
    // Each case is: allowance requested, chosen pension, whether any pension can be chosen, and
    // whether a warning is expected. Only requested, no pension chosen and one available gives a
    // warning.
    const Caso casi[] = {
        {true, 0, true, true},  {true, 1, true, false},   {true, 3, true, false},
        {false, 0, true, false}, {true, 0, false, false}, {false, 0, false, false},
    };
    for (const Caso& c : casi) {
        const std::optional<std::string> avviso =
            AvvisoPensioneANF(c.richiesto, c.pensione, c.disponibile);
        EXPECT_EQ(avviso.has_value(), c.detto) << c.richiesto << c.pensione << c.disponibile;
        // The text is checked only when a warning is returned.
        if (avviso) EXPECT_EQ(*avviso, atteso);
    }
}

}  // namespace
}  // namespace ambrix
