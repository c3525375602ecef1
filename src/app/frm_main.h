#pragma once
// The main window: the program's only top-level window. Working windows open inside it
// from the menu strip of picture buttons down its left edge.

#include <QMainWindow>
#include <QString>
#include <vector>

#include "controls/finestre.h"
#include "app/icone.h"

class QMdiArea;
class QToolButton;

namespace ambrix {

class Panel;

class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    FrmMain();
    ~FrmMain() override;

    // Start-up: the upgrade of the database, its opening, the language, the input record
    // and the information screen. False when the program must end at once (the reason has
    // been shown).
    bool Avvia();

    QMdiArea* AreaMdi() const { return mdiArea_; }
    QWidget* imgMenu() const { return imgMenu_; }
    Panel* PanelMenu() const { return panelMenu_; }
    QToolButton* Pulsante(const QString& nome) const;

    // Keeps the menu frame as tall as the main window, never lower than its buttons need.
    void ResizeMenuPanel();

    // The menu's actions.
    void cmdInfo_Click();
    void cmdAiuto_Click();
    void cmdInserimentoDati_Click();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    struct VoceMenu {
        const char* nome;
        int alto;  // twips
        const char* suggerimento;
        Icona icona;
        CreaFinestra crea;  // empty while the window does not exist
        const char* finestra;
    };

    bool Initialize();
    bool Load();
    // The archive's check (ControllaDataBase), run once the window has been shown: until it
    // has passed, the buttons of the working windows stay disabled.
    void ControllaArchivio();
    // After the opening or the check failed (and said why): "Impossibile connettersi al
    // DataBase" and what to do about that cause.
    void SpiegaArchivioNonConnesso();
    void AbilitaLavoro(bool abilita);
    void Unload();
    void AggiornaTitolo();
    void ApriDalMenu(const VoceMenu& voce);
    // The keyboard's ways round the window: the menu buttons that can be pressed, and the
    // controls of the active working window that Tab stops at, in its tab order.
    std::vector<QWidget*> GiroMenu() const;
    std::vector<QWidget*> GiroFinestra() const;
    // Tab or Shift+Tab in the menu or the working window: round the one that has the focus.
    bool SpostaFuoco(bool avanti);
    // F6 (Shift+F6 alike): from the working window to the menu's first button, and back to
    // the field left there.
    bool CambiaRiquadro();

    QMdiArea* mdiArea_;
    QWidget* imgMenu_;
    Panel* panelMenu_;
    std::vector<VoceMenu> voci_;
    QString didascalia_;
    bool caricato_ = false;
    bool centrato_ = false;
    bool daControllare_ = false;  // started, the archive not yet checked
};

}  // namespace ambrix
