/*
 * Asks for a new person's surname, name and tax code in a modal form prefilled from the input
 * record, inserts them into the archive table and returns the new row's key. A positive id is
 * returned unchanged without asking; cancelling or a failed insert gives -1.
 */
#include "results/inserimento_persona.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/input.h"
#include "core/interazione.h"
#include "core/servizi.h"
#include "db/database.h"

namespace ambrix {

int InserisciPersonaArchivio(QWidget* genitore, int id) {
    // Any positive key is already in the archive; 0 as well as -1 opens the dialog.
    if (id > 0) return id;
    QDialog dialogo(genitore);
    dialogo.setObjectName("frmArchivioM");
    dialogo.setWindowTitle("Nuovo assistito");
    auto* modulo = new QFormLayout(&dialogo);
    auto* cognome = new QLineEdit(QString::fromStdString(gblInput->Cognome()), &dialogo);
    auto* nome = new QLineEdit(QString::fromStdString(gblInput->Nome()), &dialogo);
    auto* codice = new QLineEdit(QString::fromStdString(gblInput->CodiceFiscale()), &dialogo);
    cognome->setObjectName("txtCognome");
    nome->setObjectName("txtNome");
    codice->setObjectName("txtCodiceFiscale");
    // Longer typing is cut at 16 characters, the length of a tax code.
    codice->setMaxLength(16);
    modulo->addRow("Cognome:", cognome);
    modulo->addRow("Nome:", nome);
    modulo->addRow("Codice fiscale:", codice);
    auto* bottoni = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    bottoni->button(QDialogButtonBox::Cancel)->setText("Annulla");
    modulo->addRow(bottoni);
    QObject::connect(bottoni, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(bottoni, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    // Annulla, Escape or closing give -1 with nothing written.
    if (dialogo.exec() != QDialog::Accepted) return -1;
    // Names are kept in capitals, as the archive stores them.
    try {
        db::Connection& c = DataBase().Connessione;
        // Values are bound as parameters, each trimmed and upper-cased first: " rossi " is stored
        // as "ROSSI".
        c.Execute("INSERT INTO Tabella_Anagrafe (Cognome, Nome, CodiceFiscale) VALUES (?, ?, ?)",
                  {cognome->text().trimmed().toUpper().toStdString(),
                   nome->text().trimmed().toUpper().toStdString(),
                   codice->text().trimmed().toUpper().toStdString()});
        // The key of the row just inserted on this connection, narrowed to int.
        return static_cast<int>(c.LastInsertId());
    } catch (const std::exception& e) {
        Interaction().Message(std::string("Impossibile inserire l'assistito: ") + e.what(),
                              kBottoneOk, "Salva");
        return -1;
    }
}

}  // namespace ambrix
