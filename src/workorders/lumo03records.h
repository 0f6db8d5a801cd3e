#pragma once

#include <QString>

// The prerequisites of the work order shown in the order panel, with the
// programs it concerns (columns Prerequisiti and ProgrammiInteressati of
// lumo03). A new object has every field "".
class CPrerequisitiLumo03 {
  public:
    QString ProgrammiInteressati;
    QString Prerequisiti;
};

// The shipping instructions of the work order shown in the order panel
// (columns TipoSpedizione, DataConcordata, DataSpedizione and
// ChiAvvisaIlCliente of lumo03). A new object has every field "".
class CIstruzioniSpedizioneLumo03 {
  public:
    QString Tipologia;          // "LIBERA", "CONCORDATA", or "" when never set
    QString DataConcordata;     // ddmmyy, "" unless the type is "CONCORDATA"
    QString DataSpedizione;     // ddmmyy or ""
    QString ChiAvvisaIlCliente; // free text
};
