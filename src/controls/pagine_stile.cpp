/*
 * Style pages are dialogs that show the settings of one selected object and write them back as its
 * properties. SelectionChanged takes the first selected object, lets the page Fill its controls
 * from it and leaves Applica disabled; an edit by the operator calls MarkChanged, which enables
 * it. Ok and Applica both run the page's Apply, which gives an error text, or an empty one once it
 * has written; after writing it calls SelectionChanged again, so the page reloads from the object.
 * Each page builds its own layout and adds the buttons last.
 */
#include "controls/pagine_stile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ambrix {

namespace {

// Numbers on the pages are in the Italian form the offices use, without thousands points:
// a default of 12.5 shows as 12,5.
QLocale Italiano() {
    QLocale l(QLocale::Italian, QLocale::Italy);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

}  // namespace

PaginaStile::PaginaStile(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Stile"));
    // By default a value reaches the target through setProperty by name; a name the target does
    // not declare becomes a dynamic property rather than failing.
    scrittore_ = [](QObject* o, const char* nome, const QVariant& v) { o->setProperty(nome, v); };
}

// layout() must already be the page's own, since it is null until the subclass installs one; both
// pages call this as their last step.
void PaginaStile::AddButtons() {
    buttons_ = new QDialogButtonBox(this);
    auto* ok = buttons_->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    buttons_->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    auto* applica = buttons_->addButton(QStringLiteral("&Applica"), QDialogButtonBox::ApplyRole);
    ok->setDefault(true);
    // Applica starts disabled until MarkChanged turns it on; Ok is the default button, so Enter in
    // a field runs Conferma(true).
    applica->setEnabled(false);
    connect(ok, &QPushButton::clicked, this, [this] { Conferma(true); });
    connect(applica, &QPushButton::clicked, this, [this] { Conferma(false); });
    // Annulla only rejects: whatever Applica has already written stays on the target.
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout()->addWidget(buttons_);
}

void PaginaStile::Conferma(bool chiudi) {
    // An empty text means Apply succeeded; otherwise the warning is shown and the page stays open,
    // whichever button was pressed, with the fields as typed.
    const QString errore = Apply();
    if (!errore.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), errore);
        return;
    }
    if (chiudi) accept();
}

void PaginaStile::SelectionChanged(const QList<QObject*>& selezione) {
    // Only the first selected object is edited. With an empty selection the target goes null and
    // Fill is skipped, so the controls keep what they last showed while Write writes nothing.
    target_ = selezione.isEmpty() ? nullptr : selezione.first();
    if (target_) {
        // filling_ holds MarkChanged off while Fill sets the fields: setText emits textChanged,
        // which would otherwise enable Applica for values the operator never typed.
        filling_ = true;
        Fill();
        filling_ = false;
    }
    changed_ = false;
    AbilitaApplica(false);
}

void PaginaStile::AbilitaApplica(bool abilita) {
    if (!buttons_) return;
    // Nothing happens before AddButtons has made the box; the Applica button is found by its role.
    for (QAbstractButton* b : buttons_->buttons())
        if (buttons_->buttonRole(b) == QDialogButtonBox::ApplyRole) b->setEnabled(abilita);
}

void PaginaStile::Write(const char* nome, const QVariant& valore) {
    if (target_) scrittore_(target_, nome, valore);
}

void PaginaStile::MarkChanged() {
    if (filling_) return;
    changed_ = true;
    AbilitaApplica(true);
}

ppMaskValuta::ppMaskValuta(QWidget* parent) : PaginaStile(parent) {
    setObjectName("ppMaskValuta");
    // Buttons get ids 0, 1, 2 in the order listed, the same numbers the edited object uses for
    // these settings, so Fill checks the button whose id is the setting and Apply writes the
    // checked id.
    auto gruppo = [this](const char* titolo, std::initializer_list<const char*> voci,
                         QButtonGroup*& bottoni, QGroupBox*& box) {
        box = new QGroupBox(QString::fromUtf8(titolo), this);
        auto* l = new QVBoxLayout(box);
        bottoni = new QButtonGroup(this);
        int id = 0;
        for (const char* voce : voci) {
            auto* r = new QRadioButton(QString::fromUtf8(voce), box);
            bottoni->addButton(r, id++);
            l->addWidget(r);
        }
        l->addStretch();
        // idClicked comes only from a click, not from setChecked in Fill, so filling a group marks
        // nothing.
        connect(bottoni, &QButtonGroup::idClicked, this, [this] { MarkChanged(); });
    };
    QGroupBox *frameStile, *frameBordo, *frameAllineamento;
    gruppo("Stile", {"Piatto", "3D"}, Opt_Stile, frameStile);
    gruppo("Bordo", {"Nessuno", "Fisso Singolo"}, Opt_Bordo, frameBordo);
    gruppo("Allineamento", {"Sinistra", "Destra", "Centrato"}, Opt_Allineamento, frameAllineamento);

    auto testo = [this](QLineEdit*& campo, const char* nome) {
        campo = new QLineEdit(this);
        campo->setObjectName(nome);
        connect(campo, &QLineEdit::textChanged, this, [this] { MarkChanged(); });
    };
    testo(txtToolTipText, "txtToolTipText");
    testo(txtSimbolo, "txtSimbolo");
    testo(txtMaxLength, "txtMaxLength");
    testo(txtPredefinito, "txtPredefinito");
    cmbTipo = new QComboBox(this);
    cmbTipo->setObjectName("cmbTipo");
    // Fill selects and Apply writes the item at index Tipo, not the item's data, so each item's
    // position is what stands for the setting.
    cmbTipo->addItem(QStringLiteral("Tutti"), 0);
    cmbTipo->addItem(QStringLiteral("Positivi"), 1);
    cmbTipo->addItem(QStringLiteral("Negativi"), 2);
    // activated comes only from the operator's choice, so Fill's setCurrentIndex marks nothing.
    connect(cmbTipo, &QComboBox::activated, this, [this] { MarkChanged(); });
    auto casella = [this](QCheckBox*& c, const char* testo, const char* nome) {
        c = new QCheckBox(QString::fromUtf8(testo), this);
        c->setObjectName(nome);
        connect(c, &QCheckBox::clicked, this, [this] { MarkChanged(); });
    };
    casella(chkEnabled, "&Abilitato", "chkEnabled");
    casella(chkLocked, "&Bloccato", "chkLocked");
    casella(chkVisible, "&Visibile", "chkVisible");

    auto etichetta = [this](const char* testo, QWidget* campo) {
        auto* l = new QLabel(QString::fromUtf8(testo), this);
        l->setBuddy(campo);
        return l;
    };

    auto* g = new QGridLayout;
    g->addWidget(frameStile, 0, 0);
    g->addWidget(frameBordo, 0, 1);
    g->addWidget(frameAllineamento, 0, 2);
    auto* campi = new QGridLayout;
    campi->setColumnStretch(0, 3);
    campi->setColumnStretch(1, 2);
    campi->addWidget(etichetta("&ToolTip:", txtToolTipText), 0, 0);
    campi->addWidget(txtToolTipText, 1, 0);
    campi->addWidget(etichetta("&Simbolo:", txtSimbolo), 0, 1, 1, 2);
    campi->addWidget(txtSimbolo, 1, 1, 1, 2);
    campi->addWidget(etichetta("&Lunghezza Massima:", txtMaxLength), 2, 0);
    campi->addWidget(txtMaxLength, 3, 0);
    campi->addWidget(etichetta("&Tipo:", cmbTipo), 2, 1, 1, 2);
    campi->addWidget(cmbTipo, 3, 1, 1, 2);
    campi->addWidget(etichetta("Valore &Predefinito:", txtPredefinito), 4, 0);
    campi->addWidget(txtPredefinito, 5, 0);
    auto* caselle = new QGridLayout;
    caselle->addWidget(chkEnabled, 0, 0);
    caselle->addWidget(chkLocked, 0, 1);
    caselle->addWidget(chkVisible, 1, 0);
    campi->addLayout(caselle, 4, 1, 2, 2);

    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(campi);
    AddButtons();

    setTabOrder(txtToolTipText, txtSimbolo);
    setTabOrder(txtSimbolo, txtMaxLength);
    setTabOrder(txtMaxLength, cmbTipo);
    setTabOrder(cmbTipo, txtPredefinito);
    setTabOrder(txtPredefinito, chkEnabled);
    setTabOrder(chkEnabled, chkLocked);
    setTabOrder(chkLocked, chkVisible);
}

void ppMaskValuta::Fill() {
    QObject* o = Target();
    // Numbers show in the Italian form: a Predefinito of 12.5 shows as 12,5, and 'g' with 15
    // digits keeps the double's precision without trailing zeros.
    const QLocale it = Italiano();
    chkEnabled->setChecked(o->property("Enabled").toBool());
    chkVisible->setChecked(o->property("Visible").toBool());
    chkLocked->setChecked(o->property("Locked").toBool());
    txtMaxLength->setText(it.toString(o->property("MaxLength").toInt()));
    txtToolTipText->setText(o->property("ToolTipText").toString());
    txtPredefinito->setText(it.toString(o->property("Predefinito").toDouble(), 'g', 15));
    // A setting without a matching button leaves that group without a choice.
    auto scegli = [](QButtonGroup* g, int id) {
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // lifted while all are cleared and restored before the setting's button is checked.
        g->setExclusive(false);
        for (QAbstractButton* b : g->buttons()) b->setChecked(false);
        g->setExclusive(true);
        if (QAbstractButton* b = g->button(id)) b->setChecked(true);
    };
    scegli(Opt_Stile, o->property("Appearance").toInt());
    scegli(Opt_Bordo, o->property("BorderStyle").toInt());
    scegli(Opt_Allineamento, o->property("Alignment").toInt());
    const int tipo = o->property("Tipo").toInt();
    // A Tipo outside the items' range leaves the list with no item shown.
    cmbTipo->setCurrentIndex(tipo >= 0 && tipo < cmbTipo->count() ? tipo : -1);
    txtSimbolo->setText(o->property("Simbolo").toString());
}

QString ppMaskValuta::Apply() {
    if (!Target()) return {};
    // Both numbers are read before anything is written: a text that is no number leaves
    // the box as it was.
    const QLocale it = Italiano();
    bool ok = false;
    // Trimmed, so spaces around the number do not make the reading fail.
    const int lunghezza = it.toInt(txtMaxLength->text().trimmed(), &ok);
    if (!ok)
        return QString::fromUtf8(
            "«Lunghezza Massima:» deve essere un numero intero (0 per nessun limite).\n"
            "Nessuna impostazione è stata modificata.");
    const double predefinito = it.toDouble(txtPredefinito->text().trimmed(), &ok);
    if (!ok)
        return QString::fromUtf8(
            "«Valore Predefinito:» deve essere un numero, per esempio 12,50.\n"
            "Nessuna impostazione è stata modificata.");

    // The order counts: the default also becomes the box's amount, and the symbol written
    // last reformats what the box shows.
    // A check box left undetermined counts as unchecked.
    Write("Enabled", chkEnabled->checkState() == Qt::Checked);
    Write("Visible", chkVisible->checkState() == Qt::Checked);
    Write("Locked", chkLocked->checkState() == Qt::Checked);
    Write("MaxLength", lunghezza);
    Write("ToolTipText", txtToolTipText->text());
    Write("Predefinito", predefinito);
    // Any id but 0 writes 1, so a group left without a choice (checkedId -1) writes 1;
    // Allineamento with none chosen writes 2, centred.
    Write("Appearance", Opt_Stile->checkedId() == 0 ? 0 : 1);
    Write("BorderStyle", Opt_Bordo->checkedId() == 0 ? 0 : 1);
    const int allineamento = Opt_Allineamento->checkedId();
    Write("Alignment", allineamento == 0 ? 0 : allineamento == 1 ? 1 : 2);
    Write("Tipo", cmbTipo->currentIndex());
    Write("Simbolo", txtSimbolo->text());
    // Refills the page from what the target now reports and disables Applica again, so the page
    // matches the object after each write.
    SelectionChanged({Target()});
    return {};
}

ppPanel::ppPanel(QWidget* parent) : PaginaStile(parent) {
    setObjectName("ppPanel");
    auto* v = new QVBoxLayout(this);
    txtTitolo = new QLineEdit(this);
    txtTitolo->setObjectName("txtTitolo");
    txtTitolo->setMinimumWidth(240);
    auto* l = new QLabel(QStringLiteral("&Titolo:"), this);
    l->setObjectName("lblTitolo");
    l->setBuddy(txtTitolo);
    v->addWidget(l);
    v->addWidget(txtTitolo);
    v->addStretch();
    connect(txtTitolo, &QLineEdit::textChanged, this, [this] { MarkChanged(); });
    AddButtons();
}

void ppPanel::Fill() {
    // Only reached through SelectionChanged with a target set, so Target() is not null here.
    txtTitolo->setText(Target()->property("Titolo").toString());
}

QString ppPanel::Apply() {
    if (!Target()) return {};
    Write("Titolo", txtTitolo->text());
    SelectionChanged({Target()});
    return {};
}

}  // namespace ambrix
