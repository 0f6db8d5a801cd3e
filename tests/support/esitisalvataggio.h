#pragma once

#include "backoffice/numerorecord.h"
#include "common/errorbox.h"
#include "support/dbfaults.h"
#include "support/fakes.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

// The table of a save's last line against what the two stores hold: one
// shape for every save, each area's test giving its saves.

// Where the save is made to fail.
enum class Guasto {
    PrimaDiTutto,    // before anything is stored
    AttesaDatabase,  // a lock wait on the database write, after the back office took the record
    NonDatabase,     // a failure no database names, at the same point
    PassoSuccessivo, // a step after both stores
};

inline const char* nomeGuasto(Guasto g) {
    switch (g) {
    case Guasto::PrimaDiTutto:
        return "before anything";
    case Guasto::AttesaDatabase:
        return "lock wait on the database write";
    case Guasto::NonDatabase:
        return "no database error at the database write";
    case Guasto::PassoSuccessivo:
        return "a later step";
    }
    return "";
}

// One save as the table runs it.
struct SalvataggioInTabella {
    const char* nome;
    // Runs the save; prima: with the fault that stops it before anything is
    // stored.
    std::function<void(bool prima)> salva;
    // The table the database write takes, and a piece of its statement.
    QString tabella;
    QString scrittura;
    // Records of the kind in each store.
    std::function<int()> nelGestionale;
    std::function<int()> nelDatabase;
    // The save's lines for the back office only and for both stores.
    QRegularExpression soloGestionale;
    QRegularExpression salvato;
    // Makes a step after both stores fail while it lives; none when the
    // save has no such step.
    std::function<std::shared_ptr<void>()> seguitoFallito{};
    // A save with no back-office part: a failure of its write stores nothing.
    bool senzaGestionale = false;
    // The outcome the last run returned, checked against the fault; none
    // when the table does not see it.
    std::function<EsitoSalvataggio()> esito{};
};

// The server's own texts, which no box may show.
inline const QStringList kTestiDelServer{QStringLiteral("Lock wait"), QStringLiteral("try restarting"),
                                         QStringLiteral("[ma-"), QStringLiteral("1205")};

// Runs every save of the table under every fault, on the program's
// connection (conn) of database: the last box's last line says how far the
// save got, and the stores hold what it says.
inline void verificaTabella(const std::vector<SalvataggioInTabella>& salvataggi, OdbcConnection& conn,
                            const QString& database, RecordingMessageBox& boxes) {
    for (const SalvataggioInTabella& s : salvataggi) {
        for (Guasto g :
             {Guasto::PrimaDiTutto, Guasto::AttesaDatabase, Guasto::NonDatabase, Guasto::PassoSuccessivo}) {
            if (g == Guasto::PassoSuccessivo && !s.seguitoFallito)
                continue;
            SCOPED_TRACE(std::string(s.nome) + " / " + nomeGuasto(g));
            boxes.shown.clear();
            const int gestionalePrima = s.nelGestionale();
            const int databasePrima = s.nelDatabase();
            {
                std::optional<RowsHeld> bloccata;
                std::optional<StatementInterrupted> interrotta;
                std::shared_ptr<void> seguito;
                if (g == Guasto::AttesaDatabase)
                    bloccata.emplace(conn, database, s.tabella);
                if (g == Guasto::NonDatabase)
                    interrotta.emplace(conn, s.scrittura);
                if (g == Guasto::PassoSuccessivo)
                    seguito = s.seguitoFallito();
                s.salva(g == Guasto::PrimaDiTutto);
            }
            const int gestionale = s.nelGestionale() - gestionalePrima;
            const int database = s.nelDatabase() - databasePrima;
            // The save's failure: the last box of the program's title (a
            // notice may follow it).
            const auto failure = std::find_if(boxes.shown.rbegin(), boxes.shown.rend(), [](const auto& b) {
                return b.title == QStringLiteral("VELMARO");
            });
            ASSERT_NE(failure, boxes.shown.rend()) << boxes.texts().join(QStringLiteral("\n")).toStdString();
            const RecordingMessageBox::Shown& ultimo = *failure;
            const QString riga = ultimo.text.split(QStringLiteral("\r\n")).last();
            EXPECT_EQ(ultimo.icon, MsgIcon::Critical);
            switch (g) {
            case Guasto::PrimaDiTutto:
                EXPECT_EQ(riga, kNessunDatoSalvato);
                EXPECT_EQ(gestionale, 0);
                EXPECT_EQ(database, 0);
                break;
            case Guasto::AttesaDatabase:
                EXPECT_TRUE(ultimo.text.startsWith(kMessaggioAttesaBlocco + QStringLiteral("\r\n")))
                    << ultimo.text.toStdString();
                [[fallthrough]];
            case Guasto::NonDatabase:
                if (s.senzaGestionale) {
                    EXPECT_EQ(riga, kNessunDatoSalvato);
                } else {
                    EXPECT_TRUE(s.soloGestionale.match(riga).hasMatch()) << riga.toStdString();
                }
                EXPECT_EQ(gestionale, s.senzaGestionale ? 0 : 1);
                EXPECT_EQ(database, 0);
                break;
            case Guasto::PassoSuccessivo:
                EXPECT_TRUE(s.salvato.match(riga).hasMatch()) << riga.toStdString();
                EXPECT_EQ(gestionale, 1);
                EXPECT_EQ(database, 1);
                break;
            }
            if (g == Guasto::NonDatabase) {
                EXPECT_TRUE(ultimo.text.startsWith(QStringLiteral("-1 - "))) << ultimo.text.toStdString();
            }
            if (s.esito) {
                // The outcome says what the stores hold: nothing, the back
                // office alone (under its number), or both.
                using Stato = EsitoSalvataggio::Stato;
                const EsitoSalvataggio esito = s.esito();
                const Stato atteso = g == Guasto::PrimaDiTutto || s.senzaGestionale ? Stato::Fallito
                                     : g == Guasto::PassoSuccessivo                 ? Stato::SeguitoFallito
                                                                                    : Stato::SoloGestionale;
                EXPECT_EQ(int(esito.stato), int(atteso));
                EXPECT_EQ(esito.salvato(), atteso == Stato::SeguitoFallito);
                if (atteso != Stato::Fallito) {
                    EXPECT_FALSE(esito.numero.isEmpty());
                }
                // The back office alone holds it: the line names it, so the
                // user can finish it under that number.
                if (atteso == Stato::SoloGestionale) {
                    const QRegularExpression numero(QStringLiteral("\\b") +
                                                    QRegularExpression::escape(esito.numero) +
                                                    QStringLiteral("\\b"));
                    EXPECT_TRUE(numero.match(riga).hasMatch()) << riga.toStdString();
                }
            }
            for (const auto& box : boxes.shown) {
                for (const QString& server : kTestiDelServer)
                    EXPECT_FALSE(box.text.contains(server)) << box.text.toStdString();
            }
        }
    }
}
