/*
 * Shows the three stored long texts of one technical-assistance request in a modal window and lets
 * no edit reach them. The constructor stacks three captioned panes, adds an Esci column and a
 * shift bar, and sends every key event of the three boxes through eventFilter. execute loads the
 * request through mostraDescrizioniLumoXL before the window opens, then blocks in exec until it
 * closes. A failed read is told through riempiOMostra and leaves the boxes empty.
 */
#include "workspace/frmdescrasstecnicaattivita.h"

#include "common/step.h"
#include "db/recordqueries.h"
#include "lists/riempimento.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <functional>

frmDescrAssTecnicaAttivita::frmDescrAssTecnicaAttivita(QWidget* parent)
    : DialogFrame(QStringLiteral("frmDescrAssTecnicaAttivita"), QStringLiteral("DESCRIZIONE LUMOXL"),
                  {11610, 8040}, parent) {
    // The three panes stack down the window at tops of 120, 1080 and 1800 twips, all 10575 twips
    // wide, so they share one left edge for the shift bar.
    picDescrizioneLumoXL =
        makePane(QStringLiteral("picDescrizioneLumoXL"), this, twipsRect(0, 120, 10575, 975));
    lblDescrizioneLumoXL =
        makeLabel(QStringLiteral("lblDescrizioneLumoXL(0)"), QStringLiteral("Descrizione Richesta"),
                  picDescrizioneLumoXL, 120, 120, titleLabelFont());
    txtDescrizioneLumoXL = makeMultiLineBox(QStringLiteral("txtDescrizioneLumoXL"), picDescrizioneLumoXL,
                                            twipsRect(1440, 120, 8895, 855));

    picDescrizioneProdotto =
        makePane(QStringLiteral("picDescrizioneProdotto"), this, twipsRect(0, 1080, 10575, 615));
    makeLabel(QStringLiteral("lblDescrizioneProdotto"), QStringLiteral("Descrizione Hardware"),
              picDescrizioneProdotto, 120, 120, titleLabelFont());
    txtDescrizioneProdotto = makeTextBox(QStringLiteral("txtDescrizioneProdotto"), picDescrizioneProdotto,
                                         twipsRect(1440, 120, 8895, 375));

    picAnnotazioni = makePane(QStringLiteral("picAnnotazioni"), this, twipsRect(0, 1800, 10575, 6135));
    lblNoteLumoXL = makeLabel(QStringLiteral("lblNoteLumoXL"), QStringLiteral("Annotazioni Interne"),
                              picAnnotazioni, 120, 120, titleLabelFont());
    txtNoteLumoXL =
        makeMultiLineBox(QStringLiteral("txtNoteLumoXL"), picAnnotazioni, twipsRect(1440, 120, 8895, 5895));

    // Captions too wide for the strip before the boxes wrap onto two lines.
    for (QLabel* caption : picDescrizioneLumoXL->findChildren<QLabel*>() +
                               picDescrizioneProdotto->findChildren<QLabel*>() +
                               picAnnotazioni->findChildren<QLabel*>()) {
        // Every caption gets the same place, whatever makeLabel gave it: from 60 to 60 + 1320 =
        // 1380 twips across, so it ends before the boxes, which start at 1440.
        caption->setWordWrap(true);
        caption->setGeometry(twipsRect(60, 120, 1320, 480));
    }

    // The button column starts at 10680, just right of the panes, which end at 10575.
    picBottons = makeButtonColumn(twipsRect(10680, 120, 975, 7815));
    imgEsci = addCommand(QStringLiteral("imgEsci"), 240, 120, commandIcon(QStyle::SP_DialogCloseButton));
    lblBtnEsci = addCommandLabel(QStringLiteral("lblBtnEsci"), QStringLiteral("Esci"), 300, 570);

    // The texts and the command move by a third of the description's width.
    makeShiftBar(8040, 11535);
    // The shift is a third of the first pane's width, rounded: a pane 705 pixels wide moves the
    // panes by qRound(235.0) = 235.
    setShiftedPanes({picDescrizioneLumoXL, picDescrizioneProdotto, picAnnotazioni},
                    qRound(picDescrizioneLumoXL->width() / 3.0));

    // Read only: no key reaches the boxes; the texts can still be selected
    // with the mouse and scrolled.
    txtDescrizioneLumoXL->setReadOnly(true);
    txtDescrizioneProdotto->setReadOnly(true);
    txtNoteLumoXL->setReadOnly(true);
    // setReadOnly alone is backed here by the filter, which sees the events of each box before the
    // box does.
    for (QWidget* box : {static_cast<QWidget*>(txtDescrizioneLumoXL),
                         static_cast<QWidget*>(txtDescrizioneProdotto), static_cast<QWidget*>(txtNoteLumoXL)})
        box->installEventFilter(this);

    connect(imgEsci, &CommandImage::clicked, this, [this] { closeWith(Accepted); });
    closeButtonClicks(imgEsci);
}

bool frmDescrAssTecnicaAttivita::eventFilter(QObject* watched, QEvent* event) {
    // Returning true stops the event. Every key press, release and shortcut override except Escape
    // stops here; the cast is sound because all three of these event types are QKeyEvent.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
        event->type() == QEvent::ShortcutOverride)
        // Escape goes on to the window, which it leaves as "Esci" does.
        return static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape;
    // Any other event, such as the mouse events that select and scroll, goes on through the base
    // filter.
    return DialogFrame::eventFilter(watched, event);
}

// The texts are loaded before exec, since exec does not return until the window is closed.
void frmDescrAssTecnicaAttivita::execute(qint32 idProgetto, qint32 idLumoXL) {
    mostraDescrizioniLumoXL(idProgetto, idLumoXL);
    showShiftBarOn800x600();
    exec();
}

void frmDescrAssTecnicaAttivita::mostraDescrizioniLumoXL(qint32 idProgetto, qint32 idLumoXL) {
    // A negative number returns before the boxes are cleared, so they keep whatever an earlier
    // opening showed.
    if (idProgetto < 0 || idLumoXL < 0)
        return;
    // Clearing first means a missing row or a failed read shows empty boxes rather than another
    // request's texts.
    txtDescrizioneLumoXL->clear();
    txtDescrizioneProdotto->clear();
    txtNoteLumoXL->clear();
    // A request that cannot be read leaves the boxes empty and says so; the
    // window still opens.
    riempiOMostra(QStringLiteral("la richiesta ") + QString::number(idLumoXL), [&] {
        RecordSet rs = selectLumoXL(idProgetto, idLumoXL, true);
        // No row: the boxes stay empty and nothing is told from here.
        if (rs.recordCount() == 0)
            return;
        rs.moveFirst();
        // A value that cannot be moved into its box leaves it empty.
        const auto mostra = [&](const char* column, const std::function<void(const QString&)>& set) {
            step([&] {
                const Field f = rs.field(QString::fromLatin1(column));
                if (!f.isNull())
                    set(f.toString());
            });
        };
        mostra("descrizione", [this](const QString& t) { txtDescrizioneLumoXL->setPlainText(t); });
        mostra("descrizioneProdotto", [this](const QString& t) { txtDescrizioneProdotto->setText(t); });
        mostra("note", [this](const QString& t) { txtNoteLumoXL->setPlainText(t); });
        rs.close();
    });
}
