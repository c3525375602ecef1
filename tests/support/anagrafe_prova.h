#pragma once
// A person of the archive as the tests type one in the record dialog.

#include <string>

#include "tools/archivio_dati.h"

namespace ambrix::test {

// Surname, name and tax code as given; the rest a plain record (male, "VIA", no membership).
inline DatiAnagrafe AnagrafeDiProva(const std::string& cognome, const std::string& nome,
                                    const std::string& cf) {
    DatiAnagrafe d;
    d.Cognome = cognome;
    d.Nome = nome;
    d.CodiceFiscale = cf;
    d.Sesso = "M";
    d.TipoVia = "VIA";
    d.Iscrizione = "Nessuno";
    return d;
}

}  // namespace ambrix::test
