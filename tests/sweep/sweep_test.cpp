// Every window entry and every back-office command under the three faults a
// user meets: the back office refusing connections, lost right after a
// command's first reply, and a table locked by another connection (also a
// table whose rows another connection holds, so that a time sheet's save is
// booked and then waits on its own table). One row
// per step: how it is opened or pressed, the fault, what the user must read,
// what must never be read, and what must not be stored. Each run of a step
// checks the same rules:
//  - the user is told, in words that name the cause, and never in a server's
//    or driver's own words ("Lock wait timeout", "[ma-...]");
//  - told once: the same failure never shown twice in a row;
//  - nothing wrong stored: every table of the schema as before, and the
//    back office got no booking the step should not make;
//  - the log: a "Scedulo" line of a call that could not connect is followed
//    by the connection's failure;
//  - a window whose record was not read whole refuses its save.
// A locked table is swept per opening (a window opening, picker or entry):
// the opening is run once clean, recording every statement it sends and
// pressing the save it presses, and then once for each table those
// statements name, with that table held by another connection. So every
// table it reads is held, a read added later as well. With a table held the
// user is told that the database is busy, a read ends at its first
// failure (no more statements wait out the lock than failed reads are
// told, each with its own message), and the save pressed
// after it stores nothing or what it stores after the clean run: never a
// value that was not read. The clean run records the save's statements too;
// a table only they name is held while the save runs, and the save tells it,
// stores nothing or what it stores after the clean run (a booking whose
// database half failed said as not stored), and tells nothing as saved that
// it did not store. The windows an opening opens inside another (a picker,
// a print, a change of state) run for real where the row asks (apri), and
// every entry of forms/windowentries.h has a row whose step opens it (each
// row's run checks that it opened the entries it names).
// Built and run with every build (the CMake option VELMARO_SWEEP, on unless
// turned off: scripts/test -R sweep runs it alone). Each opening is one test,
// "sweep.Aperture/SweepHeld.<test>/<opening>", whose failures name the table
// held ("<opening> / <table>") and print a "SWEEP-FINDING" line each; each
// row of the other faults is one test,
// "sweep.Passi/Sweep.TellsOnceAndStoresNothingWrong/<row>".
#include "app/frmmain.h"
#include "app/windows.h"
#include "backoffice/valoriconferme.h"
#include "common/errorbox.h"
#include "common/registrazionisospese.h"
#include "db/mailqueries.h"
#include "db/odbcconnection.h"
#include "forms/fieldwidgets.h"
#include "forms/windowentries.h"
#include "lists/combos.h"
#include "lists/listview.h"
#include "projects/frmprogetti.h"
#include "support/dbfaults.h"
#include "support/demowindowtest.h"
#include "support/fakes.h"
#include "support/fakescanner.h"
#include "support/keyinput.h"
#include "support/modal.h"
#include "support/outputfakes.h"
#include "timesheets/frmmandatiattivitaoperatore.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheets/frmmandatolumo03.h"
#include "timesheets/frmmandatolumoxl.h"
#include "timesheets/frmselectlumoxxprogetto.h"
#include "workspace/attivitapanel.h"
#include "workspace/frmattivita.h"
#include "workspace/frmdescrasstecnicaattivita.h"
#include "workspace/frmlistamoduli.h"
#include "workspace/frmlistasezionicontratto.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMap>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class Guasto {
    GestionaleGiu,     // the back office refuses connections
    PersoDopoRisposta, // lost right after the first reply of one command
    TabellaBloccata,   // a table write-locked by another connection
    RigheTenute,       // a table's rows held by another connection's open transaction: reads go on,
                       // a write waits the lock out (a save's database write after its booking)
    Nessuno,           // none: the statements the step sends are recorded
};

// What the user reads for each fault: at least one message names the cause.
const QStringList kTestiGiu{u"Errore Connessione SOCKET"_s, u"il gestionale non è raggiungibile"_s};
const QStringList kTestiOccupato{u"occupato"_s};
const QStringList kTestiNonFatto{u"non è stat"_s, u"non sono stat"_s, u"NON AGGIORNAT"_s};

// What a failed step must never tell: "nothing found", "already used", a
// default taken as read, a wrong judgement on a value that was not read.
const QStringList kMaiPerUnaLettura{u"inesistente"_s,
                                    u"GIA' UTILIZZATO"_s,
                                    u"Dati proposti da LUMO03."_s,
                                    u"discosta"_s,
                                    u"precedente data di fatturazione"_s,
                                    u"Ultimo mandato non disponibile da KORVEN."_s,
                                    u"ERRORE SOCKET TRB301.int: -2"_s,
                                    u"Tipo non corrispondente"_s};

// A server's or driver's own words, never shown as they come: the user reads
// the program's (the busy sentence for a lock wait).
const QStringList kTestiDelServer{u"Lock wait timeout"_s,
                                  u"try restarting transaction"_s,
                                  u"[ma-"_s,
                                  u"[MariaDB]"_s,
                                  u"[unixODBC]"_s,
                                  u"Deadlock found"_s,
                                  u"doesn't exist"_s,
                                  u"Duplicate entry"_s,
                                  u"Data too long"_s,
                                  u"You have an error in your SQL syntax"_s,
                                  u"Unknown column"_s,
                                  u"Cannot add or update"_s,
                                  u"server has gone away"_s,
                                  u"Lost connection to"_s};

// The work tables every print of a project or activity fills again for the
// workstation (db/reportworktables.h): what a print left there is no record.
const QStringList kTabelleDiLavoro{u"progetto_attivita_report"_s, u"progetto_lumo03_report"_s};

// The refusal of a save on a record that was not read whole (common/letture).
const QString kCaricamentoIncompleto = u"Non è stato possibile leggere per intero"_s;

// The back-office functions that book or delete something: a step that only
// opens or reads never runs one.
const QStringList kPrenotazioni{u"VAR"_s, u"DEL"_s,   u"DELMAN"_s, u"FORF"_s,   u"MODMOD"_s,
                                u"STP"_s, u"VARAV"_s, u"VARS"_s,   u"ORE"_s,    u"ORED"_s,
                                u"GES"_s, u"GESHL"_s, u"GESNA"_s,  u"MANDATO"_s};

// Every table of the demo schema (sql/schema.sql), in lower case as the
// server names them.
const QStringList& tutteLeTabelle() {
    static const QStringList tabelle = [] {
        QStringList out;
        QFile f(TestDatabase::sourceFile(u"sql/schema.sql"_s));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        static const QRegularExpression crea(
            u"^\\s*CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?`?(\\w+)`?"_s,
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
        for (auto it = crea.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();)
            out << it.next().captured(1).toLower();
        out.sort();
        return out;
    }();
    return tabelle;
}

// The tables of the schema a statement names after FROM, JOIN, UPDATE or
// INTO, also inside opening parentheses ("FROM ((a INNER JOIN (b ..."); a
// list after FROM or UPDATE ("FROM a x, b y") is taken whole.
QStringList tabelleNominate(const QString& sql) {
    static const QRegularExpression parola(u"\\b(?:FROM|JOIN|UPDATE|INTO)\\b"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nome(u"[\\s(]*`?(\\w+)`?(?:\\s*\\.\\s*`?(\\w+)`?)?"_s);
    static const QRegularExpression alias(u"\\s+(?:AS\\s+)?`?\\w+`?"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression virgola(u"\\s*,"_s);
    const auto qui = [&sql](const QRegularExpression& re, qsizetype da) {
        return re.match(sql, da, QRegularExpression::NormalMatch,
                        QRegularExpression::AnchorAtOffsetMatchOption);
    };
    QStringList out;
    for (auto it = parola.globalMatch(sql); it.hasNext();) {
        qsizetype pos = it.next().capturedEnd();
        for (;;) {
            const auto n = qui(nome, pos);
            if (!n.hasMatch())
                break;
            const QString tabella = (n.hasCaptured(2) ? n.captured(2) : n.captured(1)).toLower();
            if (tutteLeTabelle().contains(tabella) && !out.contains(tabella))
                out << tabella;
            pos = n.capturedEnd();
            if (const auto a = qui(alias, pos); a.hasMatch() && qui(virgola, a.capturedEnd()).hasMatch())
                pos = a.capturedEnd();
            const auto v = qui(virgola, pos);
            if (!v.hasMatch())
                break;
            pos = v.capturedEnd();
        }
    }
    return out;
}

// The tables the statements read or write, each with the first statement
// that names it.
QMap<QString, QString> tabelleLette(const QVector<StatementRecorder::Statement>& istruzioni) {
    QMap<QString, QString> out;
    for (const StatementRecorder::Statement& s : istruzioni)
        for (const QString& t : tabelleNominate(s.sql))
            if (!out.contains(t))
                out.insert(t, s.sql.simplified());
    return out;
}

class Banco;

// The modal window `apri` opens, as its own event loop shows it: `corpo`
// runs on it, then it is left through its exit command. A window that was
// already up when `apri` began is never taken for it. A failure `corpo`
// lets out goes on once the window is closed, never through its event loop.
void conFinestra(const std::function<void()>& apri, const std::function<void(QWidget*)>& corpo);

// Windows a step opens are recorded and answered "nothing chosen", except the
// silent bookings that are part of a save (a hot-line call's time entry, a
// change of state), which run for real as the save's later commands, and the
// windows the step asks for (apri): those run for real, `corpo` on them. The
// windows they open in turn come through here again.
class SweepLauncher final : public WindowLauncher {
  public:
    SweepLauncher() { setWindowLauncher(this); }
    ~SweepLauncher() override { setWindowLauncher(nullptr); }

    WindowResult open(const QString& entry, const QVariantList& arguments) override {
        opened << entry;
        const auto corpo = corpi.constFind(entry);
        if (!kReali.contains(entry) && corpo == corpi.constEnd())
            return {};
        setWindowLauncher(nullptr);
        WindowLauncher& registrate = windowLauncher();
        setWindowLauncher(this);
        if (corpo == corpi.constEnd())
            return registrate.open(entry, arguments);
        WindowResult r;
        const std::function<void(QWidget*)> c = *corpo;
        conFinestra([&] { r = registrate.open(entry, arguments); },
                    [c](QWidget* w) {
                        if (c)
                            c(w);
                    });
        return r;
    }

    QStringList opened;
    // The entries the step runs for real, each with what it does on the window.
    QMap<QString, std::function<void(QWidget*)>> corpi;

    inline static const QStringList kReali{kEntryMandatoHotLineSilent, kEntryMandatoATTSilent,
                                           kEntryAggiornaMandatoLumoXLSilent};
};

// Clicks a command (image, caption or button) by its name.
bool premiComando(QWidget* finestra, const char* nome) {
    QWidget* c = finestra->findChild<QWidget*>(QString::fromLatin1(nome));
    if (!c)
        return false;
    if (auto* b = qobject_cast<QAbstractButton*>(c)) {
        b->click();
        return true;
    }
    return QMetaObject::invokeMethod(c, "click");
}

void chiudi(QWidget* finestra) {
    if (!finestra->isVisible())
        return;
    // A window holding a record the back office booked and the database did
    // not take asks before it is left (No by default): the sweep leaves it.
    auto* risposte = dynamic_cast<RecordingMessageBox*>(&messageBoxService());
    const bool lascia = risposte && risposte->answers.isEmpty() && !registrazioniSospese().vuoto();
    if (lascia)
        risposte->answers.enqueue(MsgAnswer::Yes);
    premiComando(finestra, "imgEsci");
    if (lascia)
        risposte->answers.clear();
    // Let go, the record is no longer the step's: the next run numbers as
    // the first did.
    registrazioniSospese().svuota();
    if (finestra->isVisible()) {
        if (auto* d = qobject_cast<QDialog*>(finestra))
            d->reject();
        else
            finestra->close();
    }
}

void conFinestra(const std::function<void()>& apri, const std::function<void(QWidget*)>& corpo) {
    const QPointer<QWidget> gia = QApplication::activeModalWidget();
    QPointer<QTimer> timer = new QTimer;
    timer->setInterval(5);
    std::exception_ptr sfuggita;
    QObject::connect(timer, &QTimer::timeout, [timer, corpo, gia, &sfuggita]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == gia)
            return;
        timer->stop();
        timer->deleteLater();
        try {
            corpo(modal);
        } catch (...) {
            sfuggita = std::current_exception();
        }
        try {
            chiudi(modal);
        } catch (...) {
            if (!sfuggita)
                sfuggita = std::current_exception();
        }
    });
    timer->start();
    apri();
    if (timer)
        delete timer.data();
    if (sfuggita)
        std::rethrow_exception(sfuggita);
}

struct Riga {
    const char* nome;
    Guasto guasto;
    // The locked table, or the program and function whose first reply is the
    // last one. A row of a locked table is an opening: every table it reads
    // is held in turn, this one among them.
    QString tabella;
    QString programma;
    QString funzione;
    // The step: opens the window or presses the command, calling s.guasta()
    // where the fault starts.
    std::function<void(Banco& s)> passo;
    // Texts the user must read (one of them is enough); empty: the fault's own.
    QStringList deveLeggere = {};
    // Texts never to read, besides kMaiPerUnaLettura.
    QStringList vietati = {};
    // Tables whose rows must stay as they were; empty: every table.
    QStringList tabelle = {};
    // Whether the step may book on the back office (a save).
    bool prenotaAmmesso = false;
    // A row of another fault whose step is also an opening (ancheApertura).
    bool apertura = false;
    // The window entries (forms/windowentries.h) whose windows the step
    // opens: every entry has a row that opens it (conVoci).
    QStringList voci = {};
};

// The row, naming the window entries its step opens.
Riga conVoci(QStringList voci, Riga r) {
    r.voci = std::move(voci);
    return r;
}

// A row of another fault whose step also opens a window, picker or entry:
// every table it reads is held in turn as well.
Riga ancheApertura(Riga r) {
    r.apertura = true;
    return r;
}

// gtest names a row by its name.
void PrintTo(const Riga& r, std::ostream* os) {
    *os << r.nome;
}

// The demo company with every seed of the simulator, as scripts/run starts
// them; one run of a step after another on the same database.
class Banco : public DemoWindowTestOn<DemoDatabase::PerTest> {
  public:
    // Starts the run's fault (a clean run: its record of statements); the
    // tables are read first.
    void guasta() {
        ASSERT_FALSE(m_guastato) << "the fault starts once";
        m_guastato = true;
        m_prima = istantanea();
        sim.clearJournal();
        boxes.shown.clear();
        m_logPrima = logLines().size();
        switch (m_giro.guasto) {
        case Guasto::GestionaleGiu:
            sim.setRefuseConnections(true);
            break;
        case Guasto::PersoDopoRisposta: {
            bosim::ScriptedReply reply;
            reply.runHandler = true;
            reply.program = m_giro.programma;
            reply.function = m_giro.funzione;
            reply.refuseAfter = true;
            sim.scriptReply(reply);
            break;
        }
        case Guasto::TabellaBloccata:
            m_blocco = std::make_unique<TableHeld>(conn(), databaseName(), m_giro.tabella, 1);
            m_registro = std::make_unique<StatementRecorder>(conn());
            break;
        case Guasto::RigheTenute:
            m_righe = std::make_unique<RowsHeld>(conn(), databaseName(), m_giro.tabella, 1);
            break;
        case Guasto::Nessuno:
            m_registro = std::make_unique<StatementRecorder>(conn());
            break;
        }
    }

    // Ends the fault: the table free, the back office listening again, the
    // record of a clean run closed.
    void ripara() {
        if (m_riparato)
            return;
        m_riparato = true;
        m_blocco.reset();
        m_righe.reset();
        if (m_registro) {
            m_istruzioni = m_registro->statements();
            m_registro.reset();
        }
        if (m_giro.guasto == Guasto::GestionaleGiu)
            m_logGiu = logLines().mid(m_logPrima);
        sim.setRefuseConnections(false);
    }

    // A value of the demo database.
    static QString valore(const QString& sql) { return value(sql); }

    // The save of a window that could not read its record whole, pressed
    // once the fault is over: refused, nothing stored. (With another table
    // of an opening held, and in its clean run, the save is pressed and the
    // run's checks judge what it stored.)
    void salvataggioRifiutato(QWidget* finestra, const char* comando) {
        if (!premiSalvataggio(finestra, comando) || m_giro.guasto == Guasto::Nessuno || !m_rifiutoAtteso)
            return;
        manca(contieneUno(m_messaggiSalvataggio, {kCaricamentoIncompleto}), u"save not refused"_s,
              u": "_s + m_messaggiSalvataggio.join(u" | "_s));
    }

    // The save of a window that may or may not have read its record whole,
    // pressed once the fault is over: the run's checks judge what it stored.
    void salvataggioSenzaScritture(QWidget* finestra, const char* comando) {
        premiSalvataggio(finestra, comando);
    }

    // Whether the step started its fault.
    bool avviato() const { return m_guastato; }

    // Whether the back office was sent a booking since the fault began.
    bool prenotato() const {
        for (const QString& run : runs())
            if (kPrenotazioni.contains(run.section(u' ', 1).section(u',', 0, 0)))
                return true;
        return false;
    }

    // A file of the test's own folder.
    QString cartella(const QString& nome) const { return m_cartella.filePath(nome); }

    // The main window's start-up on a program folder of the test's (its
    // properties naming the test's folders and the simulator) and a copy of
    // the data source's settings, which start-up rewrites; what it sets is
    // put back after it.
    void avvio() {
        const QString casa = m_cartella.filePath(u"home"_s);
        QDir().mkpath(casa);
        QFile proprieta(QDir(casa).filePath(u"velmaro.properties.ini"_s));
        ASSERT_TRUE(proprieta.open(QIODevice::WriteOnly));
        proprieta.write((u"[DOCUMENTAZIONE]\r\nPATH_REPORTS="_s + gPathReports +
                         u"\r\nPATH_DOCUMENTAZIONE="_s + gPathDocumentazione +
                         u"\r\nURL_DOCUMENTAZIONE=http://docs.example/velmaro\r\n"
                         "URL_SERVER_BIRT=http://birt.example/birt\r\n[BACKOFFICE]\r\nHOST="_s +
                         gBackofficeSettings.host + u"\r\nPORT="_s +
                         QString::number(gBackofficeSettings.port) + u"\r\n"_s)
                            .toUtf8());
        proprieta.close();
        const QByteArray odbcPrima = qgetenv("ODBCINI");
        const QString odbc = m_cartella.filePath(u"odbc.ini"_s);
        QFile::remove(odbc);
        ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(odbcPrima), odbc));
        qputenv("ODBCINI", odbc.toLocal8Bit());
        const QString cartellaPrima = host.folder;
        const QString tempPrima = host.temp;
        host.folder = casa;
        host.temp = gPathTemp;
        const QString sostituzioni = DtVelmaroEnv::instance().connectionOverrides;
        const Clog logPrima = gLog;
        const QString pcPrima = gIdPc;
        const QStringList percorsi{gPathReports, gPathDocumentazione, gPathTemp};
        {
            frmMain w;
            guasta();
            w.Form_Load();
        }
        qputenv("ODBCINI", odbcPrima);
        host.folder = cartellaPrima;
        host.temp = tempPrima;
        DtVelmaroEnv::instance().connectionOverrides = sostituzioni;
        gLog = logPrima;
        gIdPc = pcPrima;
        gPathReports = percorsi[0];
        gPathDocumentazione = percorsi[1];
        gPathTemp = percorsi[2];
    }

    // The window opened by `apri`, run by `corpo` (the free conFinestra).
    static void conFinestra(const std::function<void()>& apri, const std::function<void(QWidget*)>& corpo) {
        ::conFinestra(apri, corpo);
    }

    // The window entry, when the step opens it, runs for real with `corpo`
    // on its window (which is then left through its exit command).
    void apri(const QString& voce, std::function<void(QWidget*)> corpo = {}) {
        launcher.corpi.insert(voce, std::move(corpo));
    }

    // Clicks a command (image, caption or button) by its name.
    static bool premi(QWidget* finestra, const char* nome) { return premiComando(finestra, nome); }
    template <class T> static T* controllo(QWidget* finestra, const char* nome) {
        T* c = finestra->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    // Types into a box and leaves it, as the user does.
    static void scrivi(QWidget* finestra, const char* box, const QString& testo, const char* poi) {
        auto* b = controllo<QLineEdit>(finestra, box);
        auto* next = controllo<QWidget>(finestra, poi);
        if (!b || !next)
            return;
        // Focus moves only inside the active window.
        QApplication::setActiveWindow(finestra->window());
        b->setFocus();
        b->selectAll();
        typeText(b, testo);
        next->setFocus();
    }

  protected:
    // What a run must show. A row's own texts, forbidden texts, tables and
    // bookings; the messages it checks are those shown before the save.
    // Gives what failed, one line each (each also a test failure).
    QStringList verifica(const Riga& r) {
        EXPECT_TRUE(m_guastato) << "the step never started its fault";
        if (!m_guastato)
            return m_problemi << u"the step never started its fault"_s;
        ripara();
        // With a table only the save reads held, the save's own messages tell it.
        const QStringList messaggi = m_tenutoNelSalvataggio ? letti() + m_messaggiSalvataggio : letti();
        const QString tutti = messaggi.join(u" | "_s);

        // The statements that ran on the held table.
        QStringList sulBlocco;
        if (m_giro.guasto == Guasto::TabellaBloccata)
            for (const StatementRecorder::Statement& st : m_istruzioni)
                if (tabelleNominate(st.sql).contains(m_giro.tabella))
                    sulBlocco << st.sql.simplified().left(120);

        // Told, in words that name the cause.
        QStringList attesi = r.deveLeggere;
        if (attesi.isEmpty())
            attesi = m_giro.guasto == Guasto::GestionaleGiu ? kTestiGiu
                     : m_giro.guasto == Guasto::TabellaBloccata || m_giro.guasto == Guasto::RigheTenute
                         ? kTestiOccupato
                         : kTestiNonFatto;
        manca(contieneUno(messaggi, attesi),
              u"not told ("_s + attesi.join(u" or "_s) + u')' +
                  (m_giro.guasto == Guasto::TabellaBloccata && sulBlocco.isEmpty()
                       ? u" and no statement ran on the table"_s
                       : QString()),
              u": ["_s + tutti + u"]; back-office runs: ["_s + runs().join(u" | "_s) + u"]; log: ["_s +
                  logLines().mid(m_logPrima).join(u" | "_s) + u']');
        // Never told wrongly, nor in a server's words.
        for (const QString& v : kMaiPerUnaLettura + r.vietati)
            manca(!tutti.contains(v), u"told wrongly: "_s + v);
        for (const QString& v : kTestiDelServer)
            manca(!tutti.contains(v, Qt::CaseInsensitive), u"told in the server's words: "_s + v,
                  u": ["_s + tutti + u']');
        if (m_giro.guasto != Guasto::PersoDopoRisposta)
            manca(!letti().join(u" | "_s).contains(u"nessun dato è stato salvato"_s),
                  u"a read told as a save"_s);
        // A failed read ends what it was reading: each statement that waited
        // out the lock is told with a message of its own (two reads of one
        // opening may each be told), never two waits before one message.
        if (m_giro.guasto == Guasto::TabellaBloccata) {
            QSet<QString> detti;
            for (const QString& m : messaggi)
                if (contieneUno({m}, attesi))
                    detti.insert(m);
            manca(sulBlocco.size() <= detti.size(),
                  u"waited out the lock %1 times, more than the failed reads told (%2): [%3]"_s
                      .arg(sulBlocco.size())
                      .arg(detti.size())
                      .arg(sulBlocco.join(u" | "_s)));
        }
        // Told once.
        for (qsizetype i = 1; i < messaggi.size(); ++i) {
            manca(messaggi[i] != messaggi[i - 1], u"shown twice: "_s + messaggi[i]);
            const bool socket = messaggi[i - 1] == u"Errore Connessione SOCKET"_s;
            manca(!(socket && messaggi[i].contains(u"il gestionale non è raggiungibile"_s)),
                  u"the same failure shown twice: "_s + messaggi[i]);
        }

        // Never told wrongly by the save either.
        const QString dalSalvataggio = m_messaggiSalvataggio.join(u" | "_s);
        for (const QString& v : kMaiPerUnaLettura + r.vietati)
            manca(!dalSalvataggio.contains(v), u"save told wrongly: "_s + v);
        for (const QString& v : kTestiDelServer)
            manca(!dalSalvataggio.contains(v, Qt::CaseInsensitive),
                  u"save told in the server's words: "_s + v, u": ["_s + dalSalvataggio + u']');

        // Nothing wrong stored: nothing, or, by a save pressed after it, what
        // the same save stores after a clean run (nothing that was not read).
        const QMap<QString, QString> dopo = istantanea();
        const QStringList inviati = inviato();
        const bool comeDaPulito =
            m_premuto && m_pulito && dopo == m_pulito->tabelle && inviati == m_pulito->inviato;
        const QString dettaglioPulito = !m_premuto || !m_pulito
                                            ? QString()
                                            : u" (the save after a clean run changes ["_s +
                                                  m_pulito->cambiate.join(u", "_s) + u"] and books ["_s +
                                                  m_pulito->prenotato.join(u" | "_s) + u"])"_s;
        if (!comeDaPulito) {
            // Nothing told as saved that was not: what the save tells after a
            // clean run is never told by one that stored something else.
            if (m_premuto && m_pulito)
                for (const QString& m : dettoDalSalvataggio())
                    manca(!m_pulito->detto.contains(m), u"told as saved: "_s + m, dettaglioPulito);
            for (const QString& t : r.tabelle.isEmpty() ? tutteLeTabelle() : r.tabelle)
                manca(kTabelleDiLavoro.contains(t) || dopo.value(t) == m_prima.value(t),
                      u"table changed: "_s + t,
                      u" (checksum "_s + m_prima.value(t) + u", then "_s + dopo.value(t) + u')' +
                          dettaglioPulito);
            // A save whose database half waited out the lock may have booked
            // on the back office: then it says what was not stored.
            const bool partedetta =
                m_tenutoNelSalvataggio && contieneUno(m_messaggiSalvataggio, kTestiNonFatto);
            if (!r.prenotaAmmesso && !partedetta) {
                for (const QString& run : runs()) {
                    const QString funzione = run.section(u' ', 1).section(u',', 0, 0);
                    manca(!kPrenotazioni.contains(funzione), u"booked: "_s + run, dettaglioPulito);
                }
            }
        }

        // The log never reads as a command that went.
        if (m_giro.guasto == Guasto::GestionaleGiu) {
            const QString fallita = u"Errore Connessione SOCKET "_s + gBackofficeSettings.host + u':' +
                                    QString::number(gBackofficeSettings.port);
            for (qsizetype i = 0; i < m_logGiu.size(); ++i) {
                if (!m_logGiu[i].contains(u"Scedulo"_s))
                    continue;
                bool seguita = false;
                for (qsizetype j = i + 1; j < m_logGiu.size() && !m_logGiu[j].contains(u"Scedulo"_s); ++j)
                    seguita = seguita || m_logGiu[j].endsWith(fallita);
                manca(seguita, u"no failure after: "_s + m_logGiu[i]);
            }
        }
        return m_problemi;
    }

    // The window entries the row names are entries its step opened, through
    // the launcher, in this run: a row sweeps only the entries it opens.
    void vociAperte(const Riga& r) {
        for (const QString& v : r.voci)
            manca(launcher.opened.contains(v), u"the step never opened "_s + v,
                  u"; opened: ["_s + launcher.opened.join(u", "_s) + u']');
    }

    // Runs the step; a failure it lets out (out of the window's entry or
    // handler, where nobody tells it) is one of the run's problems.
    void esegui(const Riga& r) {
        try {
            r.passo(*this);
        } catch (const std::exception& e) {
            manca(false, u"a failure left the step: "_s + QString::fromUtf8(e.what()));
        }
    }

    // A check of the run: a test failure and, when it fails, one of the
    // run's problems.
    void manca(bool ok, const QString& problema, const QString& dettaglio = {}) {
        EXPECT_TRUE(ok) << (problema + dettaglio).toStdString();
        if (!ok)
            m_problemi << problema;
    }

    // A new run of a step under the fault: nothing of the last run is left.
    void nuovoGiro(Guasto guasto, const QString& tabella = {}, const QString& programma = {},
                   const QString& funzione = {}) {
        m_giro = {guasto, tabella, programma, funzione};
        m_guastato = false;
        m_riparato = false;
        m_prima.clear();
        m_logPrima = 0;
        m_logGiu.clear();
        m_blocco.reset();
        m_righe.reset();
        m_registro.reset();
        m_istruzioni.clear();
        m_messaggiPrimaDelSalvataggio.reset();
        m_messaggiSalvataggio.clear();
        m_salvataggioMostrato.clear();
        m_inizioSalvataggio.reset();
        m_tenutoNelSalvataggio = false;
        m_premuto = false;
        m_problemi.clear();
        boxes.shown.clear();
        sim.clearJournal();
        launcher.opened.clear();
        launcher.corpi.clear();
    }

    // The messages the run showed before its save, if it pressed one.
    QStringList letti() const {
        return m_messaggiPrimaDelSalvataggio ? *m_messaggiPrimaDelSalvataggio : boxes.texts();
    }

    // The checksum of every table.
    QMap<QString, QString> istantanea() {
        QMap<QString, QString> out;
        RecordSet rs = conn().query(u"CHECKSUM TABLE "_s + tutteLeTabelle().join(u", "_s));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out.insert(rs.field(0).toString().section(u'.', -1).toLower(),
                       rs.field(1).isNull() ? u"NULL"_s : rs.field(1).toString());
        return out;
    }

    // A copy of every table as it is now, in a database beside the test's,
    // and the tables put back as they were in it.
    void copiaTabelle() {
        m_copia = databaseName() + u"_copia"_s;
        exec(u"DROP DATABASE IF EXISTS "_s + m_copia);
        exec(u"CREATE DATABASE "_s + m_copia);
        for (const QString& t : tutteLeTabelle()) {
            exec(u"CREATE TABLE %1.%2 LIKE %3.%2"_s.arg(m_copia, t, databaseName()));
            exec(u"INSERT INTO %1.%2 SELECT * FROM %3.%2"_s.arg(m_copia, t, databaseName()));
        }
    }
    void rimettiTabelle(const QStringList& tabelle) {
        for (const QString& t : tabelle) {
            exec(u"TRUNCATE TABLE "_s + t); // its auto number starts again after the rows put back
            exec(u"INSERT INTO %1 SELECT * FROM %2.%1"_s.arg(t, m_copia));
        }
    }
    // The tables whose checksums differ.
    static QStringList cambiate(const QMap<QString, QString>& prima, const QMap<QString, QString>& dopo) {
        QStringList out;
        for (const QString& t : tutteLeTabelle())
            if (prima.value(t) != dopo.value(t))
                out << t;
        return out;
    }

    void SetUp() override {
        DemoWindowTestOn::SetUp();
        registerWindows();
        // The reports of the source tree; the documents and the temporary
        // files in a folder of the test's.
        ASSERT_TRUE(m_cartella.isValid());
        m_percorsi = {gPathReports, gPathDocumentazione, gPathTemp};
        gPathReports = TestDatabase::sourceFile(u"reports"_s);
        gPathDocumentazione = m_cartella.filePath(u"doc"_s);
        gPathTemp = m_cartella.filePath(u"tmp"_s);
        QDir().mkpath(gPathDocumentazione);
        QDir().mkpath(gPathTemp);
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        QDir seeds(TestDatabase::sourceFile(u"tools/backoffice-sim/seeds"_s));
        for (const QString& name : seeds.entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
            QFile f(seeds.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            sim.mergeSeed(QJsonDocument::fromJson(f.readAll()).object());
        }
        // The snapshot is of every table the database has.
        QStringList tabelle;
        RecordSet rs = conn().query(u"SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES "
                                    "WHERE TABLE_SCHEMA = DATABASE() ORDER BY 1"_s);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            tabelle << rs.field(0).toString();
        ASSERT_EQ(tutteLeTabelle(), tabelle) << "the tables of sql/schema.sql";
    }
    void TearDown() override {
        m_blocco.reset();
        m_righe.reset();
        m_registro.reset();
        if (!m_copia.isEmpty())
            exec(u"DROP DATABASE IF EXISTS "_s + m_copia);
        if (m_percorsi.size() == 3) {
            gPathReports = m_percorsi[0];
            gPathDocumentazione = m_percorsi[1];
            gPathTemp = m_percorsi[2];
        }
        DemoWindowTestOn::TearDown();
    }

    // Presses the save, its messages apart from the step's; false when
    // nothing was pressed: a save command the window turned off once it had
    // told the failure (nothing can be stored through it).
    bool premiSalvataggio(QWidget* finestra, const char* comando) {
        if (QWidget* c = finestra->findChild<QWidget*>(QString::fromLatin1(comando)); c && !c->isEnabled()) {
            ripara();
            m_messaggiPrimaDelSalvataggio = boxes.texts();
            boxes.shown.clear();
            return false;
        }
        const bool premuto = salvataggio([&] { return premi(finestra, comando); });
        EXPECT_TRUE(premuto) << comando;
        if (!premuto)
            m_problemi << u"no save command "_s + QString::fromLatin1(comando);
        return premuto;
    }

  public:
    // The save `premi` presses (true when it pressed one), its messages
    // apart from the step's. The fault of the step ends first, except a
    // table only the save reads, which stays held while it runs; a clean
    // run records the save's statements after the step's.
    bool salvataggio(const std::function<bool()>& premi) {
        if (m_giro.guasto == Guasto::Nessuno)
            m_inizioSalvataggio = m_registro ? m_registro->statements().size() : 0;
        else if (!m_tenutoNelSalvataggio)
            ripara();
        m_messaggiPrimaDelSalvataggio = boxes.texts();
        boxes.shown.clear();
        m_premuto = premi();
        m_salvataggioMostrato = boxes.shown;
        m_messaggiSalvataggio = boxes.texts();
        ripara();
        return m_premuto;
    }

  protected:
    // What the back office was sent to keep since the run began: the
    // booking commands and the files uploaded, whole.
    QStringList inviato() const {
        QStringList out;
        for (const QString& run : runs())
            if (kPrenotazioni.contains(run.section(u' ', 1).section(u',', 0, 0)))
                out << run;
        for (const bosim::JournalEntry& e : sim.journal().uploads())
            out << e.text + u": "_s + QString::fromLatin1(e.data);
        return out;
    }

    static bool contieneUno(const QStringList& messaggi, const QStringList& testi) {
        for (const QString& m : messaggi)
            for (const QString& t : testi)
                if (m.contains(t, Qt::CaseInsensitive))
                    return true;
        return false;
    }

    // What the save pressed after a clean run of an opening did.
    struct Salvataggio {
        QMap<QString, QString> tabelle; // every table's checksum after it
        QStringList cambiate;           // the tables it changed
        QStringList inviato;            // what it sent the back office to keep
        QStringList prenotato;          // its booking commands
        QStringList detto;              // what it told with no choice to make
    };

    // What a save told with no choice to make (no question).
    QStringList dettoDalSalvataggio() const {
        QStringList out;
        for (const RecordingMessageBox::Shown& m : m_salvataggioMostrato)
            if (m.buttons == MsgButtons::Ok)
                out << m.text;
        return out;
    }

    SweepLauncher launcher;
    RecordingShell shell;
    RecordingReportPreview anteprima;
    RecordingMail posta;
    FakeScanner scanner;
    // The statements of the last run while its fault lasted (of a clean
    // run: those of the opening).
    QVector<StatementRecorder::Statement> m_istruzioni;
    QStringList m_messaggiSalvataggio;
    QList<RecordingMessageBox::Shown> m_salvataggioMostrato;
    // Of a clean run: where the save's statements begin in m_istruzioni.
    std::optional<qsizetype> m_inizioSalvataggio;
    // Whether the table held is one only the save reads: held while it runs.
    bool m_tenutoNelSalvataggio = false;
    bool m_premuto = false; // whether the run pressed a save
    // Whether a save pressed must be refused as on a record not read whole
    // (the table a row names is held); otherwise it may store what it stores
    // after a clean run.
    bool m_rifiutoAtteso = true;
    std::optional<Salvataggio> m_pulito;

  private:
    struct Giro {
        Guasto guasto = Guasto::Nessuno;
        QString tabella;
        QString programma;
        QString funzione;
    };
    Giro m_giro;
    bool m_guastato = false;
    bool m_riparato = false;
    QMap<QString, QString> m_prima;
    qsizetype m_logPrima = 0;
    QStringList m_logGiu;
    std::unique_ptr<TableHeld> m_blocco;
    std::unique_ptr<RowsHeld> m_righe;
    std::unique_ptr<StatementRecorder> m_registro;
    std::optional<QStringList> m_messaggiPrimaDelSalvataggio;
    QStringList m_problemi;
    QString m_copia;
    QTemporaryDir m_cartella;
    QStringList m_percorsi;
};

// --- The steps ---

// The workspace opened on a project, request or order; `corpo` runs while it is up.
std::function<void(Banco&)> workspace(const QString& progetto, const QString& richiesta,
                                      const QString& ordine,
                                      std::function<void(Banco&, frmAttivita&)> corpo = {},
                                      bool guastoPrima = true) {
    return [=](Banco& s) {
        frmAttivita w;
        if (guastoPrima)
            s.guasta();
        s.conFinestra([&] { w.execute(progetto, richiesta, ordine); },
                      [&](QWidget*) {
                          QApplication::setActiveWindow(&w);
                          if (corpo)
                              corpo(s, w);
                      });
    };
}

// A time sheet opened by its entry; `corpo` runs while it is up.
template <class Finestra>
std::function<void(Banco&)> foglio(std::function<void(Finestra&)> apri,
                                   std::function<void(Banco&, Finestra&)> corpo = {},
                                   bool guastoPrima = true) {
    return [=](Banco& s) {
        Finestra w;
        if (guastoPrima)
            s.guasta();
        s.conFinestra([&] { apri(w); },
                      [&](QWidget*) {
                          if (corpo)
                              corpo(s, w);
                      });
    };
}

// A window opened by its entry, as the program opens it (the entry's opener
// makes the window); `corpo` runs on it while it is up.
template <class Finestra>
std::function<void(Banco&)> dallaVoce(const QString& voce, std::function<void()> apriVoce,
                                      std::function<void(Banco&, Finestra&)> corpo = {},
                                      bool guastoPrima = true) {
    return [=](Banco& s) {
        if (guastoPrima)
            s.guasta();
        s.apri(voce, [&s, voce, corpo](QWidget* w) {
            auto* f = dynamic_cast<Finestra*>(w);
            ASSERT_NE(f, nullptr) << voce.toStdString() << " opened " << w->metaObject()->className();
            if (corpo)
                corpo(s, *f);
        });
        apriVoce();
    };
}

QString tecnicoDella(int richiesta) {
    return Banco::valore(u"SELECT tecnico FROM lumoxl WHERE idLumoXL="_s + QString::number(richiesta));
}

// A new intervention of the request, by its own technician; `corpo` runs while
// the sheet is up.
std::function<void(Banco&)> interventoNuovo(int richiesta,
                                            std::function<void(Banco&, frmMandatoLumoXL&)> corpo = {},
                                            bool guastoPrima = true) {
    return [=](Banco& s) {
        const QString tecnico = tecnicoDella(richiesta);
        dallaVoce<frmMandatoLumoXL>(
            kEntryInserimentoMandatoLumoXL,
            [tecnico, richiesta] { entryInserimentoMandatoLumoXL.open(tecnico, QString::number(richiesta)); },
            corpo, guastoPrima)(s);
    };
}

// The modules stored for a project, by code.
QString moduliDel(int progetto) {
    return Banco::valore(
        u"SELECT GROUP_CONCAT(TRIM(modulo) ORDER BY modulo) FROM moduli WHERE idProgetto="_s +
        QString::number(progetto));
}

// An opening of its own: every table it reads is held in turn.
Riga apertura(const char* nome, std::function<void(Banco&)> passo) {
    return {nome, Guasto::TabellaBloccata, {}, {}, {}, std::move(passo)};
}

// The project chosen in the workspace, as the user chooses it.
void sulProgetto(frmAttivita& w, int progetto) {
    w.cmbProgetti->setCurrentIndex(w.cmbProgetti->findData(progetto));
}

// A command of the workspace's project page on 2401, which opens `voce`.
Riga comandoDelProgetto(const char* nome, const QString& voce, const char* comando) {
    return conVoci({voce}, apertura(nome, workspace(
                                              {}, {}, {},
                                              [voce, comando](Banco& s, frmAttivita& w) {
                                                  sulProgetto(w, 2401);
                                                  s.guasta();
                                                  s.apri(voce);
                                                  EXPECT_TRUE(Banco::premi(&w, comando));
                                              },
                                              false)));
}

// Chooses a row of a list as a click does: the row whose first cell or key
// is `numero`, or the first row for 0; none in an empty list.
void scegli(QWidget* finestra, const char* lista, int numero = 0) {
    auto* l = Banco::controllo<QTreeWidget>(finestra, lista);
    for (int i = 0; l && i < l->topLevelItemCount(); ++i) {
        QTreeWidgetItem* riga = l->topLevelItem(i);
        if (numero == 0 || riga->text(0).trimmed().toInt() == numero ||
            listRowKey(riga).mid(1).toInt() == numero) {
            l->setCurrentItem(riga);
            riga->setSelected(true);
            return;
        }
    }
    // A list whose read failed has no rows to choose.
    if (l && l->topLevelItemCount() > 0)
        ADD_FAILURE() << lista << " has no row " << numero;
}

// A picker's row chosen and confirmed.
std::function<void(QWidget*)> sceltaEConferma(const char* lista, int numero = 0) {
    return [lista, numero](QWidget* w) {
        scegli(w, lista, numero);
        EXPECT_TRUE(Banco::premi(w, "imgConferma"));
    };
}

// A double click on a cell of a list: the row of `numero`, the column of `chiave`.
void doppioClic(QWidget* finestra, const char* lista, int numero, const QString& chiave) {
    auto* l = Banco::controllo<QTreeWidget>(finestra, lista);
    if (!l)
        return;
    scegli(finestra, lista, numero);
    QTreeWidgetItem* riga = l->currentItem();
    if (!riga)
        return;
    const int colonna = listColumnIndex(l, chiave);
    if (colonna < 0) {
        ADD_FAILURE() << lista << " has no cell " << chiave.toStdString();
        return;
    }
    l->scrollToItem(riga);
    const QPoint qui(l->header()->sectionViewportPosition(colonna) + 4, l->visualItemRect(riga).center().y());
    QWidget* vista = l->viewport();
    const QPoint globale = vista->mapToGlobal(qui);
    QMouseEvent premuto(QEvent::MouseButtonPress, qui, globale, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(vista, &premuto);
    QMouseEvent lasciato(QEvent::MouseButtonRelease, qui, globale, Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier);
    QApplication::sendEvent(vista, &lasciato);
    QMouseEvent doppio(QEvent::MouseButtonDblClick, qui, globale, Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(vista, &doppio);
}

// A drop-down's entry chosen as the user chooses it: the entry whose data is
// `dato` (the one shown for none).
void scegliVoce(QWidget* finestra, const char* casella, const QVariant& dato) {
    auto* c = Banco::controllo<QComboBox>(finestra, casella);
    if (!c)
        return;
    int i = c->currentIndex();
    if (dato.isValid())
        i = dato.typeId() == QMetaType::Int ? getIndiceDaItemData(c, dato.toLongLong()) : c->findData(dato);
    ASSERT_GE(i, 0) << casella;
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// A window of the main window opened by its entry; `corpo` runs while it is up.
std::function<void(Banco&)> perVoce(const QString& voce, std::function<void()> apriVoce,
                                    std::function<void(Banco&, QWidget*)> corpo, bool guastoPrima) {
    return [=](Banco& s) {
        if (guastoPrima)
            s.guasta();
        s.apri(voce, [&s, corpo](QWidget* w) {
            if (corpo)
                corpo(s, w);
        });
        apriVoce();
    };
}
std::function<void(Banco&)> offerte(std::function<void(Banco&, QWidget*)> corpo, bool guastoPrima = false) {
    return perVoce(
        kEntryCercaOfferte, [] { entryCercaOfferte.open(); }, std::move(corpo), guastoPrima);
}
std::function<void(Banco&)> pianificatore(std::function<void(Banco&, QWidget*)> corpo) {
    return perVoce(
        kEntryPriorita, [] { entryPriorita.open(); }, std::move(corpo), false);
}

const std::vector<Riga>& righe() {
    using W = frmAttivita;
    static const std::vector<Riga> tutte = {
        // --- A table locked by another connection ---
        conVoci({kEntryAttivita, kEntryReportUnload}, {"OrdineBloccatoNelWorkspace",
         Guasto::TabellaBloccata,
         u"lumo03"_s,
         {},
         {},
         dallaVoce<W>(kEntryAttivita, [] { entryAttivita.open({}, {}, u"10001"_s); },
                      [](Banco& s, W& w) {
                          QApplication::setActiveWindow(&w);
                          s.salvataggioRifiutato(&w, "imgCmdLumo03(1)");
                      })}),
        {"RichiestaBloccataNelWorkspace",
         Guasto::TabellaBloccata,
         u"lumoxl"_s,
         {},
         {},
         // The number in view was not read: the save reads it again and stops.
         workspace({}, u"501"_s, {},
                   [](Banco& s, W& w) { s.salvataggioSenzaScritture(&w, "imgAggiornaLumoXL"); })},
        {"AttivitaBloccataNelWorkspace",
         Guasto::TabellaBloccata,
         u"attivita"_s,
         {},
         {},
         workspace(u"2401"_s, {}, {},
                   [](Banco& s, W& w) {
                       w.mostraAttivita(2401, 1);
                       s.salvataggioRifiutato(&w, "imgAggiornaAttivita");
                   })},
        conVoci({kEntrySezioniContrattoVisualizza}, {"SituazioneContrattualeBloccata",
         Guasto::TabellaBloccata,
         u"sezionicontratto"_s,
         {},
         {},
         dallaVoce<frmListaSezioniContratto>(kEntrySezioniContrattoVisualizza, [] {
             entrySezioniContrattoVisualizza.open(u"245"_s, u"14/12/2026"_s);
         })}),
        conVoci({kEntryProgetti}, {"ProgettoBloccato",
         Guasto::TabellaBloccata,
         u"progetti"_s,
         {},
         {},
         dallaVoce<frmProgetti>(kEntryProgetti, [] { entryProgetti.open(u"2401"_s); },
                                [](Banco& s, frmProgetti& w) { s.salvataggioRifiutato(&w, "imgConferma"); })}),
        conVoci({kEntryModificaMandatoLumo03}, {"MandatoProgrammatoreBloccato",
         Guasto::TabellaBloccata,
         u"mandato_lumo03"_s,
         {},
         {},
         dallaVoce<frmMandatoLumo03>(
             kEntryModificaMandatoLumo03, [] { entryModificaMandatoLumo03.open(u"LB"_s, u"2001"_s); },
             [](Banco& s, frmMandatoLumo03& w) { s.salvataggioRifiutato(&w, "imgAggiornaMandato"); })}),
        conVoci({kEntryModificaMandatoAttivita}, {"MandatoConsulenteBloccato",
         Guasto::TabellaBloccata,
         u"mandato_attivita"_s,
         {},
         {},
         dallaVoce<frmMandatoAttivita>(
             kEntryModificaMandatoAttivita, [] { entryModificaMandatoAttivita.open(u"GD"_s, u"101"_s); },
             [](Banco& s, frmMandatoAttivita& w) { s.salvataggioRifiutato(&w, "imgAggiornaMandato"); })}),
        // A list, picker or viewer whose table is held: told, once.
        {"ElencoProgettiDelWorkspace", Guasto::TabellaBloccata, u"progetti"_s, {}, {}, workspace({}, {}, {})},
        // The modules of 2401 could not be read: "Aggiorna Moduli", pressed
        // once the table is free, would replace them with the empty list.
        {"ModuliBloccatiEilLoroSalvataggio",
         Guasto::TabellaBloccata,
         u"moduli"_s,
         {},
         {},
         workspace(
             {}, {}, {},
             [](Banco& s, W& w) {
                 ASSERT_EQ(moduliDel(2401), u"CG,MG"_s);
                 s.guasta();
                 w.cmbProgetti->setCurrentIndex(w.cmbProgetti->findData(2401));
                 s.salvataggioRifiutato(&w, "imgAggiornaModuli");
                 EXPECT_EQ(moduliDel(2401), u"CG,MG"_s);
             },
             false)},
        conVoci({kEntrySelezionaLumo03}, {"OrdiniDelProgettoBloccati",
         Guasto::TabellaBloccata,
         u"lumo03"_s,
         {},
         {},
         dallaVoce<frmSelectLumoXXProgetto>(kEntrySelezionaLumo03,
                                            [] { entrySelezionaLumo03.open(u"2401"_s, QString()); })}),
        conVoci({kEntrySelezionaLumoXL}, {"RichiesteDelProgettoBloccate",
         Guasto::TabellaBloccata,
         u"lumoxl"_s,
         {},
         {},
         dallaVoce<frmSelectLumoXXProgetto>(kEntrySelezionaLumoXL,
                                            [] { entrySelezionaLumoXL.open(u"2401"_s, QString()); })}),
        conVoci({kEntrySelezionaAttivita}, {"AttivitaDelProgettoBloccate",
         Guasto::TabellaBloccata,
         u"attivita"_s,
         {},
         {},
         dallaVoce<frmSelectLumoXXProgetto>(
             kEntrySelezionaAttivita, [] { entrySelezionaAttivita.open(u"2401"_s, QString(), u"N"_s); })}),
        conVoci({kEntryMandatoOperatore}, {"MandatiDelConsulenteBloccati",
         Guasto::TabellaBloccata,
         u"mandato_attivita"_s,
         {},
         {},
         dallaVoce<frmMandatiAttivitaOperatore>(
             kEntryMandatoOperatore, [] { entryMandatoOperatore.open(u"GD"_s, u"2401"_s, u"1"_s); })}),
        conVoci({kEntryMandatoProgrammatore}, {"MandatiDelProgrammatoreBloccati",
         Guasto::TabellaBloccata,
         u"mandato_lumo03"_s,
         {},
         {},
         dallaVoce<frmMandatiAttivitaOperatore>(
             kEntryMandatoProgrammatore, [] { entryMandatoProgrammatore.open(u"LB"_s, u"10001"_s); })}),
        conVoci({kEntryDescrAssTecnica}, {"DescrizioneRichiestaBloccata",
         Guasto::TabellaBloccata,
         u"lumoxl"_s,
         {},
         {},
         [](Banco& s) {
             const int progetto =
                 Banco::valore(u"SELECT idProgetto FROM lumoxl WHERE idLumoXL=501"_s).toInt();
             dallaVoce<frmDescrAssTecnicaAttivita>(kEntryDescrAssTecnica,
                                                   [progetto] { entryDescrAssTecnica.open(progetto, 501); })(s);
         }}),
        // A new entry of the programmer, from the workspace's order 10001.
        conVoci({kEntryInserimentoMandatoLumo03}, {"RapportoProgrammatoreSullOrdineBloccato",
         Guasto::TabellaBloccata,
         u"lumo03"_s,
         {},
         {},
         dallaVoce<frmMandatoLumo03>(
             kEntryInserimentoMandatoLumo03, [] { entryInserimentoMandatoLumo03.open(u"10001"_s, u"LB"_s); },
             [](Banco& s, frmMandatoLumo03& w) { s.salvataggioRifiutato(&w, "imgAggiornaMandato"); })}),
        conVoci({kEntryInserimentoMandatoLumoXL}, {"MandatoTecnicoSullaRichiestaBloccata",
         Guasto::TabellaBloccata,
         u"lumoxl"_s,
         {},
         {},
         interventoNuovo(501)}),

        // Openings of their own: every table they read is held in turn.
        {"ProgettoNuovo",
         Guasto::TabellaBloccata,
         {},
         {},
         {},
         [](Banco& s) {
             frmProgetti w;
             s.guasta();
             w.carica(QString());
         }},
        {"WorkspaceSullOrdine10002",
         Guasto::TabellaBloccata,
         {},
         {},
         {},
         workspace({}, {}, u"10002"_s,
                   [](Banco& s, W& w) { s.salvataggioRifiutato(&w, "imgCmdLumo03(1)"); })},
        // The hot-line page, on the project the user chooses.
        {"HotLineSulProgetto2401",
         Guasto::TabellaBloccata,
         {},
         {},
         {},
         workspace(
             {}, {}, {},
             [](Banco& s, W& w) {
                 w.lblTab[4]->click();
                 s.guasta();
                 w.cmbProgetti->setCurrentIndex(w.cmbProgetti->findData(2401));
             },
             false)},
        // The technician's sheet from the main window, request 501 typed.
        conVoci({kEntryMandatoLumoXL}, {"RapportoTecnicoDallaFinestraPrincipale",
         Guasto::TabellaBloccata,
         {},
         {},
         {},
         dallaVoce<frmMandatoLumoXL>(kEntryMandatoLumoXL, [] { entryMandatoLumoXL.open(); },
                                     [](Banco& s, frmMandatoLumoXL& w) {
                                         s.guasta();
                                         Banco::scrivi(&w, "txtIdLumoXL", u"501"_s, "txtDescrizione");
                                         s.salvataggioSenzaScritture(&w, "imgAggiornaMandato");
                                     },
                                     false)}),
        // The stored intervention of request 501, stepped to from a new one.
        {"RapportoTecnicoInterventoMemorizzato",
         Guasto::TabellaBloccata,
         {},
         {},
         {},
         interventoNuovo(
             501,
             [](Banco& s, frmMandatoLumoXL& w) {
                 s.guasta();
                 w.lblNextMandato->click();
                 s.salvataggioSenzaScritture(&w, "imgAggiornaMandato");
             },
             false)},
        // The hours of a new intervention on 501 typed: its amount follows the tariff.
        {"RapportoTecnicoOreScritte",
         Guasto::TabellaBloccata,
         {},
         {},
         {},
         interventoNuovo(
             501,
             [](Banco& s, frmMandatoLumoXL& w) {
                 s.guasta();
                 Banco::scrivi(&w, "txtOre", u"2:30"_s, "txtDescrizione");
             },
             false)},
        // The consultant's sheet from the main window: a new entry, order 10001 typed.
        conVoci({kEntryMandatoAttivita}, {"RapportoConsulenteOrdineScritto",
         Guasto::TabellaBloccata,
         {},
         {},
         {},
         dallaVoce<frmMandatoAttivita>(kEntryMandatoAttivita, [] { entryMandatoAttivita.open(QString(), QString()); },
                                       [](Banco& s, frmMandatoAttivita& w) {
                                           w.cmbOperatori->setCurrentIndex(0);
                                           Banco::scrivi(&w, "txtMandato", u"601"_s, "txtDataMandato");
                                           s.guasta();
                                           Banco::scrivi(&w, "txtIdLumo03", u"10001"_s, "txtDataMandato");
                                       },
                                       false)}),
        // The programmer's sheet from the main window: LB chosen, order 10001 typed.
        conVoci({kEntryMandatoLumo03}, {"RapportoProgrammatoreDallaFinestraPrincipale",
         Guasto::TabellaBloccata,
         {},
         {},
         {},
         dallaVoce<frmMandatoLumo03>(kEntryMandatoLumo03, [] { entryMandatoLumo03.open(); },
                                     [](Banco& s, frmMandatoLumo03& w) {
                                         s.guasta();
                                         w.cmbProgrammatori->setCurrentIndex(
                                             getIndiceOperatore(gProgrammatori, u"LB"_s));
                                         Banco::scrivi(&w, "txtLumo03", u"10001"_s, "txtOreLavorate");
                                         s.salvataggioSenzaScritture(&w, "imgAggiornaMandato");
                                     },
                                     false)}),
        // The main window's "Report", for the workstation.
        {"ReportDellaPostazione",
         Guasto::TabellaBloccata,
         {},
         {},
         {},
         [](Banco& s) {
             frmMain w;
             s.guasta();
             w.executeReportBrio();
         }},

        // --- Openings of the windows inside other windows, run for real ---
        // The offers window from the main window.
        conVoci({kEntryCercaOfferte}, apertura("OfferteElenco", offerte({}, true))),
        conVoci({kEntryCercaOfferte}, apertura("OfferteRicercaDitta", offerte([](Banco& s, QWidget* w) {
                    auto* descrizione = Banco::controllo<QLineEdit>(w, "txtDescrizioneDitta");
                    auto* ditte = w->findChild<QListWidget*>(u"lstDitte"_s);
                    if (!descrizione || !ditte)
                        return;
                    descrizione->setText(gDitte.item(u"245"_s).nomeDitta.left(5));
                    s.guasta();
                    EXPECT_TRUE(Banco::premi(w, "imgCercaOfferteDitta"));
                    if (ditte->count() > 0) {
                        ditte->setCurrentRow(0);
                        emit ditte->itemClicked(ditte->item(0));
                    }
                }))),
        conVoci({kEntryCercaOfferte}, apertura("OfferteStato", offerte([](Banco& s, QWidget* w) {
                    s.guasta();
                    EXPECT_TRUE(Banco::premi(w, "optStatoLumo03(2)"));
                }))),
        conVoci({kEntryCercaOfferte}, apertura("OfferteOrdineCercato", offerte([](Banco& s, QWidget* w) {
                    if (auto* numero = Banco::controllo<QLineEdit>(w, "txtIdLumo03"))
                        numero->setText(u"10001"_s);
                    s.guasta();
                    EXPECT_TRUE(Banco::premi(w, "imgCercaOffertaByID"));
                }))),
        conVoci({kEntryCercaOfferte}, apertura("OffertePDF", offerte([](Banco& s, QWidget* w) {
                    if (auto* elenco = Banco::controllo<QTreeWidget>(w, "lstOfferte");
                        elenco && elenco->topLevelItemCount() > 0)
                        elenco->topLevelItem(0)->setCheckState(0, Qt::Checked);
                    s.guasta();
                    s.salvataggio([w] { return Banco::premi(w, "imgConferma"); });
                }))),
        // The planner: its boxes, then its Conferma.
        conVoci({kEntryPriorita}, apertura("PianificatoreCaselle", pianificatore([](Banco& s, QWidget* w) {
                    s.guasta();
                    scegliVoce(w, "IcmbProgrammatori", u"KLB"_s);
                }))),
        conVoci({kEntryPriorita}, apertura("PianificatoreStato", pianificatore([](Banco& s, QWidget* w) {
                    scegliVoce(w, "IcmbProgrammatori", u"KLB"_s);
                    s.guasta();
                    scegliVoce(w, "IcmbStatoAvanzamento", {});
                }))),
        conVoci({kEntryPriorita}, apertura("PianificatoreConferma", pianificatore([](Banco& s, QWidget* w) {
                    scegliVoce(w, "IcmbProgrammatori", u"KLB"_s);
                    s.guasta();
                    s.salvataggioSenzaScritture(w, "imgConferma");
                }))),

        // The workspace's project search, its project editor and situation.
        conVoci({kEntryCercaProgetti}, apertura("WorkspaceCercaProgetto", workspace({}, {}, {}, [](Banco& s, W& w) {
                    s.guasta();
                    s.apri(kEntryCercaProgetti, sceltaEConferma("lstProgetti"));
                    w.imgCercaProgetto->click();
                }, false))),
        comandoDelProgetto("WorkspaceModificaProgetto", kEntryProgetti, "imgCmdProgetto(1)"),
        comandoDelProgetto("StampaProgetto", kEntryStampaProgetto, "imgCmdProgetto(2)"),
        comandoDelProgetto("SituazioneContrattualeDalWorkspace", kEntrySezioniContrattoVisualizza, "imgCmdProgetto(3)"),
        // The consulting activity 2401/1 printed; the preset titles listed.
        conVoci({kEntryStampaAttivita}, apertura("StampaAttivita", workspace({}, {}, {}, [](Banco& s, W& w) {
                    sulProgetto(w, 2401);
                    w.mostraAttivita(2401, 1);
                    s.guasta();
                    s.apri(kEntryStampaAttivita);
                    w.panelConsulenza->imgStampaAttivita->click();
                }, false))),
        apertura("TitoliPreimpostati", workspace({}, {}, {}, [](Banco& s, W& w) {
                    sulProgetto(w, 2401);
                    s.guasta();
                    w.panelConsulenza->imgSelectDescrizione->click();
                    if (w.lstTitoloAttivita->count() > 0)
                        w.lstTitoloAttivita->setCurrentRow(0);
                }, false)),
        // The hot-line calls of 2401: the picker, then the call 2401/3 printed.
        conVoci({kEntrySelezionaAttivita}, apertura("ChiamateHotLine", workspace({}, {}, {}, [](Banco& s, W& w) {
                    sulProgetto(w, 2401);
                    w.lblTab[4]->click();
                    s.guasta();
                    s.apri(kEntrySelezionaAttivita, sceltaEConferma("lstLumoXX", 3));
                    w.panelHotLine->imgCercaAttivitaProgetto->click();
                }, false))),
        conVoci({kEntryStampaAttivitaHotLine}, apertura("StampaAttivitaHotLine", workspace({}, {}, {}, [](Banco& s, W& w) {
                    sulProgetto(w, 2401);
                    w.lblTab[4]->click();
                    s.apri(kEntrySelezionaAttivita, sceltaEConferma("lstLumoXX", 3));
                    w.panelHotLine->imgCercaAttivitaProgetto->click();
                    s.guasta();
                    s.apri(kEntryStampaAttivitaHotLine);
                    w.panelHotLine->imgStampaAttivita->click();
                }, false))),
        // A double click on the state of activity 2401/1 in the consulting
        // picker: the change of state, confirmed, books through the workspace.
        conVoci({kEntryChiusuraAttivita, kEntryDisplayAttivita, kEntryOperatoreAttivita, kEntryMandatoATTSilent},
                apertura("StatoAttivitaDalPicker", workspace({}, {}, {}, [](Banco& s, W& w) {
                    sulProgetto(w, 2401);
                    s.guasta();
                    s.apri(kEntryDisplayAttivita);
                    s.apri(kEntryOperatoreAttivita);
                    s.apri(kEntryChiusuraAttivita,
                           [&s](QWidget* c) { s.salvataggioSenzaScritture(c, "imgConferma"); });
                    s.apri(kEntrySelezionaAttivita,
                           [](QWidget* p) { doppioClic(p, "lstLumoXX", 1, u"STATO"_s); });
                    w.panelConsulenza->imgCercaAttivitaProgetto->click();
                }, false))),
        // The same on activity 2402/1, which has no entries: cancelled.
        conVoci({kEntryCancellaAttivita}, apertura("AnnullaAttivitaDalPicker", workspace({}, {}, {}, [](Banco& s, W& w) {
                    sulProgetto(w, 2402);
                    s.guasta();
                    s.apri(kEntryDisplayAttivita);
                    s.apri(kEntryCancellaAttivita);
                    s.apri(kEntrySelezionaAttivita, [&s](QWidget* p) {
                        s.salvataggio([p] {
                            doppioClic(p, "lstLumoXX", 1, u"STATO"_s);
                            return true;
                        });
                    });
                    w.panelConsulenza->imgCercaAttivitaProgetto->click();
                }, false))),
        // A double click on the state of request 501 in the requests picker of 2403.
        conVoci({kEntryAggiornaMandatoLumoXLSilent},
                apertura("StatoRichiestaDalPicker", workspace({}, {}, {}, [](Banco& s, W& w) {
                    sulProgetto(w, 2403);
                    w.lblTab[1]->click();
                    s.guasta();
                    s.apri(kEntryChiusuraAttivita,
                           [&s](QWidget* c) { s.salvataggioSenzaScritture(c, "imgConferma"); });
                    s.apri(kEntrySelezionaLumoXL,
                           [](QWidget* p) { doppioClic(p, "lstLumoXX", 501, u"AVANZAMENTO"_s); });
                    EXPECT_TRUE(Banco::premi(&w, "imgCercaLumoXL"));
                }, false))),
        // Request 501: its reason picker, its confirmations, its print.
        conVoci({kEntrySezioniContrattoSeleziona}, apertura("CausaleRichiesta", workspace({}, u"501"_s, {}, [](Banco& s, W& w) {
                    s.guasta();
                    s.apri(kEntrySezioniContrattoSeleziona);
                    EXPECT_TRUE(Banco::premi(&w, "imgSelectCausale"));
                }, false))),
        conVoci({kEntryListaConferme}, apertura("ConfermeRichiesta", workspace({}, u"501"_s, {}, [](Banco& s, W& w) {
                    s.guasta();
                    s.apri(kEntryListaConferme);
                    EXPECT_TRUE(Banco::premi(&w, "imgCercaConferme"));
                }, false))),
        apertura("StampaRichiesta", workspace({}, u"501"_s, {}, [](Banco& s, W& w) {
                    s.guasta();
                    s.salvataggioSenzaScritture(&w, "imgStampaLumoXL");
                }, false)),
        // Order 10001: a new entry, a change of project, its hours.
        apertura("CreaNuovoMandato", workspace({}, {}, u"10001"_s, [](Banco& s, W& w) {
                    s.guasta();
                    s.apri(kEntryInserimentoMandatoLumo03, [&s](QWidget* m) {
                        Banco::scrivi(m, "txtOreLavorate", u"0,25"_s, "txtDescrizione");
                        s.salvataggioSenzaScritture(m, "imgAggiornaMandato");
                    });
                    EXPECT_TRUE(Banco::premi(&w, "imgCmdLumo03(4)"));
                }, false)),
        apertura("CambioProgettoOrdine", workspace({}, {}, u"10001"_s, [](Banco& s, W& w) {
                    s.guasta();
                    s.salvataggio([&s, &w] {
                        s.apri(kEntryCercaProgetti, sceltaEConferma("lstProgetti", 2404));
                        return Banco::premi(&w, "imgChangeProjectLumo03");
                    });
                }, false)),
        apertura("OreOrdineDoppioClic", workspace({}, {}, u"10001"_s, [](Banco& s, W& w) {
                    auto* ore = Banco::controllo<QTreeWidget>(&w, "lstConsuntivoLumo03");
                    if (!ore || ore->topLevelItemCount() == 0) {
                        ADD_FAILURE() << "no hours listed";
                        return;
                    }
                    ore->setCurrentItem(ore->topLevelItem(0));
                    s.guasta();
                    s.apri(kEntryMandatoProgrammatore, sceltaEConferma("lstMandatiAttivitaOperatore"));
                    s.apri(kEntryModificaMandatoLumo03);
                    emit ore->itemDoubleClicked(ore->topLevelItem(0), 0);
                }, false)),
        // The order's document commands and prints.
        conVoci({kEntryText}, apertura("DocumentazioneOrdine", workspace({}, {}, u"10001"_s, [](Banco& s, W& w) {
                    s.guasta();
                    s.apri(kEntryText);
                    EXPECT_TRUE(Banco::premi(&w, "imgDocumentazione"));
                }, false))),
        conVoci({kEntryPrerequisiti}, apertura("PrerequisitiOrdine", workspace({}, {}, u"10001"_s, [](Banco& s, W& w) {
                    s.guasta();
                    s.apri(kEntryPrerequisiti);
                    EXPECT_TRUE(Banco::premi(&w, "imgPrerequisitiLumo03"));
                }, false))),
        conVoci({kEntryIstruzioniSpedizione}, apertura("IstruzioniSpedizioneOrdine", workspace({}, {}, u"10001"_s, [](Banco& s, W& w) {
                    s.guasta();
                    s.apri(kEntryIstruzioniSpedizione);
                    EXPECT_TRUE(Banco::premi(&w, "imgIstruzioniSpedizioneLumo03"));
                }, false))),
        conVoci({kEntryScansione}, apertura("ScansioneOrdine", workspace({}, {}, u"10001"_s, [](Banco& s, W&) {
                    s.guasta();
                    s.apri(kEntryScansione);
                    entryScansione.open(std::make_shared<ScanSettings>());
                }, false))),
        conVoci({kEntryHtmlFromServer}, apertura("OrdineOnLine", workspace({}, {}, u"10001"_s, [](Banco& s, W& w) {
                    s.guasta();
                    s.apri(kEntryHtmlFromServer);
                    EXPECT_TRUE(Banco::premi(&w, "imgCmdLumo03(2)"));
                }, false))),
        conVoci({kEntryStampaLumo03}, apertura("StampaOrdine", workspace({}, {}, u"10001"_s, [](Banco& s, W&) {
                    s.guasta();
                    s.apri(kEntryStampaLumo03);
                    entryStampaLumo03.open(u"10001"_s);
                }, false))),
        conVoci({kEntryStampaLumo03ReportManager}, apertura("OrdineNellaCartella", workspace({}, {}, u"10001"_s, [](Banco& s, W&) {
                    s.guasta();
                    s.apri(kEntryStampaLumo03ReportManager);
                    entryStampaLumo03ReportManager.open(u"10001"_s, true);
                }, false))),
        conVoci({kEntryAnnotazioneCondivisa}, apertura("AnnotazioneCondivisa", [](Banco& s) {
                    s.guasta();
                    s.apri(kEntryAnnotazioneCondivisa);
                    entryAnnotazioneCondivisa.open(s.cartella(u"10001.annotazioni.txt"_s));
                })),
        conVoci({kEntryData}, apertura("DataRichiesta", [](Banco& s) {
                    s.guasta();
                    s.apri(kEntryData);
                    entryData.open();
                })),
        // Start-up, as the program starts on the workstation: the connection,
        // the master lists, the column limits and the workstation's rights.
        apertura("Avvio", [](Banco& s) { s.avvio(); }),
        // The mails after a save: a new activity of 2401, order 10002 closed,
        // the end date of 10001 changed.
        conVoci({kEntryMailNuovaAttivita}, apertura("MailNuovaAttivita", workspace({}, {}, {}, [](Banco& s, W& w) {
                    sulProgetto(w, 2401);
                    AttivitaPanel* panel = w.panelConsulenza;
                    panel->imgNuovaAttivita->click();
                    panel->txtDescrizioneAttivita->setText(u"Verifica inventario"_s);
                    for (QComboBox* c : {panel->cmbOperatori, panel->cmbResponsabili})
                        c->setCurrentIndex(
                            c->findText(c == panel->cmbOperatori ? u"Giulia D'Angelo"_s : u"Mario Rossi"_s));
                    s.guasta();
                    s.apri(kEntryMailNuovaAttivita);
                    s.salvataggio([panel] {
                        panel->imgAggiornaAttivita->click();
                        return true;
                    });
                }, false))),
        apertura("MailOrdineChiuso", workspace({}, {}, u"10002"_s, [](Banco& s, W& w) {
                    auto* stato = Banco::controllo<QComboBox>(&w, "cmbAvanzamentoLumo03");
                    if (stato)
                        for (int i = 0; i < stato->count(); ++i)
                            if (stato->itemText(i).startsWith(u"C "_s) || stato->itemText(i).contains(u"Chiuso"_s))
                                stato->setCurrentIndex(i);
                    s.guasta();
                    s.salvataggioSenzaScritture(&w, "imgCmdLumo03(1)");
                }, false)),
        apertura("MailDataFine", workspace({}, {}, u"10002"_s, [](Banco& s, W& w) {
                    if (auto* fine = Banco::controllo<QLineEdit>(&w, "txtDataFineProgrammazioneLumo03"))
                        fine->setText(u"30/12/2026"_s);
                    s.guasta();
                    s.salvataggioSenzaScritture(&w, "imgCmdLumo03(1)");
                }, false)),
        // The consultant's sheet: the project search, the activity picker,
        // the operator's entries.
        apertura("RapportoConsulenteCercaProgetto", foglio<frmMandatoAttivita>(
                    [](frmMandatoAttivita& w) { w.execute(QString(), QString()); },
                    [](Banco& s, frmMandatoAttivita& w) {
                        w.cmbOperatori->setCurrentIndex(0);
                        s.guasta();
                        s.apri(kEntryCercaProgetti, sceltaEConferma("lstProgetti", 2401));
                        EXPECT_TRUE(Banco::premi(&w, "imgCercaProgetto"));
                    }, false)),
        apertura("RapportoConsulenteCercaAttivita", foglio<frmMandatoAttivita>(
                    [](frmMandatoAttivita& w) { w.execute(QString(), QString()); },
                    [](Banco& s, frmMandatoAttivita& w) {
                        w.cmbOperatori->setCurrentIndex(0);
                        scegliVoce(&w, "cmbProgetti", 2401);
                        s.guasta();
                        s.apri(kEntrySelezionaAttivita, sceltaEConferma("lstLumoXX", 1));
                        EXPECT_TRUE(Banco::premi(&w, "imgCercaAttivitaProgetto"));
                    }, false)),
        apertura("RapportoConsulenteElencoMandati", foglio<frmMandatoAttivita>(
                    [](frmMandatoAttivita& w) { w.execute(QString(), QString()); },
                    [](Banco& s, frmMandatoAttivita& w) {
                        w.cmbOperatori->setCurrentIndex(w.cmbOperatori->findText(u"Giulia D'Angelo"_s));
                        s.guasta();
                        s.apri(kEntryMandatoOperatore, sceltaEConferma("lstMandatiAttivitaOperatore"));
                        EXPECT_TRUE(Banco::premi(&w, "imgCercaMandatiOperatore"));
                    }, false)),
        // The programmer's sheet: LB's entries.
        apertura("RapportoProgrammatoreElencoMandati", foglio<frmMandatoLumo03>(
                    [](frmMandatoLumo03& w) { w.execute(); },
                    [](Banco& s, frmMandatoLumo03& w) {
                        w.cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, u"LB"_s));
                        s.guasta();
                        s.apri(kEntryMandatoProgrammatore, sceltaEConferma("lstMandatiAttivitaOperatore"));
                        EXPECT_TRUE(Banco::premi(&w, "imgCercaMandatiLumo03"));
                    }, false)),

        // --- The back office refusing connections: every entry that reads from it ---
        ancheApertura({"RapportoConsulenteDalPannello",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         foglio<frmMandatoAttivita>([](frmMandatoAttivita& w) { w.execute(QString(), QString()); })}),
        conVoci({kEntryInserimentoMandatoAttivita}, ancheApertura({"RapportoConsulenteNuovoDaAttivita",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         dallaVoce<frmMandatoAttivita>(kEntryInserimentoMandatoAttivita, [] {
             entryInserimentoMandatoAttivita.open(u"GD"_s, u"2401"_s, u"1"_s);
         })})),
        {"RapportoConsulenteModifica",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         foglio<frmMandatoAttivita>(
             [](frmMandatoAttivita& w) { w.executeModificaMandatoExt(u"GD"_s, u"101"_s); })},
        // Also the window of the workspace's "Crea Nuovo Mandato" on 501, which
        // only opens this entry. The consultant sheet's "Nuovo Mandato" reaches
        // no one; its number, asked at the save, is in the time sheets' tests.
        {"RapportoTecnicoSu501",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         interventoNuovo(501)},
        ancheApertura({"RapportoTecnicoSu503",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         interventoNuovo(503)}),
        {"RapportoProgrammatoreSu2001",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         foglio<frmMandatoLumo03>(
             [](frmMandatoLumo03& w) { w.executeModificaMandatoExt(u"LB"_s, u"2001"_s); })},
        {"WorkspaceSullaRichiesta501", Guasto::GestionaleGiu, {}, {}, {}, workspace({}, u"501"_s, {})},
        ancheApertura({"WorkspaceSullaRichiesta503", Guasto::GestionaleGiu, {}, {}, {}, workspace({}, u"503"_s, {})}),
        {"WorkspaceSullOrdine10001", Guasto::GestionaleGiu, {}, {}, {}, workspace({}, {}, u"10001"_s)},
        ancheApertura({"WorkspaceSullOrdine10005", Guasto::GestionaleGiu, {}, {}, {}, workspace({}, {}, u"10005"_s)}),
        // The project chosen in the workspace, as the user chooses it.
        {"WorkspaceSulProgetto2401",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         workspace({}, {}, {},
                   [](Banco&, W& w) { w.cmbProgetti->setCurrentIndex(w.cmbProgetti->findData(2401)); })},
        {"EditorDelProgetto2401",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         [](Banco& s) {
             frmProgetti w;
             s.guasta();
             w.carica(u"2401"_s);
         }},
        ancheApertura({"NumeroDiProgettoProposto",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         [](Banco& s) {
             frmProgetti w;
             w.carica(QString());
             w.show();
             s.guasta();
             Banco::scrivi(&w, "txtIdManualeProgetto", u"3100"_s, "txtDescrizione");
         }}),
        ancheApertura({"ListaConfermeDelProgetto",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         [](Banco& s) {
             frmProgetti w;
             w.carica(QString());
             w.show();
             auto* ditta = Banco::controllo<QComboBox>(&w, "cmbDitta");
             if (ditta)
                 ditta->setCurrentIndex(1);
             s.guasta();
             EXPECT_TRUE(Banco::premi(&w, "imgCercaConferme"));
         }}),
        conVoci({kEntryListaModuli}, ancheApertura({"CatalogoModuli", Guasto::GestionaleGiu, {}, {}, {}, dallaVoce<frmListaModuli>(kEntryListaModuli, [] {
             entryListaModuli.open(std::nullopt);
         })})),

        // --- The back office refusing connections: commands pressed on a window it filled ---
        {"SalvaProgetto2401",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         [](Banco& s) {
             frmProgetti w;
             w.carica(u"2401"_s);
             w.show();
             s.guasta();
             EXPECT_TRUE(Banco::premi(&w, "imgConferma"));
         },
         {},
         {u"discosta"_s}},
        {"ChiusuraOrdine10002",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         workspace(
             {}, {}, u"10002"_s,
             [](Banco& s, W& w) {
                 auto* stato = Banco::controllo<QComboBox>(&w, "cmbAvanzamentoLumo03");
                 if (stato)
                     for (int i = 0; i < stato->count(); ++i)
                         if (stato->itemText(i).startsWith(u"C "_s) ||
                             stato->itemText(i).contains(u"Chiuso"_s))
                             stato->setCurrentIndex(i);
                 s.guasta();
                 EXPECT_TRUE(Banco::premi(&w, "imgCmdLumo03(1)"));
             },
             false),
         {},
         {u"precedente data di fatturazione"_s}},
        {"AggiornaValoriConfermeDaRigaDiComando",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         [](Banco& s) {
             s.guasta();
             eseguiAggiornaValoriConferme({u"-VALCONF"_s}, [] { return u"010124"_s; });
         }},

        // --- Lost right after a save's first reply ---
        conVoci({kEntryMandatoATTSilent}, {"CambioStatoAttivita",
         Guasto::PersoDopoRisposta,
         {},
         u"TRBKNS.int"_s,
         u"GESNA"_s,
         [](Banco& s) {
             s.guasta();
             // Through its entry, as a change of the activity's state books it.
             entryMandatoATTSilent.open(u"GD"_s, u"2401"_s, u"1"_s, u"141226"_s, u"C"_s);
         },
         {},
         {},
         {u"progetti"_s},
         true}),
        conVoci({kEntryMandatoHotLineSilent}, {"ChiamataHotLineEilSuoMandato",
         Guasto::PersoDopoRisposta,
         {},
         u"TRB372.int"_s,
         u"VAR"_s,
         workspace(
             {}, {}, {},
             [](Banco& s, W& w) {
                 w.lblTab[4]->click();
                 w.cmbProgetti->setCurrentIndex(w.cmbProgetti->findData(2401));
                 auto* panel = w.panelHotLine;
                 panel->txtDescrizioneAttivita->setText(u"Errore in stampa"_s);
                 panel->txtNote->setPlainText(u"Bolla senza logo"_s);
                 for (QComboBox* c : {panel->cmbOperatori, panel->cmbResponsabili})
                     c->setCurrentIndex(
                         c->findText(c == panel->cmbOperatori ? u"Giulia D'Angelo"_s : u"Mario Rossi"_s));
                 // Five minutes and forty seconds on the stopwatch.
                 setControlTag(panel->contaMinuti, u"00:05:39"_s);
                 panel->contaMinuti_Timer();
                 s.guasta();
                 panel->imgAggiornaAttivita->click();
             },
             false),
         {},
         {},
         {u"progetti"_s, u"lumo03"_s, u"lumoxl"_s},
         true}),
        {"AttivitaSalvataEiTotaliAForfait",
         Guasto::PersoDopoRisposta,
         {},
         u"TRB372.int"_s,
         u"VAR"_s,
         workspace(
             {}, {}, {},
             [](Banco& s, W& w) {
                 w.cmbProgetti->setCurrentIndex(w.cmbProgetti->findData(2401));
                 w.mostraAttivita(2401, 1);
                 s.guasta();
                 w.panelConsulenza->imgAggiornaAttivita->click();
             },
             false),
         {},
         {},
         {u"progetti"_s, u"lumo03"_s, u"lumoxl"_s},
         true},
        // --- A time sheet's own table held after its booking ---
        // The back office takes the entry, then the database's write waits
        // out the lock: told that the database is busy (never in the
        // server's words), never as nothing saved, and nothing stored.
        {"MandatoProgrammatoreTenutoDopoLaPrenotazione",
         Guasto::RigheTenute,
         u"mandato_lumo03"_s,
         {},
         {},
         foglio<frmMandatoLumo03>(
             [](frmMandatoLumo03& w) { w.executeInserimentoMandatoExt(u"10002"_s, u"LB"_s); },
             [](Banco& s, frmMandatoLumo03& w) {
                 Banco::scrivi(&w, "txtOreLavorate", u"0:15"_s, "txtMandato");
                 s.guasta();
                 EXPECT_TRUE(Banco::premi(&w, "imgAggiornaMandato"));
                 EXPECT_TRUE(s.prenotato()) << "the database's write waited before the booking";
                 // Kept as booked in the back office alone: leaving the
                 // window asks first, and the sweep leaves it.
                 EXPECT_FALSE(registrazioniSospese().vuoto());
                 if (auto* risposte = dynamic_cast<RecordingMessageBox*>(&messageBoxService()))
                     risposte->answers.enqueue(MsgAnswer::Yes);
             },
             false),
         {},
         {kNessunDatoSalvato},
         {},
         true},
        {"MandatoConsulenteTenutoDopoLaPrenotazione",
         Guasto::RigheTenute,
         u"mandato_attivita"_s,
         {},
         {},
         foglio<frmMandatoAttivita>(
             [](frmMandatoAttivita& w) { w.executeInserimentoMandatoExt(u"GD"_s, u"2401"_s, u"1"_s); },
             [](Banco& s, frmMandatoAttivita& w) {
                 Banco::scrivi(&w, "txtOreContratto", u"1"_s, "txtDataMandato");
                 w.txtDescrizione->setPlainText(u"Analisi delle giacenze"_s);
                 s.guasta();
                 EXPECT_TRUE(Banco::premi(&w, "imgAggiornaMandato"));
                 EXPECT_TRUE(s.prenotato()) << "the database's write waited before the booking";
             },
             false),
         {},
         {kNessunDatoSalvato},
         {},
         true},
        {"MandatoTecnicoTenutoDopoLaPrenotazione",
         Guasto::RigheTenute,
         u"mandato_lumoxl"_s,
         {},
         {},
         interventoNuovo(
             501,
             [](Banco& s, frmMandatoLumoXL& w) {
                 Banco::scrivi(&w, "txtOre", u"2:30"_s, "txtDataMandato");
                 w.txtDescrizione->setPlainText(u"Sostituito l'alimentatore"_s);
                 // The paid tariff's amount, as the sheet computes it.
                 w.txtImportoDaFatturare->setText(w.txtImportoCalcolato->text());
                 s.guasta();
                 EXPECT_TRUE(Banco::premi(&w, "imgAggiornaMandato"));
                 EXPECT_TRUE(s.prenotato()) << "the database's write waited before the booking";
             },
             false),
         {},
         {kNessunDatoSalvato},
         {},
         true},
        {"NuovoProgettoPropostoEleSueAttivita",
         Guasto::PersoDopoRisposta,
         {},
         u"TRB371.int"_s,
         u"VAR"_s,
         [](Banco& s) {
             frmProgetti w;
             w.carica(QString());
             w.show();
             Banco::scrivi(&w, "txtIdManualeProgetto", u"3100"_s, "txtDescrizione");
             s.guasta();
             EXPECT_TRUE(Banco::premi(&w, "imgConferma"));
         },
         {},
         {},
         {u"lumo03"_s, u"lumoxl"_s, u"mandato_attivita"_s},
         true},
    };
    return tutte;
}

// The rows of the other two faults, one test each.
std::vector<Riga> righeDeiGuasti() {
    std::vector<Riga> out;
    for (const Riga& r : righe())
        if (r.guasto != Guasto::TabellaBloccata)
            out.push_back(r);
    return out;
}

// Every opening: the rows of a locked table and the steps of other rows
// that open a window, picker or entry.
std::vector<Riga> aperture() {
    std::vector<Riga> out;
    for (const Riga& r : righe())
        if (r.guasto == Guasto::TabellaBloccata || r.apertura)
            out.push_back(r);
    return out;
}

std::string nomeDellaRiga(const ::testing::TestParamInfo<Riga>& info) {
    return std::string(info.param.nome);
}

class Sweep : public Banco, public ::testing::WithParamInterface<Riga> {
  protected:
    void SetUp() override {
        Banco::SetUp();
        const Riga& r = GetParam();
        nuovoGiro(r.guasto, r.tabella, r.programma, r.funzione);
    }
};

TEST_P(Sweep, TellsOnceAndStoresNothingWrong) {
    esegui(GetParam());
    vociAperte(GetParam());
    verifica(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Passi, Sweep, ::testing::ValuesIn(righeDeiGuasti()), nomeDellaRiga);

class SweepHeld : public Banco, public ::testing::WithParamInterface<Riga> {};

// The opening run clean, its statements recorded, and the save it presses
// pressed (what a save after a whole read stores, and its statements
// recorded too); then run again once for each table its statements name,
// that table held, each run checked as a row is (the user told that the
// database is busy), and the tables and the back office put back after each
// run. A table the opening reads is held while it opens and let go before
// the save; one only the save reads is held while the save runs.
TEST_P(SweepHeld, EachTableItReadsHeldInTurnIsToldAndStoresNothingUnread) {
    const Riga& apertura = GetParam();
    copiaTabelle();
    const QMap<QString, QString> comeEra = istantanea();
    const QJsonObject gestionale = sim.state();
    const auto rimetti = [&] {
        rimettiTabelle(cambiate(comeEra, istantanea()));
        sim.setState(gestionale);
        // The order folders a run made (a print renders a missing one).
        QDir(gPathDocumentazione).removeRecursively();
        QDir().mkpath(gPathDocumentazione);
    };

    nuovoGiro(Guasto::Nessuno);
    esegui(apertura);
    ASSERT_TRUE(avviato()) << "the step never started its fault";
    ripara();
    vociAperte(apertura);
    for (auto it = launcher.corpi.cbegin(); it != launcher.corpi.cend(); ++it)
        EXPECT_TRUE(launcher.opened.contains(it.key()))
            << "the clean run never opened " << it.key().toStdString() << "; opened: ["
            << launcher.opened.join(u", "_s).toStdString() << "]";
    const QStringList pulita = letti() + m_messaggiSalvataggio;
    EXPECT_FALSE(
        contieneUno(pulita, kTestiOccupato + QStringList{u"Impossibile leggere"_s, kCaricamentoIncompleto}))
        << "the clean run told a failure: " << pulita.join(u" | "_s).toStdString();
    if (m_premuto) {
        const QMap<QString, QString> dopo = istantanea();
        QStringList prenotato;
        for (const QString& run : runs())
            if (kPrenotazioni.contains(run.section(u' ', 1).section(u',', 0, 0)))
                prenotato << run;
        m_pulito = Salvataggio{dopo, cambiate(comeEra, dopo), inviato(), prenotato, dettoDalSalvataggio()};
    }
    const qsizetype inizio = m_inizioSalvataggio.value_or(m_istruzioni.size());
    QMap<QString, QString> lette = tabelleLette(m_istruzioni.mid(0, inizio));
    QMap<QString, QString> salvate = tabelleLette(m_istruzioni.mid(inizio));
    for (const QString& t : lette.keys())
        salvate.remove(t);
    rimetti();
    if (!apertura.tabella.isEmpty() && !lette.contains(apertura.tabella))
        lette.insert(apertura.tabella, u"(no statement of the clean run names it)"_s);
    std::cout << "[ opening  ] " << apertura.nome << " reads: " << lette.keys().join(u", "_s).toStdString();
    if (m_pulito)
        std::cout << "; its save reads besides: " << salvate.keys().join(u", "_s).toStdString()
                  << "; changes: " << m_pulito->cambiate.join(u", "_s).toStdString()
                  << "; books: " << m_pulito->prenotato.join(u" | "_s).toStdString();
    std::cout << std::endl;

    Riga attese = apertura;
    attese.deveLeggere.clear();
    attese.tabelle.clear();
    attese.prenotaAmmesso = false;
    for (const bool nelSalvataggio : {false, true}) {
        const QMap<QString, QString>& tabelle = nelSalvataggio ? salvate : lette;
        for (auto it = tabelle.cbegin(); it != tabelle.cend(); ++it) {
            const std::string coppia = std::string(apertura.nome) + " / " + it.key().toStdString() +
                                       (nelSalvataggio ? " (held while the save runs)" : "");
            SCOPED_TRACE(coppia + ", first read by: " + it.value().left(300).toStdString());
            nuovoGiro(Guasto::TabellaBloccata, it.key());
            m_rifiutoAtteso = it.key() == apertura.tabella;
            m_tenutoNelSalvataggio = nelSalvataggio;
            esegui(apertura);
            const QStringList problemi = verifica(attese);
            if (!problemi.isEmpty()) {
                std::cout << "SWEEP-FINDING\t" << coppia << "\t" << problemi.join(u"; "_s).toStdString()
                          << "\tread: [" << letti().join(u" | "_s).toStdString() << "]";
                if (m_premuto)
                    std::cout << "\tsave: [" << m_messaggiSalvataggio.join(u" | "_s).toStdString() << "]";
                std::cout << "\tfirst read by: " << it.value().left(300).toStdString() << std::endl;
            }
            // What a save stored is put back for the next run.
            rimetti();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Aperture, SweepHeld, ::testing::ValuesIn(aperture()), nomeDellaRiga);

// The tables a statement names, as the sweep finds them in the statements an
// opening sends.
TEST(SweepTables, AreTheSchemasTablesNamedAfterFromJoinUpdateAndInto) {
    const struct {
        QString sql;
        QStringList tabelle;
    } casi[] = {
        {u"SELECT * FROM nomiutenti WHERE IDPC='PC07'"_s, {u"nomiutenti"_s}},
        {u"SELECT progetti.ditta FROM progetti, nomiditte WHERE progetti.ditta = nomiditte.codice_ditta "
         "ORDER BY nomiDitte.ditta, progetti.idProgetto"_s,
         {u"progetti"_s, u"nomiditte"_s}},
        {u"SELECT sum(man.ore) FROM mandato_lumoxl man, LUMOXL cop WHERE man.idLumoXL = cop.idLumoXL"_s,
         {u"mandato_lumoxl"_s, u"lumoxl"_s}},
        {u"SELECT * FROM attivita AS a\nLEFT JOIN mandato_attivita m ON a.idAttivita = m.idAttivita"_s,
         {u"attivita"_s, u"mandato_attivita"_s}},
        {u"SELECT * FROM lumoxl WHERE idProgetto IN (SELECT idProgetto FROM `progetti` WHERE ditta='245')"_s,
         {u"lumoxl"_s, u"progetti"_s}},
        {u"SELECT * FROM velmaro_test_1.tipitariffa"_s, {u"tipitariffa"_s}},
        {u"UPDATE lumo03 SET stato='C' WHERE idLumo03=10001"_s, {u"lumo03"_s}},
        {u"INSERT INTO flussolumo03 (idLumo03, stato) VALUES (10001, 'C')"_s, {u"flussolumo03"_s}},
        {u"DELETE FROM moduli WHERE idProgetto=2401"_s, {u"moduli"_s}},
        {u"SELECT EXTRACT(YEAR FROM data) FROM mandato_lumo03 ORDER BY data, ore LIMIT 1, 2"_s,
         {u"mandato_lumo03"_s}},
        {u"SELECT TABLE_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"_s, {}},
        {u"SET SESSION lock_wait_timeout = 1"_s, {}},
        {sqlMailNuovaAttivita(2401, 1),
         {u"attivita"_s, u"nomiutenti"_s, u"nomiditte"_s, u"progetti"_s, u"tipoattivita"_s}},
        {sqlMailChiusuraLumo03(10002),
         {u"nomiditte"_s, u"progetti"_s, u"lumo03"_s, u"moduli"_s, u"nomiutenti"_s}},
        {sqlMailVariazioneDataFineLumo03(10001),
         {u"nomiditte"_s, u"progetti"_s, u"lumo03"_s, u"nomiutenti"_s}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(tabelleNominate(c.sql), c.tabelle) << c.sql.toStdString();
}

// Every window entry of forms/windowentries.h is named by a row, so an entry
// added later is swept too; each row's run checks that its step opened the
// entries it names (vociAperte), so a row names only what it opens. The silent bookings run inside the saves
// that make them: the time entry of a hot-line call (ChiamataHotLineEilSuoMandato), the change of an
// activity's state (CambioStatoAttivita, StatoAttivitaDalPicker) and of a request's
// (StatoRichiestaDalPicker).
TEST(SweepEntries, EveryWindowEntryHasARowThatOpensIt) {
    QFile f(TestDatabase::sourceFile(u"src/forms/windowentries.h"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    static const QRegularExpression voce(
        u"inline const QString (kEntry\\w+)\\s*=\\s*QStringLiteral\\(\\s*\"([^\"]+)\"\\s*\\)"_s);
    QSet<QString> aperte;
    for (const Riga& r : righe())
        for (const QString& v : r.voci)
            aperte.insert(v);
    int voci = 0;
    for (auto it = voce.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();) {
        const auto m = it.next();
        ++voci;
        EXPECT_TRUE(aperte.contains(m.captured(2)))
            << m.captured(1).toStdString() << " (" << m.captured(2).toStdString() << ") has no sweep row";
    }
    EXPECT_GE(voci, 40) << "the entries of forms/windowentries.h were not found";
}

} // namespace
