#pragma once
// What the data-entry steps and the result window build their pages from: labels, titled
// frames and buttons placed in twips, the keys every step answers (Enter goes on, Escape
// goes back, F1 opens the help), and the date box set as the steps use it.

#include <QComboBox>
#include <QString>

#include "core/data.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ambrix {

class DatePicker;
class Panel;

QLabel* EtichettaPasso(QWidget* genitore, const char* nome, const QString& testo,
                       int sinistra, int alto, int larghezza, int altezza);
QPushButton* NuovoBottone(QWidget* genitore, const char* nome, const QString& testo,
                          int sinistra, int alto, int larghezza, int altezza);
QCheckBox* NuovaCasella(QWidget* genitore, const char* nome, const QString& testo, int sinistra,
                        int alto, int larghezza, int altezza);
QRadioButton* NuovaOpzione(QWidget* genitore, const char* nome, const QString& testo,
                           int sinistra, int alto, int larghezza, int altezza);
QComboBox* NuovoElenco(QWidget* genitore, const char* nome, const QStringList& voci,
                       int sinistra, int alto, int larghezza, int altezza);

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
