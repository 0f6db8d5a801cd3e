#pragma once

#include "common/registrazionisospese.h"
#include "common/session.h"
#include "db/masterlists.h"
#include "db/recordqueries.h"
#include "forms/commandimage.h"
#include "forms/fieldwidgets.h"
#include "forms/frmcommon.h"
#include "lists/lookups.h"
#include "support/demowindowtest.h"
#include "support/keyinput.h"
#include "support/recordinglauncher.h"
#include "support/testdatabase.h"
#include "workspace/lumoxlpanel.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>
#include <ostream>

// The request panel alone on a bare frame, on the demo company
// (DemoWindowTest), the simulator knowing the demo's requests (502 no longer
// changeable), and recorded windows.
//
// The frame's workspace is a stand-in: choosing a project loads it as the
// workspace's project list does for this panel (panel cleared and enabled,
// the project's tariffs in the list).
class LumoXLTest : public DemoWindowTest {
  protected:
    void SetUp() override {
        DemoWindowTest::SetUp();
        registrazioniSospese().svuota();
        sim.updateState([](QJsonObject& s) {
            s.insert("lumoxl",
                     QJsonObject{{"501", QJsonObject{}}, {"502", QJsonObject{}}, {"503", QJsonObject{}}});
            s.insert("fatturazioneLumoXL", QJsonObject{{"502", QJsonObject{{"modificabile", "N"}}}});
        });
        frame.setObjectName(QStringLiteral("picCampi(3)"));
        frame.resize(twips(12735), twips(6840));
        panel =
            std::make_unique<LumoXLPanel>(&frame, LumoXLWorkspace{[this] { return progetto; },
                                                                  [this] { return !progetto.isEmpty(); },
                                                                  [this](qint32 id) { scegliProgetto(id); },
                                                                  {}});
        panel->caricaElenchi();
    }

    void TearDown() override {
        panel.reset();
        registrazioniSospese().svuota();
        DemoWindowTest::TearDown();
    }

    // Loads the project as the workspace's project list does for the panel.
    void scegliProgetto(qint32 id) {
        scelti << id;
        progetto.clear();
        if (selectProgetto(id).recordCount() == 1)
            progetto = QString::number(id);
        panel->clearDisplayLumoXL();
        if (progetto.isEmpty()) {
            panel->disableLumoXL();
            return;
        }
        panel->enableLumoXL();
        loadComboTipiTariffa(panel->cmbTipoTariffa, getTipologiaProgetto(progetto));
    }

    // A request as the finder shows it.
    void mostra(const QString& numero) {
        panel->txtIdManualeLumoXL->setText(numero);
        panel->executeCercaLumoXL();
    }

    // Selects the first entry beginning with the text; its index.
    static int scegli(QComboBox* combo, const QString& inizio) {
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemText(i).startsWith(inizio)) {
                combo->setCurrentIndex(i);
                return i;
            }
        }
        ADD_FAILURE() << "no entry " << inizio.toStdString();
        return -1;
    }

    // A new request of project 2403 that passes every check: reason A2
    // without contract, tariff H with an agreed cost of 45.5.
    void compilaNuova() {
        scegliProgetto(2403);
        panel->executeNuovoLumoXL();
        compilaCampi();
    }
    // The fields of that request, on the panel as it stands.
    void compilaCampi() {
        scegli(panel->cmbRichiedenti, QStringLiteral("Mario"));
        scegli(panel->cmbTecnici, QStringLiteral("Niccol"));
        panel->txtClienteRichiedente->setText(QStringLiteral("Sig. Bruno Galli"));
        panel->txtRifChiamataCliente->setText(QStringLiteral("TK-0999"));
        panel->txtCausaleSezioneContratto->setText(
            QStringLiteral("A2 Assistenza Hardware Server (Senza Contratto)"));
        panel->txtDescrizioneLumoXL->setPlainText(QStringLiteral("Disco guasto"));
        panel->txtDescrizioneProdotto->setText(QStringLiteral("Dell PowerEdge T150"));
        panel->txtNoteLumoXL->setPlainText(QStringLiteral("Chiamare prima delle 9"));
        panel->txtDataAssegnataLumoXL->setText(QStringLiteral("151226"));
        scegli(panel->cmbFasciaAssegnataLumoXL, QStringLiteral("Mattino"));
        scegli(panel->cmbTipoTariffa, QStringLiteral("H"));
        panel->txtImportoAlternativo->setText(QStringLiteral("45.5"));
    }

    // One column of the request's row.
    static QString colonna(const QString& column, int idLumoXL) {
        return value(QStringLiteral("SELECT %1 FROM lumoxl WHERE idLumoXL=%2").arg(column).arg(idLumoXL));
    }

    RecordingLauncher launcher;
    QFrame frame;
    std::unique_ptr<LumoXLPanel> panel;
    QString progetto;
    QList<qint32> scelti;
};
