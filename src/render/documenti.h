#pragma once
// The stored documents written as worksheets (data/documents): the database build hands
// each one here, with the database it is building, and stores the PDF that comes back.
// A document that lists a reference table carries the marker row "<!--RIGHE-->" where its
// rows go and "%RIGHETOTALI%" as its table's row count.

#include <string>

#include "db/database.h"

namespace ambrix {

// The document's rows added and the worksheet rendered without the office's header band
// (a stored document belongs to no office) on A4 sheets, as many as it needs; the bytes of
// the PDF. Throws PrintError (or the writer's error) when the sheet cannot be rendered.
std::string RenderDocumentoArchiviato(const std::string& chiave, const std::string& foglio,
                                      db::Connection& c);

// The worksheet with its rows added, as it is rendered.
std::string DocumentoCompleto(const std::string& chiave, const std::string& foglio,
                              db::Connection& c);

// The rows a document lists, as worksheet rows; empty for a document that lists none.
std::string RigheDocumento(const std::string& chiave, db::Connection& c);

}  // namespace ambrix
