/*
 * Creates labels, push buttons, check boxes, option buttons and lists as children of a given
 * parent, which owns them by Qt's parent-child rule. One shared helper names each control and
 * converts its twips rectangle to pixels. The caller gets the typed pointer back for any further
 * setup.
 */
#include "controls/costruttori.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "controls/aspetto.h"

namespace ambrix {

namespace {

// Rounds each twips value to the nearest pixel through RettangoloTwips; e.g. 1335 twips wide
// becomes (1335 + 7) / 15 = 89 pixels.
template <class T>
T* Posa(T* w, const char* nome, int sinistra, int alto, int larghezza, int altezza) {
    w->setObjectName(nome);
    w->setGeometry(RettangoloTwips(sinistra, alto, larghezza, altezza));
    return w;
}

}  // namespace

QLabel* NuovaEtichetta(QWidget* genitore, const char* nome, const QString& testo, int sinistra,
                       int alto, int larghezza, int altezza, Qt::Alignment allineamento) {
    auto* l = Posa(new QLabel(testo, genitore), nome, sinistra, alto, larghezza, altezza);
    // A caption containing < or & is then shown as typed instead of being read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(allineamento);
    return l;
}

QPushButton* NuovoBottone(QWidget* genitore, const char* nome, const QString& testo,
                          int sinistra, int alto, int larghezza, int altezza) {
    return Posa(new QPushButton(testo, genitore), nome, sinistra, alto, larghezza, altezza);
}

QCheckBox* NuovaCasella(QWidget* genitore, const char* nome, const QString& testo, int sinistra,
                        int alto, int larghezza, int altezza) {
    return Posa(new QCheckBox(testo, genitore), nome, sinistra, alto, larghezza, altezza);
}

QRadioButton* NuovaOpzione(QWidget* genitore, const char* nome, const QString& testo,
                           int sinistra, int alto, int larghezza, int altezza) {
    return Posa(new QRadioButton(testo, genitore), nome, sinistra, alto, larghezza, altezza);
}

QComboBox* NuovoElenco(QWidget* genitore, const char* nome, const QStringList& voci, int sinistra,
                       int alto, int larghezza, int altezza) {
    auto* c = Posa(new QComboBox(genitore), nome, sinistra, alto, larghezza, altezza);
    c->addItems(voci);
    // Adding items to an empty list selects the first one; index -1 undoes that, so no entry is
    // current until the window chooses one.
    c->setCurrentIndex(-1);
    return c;
}

}  // namespace ambrix
