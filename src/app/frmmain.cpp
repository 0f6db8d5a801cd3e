/*
 * Builds the main window's three panels of command images and captions, connects every click to a
 * command, and runs those commands. The visible panel's images and captions share one dispatcher,
 * which picks the command by the caption's upper-cased text. The full panel's pairs connect
 * straight to their execute methods. Pictures arrive only on the first Polish event. Closing asks
 * the back office first and then unloads the session once. Each window-opening command runs inside
 * openEntry, which logs and shows any error instead of letting it leave the click.
 */
#include "app/frmmain.h"

#include "backoffice/valoriconferme.h"
#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/letture.h"
#include "common/messagetitles.h"
#include "common/registrazionisospese.h"
#include "common/session.h"
#include "db/masterlists.h"
#include "forms/commandimage.h"
#include "forms/frmcommon.h"
#include "forms/frmdisplay.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"
#include "platform/shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace {

// Window measures are kept in twips, as the layout was drawn.
int tw(int value) {
    // Every size and position below is written in twips and goes through here or twRect before Qt
    // sees it.
    return twips(value);
}

QRect twRect(int left, int top, int width, int height) {
    return twipsRect(left, top, width, height);
}

// A reference, not a copy, so captions follow whatever kLabelColour holds.
const QColor& kCaptionText = kLabelColour;

// Always bold; only the point size varies: 9.75 for the window, 6.75 for the exit caption.
QFont verdana(qreal points) {
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// Its picture comes when the window is first polished (showImages).
CommandLabel* makeImage(QWidget* parent, const QString& name, const QRect& geometry) {
    // No text and no pixmap yet: until showImages runs, the label is empty but already clickable.
    auto* img = new CommandLabel(parent);
    img->setObjectName(name);
    img->setGeometry(geometry);
    img->setAlignment(Qt::AlignCenter);
    img->setCursor(Qt::PointingHandCursor);
    return img;
}

CommandLabel* makeCaption(QWidget* parent, const QString& name, const QRect& geometry, const QString& text) {
    auto* lbl = new CommandLabel(parent);
    lbl->setObjectName(name);
    lbl->setGeometry(geometry);
    lbl->setText(text);
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A disabled caption keeps the system's greyed text.
    QPalette p = lbl->palette();
    p.setColor(QPalette::Active, QPalette::WindowText, kCaptionText);
    p.setColor(QPalette::Inactive, QPalette::WindowText, kCaptionText);
    lbl->setPalette(p);
    lbl->setAutoFillBackground(false); // transparent over the panel
    return lbl;
}

} // namespace

const QString frmMain::kConnectionString =
    QStringLiteral("Provider=MSDASQL.1;Persist Security Info=True;Mode=Read|Write;Connect Timeout=30;"
                   "Data Source=VELMAROMYSQL;OPTION=16696");
const QString frmMain::kDesignCaption = QStringLiteral(" VELMARO");

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMain"));
    // Fixed dialog border, no control box, no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(kDesignCaption);
    // The size is fixed, so the twip layout below never reflows.
    setFixedSize(tw(4800), tw(5040));
    setFont(verdana(9.75));
    QPalette p = palette();
    // The background takes the application's Base colour rather than the usual Window colour, and
    // auto-fill paints it.
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    setPalette(p);
    setAutoFillBackground(true);
    buildPanels();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Subtracting the centres gives the top-left: an area 1920 wide at x 0 has centre 959, a
        // 320-wide window has centre 159, so x becomes 800.
        move(area.center() - rect().center());
    }
}

frmMain::~frmMain() = default;

// dispatchCommand relies on lblCommand indexes 0..3 matching the entries table, and showImages
// relies on every pointer member being set here.
void frmMain::buildPanels() {
    picNewLinks = makePane(QStringLiteral("picNewLinks"), this, twRect(0, 120, 3615, 4875));
    // Each caption sits below its image's top: 75 twips for Report, 60 for the others.
    const struct {
        int imageTop;
        int captionTop;
        const char* caption;
    } entries[] = {{240, 315, "Report"},
                   {900, 960, "Offerte"},
                   {1440, 1500, "Nuovo Progetto"},
                   {2040, 2100, "Modifica Progetto"}};
    // The bound 4 must match the entries table; i is captured by value, so each lambda keeps its
    // own index.
    for (int i = 0; i < 4; ++i) {
        auto* img = makeImage(picNewLinks, QStringLiteral("imgCommand(%1)").arg(i),
                              twRect(240, entries[i].imageTop, 390, 390));
        auto* lbl =
            makeCaption(picNewLinks, QStringLiteral("lblCommand(%1)").arg(i),
                        twRect(720, entries[i].captionTop, 2895, 360), QString::fromUtf8(entries[i].caption));
        connect(img, &CommandLabel::clicked, this, [this, i] { imgCommand_Click(i); });
        connect(lbl, &CommandLabel::clicked, this, [this, i] { lblCommand_Click(i); });
        imgCommand.append(img);
        lblCommand.append(lbl);
    }
    // The project entries stay greyed out for the whole run.
    for (int i : {2, 3}) {
        // Disabled entries keep their connections, but CommandLabel emits nothing while disabled,
        // so dispatchCommand never sees 2 or 3 from here.
        imgCommand[i]->setEnabled(false);
        lblCommand[i]->setEnabled(false);
    }

    // It sits at x 3720, just right of the command panel, which starts at 0 and is 3615 wide.
    picBottons = makePane(QStringLiteral("picBottons"), this, twRect(3720, 120, 975, 4875));
    imgEsci = makeImage(picBottons, QStringLiteral("imgEsci"), twRect(240, 120, 390, 390));
    connect(imgEsci, &CommandLabel::clicked, this, &frmMain::imgEsci_Click);
    // A plain QLabel, not a CommandLabel: only the image above it closes the window.
    lblBtnEsci = new QLabel(picBottons);
    lblBtnEsci->setObjectName(QStringLiteral("lblBtnEsci"));
    lblBtnEsci->setText(QStringLiteral("Esci"));
    lblBtnEsci->setFont(verdana(6.75));
    lblBtnEsci->setAlignment(Qt::AlignCenter);
    // Moved but not sized here; event() sizes it.
    lblBtnEsci->move(tw(240), tw(480));
    {
        QPalette lp = lblBtnEsci->palette();
        lp.setColor(QPalette::WindowText, kCaptionText);
        lblBtnEsci->setPalette(lp);
    }

    // At x 6240 it lies beyond the window's fixed width of tw(4800), so it starts out of view;
    // Form_Load moves it into the reduced panel's place when FULL_PANEL is 1.
    picLinks = makePane(QStringLiteral("picLinks"), this, twRect(6240, 120, 3615, 4875));
    // Writes the new widgets back into the named members through the reference parameters. Names
    // are Latin-1, but captions are UTF-8 because they carry accented letters.
    const auto entry = [&](CommandLabel*& img, CommandLabel*& lbl, const char* imgName, const char* lblName,
                           int imageTop, QRect captionRect, const char* caption) {
        img = makeImage(picLinks, QString::fromLatin1(imgName), twRect(240, imageTop, 390, 390));
        lbl = makeCaption(picLinks, QString::fromLatin1(lblName), captionRect, QString::fromUtf8(caption));
    };
    entry(imgAttivitaLumoXL, lblAttivitaLumoXL, "imgAttivitaLumoXL", "lblAttivitaLumoXL", 120,
          twRect(720, 180, 1935, 255), "Attività");
    entry(imgMandatoTecnico, lblMandatoTecnico, "imgMandatoTecnico", "lblMandatoTecnico", 840,
          twRect(720, 900, 1935, 255), "Rapporto tecnico");
    entry(imgMandatoAttivita, lblMandatoAttivita, "imgMandatoAttivita", "lblMandatoAttivita", 1560,
          twRect(720, 1620, 2250, 240), "Rapporto consulente");
    entry(imgMandatoProgrammazione, lblMandatoProgrammazione, "imgMandatoProgrammazione",
          "lblMandatoProgrammazione", 2280, twRect(720, 2355, 2895, 360), "Rapporto programmatore");
    entry(imgReport, lblReport, "imgReport", "lblReport", 3000, twRect(720, 3075, 2895, 360), "Report");
    entry(imgOfferte, lblOfferte, "imgOfferte", "lblOfferte", 3660, twRect(720, 3720, 2895, 360), "Offerte");
    entry(imgDefinizionePriorita, lblDefinizionePriorita, "imgDefinizionePriorita", "lblDefinizionePriorita",
          4320, twRect(720, 4380, 2895, 360), "Definizione priorità");
    // A member-function pointer lets image and caption share one slot with no index; these clicks
    // never pass through dispatchCommand.
    const auto both = [this](CommandLabel* img, CommandLabel* lbl, void (frmMain::*procedure)()) {
        connect(img, &CommandLabel::clicked, this, procedure);
        connect(lbl, &CommandLabel::clicked, this, procedure);
    };
    both(imgAttivitaLumoXL, lblAttivitaLumoXL, &frmMain::executeAttivita);
    both(imgMandatoTecnico, lblMandatoTecnico, &frmMain::executeMandatoTecnico);
    both(imgMandatoAttivita, lblMandatoAttivita, &frmMain::executeMandatoAttivita);
    both(imgMandatoProgrammazione, lblMandatoProgrammazione, &frmMain::executeMandatoProgrammazione);
    both(imgReport, lblReport, &frmMain::executeReportBrio);
    both(imgOfferte, lblOfferte, &frmMain::executeOfferte);
    // Only the image of the priority planner reacts.
    connect(imgDefinizionePriorita, &CommandLabel::clicked, this, &frmMain::executeDefinizionePriorita);
}

void frmMain::showImages() {
    // One pixmap is made once and set on every command image.
    const QPixmap command = commandIcon(QStyle::SP_CommandLink).pixmap(tw(390), tw(390));
    for (CommandLabel* img : imgCommand)
        img->setPixmap(command);
    // Runs on Polish, after buildPanels has set all seven pointers.
    for (CommandLabel* img : {imgAttivitaLumoXL, imgMandatoTecnico, imgMandatoAttivita,
                              imgMandatoProgrammazione, imgReport, imgOfferte, imgDefinizionePriorita})
        img->setPixmap(command);
    imgEsci->setPixmap(commandIcon(QStyle::SP_DialogCloseButton).pixmap(tw(390), tw(390)));
}

void frmMain::imgCommand_Click(int index) {
    dispatchCommand(index);
}

void frmMain::lblCommand_Click(int index) {
    dispatchCommand(index);
}

void frmMain::dispatchCommand(int index) {
    // Out-of-range indexes are ignored; with four entries, only 0..3 act.
    if (index < 0 || index >= lblCommand.size())
        return;
    // Chosen by text, not index: "Nuovo Progetto" upper-cases to "NUOVO PROGETTO". A caption that
    // matches no branch does nothing.
    const QString caption = lblCommand.at(index)->text().toUpper();
    if (caption == QLatin1String("REPORT")) {
        executeReportBrio();
    } else if (caption == QLatin1String("OFFERTE")) {
        executeOfferte();
    } else if (caption == QLatin1String("NUOVO PROGETTO")) {
        // An empty number opens the project window for a new project.
        entryProgetti.open(QString());
    } else if (caption == QLatin1String("MODIFICA PROGETTO")) {
        const Chosen<QString> picked = entryCercaProgetti.open();
        const QString numero = picked.value;
        // Opens only for a choice whose trimmed text parses to a positive number; "abc" or "0"
        // gives 0, and nothing opens.
        if (picked.chosen && numero.trimmed().toLongLong() > 0)
            entryProgetti.open(numero);
    }
}

// An empty logText skips the log line, as Offerte and the priority planner pass it. Exception
// types other than the two below still escape.
void frmMain::openEntry(const QString& logText, const std::function<void()>& open) {
    if (!logText.isEmpty())
        logLine(logText, QStringLiteral("DA Main"));
    // Nothing may leave a click; what the window did not tell itself is
    // logged and shown.
    try {
        open();
    } catch (const VelmaroError& e) {
        // Each handler logs before showing, so the log holds the error even when the box is
        // dismissed.
        logErrore();
        mostraErrore(e);
    } catch (const std::exception& e) {
        logErrore();
        mostraErrore(e);
    }
}

void frmMain::executeAttivita() {
    // The caption text goes into the log line, so renaming a caption changes what is logged.
    openEntry(QStringLiteral("IN -> Attività (") + lblAttivitaLumoXL->text() + QLatin1Char(')'),
              [] { entryAttivita.open(QString(), QString(), QString()); });
}

void frmMain::executeMandatoTecnico() {
    openEntry(QStringLiteral("IN -> MandatoLumoXL (") + lblMandatoTecnico->text() + QLatin1Char(')'),
              [] { entryMandatoLumoXL.open(); });
}

void frmMain::executeMandatoAttivita() {
    openEntry(QStringLiteral("IN -> MandatoAttività (") + lblMandatoAttivita->text() + QLatin1Char(')'),
              [] { entryMandatoAttivita.open(QString(), QString()); });
}

void frmMain::executeMandatoProgrammazione() {
    openEntry(QStringLiteral("IN -> MandatoLumo03 (") + lblMandatoProgrammazione->text() + QLatin1Char(')'),
              [] { entryMandatoLumo03.open(); });
}

void frmMain::executeOfferte() {
    openEntry(QString(), [] { entryCercaOfferte.open(); });
}

void frmMain::executeDefinizionePriorita() {
    openEntry(QString(), [] { entryPriorita.open(); });
}

// close() goes through closeEvent, which may refuse and keep the window open.
void frmMain::imgEsci_Click() {
    close();
}

void frmMain::executeReportBrio() {
    // Failures inside the launcher are not the user's concern: each step
    // goes on without the one before.
    logLine(QStringLiteral("IN -> ReportBrio (") + lblReport->text() + QLatin1Char(')'),
            QStringLiteral("DA Main"));
    QString nome;
    try {
        // The workstation name, trimmed, selects the report. An empty name from a successful read
        // is answered below; a failed read is answered here.
        nome = getNomeReportBrio(gIdPc.trimmed());
    } catch (const VelmaroError& e) {
        // Not read is not "no report".
        mostraLetturaFallita(QStringLiteral("il report della postazione ") + gIdPc.trimmed(), e);
        return;
    }
    if (nome.trimmed().isEmpty()) {
        showMessage(QStringLiteral("Nessun report associato"), kTitoloVelmaro, MsgIcon::Critical);
        return;
    }
    // The launcher sits in the folder above the program folder.
    const QString launcher = QDir::cleanPath(hostInfo().programFolder() + QStringLiteral("/../run"));
    // Stays false when the check refuses, when the launch reports failure or when anything throws;
    // each case ends in the same message below.
    bool started = false;
    try {
        // A launcher that someone else could have changed is not started:
        // it would run whatever they put there as this user.
        QString why;
        if (isTrustedProgram(launcher, &why))
            started = shellService().launch(launcher, {nome.trimmed()});
        else
            gLog.AddToLog(QStringLiteral("Programma dei report non avviato: ") + launcher +
                              QStringLiteral(": ") + why,
                          {gIdPc, QStringLiteral("DA Main")});
    } catch (...) {
        // Catches everything, so nothing thrown by the check or the shell leaves the click.
        logErrore();
    }
    if (!started)
        showMessage(QStringLiteral("Nessuna applicazione è associata al file ") + nome, kTitoloVelmaro,
                    MsgIcon::Critical);
}

bool frmMain::event(QEvent* event) {
    // The exit caption takes the size of its text, and the command images
    // their pictures, when the window is first polished (shown or drawn), not
    // when it is built: measuring text loads the fonts and the pictures are
    // read from the style's resources, which the load step does while its
    // connection is opened.
    if (event->type() == QEvent::Polish) {
        lblBtnEsci->adjustSize();
        showImages();
    }
    // Always forwarded, so Qt's own polishing still happens.
    return QWidget::event(event);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // A record the back office holds and the database does not can be
    // finished only while the program runs: the user says whether to end.
    if (!eseguiProtetto([] { return esciConRegistrazioniSospese(); }, true)) {
        event->ignore();
        return;
    }
    // Form_QueryUnload guards itself with m_unloaded, so a later call does no second unload.
    Form_QueryUnload();
    event->accept();
}

// Only button and modifiers decide; right button with Shift alone (1) logs nothing.
void frmMain::logRichiestaCaricoOdl(int button, int shift, double /*x*/, double /*y*/) {
    constexpr int kTastoDestro = 2;
    constexpr int kShiftCtrlAlt = 7;
    if (button == kTastoDestro && shift == kShiftCtrlAlt)
        logLine(QStringLiteral("Richiesto carico ODL programmatori"));
}

void frmMain::executeAggiornaValoriConferme() {
    // Lives on the stack for the whole refresh; both lambdas capture it by reference, to show it
    // and to unload it around the wait.
    frmDisplay busy;
    // The command line without the program name is passed on, and the date window's value is
    // passed whether or not a date was chosen.
    const bool asked = eseguiAggiornaValoriConferme(
        QCoreApplication::arguments().mid(1), [] { return entryData.open().value; },
        FinestraAttesa{[&] { busy.display(QString(), this); }, [&] { busy.unload(); }});
    // When the refresh did not run, the window stays open and the program goes on.
    if (!asked)
        return;
    // Unloads, hides and leaves the event loop with 0 without closing the window, so closeEvent's
    // back-office question is never asked.
    Form_QueryUnload();
    hide();
    QCoreApplication::exit(0);
}
