#pragma once

#include "forms/commandimage.h"

#include <QFrame>
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>

class QLabel;

// The main window: its load step builds the session, its commands open the
// other windows, leaving it ends the session.
//
// Controls carry their member names as object names; the entries of the
// visible command panel are "imgCommand(0)" ... "imgCommand(3)" and
// "lblCommand(0)" ... "lblCommand(3)".
class frmMain : public QWidget {
    Q_OBJECT
  public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The connection string start-up opens the data source with.
    static const QString kConnectionString;
    // The design caption, before start-up adds version and workstation.
    static const QString kDesignCaption;

    // Builds the session. True when it is complete and the window may be
    // shown; false when start-up has refused (after showing why) and the
    // program is to end.
    bool Form_Load();
    // Ends the session: closes the connection, releases the master lists,
    // writes the closing log line. Runs once, whatever closes the window.
    void Form_QueryUnload();

    // The commands.
    void imgCommand_Click(int index);
    void lblCommand_Click(int index);
    void imgEsci_Click();
    // The entries: each logs its line and opens its window through the
    // window launcher.
    void executeAttivita();
    void executeMandatoTecnico();
    void executeMandatoAttivita();
    void executeMandatoProgrammazione();
    void executeReportBrio();
    void executeOfferte();
    void executeDefinizionePriorita();
    // The batch refresh of confirmation values, run when the command line
    // holds "-VALCONF"; it then ends the program. Nothing in the window calls it.
    void executeAggiornaValoriConferme();
    // Logs a request to load the programmers' orders when the right button
    // (2) goes down with Shift+Ctrl+Alt (7), as a mouse event gives them;
    // nothing otherwise. No control is bound to it.
    void logRichiestaCaricoOdl(int button, int shift, double x, double y);

    // Visible command panel.
    QFrame* picNewLinks = nullptr;
    QVector<CommandLabel*> imgCommand;
    QVector<CommandLabel*> lblCommand;
    // Exit panel.
    QFrame* picBottons = nullptr;
    CommandLabel* imgEsci = nullptr;
    QLabel* lblBtnEsci = nullptr;
    // Full command panel, kept out of view.
    QFrame* picLinks = nullptr;
    CommandLabel* imgAttivitaLumoXL = nullptr;
    CommandLabel* lblAttivitaLumoXL = nullptr;
    CommandLabel* imgMandatoTecnico = nullptr;
    CommandLabel* lblMandatoTecnico = nullptr;
    CommandLabel* imgMandatoAttivita = nullptr;
    CommandLabel* lblMandatoAttivita = nullptr;
    CommandLabel* imgMandatoProgrammazione = nullptr;
    CommandLabel* lblMandatoProgrammazione = nullptr;
    CommandLabel* imgReport = nullptr;
    CommandLabel* lblReport = nullptr;
    CommandLabel* imgOfferte = nullptr;
    CommandLabel* lblOfferte = nullptr;
    CommandLabel* imgDefinizionePriorita = nullptr;
    CommandLabel* lblDefinizionePriorita = nullptr;

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildPanels();
    // Gives the command images their pictures; run when the window is first polished.
    void showImages();
    void dispatchCommand(int index);
    void openEntry(const QString& logText, const std::function<void()>& open);
    bool m_unloaded = false;
};

// The connection string with any password removed, for the log.
QString withoutPassword(const QString& connectionString);
