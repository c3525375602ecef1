#pragma once
// What the tool windows build alike: the grey working window, titled frames, labels and
// buttons placed in twips, and closing a working window from inside it.

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace ambrix {

class Panel;

// Kept apart from the wizard's helpers of the same names.
namespace strumenti {

// The light grey of the tool windows (&H00E0E0E0&) and their 8-point font.
void SfondoGrigio(QWidget* finestra);
QLabel* NuovaEtichetta(QWidget* padre, const char* nome, const QString& testo, int x, int y,
                       int w, int h, bool destra = false);
QPushButton* NuovoPulsante(QWidget* padre, const char* nome, const QString& testo, int x, int y,
                           int w, int h);
// Unloads a working window: its sub-window of the working area closes with it.
void ChiudiFinestra(QWidget* finestra);
// The Qt window state of a working window's sub-window, and setting it back.
int StatoFinestra(QWidget* finestra);
void ImpostaStatoFinestra(QWidget* finestra, int stato);

}  // namespace strumenti
}  // namespace ambrix
