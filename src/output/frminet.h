#pragma once

#include "forms/frmcommon.h"

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The report-server client: fetches one page over HTTP behind a small wait
// window that the user cannot close, and gives back the page text or
// "ERRORE" (request failed or timed out, empty page, no title, or a title
// that mentions an error).
class frmINET : public FixedDialog {
    Q_OBJECT
  public:
    explicit frmINET(QWidget* parent = nullptr);

    // Shows the wait window, requests the address and returns when the
    // window has closed.
    QString getHtmlFromServer(const QString& urlToOpen);

    // How long a transfer may pass without data, and how long the whole
    // request may run (15 and 30 seconds; tests shorten them).
    static void setTimeouts(int transferMs, int watchdogMs);
    static int transferTimeoutMs();
    static int watchdogMs();

    // "OK" for a page with a title that does not mention an error, else
    // "ERRORE"; a page whose title mentions an error is logged, lower-cased.
    static QString verificaTitoloPagina(const QString& page);

  private:
    void tmrStart_Timer();
    void tmrEnd_Timer();
    void INETBIRT_Finished();

    QLabel* lblDisplay;
    QTimer* tmrStart;
    QTimer* tmrEnd;
    QNetworkAccessManager* INETBIRT;
    QNetworkReply* m_reply = nullptr;
    QString m_address;
    QString m_result;
};
