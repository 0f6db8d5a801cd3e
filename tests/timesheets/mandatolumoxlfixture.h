#pragma once

#include "common/registrazionisospese.h"
#include "timesheetsfixture.h"

#include <QJsonObject>

// The technician time sheet's tests: the demo company with its technicians,
// requests of their own (numbered per test so that the suite's database can
// be shared), and the back office's billing answers for them.
class MandatoLumoXLTest : public TimesheetsTest {
  protected:
    void SetUp() override {
        TimesheetsTest::SetUp();
        // Interventions kept as booked in the back office alone live as long
        // as the program: each test starts, and ends, without any.
        registrazioniSospese().svuota();
        sim.updateState([](QJsonObject& s) {
            s.insert(QStringLiteral("prezziLumoXL"),
                     QJsonObject{{QStringLiteral("S"), QStringLiteral("55.00")},
                                 {QStringLiteral("X"), QStringLiteral("80.00")}});
        });
    }

    void TearDown() override {
        registrazioniSospese().svuota();
        TimesheetsTest::TearDown();
    }

    // A request of project 2403 (company 245) for technician NC, open, without
    // contract; extra is a SET list applied afterwards.
    static void richiesta(int n, const QString& extra = QString()) {
        const QString id = QString::number(n);
        exec(QStringLiteral("INSERT INTO lumoxl (idProgetto,idLumoXL,descrizione,tecnico,causale,"
                            "descrizioneSezioneContratto,flagContratto,stato) VALUES (2403,") +
             id + QStringLiteral(",'Richiesta ") + id +
             QStringLiteral("','NC','B1','Assistenza Rete','N','A')"));
        if (!extra.isEmpty())
            exec(QStringLiteral("UPDATE lumoxl SET ") + extra + QStringLiteral(" WHERE idLumoXL=") + id);
    }
    static void intervento(int n, int progressivo, const QString& ore,
                           const QString& esterno = QStringLiteral("0"),
                           const QString& materiale = QStringLiteral("0"),
                           const QString& sostituzioni = QStringLiteral("0"),
                           const QString& flag = QStringLiteral("S")) {
        const QString p = QString::number(progressivo);
        exec(QStringLiteral("INSERT INTO mandato_lumoxl (Serie,idLumoXL,progressivo,data,operatore,ore,"
                            "flagSospeso,costoInterno,costoEsterno,costoMateriale,valoreMateriale,mezzo,"
                            "descrizione) VALUES ('X',") +
             QString::number(n) + QLatin1Char(',') + p + QStringLiteral(",'2024-06-10','NC',") + ore +
             QStringLiteral(",'") + flag + QStringLiteral("',0,") + esterno + QLatin1Char(',') + materiale +
             QLatin1Char(',') + sostituzioni + QStringLiteral(",'PROPRIO','Intervento ") + p +
             QStringLiteral("')"));
    }
    // What the back office answers for the request ("FAT").
    void fatturazione(int n, const QString& modificabile, const QString& prezzoCNF = QStringLiteral("0.00")) {
        sim.updateState([&](QJsonObject& s) {
            QJsonObject all = s.value(QStringLiteral("fatturazioneLumoXL")).toObject();
            all.insert(QString::number(n), QJsonObject{{QStringLiteral("modificabile"), modificabile},
                                                       {QStringLiteral("prezzoCNF"), prezzoCNF}});
            s.insert(QStringLiteral("fatturazioneLumoXL"), all);
        });
    }
    // An intervention the back office holds, "<request>/<number>".
    QJsonObject prenotato(const QString& chiave) const {
        return sim.state().value(QStringLiteral("mandatiLumoXL")).toObject().value(chiave).toObject();
    }
    // The keys of the request's interventions the back office holds.
    QStringList prenotatiDi(int n) const {
        QStringList chiavi;
        const QString prefisso = QString::number(n) + QLatin1Char('/');
        for (const QString& k : sim.state().value(QStringLiteral("mandatiLumoXL")).toObject().keys())
            if (k.startsWith(prefisso))
                chiavi << k;
        return chiavi;
    }
    void prenota(const QString& chiave) {
        sim.updateState([&](QJsonObject& s) {
            QJsonObject all = s.value(QStringLiteral("mandatiLumoXL")).toObject();
            all.insert(chiave, QJsonObject{});
            s.insert(QStringLiteral("mandatiLumoXL"), all);
        });
    }
};
