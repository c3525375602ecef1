/*
 * Extracts a document stored in the database into a numbered file and opens it. The steps run in
 * order: FileNumerato finds a free name, LoadFilePDFFromDB or LoadFileXLSFromDB writes the stored
 * document into it, and ApriFileScritto hands it on. The first step that fails sets the result's
 * state and ends the call.
 */
#include "core/documento_archiviato.h"

#include "core/file.h"
#include "core/interazione.h"

namespace ambrix {

namespace {
constexpr const char* kTitolo = "Ambrix";
}  // namespace

EsitoDocumento ApriDocumentoArchiviato(const std::string& chiave, const std::string& prefisso,
                                       TipoDocumento tipo) {
    const bool pdf = tipo == TipoDocumento::PDF;
    EsitoDocumento esito;
    const char* estensione = pdf ? ".pdf" : ".xls";
    std::optional<std::filesystem::path> file = FileNumerato(prefisso, estensione);
    // Without a free path the call stops with FileInUso, after a message built from the prefix and
    // the extension.
    if (!file) {
        Interaction().Message(MessaggioFileNumeratiEsauriti(prefisso, estensione), kIconaInfo,
                              kTitolo);
        esito.stato = EsitoDocumento::FileInUso;
        return esito;
    }
    const bool scritto = pdf ? LoadFilePDFFromDB(chiave, *file) : LoadFileXLSFromDB(chiave, *file);
    if (!scritto) {
        Interaction().Message("Il documento \"" + chiave +
                                  "\" non è presente nel database o è danneggiato: non è stato "
                                  "aperto nessun file.",
                              kIconaAttenzione, kTitolo);
        esito.stato = EsitoDocumento::NonEstratto;
        return esito;
    }
    // The path is recorded only after a successful write, so a NonEstratto result has an empty
    // file.
    esito.file = *file;
    if (!ApriFileScritto(*file)) {
        // On NonAperto the written file stays on disk, and its path is returned together with the
        // state.
        esito.stato = EsitoDocumento::NonAperto;
        return esito;
    }
    esito.stato = EsitoDocumento::Aperto;
    return esito;
}

}  // namespace ambrix
