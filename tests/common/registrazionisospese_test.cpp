// The memory of records the back office booked and the database did not take:
// what it keeps, what it gives back, and the questions of leaving them.
#include "common/registrazionisospese.h"

#include "common/session.h"
#include "support/fakes.h"
#include "support/logfile.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Values kept with a record. valori<T> gives them back only when asked with the same type they
// were kept as.
struct Valori {
    QString ore;
};

using G = GenereRegistrazione;

// registrazioniSospese() returns one shared store. Emptying it before and after each test keeps
// records from crossing tests. The log goes to a temporary file so logged lines can be read back.
class RegistrazioniSospeseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registrazioniSospese().svuota();
        gLog = Clog();
        gLog.fileName = dir.filePath(QStringLiteral("Velmaro.log"));
    }
    void TearDown() override {
        registrazioniSospese().svuota();
        gLog = Clog();
    }
    QStringList logged() const { return readLogMessages(gLog.fileName); }
    QTemporaryDir dir;
    RecordingMessageBox boxes;
};

} // namespace

TEST_F(RegistrazioniSospeseTest, KeepsEachRecordByKindAndKeyUntilTheDatabaseHasIt) {
    // A reference to the same store the free functions below consult, so records kept here are the
    // ones they ask about.
    RegistrazioniSospese& s = registrazioniSospese();
    // The arguments are kind, key, name shown to the user, remedy, values and optional figures.
    s.tieni(G::MandatoProgrammatore, QStringLiteral("LB/2007"), QStringLiteral("Il mandato 2007"),
            QStringLiteral("Digitare 2007."), Valori{QStringLiteral("0.5")}, std::nullopt);
    s.tieni(G::MandatoConsulente, QStringLiteral("2007"), QStringLiteral("Il mandato 2007 del consulente"),
            {}, Valori{QStringLiteral("1")}, std::nullopt);
    // The same key of another kind is another record.
    EXPECT_TRUE(s.contiene(G::MandatoProgrammatore, QStringLiteral("LB/2007")));
    EXPECT_FALSE(s.contiene(G::MandatoTecnico, QStringLiteral("LB/2007")));
    // Checked before ->ore is read, so a missing record fails here instead of dereferencing
    // nothing.
    ASSERT_TRUE(s.valori<Valori>(G::MandatoProgrammatore, QStringLiteral("LB/2007")));
    EXPECT_EQ(s.valori<Valori>(G::MandatoProgrammatore, QStringLiteral("LB/2007"))->ore,
              QStringLiteral("0.5"));
    // Values of another type are none.
    EXPECT_FALSE(s.valori<QString>(G::MandatoProgrammatore, QStringLiteral("LB/2007")));
    // Kept again: replaced, in its first place.
    s.tieni(G::MandatoProgrammatore, QStringLiteral("LB/2007"), QStringLiteral("Il mandato 2007"),
            QStringLiteral("Digitare 2007."), Valori{QStringLiteral("0.75")}, std::nullopt);
    EXPECT_EQ(s.valori<Valori>(G::MandatoProgrammatore, QStringLiteral("LB/2007"))->ore,
              QStringLiteral("0.75"));
    // Names follow the order of first keeping. The record kept again still comes first.
    EXPECT_EQ(s.nomi(), (QStringList{QStringLiteral("Il mandato 2007"),
                                     QStringLiteral("Il mandato 2007 del consulente")}));
    EXPECT_EQ(s.chiavi(G::MandatoProgrammatore), QStringList{QStringLiteral("LB/2007")});
    EXPECT_EQ(s.chiavi(G::MandatoTecnico), QStringList{});
    // Removes only the record of this kind under this key.
    s.completata(G::MandatoProgrammatore, QStringLiteral("LB/2007"));
    EXPECT_EQ(s.chiavi(G::MandatoProgrammatore), QStringList{});
    EXPECT_FALSE(s.contiene(G::MandatoProgrammatore, QStringLiteral("LB/2007")));
    EXPECT_EQ(s.nomi(), QStringList{QStringLiteral("Il mandato 2007 del consulente")});
}

TEST_F(RegistrazioniSospeseTest, LeavingAKeptRecordAsksNamingItAndOnlyYesLeaves) {
    registrazioniSospese().tieni(
        G::MandatoProgrammatore, QStringLiteral("LB/2007"), QStringLiteral("Il mandato 2007"),
        QStringLiteral("Per completarlo, digitare 2007 e salvare."), Valori{}, std::nullopt);
    // Nothing kept under the key: no question.
    EXPECT_TRUE(lasciaRegistrazioneSospesa(G::MandatoProgrammatore, QStringLiteral("LB/2008")));
    EXPECT_TRUE(lasciaRegistrazioneSospesa(G::MandatoProgrammatore, QString()));
    EXPECT_TRUE(boxes.shown.isEmpty());

    boxes.answers.enqueue(MsgAnswer::No);
    EXPECT_FALSE(lasciaRegistrazioneSospesa(G::MandatoProgrammatore, QStringLiteral("LB/2007")));
    ASSERT_EQ(boxes.shown.size(), 1);
    // The question joins the name with " è nel gestionale ma non nel database.", the remedy and
    // the closing question, with \r\n between lines.
    EXPECT_EQ(boxes.last().text, QStringLiteral("Il mandato 2007 è nel gestionale ma non nel database.\r\n"
                                                "Per completarlo, digitare 2007 e salvare.\r\n"
                                                "Lasciare comunque la registrazione in sospeso?"));
    EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
    // Answering No writes nothing naming the record to the log.
    EXPECT_FALSE(logged().join(QLatin1Char('\n')).contains(QStringLiteral("Il mandato 2007")));

    boxes.answers.enqueue(MsgAnswer::Yes);
    EXPECT_TRUE(lasciaRegistrazioneSospesa(G::MandatoProgrammatore, QStringLiteral("LB/2007")));
    // Answering Yes logs the leaving, with the record's name at the end of the line.
    EXPECT_TRUE(logged().last().endsWith(
        QStringLiteral("Lasciato in sospeso, nel gestionale e non nel database: Il mandato 2007")));
    // Left, it is still kept: the record can be finished later.
    EXPECT_TRUE(registrazioniSospese().contiene(G::MandatoProgrammatore, QStringLiteral("LB/2007")));
}

TEST_F(RegistrazioniSospeseTest, TheProgramEndsAfterNamingEveryKeptRecord) {
    // With nothing kept, exit is allowed without a question.
    EXPECT_TRUE(esciConRegistrazioniSospese());
    EXPECT_TRUE(boxes.shown.isEmpty());
    registrazioniSospese().tieni(G::Richiesta, QStringLiteral("1234"), QStringLiteral("La richiesta 1234"),
                                 {}, Valori{}, std::nullopt);
    registrazioniSospese().tieni(G::MandatoTecnico, QStringLiteral("1234/3"),
                                 QStringLiteral("Il mandato 3 della richiesta 1234"), {}, Valori{},
                                 std::nullopt);
    // Two answers are queued: the first exit question takes No, the second takes Yes.
    boxes.answers << MsgAnswer::No << MsgAnswer::Yes;
    EXPECT_FALSE(esciConRegistrazioniSospese());
    // The question lists every kept name, one per line, in the order they were kept.
    EXPECT_TRUE(
        boxes.last().text.contains(QStringLiteral("La richiesta 1234\r\nIl mandato 3 della richiesta 1234")))
        << boxes.last().text.toStdString();
    EXPECT_TRUE(esciConRegistrazioniSospese());
}

TEST_F(RegistrazioniSospeseTest, FinishingOneKindLeavesAnotherKeptUnderTheSameKey) {
    RegistrazioniSospese& s = registrazioniSospese();
    s.tieni(G::Richiesta, QStringLiteral("501"), QStringLiteral("La richiesta 501"), {}, Valori{},
            std::nullopt);
    s.tieni(G::Ordine, QStringLiteral("501"), QStringLiteral("L'ordine 501"), {}, Valori{}, std::nullopt);
    s.tieni(G::MandatoConsulente, QStringLiteral("501"), QStringLiteral("Il mandato 501"), {}, Valori{},
            std::nullopt);
    // Only the order under 501 goes. The request and the mandate under the same key stay.
    s.completata(G::Ordine, QStringLiteral("501"));
    EXPECT_TRUE(s.contiene(G::Richiesta, QStringLiteral("501")));
    EXPECT_FALSE(s.contiene(G::Ordine, QStringLiteral("501")));
    EXPECT_TRUE(s.contiene(G::MandatoConsulente, QStringLiteral("501")));
    EXPECT_EQ(s.nomi(), (QStringList{QStringLiteral("La richiesta 501"), QStringLiteral("Il mandato 501")}));
    // Kept again under the key, the other kind's record is not replaced.
    s.tieni(G::Richiesta, QStringLiteral("501"), QStringLiteral("La modifica della richiesta 501"), {},
            Valori{}, std::nullopt);
    // The mandate's name is untouched by keeping the request again.
    EXPECT_EQ(s.nome(G::MandatoConsulente, QStringLiteral("501")), QStringLiteral("Il mandato 501"));
    s.completata(G::MandatoConsulente, QStringLiteral("501"));
    // The request kept again carries its new name. It is the only record left after the mandate is
    // completed.
    EXPECT_EQ(s.nomi(), QStringList{QStringLiteral("La modifica della richiesta 501")});
}

TEST_F(RegistrazioniSospeseTest, TheExitQuestionLeftToItsDefaultKeepsTheProgram) {
    registrazioniSospese().tieni(G::Ordine, QStringLiteral("10001"), QStringLiteral("L'ordine 10001"), {},
                                 Valori{}, std::nullopt);
    // No answer is queued, so the box gives the question's default. That refuses the exit and logs
    // no exit line.
    EXPECT_FALSE(esciConRegistrazioniSospese());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_FALSE(logged().join(QLatin1Char('\n')).contains(QStringLiteral("Uscita con registrazioni")));
    // Left to its default, the leaving question keeps the record too.
    EXPECT_FALSE(lasciaRegistrazioneSospesa(G::Ordine, QStringLiteral("10001")));
}

TEST_F(RegistrazioniSospeseTest, AChangeIsNamedAsTheChangeNotStored) {
    const struct {
        const char* nome;
        const char* modifica;
    } casi[] = {
        {"Il mandato 2005", "La modifica del mandato 2005"},
        {"Il mandato 2 della richiesta 501", "La modifica del mandato 2 della richiesta 501"},
        {"L'ordine 10001", "La modifica dell'ordine 10001"},
        {"Il progetto 2401", "La modifica del progetto 2401"},
        {"La richiesta 20001", "La modifica della richiesta 20001"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(nomeDellaModifica(QString::fromUtf8(c.nome)), QString::fromUtf8(c.modifica));
}

TEST_F(RegistrazioniSospeseTest, TheWordsThatReferToANameAgreeWithIt) {
    // "L'attività" counts as feminine while "L'ordine" does not, so the elided article alone does
    // not decide the answer.
    for (const char* nome : {"La richiesta 20001", "La modifica del mandato 2005", "L'attività 3"})
        EXPECT_TRUE(nomeFemminile(QString::fromUtf8(nome))) << nome;
    for (const char* nome : {"Il mandato 2005", "L'ordine 10001", "Il progetto 2401"})
        EXPECT_FALSE(nomeFemminile(QString::fromUtf8(nome))) << nome;
}

// A kept record's route opens with the words that agree with its name, the
// change of a record named as the change (feminine) whatever the record.
TEST_F(RegistrazioniSospeseTest, TheRoutesOpeningAgreesWithTheKeptName) {
    const struct {
        const char* nome;
        const char* apertura;
    } casi[] = {
        {"Il mandato 2005", "Per completarlo"},
        {"La modifica del mandato 2005", "Per completarla"},
        {"Il mandato 2 della richiesta 501", "Per completarlo"},
        {"La modifica del mandato 2 della richiesta 501", "Per completarla"},
        {"L'ordine 10008", "Per completarlo"},
        {"La modifica dell'ordine 10001", "Per completarla"},
        {"Il progetto 2406", "Per completarlo"},
        {"La modifica del progetto 2404", "Per completarla"},
        {"La richiesta 20001", "Per completarla"},
        {"L'attività 2401/4", "Per completarla"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(perCompletarla(QString::fromUtf8(c.nome)), QString::fromUtf8(c.apertura)) << c.nome;
}

// A record a save keeps is named by its kind and number, or as the change of
// a stored one, and its route opens agreeing with the name. Kept again, the
// other way, it keeps its first name; its route is the new one, opening as
// that name does.
TEST_F(RegistrazioniSospeseTest, ASaveKeepsARecordNamedByItsKindAndNumber) {
    const struct {
        G genere;
        const char* numero;
        bool modifica;
        const char* nome;
        const char* apertura;
    } casi[] = {
        {G::MandatoConsulente, "2005", false, "Il mandato 2005", "Per completarlo"},
        {G::MandatoProgrammatore, "2005", true, "La modifica del mandato 2005", "Per completarla"},
        {G::MandatoTecnico, "20001/2", false, "Il mandato 2 della richiesta 20001", "Per completarlo"},
        {G::MandatoTecnico, "501/1", true, "La modifica del mandato 1 della richiesta 501",
         "Per completarla"},
        {G::Attivita, "2402/1", false, "L'attività 2402/1", "Per completarla"},
        {G::Attivita, "2401/4", true, "La modifica dell'attività 2401/4", "Per completarla"},
        {G::Richiesta, "501", false, "La richiesta 501", "Per completarla"},
        {G::Ordine, "10001", true, "La modifica dell'ordine 10001", "Per completarla"},
        {G::Ordine, "10008", false, "L'ordine 10008", "Per completarlo"},
        {G::Progetto, "2404", false, "Il progetto 2404", "Per completarlo"},
    };
    RegistrazioniSospese& s = registrazioniSospese();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString numero = QString::fromUtf8(c.numero);
        const QString nome = QString::fromUtf8(c.nome);
        const QString apertura = QString::fromUtf8(c.apertura);
        // This overload takes the number, whether the save is a change, and the route's ending.
        // The name is built from the kind and number, such as "20001/2" giving "Il mandato 2 della
        // richiesta 20001". The remedy is the agreeing opening plus the ending.
        s.tieni(c.genere, numero, {numero, c.modifica, QStringLiteral(", digitare ") + numero}, Valori{},
                std::nullopt);
        EXPECT_EQ(s.nome(c.genere, numero), nome);
        EXPECT_EQ(s.rimedio(c.genere, numero), apertura + QStringLiteral(", digitare ") + numero);
        s.tieni(c.genere, numero, {numero, !c.modifica, QStringLiteral(", scegliere ") + numero}, Valori{},
                std::nullopt);
        EXPECT_EQ(s.nome(c.genere, numero), nome);
        // For example, "La richiesta 501" kept again as a change keeps that name, and its new
        // route reads "Per completarla, scegliere 501".
        EXPECT_EQ(s.rimedio(c.genere, numero), apertura + QStringLiteral(", scegliere ") + numero);
    }
    // Each case is a distinct kind and number, so all ten records remain kept.
    EXPECT_EQ(s.nomi().size(), qsizetype(std::size(casi)));
}

TEST_F(RegistrazioniSospeseTest, ANumberTheDatabaseLacksIsRefusedNamingIt) {
    // The refusal is both shown and logged with the record's name.
    rifiutaNumeroInesistente(QStringLiteral("Il mandato 2999"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Il mandato 2999 risulta inesistente: nessun dato è stato salvato."));
    EXPECT_TRUE(logged().last().endsWith(
        QStringLiteral("Salvataggio non eseguito, numero inesistente nel database: Il mandato 2999")));
}

TEST_F(RegistrazioniSospeseTest, FiguresFollowTheirRecordAndAreReplacedWithIt) {
    RegistrazioniSospese& s = registrazioniSospese();
    // The figures of the kind's kept records, as the totals read them.
    const auto cifre = [](G genere) {
        // With no database rows and a filter that takes everything, only the kind's kept figures
        // come back.
        return cifreContate(genere, {}, [](const CifreRegistrazione&) { return true; });
    };
    CifreRegistrazione due;
    due.ordine = QStringLiteral("10001");
    due.numero = QStringLiteral("2005");
    due.valori.insert(Cifra::oreLavorate, Decimal::fromWhole(2));

    s.tieni(G::MandatoProgrammatore, QStringLiteral("LB/2005"), QStringLiteral("Il mandato 2005"), {},
            Valori{}, due);
    CifreRegistrazione sei = due;
    sei.numero = QStringLiteral("2006");
    s.tieni(G::MandatoProgrammatore, QStringLiteral("LB/2006"), QStringLiteral("Il mandato 2006"), {},
            Valori{}, sei);
    // An order kept without figures under the same key adds to neither kind's figures.
    s.tieni(G::Ordine, QStringLiteral("LB/2005"), QStringLiteral("L'ordine"), {}, Valori{}, std::nullopt);
    ASSERT_EQ(cifre(G::MandatoProgrammatore).size(), 2);
    // Figures come back in the order their records were kept.
    EXPECT_EQ(cifre(G::MandatoProgrammatore).at(0).numero, QStringLiteral("2005"));
    EXPECT_EQ(cifre(G::MandatoProgrammatore).at(1).numero, QStringLiteral("2006"));
    EXPECT_TRUE(cifre(G::Ordine).isEmpty());

    // Kept again, the record's old figures go with its old values.
    s.tieni(G::MandatoProgrammatore, QStringLiteral("LB/2005"), QStringLiteral("Il mandato 2005"), {},
            Valori{}, std::nullopt);
    ASSERT_EQ(cifre(G::MandatoProgrammatore).size(), 1);
    EXPECT_EQ(cifre(G::MandatoProgrammatore).at(0).numero, QStringLiteral("2006"));
    s.completata(G::MandatoProgrammatore, QStringLiteral("LB/2006"));
    EXPECT_TRUE(cifre(G::MandatoProgrammatore).isEmpty());
}

// The one home of the totals' rule: each kept record counted once, with its
// booked figures, its database row giving way to them.
class CifreContateTest : public RegistrazioniSospeseTest {
  protected:
    // A record of the kind: "<progetto>/<numero>" for an activity,
    // "<richiesta>/<numero>" for an intervention, "<operatore>/<numero>"
    // for a programmer's entry, else "<numero>", with the project it counts
    // in and its hours.
    static CifreRegistrazione cifre(G genere, const QString& record, const char* progetto, const char* ore) {
        // The record is split on '/': the last part is the number, and the first goes to project,
        // request or operator by kind. Without '/' both parts are the whole text. For "2/1" as an
        // activity, the project becomes "2", whatever was passed.
        CifreRegistrazione c;
        c.progetto = QString::fromLatin1(progetto);
        const QString prima = record.section(QLatin1Char('/'), 0, 0);
        c.numero = record.section(QLatin1Char('/'), -1);
        if (genere == G::Attivita)
            c.progetto = prima;
        else if (genere == G::MandatoTecnico)
            c.richiesta = prima;
        else if (genere == G::MandatoProgrammatore)
            c.operatore = prima;
        // The hours text is taken to parse and is dereferenced directly.
        c.valori.insert(Cifra::ore, *Decimal::parse(QString::fromLatin1(ore)));
        return c;
    }
    // "<numero>=<ore>" each, "*" before a kept record's figures, "-" before
    // a row taken out.
    static QString testo(const QList<CifreRegistrazione>& contate) {
        // A record marked as kept gets "*" even when its sign is negative, since that test comes
        // first.
        QStringList out;
        for (const CifreRegistrazione& c : contate)
            out << (c.sospesa     ? QStringLiteral("*")
                    : c.segno < 0 ? QStringLiteral("-")
                                  : QString()) +
                       c.numero + QLatin1Char('=') + c.valori.value(Cifra::ore).toString();
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(CifreContateTest, AKeptRecordCountsOnceInPlaceOfItsRowOrLast) {
    const auto inProgetto2 = [](const CifreRegistrazione& c) { return c.progetto == QStringLiteral("2"); };
    const auto tutte = [](const CifreRegistrazione&) { return true; };
    // The rows of project 2's orders: 201, 202 and 203.
    const QList<CifreRegistrazione> righe{cifre(G::Ordine, QStringLiteral("201"), "2", "1"),
                                          cifre(G::Ordine, QStringLiteral("202"), "2", "2"),
                                          cifre(G::Ordine, QStringLiteral("203"), "2", "3")};
    // With nothing kept, the rows come back as they are.
    EXPECT_EQ(testo(cifreContate(G::Ordine, righe, inProgetto2)), QStringLiteral("201=1 202=2 203=3"));

    const auto tieni = [](G genere, const QString& record, const char* progetto, const char* ore) {
        registrazioniSospese().tieni(genere, record, QStringLiteral("Il record ") + record, {}, Valori{},
                                     cifre(genere, record, progetto, ore));
    };
    tieni(G::Ordine, QStringLiteral("202"), "2", "2.5"); // changed
    tieni(G::Ordine, QStringLiteral("203"), "3", "3");   // moved to project 3
    tieni(G::Ordine, QStringLiteral("208"), "2", "0.5"); // new
    // Kept without figures: nothing to count it with.
    registrazioniSospese().tieni(G::Ordine, QStringLiteral("201"), QStringLiteral("L'ordine 201"), {},
                                 Valori{}, std::nullopt);
    // Another kind's record under the same number is another record.
    tieni(G::Richiesta, QStringLiteral("201"), "2", "9");
    // 201 is kept without figures, so its row counts as it stands. 202's row gives way in place to
    // its kept 2.5. 203 now counts in project 3, so the filter drops both its row and its figures.
    // New 208 comes last. The request under 201 is ignored.
    EXPECT_EQ(testo(cifreContate(G::Ordine, righe, inProgetto2)), QStringLiteral("201=1 *202=2.5 *208=0.5"));
    // With no rows, each kept order with figures appears in keeping order, including 203 in
    // project 3.
    EXPECT_EQ(testo(cifreContate(G::Ordine, {}, tutte)), QStringLiteral("*202=2.5 *203=3 *208=0.5"));

    // A sum the database gave holds the kept records' rows: each is taken
    // out where it counted, its booked figures put in where they count.
    CifreRegistrazione somma = cifre(G::Ordine, QString(), "2", "6");
    // Gives the rows the database holds for a kept record's number, so the count can take them out
    // of the sum.
    const auto nelDatabase = [&](const CifreRegistrazione& sospesa) {
        QList<CifreRegistrazione> lette;
        for (const CifreRegistrazione& r : righe)
            if (r.numero == sospesa.numero)
                lette << r;
        return lette;
    };
    // Net total is 6 - 2 + 2.5 - 3 + 0.5 = 4. 203's row leaves project 2 and its figures do not
    // enter it. 208 had no row to take out.
    EXPECT_EQ(testo(cifreContate(G::Ordine, {somma}, inProgetto2, nelDatabase)),
              QStringLiteral("=6 -202=2 *202=2.5 -203=3 *208=0.5"));
}

TEST_F(CifreContateTest, EachKindNamesItsRecordsItsOwnWay) {
    const auto tutte = [](const CifreRegistrazione&) { return true; };
    const struct {
        G genere;
        const char* tenuta;
        const char* stessa;
        const char* altra;
    } casi[] = {
        // Activities are numbered within their project.
        {G::Attivita, "2/1", "2/1", "3/1"},
        // Interventions within their request.
        {G::MandatoTecnico, "501/1", "501/1", "502/1"},
        // A programmer's entries within their operator.
        {G::MandatoProgrammatore, "LB/2005", "LB/2005", "AV/2005"},
        // A consultant's entry by its number alone.
        {G::MandatoConsulente, "101", "101", "102"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tenuta);
        registrazioniSospese().svuota();
        const QString tenuta = QString::fromLatin1(c.tenuta);
        registrazioniSospese().tieni(c.genere, tenuta, QStringLiteral("Il record"), {}, Valori{},
                                     cifre(c.genere, tenuta, "2", "5"));
        // One row matches the kept record in full. The other shares its number but not its prefix,
        // or for a consultant differs in number.
        const QList<CifreRegistrazione> righe{cifre(c.genere, QString::fromLatin1(c.stessa), "2", "1"),
                                              cifre(c.genere, QString::fromLatin1(c.altra), "2", "2")};
        const QString numeroAltra = QString::fromLatin1(c.altra).section(QLatin1Char('/'), -1);
        const QString numero = tenuta.section(QLatin1Char('/'), -1);
        // For activities the result reads "*1=5 1=2": the kept record replaces row 2/1 only, while
        // 3/1 with the same number stays.
        EXPECT_EQ(testo(cifreContate(c.genere, righe, tutte)),
                  QStringLiteral("*") + numero + QStringLiteral("=5 ") + numeroAltra + QStringLiteral("=2"));
    }
}
