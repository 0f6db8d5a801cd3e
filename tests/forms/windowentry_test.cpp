// Typed window entries: what a caller passes reaches the opener typed, the
// answer comes back typed, and underneath the launcher sees the same name and
// argument list as ever.
#include "forms/windowentries.h"
#include "support/recordinglauncher.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

template <typename Entry, typename... A>
concept Opens = requires(const Entry& entry, const A&... a) {
    entry.open(a...);
};
template <typename Entry, typename Opener>
concept Registers = requires(const Entry& entry, Opener opener) {
    entry.registerOpener(opener);
};

using Scheda = WindowEntry<QString(QString testo, bool conferma, std::optional<qint32> numero)>;
using Azione = WindowEntry<void(QString testo)>;

// A caller or an opener left behind by a change of the entry does not build.
static_assert(Opens<Scheda, QString, bool, qint32>);
static_assert(Opens<Scheda, QString, bool, std::optional<qint32>>);
static_assert(!Opens<Scheda, QString, bool>);
static_assert(!Opens<Scheda, QString, bool, qint32, QString>);
static_assert(!Opens<Scheda, qint32, bool, qint32>);
static_assert(!Opens<Scheda, QString, QString, qint32>);
static_assert(Registers<Scheda, decltype([](const QString&, bool, std::optional<qint32>) {
                            return Chosen<QString>{};
                        })>);
static_assert(!Registers<Scheda, decltype([](const QString&, bool) { return Chosen<QString>{}; })>);
static_assert(!Registers<Scheda, decltype([](const QString&, QString, std::optional<qint32>) {
                             return Chosen<QString>{};
                         })>);
static_assert(
    !Registers<Scheda, decltype([](const QString&, bool, std::optional<qint32>) { return Chosen<bool>{}; })>);
static_assert(!Registers<Scheda, decltype([](const QString&, bool, std::optional<qint32>) {})>);
static_assert(Registers<Azione, decltype([](const QString&) {})>);
static_assert(Registers<Azione, decltype([](const QString&) { return Chosen<void>{true}; })>);
static_assert(!Registers<Azione, decltype([](const QString&) { return Chosen<QString>{}; })>);

// What the opener of the test entry was given last.
struct Ricevuti {
    QString testo;
    bool conferma = false;
    std::optional<qint32> numero;
};
Ricevuti ricevuti;

const Scheda scheda{QStringLiteral("test.Scheda.execute")};

// Registered once for the binary; answers the text with a mark, chosen when
// confirmed.
void registraScheda() {
    static const bool fatto = [] {
        scheda.registerOpener([](const QString& testo, bool conferma, std::optional<qint32> numero) {
            ricevuti = {testo, conferma, numero};
            return Chosen<QString>{conferma, testo + QStringLiteral("!")};
        });
        return true;
    }();
    (void)fatto;
}

class WindowEntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setWindowLauncher(nullptr);
        registraScheda();
        ricevuti = {};
    }
};

TEST_F(WindowEntryTest, TheOpenerGetsTheTypedArgumentsAndTheCallerTheTypedAnswer) {
    const Chosen<QString> scelto = scheda.open(QStringLiteral("testo"), true, 2401);
    EXPECT_TRUE(scelto.chosen);
    EXPECT_EQ(scelto.value, QStringLiteral("testo!"));
    EXPECT_EQ(ricevuti.testo, QStringLiteral("testo"));
    EXPECT_TRUE(ricevuti.conferma);
    EXPECT_EQ(ricevuti.numero, 2401);

    const Chosen<QString> lasciato = scheda.open(QStringLiteral("altro"), false, std::nullopt);
    EXPECT_FALSE(lasciato.chosen);
    EXPECT_EQ(lasciato.value, QStringLiteral("altro!"));
    EXPECT_FALSE(ricevuti.conferma);
    EXPECT_EQ(ricevuti.numero, std::nullopt);
}

TEST_F(WindowEntryTest, TheLauncherSeesTheNameAndTheArgumentsAsBefore) {
    RecordingLauncher launcher;
    scheda.open(QStringLiteral("testo"), true, 2401);
    scheda.open(QString(), false, std::nullopt);
    EXPECT_EQ(launcher.entries(), QStringList(2, QStringLiteral("test.Scheda.execute")));
    // Compared as variants: a text stays a QString, a flag a bool, a number an int.
    EXPECT_EQ(launcher.opened[0].arguments, (QVariantList{QStringLiteral("testo"), true, 2401}));
    ASSERT_EQ(launcher.opened[1].arguments.size(), 3);
    EXPECT_EQ(launcher.opened[1].arguments[0], QVariant(QString()));
    EXPECT_EQ(launcher.opened[1].arguments[1], QVariant(false));
    EXPECT_FALSE(launcher.opened[1].arguments[2].isValid());
    EXPECT_TRUE(ricevuti.testo.isNull());
}

// An argument list that does not fit the entry reads as each window always
// read it: converted where QVariant converts, empty where missing, extra
// ones ignored; an optional number only when it is a number that fits.
TEST_F(WindowEntryTest, AnArgumentListOfOtherTypesReadsAsBefore) {
    const struct {
        const char* caso;
        QVariantList argomenti;
        QString testo;
        bool conferma;
        std::optional<qint32> numero;
    } casi[] = {
        {"nothing", {}, QString(), false, std::nullopt},
        {"converted", {42, QStringLiteral("true"), QStringLiteral("17")}, QStringLiteral("42"), true, 17},
        {"wider number", {QStringLiteral("a"), 1, qint64(2401)}, QStringLiteral("a"), true, 2401},
        {"no number",
         {QStringLiteral("a"), false, QStringLiteral("abc")},
         QStringLiteral("a"),
         false,
         std::nullopt},
        {"too big", {QStringLiteral("a"), false, qint64(1) << 40}, QStringLiteral("a"), false, std::nullopt},
        {"extra", {QStringLiteral("a"), true, 5, QStringLiteral("in più")}, QStringLiteral("a"), true, 5},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        ricevuti = {QStringLiteral("stale"), !c.conferma, -1};
        openWindow(QStringLiteral("test.Scheda.execute"), c.argomenti);
        EXPECT_EQ(ricevuti.testo, c.testo);
        EXPECT_EQ(ricevuti.conferma, c.conferma);
        EXPECT_EQ(ricevuti.numero, c.numero);
    }
}

// A scripted answer of another type reads as the callers always read it
// (QVariant's conversion); an entry nobody registered answers "nothing
// chosen" with an empty value.
TEST_F(WindowEntryTest, AnAnswerOfAnotherTypeReadsAsBeforeAndNobodyAnswersNothing) {
    const WindowEntry<QString()> testo{QStringLiteral("test.Testo.get")};
    const WindowEntry<bool()> flag{QStringLiteral("test.Flag.get")};
    const WindowEntry<std::optional<CConferma>()> conferma{QStringLiteral("test.Conferma.get")};
    {
        RecordingLauncher launcher;
        launcher.results[testo.name()] = {true, 42};
        EXPECT_EQ(testo.open().value, QStringLiteral("42"));
        launcher.results[testo.name()] = {true, QVariantMap{{QStringLiteral("a"), 1}}};
        EXPECT_TRUE(testo.open().chosen);
        EXPECT_EQ(testo.open().value, QString());
        launcher.results[flag.name()] = {false, QStringLiteral("true")};
        EXPECT_FALSE(flag.open().chosen);
        EXPECT_TRUE(flag.open().value);
        launcher.results[conferma.name()] = {true, QStringLiteral("A-2024-1")};
        EXPECT_TRUE(conferma.open().chosen);
        EXPECT_EQ(conferma.open().value, std::nullopt);
        CConferma c;
        c.setTag(QStringLiteral("A-2024-1-0-3"));
        launcher.results[conferma.name()] = {true, QVariant::fromValue(c)};
        ASSERT_TRUE(conferma.open().value.has_value());
        EXPECT_EQ(conferma.open().value->getTag(), QStringLiteral("A-2024-1-0-3"));
    }
    // The production launcher, where none of them is registered.
    const Chosen<QString> nessuno = testo.open();
    EXPECT_FALSE(nessuno.chosen);
    EXPECT_EQ(nessuno.value, QString());
    EXPECT_FALSE(flag.open().chosen);
    EXPECT_FALSE(conferma.open().chosen);
    EXPECT_FALSE(Azione(QStringLiteral("test.Azione.none")).open(QStringLiteral("x")).chosen);
}

// An entry without an answer: an opener that gives nothing has chosen
// nothing; one may say it was done.
TEST_F(WindowEntryTest, AnEntryWithoutAnswerSaysOnlyWhetherItWasDone) {
    const Azione muta{QStringLiteral("test.Azione.muta")};
    const Azione fatta{QStringLiteral("test.Azione.fatta")};
    static QStringList dati;
    dati.clear();
    muta.registerOpener([](const QString& testo) { dati << testo; });
    fatta.registerOpener([](const QString& testo) {
        dati << testo;
        return Chosen<void>{!testo.isEmpty()};
    });
    EXPECT_FALSE(muta.open(QStringLiteral("uno")).chosen);
    EXPECT_TRUE(fatta.open(QStringLiteral("due")).chosen);
    EXPECT_FALSE(fatta.open(QString()).chosen);
    EXPECT_EQ(dati, (QStringList{QStringLiteral("uno"), QStringLiteral("due"), QString()}));
}

// The values of the program's entries travel in the forms the windows and
// their tests have always used.
TEST_F(WindowEntryTest, ReasonsAndModulesTravelInTheirListForms) {
    CCausale causale;
    causale.idCausale = QStringLiteral("7");
    causale.codiceCausale = QStringLiteral("A1");
    causale.descrizioneCausale = QStringLiteral("Assistenza");
    causale.flagYN = QStringLiteral("SI");
    causale.idReparto = QStringLiteral("3");
    causale.TipoContratto = QStringLiteral("C");
    const QVariantMap mappa{{QStringLiteral("idCausale"), QStringLiteral("7")},
                            {QStringLiteral("codiceCausale"), QStringLiteral("A1")},
                            {QStringLiteral("descrizioneCausale"), QStringLiteral("Assistenza")},
                            {QStringLiteral("flagYN"), QStringLiteral("SI")},
                            {QStringLiteral("idReparto"), QStringLiteral("3")},
                            {QStringLiteral("TipoContratto"), QStringLiteral("C")}};
    EXPECT_EQ(WindowValue<CCausale>::toVariant(causale), QVariant(mappa));
    const CCausale letta = WindowValue<CCausale>::fromVariant(
        QVariantMap{{QStringLiteral("codiceCausale"), QStringLiteral("B1")}, {QStringLiteral("flagYN"), 1}});
    EXPECT_EQ(letta.codiceCausale, QStringLiteral("B1"));
    EXPECT_EQ(letta.flagYN, QStringLiteral("1"));
    EXPECT_TRUE(letta.descrizioneCausale.isEmpty());

    using Moduli = WindowValue<std::optional<QVector<CDitta>>>;
    const QVector<CDitta> moduli{{QStringLiteral("CG"), QStringLiteral("Contabilità")},
                                 {QStringLiteral("CG"), QStringLiteral("Doppio")}};
    const QVariant lista = Moduli::toVariant(moduli);
    EXPECT_EQ(lista, QVariant(QVariantList{QStringList{QStringLiteral("CG"), QStringLiteral("Contabilità")},
                                           QStringList{QStringLiteral("CG"), QStringLiteral("Doppio")}}));
    const auto indietro = Moduli::fromVariant(lista);
    ASSERT_TRUE(indietro.has_value());
    ASSERT_EQ(indietro->size(), 2);
    EXPECT_EQ(indietro->at(1).nomeDitta, QStringLiteral("Doppio"));
    EXPECT_FALSE(Moduli::toVariant(std::nullopt).isValid());
    EXPECT_EQ(Moduli::fromVariant(QVariant()), std::nullopt);
    // An empty list is a list: no module ticked, not "none given".
    const auto vuota = Moduli::fromVariant(QVariantList());
    ASSERT_TRUE(vuota.has_value());
    EXPECT_TRUE(vuota->isEmpty());
}

} // namespace
