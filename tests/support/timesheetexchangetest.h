#pragma once

#include "support/backofficefixture.h"
#include "support/lettura.h"
#include "support/testdatabase.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Set-up shared by the tests of the time-sheet, work-order and
// confirmation-value exchanges.

// The fixture of the time-sheet exchanges (the windows' fixture is
// TimesheetsTest, tests/timesheets): what every one of their tests checks
// after a call, and tables of replies.
class TimesheetExchangeTest : public BackofficeTest {
  protected:
    // The messages shown, in order, each with the critical icon and the
    // title "ERRORE"; the hourglass is gone.
    void expectMessages(const QStringList& texts) {
        EXPECT_EQ(boxes.texts(), texts);
        for (const auto& s : boxes.shown) {
            EXPECT_EQ(s.title, QStringLiteral("ERRORE"));
            EXPECT_EQ(s.icon, MsgIcon::Critical);
        }
        EXPECT_FALSE(cursor.busy);
    }

    // One row of a table of replies: how the simulator is set up, then what
    // the call gives and which messages it shows.
    template <class Result> struct ReplyCase {
        const char* name;
        std::function<void()> arrange;
        Result result;
        QStringList messages;
        // For a read that throws its failure: the failure (common/letture.h),
        // 0 when it gives result.
        long errore = 0;
    };

    template <class Result, class Call>
    void checkReplies(const std::vector<ReplyCase<Result>>& cases, Call call) {
        for (const ReplyCase<Result>& c : cases) {
            SCOPED_TRACE(c.name);
            boxes.shown.clear();
            c.arrange();
            EXPECT_EQ(call(), c.result);
            expectMessages(c.messages);
        }
    }

    // The same for a read that throws its failure: each row's result, or
    // its failure (result then holds nothing: no records, "", false).
    template <class Result, class Read>
    void checkReads(const std::vector<ReplyCase<Result>>& cases, Read read) {
        for (const ReplyCase<Result>& c : cases) {
            SCOPED_TRACE(c.name);
            boxes.shown.clear();
            c.arrange();
            const Letto<Result> l = letto(read);
            EXPECT_EQ(l.oppure(), c.result);
            EXPECT_EQ(l.errore, c.errore);
            expectMessages(c.messages);
        }
    }
};
