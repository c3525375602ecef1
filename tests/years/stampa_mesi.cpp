// ambrix-stampa-mesi: prints the month arrays of a fixture person, year by year, so that a
// whole calculation can be read line by line. A reviewer's aid, not part of the program.
//
//   ambrix-stampa-mesi [una|tre|inpdap] [--anno YYYY] [--catena] [--2014] [--senza-fill]
//                      [--decimali N]
//
// The person is filled into a 2013 object from an input record with the reference date
// 31/12/2013 and computed, as the result window does, on the test database. --anno prints
// one year of the chain (2007 to 2013), --catena every year of it, --2014 computes the 2014
// object on top of the computed 2013 object as the CUD certificate does and prints it.
// --senza-fill loads the pensions member by member in the order of the engine's Fill
// instead of calling it, a cross-check whose print must not differ; --decimali sets the
// decimals shown (2). An indexation prompt asks on the terminal; an empty answer cancels
// the calculation.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/input.h"
#include "core/interazione.h"
#include "engine/calcolo_annullato.h"
#include "engine/membri.h"
#include "support/cartella.h"
#include "years/pensione_2014.h"

namespace ambrix {
namespace {

// One pension of a fixture person. Braced initializers fill the fields in declaration order, so
// {3, 900, date, 50, 10} sets iis to 50 and iisConglobata to 10. Every amount left out stays 0,
// and union membership stays true.
struct Pensione {
    int tipo;
    double lordo;
    Data decorrenza;
    double iis = 0, iisConglobata = 0, magSoc = 0, incMagSoc = 0, quotNonCum = 0, conguaglio = 0;
    bool sindacato = true;
};

// The nome field is the word that selects the person on the command line. The comune field goes
// into the input record unchanged.
struct Persona {
    const char* nome;
    const char* descrizione;
    const char* comune;
    std::vector<Pensione> pensioni;
};

// Esegui uses the first entry when no person is named.
const Persona kPersone[] = {
    {"una", "one INPS pension since 2005, Genova", "D969", {{1, 1000, CreaData(2005, 3, 1)}}},
    {"tre",
     "three pensions: INPS, INPDAP with IIS, another started in April 2013; Milano",
     "F205",
     {{1, 1200, CreaData(2001, 1, 1)},
      {3, 900, CreaData(1998, 7, 1), 50, 10},
      {4, 300, CreaData(2013, 4, 1)}}},
    {"inpdap",
     "one INPDAP pension started in June 2012, Bolzano",
     "A952",
     {{2, 1500, CreaData(2012, 6, 1)}}},
};

// Builds the record the same way the tests' InputDi does. More than one pension sets TipoCalcolo
// to 1, otherwise 0. Pensions are numbered from 1 in vector order, so "tre" fills slots 1, 2 and
// 3.
clsInput Input(const Persona& p) {
    clsInput in;
    in.SetTipoCalcolo(p.pensioni.size() > 1 ? 1 : 0);
    in.SetComuneID(p.comune);
    int n = 1;
    for (const Pensione& d : p.pensioni) {
        in.SetTipoPensione(n, d.tipo);
        in.SetPensione(n, d.lordo);
        in.SetIndIntSpe(n, d.iis);
        in.SetIndIntSpeCon(n, d.iisConglobata);
        in.SetMagSoc(n, d.magSoc);
        in.SetIncMagSoc(n, d.incMagSoc);
        in.SetQuotNonCum(n, d.quotNonCum);
        in.SetConguaglio(n, d.conguaglio);
        in.SetIscrizioneSindacale(n, d.sindacato);
        in.SetDataDecorrenza(n, d.decorrenza);
        ++n;
    }
    return in;
}

// The engine's Fill, member by member.
void CaricaSenzaFill(clsPensioneAnno& a, const clsInput& in, const Data& rif) {
    // The count is 3 whenever TipoCalcolo is nonzero, however many pensions the person has. Any
    // slot the fixture did not set is read from the record as it stands.
    const int n = in.TipoCalcolo() != 0 ? 3 : 1;
    a.NumeroPensioni(n);
    for (int p = 1; p <= n; ++p) {
        a.TipoPensione(p, in.TipoPensione(p));
        a.Pensione(p, 1, 1, 2, in.Pensione(p));
        a.IndIntSpe(p, 1, in.IndIntSpe(p));
        a.IndIntSpeCon(p, 1, in.IndIntSpeCon(p));
        a.MagSoc(p, 1, in.MagSoc(p));
        a.IncMagSoc(p, 1, in.IncMagSoc(p));
        a.QuotNonCum(p, 1, in.QuotNonCum(p));
        a.IscrizioneSindacale(p, in.IscrizioneSindacale(p));
        a.ComuneID(p, in.ComuneID());
        a.Conguaglio(p, 1, in.Conguaglio(p));
        // A decorrenza is set only when the record holds one. The reference date goes in with it,
        // so the 2013 and 2014 loads pass different dates.
        if (auto d = in.DataDecorrenza(p)) a.SetDateDecorrenzaRiferimento(p, *d, rif);
    }
    // The per-person settings for indices 1 and 2 are copied after the pensions, in the same order
    // as Fill.
    a.RinunciaDetrazione(1, in.RinunciaDetrazione(1));
    a.Eta75(1, in.Eta75(1));
    a.sDetrazioniFamiliari(1, in.sDetrazioniFamiliari(1));
    a.sANF(in.sANF());
    a.RinunciaDetrazione(2, in.RinunciaDetrazione(2));
    a.Eta75(2, in.Eta75(2));
    a.sDetrazioniFamiliari(2, in.sDetrazioniFamiliari(2));
}

// Answers the engine's prompts on stdout and stdin.
class Terminale : public UserInteraction {
public:
    int Message(const std::string& prompt, int buttons, const std::string& title) override {
        std::cout << "[" << title << "] " << prompt << "\n";
        // Prompts without yes/no buttons are acknowledged with OK and read no input. For yes/no
        // prompts, only an answer starting with s or S counts as yes. Empty or any other text is
        // no.
        if (buttons != kBottoniSiNo) return kRispostaOk;
        std::cout << "(s/n) " << std::flush;
        std::string r;
        std::getline(std::cin, r);
        return !r.empty() && (r[0] == 's' || r[0] == 'S') ? kRispostaSi : kRispostaNo;
    }
    // Returns nullopt in these cases: end of input, an empty line, text from_chars cannot parse,
    // or a value outside [low, high]. For example, "150" against the range 0 to 100 gives nullopt.
    // from_chars parses only a leading number, so "12abc" reads as 12.
    std::optional<double> Amount(const std::string& prompt, const std::string& title, double low,
                                 double high) override {
        std::cout << "[" << title << "] " << prompt << "\n(" << low << " - " << high << ") "
                  << std::flush;
        std::string r;
        if (!std::getline(std::cin, r) || r.empty()) return std::nullopt;
        double v = 0;
        auto [fine, ec] = std::from_chars(r.data(), r.data() + r.size(), v);
        if (ec != std::errc() || v < low || v > high) return std::nullopt;
        return v;
    }
};

// Set by --decimali. Both Importo and the column headings read it, so the headings stay aligned
// with the amounts.
int gDecimali = 2;

// Formats an amount in fixed notation with gDecimali decimals, right-aligned in 8 + gDecimali
// characters. With 2 decimals, 1234.5 becomes "1234.50" (7 characters) padded to 10 with 3 spaces.
// A value wider than the field keeps one leading space.
std::string Importo(double v) {
    char buf[64];
    auto fine = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, gDecimali).ptr;
    std::string s(buf, fine);
    const size_t larghezza = static_cast<size_t>(8 + gDecimali);
    return std::string(s.size() < larghezza ? larghezza - s.size() : 1, ' ') + s;
}

// One line of months: the member and its arguments, with Mese at position mese.
struct Riga {
    const char* etichetta;
    // Name passed to LeggiImporto.
    const char* membro;
    std::vector<int> argomenti;  // NumPensione goes first, the month where 0 stands
};

// In each row, the first 0 after position 0 marks the month slot. For example, {0, 1, 0, 2} puts
// the month at index 2, and {0, 0} puts it at index 1. Every row has such a 0.
const std::vector<Riga> kRighe = {
    {"Lordo", "vPensione", {0, 1, 0, 2}},
    {"Lordo definitivo", "vPensione", {0, 1, 0, 1}},
    {"IIS", "vIndIntSpe", {0, 0}},
    {"IIS conglobata", "vIndIntSpeCon", {0, 0}},
    {"Maggiorazione sociale", "vMagSoc", {0, 0}},
    {"Incremento magg. soc.", "vIncMagSoc", {0, 0}},
    {"Quota non cumulabile", "vQuotNonCum", {0, 0}},
    {"Imponibile", "vPensioneNettaQNC", {0, 0, 2}},
    {"Imponibile definitivo", "vPensioneNettaQNC", {0, 0, 1}},
    {"Ex ONPI", "vExOnpi", {0, 0}},
    {"Conguaglio", "vConguaglio", {0, 0}},
    {"IRPEF lorda", "vImpostaLordaQNC", {0, 0}},
    {"Detrazione pensione", "vDetrazionePesione", {0, 0}},
    {"Quota associativa", "vQuotaAssociativa", {0, 0}},
    {"Detrazioni familiari", "vDetrazioniFamiliari", {0, 0}},
    {"ANF", "vANF", {0, 0}},
    {"IRPEF netta", "vImpostaNetta", {0, 0}},
    {"Add. regionale", "vAddizionaleRegionale", {0, 0}},
    {"Add. com. acconto prec.", "vAddizionaleComunale", {0, 1, 0}},
    {"Add. com. saldo", "vAddizionaleComunale", {0, 2, 0}},
    {"Add. com. acconto", "vAddizionaleComunale", {0, 3, 0}},
    {"Conguaglio 0,1", "vConguaglio01", {0, 0}},
    {"IRPEF netta 0,1", "vImpostaNetta01QNC", {0, 0}},
    {"Somma aggiuntiva", "vSommaAggiuntiva", {0, 0}},
    {"Netto", "vPensione", {0, 2, 0, 2}},
};

// n == -1 prints the total block under "Totale" instead of one pension's details.
void StampaPensione(const clsPensioneAnno& a, int n) {
    if (n == -1) {
        std::cout << "  Totale\n";
    } else {
        auto d = a.DataDecorrenza(n);
        std::cout << "  Pensione " << n << ": tipo " << a.TipoPensione(n) << ", decorrenza "
                  << (d ? TestoData(*d) : std::string("-")) << ", mesi " << a.NumeroMesi(n)
                  << ", comune '" << a.ComuneID(n) << "'\n";
    }
    // The label column is 4 + 24 characters wide. Each heading is 5 + gDecimali spaces plus 3
    // letters, which matches Importo's width of 8 + gDecimali (10 with 2 decimals).
    std::cout << "    " << std::string(24, ' ');
    for (const char* m : {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott",
                          "nov", "dic", "13a", "anno"})
        std::cout << std::string(static_cast<size_t>(5 + gDecimali), ' ') << m;
    std::cout << "\n";
    for (const Riga& r : kRighe) {
        std::vector<int> argomenti = r.argomenti;
        // Replaces the pension placeholder with the pension being printed, or -1 for the total.
        argomenti[0] = n;
        // Searches from index 1 for the month slot.
        size_t mese = 1;
        while (argomenti[mese] != 0) ++mese;
        double anno = 0;
        std::string riga;
        // Reads months 1 to 13, the 13th being the "13a" column. The "anno" column is the sum of
        // all 13.
        for (int m = 1; m <= 13; ++m) {
            argomenti[mese] = m;
            double v = LeggiImporto(a, r.membro, std::span<const int>(argomenti));
            anno += v;
            riga += Importo(v);
        }
        std::string etichetta = r.etichetta;
        // Labels are padded, or cut, to exactly 24 characters.
        etichetta.resize(24, ' ');
        std::cout << "    " << etichetta << riga << Importo(anno) << "\n";
    }
}

// The total block is printed only when the object has more than one pension.
void StampaAnno(const clsPensioneAnno& a) {
    std::cout << "\n== " << a.cAnno() << " ==  pensioni " << a.NumeroPensioni()
              << ", anno precedente " << (a.AnnoPrecedenteFornito() ? "fornito" : "proprio")
              << "\n";
    for (int n = 1; n <= a.NumeroPensioni(); ++n) StampaPensione(a, n);
    if (a.NumeroPensioni() > 1) StampaPensione(a, -1);
}

// Prints the usage and the fixture list. The returned 2 becomes the exit code.
int Uso() {
    std::cerr << "ambrix-stampa-mesi [una|tre|inpdap] [--anno YYYY] [--catena] [--2014] "
                 "[--senza-fill] [--decimali N]\n";
    for (const Persona& p : kPersone) std::cerr << "  " << p.nome << ": " << p.descrizione << "\n";
    return 2;
}

// Any argument that is not an option is taken as a person name, and the last one given wins. A
// trailing "--anno" or "--decimali" with no value falls through to the name lookup and ends in
// Uso.
int Esegui(int argc, char** argv) {
    const Persona* persona = &kPersone[0];
    int annoScelto = 2013;
    bool catena = false, anno2014 = false, senzaFill = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--catena") {
            catena = true;
        } else if (a == "--2014") {
            anno2014 = true;
        } else if (a == "--senza-fill") {
            senzaFill = true;
        } else if (a == "--decimali" && i + 1 < argc) {
            std::string_view v = argv[++i];
            // Accepts only 0 to 10 decimals. Any other value prints the usage.
            if (std::from_chars(v.data(), v.data() + v.size(), gDecimali).ec != std::errc() ||
                gDecimali < 0 || gDecimali > 10)
                return Uso();
        } else if (a == "--anno" && i + 1 < argc) {
            std::string_view v = argv[++i];
            // Only years of the 2013 chain can be chosen.
            if (std::from_chars(v.data(), v.data() + v.size(), annoScelto).ec != std::errc() ||
                annoScelto < 2007 || annoScelto > 2013)
                return Uso();
        } else {
            persona = nullptr;
            for (const Persona& p : kPersone)
                if (a == p.nome) persona = &p;
            if (persona == nullptr) return Uso();
        }
    }

    // Sets up the test database for the lookups the calculation makes. It lives until Esegui
    // returns.
    test::ProgrammaDiProva programma;
    Terminale terminale;
    // The terminal is a local object, so the interaction is reset to nullptr before both returns.
    SetUserInteraction(&terminale);

    const clsInput input = Input(*persona);
    std::cout << persona->nome << ": " << persona->descrizione << "\n";
    auto a2013 = std::make_shared<clsPensione2013>();
    try {
        if (senzaFill)
            CaricaSenzaFill(*a2013, input, CreaData(2013, 12, 31));
        else
            a2013->Fill(input, CreaData(2013, 12, 31));
        // The chain is walked newest first. Without --catena, only the chosen year is printed.
        a2013->CalcolaPensione2013();
        for (clsPensioneAnno* o = a2013.get(); o != nullptr; o = o->AnnoPrecedente())
            if (catena || o->cAnno() == annoScelto) StampaAnno(*o);

        // The 2014 object is filled with the 2014 reference date. Each pension's amount at
        // arguments (n, 1, 1, 2) is then overwritten with the 2013 object's value at the same
        // arguments. The record's index-1 settings go into index 2. The computed 2013 object is
        // then set as the previous year before CalcolaPensione2014 runs.
        if (anno2014) {
            clsPensione2014 a2014;
            if (senzaFill)
                CaricaSenzaFill(a2014, input, CreaData(2014, 12, 31));
            else
                a2014.Fill(input, CreaData(2014, 12, 31));
            for (int n = 1; n <= a2014.NumeroPensioni(); ++n)
                a2014.Pensione(n, 1, 1, 2, a2013->Pensione(n, 1, 1, 2));
            a2014.RinunciaDetrazione(2, input.RinunciaDetrazione(1));
            a2014.Eta75(2, input.Eta75(1));
            a2014.sDetrazioniFamiliari(2, input.sDetrazioniFamiliari(1));
            a2014.clsAnnoPrecedente(a2013);
            a2014.CalcolaPensione2014();
            StampaAnno(a2014);
        }
    } catch (const CalcoloAnnullato&) {
        std::cout << "Calcolo annullato\n";
        SetUserInteraction(nullptr);
        return 1;
    }
    SetUserInteraction(nullptr);
    return 0;
}

}  // namespace
}  // namespace ambrix

// Any other std::exception from Esegui is reported on stderr and gives exit code 1.
int main(int argc, char** argv) {
    try {
        return ambrix::Esegui(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "Errore: " << e.what() << "\n";
        return 1;
    }
}
