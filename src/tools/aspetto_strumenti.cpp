/*
 * Shared helpers for the tool windows: painting a window light grey with its dialog font, building
 * the bold coloured captions of the archive, and acting on a working window through the MDI
 * sub-window that frames it. ChiudiFinestra, StatoFinestra and ImpostaStatoFinestra each look at
 * the parent first and, when it is a QMdiSubWindow, work on that frame, so the frame closes or
 * changes state together with its content. RifiutaCaratteriNonStampabili copies the boxes' texts,
 * asks CercaCarattereNonStampabile for the first refusal, shows its message and moves the focus to
 * that box.
 */
#include "tools/aspetto_strumenti.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include "controls/aspetto.h"
#include "controls/panel.h"
#include "core/caratteri_stampa.h"
#include "core/interazione.h"

namespace ambrix::strumenti {

void SfondoGrigio(QWidget* finestra) {
    // Without auto-fill, the palette's Window colour would not be painted behind the window's
    // controls.
    finestra->setAutoFillBackground(true);
    QPalette p = finestra->palette();
    p.setColor(QPalette::Window, ColoreRGB(0xE0E0E0));
    finestra->setPalette(p);
    // The windows are laid out in twips for the classic 8-point dialog font; a larger
    // desktop font would cut their labels.
    finestra->setFont(Carattere("Tahoma", 8.25));
}

QLabel* EtichettaArchivio(QWidget* padre, const char* nome, const char* testo, int sinistra,
                          int alto, int larghezza, const QColor& colore) {
    auto* l = new QLabel(QString::fromUtf8(testo), padre);
    l->setObjectName(nome);
    l->setFont(Carattere("MS Sans Serif", 8.25, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colore);
    l->setPalette(pal);
    l->setGeometry(RettangoloTwips(sinistra, alto, larghezza, 225));
    return l;
}

void ChiudiFinestra(QWidget* finestra) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(finestra->parentWidget()))
        sub->close();
    else
        finestra->close();
}

int StatoFinestra(QWidget* finestra) {
    // Inside the working area, the maximized or minimized state belongs to the frame and not to
    // the window it holds.
    QWidget* w = qobject_cast<QMdiSubWindow*>(finestra->parentWidget()) ? finestra->parentWidget()
                                                                          : finestra;
    return static_cast<int>(w->windowState());
}

void ImpostaStatoFinestra(QWidget* finestra, int stato) {
    QWidget* w = qobject_cast<QMdiSubWindow*>(finestra->parentWidget()) ? finestra->parentWidget()
                                                                          : finestra;
    const auto s = static_cast<Qt::WindowStates>(stato);
    // Maximized is tested first, so a state carrying both flags is shown maximized.
    if (s.testFlag(Qt::WindowMaximized))
        w->showMaximized();
    else if (s.testFlag(Qt::WindowMinimized))
        w->showMinimized();
    else
        w->showNormal();
}

bool RifiutaCaratteriNonStampabili(
    std::initializer_list<std::pair<const char*, QLineEdit*>> caselle) {
    std::vector<CasellaDigitata> testi;
    for (const auto& [didascalia, casella] : caselle)
        testi.push_back({didascalia, casella->text().toStdString()});
    const auto rifiuto = CercaCarattereNonStampabile(testi);
    if (!rifiuto) return false;
    Interaction().Message(rifiuto->messaggio, kIconaErrore, TitoloCarattereNonStampabile());
    // The refusal's index counts the texts, which were pushed in the order of caselle, so the same
    // offset picks the matching box.
    QLineEdit* casella = (caselle.begin() + rifiuto->casella)->second;
    casella->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace ambrix::strumenti
