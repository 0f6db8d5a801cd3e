#include "forms/formswindows.h"

#include "forms/frmdata.h"
#include "forms/frmtext.h"
#include "forms/windowentries.h"

void registerFormsWindows() {
    entryData.registerOpener([] {
        frmData window;
        const QString data = window.getData();
        return Chosen<QString>{!data.isEmpty(), data};
    });
    // The text as the editor gives it back: edited after Conferma, the
    // starting text after Esci.
    entryText.registerOpener([](const QString& testo) {
        frmText window;
        return Chosen<QString>{true, window.getText(testo)};
    });
}
