#pragma once
// The lookup list of the tool windows, behind one name so that the program's own lookup
// control (DBCombo) can take its place without touching the windows. This stand-in is an
// editable combo box with the same members the windows use: the rows are read once,
// typed text is matched in memory (never in SQL), Key gives the chosen row's key.

#include <QComboBox>
#include <QString>

namespace ambrix::db {
class Connection;
}

namespace ambrix {

class ListaStrumenti : public QComboBox {
    Q_OBJECT
public:
    explicit ListaStrumenti(QWidget* parent = nullptr);

    // Reads "SELECT key, desc FROM table ORDER BY desc" into the list; none selected.
    void StartUp(db::Connection& connessione, const QString& chiave, const QString& descrizione,
                 const QString& tabella);
    // The key of the row whose description the box shows; empty when none does.
    QString Key() const;
    // Selects the first row whose key begins with the value (raising nothing).
    void SetKey(const QString& chiave);
    QString text() const { return currentText(); }
    void setText(const QString& testo);
    QString ToolTipText() const { return toolTip(); }
    void SetToolTipText(const QString& testo) { setToolTip(testo); }
    int Righe() const { return count(); }

signals:
    // Every change of the text, typed or picked.
    void Change();

private:
    bool silenzio_ = false;
};

}  // namespace ambrix
