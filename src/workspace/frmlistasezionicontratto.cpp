/*
 * Lists the assistance sections of a customer's contracts, either to look at or to choose one
 * reason. carica fills the list and m_causali, the reasons keyed by each row's tag, and titles the
 * window with the customer. visualizza hides Conferma and sets m_readOnly so a double click does
 * nothing; seleziona shows Conferma, and Conferma or a double click puts the chosen reason in
 * m_scelta, which seleziona returns once the window closes.
 */
#include "workspace/frmlistasezionicontratto.h"

#include "common/errorlog.h"
#include "common/letture.h"
#include "lists/contracts.h"
#include "lists/listview.h"

#include <QStyle>
#include <QTreeWidget>

frmListaSezioniContratto::frmListaSezioniContratto(QWidget* parent)
    : DialogFrame(QStringLiteral("frmListaSezioniContratto"), QStringLiteral("SEZIONI CONTRATTI DITTA"),
                  {11895, 3825}, parent),
      m_designCaption(QStringLiteral("SEZIONI CONTRATTI DITTA")) {
    picSearchProjects = makePane(QStringLiteral("picSearchProjects"), this, twipsRect(0, 120, 10815, 3615));
    lstSezioniContratti = makeListView(QStringLiteral("lstSezioniContratti"), picSearchProjects,
                                       twipsRect(120, 120, 10575, 3375));
    lstSezioniContratti->setIndentation(0);
    picBottons = makeButtonColumn(twipsRect(10920, 120, 975, 3615));
    addEsciConferma(imgEsci, lblBtnEsci, imgConferma, lblBtnConferma);

    connect(imgConferma, &CommandImage::clicked, this, [this] { imgConferma_Click(); });
    connect(imgEsci, &CommandImage::clicked, this, [this] { imgEsci_Click(); });
    closeButtonClicks(imgEsci);
    connect(lstSezioniContratti, &QTreeWidget::itemDoubleClicked, this,
            [this] { lstSezioniContratti_DblClick(); });
}

bool frmListaSezioniContratto::carica(const QString& parDitta, const QString& parData,
                                      bool ordinaPerContratto) {
    // Emptied before each fill, so a row can never be looked up among an earlier customer's
    // reasons.
    m_causali = KeyedList<CCausale>();
    setWindowTitle(parDitta + QLatin1Char(' ') + m_designCaption);
    try {
        loadCausaliAssistenza(lstSezioniContratti, parDitta, ordinaPerContratto, m_causali, parData);
    } catch (const VelmaroError& e) {
        // Some sections read and others not would pass for the whole
        // situation: the fill left the list empty.
        mostraLetturaFallita(QStringLiteral("i contratti della ditta ") + parDitta.trimmed(), e);
        return false;
    }
    return true;
}

void frmListaSezioniContratto::visualizza(const QString& parDitta, const QString& parData) {
    m_readOnly = true;
    // The window opens even when the read failed, with the empty list; the result of carica is not
    // looked at here.
    carica(parDitta, parData, true);
    imgConferma->hide();
    lblBtnConferma->hide();
    exec();
}

std::optional<CCausale> frmListaSezioniContratto::seleziona(const QString& parDitta, const QString& parData) {
    m_readOnly = false;
    m_scelta.reset();
    // Nothing to choose from a situation that could not be read.
    if (!carica(parDitta, parData, false))
        return std::nullopt;
    imgConferma->show();
    lblBtnConferma->show();
    exec();
    return m_scelta;
}

void frmListaSezioniContratto::imgConferma_Click() {
    try {
        // A row's tag is its key in m_causali; with no row selected m_scelta stays empty and the
        // window still closes as accepted, so seleziona returns nothing.
        if (QTreeWidgetItem* row = selectedListRow(lstSezioniContratti))
            m_scelta = m_causali.item(listRowTag(row));
    } catch (...) {
        // A reason that cannot be read leaves the window open with nothing chosen.
        logErrore();
        m_scelta.reset();
        return;
    }
    closeWith(Accepted);
}

void frmListaSezioniContratto::imgEsci_Click() {
    m_scelta.reset();
    closeWith(Rejected);
}

void frmListaSezioniContratto::lstSezioniContratti_DblClick() {
    // In read-only mode a double click chooses nothing and leaves the window open.
    if (m_readOnly)
        return;
    imgConferma_Click();
}
