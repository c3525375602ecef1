/*
 * Reads clsPensioneBase members by name through a static table whose entries hold the spelled
 * name, the accepted argument counts and a captureless lambda that calls the member and wraps its
 * result in ValoreMembro. TrovaMembro scans that table with a case-insensitive comparison.
 * LeggiMembro checks the argument count, pads absent trailing arguments with 2 and calls the
 * entry. LeggiImporto narrows the result to an amount. The lambdas call through a const reference,
 * so the const Get of each name is chosen and a derived object's virtual overrides answer.
 */
#include "engine/membri.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace ambrix {

namespace {

using P = const clsPensioneBase&;
using A = const int*;

// Turns a flag into 1 or 0 so that MEMBRO_FLAG entries land in the double alternative of
// ValoreMembro.
double Numero(bool b) {
    return b ? 1 : 0;
}

// One entry per readable member; the lambdas call the member with the arguments in order.
#define MEMBRO_0(nome)                                                                    \
    {                                                                                     \
#nome, 0, 0, [](P p, A) -> ValoreMembro { return static_cast<double>(p.nome()); } \
    }
// The result is cast to double so that int members (counts, codes, NumeroMesi) come back as
// amounts too.
#define MEMBRO_1(nome)                                                                          \
    {                                                                                           \
#nome, 1, 1, [](P p, A a) -> ValoreMembro { return static_cast<double>(p.nome(a[0])); } \
    }
#define MEMBRO_2(nome)                                                                       \
    {                                                                                        \
#nome, 2, 2,                                                                         \
            [](P p, A a) -> ValoreMembro { return static_cast<double>(p.nome(a[0], a[1])); } \
    }
#define MEMBRO_3(nome)                                                                             \
    {                                                                                              \
#nome, 3, 3,                                                                               \
            [](P p, A a) -> ValoreMembro { return static_cast<double>(p.nome(a[0], a[1], a[2])); } \
    }
// MinArgomenti is one below MaxArgomenti: the last argument is Tipo, which LeggiMembro fills with
// 2 when the caller gives only NumPensione, Periodicita or Mese. The member already returns
// double, so there is no cast.
#define MEMBRO_TIPO_3(nome)                                                            \
    {                                                                                  \
#nome, 2, 3, [](P p, A a) -> ValoreMembro { return p.nome(a[0], a[1], a[2]); } \
    }
#define MEMBRO_TIPO_4(nome)                                                                  \
    {                                                                                        \
#nome, 3, 4, [](P p, A a) -> ValoreMembro { return p.nome(a[0], a[1], a[2], a[3]); } \
    }
// Flag members taking one argument, such as Eta75(Quando) or IscrizioneSindacale(NumPensione),
// read as 1 or 0.
#define MEMBRO_FLAG(nome)                                                          \
    {                                                                              \
#nome, 1, 1, [](P p, A a) -> ValoreMembro { return Numero(p.nome(a[0])); } \
    }
// The member's own return type passes through, so ComuneID gives the string alternative and
// DataRiferimento gives the optional<Data> alternative.
#define MEMBRO_TESTO(nome)                                                 \
    {                                                                      \
#nome, 1, 1, [](P p, A a) -> ValoreMembro { return p.nome(a[0]); } \
    }

// TrovaMembro walks this table in order, so the first name matching without regard to case is the
// one read.
const MembroLeggibile kMembri[] = {
    MEMBRO_0(cAnno),
    MEMBRO_0(cQuotaAssociativa),
    MEMBRO_0(cInpdapIIS),
    MEMBRO_0(cExONPI),
    MEMBRO_0(cSommaAggiuntiva),
    MEMBRO_1(TestaNumeroPensioni),
    MEMBRO_0(NumeroPensioni),
    MEMBRO_1(NumeroMesi),
    MEMBRO_1(NumeroGiorni),
    MEMBRO_1(TestaDateDecorrenzaRiferimento),
    MEMBRO_TESTO(DataRiferimento),
    MEMBRO_TESTO(DataDecorrenza),
    MEMBRO_1(TipoPensione),
    MEMBRO_2(vExOnpi),
    MEMBRO_2(ExONPI),
    MEMBRO_2(vConguaglio),
    MEMBRO_2(Conguaglio),
    MEMBRO_TIPO_4(vPensione),
    MEMBRO_TIPO_4(Pensione),
    MEMBRO_2(vImpostaLorda),
    MEMBRO_2(ImpostaLorda),
    MEMBRO_2(vImpostaLordaQNC),
    MEMBRO_2(ImpostaLordaQNC),
    MEMBRO_FLAG(RinunciaDetrazione),
    MEMBRO_FLAG(Eta75),
    MEMBRO_TESTO(ComuneID),
    MEMBRO_TESTO(Comune),
    MEMBRO_TESTO(ProvinciaID),
    MEMBRO_TESTO(Regione),
    MEMBRO_FLAG(IscrizioneSindacale),
    MEMBRO_2(vDetrazionePesione),
    MEMBRO_2(DetrazionePesione),
    MEMBRO_2(vQuotaAssociativa),
    MEMBRO_2(QuotaAssociativa),
    MEMBRO_2(vDetrazioniFamiliari),
    MEMBRO_2(DetrazioniFamiliari),
    MEMBRO_2(vImpostaNetta),
    MEMBRO_2(ImpostaNetta),
    MEMBRO_2(vANF),
    MEMBRO_2(ANF),
    MEMBRO_2(vAddizionaleRegionale),
    MEMBRO_2(AddizionaleRegionale),
    MEMBRO_TESTO(AddizionaleRegionaleAliquota),
    MEMBRO_3(vAddizionaleComunale),
    MEMBRO_3(AddizionaleComunale),
    MEMBRO_2(vIndIntSpe),
    MEMBRO_2(IndIntSpe),
    MEMBRO_2(vIndIntSpeCon),
    MEMBRO_2(IndIntSpeCon),
    MEMBRO_2(vMagSoc),
    MEMBRO_2(MagSoc),
    MEMBRO_2(vIncMagSoc),
    MEMBRO_2(IncMagSoc),
    MEMBRO_2(vQuotNonCum),
    MEMBRO_2(QuotNonCum),
    MEMBRO_2(vConguaglio01),
    MEMBRO_2(Conguaglio01),
    MEMBRO_TIPO_3(vPensioneNettaQNC),
    MEMBRO_TIPO_3(PensioneNettaQNC),
    MEMBRO_2(vImpostaNetta01QNC),
    MEMBRO_2(ImpostaNetta01QNC),
    MEMBRO_2(vSommaAggiuntiva),
    MEMBRO_2(SommaAggiuntiva),
};

#undef MEMBRO_0
#undef MEMBRO_1
#undef MEMBRO_2
#undef MEMBRO_3
#undef MEMBRO_TIPO_3
#undef MEMBRO_TIPO_4
#undef MEMBRO_FLAG
#undef MEMBRO_TESTO

// The sizes are compared first, so std::equal never runs past b. Each char goes through unsigned
// char before std::tolower, because a negative char value is undefined for it. For example,
// "pensione" matches "Pensione".
bool UgualiSenzaMaiuscole(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// The span covers the static array, so it stays valid for the whole run.
std::span<const MembroLeggibile> MembriLeggibili() {
    return kMembri;
}

// This is a linear scan with a case-insensitive match. It gives nullptr when nothing matches, and
// LeggiMembro turns that into ErroreMembro.
const MembroLeggibile* TrovaMembro(std::string_view nome) {
    for (const MembroLeggibile& m : kMembri)
        if (UgualiSenzaMaiuscole(m.Nome, nome)) return &m;
    return nullptr;
}

ValoreMembro LeggiMembro(const clsPensioneBase& pensione, std::string_view nome,
                         std::span<const int> argomenti) {
    const MembroLeggibile* m = TrovaMembro(nome);
    if (m == nullptr) throw ErroreMembro("Membro sconosciuto: " + std::string(nome));
    int n = static_cast<int>(argomenti.size());
    // A count outside the entry's range throws before the call. For example, Pensione accepts 3 or
    // 4 arguments, so {1, 2} throws and {1, 2, 1} passes.
    if (n < m->MinArgomenti || n > m->MaxArgomenti)
        throw ErroreMembro("Numero di argomenti errato per " + std::string(m->Nome) + ": " +
                           std::to_string(n));
    // A Tipo left out is the provisional amount.
    std::array<int, 4> a{2, 2, 2, 2};
    // Only the given arguments overwrite the leading 2s, and MaxArgomenti never exceeds 4, so the
    // copy fits. For example, Pensione with {1, 2, 1} becomes a = {1, 2, 1, 2}, which is
    // provisional.
    std::copy(argomenti.begin(), argomenti.end(), a.begin());
    // The lambda reads only as many entries as its member takes, so any trailing 2s it does not
    // use are ignored.
    return m->Leggi(pensione, a.data());
}

ValoreMembro LeggiMembro(const clsPensioneBase& pensione, std::string_view nome,
                         std::initializer_list<int> argomenti) {
    // This overload only wraps the list as a span for the span overload.
    return LeggiMembro(pensione, nome, std::span<const int>(argomenti.begin(), argomenti.size()));
}

double LeggiImporto(const clsPensioneBase& pensione, std::string_view nome,
                    std::span<const int> argomenti) {
    ValoreMembro v = LeggiMembro(pensione, nome, argomenti);
    // Only the double alternative counts as an amount; flags and counts qualify, while a member
    // giving text or a date, such as Comune, throws.
    if (const double* d = std::get_if<double>(&v)) return *d;
    throw ErroreMembro("Il membro " + std::string(nome) + " non da' un importo");
}

double LeggiImporto(const clsPensioneBase& pensione, std::string_view nome,
                    std::initializer_list<int> argomenti) {
    return LeggiImporto(pensione, nome, std::span<const int>(argomenti.begin(), argomenti.size()));
}

}  // namespace ambrix
