#pragma once
// The program's lookup field: a one-line box with a drop-down button, over the rows of a
// source of two columns (a key and a description) read from the program's database.
//
// Typing completes the text to the first description, in the database's order, that begins
// with what was typed, accents and case ignored ("arqua p" finds ARQUÀ PETRARCA); the
// completion behind the typed part is selected, so the next key replaces it. A text that
// begins no description stays as typed, in red (in capitals when the descriptions are), and
// selects nothing (Key reads empty); leaving the box or pressing a button with it is refused
// with a message that says it is not found, the text staying for the operator to mend (an
// empty box is no such text). The
// button (or Alt+Down, F4, Down) drops down a list of the matching rows, at most nine rows
// high; a click or Enter on a row picks it, Escape closes the list.
//
// A window sets DBKey, DBDesc and DBTable and calls StartUp with the shared connection while
// it loads, and again with other settings when it must offer other rows. The rows are read
// once into memory: typed text is matched there and never enters a statement, so "*", "%",
// "?", "[" and the apostrophe are plain characters. The fixed lists and the derived tables
// the windows give as sources are in core/sorgenti_elenchi.h.
//
// The window reads the chosen row's key with Key() or its description with text(), selects
// a row by writing Key (which raises nothing) and hears of every change of the text through
// Change; DblClick follows a pick, Validate the focus leaving the box.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "controls/consegna.h"
#include "core/lingua.h"

class QLineEdit;
class QListView;
class QStringListModel;

namespace ambrix::db {
class Connection;
}

namespace ambrix {

class DBCombo : public QWidget, public ConsegnaTesto {
    Q_OBJECT
    Q_PROPERTY(QString DBTable READ DBTable WRITE SetDBTable)
    Q_PROPERTY(QString DBDesc READ DBDesc WRITE SetDBDesc)
    Q_PROPERTY(QString DBKey READ DBKey WRITE SetDBKey)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(QColor BackColorCalendario READ BackColorCalendario WRITE SetBackColorCalendario)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE SetToolTipText)
    Q_PROPERTY(QString text READ text WRITE setText USER true)
    Q_PROPERTY(QString Key READ Key WRITE SetKey DESIGNABLE false STORED false)

public:
    // The control's height and its button, in twips.
    static constexpr int kAltezzaTwips = 315;
    static constexpr int kLatoBottoneTwips = 255;
    // Each row of the list is given 300 twips; at most nine rows show at once.
    static constexpr int kAltezzaRigaTwips = 300;
    static constexpr int kRigheMassime = 9;

    explicit DBCombo(QWidget* parent = nullptr);
    ~DBCombo() override;

    // The source of the rows: a table name or a parenthesised query with an alias, put after
    // FROM. Program text set by the windows, never the operator's input.
    QString DBTable() const { return dbTable_; }
    void SetDBTable(const QString& tabella) { dbTable_ = tabella; }
    // The column of the descriptions, shown and matched.
    QString DBDesc() const { return dbDesc_; }
    void SetDBDesc(const QString& colonna) { dbDesc_ = colonna; }
    // The column of the keys; empty: the description serves as key.
    QString DBKey() const { return dbKey_.isEmpty() ? dbDesc_ : dbKey_; }
    void SetDBKey(const QString& colonna) { dbKey_ = colonna; }

    // Reads "SELECT DBKey, DBDesc FROM DBTable ORDER BY DBDesc" through the connection into
    // memory; the list then holds every row, none selected, and the box keeps its text until
    // its next change. Nothing happens when the connection is closed or DBTable or DBDesc is
    // empty. A failing statement throws db::DbError and leaves the earlier rows in place.
    void StartUp(db::Connection& connessione);
    // The same after setting the three settings.
    void StartUp(db::Connection& connessione, const QString& chiave, const QString& descrizione,
                 const QString& tabella);
    // StartUp has read rows (maybe none).
    bool Avviato() const { return avviato_; }

    // The key of the selected row; empty when no row is selected or the box holds only blanks.
    QString Key() const;
    // Selects the first row, in description order, whose key begins with the value (case
    // ignored) and shows its description; Change is not raised. A value that begins no key
    // changes nothing; an empty value selects the first row.
    void SetKey(const QString& chiave);

    // The text of the box. A write starts the completion as typing does and raises Change when
    // the text changes; a written text that begins no description stays, without a key and
    // not marked as a slip (a stored value the list does not hold).
    QString text() const;
    void setText(const QString& testo);
    // The box holds a text that begins no description (shown in red, Key empty).
    bool SenzaRiga() const { return senzaRiga_; }
    // False while the box holds a text that begins no description: the operator has been told
    // that it is not found and the focus is in the box, the text selected for mending. A
    // window calls it before it stores or computes with the choice; the buttons of the window
    // ask for it while the focus is in the box.
    bool Verifica();
    bool Consegna() override { return Verifica(); }
    // The text of the language table that tells a text is not found (kTestoNonNellElenco
    // unless the window names what the list holds, such as kTestoComuneNonTrovato).
    void SetTestoNonTrovato(int numero) { testoNonTrovato_ = numero; }
    std::string MessaggioNonTrovato() const;

    // Text as the list compares it: accents and other marks removed, case folded.
    static QString Piega(const QString& testo);

    QColor BorderColor() const { return coloreBordo_; }
    void SetBorderColor(const QColor& colore);
    QColor BackColorCalendario() const { return coloreLista_; }
    void SetBackColorCalendario(const QColor& colore);
    QString ToolTipText() const;
    void SetToolTipText(const QString& testo);

    // The list: 0 closes it, 1 opens it, 2 closes it unless the focus is inside the control.
    void DropDown(int modo);
    bool ListaAperta() const;
    // Rows the list holds now, and the row selected in it (0-based, -1 for none).
    int RigheLista() const { return static_cast<int>(vista_.size()); }
    int RigaSelezionata() const { return selezionata_; }
    QString TestoRiga(int riga) const;
    // The height of the drop-down panel for the rows it holds, in twips.
    int AltezzaListaTwips() const;

    // In a form designer the box only shows what is written into it (the instance's name):
    // no completion runs, Key reads empty and a write of Key does nothing.
    bool Progettazione() const { return progettazione_; }
    void SetProgettazione(bool progettazione) { progettazione_ = progettazione; }

    // The parts, for the windows' tab order and for tests.
    QLineEdit* Testo() const { return testo_; }
    QListView* Lista() const { return lista_; }
    QWidget* Pannello() const { return pannello_; }
    QWidget* Bottone() const { return bottone_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // After every change of the text that the control does not make itself (typing, deleting,
    // a write of text, a pick), once the completion has run: Key and text hold the result.
    void Change();
    // A row has been picked from the list (after Change when the pick changed the text).
    void DblClick();
    // The focus has left the control for another control of the window.
    void Validate();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    friend class OsservatoreDBCombo;
    struct Riga {
        QString chiave;
        QString descrizione;
        QString piegata;  // the description as compared
    };

    bool FiltroTastiera(class QKeyEvent* evento);
    void EventoApplicazione(QObject* oggetto, QEvent* evento);
    void TestoCambiato();
    void TypeAhead(bool dato, const QString& valore);
    void SegnaSenzaRiga(bool senza);
    QString MatchPrefix(const QString& s);
    int FillList();
    int FindRow(int rigaSorgente) const;
    void SizeList();
    void Seleziona(int riga);
    void SelezionaSorgente(int rigaSorgente);
    void Scegli(int riga);
    void ShowList();
    void HideList();
    void PlaceList();
    bool FocusInside() const;
    void Evidenzia(int riga);

    QLineEdit* testo_;
    QWidget* bottone_;
    QPointer<QWidget> pannello_;
    QListView* lista_;
    QStringListModel* modello_;
    QObject* osservatore_;  // watches the application's events while the list is open

    QString dbTable_, dbDesc_, dbKey_;
    QColor coloreBordo_{127, 157, 185};
    QColor coloreLista_{255, 255, 255};

    bool avviato_ = false;
    std::vector<Riga> righe_;  // every row of the source, in description order
    std::vector<int> vista_;   // the rows the list holds, as indices into righe_
    bool vistaCostruita_ = false;
    QString filtroVista_;       // the prefix the list was built on; empty: every row
    QString filterText_;        // the typed prefix whose rows the list is to hold
    int firstMatch_ = -1;       // first row beginning with the text last matched
    bool uniqueMatch_ = false;  // exactly one row begins with it
    int selezionata_ = -1;      // selected row of the list
    QString typed_, shown_, acceptedTyped_;
    bool updating_ = false;
    bool progettazione_ = false;
    bool backspacePressed_ = false;
    bool senzaRiga_ = false;
    int larghezzaTesti_ = 0;  // the widest description, in pixels
    bool maiuscole_ = false;  // every description is written in capitals
    bool scriveProgramma_ = false;  // the text being matched is a write of text, not typing
    int testoNonTrovato_ = kTestoNonNellElenco;
};

}  // namespace ambrix
