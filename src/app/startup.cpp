// The main window's load and unload steps: the session of the run.

#include "app/frmmain.h"
#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/letture.h"
#include "common/messagetitles.h"

#include "app/version.h"
#include "backoffice/backofficesettings.h"
#include "backoffice/callframe.h"
#include "common/error.h"
#include "common/ini.h"
#include "common/scansettings.h"
#include "common/session.h"
#include "common/sysutil.h"
#include "db/columnlimits.h"
#include "db/dtvelmaroenv.h"
#include "db/masterlists.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"
#include "platform/registry.h"
#include "platform/scanner.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <future>

namespace {

const QString kOdbcKey = QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\VELMAROMYSQL");
const QString kOdbcOption = QStringLiteral("16696");
const QString kSection = QStringLiteral("DOCUMENTAZIONE");
constexpr qint32 kLogMaxFileSize = 2000000;

QString inProgramFolder(const QString& name) {
    return QDir(hostInfo().programFolder()).filePath(name);
}

// The data source must run with our option flags: a value someone changed is
// put back, a missing one is left to the driver's default.
void repairOdbcOption() {
    try {
        const QString current = valoreRegistro(RegRoot::LocalMachine, kOdbcKey, QStringLiteral("OPTION"));
        if (!current.isEmpty() && current != kOdbcOption)
            scriviValoreRegistro(RegRoot::LocalMachine, kOdbcKey, QStringLiteral("OPTION"),
                                 QStringLiteral("S"), kOdbcOption);
    } catch (...) {
        logErrore();
    }
}

bool acceptedDatePattern() {
    // The system gives the pattern in a buffer; what follows the NUL is filler.
    const QString pattern = troncaAlNull(hostInfo().shortDatePattern() + QChar(0)).trimmed().toUpper();
    static const QStringList accepted{QStringLiteral("DD/MM/YYYY"), QStringLiteral("DD/MM/YY"),
                                      QStringLiteral("GG/MM/AAAA"), QStringLiteral("GG/MM/AA")};
    return accepted.contains(pattern);
}

// detail: what is wrong, on a line of its own; empty for a missing value.
void refuseProperties(const QString& detail = QString()) {
    showMessage(QStringLiteral("Errore accesso file velmaro.properties.ini.") + QStringLiteral("\r\n") +
                    (detail.isEmpty() ? QString() : detail + QStringLiteral("\r\n")) +
                    QStringLiteral("Il programma verrà terminato"),
                kTitoloVelmaro, MsgIcon::Critical);
}

// Is there a scanner to offer? Only asked when scanner settings exist.
bool probeScanner() {
    bool available = false;
    const auto settings = getScanSettings();
    if (settings) {
        auto device = scannerService().createDevice();
        if (device->start()) {
            available = device->sourceCount() > 0;
            device->stop();
        }
    }
    return available;
}

// The connection, then the master lists, then whether the workstation is
// registered (the answer).
bool openAndLoadMasterLists() {
    DtVelmaroEnv::instance().open(frmMain::kConnectionString, QString(), QString());
    gLog.AddToLog(QStringLiteral("CONNESSIONE Aperta"), {gIdPc});

    loadUtentiSessione();
    gLog.AddToLog(QStringLiteral("LETTI UTENTI OPERATORI"));
    loadCataloghiSessione();
    gLog.AddToLog(QStringLiteral("LETTI DITTE PROGETTI ..."));
    // The column limits the windows' boxes take, read here off the window's
    // first paint; a failure leaves them to the first window that asks.
    try {
        leggiCatalogoColonne();
    } catch (const VelmaroError&) {
        logErrore();
    }
    return verificaAbilitazionePc(gIdPc.trimmed(), QStringLiteral("VERIFICA"));
}

// Draws the window once off screen: the fonts are matched, the glyphs and
// images made, so its first paint on screen finds them ready.
void prepareFirstPaint(QWidget* window) {
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    window->render(&image);
}

void releaseMasterLists() {
    gUtenti.clear();
    gTecnici.clear();
    gResponsabiliLumoXL.clear();
    gProgrammatori.clear();
    gOperatoriTest.clear();
    gCommercialiProgetti.clear();
    gResponsabiliProgetti.clear();
    gOperatoriAttivita.clear();
    gRichiedentiOdl.clear();
    gOperatoriStorno.clear();
    gDitte.clear();
    gTipologieProgetto.clear();
    gAvanzamentiLumo03.clear();
    gTipiDocumentazione.clear();
    dimenticaCatalogoColonne();
}

} // namespace

QString withoutPassword(const QString& connectionString) {
    QStringList kept;
    for (const QString& part : connectionString.split(QLatin1Char(';'))) {
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed();
        if (key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
            key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
            continue;
        kept << part;
    }
    return kept.join(QLatin1Char(';'));
}

bool frmMain::Form_Load() {
    gLog = Clog(); // no log until step 3
    gIdPc.clear();
    m_unloaded = false;
    try {
        // Debug marker: a plain file; a folder of that name does not count.
        gDebug.clear();
        if (QFileInfo(inProgramFolder(QStringLiteral("velmaroDebug"))).isFile())
            gDebug = QStringLiteral("1");

        // The data source's option flags, before anything else touches it.
        repairOdbcOption();

        // The log.
        gLog.fileName = inProgramFolder(QStringLiteral("Velmaro.log"));
        gLog.MaxFileSize = kLogMaxFileSize;
        gLog.AddToLog(QStringLiteral("INIZIO"));

        // Dates are shown and typed as dd/mm/yyyy everywhere.
        if (!acceptedDatePattern()) {
            showMessage(QStringLiteral("Formato data sistema non valido. Impostare dd/mm/yyyy"),
                        kTitoloVelmaro, MsgIcon::Critical);
            return false;
        }
        gLog.AddToLog(QStringLiteral("LOCALE OK"));

        // The workstation's name is the user's identity.
        gIdPc = getNomeComputer().trimmed();
        gLog.AddToLog(QStringLiteral("Inizio sessione Velmaro"), {gIdPc});

        // The properties file: each value is checked as soon as it is read.
        const QString properties = inProgramFolder(QStringLiteral("velmaro.properties.ini"));
        const struct {
            const char* key;
            QString* target;
        } keys[] = {{"PATH_REPORTS", &gPathReports},
                    {"PATH_DOCUMENTAZIONE", &gPathDocumentazione},
                    {"URL_DOCUMENTAZIONE", &gUrlDocumentazione},
                    {"URL_SERVER_BIRT", &gUrlServerBirt}};
        for (const auto& k : keys) {
            *k.target = valoreIni(properties, kSection, QString::fromLatin1(k.key));
            if (k.target->size() <= 3) {
                refuseProperties();
                return false;
            }
            if (k.target == &gPathDocumentazione)
                gLog.AddToLog(QStringLiteral("REPORT_PATH ") + gPathReports);
            else if (k.target == &gUrlServerBirt)
                gLog.AddToLog(QStringLiteral("URL_SERVER_BIRT ") + gUrlServerBirt);
        }
        // Where the back-office server listens (defaults when not given). A
        // value given wrong ends the program: talking to some other server,
        // or to none, would only show up at the first save.
        const QString backofficeHost =
            valoreIni(properties, QStringLiteral("BACKOFFICE"), QStringLiteral("HOST"));
        const QString backofficePort =
            valoreIni(properties, QStringLiteral("BACKOFFICE"), QStringLiteral("PORT"));
        const QString badKey = applyBackofficeSettings(backofficeHost, backofficePort);
        if (!badKey.isEmpty()) {
            const QString value = badKey == QLatin1String("HOST") ? backofficeHost : backofficePort;
            gLog.AddToLog(QStringLiteral("BACKOFFICE ") + badKey + QStringLiteral(" non valido: '") + value +
                              QLatin1Char('\''),
                          {gIdPc});
            refuseProperties(QStringLiteral("Valore non valido per [BACKOFFICE] ") + badKey +
                             QStringLiteral(": '") + value + QLatin1Char('\''));
            return false;
        }

        // The temporary folder.
        const QString temp = hostInfo().tempPath();
        if (temp.isEmpty())
            throw VelmaroError(5, QStringLiteral("Invalid procedure call or argument"));
        gPathTemp = temp.trimmed();
        // The folder holds files with fixed names (the offer, the page being
        // published): one another user could reach is refused.
        const QString tempProblem = hostInfo().prepareTempPath();
        if (!tempProblem.isEmpty()) {
            gLog.AddToLog(tempProblem, {gIdPc});
            showMessage(tempProblem + QStringLiteral("\r\n") + QStringLiteral("Il programma verrà terminato"),
                        kTitoloVelmaro, MsgIcon::Critical);
            return false;
        }

        // The back-office bridge writes its transfer files here.
        const QString transfer = transferFolder();
        gLog.AddToLog(QStringLiteral("Creo directory temp") + QDir::toNativeSeparators(transfer), {gIdPc});
        if (!QFileInfo(transfer).isDir()) {
            // Only the last level: the program folder must be there.
            if (!QFileInfo(QFileInfo(transfer).absolutePath()).isDir())
                throw VelmaroError(76, QStringLiteral("Path not found"));
            if (!QDir().mkdir(transfer))
                throw VelmaroError(75, QStringLiteral("Path/File access error"));
        }

        // The one connection of the run; its string is logged without any password.
        gLog.AddToLog(QStringLiteral("Apro la Connessione a >") + withoutPassword(kConnectionString) +
                          QStringLiteral("<"),
                      {gIdPc});
        // The connection, the master lists and the workstation's check come
        // from the server on a thread of their own while this one gets the
        // window's first paint ready: the two waits overlap. Nothing else
        // runs meanwhile; a failure there reaches the handlers below.
        std::future<bool> loaded = std::async(std::launch::async, [] { return openAndLoadMasterLists(); });
        prepareFirstPaint(this);
        const bool registered = loaded.get();

        // Caption: version and workstation, and whether the workstation is registered.
        QString caption = kDesignCaption + QStringLiteral(" Vers ") + QString::number(kVersionMajor) +
                          QLatin1Char('.') + QString::number(kVersionMinor) + QStringLiteral(" - ") +
                          gIdPc.trimmed();
        if (!registered)
            caption += QStringLiteral(" - NON ASSOCIATO");
        setWindowTitle(caption);

        // Scanner probe: a scanner that does not start or has no source is no failure.
        gLog.AddToLog(QStringLiteral("INIZIALIZZO SCANNER"));
        gScannerDisponibile = false;
        gScannerDisponibile = probeScanner();
        gLog.AddToLog(QStringLiteral("SCANNER OK"));

        // Only the reduced panel is for the user; the full one goes far out of
        // view. A workstation set up for the full panel ([MAIN] FULL_PANEL=1)
        // gets it in the reduced one's place instead.
        const bool fullPanel =
            valoreIni(properties, QStringLiteral("MAIN"), QStringLiteral("FULL_PANEL")).trimmed() ==
            QLatin1String("1");
        if (fullPanel) {
            picLinks->setGeometry(picNewLinks->x(), picNewLinks->y(), picLinks->width(), picLinks->height());
            picNewLinks->move(picNewLinks->x(), -100 * height());
        } else {
            picNewLinks->setGeometry(picNewLinks->x(), picLinks->y(), picNewLinks->width(),
                                     picLinks->height());
            picLinks->move(picLinks->x(), -100 * height());
        }
        return true;
    } catch (const VelmaroError& e) {
        gLog.AddToLog(QStringLiteral("ERRORE ") + QString::number(e.number()) + QLatin1Char(' ') +
                          e.description(),
                      {gIdPc});
        // A lock wait here held a read of the master lists: told as a read,
        // never as a save.
        if (!mostraAttesaComeLettura(QStringLiteral("le anagrafiche di base"), e))
            mostraErrore(e);
    } catch (const std::exception& e) {
        const QString description = QString::fromLocal8Bit(e.what());
        gLog.AddToLog(QStringLiteral("ERRORE -1 ") + description, {gIdPc});
        mostraErrore(e);
    }
    return false;
}

void frmMain::Form_QueryUnload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    try {
        DtVelmaroEnv::instance().close();
    } catch (const VelmaroError& e) {
        showMessage(e.description());
    } catch (...) {
        logErrore();
    }
    releaseMasterLists();
    gLog.AddToLog(QStringLiteral("Fine Sessione Velmaro"), {gIdPc});
    gLog = Clog();
}
