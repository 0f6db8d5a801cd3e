// The consultant time sheet: its controls, entry points and the reading of
// its fields for the save. The procedures and handlers are in
// frmmandatoattivita_azioni.cpp.
#include "timesheets/frmmandatoattivita.h"

#include "backoffice/mandaticonsulenti.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/session.h"
#include "db/recordqueries.h"
#include "forms/fieldwidgets.h"
#include "lists/combos.h"
#include "lists/lookups.h"
#include "lists/recordlists.h"
#include "lists/riempimento.h"
#include "platform/busycursor.h"
#include "timesheets/timesheetsupport.h"
#include "timesheets/timesheetwidgets.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;
using namespace timesheets;
using mandatoattivita::CampiMandato;

namespace {

// One name used both to tell the failure to read the project list and as the mark kept in
// m_progettiNonLetti, so the message and the mark always name the same item.
const QString kElencoProgetti = u"l'elenco dei progetti"_s;

} // namespace

// The size matches the layout built below: 13950 wide is the command column's left edge at 12900
// plus its 1050 width, and 7530 high is the height of both the data panel and the column.
frmMandatoAttivita::frmMandatoAttivita(QWidget* parent)
    : DialogFrame(u"frmMandatoAttivita"_s, u"RAPPORTO CONSULENTE"_s, {13950, 7530}, parent) {
    creaControlli();
    collegaEventi();
}

// Every group is a pane holding a caption at (60, 45) and its field at (60, 285), in twips. The
// groups lie in rows at y 60, 810, 1560, 2310, 4500 and 5280, left to right. Only panes used after
// creation are kept in members; the others are reached through g while they are built.
void frmMandatoAttivita::creaControlli() {

    // The data panel; its groups top to bottom.
    picMandatoAttivita = makePane(u"picMandatoAttivita"_s, this, twipsRect(0, 0, 12855, 7530));
    picMandatoAttivita->setAutoFillBackground(false);
    QWidget* p = picMandatoAttivita;

    // g is reused for each group whose pane needs no member of its own.
    QFrame* g = makePane(u"picOperatore"_s, p, twipsRect(60, 60, 3300, kAltezzaGruppo));
    makeLabel(u"lblOperatore"_s, u"Consulente"_s, g, 60, 45, buttonLabelFont());
    cmbOperatori = makeCombo(u"cmbOperatori"_s, g, 60, 285, 3180);

    g = makePane(u"picMandato"_s, p, twipsRect(3420, 60, 2160, kAltezzaGruppo));
    makeLabel(u"lblMandato"_s, u"N° Mandato"_s, g, 60, 45, buttonLabelFont());
    txtMandato = makeTextBox(u"txtMandato"_s, g, 60, 285, 1500);
    // x 1650 puts the search command just right of the number box, which runs from 60 to 1560.
    imgCercaMandatiOperatore = makeCommandImage(u"imgCercaMandatiOperatore"_s, g, 1650, 250,
                                                commandIcon(QStyle::SP_FileDialogContentsView));

    g = makePane(u"picDataMandato"_s, p, twipsRect(5640, 60, 1500, kAltezzaGruppo));
    makeLabel(u"lblDataMandato"_s, u"Data Intervento"_s, g, 60, 45, buttonLabelFont());
    txtDataMandato = makeTextBox(u"txtDataMandato"_s, g, 60, 285, 1380);

    g = makePane(u"picCausale"_s, p, twipsRect(7200, 60, 2400, kAltezzaGruppo));
    makeLabel(u"lblCausale"_s, u"Causale"_s, g, 60, 45, buttonLabelFont());
    cmbCausale = makeCombo(u"cmbCausale"_s, g, 60, 285, 2280);

    g = makePane(u"picDataFatturazione"_s, p, twipsRect(9660, 60, 1800, kAltezzaGruppo));
    makeLabel(u"lblDataFatturazioneTitolo"_s, u"Data Fatturazione"_s, g, 60, 45, buttonLabelFont());
    // A boxed label rather than a text box, so the billing date can be shown but never typed. It
    // is filled by leggiDataFatturazioneFinestra or dataFatturazionePerSalvare, and an empty text
    // means no date has been read yet.
    lblDataFatturazione = new QLabel(g);
    lblDataFatturazione->setObjectName(u"lblDataFatturazione"_s);
    lblDataFatturazione->setFont(textBoxFont());
    lblDataFatturazione->setFrameShape(QFrame::Box);
    lblDataFatturazione->setAlignment(Qt::AlignCenter);
    lblDataFatturazione->setGeometry(twipsRect(60, 285, 1680, kAltezzaCampo));

    g = makePane(u"picProgetto"_s, p, twipsRect(60, 810, 8955, kAltezzaGruppo));
    makeLabel(u"lblProgetto"_s, u"Archivio Progetti"_s, g, 60, 45, buttonLabelFont());
    cmbProgetti = makeCombo(u"cmbProgetti"_s, g, 60, 285, 8355);
    imgCercaProgetto =
        makeCommandImage(u"imgCercaProgetto"_s, g, 8505, 250, commandIcon(QStyle::SP_FileDialogContentsView));

    g = makePane(u"picLumo03"_s, p, twipsRect(9075, 810, 1500, kAltezzaGruppo));
    makeLabel(u"lblIdLumo03"_s, u"N° ODL"_s, g, 60, 45, buttonLabelFont());
    txtIdLumo03 = makeTextBox(u"txtIdLumo03"_s, g, 60, 285, 1380);

    picAttivita = makePane(u"picAttivita"_s, p, twipsRect(10635, 810, 2160, kAltezzaGruppo));
    makeLabel(u"lblIdattivita"_s, u"N° Attività"_s, picAttivita, 60, 45, buttonLabelFont());
    txtIdattivita = makeTextBox(u"txtIdattivita"_s, picAttivita, 60, 285, 1500);
    // The activity number is locked against typing. In this file it is set only by code, such as
    // the entry points' setText.
    txtIdattivita->setEnabled(false);
    imgCercaAttivitaProgetto = makeCommandImage(u"imgCercaAttivitaProgetto"_s, picAttivita, 1650, 250,
                                                commandIcon(QStyle::SP_FileDialogContentsView));

    // Hours, call-out fee and travel: each section shows only where the
    // back office allows it.
    picOreContrattoCons = makePane(u"picOreContrattoCons"_s, p, twipsRect(60, 1560, 2100, kAltezzaGruppo));
    lblOreContratto = makeLabel(u"lblOreContratto"_s, u"Ore su Contratto"_s, picOreContrattoCons, 60, 45,
                                buttonLabelFont());
    txtOreContratto = makeTextBox(u"txtOreContratto"_s, picOreContrattoCons, 60, 285, 900);

    picOreExtraContrattoCons =
        makePane(u"picOreExtraContrattoCons"_s, p, twipsRect(2220, 1560, 2100, kAltezzaGruppo));
    lblOreExtraContratto = makeLabel(u"lblOreExtraContratto"_s, u"Ore Extra Contratto"_s,
                                     picOreExtraContrattoCons, 60, 45, buttonLabelFont());
    txtOreExtraContratto = makeTextBox(u"txtOreExtraContratto"_s, picOreExtraContrattoCons, 60, 285, 900);

    picOrePerseCons = makePane(u"picOrePerseCons"_s, p, twipsRect(4380, 1560, 2700, kAltezzaGruppo));
    lblOrePerse =
        makeLabel(u"lblOrePerse"_s, u"Ore Perse o in Garanzia"_s, picOrePerseCons, 60, 45, buttonLabelFont());
    txtOrePerse = makeTextBox(u"txtOrePerse"_s, picOrePerseCons, 60, 285, 900);
    // The hh:mm hint is created hidden, and nothing in this file shows it.
    lblCronoHL = makeLabel(u"lblCronoHL"_s, u"(hh:mm)"_s, picOrePerseCons, 1050, 330, buttonLabelFont());
    lblCronoHL->hide();

    picDirittoChiamata = makePane(u"picDirittoChiamata"_s, p, twipsRect(7140, 1560, 1500, kAltezzaGruppo));
    makeLabel(u"lblDirittoChiamata"_s, u"Diritto Chiamata"_s, picDirittoChiamata, 60, 45, buttonLabelFont());
    cmbDirittoChiamata = makeCombo(u"cmbDirittoChiamata"_s, picDirittoChiamata, 60, 285, 900);
    // The S/N items are added and no item is chosen. While the index is -1, campi() reads an empty
    // flag rather than the first item's "S".
    cmbDirittoChiamata->addItems({u"S"_s, u"N"_s});
    cmbDirittoChiamata->setCurrentIndex(-1);

    picTrasfertaCons = makePane(u"picTrasfertaCons"_s, p, twipsRect(8700, 1560, 1500, kAltezzaGruppo));
    makeLabel(u"lblTrasferta"_s, u"Trasferta"_s, picTrasfertaCons, 60, 45, buttonLabelFont());
    cmbFlagTrasferta = makeCombo(u"cmbFlagTrasferta"_s, picTrasfertaCons, 60, 285, 900);
    cmbFlagTrasferta->addItems({u"S"_s, u"N"_s});
    cmbFlagTrasferta->setCurrentIndex(-1);

    g = makePane(u"picDescrizione"_s, p, twipsRect(60, 2310, 6300, 2100));
    makeLabel(u"lblDescrizione"_s, u"Descrizione per Fatturazione"_s, g, 60, 45, buttonLabelFont());
    txtDescrizione = makeMultiLineBox(u"txtDescrizione"_s, g, twipsRect(60, 285, 6180, 1740));
    // Tab moves to the next field instead of being typed into the text. The same holds for the
    // note box below.
    txtDescrizione->setTabChangesFocus(true);

    g = makePane(u"picNote"_s, p, twipsRect(6420, 2310, 6375, 2100));
    makeLabel(u"lblNote"_s, u"Annotazioni Intervento"_s, g, 60, 45, buttonLabelFont());
    txtNote = makeMultiLineBox(u"txtNote"_s, g, twipsRect(60, 285, 5700, 1740));
    txtNote->setTabChangesFocus(true);
    // x 5865 puts the expand command just right of the note box, which ends at 60 + 5700 = 5760.
    imgEspandiNotaMandato = makeCommandImage(u"imgEspandiNotaMandato"_s, g, 5865, 285,
                                             commandIcon(QStyle::SP_FileDialogDetailedView));

    // Travel.
    g = makePane(u"picPartenza"_s, p, twipsRect(60, 4500, 4200, kAltezzaGruppo));
    makeLabel(u"lblPartenza"_s, u"Partenza"_s, g, 60, 45, buttonLabelFont());
    cmbPartenze = makeCombo(u"cmbPartenze"_s, g, 60, 285, 4080);

    g = makePane(u"picMezzo"_s, p, twipsRect(4320, 4500, 2940, kAltezzaGruppo));
    makeLabel(u"lblMezzo"_s, u"Mezzo"_s, g, 60, 45, buttonLabelFont());
    txtMezzo = makeTextBox(u"txtMezzo"_s, g, 60, 285, 2820);

    g = makePane(u"picKMIniziali"_s, p, twipsRect(7320, 4500, 1800, kAltezzaGruppo));
    makeLabel(u"lblKMIniziali"_s, u"KM. Iniziali"_s, g, 60, 45, buttonLabelFont());
    txtKMIniziali = makeTextBox(u"txtKMIniziali"_s, g, 60, 285, 1680);

    g = makePane(u"picKMFinali"_s, p, twipsRect(9180, 4500, 1800, kAltezzaGruppo));
    makeLabel(u"lblKMFinali"_s, u"KM. Finali"_s, g, 60, 45, buttonLabelFont());
    txtKMFinali = makeTextBox(u"txtKMFinali"_s, g, 60, 285, 1680);

    g = makePane(u"picKMPercorsi"_s, p, twipsRect(11040, 4500, 1755, kAltezzaGruppo));
    makeLabel(u"lblKMPercorsi"_s, u"KM. Percorsi"_s, g, 60, 45, buttonLabelFont());
    txtKMPercorsi = makeTextBox(u"txtKMPercorsi"_s, g, 60, 285, 1635);
    // Distance travelled is locked: it is shown, never typed.
    txtKMPercorsi->setEnabled(false);

    // The activity band: its state, closing date and the hours booked so far.
    picConsuntivoAttivita = makePane(u"picConsuntivoAttivita"_s, p, twipsRect(60, 5280, 12735, 1560));
    QPalette band = picConsuntivoAttivita->palette();
    band.setColor(QPalette::Window, kBandColour);
    picConsuntivoAttivita->setPalette(band);
    makeLabel(u"lblConsuntivoAttivita"_s, u"Consuntivo Attività"_s, picConsuntivoAttivita, 120, 45,
              titleLabelFont());

    picStatoAttivita =
        makePane(u"picStatoAttivita"_s, picConsuntivoAttivita, twipsRect(120, 420, 2400, kAltezzaGruppo));
    makeLabel(u"lblStatoAttivita"_s, u"Stato Attività"_s, picStatoAttivita, 60, 45, buttonLabelFont());
    cmbStatoAttivita = makeCombo(u"cmbStatoAttivita"_s, picStatoAttivita, 60, 285, 2280);
    // Each item starts with the state code. scegliStato picks the item by that code through
    // getIndiceStatoAttivita.
    cmbStatoAttivita->addItems({u"A Aperto"_s, u"C Chiuso"_s});
    cmbStatoAttivita->setCurrentIndex(-1);

    picDataChiusuraAttivita = makePane(u"picDataChiusuraAttivita"_s, picConsuntivoAttivita,
                                       twipsRect(2580, 420, 1500, kAltezzaGruppo));
    makeLabel(u"lblDataChiusuraAttivita"_s, u"Data Chiusura"_s, picDataChiusuraAttivita, 60, 45,
              buttonLabelFont());
    txtDataChiusuraAttivita =
        makeTextBox(u"txtDataChiusuraAttivita"_s, picDataChiusuraAttivita, 60, 285, 1380);
    // The closing-date group is created hidden. Its box is still read by campi(), and the silent
    // activity booking sets it while it stays hidden.
    picDataChiusuraAttivita->hide();

    // Builds one total group from the box name. nome.mid(3) drops the "txt" prefix, so
    // "txtTotaleOrePerse" gives pane "picTotaleOrePerse" and label "lblTotaleOrePerse", while the
    // box keeps the full name. The created label and box are written back through the reference
    // parameters into the members passed in.
    auto totale = [&](const QString& nome, const QString& testo, int x, QLabel*& label, QLineEdit*& box) {
        QFrame* t =
            makePane(u"pic"_s + nome.mid(3), picConsuntivoAttivita, twipsRect(x, 420, 2760, kAltezzaGruppo));
        label = makeLabel(u"lbl"_s + nome.mid(3), testo, t, 60, 45, buttonLabelFont());
        box = makeTextBox(nome, t, 60, 285, 1200);
        box->setEnabled(false);
    };
    // The three totals sit 2820 apart (4200, 7020, 9840): each pane is 2760 wide, with a 60 gap
    // between them.
    totale(u"txtTotaleOreSuContratto"_s, u"Totale Ore su Contratto"_s, 4200, lblTotaleOreSuContratto,
           txtTotaleOreSuContratto);
    totale(u"txtTotaleOreExtraContratto"_s, u"Totale Ore Extra Contratto"_s, 7020, lblTotaleOreExtraContratto,
           txtTotaleOreExtraContratto);
    totale(u"txtTotaleOrePerse"_s, u"Totale Ore Perse o Garanzia"_s, 9840, lblTotaleOrePerse,
           txtTotaleOrePerse);

    // The command column.
    picBottoniAttivita = makeButtonColumn(twipsRect(12900, 0, 1050, 7530), u"picBottoniAttivita"_s);
    imgEsci = addCaptionedCommand(u"imgEsci"_s, 330, 120, QStyle::SP_DialogCloseButton, u"Esci"_s);
    imgNuovoMandato =
        addCaptionedCommand(u"imgNuovoMandato"_s, 330, 1080, QStyle::SP_FileIcon, u"Nuovo Mandato"_s);
    imgAggiornaMandato = addCaptionedCommand(u"imgAggiornaMandato"_s, 330, 2160, QStyle::SP_DialogSaveButton,
                                             u"Aggiorna Mandato"_s);
    imgCancellaMandato =
        addCaptionedCommand(u"imgCancellaMandato"_s, 330, 3240, QStyle::SP_TrashIcon, u"Cancella Mandato"_s);

    // The title pick list lies outside the window until it is wanted.
    lstTitoloAttivita =
        makeListBox(u"lstTitoloAttivita"_s, this, QRect(-width(), -height(), twips(4200), twips(1800)));

    // The bar takes the window's height and width as given to the constructor.
    makeShiftBar(7530, 13950);
    // picMandatoAttivita is the one pane handed to setShiftedPanes, with a third of its current
    // pixel width as the amount.
    setShiftedPanes({picMandatoAttivita}, picMandatoAttivita->width() / 3);
    setTopOn800x600(TopOn800x600::WorkArea);

    // What can be typed (and pasted) in each field.
    installKeyFilter(txtMandato, KeyRule::Numero);
    // Numbers are at most 10 characters. Only the entry and order numbers, kilometres and hours
    // also get Enter as Tab below.
    setTypedMaxLength(txtMandato, 10);
    installKeyFilter(txtIdLumo03, KeyRule::Numero);
    setTypedMaxLength(txtIdLumo03, 10);
    // The vehicle's length is read from the mandato_attivita.mezzo column, so typed text cannot
    // exceed what the column holds.
    setTypedMaxLength(txtMezzo, lunghezzaCampo(u"mandato_attivita"_s, u"mezzo"_s));
    for (QLineEdit* data : {txtDataMandato, txtDataChiusuraAttivita}) {
        installKeyFilter(data, KeyRule::Data);
        setTypedMaxLength(data, 10);
    }
    for (QLineEdit* km : {txtKMIniziali, txtKMFinali}) {
        installKeyFilter(km, KeyRule::Numero);
        setTypedMaxLength(km, 15);
    }
    // Hours take digits and a separator, 5 characters at most, for example two digits, the
    // separator and two digits.
    for (QLineEdit* ore : {txtOreContratto, txtOreExtraContratto, txtOrePerse}) {
        installKeyFilter(ore, KeyRule::NumeroConSeparatore);
        setTypedMaxLength(ore, 5);
    }
    // Only single-line number boxes get Enter as Tab. Dates, the vehicle and the multi-line boxes
    // are left out of this list.
    for (QWidget* numero :
         std::initializer_list<QWidget*>{txtMandato, txtIdLumo03, txtKMIniziali, txtKMFinali, txtOreContratto,
                                         txtOreExtraContratto, txtOrePerse})
        installEnterAsTab(numero);
    installKeyFilter(txtMezzo, KeyRule::Maiuscolo);
    installKeyFilter(txtDescrizione, KeyRule::Pipe);
    // Only the description is capped at kMaxDescrizione; the notes get no typed length here.
    setTypedMaxLength(txtDescrizione, kMaxDescrizione);
    installKeyFilter(txtNote, KeyRule::Pipe);
    installTypeAhead(cmbOperatori);
    installTypeAhead(cmbProgetti);
    installClearOnDelete(cmbPartenze);
}

// --- Entry points ---

bool frmMandatoAttivita::preparazioneComune() {
    // The busy cursor lasts until the function returns. Operators, departures and causals are
    // loaded with no outcome checked here; only the project list goes through riempiOMostra, whose
    // false result becomes this function's result.
    BusyCursor busy;
    loadComboOperatori(cmbOperatori, gOperatoriAttivita);
    loadComboPartenze(cmbPartenze, gDitte);
    // The mark is cleared first, so a window reopened after a failed read forgets it once the list
    // is read.
    m_progettiNonLetti.azzera();
    const bool progetti = riempiOMostra(kElencoProgetti, [&] { loadComboProgetti(cmbProgetti, u"####"_s); });
    if (!progetti)
        m_progettiNonLetti.segna(kElencoProgetti);
    // Causals are loaded even when the project list failed.
    loadComboCausaliMandato(cmbCausale, u"####"_s);
    return progetti;
}

// imgEsci and the hidden title list are not in the list of locked controls, so the window can
// still be closed.
void frmMandatoAttivita::bloccaSenzaProgetti() {
    disabilitaCampiMandato();
    for (QWidget* w :
         std::initializer_list<QWidget*>{imgNuovoMandato, cmbOperatori, txtMandato, imgCercaAttivitaProgetto,
                                         cmbStatoAttivita, txtDataChiusuraAttivita})
        w->setEnabled(false);
}

void frmMandatoAttivita::leggiDataFatturazioneFinestra() {
    // Cleared first, so a failed read leaves the label empty rather than showing an earlier date.
    // That emptiness is what makes dataFatturazionePerSalvare try again.
    lblDataFatturazione->clear();
    try {
        lblDataFatturazione->setText(leggiDataFatturazione());
    } catch (const VelmaroError& e) {
        mostraLetturaFallita(u"la data di fatturazione"_s, e);
    }
}

bool frmMandatoAttivita::dataFatturazionePerSalvare() {
    // A date already shown is taken as read, so a save triggers no second query.
    if (!lblDataFatturazione->text().trimmed().isEmpty())
        return true;
    // Every save compares the entry's date with it: none is saved without it.
    try {
        lblDataFatturazione->setText(leggiDataFatturazione());
        return true;
    } catch (const VelmaroError& e) {
        mostraLetturaFallita(u"la data di fatturazione"_s, e);
        return false;
    }
}

void frmMandatoAttivita::mostraModale() {
    // exec blocks until the window closes, so every shown entry point returns only after the user
    // leaves.
    exec();
}

void frmMandatoAttivita::placeOnScreen() {
    DialogFrame::placeOnScreen();
    // Focus goes to the number only in EXT mode and only while the box is enabled.
    // executeInserimentoMandatoExt leaves txtMandato enabled, so it gets focus.
    // executeModificaMandatoExt locks it, so the default focus stays.
    if (m_modo == mandatoattivita::kModoExt && txtMandato->isEnabled())
        txtMandato->setFocus();
}

void frmMandatoAttivita::execute(const QString& parCodiceOperatore, const QString& parIdMandato) {
    eseguiProtetto([&] {
        const bool progetti = preparazioneComune();
        // The same flags are set by every shown entry point before anything is read.
        impostaTipiOre(u"N|N|N|N"_s, u"N|N"_s);
        step([&] { showShiftBarOn800x600(); });
        if (!progetti) {
            bloccaSenzaProgetti();
        } else {
            leggiDataFatturazioneFinestra();
            // The preset needs both inputs. For example, "0" or an empty number, or a blank
            // operator, leaves the box empty. Only the number's text and the operator are set
            // here; the entry is not loaded by this entry point.
            if (readNumber(parIdMandato) > 0 && !parCodiceOperatore.trimmed().isEmpty()) {
                txtMandato->setText(parIdMandato);
                scegliOperatore(parCodiceOperatore);
            }
        }
        // The mode is set before exec, so handlers running while the window is open see kModoMenu.
        m_modo = mandatoattivita::kModoMenu;
        mostraModale();
    });
}

void frmMandatoAttivita::executeInserimentoMandatoExt(const QString& parCodiceOperatore,
                                                      const QString& parIdProgetto,
                                                      const QString& parIdAttivita) {
    eseguiProtetto([&] {
        const bool progetti = preparazioneComune();
        impostaTipiOre(u"N|N|N|N"_s, u"N|N"_s);
        step([&] { showShiftBarOn800x600(); });
        // After the project-list failure the window still opens in EXT mode, locked. The return
        // skips every later step, including the billing date.
        if (!progetti) {
            bloccaSenzaProgetti();
            m_modo = mandatoattivita::kModoExt;
            mostraModale();
            return;
        }
        leggiDataFatturazioneFinestra();
        step([&] {
            resetCampiMandato();
            abilitaCampiMandato();
        });
        if (!parCodiceOperatore.trimmed().isEmpty())
            step([&] { scegliOperatore(parCodiceOperatore); });
        // This stays true when no activity was given, so the note is still looked up with the ids
        // as passed.
        bool attivitaLetta = true;
        if (!parIdProgetto.trimmed().isEmpty()) {
            step([&] {
                // The project is chosen by matching its numeric id against the combo's item data.
                cmbProgetti->setCurrentIndex(
                    getIndiceDaItemData(cmbProgetti, qint64(readNumber(parIdProgetto))));
                if (!parIdAttivita.trimmed().isEmpty()) {
                    txtIdattivita->setText(parIdAttivita);
                    attivitaLetta = caricaInfoAttivita();
                }
            });
        }
        // An activity already told as not read is not waited on again.
        if (attivitaLetta)
            step([&] { mostraNoteAttivitaOMostra(parIdProgetto, parIdAttivita, u"ALL"_s); });
        step([&] {
            // Already told when the activity's read failed: not asked twice.
            if (!m_tipiOreNonLetti.segnato())
                mostraTipiOre(parIdProgetto, parIdAttivita);
        });
        // A new entry has nothing to delete, so imgCancellaMandato is locked. txtMandato stays
        // enabled, so a number may still be typed; the order box is locked with the key fields.
        step([&] {
            for (QWidget* w : std::initializer_list<QWidget*>{
                     imgCancellaMandato, imgNuovoMandato, cmbOperatori, cmbProgetti, imgCercaMandatiOperatore,
                     imgCercaAttivitaProgetto, imgCercaProgetto, txtIdLumo03})
                w->setEnabled(false);
        });
        m_modo = mandatoattivita::kModoExt;
        mostraModale();
    });
}

void frmMandatoAttivita::executeModificaMandatoExt(const QString& parCodiceOperatore,
                                                   const QString& parIdMandato) {
    eseguiProtetto([&] {
        // Unlike the insert entry point, the entry's fields are locked before anything else and
        // are not unlocked here.
        const bool progetti = preparazioneComune();
        disabilitaCampiMandato();
        impostaTipiOre(u"N|N|N|N"_s, u"N|N"_s);
        step([&] { showShiftBarOn800x600(); });
        if (!progetti) {
            bloccaSenzaProgetti();
            m_modo = mandatoattivita::kModoExt;
            mostraModale();
            return;
        }
        leggiDataFatturazioneFinestra();
        // The entry is loaded only when a positive number and an operator are both given;
        // otherwise the window opens empty with its fields locked.
        if (readNumber(parIdMandato) > 0 && !parCodiceOperatore.trimmed().isEmpty()) {
            step([&] {
                txtMandato->setText(parIdMandato);
                scegliOperatore(parCodiceOperatore);
                // The text is converted to a whole number for the load. For example, "12" loads
                // entry 12.
                caricaMandato(wholeNumber(parIdMandato, Whole::HalfEvenOrOverflow));
            });
        }
        step([&] {
            // imgCancellaMandato and imgAggiornaMandato are not locked, so deleting or saving the
            // loaded entry are the commands left.
            for (QWidget* w : std::initializer_list<QWidget*>{
                     imgNuovoMandato, txtMandato, cmbOperatori, cmbProgetti, imgCercaMandatiOperatore,
                     imgCercaAttivitaProgetto, imgCercaProgetto, txtIdLumo03})
                w->setEnabled(false);
        });
        m_modo = mandatoattivita::kModoExt;
        mostraModale();
    });
}

// The activity's note (the activity of that kind, "ALL" for any) as the
// entry's description, when it has one.
void frmMandatoAttivita::mostraNoteAttivita(const QString& parIdProgetto, const QString& parIdAttivita,
                                            const QString& tipo) {
    // Both ids are converted to whole numbers, and tipo narrows the activity looked up.
    RecordSet rs = selectAttivita(wholeNumber(parIdProgetto, Whole::HalfEvenOrOverflow),
                                  wholeNumber(parIdAttivita, Whole::HalfEvenOrOverflow), tipo);
    // Only the first record is used. A null note leaves the description as it was, not cleared.
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        const Field note = rs.field(u"note"_s);
        if (!note.isNull())
            showLongText(txtDescrizione, note.toString().trimmed());
    }
    rs.close();
}

bool frmMandatoAttivita::mostraNoteAttivitaOMostra(const QString& parIdProgetto, const QString& parIdAttivita,
                                                   const QString& tipo) {
    try {
        mostraNoteAttivita(parIdProgetto, parIdAttivita, tipo);
        return true;
    } catch (const VelmaroError& e) {
        // Only a failed statement is turned into false. Every other VelmaroError is rethrown
        // unchanged by the bare throw.
        if (!e.istruzioneFallita())
            throw;
        // The description is left to be typed, never taken as none stored.
        mostraLetturaFallita(u"la descrizione dell'attività "_s + parIdProgetto.trimmed() + u"/"_s +
                                 parIdAttivita.trimmed(),
                             e);
        return false;
    }
}

// The start both silent bookings share: an empty entry for the operator on the
// project and activity, with the billing date.
bool frmMandatoAttivita::preparaPrenotazioneSilenziosa(const QString& parCodiceOperatore,
                                                       const QString& parIdProgetto,
                                                       const QString& parIdAttivita) {
    // preparazioneComune has already told the project-list failure, so nothing more is told here.
    if (!preparazioneComune())
        return false;
    resetCampiMandato();
    abilitaCampiMandato();
    if (!parCodiceOperatore.trimmed().isEmpty())
        scegliOperatore(parCodiceOperatore);
    // This stays true when no activity id is given, since then no activity read is attempted.
    bool letta = true;
    if (!parIdProgetto.trimmed().isEmpty()) {
        cmbProgetti->setCurrentIndex(getIndiceDaItemData(cmbProgetti, qint64(readNumber(parIdProgetto))));
        if (!parIdAttivita.trimmed().isEmpty()) {
            txtIdattivita->setText(parIdAttivita);
            letta = caricaInfoAttivita();
        }
    }
    // Read by the booking itself, which tells a date it could not read.
    lblDataFatturazione->clear();
    return letta;
}

mandatoattivita::EsitoMandato frmMandatoAttivita::executeInserimentoMandatoGesHLSilent(
    const QString& parCodiceOperatore, const QString& parIdProgetto, const QString& parIdAttivita,
    const QString& /*durataDecimalizzataHL*/, const QString& durataDisplayHL, const QString& dataMandato,
    const QString& stato, bool garanzia) {
    // Set before any read, so every read during the booking counts as silent. It is set on this
    // window and is not reset in this file.
    m_silenzioso = true;
    return eseguiSalvataggio(
        [&]() -> mandatoattivita::EsitoMandato {
            // Either failure returns an empty EsitoMandato, the same value eseguiSalvataggio is
            // given as its fallback. The note is looked up with tipo "H".
            if (!preparaPrenotazioneSilenziosa(parCodiceOperatore, parIdProgetto, parIdAttivita) ||
                !mostraNoteAttivitaOMostra(parIdProgetto, parIdAttivita, u"H"_s))
                return mandatoattivita::EsitoMandato{};
            txtDataMandato->setText(dataMandato);
            scegliStato(stato);
            (garanzia ? txtOrePerse : txtOreContratto)->setText(durataDisplayHL);
            m_modo = mandatoattivita::kModoExt;
            return eseguiSalvataggioHL();
        },
        mandatoattivita::EsitoMandato{});
}

bool frmMandatoAttivita::executeInserimentoMandatoGesATTSilent(const QString& parCodiceOperatore,
                                                               const QString& parIdProgetto,
                                                               const QString& parIdAttivita,
                                                               const QString& parDataMandato,
                                                               const QString& parNewStato) {
    // Stays false on every early return inside the lambda, so a booking that stopped before the
    // save reports false.
    bool salvato = false;
    m_silenzioso = true;
    eseguiSalvataggio([&] {
        if (!preparaPrenotazioneSilenziosa(parCodiceOperatore, parIdProgetto, parIdAttivita))
            return;
        txtDataMandato->setText(parDataMandato);
        // The closing date is the entry's date only for state "C". Any other state, for example
        // "A", clears a closing date left in the box.
        if (parNewStato == u"C"_s)
            txtDataChiusuraAttivita->setText(parDataMandato);
        else
            txtDataChiusuraAttivita->clear();
        bool descritta = true;
        // The note is looked up with tipo "A", inside step like the shown entry points' reads.
        step([&] { descritta = mostraNoteAttivitaOMostra(parIdProgetto, parIdAttivita, u"A"_s); });
        if (!descritta)
            return;
        scegliStato(parNewStato);
        // The entry only records the change of state: it carries no hours.
        txtOrePerse->setText(maschera(0, 2, 2));
        // The kModoExtAtt mode is set just before executeAggiornaMandato, which saves according to
        // the mode.
        m_modo = mandatoattivita::kModoExtAtt;
        salvato = executeAggiornaMandato();
    });
    return salvato;
}

// --- The fields as the save reads them ---

QString frmMandatoAttivita::codiceOperatoreScelto() const {
    // Index -1 (no choice) gives an empty code without touching the operator list.
    if (cmbOperatori->currentIndex() < 0)
        return QString();
    try {
        // The combo's item data is an index into gOperatoriAttivita. A VelmaroError from item()
        // gives an empty code, the same as no choice.
        return gOperatoriAttivita.item(cmbOperatori->currentData().toInt()).Codice;
    } catch (const VelmaroError&) {
        return QString();
    }
}

std::optional<qint64> frmMandatoAttivita::progettoScelto() const {
    // Item data is read only when a project is chosen, so index -1 gives nullopt rather than a
    // zero id.
    if (cmbProgetti->currentIndex() < 0)
        return std::nullopt;
    return cmbProgetti->currentData().toLongLong();
}

void frmMandatoAttivita::scegliOperatore(const QString& codice) {
    cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, codice));
}

void frmMandatoAttivita::scegliStato(const QString& stato) {
    const int index = getIndiceStatoAttivita(stato);
    // An index past the last item becomes -1. For example, index 2 with the two items "A Aperto"
    // and "C Chiuso" leaves no state chosen.
    cmbStatoAttivita->setCurrentIndex(index < cmbStatoAttivita->count() ? index : -1);
}

CampiMandato frmMandatoAttivita::campi() const {
    // A snapshot of the window for the save. Combos with nothing chosen give an empty string
    // instead of their current text.
    CampiMandato c;
    c.modo = m_modo;
    c.operatore = codiceOperatoreScelto();
    c.mandato = txtMandato->text();
    c.dataMandato = txtDataMandato->text();
    c.idProgetto = progettoScelto();
    c.idAttivita = txtIdattivita->text();
    c.idLumo03 = txtIdLumo03->text();
    auto scelta = [](const QComboBox* combo) {
        return combo->currentIndex() >= 0 ? combo->currentText() : QString();
    };
    c.causale = scelta(cmbCausale);
    c.oreContratto = txtOreContratto->text();
    c.oreExtraContratto = txtOreExtraContratto->text();
    c.orePerse = txtOrePerse->text();
    c.flagTrasferta = scelta(cmbFlagTrasferta);
    c.flagDirittoChiamata = scelta(cmbDirittoChiamata);
    // The first two departures are places; the others a company's code.
    const int partenza = cmbPartenze->currentIndex();
    // At index -1 neither branch runs, so c.partenza keeps its default value.
    if (partenza == 0 || partenza == 1) {
        c.partenza = cmbPartenze->currentText().trimmed();
    } else if (partenza > 1) {
        // A company the list cannot name stops the save: it is never saved
        // as no departure.
        c.partenza = gDitte.item(cmbPartenze->currentData().toInt()).codiceDitta;
    }
    c.mezzo = txtMezzo->text();
    c.kmIniziali = txtKMIniziali->text();
    c.kmFinali = txtKMFinali->text();
    c.note = longText(txtNote);
    c.descrizione = longText(txtDescrizione);
    c.statoAttivita = scelta(cmbStatoAttivita);
    c.dataChiusuraAttivita = txtDataChiusuraAttivita->text();
    c.dataFatturazione = lblDataFatturazione->text();
    // True only when a number was accepted and the typed number equals it, compared as doubles.
    // For example, accepted 1234 and typed "1234" gives true; typed "1235", or no accepted number,
    // gives false.
    c.nuovoAccettato = m_numeroAccettato && readNumber(c.mandato) == double(*m_numeroAccettato);
    return c;
}
