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

// A stored project shown in the window whose row another program deleted:
// before the save it is refused with nothing sent; during the booking it is
// kept and said. Either way no row comes back from the boxes, and no other
// project changes in either store.
TEST_F(RigheAssentiProgettiTest, AShownProjectWhoseRowWentIsRefusedOrKeptNeverInsertedWithoutAWord) {
    struct Case {
        const char* name;
        bool nellaRegistrazione; // deleted during the booking, else before the save
        QString messaggio;
        bool inviato; // the back office received the project
    };
    const std::vector<Case> cases{
        {"deleted before the save", false,
         QStringLiteral("Il progetto 2405 risulta inesistente: nessun dato è stato salvato."), false},
        {"deleted during the booking", true,
         QStringLiteral("-11 - Il progetto 2405 risulta inesistente nel database.\r\n") +
             QString(kSoloGestionale).replace(QStringLiteral("2404"), QStringLiteral("2405")),
         true},
    };
    const QString altri = QStringLiteral("SELECT * FROM progetti WHERE idProgetto<>2405 ORDER BY idProgetto");
    const QString riga2405 = QStringLiteral("SELECT * FROM progetti WHERE idProgetto=2405");
    const QString stored = row(riga2405).join('|');
    exec(QStringLiteral("CREATE TEMPORARY TABLE progetto2405 AS ") + riga2405);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 2405 as stored again, nothing kept.
        registrazioniSospese().svuota();
        exec(QStringLiteral("DELETE FROM progetti WHERE idProgetto=2405"));
        exec(QStringLiteral("INSERT INTO progetti SELECT * FROM progetto2405"));
        ASSERT_EQ(row(riga2405).join('|'), stored);
        const QStringList databasePrima = righe(altri);
        const QJsonObject gestionalePrima = sim.state().value(QStringLiteral("progetti")).toObject();
        frmProgetti w;
        w.carica(QStringLiteral("2405"));
        w.show();
        w.txtDescrizione->setText(QStringLiteral("Sito vetrina e negozio"));
        boxes.shown.clear();
        sim.clearJournal();
        if (c.nellaRegistrazione) {
            CancellatoNelFrattempo via(conn(), databaseName(), 2405);
            click(w.imgConferma);
        } else {
            exec(QStringLiteral("DELETE FROM progetti WHERE idProgetto=2405"));
            click(w.imgConferma);
        }
        EXPECT_EQ(boxes.texts(), QStringList{c.messaggio});
        EXPECT_EQ(boxes.shown.value(0).title, QStringLiteral("VELMARO"));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.txtDescrizione->text(), QStringLiteral("Sito vetrina e negozio"));
        // No row of 2405 again, every other as it was.
        EXPECT_EQ(rowCount(riga2405), 0);
        EXPECT_EQ(righe(altri), databasePrima);
        // The back office holds what it received, nothing else.
        QJsonObject gestionaleAtteso = gestionalePrima;
        EXPECT_EQ(runs().filter(QStringLiteral("TRB371.int VAR")),
                  c.inviato ? QStringList{QStringLiteral("TRB371.int VAR,/usr/tmp/progetto2405.txt")}
                            : QStringList{});
        const QJsonObject gestionale = sim.state().value(QStringLiteral("progetti")).toObject();
        if (c.inviato) {
            EXPECT_EQ(
                gestionale.value(QStringLiteral("2405")).toObject().value(QStringLiteral("descrizione")),
                QStringLiteral("Sito vetrina e negozio"));
            gestionaleAtteso.insert(QStringLiteral("2405"), gestionale.value(QStringLiteral("2405")));
        }
        EXPECT_EQ(gestionale, gestionaleAtteso);
        EXPECT_EQ(registrazioniSospese().nomi(),
                  c.inviato ? QStringList{QStringLiteral("Il progetto 2405")} : QStringList{});
        if (!c.inviato) {
            EXPECT_TRUE(logLines().last().endsWith(QStringLiteral(
                "Salvataggio non eseguito, numero inesistente nel database: Il progetto 2405")))
                << logLines().last().toStdString();
        }
    }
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
