// A table held by another connection, told by what each step really did: a
// save that stored nothing says so, one that stored part says what, a mail
// after a save says the save stands, a print says nothing of saving.
#include "common/errorbox.h"
#include "output/outputwindows.h"
#include "support/dbfaults.h"
#include "support/fakes.h"
#include "support/outputfakes.h"
#include "workspace/workspacetest.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

// The fixture's recording launcher, but the mail after a new activity and the
// workspace's prints run as the program runs them.
class UsciteVere final : public WindowLauncher {
  public:
    // Output windows are registered and this launcher replaces the fixture's one; the destructor
    // puts the fixture's launcher back, which is why copies are deleted: a copy would restore it
    // twice.
    explicit UsciteVere(WindowLauncher& registrate) : m_registrate(registrate) {
        registerOutputWindows();
        setWindowLauncher(this);
    }
    ~UsciteVere() override { setWindowLauncher(&m_registrate); }
    UsciteVere(const UsciteVere&) = delete;
    UsciteVere& operator=(const UsciteVere&) = delete;

    // The four entries in the set open their real window; any other entry goes to the fixture's
    // recording launcher unchanged.
    WindowResult open(const QString& entry, const QVariantList& arguments) override {
        static const QSet<QString> vere{kEntryMailNuovaAttivita, kEntryStampaProgetto, kEntryStampaAttivita,
                                        kEntryStampaAttivitaHotLine};
        if (!vere.contains(entry))
            return m_registrate.open(entry, arguments);
        // The global launcher is cleared while openWindow runs and set back after, so the call is
        // not routed back into this method.
        setWindowLauncher(nullptr);
        const WindowResult result = openWindow(entry, arguments);
        setWindowLauncher(this);
        return result;
    }

  private:
    WindowLauncher& m_registrate;
};

class AttesaBloccoTest : public WorkspaceTest {
  protected:
    // The global report and temporary paths are saved, then pointed at two temporary folders
    // holding copies of the project and activity templates; TearDown restores the saved paths.
    void SetUp() override {
        WorkspaceTest::SetUp();
        // Both folders are checked before their paths are used, so a failed folder stops the test
        // before any path is changed.
        ASSERT_TRUE(reports.isValid() && temp.isValid());
        percorsi = {gPathReports, gPathTemp};
        gPathReports = reports.path();
        gPathTemp = temp.path();
        for (const char* name : {"progetto.rpt", "attivita.rpt"})
            ASSERT_TRUE(QFile::copy(TestDatabase::sourceFile(QStringLiteral("reports/") + name),
                                    reports.filePath(name)))
                << name;
    }
    // The paths are restored before the base class tears down, so the fixture's own cleanup sees
    // the program's paths again.
    void TearDown() override {
        gPathReports = percorsi.first;
        gPathTemp = percorsi.second;
        WorkspaceTest::TearDown();
    }

    std::pair<QString, QString> percorsi;
    QTemporaryDir reports, temp;
    RecordingReportPreview preview;
    RecordingMail mail;
};

// Only Salvato expects one new activity row; only NonSalvato may say that nothing was saved.
enum class Esito { NonSalvato, SalvatoInParte, Salvato, Stampa };

TEST_F(AttesaBloccoTest, EachStepSaysWhatItStoredAndNothingMore) {
    const QString occupato = kMessaggioAttesaBlocco;
    const QString stampaNonEseguita =
        QStringLiteral("\r\nI dati della stampa non sono stati aggiornati: la stampa non è stata eseguita.");
    const QString nuovaAttivita = QStringLiteral("nuova attività");
    // %1: the number of the activity the save created.
    const QString creata = QStringLiteral("CREATA ATTIVITÀ %1");
    // %1 is filled in later with the highest activity number of project 2401, the one the save
    // created.
    const QString mailNonInviata =
        occupato + QStringLiteral("\r\nL'attività 2401/%1 è stata salvata.\r\nLa mail non è stata inviata.");
    const struct Caso {
        const char* nome;
        QString comando;
        const char* tabella;
        bool soloRighe; // the rows held, not the table: reads go on, writes wait
        QStringList messaggi;
        Esito esito;
    } casi[] = {
        {"new activity, users held at its mail",
         nuovaAttivita,
         "nomiutenti",
         false,
         {creata, mailNonInviata},
         Esito::Salvato},
        {"new activity, types held at its mail",
         nuovaAttivita,
         "tipoattivita",
         false,
         {creata, mailNonInviata},
         Esito::Salvato},
        // The project shown again after the save waits too, and says so as
        // the read it is.
        {"new activity, projects held at its mail",
         nuovaAttivita,
         "progetti",
         false,
         {creata, mailNonInviata,
          QStringLiteral("Impossibile leggere la tipologia del progetto 2401: il database è occupato da "
                         "un'altra operazione. Riprovare tra qualche istante.")},
         Esito::Salvato},
        {"new activity, activities held before the booking",
         nuovaAttivita,
         "attivita",
         false,
         {occupato + QStringLiteral("\r\nNessun dato è stato salvato.")},
         Esito::NonSalvato},
        {"new activity, its row waits after the booking",
         nuovaAttivita,
         "attivita",
         true,
         // %N: the number the panel keeps, which the back office holds.
         {occupato +
          QStringLiteral("\r\nL'attività 2401/%N è già stata inviata al gestionale: il database non "
                         "è stato modificato. Per completarla, ripetere il salvataggio (anche dopo "
                         "aver chiuso la finestra: scegliere il progetto 2401, cercare l'attività con "
                         "la ricerca accanto a \"N° Consulenze\" e salvare).")},
         Esito::SalvatoInParte},
        {"project sheet, modules held",
         kEntryStampaProgetto,
         "moduli",
         false,
         {QStringLiteral(
             "Impossibile leggere i dati della stampa del progetto 2401: il database è occupato da "
             "un'altra operazione. Riprovare tra qualche istante.")},
         Esito::Stampa},
        {"project sheet, projects held",
         kEntryStampaProgetto,
         "progetti",
         false,
         {occupato + stampaNonEseguita},
         Esito::Stampa},
        {"project sheet, orders held",
         kEntryStampaProgetto,
         "lumo03",
         false,
         {occupato + stampaNonEseguita},
         Esito::Stampa},
        {"activity sheet, activities held",
         kEntryStampaAttivita,
         "attivita",
         false,
         {occupato + stampaNonEseguita},
         Esito::Stampa},
        {"activity sheet, users held",
         kEntryStampaAttivita,
         "nomiutenti",
         false,
         {occupato + stampaNonEseguita},
         Esito::Stampa},
        {"call sheet, the sheet's rows held",
         kEntryStampaAttivitaHotLine,
         "progetto_attivita_report",
         false,
         {occupato + stampaNonEseguita},
         Esito::Stampa},
    };
    // The launcher stays replaced for the whole test, so every case runs the mail and the prints
    // for real.
    UsciteVere uscite(launcher);
    withWorkspace([&] {
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.nome);
            // Each case starts again from project 2401; the activity and call cases also show the
            // record their command acts on.
            scegliProgetto(2401);
            if (c.comando == nuovaAttivita) {
                tab(0);
                // The activity the back office alone holds is left (asked).
                if (!registrazioniSospese().vuoto())
                    boxes.answers.enqueue(MsgAnswer::Yes);
                w.panelConsulenza->imgNuovaAttivita->click();
                w.panelConsulenza->txtDescrizioneAttivita->setText(QStringLiteral("Verifica"));
                selectByText(w.panelConsulenza->cmbTipoAttivita, QStringLiteral("Tecnica"));
                selectByText(w.panelConsulenza->cmbOperatori, QStringLiteral("Giulia D'Angelo"));
                selectByText(w.panelConsulenza->cmbResponsabili, QStringLiteral("Mario Rossi"));
            } else if (c.comando == kEntryStampaAttivita) {
                tab(0);
                // Activity 2401/1 is shown on tab 0 for the activity sheet; call 2401/3 on tab 4
                // for the call sheet.
                w.panelConsulenza->displayAttivita(2401, 1);
            } else if (c.comando == kEntryStampaAttivitaHotLine) {
                tab(4);
                w.panelHotLine->displayAttivita(2401, 3);
            }
            // The count before the step lets the test tell how many activities this step alone
            // added.
            const int attivitaPrima = count(QStringLiteral("SELECT COUNT(*) FROM attivita"));
            // Boxes and previews from showing the record are dropped, so only what the held step
            // shows is compared.
            boxes.shown.clear();
            preview.shown.clear();
            {
                // One shared_ptr<void> holds either kind of hold and deletes it as the type it was
                // made with; the hold ends as the block closes, right after the click.
                std::shared_ptr<void> tenuta;
                if (c.soloRighe)
                    tenuta = std::make_shared<RowsHeld>(conn(), databaseName(), c.tabella, 1);
                else
                    tenuta = std::make_shared<TableHeld>(conn(), databaseName(), c.tabella, 1);
                if (c.comando == nuovaAttivita)
                    w.panelConsulenza->imgAggiornaAttivita->click();
                else if (c.comando == kEntryStampaProgetto)
                    w.imgCmdProgetto[2]->click();
                else if (c.comando == kEntryStampaAttivita)
                    w.panelConsulenza->imgStampaAttivita->click();
                else
                    w.panelHotLine->imgStampaAttivita->click();
            }
            // After minus before: one for a save that stored its activity, zero for the others.
            const int create = count(QStringLiteral("SELECT COUNT(*) FROM attivita")) - attivitaPrima;
            EXPECT_EQ(create, c.esito == Esito::Salvato ? 1 : 0);
            const QString numero =
                value(QStringLiteral("SELECT MAX(idAttivita) FROM attivita WHERE idProgetto=2401"));
            QStringList attesi;
            for (const QString& m : c.messaggi) {
                // %N is replaced literally with the number shown in the panel, which must not be
                // empty; arg() is kept for %1 alone.
                if (m.contains(QLatin1String("%N"))) {
                    const QString tenuto = w.panelConsulenza->txtIdattivita->text();
                    EXPECT_FALSE(tenuto.isEmpty());
                    attesi << QString(m).replace(QLatin1String("%N"), tenuto);
                } else
                    attesi << (m.contains(QLatin1String("%1")) ? m.arg(numero) : m);
            }
            // The boxes must match in number, text and order.
            EXPECT_EQ(boxes.texts(), attesi);
            // Only a save that stored nothing says so.
            EXPECT_EQ(boxes.texts().join('\n').contains(QStringLiteral("nessun dato è stato salvato"),
                                                        Qt::CaseInsensitive),
                      c.esito == Esito::NonSalvato)
                << boxes.texts().join('\n').toStdString();
            // No case shows a preview or sends a mail while a table is held.
            EXPECT_TRUE(preview.shown.isEmpty());
            EXPECT_TRUE(mail.sent.isEmpty());
        }
        // Esci leaves the activity the back office alone holds (asked).
        if (!registrazioniSospese().vuoto())
            boxes.answers.enqueue(MsgAnswer::Yes);
    });
}

} // namespace
