#pragma once

#include <QList>
#include <QString>
#include <optional>

// What a text column of the program's database can hold, read from the
// server's catalogue once per process. A save checks every text it is about to
// send or write against its column before anything leaves the window, so the
// back office is never told a record the database then refuses.

// Reads the catalogue now unless this process has already read it: start-up
// does, with the master lists, so no window's opening waits for it. Throws
// VelmaroError when it cannot be read (the first use tries again).
void leggiCatalogoColonne();
// Forgets the catalogue with the session's lists: the next use reads it again.
void dimenticaCatalogoColonne();

// One text to check: the field's name as the user knows it ("Priorità"), its
// table and column, and the text.
struct ValoreColonna {
    QString campo;
    QString tabella;
    QString colonna;
    QString valore;
};

// Characters the column holds: the declared length of a CHAR or VARCHAR, the
// byte size of a TEXT type (a limit on its UTF-8 bytes); none for a column of
// another type or one the catalogue does not know. Throws VelmaroError when
// the catalogue cannot be read.
std::optional<int> lunghezzaColonna(const QString& tabella, const QString& colonna);

// The message for the first text its column cannot store, none when all fit:
// "Il campo <campo> accetta al massimo <n> caratteri." for a text too long,
// "Il campo <campo> contiene un carattere non ammesso." for a NUL character.
// Throws VelmaroError when the catalogue cannot be read.
std::optional<QString> verificaColonne(const QList<ValoreColonna>& valori);

// The typed limit of a one-line box bound to a column: its length, or
// fallback when the column has none (or the catalogue cannot be read).
int lunghezzaCampo(const QString& tabella, const QString& colonna, int fallback = 32767);
