#pragma once
// How the result window gets a key for a person not yet in the archive: a small dialog that
// asks surname, name and tax code and inserts the person. It stands in for the archive's
// own record dialog until that one is part of the program; the result window reaches it
// only through this function.

class QWidget;

namespace ambrix {

// Given -1, asks and inserts a new person; gives the new key, or -1 when the operator
// cancelled or the insert failed (the failure is told).
int InserisciPersonaArchivio(QWidget* genitore, int id);

}  // namespace ambrix
