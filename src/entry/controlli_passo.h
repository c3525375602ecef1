#pragma once
// What the data-entry steps and the result window build their pages from: labels, titled
// frames and buttons placed in twips, the keys every step answers (Enter goes on, Escape
// goes back, F1 opens the help), and the date box the steps use until the program's own
// takes its place (the steps reach it only through the small interface below, so that the
// swap touches this file alone).

#include <QComboBox>
#include <QDateEdit>
#include <QString>

#include "core/data.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ambrix {

class Panel;

QLabel* NuovaEtichetta(QWidget* genitore, const char* nome, const QString& testo,
                       int sinistra, int alto, int larghezza, int altezza);
Panel* NuovoPanel(QWidget* genitore, const char* nome, const QString& titolo, int sinistra,
                  int alto, int larghezza, int altezza);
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

// A date box (dd/mm/yyyy with a calendar) holding dates within its bounds.
QDateEdit* NuovaCasellaData(QWidget* genitore, const char* nome, const Data& minima,
                            const Data& massima, int sinistra, int alto, int larghezza,
                            int altezza);
Data DataDa(const QDate& d);
QDate QDateDa(const Data& d);

}  // namespace ambrix
