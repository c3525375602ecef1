#pragma once
// What the tool windows do alike: the grey working window and its font, the archive's
// captions, and closing or restoring a working window from inside it. Their controls come from controls/costruttori.h.

#include <QString>
#include <initializer_list>
#include <utility>

#include "controls/costruttori.h"

class QColor;
class QLabel;
class QLineEdit;
class QWidget;

namespace ambrix {

namespace strumenti {

// The light grey of the tool windows (&H00E0E0E0&) and their 8-point font.
void SfondoGrigio(QWidget* finestra);
// A caption of the archive and its dialog: bold 8.25-point, in the frame's colour, 225
// twips high. Its "&" marks the key of the box it names.
QLabel* EtichettaArchivio(QWidget* padre, const char* nome, const char* testo, int sinistra,
                          int alto, int larghezza, const QColor& colore);
// Unloads a working window: its sub-window of the working area closes with it.
void ChiudiFinestra(QWidget* finestra);
// The Qt window state of a working window's sub-window, and setting it back.
int StatoFinestra(QWidget* finestra);
void ImpostaStatoFinestra(QWidget* finestra, int stato);
// Refuses a character no print can show, before a window stores or computes anything: the
// first box (caption and box, in the window's order) holding one is named in a message and
// gets the focus, its text as typed. True when something was refused.
bool RifiutaCaratteriNonStampabili(
    std::initializer_list<std::pair<const char*, QLineEdit*>> caselle);

}  // namespace strumenti
}  // namespace ambrix
