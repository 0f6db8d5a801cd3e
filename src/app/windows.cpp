#include "app/windows.h"

#include "forms/frmdata.h"
#include "forms/windowlauncher.h"
#include "timesheets/frmchiusuraattivita.h"
#include "timesheets/frmmandatiattivitaoperatore.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheets/frmselectlumoxxprogetto.h"
#include "timesheets/timesheetentries.h"

#include <QtNumeric>

namespace {

// A picker's answer: chosen when it reads as a number above 0.
WindowResult numeroScelto(const QString& numero) {
    bool ok = false;
    const double v = numero.trimmed().toDouble(&ok);
    return WindowResult{ok && v > 0, numero};
}

} // namespace

void registerWindows() {
    registerWindow(QStringLiteral("frmData.getData"), [](const QVariantList&) {
        frmData window;
        const QString data = window.getData();
        return WindowResult{!data.isEmpty(), data};
    });

    // The consultant time sheet, its picker, the item selector and the
    // open/close dialog.
    registerWindow(kEntryMandatoAttivita, [](const QVariantList& a) {
        frmMandatoAttivita window;
        window.execute(a.value(0).toString(), a.value(1).toString());
        return WindowResult{};
    });
    registerWindow(kEntryInserimentoMandatoExt, [](const QVariantList& a) {
        frmMandatoAttivita window;
        window.executeInserimentoMandatoExt(a.value(0).toString(), a.value(1).toString(),
                                            a.value(2).toString());
        return WindowResult{};
    });
    registerWindow(kEntryModificaMandatoExt, [](const QVariantList& a) {
        frmMandatoAttivita window;
        window.executeModificaMandatoExt(a.value(0).toString(), a.value(1).toString());
        return WindowResult{};
    });
    registerWindow(kEntryMandatoHLSilent, [](const QVariantList& a) {
        frmMandatoAttivita window;
        window.executeInserimentoMandatoGesHLSilent(
            a.value(0).toString(), a.value(1).toString(), a.value(2).toString(), a.value(3).toString(),
            a.value(4).toString(), a.value(5).toString(), a.value(6).toString(), a.value(7).toBool());
        return WindowResult{};
    });
    registerWindow(kEntryMandatoATTSilent, [](const QVariantList& a) {
        frmMandatoAttivita window;
        const bool salvato = window.executeInserimentoMandatoGesATTSilent(
            a.value(0).toString(), a.value(1).toString(), a.value(2).toString(), a.value(3).toString(),
            a.value(4).toString());
        return WindowResult{salvato, salvato};
    });
    registerWindow(kEntryMandatoOperatore, [](const QVariantList& a) {
        frmMandatiAttivitaOperatore window;
        return numeroScelto(
            window.getMandatoOperatore(a.value(0).toString(), a.value(1).toString(), a.value(2).toString()));
    });
    registerWindow(kEntryMandatoProgrammatore, [](const QVariantList& a) {
        frmMandatiAttivitaOperatore window;
        return numeroScelto(window.getMandatoProgrammatore(a.value(0).toString(), a.value(1).toString()));
    });
    registerWindow(kEntrySelezionaLumo03, [](const QVariantList& a) {
        frmSelectLumoXXProgetto window;
        return numeroScelto(window.getLumo03Selezionato(a.value(0).toString(), a.value(1).toString()));
    });
    registerWindow(kEntrySelezionaLumoXL, [](const QVariantList& a) {
        frmSelectLumoXXProgetto window;
        return numeroScelto(window.getLumoXLSelezionato(a.value(0).toString(), a.value(1).toString()));
    });
    registerWindow(kEntrySelezionaAttivita, [](const QVariantList& a) {
        frmSelectLumoXXProgetto window;
        return numeroScelto(window.getAttivitaSelezionata(a.value(0).toString(), a.value(1).toString(),
                                                          a.value(2).toString()));
    });
    registerWindow(kEntryChiusuraAttivita, [](const QVariantList& a) {
        frmChiusuraAttivita window;
        window.loadForm(a.value(0).toString(), a.value(1).toString(), a.value(2).toString(),
                        a.value(3).toString(), a.value(4).toString());
        return WindowResult{};
    });
}
