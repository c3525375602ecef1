// Reading the engine's members by name, as the result window and the prints do.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "engine/membri.h"
#include "engine/pensione_base.h"
#include "motore_prova.h"

using namespace ambrix;
using ambrix::test::Carica;
using ambrix::test::RiempiComponenti;

namespace {

// Two pensions with the 2013 constants. Pension 1 is type 1, starts on 10 April (9 active months)
// and carries a social increase; pension 2 is type 2 all year. After the input components come the
// total's gross tax, one municipal surcharge month and a regional rate stored as text.
clsPensioneBase Calcolata() {
    clsPensioneBase p;
    ambrix::test::Costanti2013(p);
    Carica(p, {{.Tipo = 1, .Lordo = 1000, .Decorrenza = CreaData(2013, 4, 10), .MagSoc = 50},
               {.Tipo = 2, .Lordo = 500}});
    RiempiComponenti(p);
    p.RiempiImpostaLordaQNCM(-1);
    p.vAddizionaleComunale(2, 3, 12, 4.5);
    p.AddizionaleRegionaleAliquota(1, "1.23");
    return p;
}

}  // namespace

// Each name is looked up without regard to case, and the value read by name must equal the result
// of calling the member directly with the same arguments.
TEST(LeggiMembro, SameValueAsTheMemberWhateverTheCase) {
    clsPensioneBase p = Calcolata();
    struct {
        const char* nome;
        std::vector<int> argomenti;
        double atteso;
    } casi[] = {
        {"vPensione", {1, 1, 4, 2}, p.vPensione(1, 1, 4, 2)},
        {"VPENSIONE", {1, 1, 13}, p.vPensione(1, 1, 13)},  // Tipo left out: 2
        {"pensione", {-1, 2, 1}, p.Pensione(-1, 2, 1)},
        {"Pensione", {1, 5, 1, 1}, p.Pensione(1, 5, 1, 1)},
        {"vMagSoc", {-1, 13}, p.vMagSoc(-1, 13)},
        {"ImpostaLordaQNC", {-1, 2}, p.ImpostaLordaQNC(-1, 2)},
        {"vimpostalordaqnc", {2, 7}, p.vImpostaLordaQNC(2, 7)},
        {"vPensioneNettaQNC", {-1, 13}, p.vPensioneNettaQNC(-1, 13)},
        {"PensioneNettaQNC", {1, 1, 2}, p.PensioneNettaQNC(1, 1, 2)},
        {"vAddizionaleComunale", {2, 3, 12}, 4.5},
        {"vExOnpi", {1, 13}, 0.01},
        {"NumeroMesi", {1}, 9},
        {"NumeroPensioni", {}, 2},
        {"TipoPensione", {2}, 2},
        {"cQuotaAssociativa", {}, 495.43},
        {"RinunciaDetrazione", {1}, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The arguments are passed as a span over the case's vector; an empty vector stands for a
        // member that takes none.
        EXPECT_EQ(LeggiImporto(p, c.nome, std::span<const int>(c.argomenti)), c.atteso);
    }
    // The initializer-list form of the call leaves the Tipo out as well and reads the provisional
    // gross of April, which is above zero.
    EXPECT_GT(LeggiImporto(p, "vPensione", {1, 1, 4}), 0);
}

TEST(LeggiMembro, TextsAndDates) {
    clsPensioneBase p = Calcolata();
    // Text members come back as the std::string alternative of the variant that LeggiMembro
    // returns.
    EXPECT_EQ(std::get<std::string>(LeggiMembro(p, "AddizionaleRegionaleAliquota", {1})), "1.23");
    EXPECT_EQ(std::get<std::string>(LeggiMembro(p, "comuneid", {1})), "");
    EXPECT_EQ(std::get<std::optional<Data>>(LeggiMembro(p, "DataDecorrenza", {1})),
              CreaData(2013, 4, 10));
    // Only two pensions are loaded, so pension 3 has no decorrenza and the optional is empty.
    EXPECT_FALSE(std::get<std::optional<Data>>(LeggiMembro(p, "DataDecorrenza", {3})));
    // LeggiImporto refuses "Regione" with ErroreMembro instead of returning an amount.
    EXPECT_THROW(LeggiImporto(p, "Regione", {1}), ErroreMembro);
}

TEST(LeggiMembro, UnknownNamesAndWrongArgumentsAreRefused) {
    clsPensioneBase p = Calcolata();
    // Refused cases in order: a name close to a real one, an empty name, too few arguments for
    // vPensione (at least three), too many (more than four), and an extra argument for vMagSoc,
    // which takes two.
    EXPECT_THROW(LeggiMembro(p, "vPensioni", {1, 1, 1}), ErroreMembro);
    EXPECT_THROW(LeggiMembro(p, "", {}), ErroreMembro);
    EXPECT_THROW(LeggiMembro(p, "vPensione", {1, 1}), ErroreMembro);
    EXPECT_THROW(LeggiMembro(p, "vPensione", {1, 1, 1, 2, 2}), ErroreMembro);
    EXPECT_THROW(LeggiMembro(p, "vMagSoc", {1, 1, 2}), ErroreMembro);
    // Fill steps are not in the table of readable members, so looking one up gives nullptr.
    EXPECT_EQ(TrovaMembro("RiempiPensioneM"), nullptr);  // steps are not read by name
}

TEST(LeggiMembro, EveryNameOnceAndFound) {
    std::set<std::string> visti;
    // Each name in the table is lowered byte by byte before it is compared.
    for (const MembroLeggibile& m : MembriLeggibili()) {
        std::string minuscolo(m.Nome);
        std::transform(minuscolo.begin(), minuscolo.end(), minuscolo.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // insert returns false in .second when the lowered name is already in the set, so two
        // names differing only in case would fail here.
        EXPECT_TRUE(visti.insert(minuscolo).second) << m.Nome;
        // The lookup must return the address of this very table entry, not of a copy or of another
        // entry.
        EXPECT_EQ(TrovaMembro(minuscolo), &m);
    }
    // Every reader the monthly table and the certificate use.
    for (const char* nome : {"vPensione",
                             "Pensione",
                             "vIndIntSpe",
                             "IndIntSpe",
                             "vIndIntSpeCon",
                             "IndIntSpeCon",
                             "vMagSoc",
                             "MagSoc",
                             "vIncMagSoc",
                             "IncMagSoc",
                             "vQuotNonCum",
                             "QuotNonCum",
                             "vImpostaLordaQNC",
                             "ImpostaLordaQNC",
                             "vDetrazionePesione",
                             "DetrazionePesione",
                             "vDetrazioniFamiliari",
                             "DetrazioniFamiliari",
                             "vExOnpi",
                             "ExONPI",
                             "vImpostaNetta",
                             "ImpostaNetta",
                             "vAddizionaleRegionale",
                             "AddizionaleRegionale",
                             "vAddizionaleComunale",
                             "AddizionaleComunale",
                             "vQuotaAssociativa",
                             "QuotaAssociativa",
                             "vConguaglio",
                             "Conguaglio",
                             "vConguaglio01",
                             "Conguaglio01",
                             "vANF",
                             "ANF",
                             "vSommaAggiuntiva",
                             "SommaAggiuntiva",
                             "vPensioneNettaQNC",
                             "PensioneNettaQNC",
                             "DataDecorrenza",
                             "Comune",
                             "ComuneID",
                             "ProvinciaID",
                             "NumeroGiorni"})
        EXPECT_NE(TrovaMembro(nome), nullptr) << nome;
}

namespace {

// A year object that answers one member itself, as the year classes do.
class AnnoDiProva : public clsPensioneBase {
public:
    using clsPensioneBase::Pensione;
    // The override answers 9999 for every Periodicita-1 read and hands every other Periodicita to
    // the base class, so the test can tell the two sources apart.
    double Pensione(int NumPensione, int Periodicita, int Quando, int Tipo) const override {
        return Periodicita == 1 ? 9999
                                : clsPensioneBase::Pensione(NumPensione, Periodicita, Quando, Tipo);
    }
};

}  // namespace

// The read goes through a clsPensioneBase reference, so reaching 9999 shows that lookup by name
// calls the virtual reader of the derived object.
TEST(LeggiMembro, ReachesTheYearObjectsOwnMembers) {
    AnnoDiProva anno;
    Carica(anno, {{.Tipo = 2, .Lordo = 1000}});
    const clsPensioneBase& interfaccia = anno;
    EXPECT_EQ(LeggiImporto(interfaccia, "Pensione", {1, 1, 1}), 9999);
    // The engine's own steps read its own members, not the year object's answers.
    RiempiComponenti(anno);
    // The stored gross of 1000 reaches the taxable amount, not the override's 9999.
    EXPECT_EQ(anno.PensioneNettaQNC(1, 1), 1000);
    anno.RiempiImpostaLordaM(1);
    // 23 % of the stored 1000, again untouched by the override.
    EXPECT_EQ(anno.ImpostaLorda(1, 1), 230);
}
