#pragma once

#include "common/error.h"

#include <QString>
#include <exception>

// The box of an unexpected failure: "<number> - <description>", critical
// icon, title "VELMARO"; extra, when given, on a line of its own after it.
// Gives the text shown.
QString mostraErrore(const VelmaroError& e, const QString& extra = {});
// Any other failure as error -1 with its what() (a VelmaroError seen as a
// std::exception keeps its number).
QString mostraErrore(const std::exception& e, const QString& extra = {});
