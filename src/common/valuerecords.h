#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <QtGlobal>

// An order-confirmation line of the back office. Its tag (series, year,
// number, detail and row joined by "-") is the key of every collection of
// confirmations and what the confirmation boxes keep.
class CConferma {
  public:
    QString serie;
    QString anno;
    QString Numero;
    QString dettaglio;
    QString riga;
    QString Data;
    QString articolo;
    QString Descrizione;
    QString quantita;
    QString prezzo;
    QString Tipologia;
    QString saldo;

    // "serie-anno-Numero-dettaglio-riga"; "" when all five are empty.
    QString getTag() const;
    // "serie-anno-Numero-dettaglio"; "" when all four are empty.
    QString getIdTestata() const;
    // Fills the first ten fields from the parts of a tag; missing parts leave
    // their fields alone, extra parts are ignored.
    void setTag(const QString& tag);
    // "A..123/2 09": series, number padded with dots to five, "/", row, " ", year.
    QString getDisplay() const;
    // "A..123 09".
    QString getDisplayTestata() const;
};

// A contract reason of a technical-assistance request, parsed back from its
// display text ("A1 Description (Con Contratto)").
class CCausale {
  public:
    QString idCausale;
    QString codiceCausale;
    QString descrizioneCausale;
    QString flagYN;
    QString idReparto;
    QString TipoContratto;

    void parse(const QString& causale);
};

// The data of one section of a customer's assistance contract.
class CDatiContratto {
  public:
    QString DataContratto() const { return m_dataContratto; }
    void setDataContratto(const QString& v) { m_dataContratto = v; }
    QString Numero() const { return m_numero; }
    void setNumero(const QString& v) { m_numero = v; }
    QString Sezione() const { return m_sezione; }
    void setSezione(const QString& v) { m_sezione = v; }
    QString Marca() const { return m_marca; }
    void setMarca(const QString& v) { m_marca = v; }
    QString Tipo() const { return m_tipo; }
    void setTipo(const QString& v) { m_tipo = v; }
    QString TipoContratto() const { return m_tipoContratto; }
    void setTipoContratto(const QString& v) { m_tipoContratto = v; }
    // -1 when the contract row's sezioneC1 flag is set, 0 when not.
    qint16 SezioneC1() const { return m_sezioneC1; }
    void setSezioneC1(qint16 v) { m_sezioneC1 = v; }

  private:
    QString m_dataContratto;
    QString m_numero;
    QString m_sezione;
    QString m_marca;
    QString m_tipo;
    QString m_tipoContratto;
    qint16 m_sezioneC1 = 0;
};

// A tariff kind of the table tipitariffa.
class CTipoTariffa {
  public:
    QString Codice() const { return m_codice; }
    void setCodice(const QString& v) { m_codice = v; }
    QString Descrizione() const { return m_descrizione; }
    void setDescrizione(const QString& v) { m_descrizione = v; }
    double Costo() const { return m_costo; }
    void setCosto(double v) { m_costo = v; }

  private:
    QString m_codice;
    QString m_descrizione;
    double m_costo = 0;
};

// A settings record.
class Config {
  public:
    QString code() const { return m_code; }
    void setCode(const QString& v) { m_code = v; }
    QString Name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    QString HostIP() const { return m_hostIP; }
    void setHostIP(const QString& v) { m_hostIP = v; }
    QString ServerName() const { return m_serverName; }
    void setServerName(const QString& v) { m_serverName = v; }
    QString FilePath() const { return m_filePath; }
    void setFilePath(const QString& v) { m_filePath = v; }
    QString DatabaseType() const { return m_databaseType; }
    void setDatabaseType(const QString& v) { m_databaseType = v; }

  private:
    QString m_code;
    QString m_name;
    QString m_hostIP;
    QString m_serverName;
    QString m_filePath;
    QString m_databaseType;
};

// A keyed list of Config records: positions from 1, optional text keys
// compared without regard to case.
class Configs {
  public:
    // Adds the record under an optional key, at the end or before/after a
    // position (int) or a key (text). Throws VelmaroError 457 for a key
    // already held, 5 for a position or key that is not there, or both
    // before and after given.
    Config& Add(const Config& Item, const QString& Key = QString(), const QVariant& Before = QVariant(),
                const QVariant& After = QVariant());
    int Count() const { return static_cast<int>(m_items.size()); }
    // By position from 1 or by key; throws VelmaroError 5 when absent.
    Config& Item(int position);
    Config& Item(const QString& key);
    void Remove(int position);
    void Remove(const QString& key);

    // NewEnum: iteration in order.
    struct Entry {
        Config item;
        QString key;
    };
    class Iterator {
      public:
        explicit Iterator(QVector<Entry>::iterator it) : m_it(it) {}
        Config& operator*() const { return m_it->item; }
        Iterator& operator++() {
            ++m_it;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return m_it != o.m_it; }

      private:
        QVector<Entry>::iterator m_it;
    };
    Iterator begin() { return Iterator(m_items.begin()); }
    Iterator end() { return Iterator(m_items.end()); }

  private:
    int indexOf(const QVariant& where) const; // 0-based; throws when absent
    int indexOfKey(const QString& key) const; // 0-based, -1 when absent
    QVector<Entry> m_items;
};
