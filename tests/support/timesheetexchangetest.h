#pragma once

#include "support/backofficefixture.h"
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
};
