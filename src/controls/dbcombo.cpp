#include "controls/dbcombo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStringListModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <functional>

#include "controls/aspetto.h"
#include "controls/bottone_tendina.h"
#include "core/interazione.h"
#include "core/sorgenti_elenchi.h"
#include "db/database.h"

namespace ambrix {

namespace {

// Space between the outline and the edit box, in pixels.
constexpr int kMargine = 3;

int AltezzaRiga() {
    return Px(DBCombo::kAltezzaRigaTwips);
}

// Every row of the list gets the same height, as the panel's size counts on it.
class DelegatoRiga : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        return QSize(QStyledItemDelegate::sizeHint(o, i).width(), AltezzaRiga());
    }
    // The whole row is highlighted; the text keeps a small margin from the panel's edge.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        const bool scelta = o.state & QStyle::State_Selected;
        if (scelta) p->fillRect(o.rect, o.palette.brush(QPalette::Active, QPalette::Highlight));
        p->setPen(
            o.palette.color(QPalette::Active, scelta ? QPalette::HighlightedText : QPalette::Text));
        p->setFont(o.font);
        const QRect r = o.rect.adjusted(4, 0, -2, 0);
        const QString t = o.fontMetrics.elidedText(i.data().toString(), Qt::ElideRight, r.width());
        p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, t);
    }
};

// The drop-down button: it takes no focus, shows its pressed face while held and reports a
// click released over it.
class BottoneDBCombo : public QWidget {
public:
    BottoneDBCombo(QWidget* parent, std::function<void()> clic)
        : QWidget(parent), clic_(std::move(clic)) {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        DisegnaBottoneTendina(p, rect(),
                              !isEnabled() ? FacciaTendina::Disabilitata
                              : premuto_   ? FacciaTendina::Premuta
                                           : FacciaTendina::Normale);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        premuto_ = true;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !premuto_) return;
        premuto_ = false;
        update();
        if (rect().contains(e->position().toPoint())) clic_();
    }

private:
    std::function<void()> clic_;
    bool premuto_ = false;
};

// The panel's outline, drawn over the list's outer pixels so that the rows keep their full
// height.
class BordoPannello : public QWidget {
public:
    BordoPannello(QWidget* parent, const QColor* colore) : QWidget(parent), colore_(colore) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(*colore_);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    const QColor* colore_;
};

QString TestoCampo(const db::Value& v) {
    return QString::fromStdString(v.ToText());
}

// How many characters of a description the typed text covers, compared as the list compares
// them: "ARQUA " covers the six of "ARQUÀ " in "ARQUÀ PETRARCA". A mark that follows the
// covered letters belongs to them.
int Coperti(const QString& descrizione, const QString& digitato) {
    const QString cercato = DBCombo::Piega(digitato);
    int coperti = -1;
    for (int k = 0; k <= descrizione.size(); ++k) {
        const QString parte = DBCombo::Piega(descrizione.left(k));
        if (parte == cercato)
            coperti = k;
        else if (parte.size() > cercato.size())
            break;
    }
    return coperti >= 0 ? coperti : static_cast<int>(std::min(digitato.size(), descrizione.size()));
}

bool Inizia(const QString& testo, const QString& prefisso) {
    return testo.startsWith(prefisso, Qt::CaseInsensitive);
}

}  // namespace

// Watches the application's events for the control while its list is open: a filter of its
// own, so that the control's own filter on its edit box sees each event once.
class OsservatoreDBCombo : public QObject {
public:
    explicit OsservatoreDBCombo(DBCombo* c) : QObject(c), c_(c) {}
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        c_->EventoApplicazione(oggetto, evento);
        return false;
    }

private:
    DBCombo* c_;
};

DBCombo::DBCombo(QWidget* parent)
    : QWidget(parent),
      testo_(new QLineEdit(this)),
      modello_(new QStringListModel(this)),
      osservatore_(new OsservatoreDBCombo(this)) {
    testo_->setObjectName(QStringLiteral("txt_Testo"));
    testo_->setFrame(false);
    testo_->installEventFilter(this);
    connect(testo_, &QLineEdit::textChanged, this, &DBCombo::TestoCambiato);
    ConsegnaTesto::Sorveglia();
    setFocusProxy(testo_);
    setFocusPolicy(Qt::StrongFocus);

    bottone_ = new BottoneDBCombo(this, [this] {
        if (!isEnabled()) return;
        if (ListaAperta()) {
            DropDown(0);
            testo_->setFocus(Qt::MouseFocusReason);
        } else {
            // The focus comes to the box first, so that another control's list closes and
            // typing goes on here while the list is open.
            testo_->setFocus(Qt::MouseFocusReason);
            DropDown(1);
        }
    });
    bottone_->setObjectName(QStringLiteral("Img_Calendario"));

    // The panel sits in the window, over the other controls, while it is open; until then it
    // waits inside the control, hidden.
    pannello_ = new QWidget(this);
    pannello_->setObjectName(QStringLiteral("pic_Combo"));
    pannello_->setFocusPolicy(Qt::NoFocus);
    pannello_->setAutoFillBackground(true);
    pannello_->hide();
    lista_ = new QListView(pannello_);
    lista_->setObjectName(QStringLiteral("vbalGrid1"));
    lista_->setFrameShape(QFrame::NoFrame);
    lista_->setFocusPolicy(Qt::NoFocus);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setUniformItemSizes(true);
    lista_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista_->setItemDelegate(new DelegatoRiga(lista_));
    lista_->setModel(modello_);
    lista_->setFont(Carattere(QStringLiteral("MS Sans Serif"), 8.25));
    connect(lista_, &QListView::clicked, this, [this](const QModelIndex& i) { Scegli(i.row()); });
    // The row under the mouse is highlighted, as Enter would pick it.
    lista_->setMouseTracking(true);
    connect(lista_, &QListView::entered, this,
            [this](const QModelIndex& i) { Evidenzia(i.row()); });
    auto* bordo = new BordoPannello(pannello_, &coloreBordo_);
    bordo->setObjectName(QStringLiteral("sh_Combo"));
    SetBackColorCalendario(coloreLista_);

    setFixedHeight(Px(kAltezzaTwips));
    setMinimumWidth(kLatoBottoneTendina + 2 * kMargine);
    SizeList();
}

DBCombo::~DBCombo() {
    qApp->removeEventFilter(osservatore_);
    delete pannello_.data();
}

QSize DBCombo::sizeHint() const {
    return QSize(Px(2115), Px(kAltezzaTwips));
}

QSize DBCombo::minimumSizeHint() const {
    return QSize(kLatoBottoneTendina + 2 * kMargine, Px(kAltezzaTwips));
}

// ------------------------------------------------------------------ settings

void DBCombo::SetBorderColor(const QColor& colore) {
    coloreBordo_ = colore;
    update();
    if (pannello_) pannello_->update();
}

void DBCombo::SetBackColorCalendario(const QColor& colore) {
    coloreLista_ = colore;
    if (!pannello_) return;
    QPalette pal = pannello_->palette();
    pal.setColor(QPalette::Window, colore);
    pal.setColor(QPalette::Base, colore);
    pannello_->setPalette(pal);
}

QString DBCombo::ToolTipText() const {
    return testo_->toolTip();
}

void DBCombo::SetToolTipText(const QString& testo) {
    testo_->setToolTip(testo);
    bottone_->setToolTip(testo);
}

// ------------------------------------------------------------------ rows

void DBCombo::StartUp(db::Connection& connessione, const QString& chiave,
                      const QString& descrizione, const QString& tabella) {
    SetDBKey(chiave);
    SetDBDesc(descrizione);
    SetDBTable(tabella);
    StartUp(connessione);
}

void DBCombo::StartUp(db::Connection& connessione) {
    if (!connessione.IsOpen() || dbTable_.isEmpty() || dbDesc_.isEmpty()) return;
    const std::string sql =
        IstruzioneElenco(DBKey().toStdString(), dbDesc_.toStdString(), dbTable_.toStdString());
    db::Rows lette = connessione.Query(sql);
    std::vector<Riga> righe;
    righe.reserve(lette.rows.size());
    for (const auto& r : lette.rows) {
        if (r.size() < 2) continue;
        const QString descrizione = TestoCampo(r[1]);
        righe.push_back({TestoCampo(r[0]), descrizione, Piega(descrizione)});
    }
    righe_ = std::move(righe);
    // The panel grows wider than the control when a description would not fit in it.
    const QFontMetrics misura(lista_->font());
    larghezzaTesti_ = 0;
    maiuscole_ = !righe_.empty();
    for (const Riga& r : righe_) {
        larghezzaTesti_ = std::max(larghezzaTesti_, misura.horizontalAdvance(r.descrizione));
        maiuscole_ = maiuscole_ && r.descrizione == r.descrizione.toUpper();
    }
    avviato_ = true;
    filterText_.clear();
    firstMatch_ = -1;
    uniqueMatch_ = false;
    vistaCostruita_ = false;
    FillList();
}

QString DBCombo::TestoRiga(int riga) const {
    if (riga < 0 || riga >= RigheLista()) return {};
    return righe_[static_cast<size_t>(vista_[static_cast<size_t>(riga)])].descrizione;
}

QString DBCombo::Key() const {
    if (progettazione_ || testo_->text().trimmed().isEmpty() || selezionata_ < 0 ||
        selezionata_ >= RigheLista())
        return {};
    return righe_[static_cast<size_t>(vista_[static_cast<size_t>(selezionata_)])].chiave;
}

void DBCombo::SetKey(const QString& chiave) {
    if (!avviato_ || progettazione_) return;
    auto trovata = std::find_if(righe_.begin(), righe_.end(),
                                [&](const Riga& r) { return Inizia(r.chiave, chiave); });
    if (trovata == righe_.end()) return;
    const int sorgente = static_cast<int>(trovata - righe_.begin());
    // A Backspace the operator pressed earlier has nothing to do with this write.
    backspacePressed_ = false;
    TypeAhead(true, trovata->descrizione);
    // Among rows of one description, the row of this key stays selected, so that Key reads
    // back what was written.
    SelezionaSorgente(sorgente);
}

QString DBCombo::text() const {
    return testo_->text();
}

QString DBCombo::Piega(const QString& testo) {
    const QString scomposto = testo.normalized(QString::NormalizationForm_KD);
    QString senzaSegni;
    senzaSegni.reserve(scomposto.size());
    for (QChar c : scomposto)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing &&
            c.category() != QChar::Mark_SpacingCombining)
            senzaSegni.append(c);
    return senzaSegni.toCaseFolded();
}

std::string DBCombo::MessaggioNonTrovato() const {
    return TestoInLingua(testoNonTrovato_, {testo_->text().trimmed().toStdString()});
}

bool DBCombo::Verifica() {
    if (!senzaRiga_) return true;
    Interaction().Message(MessaggioNonTrovato(), kIconaAttenzione,
                          TestoInLingua(kTestoNonTrovatoTitolo));
    if (testo_->isVisible() && testo_->isEnabled()) {
        // Back to the box, in its window brought to the front again if the message left
        // another one there.
        if (!testo_->window()->isActiveWindow()) testo_->window()->activateWindow();
        testo_->setFocus(Qt::OtherFocusReason);
    }
    testo_->selectAll();
    return false;
}

void DBCombo::SegnaSenzaRiga(bool senza) {
    if (senza == senzaRiga_) return;
    senzaRiga_ = senza;
    // Red text: what is typed is no choice of the list. A disabled box keeps its grey.
    QPalette pal = testo_->palette();
    for (auto gruppo : {QPalette::Active, QPalette::Inactive})
        pal.setColor(gruppo, QPalette::Text,
                     senza ? QColor(Qt::red) : palette().color(gruppo, QPalette::Text));
    testo_->setPalette(pal);
}

void DBCombo::setText(const QString& testo) {
    backspacePressed_ = false;
    scriveProgramma_ = true;
    testo_->setText(testo);
    scriveProgramma_ = false;
    // A text the program writes is a stored value (an office's district, an older name of a
    // municipality): it stays as it is even when no row holds it, and is not cleared as a
    // slip of the keyboard would be, so that saving the record again keeps it.
    SegnaSenzaRiga(false);
}

// ------------------------------------------------------------------ the type-ahead step

void DBCombo::TestoCambiato() {
    if (updating_) return;
    if (!progettazione_) TypeAhead(false, QString());
    emit Change();
}

QString DBCombo::MatchPrefix(const QString& s) {
    if (!avviato_) return {};
    const QString piegato = Piega(s);
    int n = 0, primo = -1;
    for (size_t i = 0; i < righe_.size() && n < 2; ++i) {
        if (s.isEmpty() || righe_[i].piegata.startsWith(piegato)) {
            if (n == 0) primo = static_cast<int>(i);
            ++n;
        }
    }
    if (n == 1) {
        firstMatch_ = primo;
        uniqueMatch_ = true;
        return s;
    }
    firstMatch_ = (n == 0 || s.isEmpty()) ? -1 : primo;
    uniqueMatch_ = false;
    return firstMatch_ < 0 ? QString() : s;
}

int DBCombo::FillList() {
    if (dbDesc_.isEmpty() || !avviato_) return -1;
    // The list holds the matching rows while several match; every row while nothing is
    // typed, after a text that matched nothing, and once the text names one row.
    const QString effettivo = (!filterText_.isEmpty() && !uniqueMatch_) ? filterText_ : QString();
    const QString piegato = Piega(effettivo);
    if (!vistaCostruita_ || piegato != Piega(filtroVista_)) {
        vista_.clear();
        QStringList descrizioni;
        for (size_t i = 0; i < righe_.size(); ++i) {
            if (effettivo.isEmpty() || righe_[i].piegata.startsWith(piegato)) {
                vista_.push_back(static_cast<int>(i));
                descrizioni << righe_[i].descrizione;
            }
        }
        modello_->setStringList(descrizioni);
        filtroVista_ = effettivo;
        vistaCostruita_ = true;
        selezionata_ = -1;
    }
    const int riga = firstMatch_ < 0 ? -1 : FindRow(firstMatch_);
    SizeList();
    return riga;
}

int DBCombo::FindRow(int rigaSorgente) const {
    auto it = std::find(vista_.begin(), vista_.end(), rigaSorgente);
    return it == vista_.end() ? 0 : static_cast<int>(it - vista_.begin()) + 1;
}

void DBCombo::TypeAhead(bool dato, const QString& valore) {
    if (backspacePressed_) {
        backspacePressed_ = false;
        const QString t = testo_->text();
        if (t.isEmpty()) {
            if (!filterText_.isEmpty()) {
                filterText_.clear();
                uniqueMatch_ = false;
                FillList();
            }
            Seleziona(-1);
            SegnaSenzaRiga(false);
            return;
        }
        // A Backspace that took away a selected completion also takes the last typed
        // character; elsewhere what is left is completed again.
        const bool completamento = !senzaRiga_ && Piega(t) == Piega(acceptedTyped_);
        TypeAhead(true, completamento ? t.left(t.size() - 1) : t);
        return;
    }
    if (updating_) return;
    typed_ = dato ? valore : testo_->text();
    filterText_ = MatchPrefix(typed_);
    const int riga = FillList();

    updating_ = true;
    if (riga >= 1) {
        Seleziona(riga - 1);
        testo_->setText(TestoRiga(riga - 1));
        SegnaSenzaRiga(false);
    } else {
        Seleziona(-1);
        // Nothing begins with the typed text: it stays as typed, marked as no choice, and
        // no other row takes its place. Written as the list writes its names, so that the
        // letters typed after the last match do not differ from those before.
        if (avviato_ && !typed_.trimmed().isEmpty()) {
            const QString scritto = maiuscole_ && !scriveProgramma_ ? typed_.toUpper() : typed_;
            if (testo_->text() != scritto) {
                const int cursore = testo_->cursorPosition();
                const bool allaFine = cursore == testo_->text().size();
                testo_->setText(scritto);
                if (!allaFine) testo_->setCursorPosition(std::min<int>(cursore, scritto.size()));
            }
            typed_ = scritto;
            SegnaSenzaRiga(true);
        } else {
            testo_->setText(QString());
            SegnaSenzaRiga(false);
        }
    }
    shown_ = testo_->text();
    acceptedTyped_ = typed_;
    if (riga >= 1) {
        // The typed part shows the row's own letters; the completion behind it is selected
        // with the caret at the end of the typed part, so the next key replaces it.
        const int cursore = Coperti(shown_, typed_);
        if (shown_.size() > cursore)
            testo_->setSelection(static_cast<int>(shown_.size()),
                                 cursore - static_cast<int>(shown_.size()));
        else
            testo_->setCursorPosition(cursore);
    }
    updating_ = false;
}

// ------------------------------------------------------------------ the list

void DBCombo::SizeList() {
    const int n = std::clamp(RigheLista(), 1, kRigheMassime);
    if (!pannello_) return;
    int larghezza = larghezzaTesti_ + 8;
    if (RigheLista() > kRigheMassime)
        larghezza += lista_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lista_);
    pannello_->resize(std::max(width(), larghezza), n * AltezzaRiga());
    const QRect r = pannello_->rect();
    lista_->setGeometry(r);
    for (QWidget* figlio : pannello_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (figlio != lista_) {
            figlio->setGeometry(r);
            figlio->raise();
        }
    // A list opened above the control keeps its foot on the control when its height changes.
    PlaceList();
}

int DBCombo::AltezzaListaTwips() const {
    return pannello_ ? pannello_->height() * kTwipsPerPixel : 0;
}

void DBCombo::Seleziona(int riga) {
    selezionata_ = (riga >= 0 && riga < RigheLista()) ? riga : -1;
    Evidenzia(selezionata_);
}

void DBCombo::SelezionaSorgente(int rigaSorgente) {
    const int riga = FindRow(rigaSorgente) - 1;
    if (riga >= 0 && TestoRiga(riga) == testo_->text()) Seleziona(riga);
}

void DBCombo::Evidenzia(int riga) {
    QItemSelectionModel* sel = lista_->selectionModel();
    if (riga < 0 || riga >= RigheLista()) {
        sel->clear();
        return;
    }
    const QModelIndex i = modello_->index(riga);
    sel->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    lista_->scrollTo(i);
}

void DBCombo::Scegli(int riga) {
    if (updating_ || riga < 0 || riga >= RigheLista()) return;
    const int sorgente = vista_[static_cast<size_t>(riga)];
    backspacePressed_ = false;
    // Writing the text runs the completion and raises Change when the text changes.
    testo_->setText(righe_[static_cast<size_t>(sorgente)].descrizione);
    // The picked row stays selected, also among rows of one description.
    SelezionaSorgente(sorgente);
    DropDown(0);
    emit DblClick();
}

bool DBCombo::ListaAperta() const {
    return pannello_ && pannello_->isVisible();
}

void DBCombo::DropDown(int modo) {
    switch (modo) {
        case 0:
            HideList();
            break;
        case 1:
            ShowList();
            break;
        case 2:
            if (!FocusInside()) HideList();
            break;
        default:
            break;
    }
}

void DBCombo::ShowList() {
    if (!pannello_ || ListaAperta() || !isEnabled() || !isVisible()) return;
    // Over the window's other controls: the panel is a child of the window, not of the
    // control, so that it is not cut at the control's edge. In a working window that is the
    // main window, so the panel may reach beyond the working window's own area.
    QWidget* finestra = window();
    if (finestra != this && pannello_->parentWidget() != finestra) {
        pannello_->setParent(finestra);
        pannello_->setFont(font());
    }
    SizeList();
    pannello_->show();
    PlaceList();
    Evidenzia(selezionata_);
    // Clicks elsewhere, and moves of the windows that hold the control, reach the control
    // while the list is open.
    qApp->installEventFilter(osservatore_);
}

void DBCombo::HideList() {
    qApp->removeEventFilter(osservatore_);
    if (!ListaAperta()) return;
    pannello_->hide();
    // A row highlighted with the arrow keys but not picked is forgotten.
    Evidenzia(selezionata_);
}

void DBCombo::PlaceList() {
    if (!ListaAperta()) return;
    QWidget* contenitore = pannello_->parentWidget();
    if (contenitore == nullptr || contenitore == this) return;
    // Below the control, covering its last row of pixels; above it when the window has no
    // room below and has it above.
    const QPoint sotto = mapTo(contenitore, QPoint(0, height() - 1));
    const int h = pannello_->height();
    const int w = pannello_->width();
    int y = sotto.y();
    if (y + h > contenitore->height()) {
        const int sopra = mapTo(contenitore, QPoint(0, 0)).y() - h + 1;
        if (sopra >= 0) y = sopra;
    }
    // A panel wider than the control keeps inside the window, its left edge under the
    // control's whenever there is room.
    int x = sotto.x();
    if (w > width() && x + w > contenitore->width()) x = std::max(0, contenitore->width() - w);
    pannello_->move(x, y);
    pannello_->raise();
}

bool DBCombo::FocusInside() const {
    const QWidget* f = QApplication::focusWidget();
    if (f == nullptr) return false;
    return f == this || isAncestorOf(f) || (pannello_ && pannello_->isAncestorOf(f));
}

// ------------------------------------------------------------------ events

bool DBCombo::FiltroTastiera(QKeyEvent* e) {
    backspacePressed_ = false;
    const int k = e->key();
    const bool alt = e->modifiers() & Qt::AltModifier;
    // The double quote cannot be typed.
    if (e->text() == QStringLiteral("\"")) return true;
    if (k == Qt::Key_Backspace) {
        backspacePressed_ = true;
        return false;
    }
    if (k == Qt::Key_F4 || (alt && (k == Qt::Key_Down || k == Qt::Key_Up))) {
        DropDown(ListaAperta() || k == Qt::Key_Up ? 0 : 1);
        return true;
    }
    if (!ListaAperta()) {
        if (k == Qt::Key_Down && e->modifiers() == Qt::NoModifier) {
            DropDown(1);
            return true;
        }
        // Enter and Escape go on to the window (its default and cancel buttons); a name that
        // begins no row stops Enter before it reaches a button.
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !Consegna()) return true;
        return false;
    }
    // With the list open the arrow keys move through it, Enter picks, Escape closes.
    const QModelIndex corrente = lista_->selectionModel()->currentIndex();
    const int attuale =
        corrente.isValid() && lista_->selectionModel()->isSelected(corrente) ? corrente.row() : -1;
    const int ultima = RigheLista() - 1;
    switch (k) {
        case Qt::Key_Down:
            Evidenzia(std::min(attuale + 1, ultima));
            return true;
        case Qt::Key_Up:
            Evidenzia(attuale < 0 ? 0 : std::max(attuale - 1, 0));
            return true;
        case Qt::Key_PageDown:
            Evidenzia(std::min(std::max(attuale, 0) + kRigheMassime - 1, ultima));
            return true;
        case Qt::Key_PageUp:
            Evidenzia(std::max(attuale - (kRigheMassime - 1), 0));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (attuale >= 0)
                Scegli(attuale);
            else
                DropDown(0);
            return true;
        case Qt::Key_Escape:
            DropDown(0);
            return true;
        default:
            return false;
    }
}

bool DBCombo::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == testo_) {
        switch (evento->type()) {
            case QEvent::KeyPress:
                return FiltroTastiera(static_cast<QKeyEvent*>(evento));
            case QEvent::ShortcutOverride: {
                // Escape and Enter belong to the open list, not to the window's shortcuts.
                auto* k = static_cast<QKeyEvent*>(evento);
                if (ListaAperta() && (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return ||
                                      k->key() == Qt::Key_Enter)) {
                    evento->accept();
                    return true;
                }
                break;
            }
            case QEvent::FocusOut: {
                const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
                if (motivo == Qt::PopupFocusReason) {
                    DropDown(0);
                    break;
                }
                DropDown(2);
                // Leaving for another control (not for another window coming forward): a
                // text that begins no row is refused, and the focus comes back to it once the
                // operator has been told.
                if (motivo != Qt::ActiveWindowFocusReason && !FocusInside() && senzaRiga_)
                    ConsegnaTesto::Rifiuta(testo_, MessaggioNonTrovato(),
                                           TestoInLingua(kTestoNonTrovatoTitolo), true);
                const bool versoAltro =
                    motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
                    motivo == Qt::MouseFocusReason || motivo == Qt::ShortcutFocusReason ||
                    motivo == Qt::OtherFocusReason;
                if (versoAltro && !FocusInside()) emit Validate();
                break;
            }
            default:
                break;
        }
    }
    return false;
}

void DBCombo::EventoApplicazione(QObject* oggetto, QEvent* evento) {
    // Only while the list is open: clicks elsewhere close it, and it stays under the control
    // when a window that holds the control moves.
    if (!ListaAperta() || !oggetto->isWidgetType()) return;
    auto* w = static_cast<QWidget*>(oggetto);
    switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
            if (w != this && !isAncestorOf(w) && w != pannello_ && !pannello_->isAncestorOf(w))
                DropDown(0);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (w == this || w->isAncestorOf(this)) PlaceList();
            break;
        case QEvent::WindowDeactivate:
            if (w == window()) DropDown(0);
            break;
        default:
            break;
    }
}

void DBCombo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool attivo = isEnabled();
    p.fillRect(rect(),
               palette().color(attivo ? QPalette::Active : QPalette::Disabled, QPalette::Base));
    p.setPen(attivo ? coloreBordo_ : palette().color(QPalette::Button));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DBCombo::resizeEvent(QResizeEvent*) {
    const int w = width(), h = height();
    const int lato = kLatoBottoneTendina;
    bottone_->setGeometry(w - kMargine - lato, (h - lato) / 2, lato, lato);
    // The edit box stops short of the button, so no text runs under it.
    testo_->setGeometry(kMargine, kMargine, std::max(0, w - 3 * kMargine - lato), h - 2 * kMargine);
    SizeList();
    PlaceList();
}

void DBCombo::changeEvent(QEvent* evento) {
    if (evento->type() == QEvent::EnabledChange) {
        if (!isEnabled()) DropDown(0);
        update();
    } else if (evento->type() == QEvent::FontChange && pannello_) {
        pannello_->setFont(font());
    }
    QWidget::changeEvent(evento);
}

void DBCombo::hideEvent(QHideEvent* evento) {
    DropDown(0);
    QWidget::hideEvent(evento);
}

}  // namespace ambrix
