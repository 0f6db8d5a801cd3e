// The work-order panel's document buttons: annotations, documentation,
// attachments, the folder, prerequisites, shipping instructions, scanning.
#include "orders/ordersfixture.h"
#include "support/recordinglauncher.h"
#include "support/testfiles.h"
#include "workorders/documentilaterali.h"
#include "workorders/formscansione.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Title that expectMessages checks on every message box these tests expect.
const QString kVelmaro = QStringLiteral("VELMARO");
// Expected word for word as the program shows it; the annotation test expects it twice among its
// four refused calls.
const QString kNoAnnotation =
    QStringLiteral("ATTENZIONE: Per inserire le l'annotazione è necessario confermare l'ordine");
// Expected once, after the two kNoAnnotation messages, in the annotation test's refusals.
const QString kUnpublishedAnnotation =
    QStringLiteral("ATTENZIONE: Per inserire l'annotazione è necessario confermare l'ordine");
// Shown for a stored order whose folder has not been made; both attaching and scanning expect it
// only for stored().
const QString kNoAttachment =
    QStringLiteral("ATTENZIONE: Per aggiungere allegati è necessario confermare l'ordine");

// Order 12345 of project 2401, opened on 3 March 2008.
OrdinePannello stored() {
    // The stored order: project 2401, a key starting with L, and the opening date as DDMMYY.
    return {QStringLiteral("2401"), QStringLiteral("L12345"), QStringLiteral("030308")};
}
// The same order under an R key; every test refuses it like an unstored one.
OrdinePannello proposed() {
    return {QStringLiteral("2401"), QStringLiteral("R12345"), QStringLiteral("030308")};
}
// An order with no key yet.
OrdinePannello fresh() {
    return {QStringLiteral("2401"), QString(), QStringLiteral("030308")};
}
// A blank project with the stored order's key; attaching, browsing and scanning refuse it without
// a message.
OrdinePannello noProject() {
    return {QStringLiteral("  "), QStringLiteral("L12345"), QStringLiteral("030308")};
}

// The launcher records each window opened (entry name and arguments) and answers with the result
// queued for that entry; boxes, dialogs and shell record message boxes, file dialogs and folder
// openings.
class SideDocuments : public OrdersTest {
  protected:
    // The stored order's document folder; tests check that it is absent to prove that nothing was
    // written.
    QString folder() const { return path("doc/2008/12345"); }
    // Makes the stored order's folder, which turns "stored" into "stored and published" for every
    // check below.
    QString publish() { return makeOrderFolder(QStringLiteral("2008"), QStringLiteral("12345")); }
    RecordingLauncher launcher;
};

// Four calls but three messages: one of the refused orders is turned away silently, and no window
// opens and no folder is made for any of them.
TEST_F(SideDocuments, AnnotationsNeedAStoredPublishedOrder) {
    EXPECT_FALSE(openOrderAnnotations(noProject(), QString()));
    EXPECT_FALSE(openOrderAnnotations(fresh(), QString()));
    EXPECT_FALSE(openOrderAnnotations(proposed(), QString()));
    EXPECT_FALSE(openOrderAnnotations(stored(), QString()));
    expectMessages(boxes, {kNoAnnotation, kNoAnnotation, kUnpublishedAnnotation}, kVelmaro,
                   MsgIcon::Information);
    EXPECT_TRUE(launcher.opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

// Leaving the window without a new annotation leaves the note box as it is,
// with or without older annotations in the file: the order's save writes
// back what the box shows. A new annotation is what the box shows next.
TEST_F(SideDocuments, OnlyANewAnnotationChangesTheNoteBox) {
    publish();
    const QString nota = QStringLiteral("Ordinare per scaffale e ripiano.");
    const QString file = folder() + "/12345.annotazioni.txt";
    // With no result queued, the window reports no new annotation, so the returned optional is
    // empty and the note box is left alone.
    EXPECT_FALSE(openOrderAnnotations(stored(), nota).has_value());
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened[0].entry, QStringLiteral("frmAnnotazioneCondivisa.UpdateAnnotazione"));
    EXPECT_EQ(launcher.opened[0].arguments, QVariantList{file});
    // One annotation block in the file: dashes, a header between *** lines, then the text
    // "ultima".
    writeBytes(file, QByteArray(30, '-') + "\r\n***\r\nAutore    : x\r\n***\r\n\r\nultima\r\n\r\n" +
                         QByteArray(30, '-'));
    // Older annotations in the file still give no value while the window reports nothing added.
    EXPECT_FALSE(openOrderAnnotations(stored(), nota).has_value());

    // The window answers that it added one (here, the block written above).
    launcher.results.insert(QStringLiteral("frmAnnotazioneCondivisa.UpdateAnnotazione"), {true, {}});
    // The returned note comes from the file's block ("ultima"), not from the launcher's empty
    // second value.
    EXPECT_EQ(openOrderAnnotations(stored(), nota).value_or("<none>"), QStringLiteral("ultima"));
    // One window per call: the three calls above each opened it.
    EXPECT_EQ(launcher.opened.size(), 3);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Refused orders open no editor; only the two stored calls appear in launcher.entries().
TEST_F(SideDocuments, DocumentationIsEditedInMemoryOnly) {
    EXPECT_FALSE(editOrderDocumentation(fresh(), QStringLiteral("testo")));
    EXPECT_FALSE(editOrderDocumentation(proposed(), QStringLiteral("testo")));
    expectMessages(
        boxes,
        {QStringLiteral("ATTENZIONE: Per inserire la documentazione è necessario confermare l'ordine"),
         QStringLiteral("ATTENZIONE: Per inserire la documentazione è necessario confermare l'ordine")},
        kVelmaro, MsgIcon::Information);
    // No queued result means the editor was left unconfirmed, so nothing is returned.
    EXPECT_FALSE(editOrderDocumentation(stored(), QStringLiteral("testo")));
    launcher.results.insert(QStringLiteral("frmText.getText"), {true, QStringLiteral("nuovo testo")});
    // A confirmed editor returns its text, and the editor gets the current text as its one
    // argument.
    EXPECT_EQ(editOrderDocumentation(stored(), QStringLiteral("testo")), QStringLiteral("nuovo testo"));
    EXPECT_EQ(launcher.entries(), (QStringList{"frmText.getText", "frmText.getText"}));
    EXPECT_EQ(launcher.opened[1].arguments, QVariantList{QStringLiteral("testo")});
    // A stored, never published order: the editor opens, nothing is written.
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

// Only the stored but unpublished order gets a message; no file dialog opens for any of the four.
TEST_F(SideDocuments, AttachingNeedsAStoredPublishedOrder) {
    attachOrderDocument(noProject());
    attachOrderDocument(fresh());
    attachOrderDocument(proposed());
    EXPECT_TRUE(boxes.shown.isEmpty());
    attachOrderDocument(stored());
    expectMessages(boxes, {kNoAttachment}, kVelmaro, MsgIcon::Information);
    EXPECT_TRUE(dialogs.opened.isEmpty());
}

// The first dialog answer is empty (a cancelled choice) and copies nothing; the second is copied
// under its own name, spaces included.
TEST_F(SideDocuments, AttachingCopiesTheChosenFileUnderItsOwnName) {
    publish();
    writeBytes(path("tmp/Offerta Rossi.pdf"), "%PDF offerta");
    dialogs.answers << QString() << path("tmp/Offerta Rossi.pdf");
    attachOrderDocument(stored());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList());
    attachOrderDocument(stored());
    EXPECT_EQ(readAll(folder() + "/Offerta Rossi.pdf"), QByteArray("%PDF offerta"));
    ASSERT_EQ(dialogs.opened.size(), 2);
    const FileDialogRequest& asked = dialogs.opened[1];
    EXPECT_EQ(asked.title, QStringLiteral("Seleziona documento da allegare"));
    EXPECT_EQ(asked.filter, QStringLiteral("*"));
    // The dialog opens at the file system root, whatever the order folder.
    EXPECT_EQ(asked.initialFolder, QDir::rootPath());
    EXPECT_TRUE(asked.fileMustExist && asked.hideReadOnly && asked.noReadOnlyResult);
    EXPECT_TRUE(asked.fileName.isEmpty() && asked.defaultExtension.isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// A name already attached, in any letter case, is asked about; Yes replaces
// that file.
TEST_F(SideDocuments, AnAttachedNameIsReplacedOnlyWhenTheUserSaysSo) {
    // An existing "Preventivo.PDF" and a chosen "preventivo.pdf" differ only in letter case.
    publish();
    writeBytes(folder() + "/Preventivo.PDF", "vecchio");
    writeBytes(path("tmp/preventivo.pdf"), "nuovo");
    // The question names the chosen file in its own case.
    const QString question =
        QStringLiteral("Il documento preventivo.pdf risulta già allegato all'ordine selezionato.") + "\r\n" +
        QStringLiteral("Si vuole sovrascrivere il documento selezionato?");
    dialogs.answers << path("tmp/preventivo.pdf") << path("tmp/preventivo.pdf");
    // No keeps the old bytes; Yes writes the new ones, and the folder still holds one file under
    // the existing name.
    boxes.answers << MsgAnswer::No << MsgAnswer::Yes;
    attachOrderDocument(stored());
    EXPECT_EQ(readAll(folder() + "/Preventivo.PDF"), QByteArray("vecchio"));
    attachOrderDocument(stored());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"Preventivo.PDF"});
    EXPECT_EQ(readAll(folder() + "/Preventivo.PDF"), QByteArray("nuovo"));
    expectMessages(boxes, {question, question}, kVelmaro, MsgIcon::Exclamation);
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
}

// A directory named like the file makes the copy fail.
TEST_F(SideDocuments, AFailedCopyIsReported) {
    publish();
    // A folder of that name stands where the attachment should go.
    ASSERT_TRUE(QDir().mkpath(folder() + "/scheda.txt"));
    writeBytes(path("tmp/scheda.txt"), "scheda");
    dialogs.answers << path("tmp/scheda.txt");
    attachOrderDocument(stored());
    ASSERT_EQ(boxes.shown.size(), 1);
    // The message starts with this line and 75, then more text follows, as the next check
    // requires.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Errore trasferimento file.\r\n75 ")))
        << boxes.last().text.toStdString();
    EXPECT_GT(boxes.last().text.size(), QStringLiteral("Errore trasferimento file.\r\n75 ").size());
    EXPECT_EQ(boxes.last().title, kVelmaro);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
}

// Before publish() nothing opens; afterwards only the stored order opens its folder, once.
TEST_F(SideDocuments, BrowsingOpensAnExistingFolderOnly) {
    browseOrderAttachments(stored());
    publish();
    browseOrderAttachments(proposed());
    browseOrderAttachments(noProject());
    browseOrderAttachments(stored());
    EXPECT_EQ(shell.opened, QStringList{folder()});
    EXPECT_TRUE(boxes.shown.isEmpty());
    // A folder nothing can open is not passed over in silence.
    shell.openResult = false;
    browseOrderAttachments(stored());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Nessuna applicazione è associata al file ") + folder());
    EXPECT_EQ(boxes.last().title, kVelmaro);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
}

// A result marked false leaves both values as they were, even though the result carries other
// strings.
TEST_F(SideDocuments, PrerequisitesChangeOnlyWhenConfirmed) {
    QString prerequisiti = QStringLiteral("Versione 5.2");
    QString programmi = QStringLiteral("MAG010");
    launcher.results.insert(QStringLiteral("frmPrerequisitiLumo03.RichiediPrerequisiti"),
                            {false, QStringList{QStringLiteral("x"), QStringLiteral("y")}});
    editOrderPrerequisites(prerequisiti, programmi);
    EXPECT_EQ(prerequisiti, QStringLiteral("Versione 5.2"));
    EXPECT_EQ(programmi, QStringLiteral("MAG010"));
    EXPECT_EQ(launcher.opened[0].arguments,
              (QVariantList{QStringLiteral("Versione 5.2"), QStringLiteral("MAG010")}));
    // A confirmed result replaces both values in order: prerequisites first, programs second.
    launcher.results.insert(QStringLiteral("frmPrerequisitiLumo03.RichiediPrerequisiti"),
                            {true, QStringList{QStringLiteral("nessuno"), QStringLiteral("MAG020")}});
    editOrderPrerequisites(prerequisiti, programmi);
    EXPECT_EQ(prerequisiti, QStringLiteral("nessuno"));
    EXPECT_EQ(programmi, QStringLiteral("MAG020"));
}

// The contact is proposed trimmed: "  Dott. Neri  " arrives as "Dott. Neri".
TEST_F(SideDocuments, ShippingInstructionsProposeTheCustomerContact) {
    const QString entry = QStringLiteral("frmIstruzioniSpedizioneLumo03.RichiediIstruzioniSpedizione");
    // A new order left with Esci: the record stays empty.
    QString t, dc, chi, ds;
    editShippingInstructions(t, dc, chi, ds, QStringLiteral("  Dott. Neri  "));
    EXPECT_EQ(launcher.opened[0].arguments,
              (QVariantList{QString(), QString(), QStringLiteral("Dott. Neri"), QString()}));
    EXPECT_TRUE(t.isEmpty() && dc.isEmpty() && chi.isEmpty() && ds.isEmpty());
    // A set type left with Esci keeps the proposed contact.
    t = QStringLiteral("LIBERA");
    // With a type already set, leaving with Esci still stores the proposed contact in chi.
    editShippingInstructions(t, dc, chi, ds, QStringLiteral("Dott. Neri"));
    EXPECT_EQ(t, QStringLiteral("LIBERA"));
    EXPECT_EQ(chi, QStringLiteral("Dott. Neri"));
    // Confirmed values replace all four; a contact already set is not replaced.
    launcher.results.insert(entry, {true, QStringList{"CONCORDATA", "311024", "Mario Rossi", "041124"}});
    editShippingInstructions(t, dc, chi, ds, QStringLiteral("Altro"));
    // chi already holds "Dott. Neri", so that value, not "Altro", is passed as the third argument.
    EXPECT_EQ(launcher.opened[2].arguments.value(2), QStringLiteral("Dott. Neri"));
    EXPECT_EQ((QStringList{t, dc, chi, ds}), (QStringList{"CONCORDATA", "311024", "Mario Rossi", "041124"}));
}

// The scan needs home/Scanner.ini (here only a [MAIN] section) and gets three page files in tmp.
class ScanIntoOrder : public SideDocuments {
  protected:
    void SetUp() override {
        SideDocuments::SetUp();
        writeBytes(path("home/Scanner.ini"), "[MAIN]\r\n");
        for (int i = 1; i <= 3; ++i)
            writeBytes(path("tmp/pag_%1.jpg").arg(i), "page " + QByteArray::number(i));
    }
    QString page(int i) const { return path("tmp/pag_%1.jpg").arg(i); }
    // Queues the pages that the scan window returns as confirmed.
    void scanned(const QStringList& pages) {
        launcher.results.insert(QStringLiteral("FormScansione.EseguiScansione"), {true, pages});
    }
};

// Scanning is refused like attaching; once published, a missing Scanner.ini still stops the scan
// window from opening.
TEST_F(ScanIntoOrder, NeedsAStoredPublishedOrderAndScannerSettings) {
    scanIntoOrder(fresh());
    scanIntoOrder(proposed());
    scanIntoOrder(noProject());
    EXPECT_TRUE(boxes.shown.isEmpty());
    scanIntoOrder(stored());
    expectMessages(boxes, {kNoAttachment}, kVelmaro, MsgIcon::Information);
    EXPECT_TRUE(launcher.opened.isEmpty());
    publish();
    QFile::remove(path("home/Scanner.ini"));
    scanIntoOrder(stored());
    EXPECT_TRUE(launcher.opened.isEmpty());
}

// The first scan has no queued result and the second returns no pages; both open the scan window,
// but neither opens the save dialog.
TEST_F(ScanIntoOrder, NoPagesNoSaveDialog) {
    publish();
    scanIntoOrder(stored());
    scanned({});
    scanIntoOrder(stored());
    ASSERT_EQ(launcher.entries(),
              (QStringList{"FormScansione.EseguiScansione", "FormScansione.EseguiScansione"}));
    // The dialog gets the settings made for a scan: JPEG pages.
    const auto settings = launcher.opened[0].arguments.value(0).value<std::shared_ptr<ScanSettings>>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->ResultFormat, QStringLiteral("JPEG"));
    EXPECT_FALSE(settings->AutoEnable);
    EXPECT_TRUE(dialogs.saved.isEmpty());
}

TEST_F(ScanIntoOrder, OnePageGoesUnderTheChosenName) {
    publish();
    scanned({page(1)});
    // The first save answer is empty and writes nothing; the second names scandoc.jpg.
    dialogs.answers << QString() << folder() + "/scandoc.jpg";
    scanIntoOrder(stored());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList());
    scanIntoOrder(stored());
    EXPECT_EQ(readAll(folder() + "/scandoc.jpg"), QByteArray("page 1"));
    const FileDialogRequest& asked = dialogs.saved[0];
    EXPECT_EQ(asked.title, QStringLiteral("Salva documento"));
    EXPECT_EQ(asked.filter, QStringLiteral("*.jpg"));
    EXPECT_EQ(asked.defaultExtension, QStringLiteral("jpg"));
    EXPECT_EQ(asked.fileName, folder() + "/scandoc.jpg");
    EXPECT_TRUE(asked.promptOverwrite && asked.hideReadOnly && asked.keepCurrentFolder &&
                asked.noReadOnlyResult);
    // The pages stay in the temporary folder.
    EXPECT_TRUE(QFileInfo::exists(page(1)));
}

// With several pages, each is named after the stem with a two-digit number: scandoc.jpg gives
// scandoc01.jpg to scandoc03.jpg, and the older scandoc02.jpg is overwritten.
TEST_F(ScanIntoOrder, SeveralPagesAreNumberedAfterTheStem) {
    publish();
    writeBytes(folder() + "/scandoc02.jpg", "older");
    scanned({page(1), page(2), page(3)});
    dialogs.answers << folder() + "/scandoc.jpg" << path("tmp/altro.jpeg");
    scanIntoOrder(stored());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files),
              (QStringList{"scandoc01.jpg", "scandoc02.jpg", "scandoc03.jpg"}));
    EXPECT_EQ(readAll(folder() + "/scandoc02.jpg"), QByteArray("page 2"));
    // The last four characters go whatever the extension.
    scanIntoOrder(stored());
    // "altro.jpeg" loses its last four characters, leaving "altro.", so the pages become
    // altro.01.jpg to altro.03.jpg in the chosen folder.
    EXPECT_EQ(readAll(path("tmp/altro.01.jpg")), QByteArray("page 1"));
    EXPECT_TRUE(QFileInfo::exists(path("tmp/altro.03.jpg")));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// A page that cannot be copied does not stop the others; the failure is
// told once at the end.
TEST_F(ScanIntoOrder, AFailedCopyIsToldOnceAfterTheOthers) {
    publish();
    // Directories occupy the names for pages 1 and 2, so only page 3 can be copied.
    ASSERT_TRUE(QDir().mkpath(folder() + "/scandoc01.jpg"));
    ASSERT_TRUE(QDir().mkpath(folder() + "/scandoc02.jpg"));
    scanned({page(1), page(2), page(3)});
    dialogs.answers << folder() + "/scandoc.jpg";
    scanIntoOrder(stored());
    EXPECT_EQ(readAll(folder() + "/scandoc03.jpg"), QByteArray("page 3"));
    // Both failed copies lead to a single message, shown after page 3 has been copied.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Errore trasferimento file.\r\n75 ")));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
}

} // namespace
