#pragma once
// The input record: everything known about the person being calculated. The wizard writes
// it step by step, the archive loads a saved person into it, the result window saves it and
// every year object fills its engine from it.
//
// Every property is a getter with the property's name and a setter with "Set" in front
// (Pensione(n) / SetPensione(n, v)); the setters validate as the wizard relies on and never
// report a refused value. Indexed members take NumPensione (1 to 3) or Quando (1 the current
// year 2013, any other value the previous year 2012) first. A getter with a pension number
// outside 1 to 3 gives 0, false, "" or no date.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/data.h"
#include "core/dati_input.h"

namespace ambrix {

class clsInput {
public:
    // Starts from the defaults of Resetta.
    clsInput();

    int AnagrafeID() const { return anagrafeID_; }
    void SetAnagrafeID(int valore) { anagrafeID_ = valore; }
    // None until the operator gives one (or a saved person's row holds one): a date the
    // operator never saw is neither shown as the person's nor stored.
    const std::optional<Data>& DataNascita() const { return dataNascita_; }
    void SetDataNascita(const std::optional<Data>& valore) { dataNascita_ = valore; }
    const std::string& Cognome() const { return cognome_; }
    void SetCognome(std::string valore) { cognome_ = std::move(valore); }
    const std::string& Nome() const { return nome_; }
    void SetNome(std::string valore) { nome_ = std::move(valore); }
    const std::string& CodiceFiscale() const { return codiceFiscale_; }
    void SetCodiceFiscale(std::string valore) { codiceFiscale_ = std::move(valore); }
    // Trimmed and upper-cased; anything but "M", "F" or "" stores "".
    const std::string& Sesso() const { return sesso_; }
    void SetSesso(std::string_view valore);

    double IndIntSpe(int NumPensione) const;
    void SetIndIntSpe(int NumPensione, double valore);
    double IndIntSpeCon(int NumPensione) const;
    void SetIndIntSpeCon(int NumPensione, double valore);
    double MagSoc(int NumPensione) const;
    void SetMagSoc(int NumPensione, double valore);
    double IncMagSoc(int NumPensione) const;
    void SetIncMagSoc(int NumPensione, double valore);
    double QuotNonCum(int NumPensione) const;
    void SetQuotNonCum(int NumPensione, double valore);
    double Pensione(int NumPensione) const;
    void SetPensione(int NumPensione, double valore);
    double Conguaglio(int NumPensione) const;
    void SetConguaglio(int NumPensione, double valore);
    // Only the codes 1 to 4 are taken: "no type" (0) comes from Resetta alone.
    int TipoPensione(int NumPensione) const;
    void SetTipoPensione(int NumPensione, int valore);
    bool IscrizioneSindacale(int NumPensione) const;
    void SetIscrizioneSindacale(int NumPensione, bool valore);
    // A date, or a day/month/year text that reads as one; anything else is ignored.
    std::optional<Data> DataDecorrenza(int NumPensione) const;
    void SetDataDecorrenza(int NumPensione, const Data& valore);
    void SetDataDecorrenza(int NumPensione, std::string_view testo);

    // Cadastral code of the municipality of residence (Tabella_Comuni.ID_Comune).
    const std::string& ComuneID() const { return comuneID_; }
    void SetComuneID(std::string valore) { comuneID_ = std::move(valore); }
    // 0 one pension, 1 several; anything else stores 0.
    int TipoCalcolo() const { return tipoCalcolo_; }
    void SetTipoCalcolo(int valore);

    // Category and number as printed on the pension certificate; never stored in the archive.
    const std::string& ZelvoCategoria(int NumPensione) const;
    void SetZelvoCategoria(int NumPensione, std::string valore);
    const std::string& ZelvoNumero(int NumPensione) const;
    void SetZelvoNumero(int NumPensione, std::string valore);

    // How often the wizard's first step opened for the person already in the record.
    int NumeroGiri() const { return numeroGiri_; }
    void SetNumeroGiri(int valore) { numeroGiri_ = valore; }

    bool RinunciaDetrazione(int Quando) const { return rinunciaDetrazione_[Anno(Quando)]; }
    void SetRinunciaDetrazione(int Quando, bool valore) {
        rinunciaDetrazione_[Anno(Quando)] = valore;
    }
    bool Eta75(int Quando) const { return eta75_[Anno(Quando)]; }
    void SetEta75(int Quando, bool valore) { eta75_[Anno(Quando)] = valore; }

    // The family-allowance block.
    int ANFNumPensione() const { return anf_.NumPensione; }
    void SetANFNumPensione(int valore);
    double ANFRedditoA() const { return anf_.RedditoA; }
    void SetANFRedditoA(double valore);
    int ANFTabellaID() const { return anf_.TabellaID; }
    void SetANFTabellaID(int valore) { anf_.TabellaID = valore; }
    const std::string& ANFTabella() const { return anf_.Tabella; }
    void SetANFTabella(std::string valore) { anf_.Tabella = std::move(valore); }
    int ANFComponenti() const { return anf_.Componenti; }
    void SetANFComponenti(int valore);
    double ANFForzaAssegno() const { return anf_.ForzaAssegno; }
    void SetANFForzaAssegno(double valore);

    // The two leading fields of the fourteenth-payment block: the person key under which
    // its income rows are kept (-1 for a person not yet saved) and the pension paying it.
    int SommaAggiuntivaAnagrafeID() const { return sommaAggiuntiva_.AnagrafeID; }
    void SetSommaAggiuntivaAnagrafeID(int valore) { sommaAggiuntiva_.AnagrafeID = valore; }
    int SommaAggiuntivaNumPensione() const { return sommaAggiuntiva_.NumPensione; }
    void SetSommaAggiuntivaNumPensione(int valore);

    // The family data of the year Quando selects.
    int DetFamConiuge(int Quando) const { return famiglia_[Anno(Quando)].Coniuge; }
    void SetDetFamConiuge(int Quando, int valore) { famiglia_[Anno(Quando)].Coniuge = valore; }
    bool DetFamF1I(int Quando) const { return famiglia_[Anno(Quando)].F1I; }
    void SetDetFamF1I(int Quando, bool valore) { famiglia_[Anno(Quando)].F1I = valore; }
    bool DetFamF1M(int Quando) const { return famiglia_[Anno(Quando)].F1M; }
    void SetDetFamF1M(int Quando, bool valore) { famiglia_[Anno(Quando)].F1M = valore; }
    bool DetFamF2I(int Quando) const { return famiglia_[Anno(Quando)].F2I; }
    void SetDetFamF2I(int Quando, bool valore) { famiglia_[Anno(Quando)].F2I = valore; }
    bool DetFamF2M(int Quando) const { return famiglia_[Anno(Quando)].F2M; }
    void SetDetFamF2M(int Quando, bool valore) { famiglia_[Anno(Quando)].F2M = valore; }
    bool DetFamF3I(int Quando) const { return famiglia_[Anno(Quando)].F3I; }
    void SetDetFamF3I(int Quando, bool valore) { famiglia_[Anno(Quando)].F3I = valore; }
    bool DetFamF3M(int Quando) const { return famiglia_[Anno(Quando)].F3M; }
    void SetDetFamF3M(int Quando, bool valore) { famiglia_[Anno(Quando)].F3M = valore; }
    int DetFamFigli(int Quando) const { return famiglia_[Anno(Quando)].Figli; }
    void SetDetFamFigli(int Quando, int valore) { famiglia_[Anno(Quando)].Figli = valore; }
    // Clamped to 0..100; a value that is no number stores 0.
    double DetFamPercentuale(int Quando) const { return famiglia_[Anno(Quando)].Percentuale; }
    void SetDetFamPercentuale(int Quando, double valore);
    // The counts store 0 for a negative value.
    int DetFamTotAltri(int Quando) const { return famiglia_[Anno(Quando)].TotAltri; }
    void SetDetFamTotAltri(int Quando, int valore);
    int DetFamTotBadanti(int Quando) const { return famiglia_[Anno(Quando)].TotBadanti; }
    void SetDetFamTotBadanti(int Quando, int valore);
    int DetFamTotFigli(int Quando) const { return famiglia_[Anno(Quando)].TotFigli; }
    void SetDetFamTotFigli(int Quando, int valore);
    int DetFamTotInabili(int Quando) const { return famiglia_[Anno(Quando)].TotInabili; }
    void SetDetFamTotInabili(int Quando, int valore);
    int DetFamTotInabiliMinori(int Quando) const {
        return famiglia_[Anno(Quando)].TotInabiliMinori;
    }
    void SetDetFamTotInabiliMinori(int Quando, int valore);
    int DetFamTotMinori(int Quando) const { return famiglia_[Anno(Quando)].TotMinori; }
    void SetDetFamTotMinori(int Quando, int valore);

    // Loads a saved person from the archive: the latest saved year as the current year and
    // the 2012 row as the previous year. Gives the number of year rows loaded (0 to 2), or
    // -1 when the load stopped on an error (what was loaded before it stays).
    int Carica(int AnagrafeID);
    // Stores the 2013 and 2012 rows of the person and moves the 2013 fourteenth-payment
    // rows kept under SommaAggiuntivaAnagrafeID to the person. All or nothing: gives the
    // number of statements run (0 to 4), 0 without a key, -1 when the archive was left as
    // it was because of an error.
    int Salva();
    // The same, an error passing to the caller (db::DbError from the archive) after the
    // archive was left as it was, so that the caller can say why.
    int SalvaOppureErrore();
    // Back to the defaults of a new person: 1, or -1 after an error.
    int Resetta();

    // Whole records, read and replaced at once and without checks (engine, wizard, prints).
    const DatiANF& sANF() const { return anf_; }
    void SetsANF(const DatiANF& valore) { anf_ = valore; }
    const DatiSommaAggiuntiva& sSommaAggiuntiva() const { return sommaAggiuntiva_; }
    void SetsSommaAggiuntiva(const DatiSommaAggiuntiva& valore) { sommaAggiuntiva_ = valore; }
    const DatiDetrazioniFamiliari& sDetrazioniFamiliari(int Quando) const {
        return famiglia_[Anno(Quando)];
    }
    void SetsDetrazioniFamiliari(int Quando, const DatiDetrazioniFamiliari& valore) {
        famiglia_[Anno(Quando)] = valore;
    }

private:
    // 0 the current year, 1 the previous year.
    static size_t Anno(int Quando) { return Quando == 1 ? 0 : 1; }
    DatiPensioneInput* Pens(int NumPensione);
    const DatiPensioneInput* Pens(int NumPensione) const;
    double Importo(int NumPensione, double DatiPensioneInput::*campo) const;
    void SetImporto(int NumPensione, double DatiPensioneInput::*campo, double valore);
    int ChiaveTabellaANF() const;

    std::array<DatiPensioneInput, 3> pensioni_;
    DatiANF anf_;
    DatiSommaAggiuntiva sommaAggiuntiva_;
    std::array<DatiDetrazioniFamiliari, 2> famiglia_;
    std::string comuneID_;
    int tipoCalcolo_ = 0;
    std::array<bool, 2> rinunciaDetrazione_{};
    std::array<bool, 2> eta75_{};
    int anagrafeID_ = -1;
    std::optional<Data> dataNascita_;
    std::string cognome_, nome_, codiceFiscale_, sesso_;
    int numeroGiri_ = 0;
};

// The one input record of the run: the main window creates it when it loads and releases
// it when it unloads.
extern std::unique_ptr<clsInput> gblInput;

}  // namespace ambrix
