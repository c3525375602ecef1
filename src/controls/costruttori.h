#pragma once
// The plain controls every window places in twips, as its design gives them: a name for
// the tests and the help, a caption, a rectangle. Labels show their text as plain text.

#include <QString>
#include <QStringList>
#include <Qt>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ambrix {

QLabel* NuovaEtichetta(QWidget* genitore, const char* nome, const QString& testo, int sinistra,
                       int alto, int larghezza, int altezza,
                       Qt::Alignment allineamento = Qt::AlignLeft | Qt::AlignVCenter);
QPushButton* NuovoBottone(QWidget* genitore, const char* nome, const QString& testo,
                          int sinistra, int alto, int larghezza, int altezza);
QCheckBox* NuovaCasella(QWidget* genitore, const char* nome, const QString& testo, int sinistra,
                        int alto, int larghezza, int altezza);
QRadioButton* NuovaOpzione(QWidget* genitore, const char* nome, const QString& testo,
                           int sinistra, int alto, int larghezza, int altezza);
// A list with the given entries and none chosen.
QComboBox* NuovoElenco(QWidget* genitore, const char* nome, const QStringList& voci,
                       int sinistra, int alto, int larghezza, int altezza);

}  // namespace ambrix
