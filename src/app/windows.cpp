#include "app/windows.h"

#include "forms/frmdata.h"
#include "forms/frmtext.h"
#include "forms/windowlauncher.h"
#include "workspace/frmattivita.h"
#include "workspace/frmlistamoduli.h"
#include "workspace/frmlistasezionicontratto.h"
#include "workspace/modulicollection.h"

#include <QVariantMap>

void registerWindows() {
    registerWindow(QStringLiteral("frmData.getData"), [](const QVariantList&) {
        frmData window;
        const QString data = window.getData();
        return WindowResult{!data.isEmpty(), data};
    });
    registerWindow(QStringLiteral("frmText.getText"), [](const QVariantList& a) {
        frmText window;
        return WindowResult{true, window.getText(a.value(0).toString())};
    });

    // The activity workspace and its small windows.
    registerWindow(QStringLiteral("frmAttivita.execute"), [](const QVariantList& a) {
        frmAttivita window;
        window.execute(a.value(0).toString(), a.value(1).toString(), a.value(2).toString());
        return WindowResult{};
    });
    registerWindow(QStringLiteral("frmListaModuli.execute"), [](const QVariantList& a) {
        frmListaModuli window;
        const KeyedList<CDitta> correnti = workspace::moduliDaVariant(a.value(0));
        const auto scelti = window.execute(a.value(0).isValid() ? &correnti : nullptr);
        if (!scelti)
            return WindowResult{};
        return WindowResult{true, workspace::moduliComeVariant(*scelti)};
    });
    registerWindow(QStringLiteral("frmListaSezioniContratto.visualizza"), [](const QVariantList& a) {
        frmListaSezioniContratto window;
        window.visualizza(a.value(0).toString(), a.value(1).toString());
        return WindowResult{};
    });
    registerWindow(QStringLiteral("frmListaSezioniContratto.seleziona"), [](const QVariantList& a) {
        frmListaSezioniContratto window;
        const auto causale = window.seleziona(a.value(0).toString(), a.value(1).toString());
        if (!causale)
            return WindowResult{};
        return WindowResult{true,
                            QVariantMap{{QStringLiteral("idCausale"), causale->idCausale},
                                        {QStringLiteral("codiceCausale"), causale->codiceCausale},
                                        {QStringLiteral("descrizioneCausale"), causale->descrizioneCausale},
                                        {QStringLiteral("flagYN"), causale->flagYN},
                                        {QStringLiteral("idReparto"), causale->idReparto},
                                        {QStringLiteral("TipoContratto"), causale->TipoContratto}}};
    });
}
