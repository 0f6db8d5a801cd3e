// A project's save whose row another program deleted meanwhile (after the
// save read it) is not told as saved: the back office booked it, the
// database has no row to update;
// the project is kept as a new one (its save inserts the row), also when
// the database refuses that write too. Its deletion, with the row already
// gone, is done.
#include "common/registrazionisospese.h"
#include "projects/frmprogetti.h"
#include "projectsfixture.h"
#include "support/dbfaults.h"

#include <QLineEdit>

namespace {

class RigheAssentiProgettiTest : public ProjectsTest {
  protected:
    static QString descrizione(int id) {
        return value(QStringLiteral("SELECT descrizione FROM progetti WHERE idProgetto=%1").arg(id));
    }
};

// While it lives, another program deletes the project's row the moment the
// program is about to update it: after the save read it, before it writes.
class CancellatoNelFrattempo {
  public:
    CancellatoNelFrattempo(OdbcConnection& programma, const QString& database, int progetto)
        : m_programma(programma) {
        m_altro.open(TestDatabase::connectionString(database));
        m_programma.setStatementObserver([this, progetto](const QString& sql, const QVector<SqlValue>&) {
            if (sql.startsWith(QStringLiteral("UPDATE progetti SET dataRichiesta")))
                m_altro.execute(QStringLiteral("DELETE FROM progetti WHERE idProgetto=%1").arg(progetto));
        });
    }
    ~CancellatoNelFrattempo() {
        m_programma.setStatementObserver({});
        m_altro.close();
    }
    CancellatoNelFrattempo(const CancellatoNelFrattempo&) = delete;
    CancellatoNelFrattempo& operator=(const CancellatoNelFrattempo&) = delete;

  private:
    OdbcConnection& m_programma;
    OdbcConnection m_altro;
};

const QString kSoloGestionale = QStringLiteral(
    "Il progetto 2404 è stato inviato al gestionale ma non è stato salvato. Per completarlo, ripetere il "
    "salvataggio (anche dopo aver chiuso la finestra: digitare 2404 in \"N° Korven\" di un nuovo progetto e "
    "salvare).");

TEST_F(RigheAssentiProgettiTest, AProjectWhoseRowWentMeanwhileIsKeptAndItsSaveInsertsTheRow) {
    const QString altro = descrizione(2405);
    frmProgetti w;
    w.carica(QStringLiteral("2404"));
    w.show();
    w.txtDescrizione->setText(QStringLiteral("Modificata"));
    sim.clearJournal();
    {
        CancellatoNelFrattempo via(conn(), databaseName(), 2404);
        click(w.imgConferma);
    }
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("-11 - Il progetto 2404 risulta inesistente nel "
                                                        "database.\r\n") +
                                         kSoloGestionale});
    EXPECT_EQ(runs().filter(QStringLiteral("TRB371.int VAR")),
              QStringList{QStringLiteral("TRB371.int VAR,/usr/tmp/progetto2404.txt")});
    EXPECT_EQ(descrizione(2404), QStringLiteral("<none>"));
    EXPECT_EQ(registrazioniSospese().nomi(), QStringList{QStringLiteral("Il progetto 2404")});
    EXPECT_TRUE(w.isVisible());

    boxes.shown.clear();
    {
        WriteRefusal rifiuto(conn(), QStringLiteral("progetti"), QStringLiteral("INSERT"));
        click(w.imgConferma);
    }
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("\r\n") + kSoloGestionale))
        << boxes.last().text.toStdString();
    EXPECT_EQ(descrizione(2404), QStringLiteral("<none>"));
    EXPECT_EQ(registrazioniSospese().nomi(), QStringList{QStringLiteral("Il progetto 2404")});

    boxes.shown.clear();
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(descrizione(2404), QStringLiteral("Modificata"));
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(runs().filter(QStringLiteral("TRB371.int VAR")).size(), 3);
    EXPECT_EQ(descrizione(2405), altro);
}

TEST_F(RigheAssentiProgettiTest, TheDeletionOfAProjectWhoseRowIsGoneIsDone) {
    frmProgetti w;
    w.carica(QStringLiteral("2405"));
    exec(QStringLiteral("DELETE FROM progetti WHERE idProgetto=2405"));
    boxes.shown.clear();
    boxes.answers.enqueue(MsgAnswer::Yes);
    click(w.imgCancella);
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Confermi cancellazione progetto selezionato?"),
                                          QStringLiteral("Cancella il progetto da LUMO80")}));
    EXPECT_EQ(descrizione(2405), QStringLiteral("<none>"));
    EXPECT_EQ(w.txtDescrizione->text(), QString());
}

} // namespace
