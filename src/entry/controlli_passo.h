#pragma once
// What the data-entry steps and the result window build their pages from, beside the plain
// controls: the keys they answer and the date box set as the steps use it.

#include <QString>
#include <functional>

#include "controls/costruttori.h"
#include "core/data.h"

class QAbstractButton;
class QWidget;

namespace ambrix {

class DatePicker;
class Panel;

// The result window's keys: Enter presses `avanti` (after the field being edited has taken
// its value), Escape presses `indietro` (F1 is the main window's, as everywhere in it).
// Either button may be null.
void TastiPasso(QWidget* finestra, QAbstractButton* avanti, QAbstractButton* indietro);

// The income row being typed in a step: Enter in the field that comes just before `aggiungi`
// adds the row through `completa`, which tells whether the row was taken. The focus then
// goes to `inizio` for the next row, or stays in the field when the row was refused.
struct RigaInCorso {
    QAbstractButton* aggiungi = nullptr;
    QWidget* inizio = nullptr;
    std::function<bool()> completa;
};

// The keys of a data-entry step. A step is left only by its buttons, so that no key meant
// for a field drops what was typed: Enter in a field moves to the next field (the field
// takes its value as it loses the focus) and presses only the button that has the focus;
// Escape belongs to an open list and otherwise does nothing. F1 is the main window's, as
// everywhere in it.
void TastiInserimento(QWidget* finestra, RigaInCorso riga = {});

// A date box ("dd/mm/yyyy", weeks from Monday) holding dates within its bounds.
DatePicker* NuovaCasellaData(QWidget* genitore, const char* nome, const Data& minima,
                            const Data& massima, int sinistra, int alto, int larghezza,
                            int altezza);

}  // namespace ambrix
