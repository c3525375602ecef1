#pragma once
// A document stored in the database (a leaflet, a guide, a table of rates) handed to the
// operator: extracted into the first free numbered file of the program folder and opened
// with the desktop's application for its type. The utility window and the certificates'
// leaflet share it.

#include <filesystem>
#include <string>

namespace ambrix {

enum class TipoDocumento { PDF, XLS };

struct EsitoDocumento {
    enum Stato {
        Aperto,       // extracted and handed to the opener
        FileInUso,    // all nine numbered files are held open by other programs
        NonEstratto,  // the database has no such document (or it is damaged)
        NonAperto,    // written, but the desktop could not open it
    };
    Stato stato = NonEstratto;
    std::filesystem::path file;  // the file written (Aperto, NonAperto)
    explicit operator bool() const { return stato == Aperto; }
};

// Extracts the document stored under the key into prefix + 01..09 + ".pdf"/".xls" and
// opens it. Every outcome but Aperto has been told to the user ("Impossibile aprire il
// file PDF" / "... XLS" when no number is free). A document that cannot be extracted opens
// nothing: an empty or older file of that name is never shown in its place.
EsitoDocumento ApriDocumentoArchiviato(const std::string& chiave, const std::string& prefisso,
                                       TipoDocumento tipo);

}  // namespace ambrix
