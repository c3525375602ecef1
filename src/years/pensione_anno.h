#pragma once
// What every tax year's calculation object (clsPensione2007 to clsPensione2014) has in
// common: its engine, the object of the year before it, the routing of the previous year's
// person data to that object, the order of a year's calculation steps, and the variants of
// the yearly rules that the year classes pick from.
//
// The engine is the year object's own base: every engine member that the year does not
// answer itself reaches the engine unchanged. The engine's computations call its members
// non-virtually, so nothing the year object answers differently is ever called back from
// inside the engine.
//
// What a year object answers differently from its engine:
//   - the constants cQuotaAssociativa, cInpdapIIS, cExONPI and cSommaAggiuntiva live in
//     the engine, where the calculation reads them; through the year object they read 0
//     and a write is ignored, so that no caller can change a year's figures;
//   - NumeroPensioni outside 1 to 3 (no pensions) is passed down the whole chain;
//   - RinunciaDetrazione, Eta75 and sDetrazioniFamiliari with a Quando other than 1 are
//     the previous-year object's own (Quando 1) values: a year object keeps no copy of the
//     year before;
//   - the writes of the surtax months, amounts, rates and transfers, of the January
//     adjustment's months, of the family-deduction months and of cAnno are for the year's
//     own rules only (protected); holders of the engine interface still reach them;
//   - Fill adds the previous year's flags and family data to the engine's Fill.
//
// Nothing here traps an error: a database error, or the cancelled indexation prompt
// (CalcoloAnnullato), ends the calculation at the step that raised it and passes to the
// caller. A later calculation of the same object rebuilds everything it reads.

#include <memory>
#include <vector>

#include "core/data.h"
#include "engine/pensione_base.h"
#include "years/conguaglio01.h"

namespace ambrix {

// Tipo of a gross or taxable amount.
inline constexpr int kTipoDefinitivo = 1;
inline constexpr int kTipoProvvisorio = 2;

class clsPensioneAnno : public clsPensioneBase {
public:
    ~clsPensioneAnno() override = default;
    // A year object and its chain are one calculation; copies would share the chain.
    clsPensioneAnno(const clsPensioneAnno&) = delete;
    clsPensioneAnno& operator=(const clsPensioneAnno&) = delete;

    // 1 when the previous-year object was supplied from outside (it is then used as it
    // stands and never refilled nor recomputed), 0 while the object holds its own.
    int AnnoPrecedenteFornito() const { return annoPrecedenteFornito_; }
    // The previous-year object, whatever its class; none in 2007. The year classes offer
    // it typed as clsAnnoPrecedente.
    clsPensioneAnno* AnnoPrecedente() const { return precedente_.get(); }

    // The year's calculation, CalcolaPensione<Anno>, for a caller that does not know the
    // year.
    virtual void Calcola() = 0;

    // The January adjustment carried over from the previous year, by the year's own rule.
    // -1 for an unusable index, a pension without dates or one that does not qualify; 13
    // for the total; otherwise by the year (0 or the pension's months).
    virtual int RiempiConguaglio01M(int NumPensione) = 0;

    // The year's surtax rules (src/years/surtax/).
    virtual double CalcolaAddizionaleRegionale(int NumPensione, int Periodicita) = 0;
    virtual int RiempiAddizionaleRegionaleM(int NumPensione) = 0;
    virtual double CalcolaAddizionaleComunale(int NumPensione, int Periodicita, int Quando) = 0;
    virtual int RiempiAddizionaleComunaleM(int NumPensione) = 0;

    // --- Year constants.
    int cAnno() const override { return clsPensioneBase::cAnno(); }
    double cQuotaAssociativa() const override { return 0; }
    void cQuotaAssociativa(double) override {}
    double cInpdapIIS() const override { return 0; }
    void cInpdapIIS(double) override {}
    double cExONPI() const override { return 0; }
    void cExONPI(double) override {}
    double cSommaAggiuntiva() const override { return 0; }
    void cSommaAggiuntiva(double) override {}

    // --- Pension count: a value outside 1 to 3 also empties every year below.
    using clsPensioneBase::NumeroPensioni;
    void NumeroPensioni(int valore) override;

    // --- Two-year members: Quando 1 this year, any other value the year before.
    bool RinunciaDetrazione(int Quando) const override;
    void RinunciaDetrazione(int Quando, bool vData) override;
    bool Eta75(int Quando) const override;
    void Eta75(int Quando, bool vData) override;
    DatiDetrazioniFamiliari sDetrazioniFamiliari(int Quando) const override;
    void sDetrazioniFamiliari(int Quando, const DatiDetrazioniFamiliari& vData) override;

    // --- Readers whose writers are the year's own (see protected).
    double vDetrazioniFamiliari(int NumPensione, int Mese) const override {
        return clsPensioneBase::vDetrazioniFamiliari(NumPensione, Mese);
    }
    double vAddizionaleRegionale(int NumPensione, int Mese) const override {
        return clsPensioneBase::vAddizionaleRegionale(NumPensione, Mese);
    }
    double AddizionaleRegionale(int NumPensione, int Periodicita) const override {
        return clsPensioneBase::AddizionaleRegionale(NumPensione, Periodicita);
    }
    std::string AddizionaleRegionaleAliquota(int NumPensione) const override {
        return clsPensioneBase::AddizionaleRegionaleAliquota(NumPensione);
    }
    double vAddizionaleComunale(int NumPensione, int Quando, int Mese) const override {
        return clsPensioneBase::vAddizionaleComunale(NumPensione, Quando, Mese);
    }
    double AddizionaleComunale(int NumPensione, int Periodicita, int Quando) const override {
        return clsPensioneBase::AddizionaleComunale(NumPensione, Periodicita, Quando);
    }
    double vConguaglio01(int NumPensione, int Mese) const override {
        return clsPensioneBase::vConguaglio01(NumPensione, Mese);
    }

    // The engine's Fill (this year's pensions, dates, flags and records from the input
    // record, dtRif the reference date), then the input record's previous-year waiver, age
    // flag and family data, which land in the previous-year object as its own year's.
    void Fill(const clsInput& input, const Data& dtRif) override;

protected:
    // Writes the year's constants into the engine and leaves the whole chain without
    // pensions. precedente is the previous-year object, null in 2007 only.
    clsPensioneAnno(int anno, std::shared_ptr<clsPensioneAnno> precedente);

    // --- Writers reserved to the year's own rules.
    void cAnno(int v) override { clsPensioneBase::cAnno(v); }
    void vDetrazioniFamiliari(int NumPensione, int Mese, double vData) override {
        clsPensioneBase::vDetrazioniFamiliari(NumPensione, Mese, vData);
    }
    void TravasaAddizionaleRegionale() override { clsPensioneBase::TravasaAddizionaleRegionale(); }
    void vAddizionaleRegionale(int NumPensione, int Mese, double vData) override {
        clsPensioneBase::vAddizionaleRegionale(NumPensione, Mese, vData);
    }
    void AddizionaleRegionale(int NumPensione, int Periodicita, double vData) override {
        clsPensioneBase::AddizionaleRegionale(NumPensione, Periodicita, vData);
    }
    void AddizionaleRegionaleAliquota(int NumPensione, const std::string& vData) override {
        clsPensioneBase::AddizionaleRegionaleAliquota(NumPensione, vData);
    }
    void TravasaAddizionaleComunale() override { clsPensioneBase::TravasaAddizionaleComunale(); }
    void vAddizionaleComunale(int NumPensione, int Quando, int Mese, double vData) override {
        clsPensioneBase::vAddizionaleComunale(NumPensione, Quando, Mese, vData);
    }
    void AddizionaleComunale(int NumPensione, int Periodicita, int Quando, double vData) override {
        clsPensioneBase::AddizionaleComunale(NumPensione, Periodicita, Quando, vData);
    }
    void vConguaglio01(int NumPensione, int Mese, double vData) override {
        clsPensioneBase::vConguaglio01(NumPensione, Mese, vData);
    }

    // --- The previous-year link.
    const std::shared_ptr<clsPensioneAnno>& PrecedenteCondiviso() const { return precedente_; }
    // Holds cPens as the previous year (releasing the one held before) and records whether
    // it came from outside.
    void SostituisciPrecedente(std::shared_ptr<clsPensioneAnno> cPens, bool fornito);
    void SegnaPrecedenteFornito(bool fornito) { annoPrecedenteFornito_ = fornito ? 1 : 0; }

    // A new object of the same year carrying this one's inputs: the engine's Clone, then
    // the family records of both years, the family-allowance record and the previous
    // year's waiver and age flag.
    template <class Anno>
    std::shared_ptr<Anno> Clona() const {
        auto nuovo = std::make_shared<Anno>();
        CopiaInputIn(*nuovo);
        return nuovo;
    }

    // --- The calculation.

    // The previous-year step of the year, RiempiPensione<Anno-1>.
    virtual int RiempiAnnoPrecedente() = 0;
    // Steps of some years only, at their fixed places (the classes that run them make them
    // public). The solidarity quota has nothing to compute: its step does nothing.
    virtual int RiempiQuotSolM(int NumPensione);
    virtual int RiempiDetFamRegM(int NumPensione);

    struct PassiFacoltativi {
        bool QuotaSolidarieta = false;              // RiempiQuotSolM(-1) before everything
        bool DetrazioneFamiliareRegionale = false;  // RiempiDetFamRegM after the regional surtax
        bool SommaAggiuntiva = false;               // RiempiSommaAggiuntivaM before the net
    };
    // The fixed order of a year's steps, per pension and for the total, with the previous
    // year computed after the net tax and before the surtaxes and the January adjustment.
    void EseguiCalcolo(const PassiFacoltativi& passi);

    // --- Previous-year step variants, named after their first year. Each fills the
    // previous-year object from this year's taxable amounts and runs its calculation,
    // unless that object was supplied; each gives 0.

    // 2008 to 2011: both previous amounts converted from this year's amount; the family
    // record of this year is passed on. tipoUnicoPrecedente names the one kind of
    // indexation of a previous year that has no other: both of its amounts are then
    // converted to that kind; 0 converts each to its own kind. 2011 passes the provisional
    // for 2010, which has no definitive one, so that 2010 gets a definitive amount as well:
    // that changes no question and no figure shown. 2008 passes 0: the provisional 2007
    // amount is 0 and 2007 computes nothing.
    int RiempiPrecedenteDal2008(int tipoUnicoPrecedente = 0);
    // 2012 and 2013: the definitive amount is the previous provisional one brought to the
    // previous year's definitive indexation; no family record is passed.
    int RiempiPrecedenteDal2012();
    // 2014: there is no indexation between 2013 and 2014, so the 2013 amounts are this
    // year's, provisional and definitive alike.
    int RiempiPrecedenteDal2014();

    // --- January adjustment variants, named after their first year.

    // 2007 (and 2014): nothing to carry; the total is cleared.
    int Conguaglio01Dal2007(int NumPensione);
    // 2008 (and 2009): nothing to carry; the total is the sum of the pensions.
    int Conguaglio01Dal2008(int NumPensione);
    // 2010: the previous year's indexation difference, pensions started up to 2008.
    int Conguaglio01Dal2010(int NumPensione);
    // 2011: the tax effect of the previous year's own adjustment, pensions started up to
    // 2008 that have dates.
    int Conguaglio01Dal2011(int NumPensione);
    // 2012 (and 2013): the indexation difference net of tax, pensions started up to two
    // years before that have dates.
    int Conguaglio01Dal2012(int NumPensione);

private:
    using RegolaConguaglio01 = MesiConguaglio01 (*)(const clsPensioneAnno& precedente,
                                                    int NumPensione);
    // The frame of 2010 to 2013: clears the months, tests the pension, applies the rule.
    int Conguaglio01Qualificato(int NumPensione, bool testaDate, int annoLimite,
                                RegolaConguaglio01 regola);
    void AzzeraConguaglio01(int NumPensione);
    int SommaConguaglio01NelTotale();

    bool Calcolabile(int NumPensione);
    void PassiComponenti(int NumPensione);
    void PassiImposte(int NumPensione);
    void PassiAddizionali(int NumPensione, const PassiFacoltativi& passi);
    void PassiFinali(int NumPensione, const PassiFacoltativi& passi);

    using ListaPensioni = std::vector<double>;
    // This year's monthly provisional taxable amounts of pensions 1 to 3; with
    // soloAnniPrecedenti a pension that starts in this year counts 0.
    ListaPensioni Imponibili(bool soloAnniPrecedenti);
    // Monthly amount from (this year or the one before, tipoDa) to (the year before, tipoA).
    double Converti(double importo, int annoDa, int tipoDa, int tipoA,
                    ListaPensioni* lista = nullptr) const;
    // Loads pensions 1 to NumeroPensioni into the previous-year object, then computes it.
    void CaricaECalcolaPrecedente(const ListaPensioni& provvisoria,
                                  const ListaPensioni& definitiva);

    void CopiaInputIn(clsPensioneAnno& nuovo) const;

    std::shared_ptr<clsPensioneAnno> precedente_;
    int annoPrecedenteFornito_ = 0;
};

// The year objects from 2008 on: the previous-year object typed by its class.
template <class Precedente>
class clsPensioneConPrecedente : public clsPensioneAnno {
public:
    std::shared_ptr<Precedente> clsAnnoPrecedente() const {
        return std::static_pointer_cast<Precedente>(PrecedenteCondiviso());
    }
    // An object: it becomes the previous year, used as it stands (its owner computes it).
    // No object: the year goes back to a fresh chain of its own, so that its steps always
    // find a previous year.
    void clsAnnoPrecedente(std::shared_ptr<Precedente> cPens) {
        if (cPens)
            SostituisciPrecedente(std::move(cPens), true);
        else
            SostituisciPrecedente(std::make_shared<Precedente>(), false);
    }

protected:
    explicit clsPensioneConPrecedente(int anno)
        : clsPensioneAnno(anno, std::make_shared<Precedente>()) {}
};

}  // namespace ambrix
