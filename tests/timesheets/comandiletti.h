#pragma once

#include "common/registrazionisospese.h"
#include "forms/commandimage.h"
#include "support/keyinput.h"
#include "timesheetsfixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// A time sheet's commands act only on what the sheet has read: the table of
// cases of a sheet (Foglio), each a command clicked with a number typed over
// the one shown in a box. The click reads it (as leaving the box does) and
// does nothing else: no other entry changes in either store, no command goes
// to the back office, the entries kept stay kept, and the sheet shows what it
// read. Clicked again, the command acts on what was read.
template <class Foglio, class Base = TimesheetsTest> class ComandiLettiTest : public Base {
  protected:
    struct Caso {
        const char* nome;
        QString mostrato;
        QLineEdit* Foglio::*box;
        QString digitato;
        CommandImage* Foglio::*comando;
        // The messages of the first click (the read), and what the sheet then shows.
        QStringList letti;
        std::function<void(Foglio&)> mostra;
        // The second click, the database refusing, and its retry; checked
        // after. None when the read refused the number and closed the sheet.
        std::function<void(Foglio&)> agisci;
        std::function<void()> dopo;
    };

    // The sheet from the menu, given the work to do in it; closed after.
    virtual void nelFoglio(const std::function<void(Foglio&)>& lavoro) = 0;
    // The entry of that number shown in the sheet.
    virtual void mostra(Foglio& w, const QString& numero) = 0;
    // The entry in both stores: the database's row and the back office's booking.
    virtual QString archivi(const QString& numero) const = 0;
    // Both stores hold the entry alike, or neither holds it.
    virtual void concordano(const QString& numero) const = 0;
    // The commands that stored or deleted an entry since the journal was cleared.
    virtual QStringList comandiInviati() const = 0;

    // Runs the cases in turn, each in a sheet of its own: altri are the
    // entries no case may change but the one it shows, concordi those both
    // stores hold alike after each case; prima readies a case.
    void provaCasi(const std::vector<Caso>& casi, const QStringList& altri, const QStringList& concordi,
                   const std::function<void(const Caso&)>& prima = {}) {
        for (const Caso& caso : casi) {
            SCOPED_TRACE(caso.nome);
            if (prima)
                prima(caso);
            if (::testing::Test::HasFatalFailure())
                return;
            provaCaso(caso, altri);
            caso.dopo();
            for (const QString& n : concordi)
                concordano(n);
        }
    }

  private:
    void provaCaso(const Caso& caso, QStringList altri) {
        using namespace Qt::Literals::StringLiterals;
        nelFoglio([&](Foglio& w) {
            mostra(w, caso.mostrato);
            ASSERT_EQ(w.txtMandato->text(), caso.mostrato);
            // A change of the entry shown, which no command may store on another.
            w.txtDescrizione->setPlainText(u"Scritto sul mandato "_s + caso.mostrato);
            QHash<QString, QString> prima;
            for (const QString& n : altri)
                prima.insert(n, archivi(n));
            const QStringList tenuti = registrazioniSospese().nomi();
            this->boxes.shown.clear();
            this->sim.clearJournal();
            QLineEdit* box = w.*caso.box;
            typeOver(box, caso.digitato);
            (w.*caso.comando)->click();
            // A refusal closes the sheet once the leave check has ended.
            QElapsedTimer attesa;
            attesa.start();
            while (!caso.agisci && w.isVisible() && attesa.elapsed() < 3000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            EXPECT_EQ(this->boxes.texts(), caso.letti);
            EXPECT_TRUE(comandiInviati().isEmpty()) << this->runs().join(u"\n"_s).toStdString();
            for (const QString& n : altri)
                EXPECT_EQ(archivi(n), prima.value(n)) << n.toStdString();
            EXPECT_EQ(registrazioniSospese().nomi(), tenuti);
            caso.mostra(w);
            if (!caso.agisci)
                return;
            // Read as typed, unless a question put the kept entry back.
            if (caso.letti.isEmpty()) {
                EXPECT_EQ(box->text(), caso.digitato);
            }
            // What was read, as the user now sees it: the next click acts on it.
            altri.removeAll(w.txtMandato->text());
            this->boxes.shown.clear();
            caso.agisci(w);
            for (const QString& n : altri)
                EXPECT_EQ(archivi(n), prima.value(n)) << n.toStdString();
        });
    }
};
