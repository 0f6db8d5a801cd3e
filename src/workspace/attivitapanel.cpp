// The activity panel's controls and where they stand (twips, as drawn), what
// its fields take from the keyboard and its handlers. What it does with an
// activity is in attivitapanel_azioni.cpp, the hot line's own part in
// attivitapanel_hotline.cpp.

#include "workspace/attivitapanel.h"

#include "forms/commandimage.h"
#include "forms/fieldwidgets.h"
#include "forms/frmcommon.h"
#include "lists/combos.h"
#include "workspace/frmattivita_p.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

using namespace workspace;

// The panel is a child of the frame and is destroyed with it. The order is needed: build creates
// every control, installFieldInput and connectHandlers use them, and the two list handlers run
// last, on lists still at index -1.
AttivitaPanel::AttivitaPanel(GenereAttivita genere, QFrame* frame, const Workspace& workspace)
    : QObject(frame), picCampi(frame), m_genere(genere), txtIdprogetto(workspace.txtIdprogetto),
      lstTitoloAttivita(workspace.lstTitoloAttivita), m_progettoNonLetto(workspace.progettoNonLetto) {
    build();
    installFieldInput();
    connectHandlers();
    // The fields that follow a list's choice start as its empty choice says.
    cmbExtraFatturazione_Click();
    cmbStato_Click();
}

// One set of controls, named and placed by the kind. The hot line adds the
// call's duration; its state can be chosen, while the consulting state comes
// from the time sheets.
void AttivitaPanel::build() {
    // Each control is made once for the kind. The pointers of the controls the kind lacks stay
    // nullptr, and installFieldInput, connectHandlers and campiAbilitabili test them before use.
    const bool hl = isHotLine();
    QFrame* p = picCampi;
    // Both kinds size the caption arrays for the whole workspace, so each kind fills only its own
    // slots and leaves the other kind's nullptr.
    lblFieldAttivita.resize(28);
    lblBottoniAttivita.resize(15);
    const int base = hl ? 14 : 0; // first caption of the panel
    auto caption = [&](int index, const QString& text, QWidget* parent, int x, int y) {
        lblFieldAttivita[base + index] =
            makeFieldCaption(QStringLiteral("lblFieldAttivita(%1)").arg(base + index), text, parent, x, y);
    };
    // A caller with a null hot-line name must skip the hot line before calling, as the command
    // loop below does.
    auto name = [hl](const char* consulenza, const char* hotLine) {
        return QString::fromLatin1(hl ? hotLine : consulenza);
    };
    // The same five types for both kinds.
    const QStringList tipi = {QStringLiteral("Consulenza"), QStringLiteral("Commerciale"),
                              QStringLiteral("Prova"), QStringLiteral("Sviluppo"), QStringLiteral("Tecnica")};

    // The first box is the activity's number: shown, never typed.
    caption(0, hl ? QStringLiteral("N° Hot Line") : QStringLiteral("N° Consulenze"), p, 120, 120);
    txtIdattivita = makeTextBox(name("txtIdattivita", "txtIdAttivitaHotLine"), p, 120, 360, 1215);
    txtIdattivita->setEnabled(false);
    imgCercaAttivitaProgetto =
        makeCommandImage(name("imgCercaAttivitaProgetto", "imgCercaAttivitaProgettoHotline"), p, 1395, 315,
                         commandIcon(QStyle::SP_FileDialogContentsView));
    // The same control, txtDataStato, holds the closing date on the hot line and the opening date
    // on consulting.
    caption(1, hl ? QStringLiteral("Data Chiusura") : QStringLiteral("Data Apertura"), p, 1920, 120);
    txtDataStato = makeTextBox(name("txtDataStato", "txtDataStatoHotLine"), p, 1920, 360, 1215);

    picDescrizioneAttivita = makePane(name("picDescrizioneAttivita", "picDescrizioneAttivitaHotLine"), p,
                                      twipsRect(3360, 120, 9225, 600));
    // The title's caption, box and arrow are children of their own pane, so they move and hide
    // together.
    caption(2, QStringLiteral("Titolo Attività"), picDescrizioneAttivita, 0, 0);
    txtDescrizioneAttivita = makeTextBox(name("txtDescrizioneAttivita", "txtDescrizioneAttivitaHotline"),
                                         picDescrizioneAttivita, 0, 240, 8775);
    imgSelectDescrizione =
        makeCommandImage(name("imgSelectDescrizione", "imgSelectDescrizioneHotLine"), picDescrizioneAttivita,
                         8820, 195, commandIcon(QStyle::SP_ArrowDown));

    caption(3, QStringLiteral("Descrizione Attività"), p, 120, 840);
    txtNote = makeMultiLineBox(name("txtNote", "txtNoteHotLine"), p, twipsRect(120, 1080, 8415, 1800));
    imgEspandiNotaAttivita = makeCommandImage(name("imgEspandiNotaAttivita", "imgEspandiNoteAttivitaHotLine"),
                                              p, 8595, 1080, commandIcon(QStyle::SP_FileDialogDetailedView));

    caption(4, QStringLiteral("Tipo Attività"), p, 9120, 840);
    cmbTipoAttivita = makeCombo(name("cmbTipoAttivita", "cmbTipoAttivitaHotLine"), p, 9120, 1080, 3465);
    cmbTipoAttivita->addItems(tipi);
    // The type, state and time-band lists all start with nothing chosen.
    cmbTipoAttivita->setCurrentIndex(-1);
    caption(5, QStringLiteral("Modalità Fatturazione"), p, 9120, 1440);
    cmbExtraFatturazione =
        makeCombo(name("cmbExtraFatturazione", "cmbExtraFatturazioneHotLine"), p, 9120, 1680, 3465);
    // The planned hours and the lump sum each sit in a pane with their caption, so hiding a pane
    // hides both.
    picOrePreviste =
        makePane(name("picOrePreviste", "picOrePrevisteHotLine"), p, twipsRect(9120, 2040, 1680, 600));
    caption(6, QStringLiteral("Ore Previste"), picOrePreviste, 0, 0);
    txtOrePreviste =
        makeTextBox(name("txtOrePreviste", "txtOrePrevisteHotLine"), picOrePreviste, 0, 240, 1215);
    picForfaitPrevisto = makePane(name("picForfaitPrevisto", "picForfaitPrevistoHotLine"), p,
                                  twipsRect(10905, 2040, 1680, 600));
    caption(7, QStringLiteral("Forfait Previsto"), picForfaitPrevisto, 0, 0);
    txtForfaitPrevisto = makeTextBox(name("txtForfaitPrevisto", "txtForfaitPrevistoHotLine"),
                                     picForfaitPrevisto, 0, 240, 1680);

    caption(8, QStringLiteral("Responsabile"), p, 120, 3000);
    cmbResponsabili = makeCombo(name("cmbResponsabili", "cmbResponsabiliHotLine"), p, 120, 3240, 3000);
    caption(9, QStringLiteral("Operatore"), p, 3240, 3000);
    cmbOperatori = makeCombo(name("cmbOperatori", "cmbOperatoriHotLine"), p, 3240, 3240, 3000);
    caption(10, QStringLiteral("Stato"), p, 6360, 3000);
    cmbStato = makeCombo(name("cmbStato", "cmbStatoHotLine"), p, 6360, 3240, 2175);
    cmbStato->addItems({QStringLiteral("A Aperto"), QStringLiteral("C Chiuso")});
    // cmbStato_Click, run at the end of the constructor, sees this index -1.
    cmbStato->setCurrentIndex(-1);
    // The consulting state comes from the time sheets: shown and saved, never chosen here.
    if (!hl)
        cmbStato->setEnabled(false);

    caption(11, QStringLiteral("Data Assegnazione"), p, 120, 3720);
    txtDataAssegnataAttivita =
        makeTextBox(name("txtDataAssegnataAttivita", "txtDataAssegnataHotLine"), p, 120, 3960, 1215);
    caption(12, QStringLiteral("Fascia Assegnata"), p, 1920, 3720);
    cmbFasciaAssegnataAttivita =
        makeCombo(name("cmbFasciaAssegnataAttivita", "cmbFasciaAssegnataHotLine"), p, 1920, 3960, 1800);
    cmbFasciaAssegnataAttivita->addItems({QStringLiteral("Mattino"), QStringLiteral("Pomeriggio")});
    cmbFasciaAssegnataAttivita->setCurrentIndex(-1);
    caption(13, QStringLiteral("Data Consegna"), p, 3840, 3720);
    txtDataConsegna = makeTextBox(name("txtDataConsegna", "txtDataConsegnaHotLine"), p, 3840, 3960, 1215);

    if (hl) {
        // The call's duration: the stopwatch, or the time typed.
        QFrame* crono = makePane(QStringLiteral("picCronoHL"), p, twipsRect(8700, 2760, 3885, 735));
        crono->setFrameShape(QFrame::Box);
        makeFieldCaption(QStringLiteral("lblDurataHL"), QStringLiteral("Durata:"), crono, 120, 90);
        // The label starts at the same 00:00:00 that the timer's tag is given below.
        lblCronoHL = new QLabel(QStringLiteral("00:00:00"), crono);
        lblCronoHL->setObjectName(QStringLiteral("lblCronoHL"));
        lblCronoHL->setFont(titleLabelFont());
        lblCronoHL->setGeometry(twipsRect(1080, 45, 1800, 300));
        txtCronoManuale = makeTextBox(QStringLiteral("txtCronoManuale"), crono, 120, 375, 855);
        makeFieldCaption(QStringLiteral("lblCronoManuale"), QStringLiteral("(hh:mm)"), crono, 1080, 420);
        // The time-entry date's caption and box sit on the panel below the stopwatch pane, not
        // inside it.
        makeFieldCaption(QStringLiteral("lblDataMandatinoHotline"),
                         QStringLiteral("Il mandatino verrà inserito in data"), p, 8700, 3600);
        txtDataMandatinoHotline = makeTextBox(QStringLiteral("txtDataMandatinoHotline"), p, 8700, 3840, 1215);
        // The stopwatch ticks once a second; until started, its tag holds 00:00:00 like the label.
        contaMinuti = new QTimer(this);
        contaMinuti->setObjectName(QStringLiteral("contaMinuti"));
        contaMinuti->setInterval(1000);
        setControlTag(contaMinuti, QStringLiteral("00:00:00"));
    }

    lstViewHeadConsuntivoAttivita =
        makeHoursList(name("lstViewHeadConsuntivoAttivita", "lstViewHeadConsuntivoHotLine"), p,
                      twipsRect(120, 4440, 5400, 285));
    lstConsuntivoAttivita = makeHoursList(name("lstConsuntivoAttivita", "lstConsuntivoHotLine"), p,
                                          twipsRect(120, 4725, 5400, 1935));

    // The commands in a row; the hot line has no time-sheet button and starts one place later.
    struct Comando {
        CommandImage** image;
        const char* consulenza;
        const char* hotLine;
        QStyle::StandardPixmap picture;
        const char* caption;
    };
    const Comando comandi[] = {
        {&imgNuovaAttivita, "imgNuovaAttivita", "imgNuovaAttivitaHotLine", QStyle::SP_FileIcon,
         "Nuova Attività"},
        {&imgAggiornaAttivita, "imgAggiornaAttivita", "imgAggiornaAttivitaHotLine",
         QStyle::SP_DialogSaveButton, "Aggiorna Attività"},
        {&imgStampaAttivita, "imgStampaAttivita", "imgStampaAttivitaHotLine",
         QStyle::SP_FileDialogDetailedView, "Stampa Attivtà"},
        {&imgCancellaAttivita, "imgCancellaAttivita", "imgCancellaAttivitaHotLine", QStyle::SP_TrashIcon,
         "Cancella Attività"},
        {&imgNuovoMandatoAttivita, "imgNuovoMandatoAttivita", nullptr, QStyle::SP_FileDialogNewFolder,
         "Crea Nuovo Mandato"},
    };
    // The hot line has no time-sheet command, so its four commands take x slots 1 to 4 and
    // captions 11 to 14; the consulting five take slots 0 to 4 and captions 0 to 4. Example:
    // Aggiorna (i = 1) sits at 6360 + 2 × 1260 = 8880 twips on the hot line and at 7620 on the
    // consulting panel.
    const int primo = hl ? 1 : 0;
    const int etichette = hl ? 11 : 0;
    for (int i = 0; i < 5; ++i) {
        const Comando& c = comandi[i];
        // Skipping it leaves imgNuovoMandatoAttivita nullptr on the hot line.
        if (hl && !c.hotLine)
            continue;
        *c.image =
            makeCaptionedCommand(name(c.consulenza, c.hotLine), p, 6360 + (i + primo) * 1260, 4560,
                                 commandIcon(c.picture), QString::fromUtf8(c.caption),
                                 QStringLiteral("lblBottoniAttivita"), lblBottoniAttivita, etichette + i);
    }
}

void AttivitaPanel::installFieldInput() {
    // Lists chosen by typing the first letters; Delete empties them.
    for (QComboBox* c : {cmbOperatori, cmbResponsabili}) {
        installTypeAhead(c);
        // Leaving either operator list empties its tag. The responsible list gets a second leave
        // check, which presets the operator.
        installLeaveCheck(c, [c] { setControlTag(c, QString()); });
    }
    installLeaveCheck(cmbResponsabili, [this] { presetOperatore(); });
    // A list that Delete only empties.
    installTypeAhead(cmbFasciaAssegnataAttivita, [](QComboBox*, int&) {});

    // All date boxes share one key rule and a limit of 10 typed characters; only the hot line adds
    // its time-entry date.
    QList<QLineEdit*> date{txtDataStato, txtDataAssegnataAttivita, txtDataConsegna};
    if (txtDataMandatinoHotline)
        date << txtDataMandatinoHotline;
    for (QLineEdit* box : date) {
        installKeyFilter(box, KeyRule::Data);
        setTypedMaxLength(box, 10);
    }
    // Planned hours take a number with a separator, up to 5 characters; the lump sum takes a
    // number, up to 12.
    installKeyFilter(txtOrePreviste, KeyRule::NumeroConSeparatore);
    setTypedMaxLength(txtOrePreviste, 5);
    installKeyFilter(txtForfaitPrevisto, KeyRule::Numero);
    setTypedMaxLength(txtForfaitPrevisto, 12);
    // The title and the notes share the Pipe rule; only the title has a typed limit (255), and the
    // notes have none.
    installKeyFilter(txtDescrizioneAttivita, KeyRule::Pipe);
    setTypedMaxLength(txtDescrizioneAttivita, 255);
    installKeyFilter(txtNote, KeyRule::Pipe);
    // The typed duration (hh:mm) is at most 5 characters; the box exists on the hot line only.
    if (txtCronoManuale)
        setTypedMaxLength(txtCronoManuale, 5);

    // The hours list is given kNoLeaveCheckProperty.
    lstConsuntivoAttivita->setProperty(kNoLeaveCheckProperty, true);
}

void AttivitaPanel::connectHandlers() {
    // Each command tells its reads' failures; one that still leaves it is
    // shown rather than leave the click.
    const auto comando = [this](CommandImage* image, void (AttivitaPanel::*handler)()) {
        connect(image, &CommandImage::clicked, this,
                [this, handler] { eseguiProtetto([&] { (this->*handler)(); }); });
    };
    comando(imgNuovaAttivita, &AttivitaPanel::imgNuovaAttivita_Click);
    comando(imgAggiornaAttivita, &AttivitaPanel::imgAggiornaAttivita_Click);
    // Deletion does not go through comando so that it can pass arguments: always Del and not
    // silent, so the panel does not keep what it shows.
    connect(imgCancellaAttivita, &CommandImage::clicked, this,
            [this] { eseguiProtetto([&] { executeCancellaAttivita(FunzioneGestionale::Del, false); }); });
    comando(imgCercaAttivitaProgetto, &AttivitaPanel::imgCercaAttivitaProgetto_Click);
    comando(imgEspandiNotaAttivita, &AttivitaPanel::imgEspandiNotaAttivita_Click);
    // currentIndexChanged fires on any change of index, also one made from code (a display or a
    // clear), not only on the user's choice.
    connect(cmbExtraFatturazione, &QComboBox::currentIndexChanged, this,
            [this] { cmbExtraFatturazione_Click(); });
    connect(cmbStato, &QComboBox::currentIndexChanged, this,
            [this] { eseguiProtetto([&] { cmbStato_Click(); }); });
    connect(lstConsuntivoAttivita, &QTreeWidget::itemDoubleClicked, this,
            [this] { eseguiProtetto([&] { lstConsuntivoAttivita_DblClick(); }); });
    // Each of these exists for one kind only, so it is connected only when built.
    if (imgNuovoMandatoAttivita)
        comando(imgNuovoMandatoAttivita, &AttivitaPanel::imgNuovoMandatoAttivita_Click);
    if (contaMinuti)
        connect(contaMinuti, &QTimer::timeout, this, &AttivitaPanel::contaMinuti_Timer);
}

// Runs when the responsible list is left. It takes the responsible's code from
// gResponsabiliProgetti and selects the operator with that code in gOperatoriAttivita, so both
// lists name the same user.
void AttivitaPanel::presetOperatore() {
    // A chosen operator is never changed.
    if (cmbResponsabili->currentIndex() < 0 || cmbOperatori->currentIndex() >= 0)
        return;
    const QString codice = codiceOperatoreScelto(gResponsabiliProgetti, cmbResponsabili);
    cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, codice));
}

QList<QWidget*> AttivitaPanel::campiAbilitabili() const {
    // The consulting panel switches its assignment date and time-sheet
    // command, the hot line its time-entry date and state; never the planned
    // amounts, the duration or the other commands.
    QList<QWidget*> campi{txtNote, txtDataConsegna, txtDataStato};
    campi << (isHotLine() ? static_cast<QWidget*>(txtDataMandatinoHotline)
                          : static_cast<QWidget*>(txtDataAssegnataAttivita));
    campi << cmbOperatori << cmbResponsabili << cmbTipoAttivita << cmbExtraFatturazione;
    // Only the hot line lets its state be switched; on consulting, enabling it would undo the
    // disable from build.
    if (isHotLine())
        campi << cmbStato;
    campi << imgCercaAttivitaProgetto << imgEspandiNotaAttivita << imgSelectDescrizione;
    // The time-sheet command is added only where it exists, so no nullptr reaches the list.
    if (!isHotLine())
        campi << imgNuovoMandatoAttivita;
    return campi;
}
