#pragma once

#include <QString>

// Checks a trip's start and end readings; asks before accepting 50 km or more.
bool verificaChilometraggio(const QString& kmIniziali, const QString& kmFinali);
