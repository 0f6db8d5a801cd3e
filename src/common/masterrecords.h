#pragma once

#include <QString>

// A user of the master lists.
struct COperatore {
    QString Codice; // user code, the key of the user lists
    QString nome;
    QString Tipo; // company type ("C", "T", "A", "P"; "" for the pseudo users)
    QString idPc; // computer name of the user's workstation
};

// A code and description pair: companies, project types, progress states, modules.
struct CDitta {
    QString codiceDitta;
    QString nomeDitta;
};

// A documentation kind of work orders.
class CDocumentazione {
  public:
    const QString& Codice() const { return m_codice; }
    void setCodice(const QString& v) { m_codice = v; }
    const QString& Descrizione() const { return m_descrizione; }
    void setDescrizione(const QString& v) { m_descrizione = v; }

  private:
    QString m_codice;
    QString m_descrizione;
};
