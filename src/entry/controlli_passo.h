#pragma once
// What the data-entry steps and the result window build their pages from, beside the plain
// controls: the keys every step answers (Enter goes on, Escape goes back, F1 opens the
// help), and the date box set as the steps use it.

#include <QString>

#include "controls/costruttori.h"
#include "core/data.h"

class QAbstractButton;
class QWidget;

namespace ambrix {

class DatePicker;
class Panel;

// Enter presses `avanti` (after the field being edited has taken its value), Escape
// presses `indietro`, F1 opens the program's help. Either button may be null.
void TastiPasso(QWidget* finestra, QAbstractButton* avanti, QAbstractButton* indietro);
// The program's help, as the main window's Aiuto button opens it.
void ApriAiuto(QWidget* finestra);

// A date box ("dd/mm/yyyy", weeks from Monday) holding dates within its bounds.
DatePicker* NuovaCasellaData(QWidget* genitore, const char* nome, const Data& minima,
                            const Data& massima, int sinistra, int alto, int larghezza,
                            int altezza);

}  // namespace ambrix
