/*
 * Tests for the plain value records, none of which touch a database or a window. They cover
 * CConferma's dash-joined key and its padded display texts, with setTag parsing a tag back into
 * fields. They also cover CCausale's parse of a display line, the empty defaults of CDatiContratto
 * and CTipoTariffa, and the keyed, ordered Configs collection. Each test builds records through
 * small helpers, calls one group of methods and compares the strings produced, so the literals
 * here are the behaviour a change to the record classes must keep.
 */
#include "common/error.h"
#include "common/valuerecords.h"

#include <gtest/gtest.h>

namespace {

// Sets only the five key parts, so a test states the key it checks in one call; every other field
// keeps what a default-constructed CConferma holds.
CConferma conferma(const QString& serie, const QString& anno, const QString& numero, const QString& dettaglio,
                   const QString& riga) {
    CConferma c;
    c.serie = serie;
    c.anno = anno;
    c.Numero = numero;
    c.dettaglio = dettaglio;
    c.riga = riga;
    return c;
}

// The tag joins all five parts with dashes, and the header id drops the trailing riga. The display
// is serie, the number dot-padded to five places, then "/riga" and the year, so "123" becomes
// "..123".
TEST(CConferma, TagHeaderAndDisplays) {
    const CConferma c = conferma("A", "09", "123", "1", "2");
    EXPECT_EQ(c.getTag(), "A-09-123-1-2");
    EXPECT_EQ(c.getIdTestata(), "A-09-123-1");
    EXPECT_EQ(c.getDisplay(), "A..123/2 09");
    EXPECT_EQ(c.getDisplayTestata(), "A..123 09");
}

// Serie decides emptiness here: a record with no key gives empty texts even with date and
// description set. Serie "A" alone still yields a tag with four dashes, while riga alone gives no
// header id.
TEST(CConferma, EmptyKeyGivesEmptyTextsWhateverElseIsSet) {
    CConferma c;
    c.Data = "01/01/2024";
    c.Descrizione = "riga";
    EXPECT_EQ(c.getTag(), "");
    EXPECT_EQ(c.getIdTestata(), "");
    EXPECT_EQ(c.getDisplay(), "");
    EXPECT_EQ(c.getDisplayTestata(), "");
    EXPECT_EQ(conferma("A", "", "", "", "").getTag(), "A----");
    EXPECT_EQ(conferma("", "", "", "", "5").getIdTestata(), "");
}

// Traced from the table: non-digits are dropped from the number, so "00123" gives "..123", "12x"
// and " 1 2" give "...12", and empty gives "....0". Padding never cuts, so "123456" stays whole. A
// one-digit year becomes "09", and "2009" or "AB" pass unchanged. Riga loses leading zeros and
// letters, and empty riga shows 0.
TEST(CConferma, NumberPaddingAndYearMask) {
    const struct {
        const char* numero;
        const char* anno;
        const char* riga;
        const char* display;
    } cases[] = {
        {"7", "09", "1", "A....7/1 09"},       {"12345", "09", "1", "A12345/1 09"},
        {"123456", "09", "1", "A123456/1 09"}, {"", "09", "1", "A....0/1 09"},
        {"00123", "9", "002", "A..123/2 09"},  {"123", "2009", "1", "A..123/1 2009"},
        {"12x", "AB", "3z", "A...12/3 AB"},    {" 1 2", "09", "", "A...12/0 09"},
    };
    // The streamed number and year name the failing row, since the loop otherwise reports only the
    // expression.
    for (const auto& c : cases)
        EXPECT_EQ(conferma("A", c.anno, c.numero, "1", c.riga).getDisplay(), QString::fromUtf8(c.display))
            << c.numero << " " << c.anno;
    // The header display applies the same padding and year mask, without the "/riga" part.
    EXPECT_EQ(conferma("A", "9", "7", "1", "1").getDisplayTestata(), "A....7 09");
}

// setTag assigns dash-separated pieces by position: serie, anno, Numero, dettaglio, riga, then
// Data, articolo, Descrizione, quantita, prezzo. A shorter tag leaves later fields untouched, so a
// preset riga survives. Pieces past the tenth are ignored, so Tipologia and saldo keep their
// values.
TEST(CConferma, SetTagFillsOnlyThePartsGiven) {
    CConferma fresh;
    fresh.setTag("A-09-123");
    EXPECT_EQ(fresh.serie, "A");
    EXPECT_EQ(fresh.anno, "09");
    EXPECT_EQ(fresh.Numero, "123");
    EXPECT_EQ(fresh.dettaglio, "");
    EXPECT_EQ(fresh.riga, "");

    CConferma withRow;
    withRow.riga = "4";
    withRow.setTag("A-09-123");
    EXPECT_EQ(withRow.riga, "4");

    CConferma many;
    many.Tipologia = "T";
    many.saldo = "S";
    many.setTag("s-a-n-d-r-data-art-descr-q-p-x-y");
    EXPECT_EQ(many.serie, "s");
    EXPECT_EQ(many.Data, "data");
    EXPECT_EQ(many.articolo, "art");
    EXPECT_EQ(many.Descrizione, "descr");
    EXPECT_EQ(many.quantita, "q");
    EXPECT_EQ(many.prezzo, "p");
    EXPECT_EQ(many.Tipologia, "T");
    EXPECT_EQ(many.saldo, "S");

    // A tag made by getTag parses back to the same tag and leaves Data empty, because five pieces
    // reach only the key fields.
    CConferma round;
    round.setTag(conferma("B", "24", "77", "2", "3").getTag());
    EXPECT_EQ(round.getTag(), "B-24-77-2-3");
    EXPECT_EQ(round.Data, "");
}

// The first two characters become codiceCausale, and the text before " (" becomes
// descrizioneCausale, keeping its leading space. flagYN is "SI" only when the first bracket holds
// "Con Contratto".
TEST(CCausale, ParseDisplayTexts) {
    CCausale a;
    a.parse("A1 Assistenza Operativa Server (Con Contratto)");
    EXPECT_EQ(a.codiceCausale, "A1");
    EXPECT_EQ(a.descrizioneCausale, " Assistenza Operativa Server");
    EXPECT_EQ(a.flagYN, "SI");
    EXPECT_EQ(a.idReparto, "5");

    CCausale b;
    b.parse("B2 Assistenza Periferiche (Senza Contratto)");
    EXPECT_EQ(b.flagYN, "NO");
    EXPECT_EQ(b.idReparto, "1");

    // With no bracket and an unlisted code, description and idReparto keep their old values, yet
    // flagYN is still reset to "NO"; idCausale and TipoContratto are not touched.
    CCausale x;
    x.descrizioneCausale = "old";
    x.idReparto = "9";
    x.idCausale = "id";
    x.TipoContratto = "tc";
    x.parse("X9 Altro");
    EXPECT_EQ(x.codiceCausale, "X9");
    EXPECT_EQ(x.descrizioneCausale, "old");
    EXPECT_EQ(x.idReparto, "9");
    EXPECT_EQ(x.flagYN, "NO");
    EXPECT_EQ(x.idCausale, "id");
    EXPECT_EQ(x.TipoContratto, "tc");

    // The first bracket here is "(sede)", so the flag is "NO". The department still comes from the
    // code alone.
    CCausale nested;
    nested.parse("C1 Rete (sede) (Con Contratto)");
    EXPECT_EQ(nested.descrizioneCausale, " Rete");
    EXPECT_EQ(nested.flagYN, "NO");
    EXPECT_EQ(nested.idReparto, "6");

    // Each listed code maps to a fixed idReparto whatever the description.
    const struct {
        const char* code;
        const char* reparto;
    } reparti[] = {{"A1", "5"}, {"A2", "4"}, {"B1", "3"}, {"B2", "1"}, {"C1", "6"}};
    for (const auto& r : reparti) {
        CCausale c;
        c.parse(QString::fromLatin1(r.code) + " x (Con Contratto)");
        EXPECT_EQ(c.idReparto, QString::fromLatin1(r.reparto)) << r.code;
        EXPECT_EQ(c.flagYN, "SI");
    }
}

// Default-constructed records report zero and empty strings, and setters store values as given, a
// negative SezioneC1 included.
TEST(PlainRecords, StartEmptyAndKeepWhatIsSet) {
    CDatiContratto d;
    EXPECT_EQ(d.SezioneC1(), 0);
    EXPECT_EQ(d.DataContratto(), "");
    EXPECT_EQ(d.Numero(), "");
    EXPECT_EQ(d.Sezione(), "");
    EXPECT_EQ(d.Marca(), "");
    EXPECT_EQ(d.Tipo(), "");
    EXPECT_EQ(d.TipoContratto(), "");
    d.setSezioneC1(-1);
    d.setMarca("HP");
    EXPECT_EQ(d.SezioneC1(), -1);
    EXPECT_EQ(d.Marca(), "HP");

    CTipoTariffa t;
    EXPECT_EQ(t.Codice(), "");
    EXPECT_EQ(t.Costo(), 0.0);
    t.setCosto(45.5);
    EXPECT_EQ(t.Costo(), 45.5);
}

Config config(const QString& code) {
    Config c;
    c.setCode(code);
    return c;
}

// Lists codes in the collection's iteration order, which the order assertions rely on.
QStringList codes(Configs& list) {
    QStringList out;
    for (Config& c : list)
        out << c.code();
    return out;
}

// Add takes an item, an optional key, a before position and an after key. "b" placed before
// position 2 lands second, and "d" placed after the item keyed "kb" follows it, giving a, b, d, c.
// Indexes start at 1 and keys match regardless of case. A duplicate key, an index past Count or an
// unknown key throws VelmaroError.
TEST(Configs, AddItemRemoveInOrder) {
    Configs list;
    list.Add(config("a"), "KA");
    list.Add(config("c"));
    list.Add(config("b"), "KB", QVariant(2));
    list.Add(config("d"), QString(), QVariant(), QVariant("kb"));
    EXPECT_EQ(codes(list), QStringList({"a", "b", "d", "c"}));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Item(1).code(), "a");
    EXPECT_EQ(list.Item("kA").code(), "a");
    EXPECT_THROW(list.Add(config("x"), "ka"), VelmaroError);
    EXPECT_THROW(list.Item(5), VelmaroError);
    EXPECT_THROW(list.Item("none"), VelmaroError);
    // Removing "KB" leaves a, d, c, and index 1 is then "a", so d and c remain.
    list.Remove("KB");
    list.Remove(1);
    EXPECT_EQ(codes(list), QStringList({"d", "c"}));
    // A setter called on what Item returns changes the stored Config, as the next lookup shows.
    list.Item(2).setHostIP("10.0.0.1");
    EXPECT_EQ(list.Item(2).HostIP(), "10.0.0.1");
}

} // namespace
