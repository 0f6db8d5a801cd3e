// Every window entry and every back-office command under the three faults a
// user meets: the back office refusing connections, lost right after a
// command's first reply, and a table locked by another connection. One row
// per step: how it is opened or pressed, the fault, what the user must read,
// what must never be read, and what must not be stored. Each row checks the
// same rules:
//  - the user is told, in words that name the cause;
//  - told once: the same failure never shown twice in a row;
//  - nothing wrong stored: the rows of the tables the step touches are as
//    before, and the back office got no booking the step should not make;
//  - the log: a "Scedulo" line of a call that could not connect is followed
//    by the connection's failure;
//  - a window whose record was not read whole refuses its save.
// Built and run with every build (the CMake option VELMARO_SWEEP, on unless
// turned off: scripts/test -R sweep runs it alone); each row is one ctest test,
// "sweep.Passi/Sweep.TellsOnceAndStoresNothingWrong/<row>".
#include "app/windows.h"
#include "backoffice/valoriconferme.h"
#include "forms/fieldwidgets.h"
#include "forms/windowentries.h"
#include "projects/frmprogetti.h"
#include "support/dbfaults.h"
#include "support/demowindowtest.h"
#include "support/keyinput.h"
#include "support/modal.h"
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
#include <QJsonDocument>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <functional>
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

// The refusal of a save on a record that was not read whole (common/letture).
const QString kCaricamentoIncompleto = u"Non è stato possibile leggere per intero"_s;

// The back-office functions that book or delete something: a step that only
// opens or reads never runs one.
const QStringList kPrenotazioni{u"VAR"_s,   u"DEL"_s,  u"DELMAN"_s, u"FORF"_s, u"MODMOD"_s, u"STP"_s,
                                u"VARAV"_s, u"VARS"_s, u"ORED"_s,   u"GES"_s,  u"GESHL"_s,  u"MANDATO"_s};

// Every table of the demo's data.
const QStringList kTutteLeTabelle{u"progetti"_s,
                                  u"attivita"_s,
                                  u"lumoxl"_s,
                                  u"moduli"_s,
                                  u"lumo03"_s,
                                  u"flussolumo03"_s,
                                  u"documentazionelumo03"_s,
                                  u"mandato_attivita"_s,
                                  u"mandato_lumo03"_s,
                                  u"mandato_lumoxl"_s,
                                  u"contratto"_s,
                                  u"sezionicontratto"_s};

class Sweep;

// Windows a step opens are recorded and answered "nothing chosen", except the
// silent bookings that are part of a save (a hot-line call's time entry, a
// change of state): those run for real, as the save's later commands.
class SweepLauncher final : public WindowLauncher {
  public:
    SweepLauncher() { setWindowLauncher(this); }
    ~SweepLauncher() override { setWindowLauncher(nullptr); }

    WindowResult open(const QString& entry, const QVariantList& arguments) override {
        opened << entry;
        if (!kReali.contains(entry))
            return {};
        setWindowLauncher(nullptr);
        const WindowResult r = openWindow(entry, arguments);
        setWindowLauncher(this);
        return r;
    }

    QStringList opened;

  private:
    inline static const QStringList kReali{kEntryMandatoHotLineSilent, kEntryMandatoATTSilent,
                                           kEntryAggiornaMandatoLumoXLSilent};
};

struct Riga {
    const char* nome;
    Guasto guasto;
    // The locked table, or the program and function whose first reply is the
    // last one.
    QString tabella;
    QString programma;
    QString funzione;
    // The step: opens the window or presses the command, calling s.guasta()
    // where the fault starts.
    std::function<void(Sweep& s)> passo;
    // Texts the user must read (one of them is enough); empty: the fault's own.
    QStringList deveLeggere = {};
    // Texts never to read, besides kMaiPerUnaLettura.
    QStringList vietati = {};
    // Tables whose rows must stay as they were; empty: every table.
    QStringList tabelle = {};
    // Whether the step may book on the back office (a save).
    bool prenotaAmmesso = false;
};

// gtest names a row by its name.
void PrintTo(const Riga& r, std::ostream* os) {
    *os << r.nome;
}

// The demo company with every seed of the simulator, as scripts/run starts them.
class Sweep : public DemoWindowTestOn<DemoDatabase::PerTest>, public ::testing::WithParamInterface<Riga> {
  public:
    // Starts the row's fault; the tables are read first.
    void guasta() {
        ASSERT_FALSE(m_guastato) << "the fault starts once";
        m_guastato = true;
        m_prima = istantanea();
        sim.clearJournal();
        boxes.shown.clear();
        m_logPrima = logLines().size();
        const Riga& r = GetParam();
        switch (r.guasto) {
        case Guasto::GestionaleGiu:
            sim.setRefuseConnections(true);
            break;
        case Guasto::PersoDopoRisposta: {
            bosim::ScriptedReply reply;
            reply.runHandler = true;
            reply.program = r.programma;
            reply.function = r.funzione;
            reply.refuseAfter = true;
            sim.scriptReply(reply);
            break;
        }
        case Guasto::TabellaBloccata:
            m_blocco = std::make_unique<TableHeld>(conn(), databaseName(), r.tabella, 1);
            break;
        }
    }

    // Ends the fault: the table free, the back office listening again.
    void ripara() {
        if (m_riparato)
            return;
        m_riparato = true;
        m_blocco.reset();
        if (GetParam().guasto == Guasto::GestionaleGiu)
            m_logGiu = logLines().mid(m_logPrima);
        sim.setRefuseConnections(false);
    }

    // A value of the demo database.
    static QString valore(const QString& sql) { return value(sql); }

    // The save of a window that could not read its record whole, pressed
    // once the fault is over: refused, nothing stored.
    void salvataggioRifiutato(QWidget* finestra, const char* comando) {
        ripara();
        m_messaggiPrimaDelSalvataggio = boxes.texts();
        boxes.shown.clear();
        // A save command the window turned off once it had told the failure
        // refuses as well: nothing can be stored through it.
        if (QWidget* c = finestra->findChild<QWidget*>(QString::fromLatin1(comando)); c && !c->isEnabled()) {
            m_messaggiSalvataggio = boxes.texts();
            return;
        }
        ASSERT_TRUE(premi(finestra, comando)) << comando;
        EXPECT_TRUE(contieneUno(boxes.texts(), {kCaricamentoIncompleto}))
            << "save not refused: " << boxes.texts().join(u" | "_s).toStdString();
        m_messaggiSalvataggio = boxes.texts();
    }

    // The window opened by `apri`, as its own event loop shows it: `corpo`
    // runs on it, then it is left through its exit command.
    void conFinestra(const std::function<void()>& apri, const std::function<void(QWidget*)>& corpo) {
        QPointer<QTimer> timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, corpo]() {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            corpo(modal);
            chiudi(modal);
        });
        timer->start();
        apri();
        if (timer)
            delete timer.data();
    }

    // Clicks a command (image, caption or button) by its name.
    static bool premi(QWidget* finestra, const char* nome) {
        QWidget* c = finestra->findChild<QWidget*>(QString::fromLatin1(nome));
        if (!c)
            return false;
        if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            b->click();
            return true;
        }
        return QMetaObject::invokeMethod(c, "click");
    }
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

    void verifica() {
        const Riga& r = GetParam();
        ASSERT_TRUE(m_guastato) << "the step never started its fault";
        ripara();
        const QStringList messaggi =
            m_messaggiPrimaDelSalvataggio ? *m_messaggiPrimaDelSalvataggio : boxes.texts();
        const QString tutti = messaggi.join(u" | "_s);

        // Told, in words that name the cause.
        QStringList attesi = r.deveLeggere;
        if (attesi.isEmpty())
            attesi = r.guasto == Guasto::GestionaleGiu     ? kTestiGiu
                     : r.guasto == Guasto::TabellaBloccata ? kTestiOccupato
                                                           : kTestiNonFatto;
        EXPECT_TRUE(contieneUno(messaggi, attesi))
            << "not told (" << attesi.join(u" or "_s).toStdString() << "): [" << tutti.toStdString()
            << "]; back-office runs: [" << runs().join(u" | "_s).toStdString() << "]; log: ["
            << logLines().mid(m_logPrima).join(u" | "_s).toStdString() << "]";
        // Never told wrongly.
        for (const QString& v : kMaiPerUnaLettura + r.vietati)
            EXPECT_FALSE(tutti.contains(v)) << "told wrongly: " << v.toStdString();
        if (r.guasto != Guasto::PersoDopoRisposta) {
            EXPECT_FALSE(tutti.contains(u"nessun dato è stato salvato"_s)) << "a read told as a save";
        }
        // Told once.
        for (qsizetype i = 1; i < messaggi.size(); ++i) {
            EXPECT_NE(messaggi[i], messaggi[i - 1]) << "shown twice: " << messaggi[i].toStdString();
            const bool socket = messaggi[i - 1] == u"Errore Connessione SOCKET"_s;
            EXPECT_FALSE(socket && messaggi[i].contains(u"il gestionale non è raggiungibile"_s))
                << "the same failure shown twice: " << messaggi[i].toStdString();
        }

        // Nothing wrong stored.
        const QMap<QString, QString> dopo = istantanea();
        for (const QString& t : r.tabelle.isEmpty() ? kTutteLeTabelle : r.tabelle)
            EXPECT_EQ(dopo.value(t), m_prima.value(t)) << "table changed: " << t.toStdString();
        if (!r.prenotaAmmesso) {
            for (const QString& run : runs()) {
                const QString funzione = run.section(u' ', 1).section(u',', 0, 0);
                EXPECT_FALSE(kPrenotazioni.contains(funzione)) << "booked: " << run.toStdString();
            }
        }

        // The log never reads as a command that went.
        if (r.guasto == Guasto::GestionaleGiu) {
            const QString fallita = u"Errore Connessione SOCKET "_s + gBackofficeSettings.host + u':' +
                                    QString::number(gBackofficeSettings.port);
            for (qsizetype i = 0; i < m_logGiu.size(); ++i) {
                if (!m_logGiu[i].contains(u"Scedulo"_s))
                    continue;
                bool seguita = false;
                for (qsizetype j = i + 1; j < m_logGiu.size() && !m_logGiu[j].contains(u"Scedulo"_s); ++j)
                    seguita = seguita || m_logGiu[j].endsWith(fallita);
                EXPECT_TRUE(seguita) << "no failure after: " << m_logGiu[i].toStdString();
            }
        }
    }

  protected:
    void SetUp() override {
        DemoWindowTestOn::SetUp();
        registerWindows();
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        QDir seeds(TestDatabase::sourceFile(u"tools/backoffice-sim/seeds"_s));
        for (const QString& name : seeds.entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
            QFile f(seeds.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            sim.mergeSeed(QJsonDocument::fromJson(f.readAll()).object());
        }
    }
    void TearDown() override {
        m_blocco.reset();
        DemoWindowTestOn::TearDown();
    }

    SweepLauncher launcher;

  private:
    static bool contieneUno(const QStringList& messaggi, const QStringList& testi) {
        for (const QString& m : messaggi)
            for (const QString& t : testi)
                if (m.contains(t, Qt::CaseInsensitive))
                    return true;
        return false;
    }
    static void chiudi(QWidget* finestra) {
        if (!finestra->isVisible())
            return;
        premi(finestra, "imgEsci");
        if (finestra->isVisible()) {
            if (auto* d = qobject_cast<QDialog*>(finestra))
                d->reject();
            else
                finestra->close();
        }
    }
    QMap<QString, QString> istantanea() {
        QMap<QString, QString> out;
        for (const QString& t : kTutteLeTabelle)
            out.insert(t, row(u"CHECKSUM TABLE "_s + t).value(1));
        return out;
    }

    bool m_guastato = false;
    bool m_riparato = false;
    QMap<QString, QString> m_prima;
    qsizetype m_logPrima = 0;
    QStringList m_logGiu;
    std::unique_ptr<TableHeld> m_blocco;
    std::optional<QStringList> m_messaggiPrimaDelSalvataggio;
    QStringList m_messaggiSalvataggio;
};

// --- The steps ---

// The workspace opened on a project, request or order; `corpo` runs while it is up.
std::function<void(Sweep&)> workspace(const QString& progetto, const QString& richiesta,
                                      const QString& ordine,
                                      std::function<void(Sweep&, frmAttivita&)> corpo = {},
                                      bool guastoPrima = true) {
    return [=](Sweep& s) {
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
std::function<void(Sweep&)> foglio(std::function<void(Finestra&)> apri,
                                   std::function<void(Sweep&, Finestra&)> corpo = {},
                                   bool guastoPrima = true) {
    return [=](Sweep& s) {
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

QString tecnicoDella(int richiesta) {
    return Sweep::valore(u"SELECT tecnico FROM lumoxl WHERE idLumoXL="_s + QString::number(richiesta));
}

// The modules stored for a project, by code.
QString moduliDel(int progetto) {
    return Sweep::valore(
        u"SELECT GROUP_CONCAT(TRIM(modulo) ORDER BY modulo) FROM moduli WHERE idProgetto="_s +
        QString::number(progetto));
}

const std::vector<Riga>& righe() {
    using W = frmAttivita;
    static const std::vector<Riga> tutte = {
        // --- A table locked by another connection ---
        {"OrdineBloccatoNelWorkspace",
         Guasto::TabellaBloccata,
         u"lumo03"_s,
         {},
         {},
         workspace({}, {}, u"10001"_s,
                   [](Sweep& s, W& w) { s.salvataggioRifiutato(&w, "imgCmdLumo03(1)"); })},
        {"RichiestaBloccataNelWorkspace",
         Guasto::TabellaBloccata,
         u"lumoxl"_s,
         {},
         {},
         workspace({}, u"501"_s, {},
                   [](Sweep& s, W& w) { s.salvataggioRifiutato(&w, "imgAggiornaLumoXL"); })},
        {"AttivitaBloccataNelWorkspace",
         Guasto::TabellaBloccata,
         u"attivita"_s,
         {},
         {},
         workspace(u"2401"_s, {}, {},
                   [](Sweep& s, W& w) {
                       w.mostraAttivita(2401, 1);
                       s.salvataggioRifiutato(&w, "imgAggiornaAttivita");
                   })},
        {"SituazioneContrattualeBloccata",
         Guasto::TabellaBloccata,
         u"sezionicontratto"_s,
         {},
         {},
         foglio<frmListaSezioniContratto>(
             [](frmListaSezioniContratto& w) { w.visualizza(u"245"_s, u"14/12/2026"_s); })},
        {"ProgettoBloccato",
         Guasto::TabellaBloccata,
         u"progetti"_s,
         {},
         {},
         [](Sweep& s) {
             frmProgetti w;
             s.guasta();
             w.carica(u"2401"_s);
             s.salvataggioRifiutato(&w, "imgConferma");
         }},
        {"MandatoProgrammatoreBloccato",
         Guasto::TabellaBloccata,
         u"mandato_lumo03"_s,
         {},
         {},
         foglio<frmMandatoLumo03>(
             [](frmMandatoLumo03& w) { w.executeModificaMandatoExt(u"LB"_s, u"2001"_s); },
             [](Sweep& s, frmMandatoLumo03& w) { s.salvataggioRifiutato(&w, "imgAggiornaMandato"); })},
        {"MandatoConsulenteBloccato",
         Guasto::TabellaBloccata,
         u"mandato_attivita"_s,
         {},
         {},
         foglio<frmMandatoAttivita>(
             [](frmMandatoAttivita& w) { w.executeModificaMandatoExt(u"GD"_s, u"101"_s); },
             [](Sweep& s, frmMandatoAttivita& w) { s.salvataggioRifiutato(&w, "imgAggiornaMandato"); })},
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
             [](Sweep& s, W& w) {
                 ASSERT_EQ(moduliDel(2401), u"CG,MG"_s);
                 s.guasta();
                 w.cmbProgetti->setCurrentIndex(w.cmbProgetti->findData(2401));
                 s.salvataggioRifiutato(&w, "imgAggiornaModuli");
                 EXPECT_EQ(moduliDel(2401), u"CG,MG"_s);
             },
             false)},
        {"OrdiniDelProgettoBloccati",
         Guasto::TabellaBloccata,
         u"lumo03"_s,
         {},
         {},
         foglio<frmSelectLumoXXProgetto>(
             [](frmSelectLumoXXProgetto& w) { w.getLumo03Selezionato(u"2401"_s, QString()); })},
        {"RichiesteDelProgettoBloccate",
         Guasto::TabellaBloccata,
         u"lumoxl"_s,
         {},
         {},
         foglio<frmSelectLumoXXProgetto>(
             [](frmSelectLumoXXProgetto& w) { w.getLumoXLSelezionato(u"2401"_s, QString()); })},
        {"AttivitaDelProgettoBloccate",
         Guasto::TabellaBloccata,
         u"attivita"_s,
         {},
         {},
         foglio<frmSelectLumoXXProgetto>(
             [](frmSelectLumoXXProgetto& w) { w.getAttivitaSelezionata(u"2401"_s, QString(), u"N"_s); })},
        {"MandatiDelConsulenteBloccati",
         Guasto::TabellaBloccata,
         u"mandato_attivita"_s,
         {},
         {},
         foglio<frmMandatiAttivitaOperatore>(
             [](frmMandatiAttivitaOperatore& w) { w.getMandatoOperatore(u"GD"_s, u"2401"_s, u"1"_s); })},
        {"MandatiDelProgrammatoreBloccati",
         Guasto::TabellaBloccata,
         u"mandato_lumo03"_s,
         {},
         {},
         foglio<frmMandatiAttivitaOperatore>(
             [](frmMandatiAttivitaOperatore& w) { w.getMandatoProgrammatore(u"LB"_s, u"10001"_s); })},
        {"DescrizioneRichiestaBloccata",
         Guasto::TabellaBloccata,
         u"lumoxl"_s,
         {},
         {},
         [](Sweep& s) {
             const int progetto =
                 Sweep::valore(u"SELECT idProgetto FROM lumoxl WHERE idLumoXL=501"_s).toInt();
             foglio<frmDescrAssTecnicaAttivita>(
                 [progetto](frmDescrAssTecnicaAttivita& w) { w.execute(progetto, 501); })(s);
         }},
        // A new entry of the programmer, from the workspace's order 10001.
        {"RapportoProgrammatoreSullOrdineBloccato",
         Guasto::TabellaBloccata,
         u"lumo03"_s,
         {},
         {},
         foglio<frmMandatoLumo03>(
             [](frmMandatoLumo03& w) { w.executeInserimentoMandatoExt(u"10001"_s, u"LB"_s); },
             [](Sweep& s, frmMandatoLumo03& w) { s.salvataggioRifiutato(&w, "imgAggiornaMandato"); })},
        {"MandatoTecnicoSullaRichiestaBloccata",
         Guasto::TabellaBloccata,
         u"lumoxl"_s,
         {},
         {},
         [](Sweep& s) {
             const QString tecnico = tecnicoDella(501);
             foglio<frmMandatoLumoXL>(
                 [tecnico](frmMandatoLumoXL& w) { w.executeInserimentoMandatoExt(tecnico, u"501"_s); })(s);
         }},

        // --- The back office refusing connections: every entry that reads from it ---
        {"RapportoConsulenteDalPannello",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         foglio<frmMandatoAttivita>([](frmMandatoAttivita& w) { w.execute(QString(), QString()); })},
        {"RapportoConsulenteNuovoDaAttivita",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         foglio<frmMandatoAttivita>(
             [](frmMandatoAttivita& w) { w.executeInserimentoMandatoExt(u"GD"_s, u"2401"_s, u"1"_s); })},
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
         [](Sweep& s) {
             const QString tecnico = tecnicoDella(501);
             foglio<frmMandatoLumoXL>(
                 [tecnico](frmMandatoLumoXL& w) { w.executeInserimentoMandatoExt(tecnico, u"501"_s); })(s);
         }},
        {"RapportoTecnicoSu503",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         [](Sweep& s) {
             const QString tecnico = tecnicoDella(503);
             foglio<frmMandatoLumoXL>(
                 [tecnico](frmMandatoLumoXL& w) { w.executeInserimentoMandatoExt(tecnico, u"503"_s); })(s);
         }},
        {"RapportoProgrammatoreSu2001",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         foglio<frmMandatoLumo03>(
             [](frmMandatoLumo03& w) { w.executeModificaMandatoExt(u"LB"_s, u"2001"_s); })},
        {"WorkspaceSullaRichiesta501", Guasto::GestionaleGiu, {}, {}, {}, workspace({}, u"501"_s, {})},
        {"WorkspaceSullaRichiesta503", Guasto::GestionaleGiu, {}, {}, {}, workspace({}, u"503"_s, {})},
        {"WorkspaceSullOrdine10001", Guasto::GestionaleGiu, {}, {}, {}, workspace({}, {}, u"10001"_s)},
        {"WorkspaceSullOrdine10005", Guasto::GestionaleGiu, {}, {}, {}, workspace({}, {}, u"10005"_s)},
        // The project chosen in the workspace, as the user chooses it.
        {"WorkspaceSulProgetto2401",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         workspace({}, {}, {},
                   [](Sweep&, W& w) { w.cmbProgetti->setCurrentIndex(w.cmbProgetti->findData(2401)); })},
        {"EditorDelProgetto2401",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         [](Sweep& s) {
             frmProgetti w;
             s.guasta();
             w.carica(u"2401"_s);
         }},
        {"NumeroDiProgettoProposto",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         [](Sweep& s) {
             frmProgetti w;
             w.carica(QString());
             w.show();
             s.guasta();
             Sweep::scrivi(&w, "txtIdManualeProgetto", u"3100"_s, "txtDescrizione");
         }},
        {"ListaConfermeDelProgetto",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         [](Sweep& s) {
             frmProgetti w;
             w.carica(QString());
             w.show();
             auto* ditta = Sweep::controllo<QComboBox>(&w, "cmbDitta");
             if (ditta)
                 ditta->setCurrentIndex(1);
             s.guasta();
             EXPECT_TRUE(Sweep::premi(&w, "imgCercaConferme"));
         }},
        {"CatalogoModuli", Guasto::GestionaleGiu, {}, {}, {}, foglio<frmListaModuli>([](frmListaModuli& w) {
             w.execute(nullptr);
         })},

        // --- The back office refusing connections: commands pressed on a window it filled ---
        {"SalvaProgetto2401",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         [](Sweep& s) {
             frmProgetti w;
             w.carica(u"2401"_s);
             w.show();
             s.guasta();
             EXPECT_TRUE(Sweep::premi(&w, "imgConferma"));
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
             [](Sweep& s, W& w) {
                 auto* stato = Sweep::controllo<QComboBox>(&w, "cmbAvanzamentoLumo03");
                 if (stato)
                     for (int i = 0; i < stato->count(); ++i)
                         if (stato->itemText(i).startsWith(u"C "_s) ||
                             stato->itemText(i).contains(u"Chiuso"_s))
                             stato->setCurrentIndex(i);
                 s.guasta();
                 EXPECT_TRUE(Sweep::premi(&w, "imgCmdLumo03(1)"));
             },
             false),
         {},
         {u"precedente data di fatturazione"_s}},
        {"AggiornaValoriConfermeDaRigaDiComando",
         Guasto::GestionaleGiu,
         {},
         {},
         {},
         [](Sweep& s) {
             s.guasta();
             eseguiAggiornaValoriConferme({u"-VALCONF"_s}, [] { return u"010124"_s; });
         }},

        // --- Lost right after a save's first reply ---
        {"CambioStatoAttivita",
         Guasto::PersoDopoRisposta,
         {},
         u"TRBKNS.int"_s,
         u"GESNA"_s,
         [](Sweep& s) {
             frmMandatoAttivita w;
             s.guasta();
             w.executeInserimentoMandatoGesATTSilent(u"GD"_s, u"2401"_s, u"1"_s, u"141226"_s, u"C"_s);
         },
         {},
         {},
         {u"progetti"_s},
         true},
        {"ChiamataHotLineEilSuoMandato",
         Guasto::PersoDopoRisposta,
         {},
         u"TRB372.int"_s,
         u"VAR"_s,
         workspace(
             {}, {}, {},
             [](Sweep& s, W& w) {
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
         true},
        {"AttivitaSalvataEiTotaliAForfait",
         Guasto::PersoDopoRisposta,
         {},
         u"TRB372.int"_s,
         u"VAR"_s,
         workspace(
             {}, {}, {},
             [](Sweep& s, W& w) {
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
        {"NuovoProgettoPropostoEleSueAttivita",
         Guasto::PersoDopoRisposta,
         {},
         u"TRB371.int"_s,
         u"VAR"_s,
         [](Sweep& s) {
             frmProgetti w;
             w.carica(QString());
             w.show();
             Sweep::scrivi(&w, "txtIdManualeProgetto", u"3100"_s, "txtDescrizione");
             s.guasta();
             EXPECT_TRUE(Sweep::premi(&w, "imgConferma"));
         },
         {},
         {},
         {u"lumo03"_s, u"lumoxl"_s, u"mandato_attivita"_s},
         true},
    };
    return tutte;
}

TEST_P(Sweep, TellsOnceAndStoresNothingWrong) {
    GetParam().passo(*this);
    verifica();
}

INSTANTIATE_TEST_SUITE_P(Passi, Sweep, ::testing::ValuesIn(righe()),
                         [](const ::testing::TestParamInfo<Riga>& info) {
                             return std::string(info.param.nome);
                         });

} // namespace
