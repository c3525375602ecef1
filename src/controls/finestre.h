#pragma once
// How working windows open inside the main window, and how their content scrolls when
// the window is smaller than the content.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QAbstractButton;
class QMdiArea;
class QMdiSubWindow;
class QScrollBar;
class QWidget;

class QColor;
class QDialog;

namespace ambrix {

// Window states of CaricaForm.
inline constexpr int kStatoNormale = 0;
inline constexpr int kStatoMinimizzato = 1;
inline constexpr int kStatoMassimizzato = 2;

// The area that holds the working windows (the main window's), and what keeps the menu
// frame as tall as the main window. Without an area CaricaForm does nothing. From then on a
// working window that becomes the area's active sub-window runs its activation hook
// (FinestraLavoro::Attiva).
void ImpostaAreaLavoro(QMdiArea* area, std::function<void()> resizeMenuPanel = {});
QMdiArea* AreaLavoro();
void ResizeMenuPanel();

// Creates a working window; nullptr when the window does not exist in this release.
using CreaFinestra = std::function<QWidget*()>;

// The Params a working window is opened with; none leaves a loaded window's as they are.
using ParamsFinestra = std::optional<QString>;

// A control the Tab key stops at inside `finestra`: it takes the focus by the keyboard, is
// shown and enabled, and stands in for no other.
bool RaggiungibileConTab(const QWidget* w, const QWidget* finestra);
// Options that exclude each other, as in any dialog: Tab stops at one of them only, the
// chosen one (the first one enabled while none is chosen), and a focus the window or the
// program hands to the group lands there; so Space never chooses another option by surprise,
// while a click or an arrow still does. Kept so whoever sets the choice, the operator or the
// window's own code.
void OpzioniEsclusive(const QList<QAbstractButton*>& opzioni);

// The control after `campo` in the window's tab order that Tab stops at now; with `campo`
// the window itself, its first one. nullptr when there is none.
QWidget* CampoSuccessivo(QWidget* finestra, QWidget* campo);

// Opens the working window named `nome` (its objectName, compared exactly). A loaded and
// visible window of that name gets the focus and the state; a loaded but hidden one is left
// as it is; otherwise a new window is made, shown and given the state. With unloadOthers
// every other working window is closed first. A working window (FinestraLavoro) gets
// `params`, when given, before it is shown or brought forward, so that its Form_Activate
// reads them. Gives the window of that name (nullptr when none could be made). A new window
// is made, and makes the acts of its opening (FinestraLavoro::Form_Apertura), before any
// other is closed: one that fails while it is made (its lists cannot be read) or whose
// opening the archive refuses is not shown, the operator is told why, and the windows stay
// as they were. When a window refuses to close (the operator kept entries not yet saved), it
// stays in front, nothing is opened and the result is nullptr.
QWidget* CaricaForm(const CreaFinestra& crea, const QString& nome, int stato, bool unloadOthers,
                    const ParamsFinestra& params = std::nullopt);

template <class T>
T* CaricaForm(const QString& nome, int stato, bool unloadOthers,
              const ParamsFinestra& params = std::nullopt) {
    return dynamic_cast<T*>(CaricaForm([] { return static_cast<QWidget*>(new T); }, nome, stato,
                                       unloadOthers, params));
}

// The working window of that name that is loaded, or nullptr.
QWidget* FinestraCaricata(const QString& nome);

// Closes every working window but the one named `tranne`, as CaricaForm's unloadOthers
// does, and stops at the first that refuses (the operator kept entries not yet saved).
// False when one refused: whatever was about to replace the windows must then not happen.
bool ChiudiFinestreLavoro(const QString& tranne = QString());

// Runs a modal dialog of the program (a message, the amount prompt, a window's own dialog)
// and gives exec()'s result. Once it has closed, the window under it is brought to the
// front and the control that had the focus gets it back: whatever the window system makes
// of a closing dialog (it may activate another window, or none at all), the operator goes on
// typing where he was, not into nothing and not on a button the next Enter would press.
int EseguiDialogo(QDialog& dialogo);
// That return, for a control remembered before a dialog: its window is activated and the
// control focused, at once and again in the moments after, should the window system take the
// activation elsewhere meanwhile. Nothing happens for a control that has gone, is hidden or
// disabled, or while another dialog or an open list holds the keyboard.
void RestituisciFuoco(QWidget* fuoco);

// A pair of scroll bars attached to a window: index 0 is the horizontal bar, 1 the
// vertical one. Change and Scroll tell which bar moved.
class BarreScorrimento : public QObject {
    Q_OBJECT
public:
    static constexpr int kOrizzontale = 0;
    static constexpr int kVerticale = 1;

    BarreScorrimento() = default;
    // Attaches the bars (hidden) along the right and bottom edges of the window. The mouse
    // wheel over the window moves the vertical bar (the horizontal one when only it shows,
    // or for a sideways wheel).
    void Create(QWidget* finestra);

    bool Visible(int barra) const;
    void SetVisible(int barra, bool visibile);
    int Value(int barra) const;
    int Max(int barra) const;
    void SetMax(int barra, int massimo);
    int LargeChange(int barra) const;
    void SetLargeChange(int barra, int passo);
    int SmallChange(int barra) const;
    void SetSmallChange(int barra, int passo);
    QScrollBar* Barra(int barra) const;
    // The window's inner width and height: its size without the visible bars.
    int LarghezzaInterna() const;
    int AltezzaInterna() const;

signals:
    void Change(int barra);
    void Scroll(int barra);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Disponi();
    QWidget* finestra_ = nullptr;
    QScrollBar* barre_[2] = {nullptr, nullptr};
    // The square between the two bars, painted as a scroll area paints it.
    QWidget* angolo_ = nullptr;
};

// Gives a window its name, caption and design size (twips) on a plain background, and the
// child "picClient" that holds its controls once InitFormScroll has moved them there.
QWidget* PreparaFinestra(QWidget& finestra, const char* nome, const QString& titolo,
                         int larghezza, int altezza, const QColor& sfondo);

// Makes the window's content scroll: attaches the bars and moves every control placed on
// the window into its child "picClient", which takes the window's present size (its
// design size) and its top-left corner.
void InitFormScroll(QWidget& finestra, BarreScorrimento& scroll);
// Shows, hides and sizes the bars for the window's present size.
void ResizeFormScroll(QWidget& finestra, BarreScorrimento& scroll);
// What every scrollable window does on Change and Scroll: moves picClient by the bar.
void ScorriForm(QWidget& finestra, BarreScorrimento& scroll, int barra);

}  // namespace ambrix
