#pragma once

#include "orders/pubblicazione.h"

// Publishing a work order from the windows: the procedures of
// orders/pubblicazione.h with the page fetched by the report server's wait
// window (frmINET, through the launcher).

bool pubblicaOrdineLavoro(bool nonAprire, const QString& numero, const QString& anno, const QString& note,
                          const QString& documentazione);
bool pubblicaHtmlBirtLumo03(const QString& cartella, const QString& numero, const QString& anno);
